/*
 * Builds a three-page import dialog: page one takes the description's location and credentials,
 * page two the SOAP version, the content option, TLS and a timeout, and page three lists the
 * operations to import. Next on page two reads the description on a worker through TImportRun and
 * keeps the read helper, keyed by SourceKey, so later listings and TakeImporter reuse it until a
 * field that affects reading changes. Anchor records each control's designed rectangle, and
 * resizeEvent places it again from that record. Settings, SetSettings and ApplyImportSettings move
 * the choices between the controls, TImportSettings and a helper, and stored values keep the
 * folders, the timeout and the size.
 */
#include "SOAPForm.h"

#include "Credentials.h"
#include "ImportRun.h"
#include "StoredSettings.h"
#include "WSDLHelper.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScreen>
#include <QSet>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStringList>

#include <algorithm>

namespace {

// The row of the four navigation buttons, just below the 252-pixel pages; with a height of 25 they
// end at 281, inside the 284-pixel design.
constexpr int ButtonTop = 256;

// The importer's SOAP version for the dialog's choice; anything else is the automatic choice.
tessel::TSoapProtocolVersion SoapVersionOf(std::uint8_t AChoice) {
  switch (AChoice) {
    case tessel::spvSoap11: return tessel::spvSoap11;
    case tessel::spvSoap12: return tessel::spvSoap12;
    default: return tessel::spvNone;
  }
}

// Returns the same control with its type, so each caller can assign it to its member in one
// statement; the geometry set here is what Anchor later records as the designed rectangle.
template <typename T>
T* Place(T* AControl, const char* AName, int ALeft, int ATop, int AWidth, int AHeight) {
  AControl->setObjectName(QString::fromLatin1(AName));
  AControl->setGeometry(ALeft, ATop, AWidth, AHeight);
  return AControl;
}

// Each page is a frameless frame at x 2 and 601 wide, which fills the 605-pixel dialog with 2
// pixels on each side; all three pages overlap at top 0, and ShowPage shows one of them.
QFrame* NewPanel(QWidget* AParent, const char* AName, int AHeight) {
  auto* Panel = Place(new QFrame(AParent), AName, 2, 0, 601, AHeight);
  Panel->setFrameShape(QFrame::NoFrame);
  return Panel;
}

// The palette is copied and only WindowText is changed, so the label keeps the rest of its
// inherited colours.
void PaintWarning(QWidget* AControl) {
  QPalette Warning = AControl->palette();
  Warning.setColor(QPalette::WindowText, Qt::darkRed);
  AControl->setPalette(Warning);
}

// Lets the user pick a file: FILTERS, starting in the folder of ACurrent (or
// the one stored under AFolderKey); the folder picked is stored there.
QString ChooseFile(QWidget* AOwner, const char* AName, const QStringList& AFilters, const QString& ACurrent,
                   const QString& AFolderKey) {
  QFileDialog Chooser(AOwner);
  Chooser.setObjectName(QString::fromLatin1(AName));
  Chooser.setFileMode(QFileDialog::ExistingFile);
  Chooser.setNameFilters(AFilters);
  Chooser.setDirectory(StartFolder(ACurrent, AFolderKey));
  // A file is preselected only when the text names an existing file; an empty text or a folder
  // only sets the starting folder.
  if (QFileInfo(ACurrent).isFile()) Chooser.selectFile(ACurrent);
  // A cancelled chooser or an empty selection gives an empty string, which the callers test so
  // that the field keeps its text.
  if (Chooser.exec() != QDialog::Accepted) return {};
  const QStringList Files = Chooser.selectedFiles();
  if (Files.isEmpty()) return {};
  // The next chooser that uses the same key starts in this folder.
  StoreValue(AFolderKey, QFileInfo(Files.first()).absolutePath());
  return Files.first();
}

// FolderKey and CertificateFolderKey serve the two choosers, TimeoutKey is written by accept and
// read by StoredTimeoutSeconds, and SizeKey is read and written by ShowModal.
const QString FolderKey = QStringLiteral("importer/folder");
const QString CertificateFolderKey = QStringLiteral("importer/certificateFolder");
const QString TimeoutKey = QStringLiteral("importer/timeout");
const QString SizeKey = QStringLiteral("importer/size");

}  // namespace

