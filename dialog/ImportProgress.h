// Shown while an import runs: which document it reads, and a way to stop it.
#pragma once

#include <QDialog>
#include <QString>

#include <atomic>

class QLabel;
class QProgressBar;
class QPushButton;

class TImportProgress : public QDialog {
  Q_OBJECT

 public:
  // ACancel is set when the user presses Cancel (or closes the window).
  TImportProgress(std::atomic<bool>& ACancel, QWidget* AOwner);

  // The location being read, as it may be shown.
  void SetDocument(const QString& ALocation);
  QString Document() const { return FDocument; }
  // The documents are read; the unit is being built.
  void SetBuilding();

  void reject() override;

 private:
  void SetText(const QString& AText, const QString& AToolTip);

  std::atomic<bool>& FCancel;
  QString FDocument;
  QLabel* lDocument;
  QProgressBar* pbBusy;
  QPushButton* bCancel;
};
