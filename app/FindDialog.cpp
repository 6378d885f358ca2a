/*
 * Builds the modeless find dialog's widgets in a grid and wires them: typing enables Find Next and
 * clears the status line, Find Next sets the find-next flag and then emits Find, and Cancel
 * rejects the dialog.
 */
#include "FindDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TFindDialog::TFindDialog(QWidget* AOwner) : QDialog(AOwner) {
  setObjectName(QStringLiteral("FindDialog"));
  setWindowTitle(QStringLiteral("Find"));
  setModal(false);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  lFindText = new QLabel(QStringLiteral("Fi&nd what:"), this);
  eFindText = new QLineEdit(this);
  eFindText->setObjectName(QStringLiteral("eFindText"));
  eFindText->setMinimumWidth(220);
  lFindText->setBuddy(eFindText);
  chkMatchCase = new QCheckBox(QStringLiteral("Match &case"), this);
  chkMatchCase->setObjectName(QStringLiteral("chkMatchCase"));
  bFindNext = new QPushButton(QStringLiteral("&Find Next"), this);
  bFindNext->setObjectName(QStringLiteral("bFindNext"));
  bFindNext->setDefault(true);
  bFindNext->setEnabled(false);
  bCancel = new QPushButton(QStringLiteral("Cancel"), this);
  bCancel->setObjectName(QStringLiteral("bCancel"));
  lStatus = new QLabel(this);
  lStatus->setObjectName(QStringLiteral("lStatus"));
  lStatus->setTextFormat(Qt::PlainText);

  auto* Layout = new QGridLayout(this);
  Layout->addWidget(lFindText, 0, 0);
  Layout->addWidget(eFindText, 0, 1);
  Layout->addWidget(bFindNext, 0, 2);
  Layout->addWidget(chkMatchCase, 1, 1);
  Layout->addWidget(bCancel, 1, 2);
  Layout->addWidget(lStatus, 2, 0, 1, 3);
  Layout->setSizeConstraint(QLayout::SetFixedSize);
  // Room for a message without the window changing its size.
  lStatus->setFixedWidth(lStatus->fontMetrics().averageCharWidth() * 52);

  // Find Next stays disabled while the search text is empty, and any edit clears the last search's
  // status, which no longer fits the new text.
  connect(eFindText, &QLineEdit::textChanged, this, [this](const QString& AText) {
    bFindNext->setEnabled(!AText.isEmpty());
    SetStatus(QString());
  });
  connect(bFindNext, &QPushButton::clicked, this, [this] {
    // The flag is set before the signal, so a handler connected to Find reads it as true and may
    // clear it.
    FFindNext = true;
    emit Find();
  });
  connect(bCancel, &QPushButton::clicked, this, &QDialog::reject);
}

QString TFindDialog::FindText() const { return eFindText->text(); }

void TFindDialog::SetFindText(const QString& AText) { eFindText->setText(AText); }

bool TFindDialog::MatchCase() const { return chkMatchCase->isChecked(); }

void TFindDialog::SetStatus(const QString& AText) {
  // The label's width is fixed in the constructor, so a long message is elided in the middle to
  // that width; the full text stays in the tooltip and in FStatus.
  lStatus->setText(lStatus->fontMetrics().elidedText(AText, Qt::ElideMiddle, lStatus->width()));
  lStatus->setToolTip(AText);
  FStatus = AText;
}

void TFindDialog::FocusFindText() {
  show();
  raise();
  activateWindow();
  eFindText->setFocus();
  // With the old text selected, the next key typed replaces it.
  eFindText->selectAll();
}