// Creates every control at fixed designed coordinates, then records the anchors, connects the
// signals, sets the tab order and leaves page one showing through FormCreate.
TVTSOAPImporter::TVTSOAPImporter(QWidget* AOwner) : QDialog(AOwner) {
  setObjectName(QStringLiteral("VTSOAPImporter"));
  setWindowTitle(QStringLiteral("ZovideDize, WSDL Importer"));
  QFont Font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  // The designed coordinates assume this 8-point system font.
  Font.setPointSize(8);
  setFont(Font);
  // The designed size is the smallest; a long list of operations wants more.
  resize(605, 284);
  // Anchor records parent sizes at 605 by 284, so this minimum keeps Dx and Dy in resizeEvent from
  // going negative.
  setMinimumSize(605, 284);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setSizeGripEnabled(true);

  // Page 1: where the description is and how to get it.
  Panel1 = NewPanel(this, "Panel1", 252);
  GroupBox3 = Place(new QGroupBox(QStringLiteral("&WSDL Source"), Panel1), "GroupBox3", 0, 0, 601, 105);
  Label4 = Place(new QLabel(QStringLiteral("&Location of WSDL File or URL"), GroupBox3), "Label4", 16, 24,
                 400, 16);
  cbWSDLName = Place(new QLineEdit(GroupBox3), "cbWSDLName", 16, 44, 553, 21);
  Label4->setBuddy(cbWSDLName);
  lLocationMissing = Place(new QLabel(QStringLiteral("Enter a file or URL"), GroupBox3), "lLocationMissing", 16, 70,
                           553, 16);
  PaintWarning(lLocationMissing);
  lLocationMissing->hide();
  // Typing anything hides the warning that accept shows for an empty location.
  connect(cbWSDLName, &QLineEdit::textChanged, lLocationMissing, &QWidget::hide);
  bOpen = Place(new QPushButton(QStringLiteral("..."), GroupBox3), "bOpen", 571, 44, 24, 21);
  bOpen->setToolTip(QStringLiteral("Choose a service description (*.wsdl) or an XML Schema (*.xsd)"));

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

  // Page 2: the SOAP version, what the unit declares, and how documents are fetched.
  Panel2 = NewPanel(this, "Panel2", 247);
  rgWSDLTypes = Place(new QGroupBox(QStringLiteral("Select which version of SOAP you would like to use"), Panel2),
                      "rgWSDLTypes", 0, 0, 601, 97);
  rbAuto = Place(new QRadioButton(QStringLiteral("&Automatic SOAP versioning"), rgWSDLTypes), "rbAuto", 16, 22,
                 400, 20);
  rbSOAP11 = Place(new QRadioButton(QStringLiteral("Process only SOAP 1.&1 Protocol"), rgWSDLTypes), "rbSOAP11", 16,
                   45, 400, 20);
  rbSOAP12 = Place(new QRadioButton(QStringLiteral("Process only SOAP 1.&2 Protocol"), rgWSDLTypes), "rbSOAP12", 16,
                   68, 400, 20);
  // With Automatic checked, UseSoapVersion returns 0 until another version is picked.
  rbAuto->setChecked(true);
  chkFullContent = Place(new QCheckBox(QStringLiteral("Declare all content as &fields (choices, nested groups)"),
                                       Panel2),
                         "chkFullContent", 16, 103, 400, 20);

  gbTLS = Place(new QGroupBox(QStringLiteral("TLS"), Panel2), "gbTLS", 0, 128, 601, 78);
  lCaFile = Place(new QLabel(QStringLiteral("CA fil&e"), gbTLS), "lCaFile", 16, 24, 120, 16);
  eCaFile = Place(new QLineEdit(gbTLS), "eCaFile", 140, 20, 429, 21);
  eCaFile->setToolTip(
      QStringLiteral("Certificates (PEM) trusted besides the system's store, or the one SSL_CERT_FILE, "
                     "SSL_CERT_DIR or CURL_CA_BUNDLE names: the private CA of a server"));
  eCaFile->setPlaceholderText(QStringLiteral("the system's certificates only"));
  lCaFile->setBuddy(eCaFile);
  bCaFile = Place(new QPushButton(QStringLiteral("..."), gbTLS), "bCaFile", 571, 20, 24, 21);
  bCaFile->setToolTip(QStringLiteral("Choose a CA file (*.pem, *.crt)"));
  chkInsecure = Place(new QCheckBox(QStringLiteral("&Do not verify certificates"), gbTLS), "chkInsecure", 16, 48, 190,
                      20);
  lInsecureWarning = Place(new QLabel(QStringLiteral("Not verified: anyone between you and the server can change "
                                                     "what is imported."),
                                      gbTLS),
                           "lInsecureWarning", 210, 44, 385, 28);
  lInsecureWarning->setWordWrap(true);
  PaintWarning(lInsecureWarning);
  lInsecureWarning->hide();
  // The warning is visible exactly while verification is switched off.
  connect(chkInsecure, &QCheckBox::toggled, lInsecureWarning, &QWidget::setVisible);

  lTimeout = Place(new QLabel(QStringLiteral("&Timeout"), Panel2), "lTimeout", 16, 216, 120, 16);
  seTimeout = Place(new QSpinBox(Panel2), "seTimeout", 140, 212, 80, 21);
  // The same range that StoredTimeoutSeconds clamps to, so the stored value always fits.
  seTimeout->setRange(1, 99999);
  seTimeout->setValue(static_cast<int>(StoredTimeoutSeconds()));
  lTimeout->setBuddy(seTimeout);
  lTimeoutNote = Place(new QLabel(QStringLiteral("seconds for each download, and for reading all documents"),
                                  Panel2),
                       "lTimeoutNote", 228, 216, 360, 16);

  // Page 3: the operations the unit declares, once the description is read.
  Panel3 = NewPanel(this, "Panel3", 247);
  gbOperations = Place(new QGroupBox(QStringLiteral("Operations to &import"), Panel3), "gbOperations", 0, 0,
                       601, 247);
  lFilter = Place(new QLabel(QStringLiteral("&Filter"), gbOperations), "lFilter", 16, 24, 50, 16);
  eFilter = Place(new QLineEdit(gbOperations), "eFilter", 70, 20, 250, 21);
  eFilter->setPlaceholderText(QStringLiteral("part of a name"));
  eFilter->setClearButtonEnabled(true);
  lFilter->setBuddy(eFilter);
  lbOperations = Place(new QListWidget(gbOperations), "lbOperations", 16, 46, 569, 118);
  bCheckAll = Place(new QPushButton(QStringLiteral("Check &all"), gbOperations), "bCheckAll", 16, 170, 75, 23);
  bCheckNone = Place(new QPushButton(QStringLiteral("Check &none"), gbOperations), "bCheckNone", 96, 170, 75, 23);
  bCheckAll->setToolTip(QStringLiteral("Checks the operations listed (those the filter shows)"));
  bCheckNone->setToolTip(QStringLiteral("Unchecks the operations listed (those the filter shows)"));
  // Text that wraps anywhere: a long location in an error has no blanks.
  lOperationsNote = Place(new QPlainTextEdit(gbOperations), "lOperationsNote", 16, 197, 569, 44);
  lOperationsNote->setReadOnly(true);
  lOperationsNote->setFrameShape(QFrame::NoFrame);
  lOperationsNote->setFocusPolicy(Qt::ClickFocus);
  lOperationsNote->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  lOperationsNote->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  lOperationsNote->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  lOperationsNote->document()->setDocumentMargin(0);
  // Without its own background, the note looks like a label on the group box.
  lOperationsNote->viewport()->setAutoFillBackground(false);
  connect(bCheckAll, &QPushButton::clicked, this, [this] { CheckAll(true); });
  connect(bCheckNone, &QPushButton::clicked, this, [this] { CheckAll(false); });
  // Checking a box fires itemChanged; the methods that change many items block that signal and
  // update the note once themselves.
  connect(lbOperations, &QListWidget::itemChanged, this, [this] { UpdateOperationsNote(); });
  connect(eFilter, &QLineEdit::textChanged, this, &TVTSOAPImporter::FilterOperations);

  bBack = Place(new QPushButton(QStringLiteral("<< &Back"), this), "bBack", 282, ButtonTop, 75, 25);
  bNext = Place(new QPushButton(QStringLiteral("&Next >>"), this), "bNext", 362, ButtonTop, 75, 25);
  bNext->setDefault(true);
  // OK goes to the accept override below, which can refuse and keep the dialog open.
  Button1 = Place(new QPushButton(QStringLiteral("&OK"), this), "Button1", 446, ButtonTop, 75, 25);
  Button2 = Place(new QPushButton(QStringLiteral("&Cancel"), this), "Button2", 526, ButtonTop, 75, 25);

  // Never shown: the option it carries has no effect.
  grpOptions = Place(new QGroupBox(QStringLiteral("Options"), this), "grpOptions", 8, 140, 200, 49);
  chkStringDataType =
      Place(new QCheckBox(QStringLiteral("Use string datatype "), grpOptions), "chkStringDataType", 12, 20, 180, 17);
  grpOptions->hide();

  // Parents before their children: a child is placed in its parent's new size.
  for (QWidget* Page : {Panel1, Panel2, Panel3}) Anchor(Page, akLeft | akTop | akRight | akBottom);
  // Left and right anchors stretch these controls in width while keeping their height.
  for (QWidget* Wide : std::initializer_list<QWidget*>{GroupBox3, cbWSDLName, lLocationMissing, rgWSDLTypes, gbTLS,
                                                        eCaFile, lInsecureWarning}) {
    Anchor(Wide, akLeft | akTop | akRight);
  }
  // Anchored right only, so the button keeps its width and moves with the right edge.
  Anchor(bOpen, akTop | akRight);
  Anchor(bCaFile, akTop | akRight);
  // The authentication group also takes page one's extra height.
  Anchor(GroupBox4, akLeft | akTop | akRight | akBottom);
  Anchor(gbOperations, akLeft | akTop | akRight | akBottom);
  Anchor(lbOperations, akLeft | akTop | akRight | akBottom);
  Anchor(bCheckAll, akLeft | akBottom);
  Anchor(bCheckNone, akLeft | akBottom);
  // The note stretches in width and moves down, leaving the extra height to the list above it.
  Anchor(lOperationsNote, akLeft | akRight | akBottom);
  // The navigation buttons follow the bottom-right corner.
  for (QWidget* Button : {bBack, bNext, Button1, Button2}) Anchor(Button, akRight | akBottom);

  connect(bNext, &QPushButton::clicked, this, &TVTSOAPImporter::bNextClick);
  connect(bBack, &QPushButton::clicked, this, &TVTSOAPImporter::bBackClick);
  connect(bOpen, &QPushButton::clicked, this, &TVTSOAPImporter::bOpenClick);
  connect(bCaFile, &QPushButton::clicked, this, &TVTSOAPImporter::bCaFileClick);
  connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
  connect(Button2, &QPushButton::clicked, this, &QDialog::reject);

  // Another description, or the same one read otherwise, has other operations.
  for (QLineEdit* Source : {cbWSDLName, eUsername, ePassword, Edit4, eCaFile}) {
    // Any change drops the read helper and the list, so the next Next reads the description again.
    connect(Source, &QLineEdit::textChanged, this, &TVTSOAPImporter::ForgetOperations);
  }
  connect(chkInsecure, &QCheckBox::toggled, this, &TVTSOAPImporter::ForgetOperations);
  // The SOAP version picks the ports whose operations are listed.
  for (QRadioButton* Version : {rbAuto, rbSOAP11, rbSOAP12}) {
    // Both the button that is unchecked and the one that is checked send toggled; only the checked
    // one relists. Because the SOAP version is not part of SourceKey, FillOperations reuses the
    // read helper and only lists again.
    connect(Version, &QRadioButton::toggled, this, [this](bool AChecked) {
      if (AChecked && FImporter) FillOperations();
    });
  }

  // As the controls stand: the page from top to bottom, then the buttons.
  QWidget* TabOrder[] = {cbWSDLName, bOpen,    eUsername,   ePassword,   Edit4,      rbAuto,       rbSOAP11,
                         rbSOAP12,   chkFullContent, eCaFile, bCaFile,   chkInsecure, seTimeout,   eFilter,
                         lbOperations, bCheckAll, bCheckNone, bBack,      bNext,       Button1,      Button2};
  // Each control is chained to the next, from the location field to Cancel.
  for (std::size_t I = 1; I < std::size(TabOrder); ++I) setTabOrder(TabOrder[I - 1], TabOrder[I]);

  FormCreate();
}

