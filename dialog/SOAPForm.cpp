#include "SOAPForm.h"

#include "ImportRun.h"
#include "WSDLHelper.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSet>
#include <QSignalBlocker>
#include <QStringList>
#include <QUrl>

namespace {

constexpr int ButtonTop = 256;

// The importer's SOAP version for the dialog's choice; anything else is the automatic choice.
tessel::TSoapProtocolVersion SoapVersionOf(std::uint8_t AChoice) {
  switch (AChoice) {
    case tessel::spvSoap11: return tessel::spvSoap11;
    case tessel::spvSoap12: return tessel::spvSoap12;
    default: return tessel::spvNone;
  }
}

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

  // Page 3: the operations the unit declares, once the description is read.
  Panel3 = NewPanel(this, "Panel3", 247);
  gbOperations = Place(new QGroupBox(QStringLiteral("Operations to &import"), Panel3), "gbOperations", 0, 0,
                       601, 247);
  lbOperations = Place(new QListWidget(gbOperations), "lbOperations", 16, 22, 569, 140);
  bCheckAll = Place(new QPushButton(QStringLiteral("Check &all"), gbOperations), "bCheckAll", 16, 168, 75, 23);
  bCheckNone = Place(new QPushButton(QStringLiteral("Check &none"), gbOperations), "bCheckNone", 96, 168, 75, 23);
  lOperationsNote = Place(new QLabel(gbOperations), "lOperationsNote", 16, 196, 569, 44);
  lOperationsNote->setWordWrap(true);
  lOperationsNote->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  lOperationsNote->setTextInteractionFlags(Qt::TextSelectableByMouse);
  connect(bCheckAll, &QPushButton::clicked, this, [this] { CheckAll(true); });
  connect(bCheckNone, &QPushButton::clicked, this, [this] { CheckAll(false); });
  connect(lbOperations, &QListWidget::itemChanged, this, [this] { UpdateOperationsNote(); });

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

  // Another description, or the same one read otherwise, has other operations.
  for (QLineEdit* Source : {cbWSDLName, eUsername, ePassword, Edit4}) {
    connect(Source, &QLineEdit::textChanged, this, &TVTSOAPImporter::ForgetOperations);
  }
  // The SOAP version picks the ports whose operations are listed.
  for (QRadioButton* Version : {rbAuto, rbSOAP11, rbSOAP12}) {
    connect(Version, &QRadioButton::toggled, this, [this](bool AChecked) {
      if (AChecked && FImporter) FillOperations();
    });
  }

  // As the controls stand: the page from top to bottom, then the buttons.
  QWidget* TabOrder[] = {cbWSDLName, bOpen,          eUsername,    ePassword, Edit4,      rbAuto,
                         rbSOAP11,   rbSOAP12,       chkFullContent, lbOperations, bCheckAll, bCheckNone,
                         bBack,      bNext,          Button1,        Button2};
  for (std::size_t I = 1; I < std::size(TabOrder); ++I) setTabOrder(TabOrder[I - 1], TabOrder[I]);

  FormCreate();
}

void TVTSOAPImporter::FormCreate() {
  Panel2->hide();
  Panel3->hide();
  bBack->setEnabled(false);
  cbWSDLName->setFocus();
}

void TVTSOAPImporter::ShowPage(int APage) {
  Panel1->setVisible(APage == 1);
  Panel2->setVisible(APage == 2);
  Panel3->setVisible(APage == 3);
  bBack->setEnabled(APage > 1);
  bNext->setEnabled(APage < 3);
}

int TVTSOAPImporter::ShowModal() {
  if (const QScreen* Screen = screen()) move(Screen->availableGeometry().center() - rect().center());
  return exec() == QDialog::Accepted ? mrOk : mrCancel;
}

void TVTSOAPImporter::bNextClick() {
  if (!Panel1->isHidden()) {
    ShowPage(2);
  } else if (FillOperations()) {
    ShowPage(3);
  }
}

void TVTSOAPImporter::bBackClick() { ShowPage(Panel3->isHidden() ? 1 : 2); }

QStringList TVTSOAPImporter::SourceKey() const { return {WsdlUrl(), Username(), Password(), Proxy()}; }

