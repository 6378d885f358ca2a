/*
 * Builds the about box by hand as a fixed-size dialog. A sunken panel holds four labels at
 * absolute positions, and an OK button accepts the dialog. The constructor lays out the widgets
 * and centres the dialog on its screen. It then calls FormCreate to fill in the version, which
 * must come after the Version label exists.
 */
#include "uAboutBox.h"

#include "Main.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace {

// Every label stands at x 8 and is 265 wide inside the 281-wide panel, leaving 8 on each side.
QLabel* NewLabel(QWidget* AParent, const char* AName, const QString& AText, int ATop, int AHeight) {
  auto* Label = new QLabel(AText, AParent);
  Label->setObjectName(QString::fromLatin1(AName));
  Label->setGeometry(8, ATop, 265, AHeight);
  return Label;
}

}  // namespace

TAboutBox::TAboutBox(QWidget* AOwner) : QDialog(AOwner) {
  setObjectName(QStringLiteral("AboutBox"));
  setWindowTitle(QStringLiteral("About"));
  setFixedSize(298, 213);
  setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  Panel1 = new QFrame(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setGeometry(8, 8, 281, 161);
  Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);

  ProductName = NewLabel(Panel1, "ProductName", QStringLiteral("tessel"), 16, 24);
  QFont Bold = ProductName->font();
  Bold.setBold(true);
  Bold.setPointSize(12);
  ProductName->setFont(Bold);
  Comments = NewLabel(Panel1, "Comments", QStringLiteral("WSDL to Delphi Code Generator"), 48, 16);
  Version = NewLabel(Panel1, "Version", QString(), 80, 16);
  Copyright = NewLabel(Panel1, "Copyright", QStringLiteral("Free software by the tessel developers"), 120, 16);

  OKButton = new QPushButton(QStringLiteral("OK"), this);
  OKButton->setObjectName(QStringLiteral("OKButton"));
  OKButton->setGeometry(111, 178, 75, 25);
  OKButton->setDefault(true);
  connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

  // Moves the dialog so its centre meets the centre of the screen's available area; skipped when
  // no screen is known.
  if (const QScreen* Screen = screen()) move(Screen->availableGeometry().center() - rect().center());
  FormCreate();
}

void TAboutBox::FormCreate() {
  Version->setText(QStringLiteral("Version ") + QString::fromLatin1(ProgramVersion));
  Version->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
}
