/*
 * Draws one line of text elided in the middle to the label's current width, and sets the tooltip
 * to the whole text only while part of it is hidden.
 */
#include "ElidedLabel.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace tessel::widgets {

TElidedLabel::TElidedLabel(QWidget* AParent) : QWidget(AParent) {
  // An Ignored width lets layouts give the label less room than its text needs.
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void TElidedLabel::setText(const QString& AText) {
  if (AText == FText) return;
  FText = AText;
  UpdateToolTip();
  update();
}

QString TElidedLabel::ShownText() const {
  return fontMetrics().elidedText(FText, Qt::ElideMiddle, contentsRect().width());
}

QSize TElidedLabel::sizeHint() const { return minimumSizeHint(); }

// Width 0, height one line, so the label never forces its layout wider.
QSize TElidedLabel::minimumSizeHint() const { return {0, fontMetrics().height()}; }

void TElidedLabel::paintEvent(QPaintEvent*) {
  QPainter Painter(this);
  QStyleOption Option;
  Option.initFrom(this);
  style()->drawItemText(&Painter, contentsRect(), Qt::AlignLeft | Qt::AlignVCenter, Option.palette,
                        isEnabled(), ShownText(), foregroundRole());
}

void TElidedLabel::resizeEvent(QResizeEvent* AEvent) {
  QWidget::resizeEvent(AEvent);
  // A new width can hide or reveal text, so the tooltip is checked again.
  UpdateToolTip();
}

void TElidedLabel::UpdateToolTip() { setToolTip(ShownText() == FText ? QString() : FText); }

}  // namespace tessel::widgets