// Stores the control, its current rectangle and its parent's current size; resizeEvent always
// works from these, never from the present geometry, so repeated resizes do not add up.
void TVTSOAPImporter::Anchor(QWidget* AControl, int AAnchors) {
  FAnchors.push_back({AControl, AControl->geometry(), AControl->parentWidget()->size(), AAnchors});
}

// Each recorded control moves or grows by how far its parent's size has moved from the recorded
// one. For example, bNext, designed at 362,256 in 605 by 284, sits at 462,306 when the dialog is
// 705 by 334 (Dx 100, Dy 50).
void TVTSOAPImporter::resizeEvent(QResizeEvent* AEvent) {
  QDialog::resizeEvent(AEvent);
  for (const TAnchored& A : FAnchors) {
    const QSize Parent = A.Control->parentWidget()->size();
    const int Dx = Parent.width() - A.Parent.width();
    const int Dy = Parent.height() - A.Parent.height();
    QRect R = A.Designed;
    // Right with left stretches by Dx, and right alone moves by Dx; a control without the right
    // anchor keeps its x and width.
    if (A.Anchors & akRight) {
      if (A.Anchors & akLeft) {
        R.setWidth(R.width() + Dx);
      } else {
        R.moveLeft(R.left() + Dx);
      }
    }
    // The same rule vertically: top with bottom grows by Dy, and bottom alone moves down by Dy.
    if (A.Anchors & akBottom) {
      if (A.Anchors & akTop) {
        R.setHeight(R.height() + Dy);
      } else {
        R.moveTop(R.top() + Dy);
      }
    }
    A.Control->setGeometry(R);
  }
}

