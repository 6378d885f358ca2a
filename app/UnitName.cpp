/*
 * Finds the name in a unit's first "unit NAME;" line and tests whether a name could be a unit's,
 * one dotted part at a time.
 */
#include "UnitName.h"

#include "WSDLHelper.h"

#include <QRegularExpression>

TUnitLine FindUnitLine(const QString& AText) {
  static const QRegularExpression Line(QStringLiteral("^unit[ \\t]+([^\\s;]+)[ \\t]*;"),
                                       QRegularExpression::MultilineOption |
                                           QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch Found = Line.match(AText);
  if (!Found.hasMatch()) return {};
  return {Found.capturedStart(1), Found.captured(1)};
}

bool IsUnitName(const QString& AName) {
  if (AName.isEmpty()) return false;
  for (const QString& Part : AName.split(u'.')) {
    const std::string Identifier = Part.toStdString();
    // A part passes only when ValidIdentifier leaves it unchanged; an empty part, as in
    // "My..Orders", fails.
    if (Part.isEmpty() || tessel::ValidIdentifier(Identifier) != Identifier) return false;
  }
  return true;
}
