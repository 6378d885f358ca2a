#include "FindDialog.h"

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
  bFindNext = new QPushButton(QStringLiteral("&Find Next"), this);
  bFindNext->setObjectName(QStringLiteral("bFindNext"));
  bFindNext->setDefault(true);
  bFindNext->setEnabled(false);
  bCancel = new QPushButton(QStringLiteral("Cancel"), this);
  bCancel->setObjectName(QStringLiteral("bCancel"));

  auto* Layout = new QGridLayout(this);
  Layout->addWidget(lFindText, 0, 0);
  Layout->addWidget(eFindText, 0, 1);
  Layout->addWidget(bFindNext, 0, 2);
  Layout->addWidget(bCancel, 1, 2);
  Layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(eFindText, &QLineEdit::textChanged, this,
          [this](const QString& AText) { bFindNext->setEnabled(!AText.isEmpty()); });
  connect(bFindNext, &QPushButton::clicked, this, [this] {
    FFindNext = true;
    emit Find();
  });
  connect(bCancel, &QPushButton::clicked, this, &QDialog::reject);
}

QString TFindDialog::FindText() const { return eFindText->text(); }

void TFindDialog::SetFindText(const QString& AText) { eFindText->setText(AText); }

void TFindDialog::FocusFindText() {
  show();
  raise();
  activateWindow();
  eFindText->setFocus();
  eFindText->selectAll();
}
