// A small modeless find dialog: search text, Find Next, Cancel.
#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

class TFindDialog : public QDialog {
  Q_OBJECT

 public:
  explicit TFindDialog(QWidget* AOwner = nullptr);

  QString FindText() const;
  void SetFindText(const QString& AText);
  // Set by every press of Find Next; the handler may clear it.
  bool FindNextFlag() const { return FFindNext; }
  void SetFindNextFlag(bool AValue) { FFindNext = AValue; }
  // Shows the dialog with the search text focused and selected.
  void FocusFindText();

 signals:
  // Find Next was pressed.
  void Find();

 private:
  QLabel* lFindText;
  QLineEdit* eFindText;
  QPushButton* bFindNext;
  QPushButton* bCancel;
  bool FFindNext = false;
};
