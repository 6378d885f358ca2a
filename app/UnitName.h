// The name a unit's text declares ("unit NAME;"), which must be its file's.
#pragma once

#include <QString>

// Where the name of the first "unit NAME;" line stands in AText; Start is -1
// when there is no such line.
struct TUnitLine {
  qsizetype Start = -1;
  QString Name;
};
TUnitLine FindUnitLine(const QString& AText);

// Whether AName can name a unit: identifiers as the unit's own names are
// made, joined by dots (My.Orders).
bool IsUnitName(const QString& AName);
