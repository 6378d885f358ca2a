// A line of text that never asks for more room than it is given: a text
// wider than the label is elided in the middle and shown whole in its tooltip.
#pragma once

#include <QString>
#include <QWidget>

namespace tessel::widgets {

class TElidedLabel : public QWidget {
  Q_OBJECT

 public:
  explicit TElidedLabel(QWidget* AParent = nullptr);

  QString text() const { return FText; }
  void setText(const QString& AText);
  void clear() { setText(QString()); }
  // What is drawn: the text, elided to the label's width.
  QString ShownText() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* AEvent) override;
  void resizeEvent(QResizeEvent* AEvent) override;

 private:
  void UpdateToolTip();

  QString FText;
};

}  // namespace tessel::widgets