// Puts the dialog on page one: Back is disabled, and Next keeps its default enabled state.
void TVTSOAPImporter::FormCreate() {
  Panel2->hide();
  Panel3->hide();
  bBack->setEnabled(false);
  cbWSDLName->setFocus();
}

// Shows one page; Back is disabled on page one and Next on page three.
void TVTSOAPImporter::ShowPage(int APage) {
  Panel1->setVisible(APage == 1);
  Panel2->setVisible(APage == 2);
  Panel3->setVisible(APage == 3);
  bBack->setEnabled(APage > 1);
  bNext->setEnabled(APage < 3);
  // The page's first control, not the button that was pressed: Space or
  // Enter pressed again acts on the page, not on the next one.
  QWidget* First = cbWSDLName;
  if (APage == 2) {
    // The checked version's button, so arrow keys move from the current choice.
    First = rbSOAP11->isChecked() ? rbSOAP11 : rbSOAP12->isChecked() ? rbSOAP12 : rbAuto;
  } else if (APage == 3) {
    // An empty list has nothing to act on, so focus goes to Back.
    First = lbOperations->count() > 0 ? static_cast<QWidget*>(lbOperations) : bBack;
  }
  First->setFocus();
}

// Restores the stored size, never below the minimum, then bounds it by the screen's available
// area, enlarges it again to the minimum and centres it. For example, a stored 2000 by 1200 on an
// available 1920 by 1040 opens at 1920 by 1040. The size is stored whether the dialog was accepted
// or not.
int TVTSOAPImporter::ShowModal() {
  resize(StoredValue(SizeKey, size()).toSize().expandedTo(minimumSize()));
  if (const QScreen* Screen = screen()) {
    resize(size().boundedTo(Screen->availableGeometry().size()).expandedTo(minimumSize()));
    move(Screen->availableGeometry().center() - rect().center());
  }
  const int Result = exec() == QDialog::Accepted ? mrOk : mrCancel;
  StoreValue(SizeKey, size());
  return Result;
}

