/*
 * Shows an indeterminate bar and the document being read while an import runs on another thread.
 * The cancel flag is shared with the import by reference. Cancel, Escape or closing the window
 * sets the flag but leaves the window open. From then on, text updates are dropped so that
 * "Cancelling..." stays until the import stops.
 */
#include "ImportProgress.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int LabelWidth = 420;
}

TImportProgress::TImportProgress(std::atomic<bool>& ACancel, QWidget* AOwner)
    : QDialog(AOwner), FCancel(ACancel) {
  setObjectName(QStringLiteral("ImportProgress"));
  setWindowTitle(QStringLiteral("Importing"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  lDocument = new QLabel(this);
  lDocument->setObjectName(QStringLiteral("lDocument"));
  // A fixed width keeps the window from resizing with every location, and the text is elided to
  // the same width.
  lDocument->setFixedWidth(LabelWidth);
  pbBusy = new QProgressBar(this);
  pbBusy->setObjectName(QStringLiteral("pbBusy"));
  // A 0..0 range makes the bar a busy indicator with no percentage.
  pbBusy->setRange(0, 0);
  bCancel = new QPushButton(QStringLiteral("Cancel"), this);
  bCancel->setObjectName(QStringLiteral("bCancel"));

  auto* Layout = new QVBoxLayout(this);
  Layout->addWidget(lDocument);
  Layout->addWidget(pbBusy);
  Layout->addWidget(bCancel, 0, Qt::AlignRight);
  Layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(bCancel, &QPushButton::clicked, this, &TImportProgress::reject);
}

void TImportProgress::SetText(const QString& AText, const QString& AToolTip) {
  // Once cancelled, a late document update would overwrite "Cancelling...", so it is ignored.
  if (FCancel) return;
  lDocument->setText(lDocument->fontMetrics().elidedText(AText, Qt::ElideMiddle, LabelWidth));
  lDocument->setToolTip(AToolTip);
}

void TImportProgress::SetDocument(const QString& ALocation) {
  FDocument = ALocation;
  SetText(QStringLiteral("Reading %1").arg(ALocation), ALocation);
}

void TImportProgress::SetBuilding() { SetText(QStringLiteral("Building the unit"), QString()); }

// The window stays up until the import has stopped; it only asks it to stop.
void TImportProgress::reject() {
  // QDialog::reject is not called, so the window stays up; hiding it is left to whoever runs the
  // import.
  FCancel = true;
  bCancel->setEnabled(false);
  lDocument->setText(QStringLiteral("Cancelling..."));
}
