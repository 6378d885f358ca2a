#include "MonospaceFont.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QString>

#include <cmath>
#include <vector>

namespace tessel::widgets {

bool IsMonospaced(const QFont& AFont) {
  const QFontMetricsF Metrics(AFont);
  const qreal Width = Metrics.horizontalAdvance(QLatin1Char('i'));
  if (Width <= 0) return false;
  for (const char C : {'W', 'm', '.', '0', '_', ' '}) {
    if (std::abs(Metrics.horizontalAdvance(QLatin1Char(C)) - Width) > 0.01) return false;
  }
  return true;
}

QFont MonospaceFont(int APointSize) {
  // fontconfig does not mark every monospaced family as such (Noto Sans Mono
  // is one), and a family that is not installed quietly becomes the default
  // proportional one: each candidate is measured.
  std::vector<QFont> Candidates{QFontDatabase::systemFont(QFontDatabase::FixedFont)};
  for (const char* Family : {"DejaVu Sans Mono", "Noto Sans Mono", "Liberation Mono"}) {
    Candidates.emplace_back(QString::fromLatin1(Family));
  }
  Candidates.emplace_back(QStringLiteral("monospace"));
  for (QFont& Font : Candidates) {
    Font.setStyleHint(QFont::TypeWriter);
    Font.setFixedPitch(true);
    Font.setPointSize(APointSize);
    if (IsMonospaced(Font)) return Font;
  }
  return Candidates.back();
}

}  // namespace tessel::widgets