bool TVTSOAPImporter::FillOperations() {
  const QString Location = WsdlUrl();
  FReadError.clear();
  if (Location.isEmpty()) {
    ForgetOperations();
    FReadError = QStringLiteral("Enter a file or URL on the first page to list its operations.");
    UpdateOperationsNote();
    return true;
  }
  if (!FImporter || FImporterKey != SourceKey()) {
    ForgetOperations();
    auto Importer = std::make_shared<tessel::TWSDLHelper>();
    Importer->SetUsername(Username().toStdString());
    Importer->SetPassword(Password().toStdString());
    Importer->Retrieval().Proxy = Proxy().toStdString();
    if (OnPrepareImporter) OnPrepareImporter(*Importer);
    const std::string Path = Location.toStdString();
    TImportRun Run(*Importer, this, Qt::WindowModal);
    try {
      Run.Exec([&] {
        Importer->LoadWSDL(Path);
        Importer->Combine();
      });
    } catch (...) {
      if (Run.Cancelled()) return false;
      FReadError = ImportErrorText(std::current_exception());
      UpdateOperationsNote();
      return true;
    }
    if (Run.Cancelled()) return false;
    FImporter = std::move(Importer);
    FImporterKey = SourceKey();
  }

  std::vector<tessel::TPortOperations> Ports;
  FImporter->SetUserSoapVersion(SoapVersionOf(UseSoapVersion()));
  try {
    Ports = FImporter->ListOperations();
  } catch (const std::exception& E) {
    FReadError = ShownText(E.what());
  }
  QSet<QString> Unchecked;
  for (int I = 0; I < lbOperations->count(); ++I) {
    if (lbOperations->item(I)->checkState() != Qt::Checked) Unchecked << lbOperations->item(I)->text();
  }
  const QSignalBlocker Quiet(lbOperations);
  lbOperations->clear();
  for (const tessel::TPortOperations& P : Ports) {
    const QString Port = QString::fromStdString(P.Port);
    for (const std::string& O : P.Operations) {
      const QString Name = QString::fromStdString(O);
      if (const auto Found = lbOperations->findItems(Name, Qt::MatchExactly); !Found.isEmpty()) {
        Found.first()->setToolTip(Found.first()->toolTip() + QStringLiteral(", ") + Port);
        continue;
      }
      auto* Item = new QListWidgetItem(Name, lbOperations);
      Item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
      Item->setCheckState(Unchecked.contains(Name) ? Qt::Unchecked : Qt::Checked);
      Item->setToolTip(QStringLiteral("Port ") + Port);
    }
  }
  FListed = FReadError.isEmpty();
  UpdateOperationsNote();
  return true;
}

void TVTSOAPImporter::ForgetOperations() {
  FImporter.reset();
  FImporterKey.clear();
  FListed = false;
  const QSignalBlocker Quiet(lbOperations);
  lbOperations->clear();
  UpdateOperationsNote();
}

void TVTSOAPImporter::CheckAll(bool AChecked) {
  const QSignalBlocker Quiet(lbOperations);
  for (int I = 0; I < lbOperations->count(); ++I) {
    lbOperations->item(I)->setCheckState(AChecked ? Qt::Checked : Qt::Unchecked);
  }
  UpdateOperationsNote();
}

int TVTSOAPImporter::CheckedOperations() const {
  int N = 0;
  for (int I = 0; I < lbOperations->count(); ++I) N += lbOperations->item(I)->checkState() == Qt::Checked;
  return N;
}

void TVTSOAPImporter::UpdateOperationsNote() {
  const int Count = lbOperations->count();
  const int Checked = CheckedOperations();
  bCheckAll->setEnabled(FListed && Count > 0);
  bCheckNone->setEnabled(FListed && Count > 0);
  if (!FReadError.isEmpty()) {
    lOperationsNote->setText(QStringLiteral("The operations cannot be listed: %1").arg(FReadError));
  } else if (!FListed) {
    lOperationsNote->clear();
  } else if (Count == 0) {
    lOperationsNote->setText(QStringLiteral("The description has no operations."));
  } else if (Checked == Count) {
    lOperationsNote->setText(QStringLiteral("All %1 operations checked: the unit declares every type.").arg(Count));
  } else {
    lOperationsNote->setText(
        QStringLiteral("%1 of %2 operations checked: the unit declares them and the types they reach.")
            .arg(Checked)
            .arg(Count));
  }
}

QStringList TVTSOAPImporter::Operations() const {
  QStringList R;
  if (!FListed || CheckedOperations() == lbOperations->count()) return R;
  for (int I = 0; I < lbOperations->count(); ++I) {
    if (lbOperations->item(I)->checkState() == Qt::Checked) R << lbOperations->item(I)->text();
  }
  return R;
}

void ApplyImportSettings(const TImportSettings& ASettings, tessel::TWSDLHelper& AHelper) {
  AHelper.SetUsername(ASettings.Username.toStdString());
  AHelper.SetPassword(ASettings.Password.toStdString());
  AHelper.Retrieval().Proxy = ASettings.Proxy.toStdString();
  std::vector<std::string> Operations;
  for (const QString& O : ASettings.Operations) Operations.push_back(O.toStdString());
  AHelper.SetOperations(std::move(Operations));
  AHelper.SetFullContent(ASettings.FullContent);
  AHelper.SetUserSoapVersion(SoapVersionOf(ASettings.SoapVersion));
}

TImportSettings TVTSOAPImporter::Settings() const {
  TImportSettings S;
  S.Location = WsdlUrl();
  S.Username = Username();
  S.Password = Password();
  S.Proxy = Proxy();
  S.SoapVersion = UseSoapVersion();
  S.Operations = Operations();
  S.FullContent = FullContent();
  return S;
}

std::shared_ptr<tessel::TWSDLHelper> TVTSOAPImporter::TakeImporter() {
  if (FImporterKey != SourceKey()) return nullptr;
  FImporterKey.clear();
  return std::move(FImporter);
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
  if (WsdlUrl().isEmpty()) {
    ShowPage(1);
    lLocationMissing->show();
    cbWSDLName->setFocus();
    return;
  }
  if (FListed && lbOperations->count() > 0 && CheckedOperations() == 0) {
    ShowPage(3);
    lOperationsNote->setText(QStringLiteral("Check at least one operation."));
    lbOperations->setFocus();
    return;
  }
  QDialog::accept();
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