// Page one goes to page two without reading. From page two, FillOperations reads, and page three
// follows unless it returns false, which happens only when the import was cancelled.
void TVTSOAPImporter::bNextClick() {
  if (!Panel1->isHidden()) {
    ShowPage(2);
  } else if (FillOperations()) {
    ShowPage(3);
  }
}

// From page three back to two, otherwise to one.
void TVTSOAPImporter::bBackClick() { ShowPage(Panel3->isHidden() ? 1 : 2); }

// Everything that reading depends on. The SOAP version, the content option and the timeout are not
// in it, so changing them keeps the read helper; Insecure becomes "1" or an empty string.
QStringList TVTSOAPImporter::SourceKey() const {
  return {WsdlUrl(), Username(), Password(), Proxy(), CaFile(), Insecure() ? QStringLiteral("1") : QString()};
}

// Returns false only when the user cancelled the read. A failure still returns true, with its text
// in FReadError, so page three shows the error.
bool TVTSOAPImporter::FillOperations() {
  const QString Location = WsdlUrl();
  FReadError.clear();
  // With no location there is nothing to read; page three explains this instead of listing.
  if (Location.isEmpty()) {
    ForgetOperations();
    FReadError = QStringLiteral("Enter a file or URL on the first page to list its operations.");
    UpdateOperationsNote();
    return true;
  }
  // A server that asks for credentials gets them asked for, and is read again.
  while (!FImporter || FImporterKey != SourceKey()) {
    ForgetOperations();
    auto Importer = std::make_shared<tessel::TWSDLHelper>();
    TImportSettings Source = Settings();
    // The helper that reads for the listing carries no selection of operations.
    Source.Operations.clear();
    ApplyImportSettings(Source, *Importer);
    // Lets the owner adjust the helper before it reads.
    if (OnPrepareImporter) OnPrepareImporter(*Importer);
    const std::string Path = Location.toStdString();
    // Exec returns once the steps end and rethrows what they threw.
    TImportRun Run(*Importer, this, Qt::WindowModal);
    try {
      Run.Exec([&] {
        Importer->LoadWSDL(Path);
        Importer->Combine();
      });
    } catch (...) {
      // A cancelled read keeps no helper, and bNextClick stays on page two.
      if (Run.Cancelled()) return false;
      const std::exception_ptr Error = std::current_exception();
      std::string Asking;
      QString User = Username(), Password;
      // When the error is one AsksForCredentials recognises for Path and the user confirms
      // AskForCredentials, the new user name and password go into the fields and the loop reads
      // again.
      if (AsksForCredentials(Error, Path, &Asking) &&
          AskForCredentials(this, ShownText(tessel::RedactLocation(Asking)), !Username().isEmpty(), User, Password)) {
        eUsername->setText(User);
        ePassword->setText(Password);
        continue;
      }
      // Any other failure leaves the list empty, since ForgetOperations cleared it, and the note
      // shows the error.
      FReadError = ImportErrorText(Error);
      UpdateOperationsNote();
      return true;
    }
    // A cancel that came as the steps finished still discards the result.
    if (Run.Cancelled()) return false;
    FImporter = std::move(Importer);
    // Setting the key after a successful read is what ends the loop.
    FImporterKey = SourceKey();
  }

  std::vector<tessel::TPortOperations> Ports;
  // The version is applied on every listing because the cached helper was read without regard to
  // it.
  FImporter->SetUserSoapVersion(SoapVersionOf(UseSoapVersion()));
  try {
    Ports = FImporter->ListOperations();
  } catch (const std::exception& E) {
    FReadError = ShownText(E.what());
  }
  // What was unchecked stays so; a first listing of the location the last
  // import read checks what that import declared.
  const bool Restore = lbOperations->count() == 0 && !FRestoredOperations.isEmpty() && Location == FRestoredLocation;
  // Names not among these are checked, so operations that a new port adds appear checked.
  QSet<QString> Unchecked;
  for (int I = 0; I < lbOperations->count(); ++I) {
    if (lbOperations->item(I)->checkState() != Qt::Checked) Unchecked << lbOperations->item(I)->text();
  }
  // Stops itemChanged from firing for each item removed or added; the note is updated once at the
  // end.
  const QSignalBlocker Quiet(lbOperations);
  lbOperations->clear();
  for (const tessel::TPortOperations& P : Ports) {
    const QString Port = QString::fromStdString(P.Port);
    for (const std::string& O : P.Operations) {
      const QString Name = QString::fromStdString(O);
      // An operation that several ports declare is listed once, and its tooltip names every port,
      // for example "Port A, B".
      if (const auto Found = lbOperations->findItems(Name, Qt::MatchExactly); !Found.isEmpty()) {
        Found.first()->setToolTip(Found.first()->toolTip() + QStringLiteral(", ") + Port);
        continue;
      }
      auto* Item = new QListWidgetItem(Name, lbOperations);
      Item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
      const bool Checked = Restore ? FRestoredOperations.contains(Name) : !Unchecked.contains(Name);
      Item->setCheckState(Checked ? Qt::Checked : Qt::Unchecked);
      Item->setToolTip(QStringLiteral("Port ") + Port);
    }
  }
  // By name, as one looks them up: letter case aside, then as written.
  QList<QListWidgetItem*> Items;
  while (lbOperations->count() > 0) Items << lbOperations->takeItem(0);
  std::stable_sort(Items.begin(), Items.end(), [](const QListWidgetItem* A, const QListWidgetItem* B) {
    const int Folded = A->text().compare(B->text(), Qt::CaseInsensitive);
    return Folded != 0 ? Folded < 0 : A->text() < B->text();
  });
  for (QListWidgetItem* Item : Items) lbOperations->addItem(Item);
  if (lbOperations->count() > 0) lbOperations->setCurrentRow(0);
  // Applies the current filter text to the new items and updates the note.
  FilterOperations();
  // The list counts as listed only when reading and listing raised no error.
  FListed = FReadError.isEmpty();
  UpdateOperationsNote();
  return true;
}

