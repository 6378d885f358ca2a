#include "SOAPForm.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStringList>
#include <QUrl>

namespace {

constexpr int ButtonTop = 256;

template <typename T>
T* Place(T* AControl, const char* AName, int ALeft, int ATop, int AWidth, int AHeight) {
  AControl->setObjectName(QString::fromLatin1(AName));
  AControl->setGeometry(ALeft, ATop, AWidth, AHeight);
  return AControl;
}

QFrame* NewPanel(QWidget* AParent, const char* AName, int AHeight) {
  auto* Panel = Place(new QFrame(AParent), AName, 2, 0, 601, AHeight);
  Panel->setFrameShape(QFrame::NoFrame);
  return Panel;
}

}  // namespace

TVTSOAPImporter::TVTSOAPImporter(QWidget* AOwner) : QDialog(AOwner) {
  setObjectName(QStringLiteral("VTSOAPImporter"));
  setWindowTitle(QStringLiteral("ZovideDize, WSDL Importer"));
  QFont Font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  Font.setPointSize(8);
  setFont(Font);
  setFixedSize(605, 284);
  setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  // Page 1: where the description is and how to get it.
  Panel1 = NewPanel(this, "Panel1", 252);
  GroupBox3 = Place(new QGroupBox(QStringLiteral("&WSDL Source"), Panel1), "GroupBox3", 0, 0, 601, 105);
  Label4 = Place(new QLabel(QStringLiteral("&Location of WSDL File or URL"), GroupBox3), "Label4", 16, 24,
                 400, 16);
  cbWSDLName = Place(new QLineEdit(GroupBox3), "cbWSDLName", 16, 44, 553, 21);
  Label4->setBuddy(cbWSDLName);
  lLocationMissing = Place(new QLabel(QStringLiteral("Enter a file or URL"), GroupBox3), "lLocationMissing", 16, 70,
                           553, 16);
  QPalette Warning = lLocationMissing->palette();
  Warning.setColor(QPalette::WindowText, Qt::darkRed);
  lLocationMissing->setPalette(Warning);
  lLocationMissing->hide();
  connect(cbWSDLName, &QLineEdit::textChanged, lLocationMissing, &QWidget::hide);
  bOpen = Place(new QPushButton(QStringLiteral("..."), GroupBox3), "bOpen", 571, 44, 24, 21);

  GroupBox4 = Place(new QGroupBox(QStringLiteral("Authentication"), Panel1), "GroupBox4", 0, 105, 601, 147);
  Label5 = Place(new QLabel(QStringLiteral("&User Name"), GroupBox4), "Label5", 16, 28, 120, 16);
  eUsername = Place(new QLineEdit(GroupBox4), "eUsername", 140, 24, 300, 21);
  Label5->setBuddy(eUsername);
  Label6 = Place(new QLabel(QStringLiteral("&Password"), GroupBox4), "Label6", 16, 60, 120, 16);
  ePassword = Place(new QLineEdit(GroupBox4), "ePassword", 140, 56, 300, 21);
  ePassword->setEchoMode(QLineEdit::Password);
  ePassword->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
  Label6->setBuddy(ePassword);
  Label7 = Place(new QLabel(QStringLiteral("Pro&xy"), GroupBox4), "Label7", 16, 92, 120, 16);
  Edit4 = Place(new QLineEdit(GroupBox4), "Edit4", 140, 88, 300, 21);
  Edit4->setToolTip(QStringLiteral("Proxy for web addresses: http://, https:// or socks5://host:port"));
  Label7->setBuddy(Edit4);

  // Page 2: the SOAP version.
  Panel2 = NewPanel(this, "Panel2", 247);
  rgWSDLTypes = Place(new QGroupBox(QStringLiteral("Select which version of SOAP you would like to use"), Panel2),
                      "rgWSDLTypes", 0, 0, 601, 97);
  rbAuto = Place(new QRadioButton(QStringLiteral("&Automatic SOAP versioning"), rgWSDLTypes), "rbAuto", 16, 22,
                 400, 20);
  rbSOAP11 = Place(new QRadioButton(QStringLiteral("Process only SOAP 1.&1 Protocol"), rgWSDLTypes), "rbSOAP11", 16,
                   45, 400, 20);
  rbSOAP12 = Place(new QRadioButton(QStringLiteral("Process only SOAP 1.&2 Protocol"), rgWSDLTypes), "rbSOAP12", 16,
                   68, 400, 20);
  rbAuto->setChecked(true);
  chkFullContent = Place(new QCheckBox(QStringLiteral("Declare all content as fields (choices, nested groups)"), Panel2),
                         "chkFullContent", 16, 109, 400, 20);

  bBack = Place(new QPushButton(QStringLiteral("<< Back"), this), "bBack", 282, ButtonTop, 75, 25);
  bNext = Place(new QPushButton(QStringLiteral("Next >>"), this), "bNext", 362, ButtonTop, 75, 25);
  bNext->setDefault(true);
  Button1 = Place(new QPushButton(QStringLiteral("&OK"), this), "Button1", 446, ButtonTop, 75, 25);
  Button2 = Place(new QPushButton(QStringLiteral("&Cancel"), this), "Button2", 526, ButtonTop, 75, 25);

  // Never shown: the option it carries has no effect.
  grpOptions = Place(new QGroupBox(QStringLiteral("Options"), this), "grpOptions", 8, 140, 200, 49);
  chkStringDataType =
      Place(new QCheckBox(QStringLiteral("Use string datatype "), grpOptions), "chkStringDataType", 12, 20, 180, 17);
  grpOptions->hide();

  connect(bNext, &QPushButton::clicked, this, &TVTSOAPImporter::bNextClick);
  connect(bBack, &QPushButton::clicked, this, &TVTSOAPImporter::bBackClick);
  connect(bOpen, &QPushButton::clicked, this, &TVTSOAPImporter::bOpenClick);
  connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
  connect(Button2, &QPushButton::clicked, this, &QDialog::reject);

  // As the controls stand: the page from top to bottom, then the buttons.
  QWidget* TabOrder[] = {cbWSDLName, bOpen,    eUsername, ePassword,      Edit4, rbAuto, rbSOAP11,
                         rbSOAP12,   chkFullContent,      bBack, bNext, Button1, Button2};
  for (std::size_t I = 1; I < std::size(TabOrder); ++I) setTabOrder(TabOrder[I - 1], TabOrder[I]);

  FormCreate();
}

