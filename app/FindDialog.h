// A small modeless find dialog: search text, Match case, Find Next, Cancel,
// and a line that says how the last search went.
#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TFindDialog : public QDialog {
  Q_OBJECT

 public:
  explicit TFindDialog(QWidget* AOwner = nullptr);

  QString FindText() const;
  void SetFindText(const QString& AText);
  bool MatchCase() const;
  // Set by every press of Find Next; the handler may clear it.
  bool FindNextFlag() const { return FFindNext; }
  void SetFindNextFlag(bool AValue) { FFindNext = AValue; }
  // Shows the dialog with the search text focused and selected.
  void FocusFindText();
  // How the last search went ("Could not find ..."); empty clears it.
  void SetStatus(const QString& AText);
  QString Status() const { return FStatus; }

 signals:
  // Find Next was pressed.
  void Find();

 private:
  QLabel* lFindText;
  QLineEdit* eFindText;
  QCheckBox* chkMatchCase;
  QPushButton* bFindNext;
  QPushButton* bCancel;
  QLabel* lStatus;
  QString FStatus;
  bool FFindNext = false;
};