// Hides the items whose name lacks the trimmed filter, letter case aside; an empty filter shows
// every item.
void TVTSOAPImporter::FilterOperations() {
  const QString Filter = eFilter->text().trimmed();
  for (int I = 0; I < lbOperations->count(); ++I) {
    QListWidgetItem* Item = lbOperations->item(I);
    Item->setHidden(!Item->text().contains(Filter, Qt::CaseInsensitive));
  }
  UpdateOperationsNote();
}

// FRestoredLocation and FRestoredOperations are kept, so the next first listing can still restore
// from them.
void TVTSOAPImporter::ForgetOperations() {
  FImporter.reset();
  FImporterKey.clear();
  FListed = false;
  const QSignalBlocker Quiet(lbOperations);
  lbOperations->clear();
  UpdateOperationsNote();
}

// Only the items the filter shows change; hidden ones keep their state.
void TVTSOAPImporter::CheckAll(bool AChecked) {
  const QSignalBlocker Quiet(lbOperations);
  for (int I = 0; I < lbOperations->count(); ++I) {
    if (!lbOperations->item(I)->isHidden()) {
      lbOperations->item(I)->setCheckState(AChecked ? Qt::Checked : Qt::Unchecked);
    }
  }
  UpdateOperationsNote();
}

int TVTSOAPImporter::CheckedOperations() const {
  int N = 0;
  for (int I = 0; I < lbOperations->count(); ++I) N += lbOperations->item(I)->checkState() == Qt::Checked;
  return N;
}