void TVTSOAPImporter::FormCreate() {
  Panel2->hide();
  bBack->setEnabled(false);
  cbWSDLName->setFocus();
}

int TVTSOAPImporter::ShowModal() {
  if (const QScreen* Screen = screen()) move(Screen->availableGeometry().center() - rect().center());
  return exec() == QDialog::Accepted ? mrOk : mrCancel;
}

void TVTSOAPImporter::bNextClick() {
  Panel1->hide();
  Panel2->show();
  bNext->setEnabled(false);
  bBack->setEnabled(true);
}

void TVTSOAPImporter::bBackClick() {
  Panel1->show();
  Panel2->hide();
  bBack->setEnabled(false);
  bNext->setEnabled(true);
}

void TVTSOAPImporter::bOpenClick() {
  QFileDialog OpenDialog(this);
  OpenDialog.setObjectName(QStringLiteral("OpenDialog"));
  OpenDialog.setFileMode(QFileDialog::ExistingFile);
  if (OpenDialog.exec() != QDialog::Accepted) return;
  const QStringList Files = OpenDialog.selectedFiles();
  if (!Files.isEmpty()) cbWSDLName->setText(Files.first());
}

QString TVTSOAPImporter::TrimControls(const QString& AText) {
  qsizetype First = 0, Last = AText.size();
  while (First < Last && AText.at(First).unicode() <= 32) ++First;
  while (Last > First && AText.at(Last - 1).unicode() <= 32) --Last;
  return AText.mid(First, Last - First);
}

QString TVTSOAPImporter::LocationOf(const QString& AText) {
  const QString Text = TrimControls(AText);
  if (!Text.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) return Text;
  const QUrl Url(Text);
  const QString Host = Url.host();
  if (!Url.isValid() || !Url.isLocalFile() || Url.path().isEmpty() ||
      !(Host.isEmpty() || Host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)) {
    return Text;  // read as typed: the error names it
  }
  return Url.path(QUrl::FullyDecoded);
}

QString TVTSOAPImporter::WsdlUrl() const { return LocationOf(cbWSDLName->text()); }

void TVTSOAPImporter::SetWsdlUrl(const QString& AValue) { cbWSDLName->setText(AValue); }
void TVTSOAPImporter::SetUsername(const QString& AValue) { eUsername->setText(AValue); }
void TVTSOAPImporter::SetProxy(const QString& AValue) { Edit4->setText(AValue); }

void TVTSOAPImporter::accept() {
  if (!WsdlUrl().isEmpty()) {
    QDialog::accept();
    return;
  }
  if (Panel1->isHidden()) bBackClick();
  lLocationMissing->show();
  cbWSDLName->setFocus();
}

QString TVTSOAPImporter::Username() const { return eUsername->text(); }

QString TVTSOAPImporter::Password() const { return ePassword->text(); }

std::uint8_t TVTSOAPImporter::UseSoapVersion() const {
  if (rbAuto->isChecked()) return 0;
  if (rbSOAP11->isChecked()) return 1;
  if (rbSOAP12->isChecked()) return 2;
  return 0;
}

bool TVTSOAPImporter::UseStringDataType() const { return chkStringDataType->isChecked(); }

bool TVTSOAPImporter::FullContent() const { return chkFullContent->isChecked(); }

QString TVTSOAPImporter::Proxy() const { return TrimControls(Edit4->text()); }