// Check all and Check none need a listing with visible items, and the filter needs any items. The
// error comes first, nothing is said before a listing, and then the counts: with 3 of 5 checked
// and 2 shown the note reads "3 of 5 operations checked: the unit declares them and the types they
// reach. The filter shows 2 of them."
void TVTSOAPImporter::UpdateOperationsNote() {
  const int Count = lbOperations->count();
  const int Checked = CheckedOperations();
  int Shown = 0;
  for (int I = 0; I < Count; ++I) Shown += !lbOperations->item(I)->isHidden();
  bCheckAll->setEnabled(FListed && Shown > 0);
  bCheckNone->setEnabled(FListed && Shown > 0);
  eFilter->setEnabled(FListed && Count > 0);
  QString Note;
  if (!FReadError.isEmpty()) {
    Note = QStringLiteral("The operations cannot be listed: %1").arg(FReadError);
  } else if (!FListed) {
  } else if (Count == 0) {
    Note = QStringLiteral("The description has no operations.");
  } else if (Count == 1) {
    Note = Checked == 1 ? QStringLiteral("Its one operation is checked: the unit declares every type.")
                        : QStringLiteral("Its one operation is not checked.");
  } else if (Checked == Count) {
    Note = QStringLiteral("All %1 operations checked: the unit declares every type.").arg(Count);
  } else {
    Note = QStringLiteral("%1 of %2 operations checked: the unit declares them and the types they reach.")
               .arg(Checked)
               .arg(Count);
  }
  if (FListed && Shown < Count) Note += QStringLiteral(" The filter shows %1 of them.").arg(Shown);
  lOperationsNote->setPlainText(Note);
}

// An empty list means every operation. For example, five listed and all checked give {}, and two
// checked give their two names.
QStringList TVTSOAPImporter::Operations() const {
  // Not listed this time: the last import's choice, for the same location.
  if (!FListed) return WsdlUrl() == FRestoredLocation ? FRestoredOperations : QStringList();
  QStringList R;
  // With no items, 0 equals 0 and the empty list is returned as well.
  if (CheckedOperations() == lbOperations->count()) return R;
  for (int I = 0; I < lbOperations->count(); ++I) {
    if (lbOperations->item(I)->checkState() == Qt::Checked) R << lbOperations->item(I)->text();
  }
  return R;
}

// 300 seconds when nothing is stored, clamped to the spin box's 1 to 99999.
long StoredTimeoutSeconds() { return std::clamp(StoredValue(TimeoutKey, 300).toInt(), 1, 99999); }

// Copies each setting except Location into the helper; the location is passed to LoadWSDL by the
// caller. An empty Operations list gives an empty vector.
void ApplyImportSettings(const TImportSettings& ASettings, tessel::TWSDLHelper& AHelper) {
  AHelper.SetUsername(ASettings.Username.toStdString());
  AHelper.SetPassword(ASettings.Password.toStdString());
  tessel::TRetrievalSettings& Retrieval = AHelper.Retrieval();
  Retrieval.Proxy = ASettings.Proxy.toStdString();
  Retrieval.CaFile = ASettings.CaFile.toStdString();
  Retrieval.Insecure = ASettings.Insecure;
  Retrieval.TimeoutSeconds = ASettings.TimeoutSeconds;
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
  // Goes through Operations(), so before any listing it can be the restored choice.
  S.Operations = Operations();
  S.FullContent = FullContent();
  S.CaFile = CaFile();
  S.Insecure = Insecure();
  S.TimeoutSeconds = TimeoutSeconds();
  return S;
}

// The password, the insecure box and the timeout keep what they hold. Setting the texts fires
// textChanged, and with it ForgetOperations, before the restored choice is recorded.
void TVTSOAPImporter::SetSettings(const TImportSettings& ASettings) {
  SetWsdlUrl(ASettings.Location);
  SetUsername(ASettings.Username);
  SetProxy(ASettings.Proxy);
  eCaFile->setText(ASettings.CaFile);
  (ASettings.SoapVersion == 1 ? rbSOAP11 : ASettings.SoapVersion == 2 ? rbSOAP12 : rbAuto)->setChecked(true);
  chkFullContent->setChecked(ASettings.FullContent);
  FRestoredLocation = ASettings.Location;
  FRestoredOperations = ASettings.Operations;
}

// Hands the read helper over only while the fields still match what it was read with, and returns
// null otherwise; the cleared key makes the next FillOperations read again.
std::shared_ptr<tessel::TWSDLHelper> TVTSOAPImporter::TakeImporter() {
  if (FImporterKey != SourceKey()) return nullptr;
  FImporterKey.clear();
  return std::move(FImporter);
}

void TVTSOAPImporter::bOpenClick() {
  // The dialog starts at the file typed, or at the one a file: URL names.
  QString Typed = WsdlUrl();
  // A file: URL becomes its local path when LocalFilePath gives one.
  if (const auto Path = tessel::LocalFilePath(Typed.toStdString())) Typed = QString::fromStdString(*Path);
  // Any other text with "://" is a web address, so the chooser gets no starting file from it.
  const QString File = ChooseFile(this, "OpenDialog",
                                  {QStringLiteral("Service descriptions (*.wsdl *.xsd *.xml)"),
                                   QStringLiteral("WSDL documents (*.wsdl)"), QStringLiteral("XML Schemas (*.xsd)"),
                                   QStringLiteral("All files (*)")},
                                  Typed.contains(QLatin1String("://")) ? QString() : Typed, FolderKey);
  if (!File.isEmpty()) cbWSDLName->setText(File);
}

void TVTSOAPImporter::bCaFileClick() {
  const QString File = ChooseFile(this, "CaFileDialog",
                                  {QStringLiteral("Certificates (*.pem *.crt *.cer)"), QStringLiteral("All files (*)")},
                                  CaFile(), CertificateFolderKey);
  if (!File.isEmpty()) eCaFile->setText(File);
}

// Strips leading and trailing characters with code 32 or less, spaces and control characters,
// while keeping those inside; "  a b\n" becomes "a b", and text made only of such characters
// becomes empty.
QString TVTSOAPImporter::TrimControls(const QString& AText) {
  qsizetype First = 0, Last = AText.size();
  while (First < Last && AText.at(First).unicode() <= 32) ++First;
  while (Last > First && AText.at(Last - 1).unicode() <= 32) --Last;
  return AText.mid(First, Last - First);
}

// The location, the proxy and the CA file are trimmed; the user name and the password are used as
// typed.
QString TVTSOAPImporter::WsdlUrl() const { return TrimControls(cbWSDLName->text()); }

void TVTSOAPImporter::SetWsdlUrl(const QString& AValue) { cbWSDLName->setText(AValue); }
void TVTSOAPImporter::SetUsername(const QString& AValue) { eUsername->setText(AValue); }
void TVTSOAPImporter::SetProxy(const QString& AValue) { Edit4->setText(AValue); }

// Refuses an empty location on page one, and a listing with items but none checked on page three;
// that message replaces the note until the next update. The timeout is stored only when OK
// succeeds.
void TVTSOAPImporter::accept() {
  if (WsdlUrl().isEmpty()) {
    ShowPage(1);
    lLocationMissing->show();
    cbWSDLName->setFocus();
    return;
  }
  if (FListed && lbOperations->count() > 0 && CheckedOperations() == 0) {
    ShowPage(3);
    lOperationsNote->setPlainText(QStringLiteral("Check at least one operation."));
    lbOperations->setFocus();
    return;
  }
  StoreValue(TimeoutKey, seTimeout->value());
  QDialog::accept();
}

QString TVTSOAPImporter::Username() const { return eUsername->text(); }

QString TVTSOAPImporter::Password() const { return ePassword->text(); }

// 0 for Automatic, 1 and 2 for the single versions, and 0 also when no button is checked.
std::uint8_t TVTSOAPImporter::UseSoapVersion() const {
  if (rbAuto->isChecked()) return 0;
  if (rbSOAP11->isChecked()) return 1;
  if (rbSOAP12->isChecked()) return 2;
  return 0;
}

bool TVTSOAPImporter::UseStringDataType() const { return chkStringDataType->isChecked(); }

bool TVTSOAPImporter::FullContent() const { return chkFullContent->isChecked(); }

QString TVTSOAPImporter::Proxy() const { return TrimControls(Edit4->text()); }

QString TVTSOAPImporter::CaFile() const { return TrimControls(eCaFile->text()); }

bool TVTSOAPImporter::Insecure() const { return chkInsecure->isChecked(); }

long TVTSOAPImporter::TimeoutSeconds() const { return seTimeout->value(); }
