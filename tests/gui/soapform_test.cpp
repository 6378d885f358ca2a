// The importer dialog, driven through its real widgets.
#include "GuiTest.h"
#include "SOAPForm.h"
#include "StoredSettings.h"
#include "WSDLHelper.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTextBlock>
#include <QTextLayout>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// Looks up a child of the given type by object name anywhere below AForm. A widget of the wrong
// type counts as missing, because findChild casts. qFatal stops the whole run when nothing
// matches, so callers can dereference the result without checking it.
template <typename T>
T* Control(QWidget& AForm, const char* AName) {
  T* W = AForm.findChild<T*>(QString::fromLatin1(AName));
  if (!W) qFatal("no control %s", AName);
  return W;
}

// Runs AAction once the modal dialog is up, then returns ShowModal's result.
int RunModal(TVTSOAPImporter& ADialog, std::function<void()> AAction) {
  // A zero-delay single shot fires only once an event loop is running, which here is the modal
  // loop inside ShowModal, so the action always sees the dialog already shown. The timer is
  // parented to ADialog, so it goes away with the dialog.
  QTimer::singleShot(0, &ADialog, [&ADialog, AAction] {
    // QVERIFY inside this lambda records a failure and returns from the lambda, not from the
    // calling test function.
    QVERIFY(ADialog.isVisible());
    AAction();
    // A safety net: a dialog the action left open must not hang the test.
    if (ADialog.isVisible()) QTimer::singleShot(2000, &ADialog, [&ADialog] { ADialog.done(99); });
  });
  // Blocks until the action, or the two-second fallback, closes the dialog. The fallback ends with
  // 99, a code no caller expects, so a dialog that stayed open shows up as a failed comparison
  // rather than a hang.
  return ADialog.ShowModal();
}

// Names the golden description the operation tests read; the test code expects it to declare five
// operations: CancelOrder, GetOrder, ListProducts, Ping and PlaceOrder. TESSEL_SOURCE_DIR must
// expand to a quoted string literal, because it is pasted in front of the rest of the path.
const QString Shop = QStringLiteral(TESSEL_SOURCE_DIR "/tests/golden/operation-subset/shop.wsdl");

// The operations page's items and their check states ("name" or "-name").
QStringList Listed(TVTSOAPImporter& ADialog) {
  QStringList R;
  auto* List = Control<QListWidget>(ADialog, "lbOperations");
  for (int I = 0; I < List->count(); ++I) {
    // Any state but Checked, partial included, gets the dash. For example, Ping checked and
    // GetOrder unchecked, in that order, give {"Ping", "-GetOrder"}.
    R << (List->item(I)->checkState() == Qt::Checked ? "" : "-") + List->item(I)->text();
  }
  return R;
}

void SetChecked(TVTSOAPImporter& ADialog, const QString& AName, bool AChecked) {
  // The match must be exact and unique. A missing or duplicated name fails the QCOMPARE, which
  // then returns from SetChecked only, and the caller carries on.
  const auto Items = Control<QListWidget>(ADialog, "lbOperations")->findItems(AName, Qt::MatchExactly);
  QCOMPARE(Items.size(), 1);
  Items.first()->setCheckState(AChecked ? Qt::Checked : Qt::Unchecked);
}

}  // namespace

// QtTest runs each private slot as one test. A slot ending in _data supplies rows for the slot of
// the same name, which then runs once per row with the values fetched by QFETCH.
class TSOAPFormTest : public QObject {
  Q_OBJECT

 private slots:
  void initialLayout_data();
  void initialLayout();
  void initialState();
  void pagesSwitchAndKeepValues();
  void tabOrder();
  void mnemonicsMoveFocus_data();
  void mnemonicsMoveFocus();
  void modalResults_data();
  void modalResults();
  void enterPressesNextOnlyWhileEnabled();
  void wsdlUrlTrimsControlCharacters_data();
  void wsdlUrlTrimsControlCharacters();
  void emptyLocationIsRefused_data();
  void emptyLocationIsRefused();
  void startsWithWhatItIsGiven();
  void credentialsAreNotTrimmed();
  void useSoapVersion_data();
  void useSoapVersion();
  void fullContentIsTickedOnPage2();
  void fileChooserReplacesOrKeepsLocation();
  void pagesTurnByKeyboard();
  void aLargerDialogStretchesItsControls();
  void operationsPageFiltersAndChecksWhatItShows();
  void aLongErrorWrapsWithinThePage();
  void lastChoicesComeBack();
  void tlsAndTimeoutReachTheImporter();
  void operationsAreListedOnceTheDescriptionIsRead();
  void noCheckedOperationIsRefused();
  void operationsAreForgottenWhenTheSourceChanges();
  void anUnreadableDescriptionListsNothing();
};

// Each row gives a widget's object name, its caption (with '&' marking the mnemonic) and the
// object name of its direct parent widget.
void TSOAPFormTest::initialLayout_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("caption");
  QTest::addColumn<QString>("parent");
  QTest::newRow("GroupBox3") << "GroupBox3" << "&WSDL Source" << "Panel1";
  QTest::newRow("Label4") << "Label4" << "&Location of WSDL File or URL" << "GroupBox3";
  QTest::newRow("bOpen") << "bOpen" << "..." << "GroupBox3";
  QTest::newRow("GroupBox4") << "GroupBox4" << "Authentication" << "Panel1";
  QTest::newRow("Label5") << "Label5" << "&User Name" << "GroupBox4";
  QTest::newRow("Label6") << "Label6" << "&Password" << "GroupBox4";
  QTest::newRow("Label7") << "Label7" << "Pro&xy" << "GroupBox4";
  QTest::newRow("rgWSDLTypes") << "rgWSDLTypes" << "Select which version of SOAP you would like to use"
                               << "Panel2";
  QTest::newRow("rbAuto") << "rbAuto" << "&Automatic SOAP versioning" << "rgWSDLTypes";
  QTest::newRow("rbSOAP11") << "rbSOAP11" << "Process only SOAP 1.&1 Protocol" << "rgWSDLTypes";
  QTest::newRow("rbSOAP12") << "rbSOAP12" << "Process only SOAP 1.&2 Protocol" << "rgWSDLTypes";
  QTest::newRow("chkFullContent") << "chkFullContent"
                                  << "Declare all content as &fields (choices, nested groups)" << "Panel2";
  QTest::newRow("gbTLS") << "gbTLS" << "TLS" << "Panel2";
  QTest::newRow("lCaFile") << "lCaFile" << "CA fil&e" << "gbTLS";
  QTest::newRow("bCaFile") << "bCaFile" << "..." << "gbTLS";
  QTest::newRow("chkInsecure") << "chkInsecure" << "&Do not verify certificates" << "gbTLS";
  QTest::newRow("lTimeout") << "lTimeout" << "&Timeout" << "Panel2";
  QTest::newRow("lFilter") << "lFilter" << "&Filter" << "gbOperations";
  QTest::newRow("gbOperations") << "gbOperations" << "Operations to &import" << "Panel3";
  QTest::newRow("bCheckAll") << "bCheckAll" << "Check &all" << "gbOperations";
  QTest::newRow("bCheckNone") << "bCheckNone" << "Check &none" << "gbOperations";
  QTest::newRow("bBack") << "bBack" << "<< &Back" << "VTSOAPImporter";
  QTest::newRow("bNext") << "bNext" << "&Next >>" << "VTSOAPImporter";
  QTest::newRow("Button1") << "Button1" << "&OK" << "VTSOAPImporter";
  QTest::newRow("Button2") << "Button2" << "&Cancel" << "VTSOAPImporter";
  QTest::newRow("grpOptions") << "grpOptions" << "Options" << "VTSOAPImporter";
  QTest::newRow("chkStringDataType") << "chkStringDataType" << "Use string datatype " << "grpOptions";
}

// The caption is read as label text, button text or group box title, whichever cast succeeds. A
// widget of none of those kinds leaves Text empty, which then fails against the expected caption.
void TSOAPFormTest::initialLayout() {
  QFETCH(QString, name);
  QFETCH(QString, caption);
  QFETCH(QString, parent);
  // The dialog is never shown here: parentage and captions are expected to be in place from
  // construction alone.
  TVTSOAPImporter Dialog;
  auto* W = Dialog.findChild<QWidget*>(name);
  QVERIFY(W);
  QCOMPARE(W->parentWidget()->objectName(), parent);
  QString Text;
  if (auto* L = qobject_cast<QLabel*>(W)) Text = L->text();
  if (auto* B = qobject_cast<QAbstractButton*>(W)) Text = B->text();
  if (auto* G = qobject_cast<QGroupBox*>(W)) Text = G->title();
  QCOMPARE(Text, caption);
}

void TSOAPFormTest::initialState() {
  TVTSOAPImporter Dialog;
  // Showing the dialog is needed because a child's isVisible is true only while its window is
  // shown, and the page checks below rely on that.
  Dialog.show();
  QCOMPARE(Dialog.windowTitle(), QString("ZovideDize, WSDL Importer"));
  // The designed size doubles as the minimum, while the maximum is larger on both axes, so the
  // dialog can only grow.
  QCOMPARE(Dialog.size(), QSize(605, 284));
  // The designed size is the smallest; it can be made larger.
  QCOMPARE(Dialog.minimumSize(), QSize(605, 284));
  QVERIFY(Dialog.maximumSize().width() > 605 && Dialog.maximumSize().height() > 284);
  QCOMPARE(Dialog.font().pointSize(), 8);
  QVERIFY(Control<QWidget>(Dialog, "Panel1")->isVisible());
  QVERIFY(!Control<QWidget>(Dialog, "Panel2")->isVisible());
  QVERIFY(!Control<QWidget>(Dialog, "Panel3")->isVisible());
  // All three pages share one top-left corner: they occupy the same place, and turning a page only
  // changes which one is visible.
  QCOMPARE(Control<QWidget>(Dialog, "Panel1")->geometry().topLeft(),
           Control<QWidget>(Dialog, "Panel2")->geometry().topLeft());
  QCOMPARE(Control<QWidget>(Dialog, "Panel1")->geometry().topLeft(),
           Control<QWidget>(Dialog, "Panel3")->geometry().topLeft());
  QVERIFY(!Control<QPushButton>(Dialog, "bBack")->isEnabled());
  QVERIFY(Control<QPushButton>(Dialog, "bNext")->isEnabled());
  // Because bNext is the default button, Return in a line edit turns the page, as
  // enterPressesNextOnlyWhileEnabled relies on.
  QVERIFY(Control<QPushButton>(Dialog, "bNext")->isDefault());
  for (const char* Name : {"bBack", "bNext", "Button1", "Button2"}) {
    QCOMPARE(Control<QPushButton>(Dialog, Name)->size(), QSize(75, 25));
  }
  QCOMPARE(Control<QLineEdit>(Dialog, "cbWSDLName")->width(), 553);
  QCOMPARE(Control<QPushButton>(Dialog, "bOpen")->size(), QSize(24, 21));
  QCOMPARE(Control<QLineEdit>(Dialog, "ePassword")->echoMode(), QLineEdit::Password);
  for (const char* Name : {"cbWSDLName", "eUsername", "ePassword", "Edit4"}) {
    QVERIFY(Control<QLineEdit>(Dialog, Name)->text().isEmpty());
  }
  QVERIFY(Control<QRadioButton>(Dialog, "rbAuto")->isChecked());
  QVERIFY(!Control<QRadioButton>(Dialog, "rbSOAP11")->isChecked());
  QVERIFY(!Control<QRadioButton>(Dialog, "rbSOAP12")->isChecked());
  QVERIFY(!Control<QCheckBox>(Dialog, "chkFullContent")->isChecked());
  QCOMPARE(Dialog.FullContent(), false);
  QVERIFY(Control<QLineEdit>(Dialog, "eCaFile")->text().isEmpty());
  QVERIFY(!Control<QCheckBox>(Dialog, "chkInsecure")->isChecked());
  // Expected to be 300. tlsAndTimeoutReachTheImporter stores 42 and then writes 300 back at its
  // end, which keeps this check true whichever test ran first.
  QCOMPARE(Dialog.TimeoutSeconds(), 300L);
  QVERIFY(!Control<QGroupBox>(Dialog, "grpOptions")->isVisible());
  QVERIFY(!Control<QCheckBox>(Dialog, "chkStringDataType")->isChecked());
  QCOMPARE(Dialog.UseStringDataType(), false);
}

void TSOAPFormTest::pagesSwitchAndKeepValues() {
  TVTSOAPImporter Dialog;
  Dialog.show();
  auto* Page1 = Control<QWidget>(Dialog, "Panel1");
  auto* Page2 = Control<QWidget>(Dialog, "Panel2");
  auto* Back = Control<QPushButton>(Dialog, "bBack");
  auto* Next = Control<QPushButton>(Dialog, "bNext");
  // Blanks are typed around all three values. Afterwards WsdlUrl comes back trimmed, while the
  // user name and password keep every blank.
  QTest::keyClicks(Control<QLineEdit>(Dialog, "cbWSDLName"), "  svc.wsdl ");
  QTest::keyClicks(Control<QLineEdit>(Dialog, "eUsername"), " me");
  QTest::keyClicks(Control<QLineEdit>(Dialog, "ePassword"), "secret ");

  auto* Page3 = Control<QWidget>(Dialog, "Panel3");
  QTest::mouseClick(Next, Qt::LeftButton);
  QVERIFY(!Page1->isVisible());
  QVERIFY(Page2->isVisible());
  QVERIFY(Next->isEnabled());
  QVERIFY(Back->isEnabled());

  // Page 3 tries to read the description (there is none here) and says so.
  QTest::mouseClick(Next, Qt::LeftButton);
  QVERIFY(!Page2->isVisible());
  QVERIFY(Page3->isVisible());
  // Page 3 is the last page, so Next turns off there while Back stays on.
  QVERIFY(!Next->isEnabled());
  QVERIFY(Back->isEnabled());
  // The note names the location it failed to read, so the typed text reached page 3.
  QVERIFY(Control<QPlainTextEdit>(Dialog, "lOperationsNote")->toPlainText().contains("svc.wsdl"));

  QTest::mouseClick(Back, Qt::LeftButton);
  QVERIFY(Page2->isVisible());
  QTest::mouseClick(Back, Qt::LeftButton);
  QVERIFY(Page1->isVisible());
  QVERIFY(!Page2->isVisible());
  QVERIFY(!Page3->isVisible());
  QVERIFY(Next->isEnabled());
  QVERIFY(!Back->isEnabled());

  QCOMPARE(Dialog.WsdlUrl(), QString("svc.wsdl"));
  QCOMPARE(Dialog.Username(), QString(" me"));
  QCOMPARE(Dialog.Password(), QString("secret "));
  // A version of 0 means automatic versioning, the rbAuto default; see useSoapVersion_data.
  QCOMPARE(Dialog.UseSoapVersion(), std::uint8_t{0});
}

void TSOAPFormTest::tabOrder() {
  TVTSOAPImporter Dialog;
  // As the controls stand: each page from top to bottom, then the buttons left to right.
  const QStringList Expected{"cbWSDLName", "bOpen",     "eUsername",  "ePassword",    "Edit4",     "rbAuto",
                             "rbSOAP11",   "rbSOAP12",  "chkFullContent", "eCaFile",    "bCaFile",   "chkInsecure",
                             "seTimeout",  "eFilter",   "lbOperations", "bCheckAll",  "bCheckNone", "bBack",
                             "bNext",      "Button1",   "Button2"};
  QStringList Seen;
  // Walks the whole circular focus chain from cbWSDLName until it comes back round to it. Only
  // expected names are kept, each at its first sighting, so unnamed widgets in between do not
  // affect the order being compared.
  QWidget* W = Control<QWidget>(Dialog, "cbWSDLName");
  do {
    if (Expected.contains(W->objectName()) && !Seen.contains(W->objectName())) Seen << W->objectName();
    W = W->nextInFocusChain();
  } while (W->objectName() != "cbWSDLName");
  QCOMPARE(Seen, Expected);

  // What Tab reaches on page 1, where the page's controls come first.
  Dialog.show();
  // Key events only move focus in an active window, so the test waits for the window system to
  // activate the dialog before tabbing.
  QApplication::setActiveWindow(&Dialog);
  QVERIFY(QTest::qWaitForWindowActive(&Dialog));
  Control<QWidget>(Dialog, "cbWSDLName")->setFocus();
  QStringList Tabbed;
  // Eight presses cover page 1. Hidden pages 2 and 3 and the disabled bBack are skipped, so after
  // Edit4 the focus goes straight to bNext, Button1 and Button2.
  for (int I = 0; I < 8; ++I) {
    Tabbed << QApplication::focusWidget()->objectName();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  }
  QCOMPARE(Tabbed, QStringList({"cbWSDLName", "bOpen", "eUsername", "ePassword", "Edit4", "bNext", "Button1",
                                "Button2"}));
}

void TSOAPFormTest::mnemonicsMoveFocus_data() {
  // Each row gives a mnemonic key pressed with Alt, whether the control lives on page 2, and the
  // object name expected to get focus.
  QTest::addColumn<int>("key");
  QTest::addColumn<bool>("page2");
  QTest::addColumn<QString>("focused");
  QTest::newRow("Location") << int(Qt::Key_L) << false << "cbWSDLName";
  QTest::newRow("User Name") << int(Qt::Key_U) << false << "eUsername";
  QTest::newRow("Password") << int(Qt::Key_P) << false << "ePassword";
  QTest::newRow("Proxy") << int(Qt::Key_X) << false << "Edit4";
  QTest::newRow("SOAP 1.1") << int(Qt::Key_1) << true << "rbSOAP11";
  QTest::newRow("SOAP 1.2") << int(Qt::Key_2) << true << "rbSOAP12";
  QTest::newRow("Automatic") << int(Qt::Key_A) << true << "rbAuto";
  QTest::newRow("Full content") << int(Qt::Key_F) << true << "chkFullContent";
  QTest::newRow("CA file") << int(Qt::Key_E) << true << "eCaFile";
  QTest::newRow("Do not verify") << int(Qt::Key_D) << true << "chkInsecure";
  QTest::newRow("Timeout") << int(Qt::Key_T) << true << "seTimeout";
}

void TSOAPFormTest::mnemonicsMoveFocus() {
  QFETCH(int, key);
  QFETCH(bool, page2);
  QFETCH(QString, focused);
  TVTSOAPImporter Dialog;
  Dialog.show();
  QApplication::setActiveWindow(&Dialog);
  QVERIFY(QTest::qWaitForWindowActive(&Dialog));
  // Moves to page 2 and leaves rbAuto checked, so the SOAP 1.1 and 1.2 rows start with their
  // target unchecked and the final check shows the mnemonic itself chose it.
  if (page2) {
    Control<QPushButton>(Dialog, "bNext")->click();
    Control<QRadioButton>(Dialog, "rbSOAP12")->setChecked(true);
    Control<QRadioButton>(Dialog, "rbAuto")->setChecked(true);
  }
  // Focus starts on Cancel, which is none of the targets, so a match can only come from the
  // mnemonic.
  Control<QPushButton>(Dialog, "Button2")->setFocus();
  QTest::keyClick(&Dialog, Qt::Key(key), Qt::AltModifier);
  // QTRY_VERIFY below polls for up to its default timeout, in case choosing the button takes
  // effect after the key event returns.
  QVERIFY(QApplication::focusWidget());
  QCOMPARE(QApplication::focusWidget()->objectName(), focused);
  // A radio button's or check box's mnemonic chooses it too.
  if (auto* Button = qobject_cast<QAbstractButton*>(QApplication::focusWidget())) QTRY_VERIFY(Button->isChecked());
}

void TSOAPFormTest::modalResults_data() {
  // The action is a button's object name, or "close" for the window's own close, or "alt+o" for
  // OK's mnemonic. mrOk and mrCancel are the result codes ShowModal returns.
  QTest::addColumn<QString>("action");
  QTest::addColumn<bool>("onPage2");
  QTest::addColumn<int>("result");
  QTest::newRow("OK on page 1") << "Button1" << false << int(mrOk);
  QTest::newRow("OK on page 2") << "Button1" << true << int(mrOk);
  QTest::newRow("Cancel on page 1") << "Button2" << false << int(mrCancel);
  QTest::newRow("Cancel on page 2") << "Button2" << true << int(mrCancel);
  QTest::newRow("window closed") << "close" << false << int(mrCancel);
  QTest::newRow("Alt+O") << "alt+o" << false << int(mrOk);
}

void TSOAPFormTest::modalResults() {
  QFETCH(QString, action);
  QFETCH(bool, onPage2);
  QFETCH(int, result);
  TVTSOAPImporter Dialog;
  // A location is filled in first, because OK with an empty location keeps the dialog open (see
  // emptyLocationIsRefused), and the OK rows would then never end.
  Control<QLineEdit>(Dialog, "cbWSDLName")->setText("svc.wsdl");
  const int Got = RunModal(Dialog, [&] {
    if (onPage2) QTest::mouseClick(Control<QPushButton>(Dialog, "bNext"), Qt::LeftButton);
    if (action == "close") {
      // Closing the window is expected to count as Cancel.
      Dialog.close();
    } else if (action == "alt+o") {
      QApplication::setActiveWindow(&Dialog);
      QTest::keyClick(&Dialog, Qt::Key_O, Qt::AltModifier);
    } else {
      // Control takes a const char*, so the row's object name goes through Latin-1.
      QTest::mouseClick(Control<QPushButton>(Dialog, action.toLatin1().constData()), Qt::LeftButton);
    }
  });
  QCOMPARE(Got, result);
}

void TSOAPFormTest::enterPressesNextOnlyWhileEnabled() {
  TVTSOAPImporter Dialog;
  const int Got = RunModal(Dialog, [&] {
    auto* Location = Control<QLineEdit>(Dialog, "cbWSDLName");
    // Return in the location field presses the default Next and turns to page 2 instead of closing
    // the dialog.
    QTest::keyClick(Location, Qt::Key_Return);
    QVERIFY(Dialog.isVisible());
    QVERIFY(Control<QWidget>(Dialog, "Panel2")->isVisible());
    QTest::keyClick(&Dialog, Qt::Key_Return);
    QVERIFY(Control<QWidget>(Dialog, "Panel3")->isVisible());
    QTest::keyClick(&Dialog, Qt::Key_Return);  // Next is disabled now: nothing happens
    QVERIFY(Dialog.isVisible());
    QVERIFY(Control<QWidget>(Dialog, "Panel3")->isVisible());
    // reject ends the modal loop with mrCancel, which the comparison after RunModal expects.
    Dialog.reject();
  });
  QCOMPARE(Got, int(mrCancel));
}

void TSOAPFormTest::wsdlUrlTrimsControlCharacters_data() {
  // Each row gives the text put into the location field and the URL that WsdlUrl is expected to
  // return after OK.
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("url");
  QTest::newRow("plain") << "/srv/a.wsdl" << "/srv/a.wsdl";
  QTest::newRow("blanks and tab around") << "  \t/srv/my file.wsdl \t " << "/srv/my file.wsdl";
  // The replace removes the DEL before the text is used, so this row covers only C0 control
  // characters and blanks at both ends.
  QTest::newRow("control characters") << QString("\x01\x1f http://h/x?wsdl\x7f\x02 ").replace("\x7f", "")
                                      << "http://h/x?wsdl";
  // The no-break space at the front survives while the trailing ASCII space goes: trimming is
  // expected to take only blanks and control characters.
  QTest::newRow("no-break space is kept") << QString::fromUtf8("\u00a0a.wsdl ") << QString::fromUtf8("\u00a0a.wsdl");
  // A file URL, as a file manager or a desktop entry gives one, goes to the
  // engine as it is: the engine reads the file it names.
  QTest::newRow("file URL") << " file:///srv/My%20Services/a%C3%A9.wsdl " << "file:///srv/My%20Services/a%C3%A9.wsdl";
  // Percent escapes in a web address reach the engine undecoded.
  QTest::newRow("web address kept") << "http://h/a%20b?wsdl" << "http://h/a%20b?wsdl";
}

void TSOAPFormTest::wsdlUrlTrimsControlCharacters() {
  QFETCH(QString, typed);
  QFETCH(QString, url);
  TVTSOAPImporter Dialog;
  const int Got = RunModal(Dialog, [&] {
    Control<QLineEdit>(Dialog, "cbWSDLName")->setText(typed);
    QTest::mouseClick(Control<QPushButton>(Dialog, "Button1"), Qt::LeftButton);
  });
  QCOMPARE(Got, int(mrOk));
  QCOMPARE(Dialog.WsdlUrl(), url);
  // The static TrimControls gives the same result as WsdlUrl after OK, so the accessor's value is
  // exactly the trimmed field text.
  QCOMPARE(TVTSOAPImporter::TrimControls(typed), url);
}

void TSOAPFormTest::emptyLocationIsRefused_data() {
  // Each row gives the location text; onPage2 presses OK from page 2, where an empty location is
  // refused just the same.
  QTest::addColumn<QString>("typed");
  QTest::addColumn<bool>("onPage2");
  QTest::newRow("empty") << "" << false;
  QTest::newRow("only blanks") << "  \t " << false;
  QTest::newRow("OK on page 2") << "" << true;
}

void TSOAPFormTest::emptyLocationIsRefused() {
  QFETCH(QString, typed);
  QFETCH(bool, onPage2);
  TVTSOAPImporter Dialog;
  auto* Location = Control<QLineEdit>(Dialog, "cbWSDLName");
  auto* Missing = Control<QLabel>(Dialog, "lLocationMissing");
  const int Got = RunModal(Dialog, [&] {
    QApplication::setActiveWindow(&Dialog);
    QVERIFY(QTest::qWaitForWindowActive(&Dialog));
    Location->setText(typed);
    // Next still turns the page with an empty location (as pagesSwitchAndKeepValues shows), so the
    // refusal happens only when OK is pressed.
    if (onPage2) QTest::mouseClick(Control<QPushButton>(Dialog, "bNext"), Qt::LeftButton);
    QTest::mouseClick(Control<QPushButton>(Dialog, "Button1"), Qt::LeftButton);
    // Still open, on page 1, saying what is missing where it is missing.
    QVERIFY(Dialog.isVisible());
    QVERIFY(Control<QWidget>(Dialog, "Panel1")->isVisible());
    QVERIFY(Missing->isVisible());
    QCOMPARE(Missing->text(), QString("Enter a file or URL"));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Location));
    // Typing into the field is expected to hide the warning at once, and the second OK is then
    // accepted with the trimmed text.
    QTest::keyClicks(Location, "svc.wsdl");
    QVERIFY(!Missing->isVisible());
    QTest::mouseClick(Control<QPushButton>(Dialog, "Button1"), Qt::LeftButton);
  });
  QCOMPARE(Got, int(mrOk));
  QCOMPARE(Dialog.WsdlUrl(), QString("svc.wsdl"));
}

void TSOAPFormTest::startsWithWhatItIsGiven() {
  TVTSOAPImporter Dialog;
  // The setters called before showing fill the fields directly. The password was never set, so it
  // reads as a null QString.
  Dialog.SetWsdlUrl("/srv/last.wsdl");
  Dialog.SetUsername("me");
  Dialog.SetProxy("http://proxy:3128");
  QCOMPARE(Control<QLineEdit>(Dialog, "cbWSDLName")->text(), QString("/srv/last.wsdl"));
  QCOMPARE(Dialog.Username(), QString("me"));
  QCOMPARE(Dialog.Proxy(), QString("http://proxy:3128"));
  QCOMPARE(Dialog.Password(), QString());
}

void TSOAPFormTest::credentialsAreNotTrimmed() {
  TVTSOAPImporter Dialog;
  // The user name and password come back verbatim, blanks and tab included. Only the proxy is
  // trimmed.
  Control<QLineEdit>(Dialog, "eUsername")->setText("  user\t");
  Control<QLineEdit>(Dialog, "ePassword")->setText(" p w ");
  Control<QLineEdit>(Dialog, "Edit4")->setText(" http://proxy:3128 ");
  QCOMPARE(Dialog.Username(), QString("  user\t"));
  QCOMPARE(Dialog.Password(), QString(" p w "));
  QCOMPARE(Dialog.Proxy(), QString("http://proxy:3128"));
}

void TSOAPFormTest::useSoapVersion_data() {
  // radio names the button clicked on page 2, where an empty name means page 2 is never opened.
  // version is the UseSoapVersion value expected after OK.
  QTest::addColumn<QString>("radio");
  QTest::addColumn<int>("version");
  QTest::newRow("page 2 not visited") << "" << 0;
  QTest::newRow("automatic") << "rbAuto" << 0;
  QTest::newRow("SOAP 1.1") << "rbSOAP11" << 1;
  QTest::newRow("SOAP 1.2") << "rbSOAP12" << 2;
}

void TSOAPFormTest::useSoapVersion() {
  QFETCH(QString, radio);
  QFETCH(int, version);
  TVTSOAPImporter Dialog;
  Control<QLineEdit>(Dialog, "cbWSDLName")->setText("svc.wsdl");
  const int Got = RunModal(Dialog, [&] {
    if (!radio.isEmpty()) {
      QTest::mouseClick(Control<QPushButton>(Dialog, "bNext"), Qt::LeftButton);
      auto* Radio = Control<QRadioButton>(Dialog, radio.toLatin1().constData());
      // The click lands 5 pixels from the left edge at half height, a point inside the button
      // whatever its width.
      QTest::mouseClick(Radio, Qt::LeftButton, {}, QPoint(5, Radio->height() / 2));
      QVERIFY(Radio->isChecked());
    }
    QTest::mouseClick(Control<QPushButton>(Dialog, "Button1"), Qt::LeftButton);
  });
  QCOMPARE(Got, int(mrOk));
  // UseSoapVersion returns std::uint8_t, so it is widened to int for the comparison with the row
  // value.
  QCOMPARE(int(Dialog.UseSoapVersion()), version);
}

void TSOAPFormTest::fullContentIsTickedOnPage2() {
  TVTSOAPImporter Dialog;
  Control<QLineEdit>(Dialog, "cbWSDLName")->setText("svc.wsdl");
  const int Got = RunModal(Dialog, [&] {
    QTest::mouseClick(Control<QPushButton>(Dialog, "bNext"), Qt::LeftButton);
    auto* Box = Control<QCheckBox>(Dialog, "chkFullContent");
    QVERIFY(Box->isVisible());
    QTest::mouseClick(Box, Qt::LeftButton, {}, QPoint(5, Box->height() / 2));
    QTest::mouseClick(Control<QPushButton>(Dialog, "Button1"), Qt::LeftButton);
  });
  QCOMPARE(Got, int(mrOk));
  // FullContent is read after the dialog has closed, from the box ticked on page 2.
  QCOMPARE(Dialog.FullContent(), true);
}

void TSOAPFormTest::fileChooserReplacesOrKeepsLocation() {
  QTemporaryDir Dir;
  // An empty file is created so the chooser has an existing file to return.
  const QString File = Dir.filePath("chosen.wsdl");
  {
    QFile F(File);
    QVERIFY(F.open(QIODevice::WriteOnly));
  }
  TVTSOAPImporter Dialog;
  Dialog.show();
  auto* Location = Control<QLineEdit>(Dialog, "cbWSDLName");
  auto* Open = Control<QPushButton>(Dialog, "bOpen");
  Location->setText("http://old/one.wsdl");
  // Selecting part of the text shows that the file chooser replaces the whole location, not only
  // the selection.
  Location->setSelection(7, 3);

  {
    // The chooser is answered with an empty string, and the location text is expected to stay as
    // it was.
    auto Cancel = tessel::WhenModal<QFileDialog>(
        [](QFileDialog* AChooser) { tessel::AnswerFileDialog(AChooser, QString()); });
    QTest::mouseClick(Open, Qt::LeftButton);
  }
  QCOMPARE(Location->text(), QString("http://old/one.wsdl"));

  {
    auto Choose = tessel::WhenModal<QFileDialog>(
        [File](QFileDialog* AChooser) { tessel::AnswerFileDialog(AChooser, File); });
    QTest::mouseClick(Open, Qt::LeftButton);
  }
  QCOMPARE(Location->text(), File);
  // After it has answered, no QFileDialog is left behind as a child of the dialog.
  QVERIFY(!Dialog.findChild<QFileDialog*>());

  // Service descriptions and schemas offered first; the next chooser starts
  // in the folder last chosen from, also in a dialog of a later run.
  TVTSOAPImporter Later;
  // Later is a separate dialog instance, so the starting folder checked below must have been kept
  // outside the first dialog.
  Later.show();
  QStringList Filters;
  QString Folder;
  {
    auto Look = tessel::WhenModal<QFileDialog>([&](QFileDialog* AChooser) {
      Filters = AChooser->nameFilters();
      Folder = AChooser->directory().absolutePath();
      AChooser->reject();
    });
    QTest::mouseClick(Control<QPushButton>(Later, "bOpen"), Qt::LeftButton);
  }
  // The description filter comes first, and an all-files filter is offered somewhere in the list.
  QCOMPARE(Filters.value(0), QString("Service descriptions (*.wsdl *.xsd *.xml)"));
  QVERIFY(Filters.contains("All files (*)"));
  QCOMPARE(Folder, QDir(Dir.path()).absolutePath());
  {
    auto Look = tessel::WhenModal<QFileDialog>([&](QFileDialog* AChooser) {
      Filters = AChooser->nameFilters();
      AChooser->reject();
    });
    QTest::mouseClick(Control<QPushButton>(Later, "bCaFile"), Qt::LeftButton);
  }
  // The CA file button opens a chooser with its own filter list, starting with certificates.
  QCOMPARE(Filters.value(0), QString("Certificates (*.pem *.crt *.cer)"));
}

// Alt+N and Alt+B turn the pages; the focus goes onto the page, so that Space
// or a second Enter acts on it rather than turning another page.
void TSOAPFormTest::pagesTurnByKeyboard() {
  TVTSOAPImporter Dialog;
  // The golden description is used so that page 3 has operations to list and to uncheck.
  Dialog.SetWsdlUrl(Shop);
  auto* Page1 = Control<QWidget>(Dialog, "Panel1");
  auto* Page2 = Control<QWidget>(Dialog, "Panel2");
  auto* Page3 = Control<QWidget>(Dialog, "Panel3");
  const int Got = RunModal(Dialog, [&] {
    QApplication::setActiveWindow(&Dialog);
    QVERIFY(QTest::qWaitForWindowActive(&Dialog));
    QTest::keyClick(&Dialog, Qt::Key_N, Qt::AltModifier);
    QTRY_VERIFY(Page2->isVisible());
    // Alt+N puts the focus on the first control of page 2.
    QCOMPARE(QApplication::focusWidget()->objectName(), QString("rbAuto"));
    // Space acts on the focused radio button, so the page stays where it is.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QVERIFY(Page2->isVisible());
    QTest::keyClick(&Dialog, Qt::Key_B, Qt::AltModifier);
    QTRY_VERIFY(Page1->isVisible());
    // Alt+B returns the focus to the location field on page 1.
    QCOMPARE(QApplication::focusWidget()->objectName(), QString("cbWSDLName"));

    // Space on Next, twice: one page on.
    Control<QPushButton>(Dialog, "bNext")->setFocus();
    // The first Space presses Next, which moves the focus onto page 2, so the second Space lands
    // on a page control rather than pressing Next again.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QVERIFY(Page2->isVisible());
    QTest::keyClick(&Dialog, Qt::Key_N, Qt::AltModifier);
    QTRY_VERIFY(Page3->isVisible());
    // On page 3 the focus starts in the operations list.
    QCOMPARE(QApplication::focusWidget()->objectName(), QString("lbOperations"));
    // Next is off here: Alt+N is "Check none".
    QTest::keyClick(&Dialog, Qt::Key_N, Qt::AltModifier);
    QTRY_COMPARE(Listed(Dialog),
                 QStringList({"-CancelOrder", "-GetOrder", "-ListProducts", "-Ping", "-PlaceOrder"}));
    // Alt+N unchecked everything but turned no page, since Next is disabled on page 3.
    QVERIFY(Page3->isVisible());
    Dialog.reject();
  });
  QCOMPARE(Got, int(mrCancel));
}

// Made larger, the dialog gives the room to the location, the operations
// list and the note below it; the buttons keep to the bottom right.
void TSOAPFormTest::aLargerDialogStretchesItsControls() {
  TVTSOAPImporter Dialog;
  Dialog.show();
  // The dialog grows by 300 on each axis. The location field takes all of the extra width (553 to
  // 853), and bOpen stays 10 pixels from the right edge (871 + 24 = 895, and 905 - 10 = 895).
  Dialog.resize(905, 584);
  QTRY_COMPARE(Dialog.size(), QSize(905, 584));
  QCOMPARE(Control<QLineEdit>(Dialog, "cbWSDLName")->width(), 853);
  QCOMPARE(Control<QPushButton>(Dialog, "bOpen")->geometry(), QRect(871, 44, 24, 21));
  QCOMPARE(Control<QListWidget>(Dialog, "lbOperations")->size(), QSize(869, 418));
  QCOMPARE(Control<QWidget>(Dialog, "lOperationsNote")->geometry(), QRect(16, 497, 869, 44));
  QCOMPARE(Control<QPushButton>(Dialog, "bCheckNone")->geometry().topLeft(), QPoint(96, 470));
  // Button2 keeps its margins to the bottom-right corner: 905 - 4 - 75 = 826 and 584 - 3 - 25 =
  // 556, the same as 526 and 256 at the designed size.
  QCOMPARE(Control<QPushButton>(Dialog, "Button2")->geometry(), QRect(826, 556, 75, 25));
  QCOMPARE(Control<QPushButton>(Dialog, "bBack")->geometry().topLeft(), QPoint(582, 556));
  Dialog.resize(605, 284);
  QTRY_COMPARE(Control<QPushButton>(Dialog, "Button2")->geometry(), QRect(526, 256, 75, 25));
  // A request below the minimum is clamped to the designed 605 by 284, and the clamp applies at
  // once, so no waiting is needed.
  Dialog.resize(300, 100);
  QCOMPARE(Dialog.size(), QSize(605, 284));
}

void TSOAPFormTest::operationsPageFiltersAndChecksWhatItShows() {
  TVTSOAPImporter Dialog;
  Dialog.SetWsdlUrl(Shop);
  auto* Note = Control<QPlainTextEdit>(Dialog, "lOperationsNote");
  auto* Filter = Control<QLineEdit>(Dialog, "eFilter");
  auto* List = Control<QListWidget>(Dialog, "lbOperations");
  const int Got = RunModal(Dialog, [&] {
    Control<QPushButton>(Dialog, "bNext")->click();
    Control<QPushButton>(Dialog, "bNext")->click();
    // The filter matches regardless of case: "ORDER" shows the three names containing "Order" and
    // hides the other two.
    QTest::keyClicks(Filter, "ORDER");
    QStringList Shown;
    for (int I = 0; I < List->count(); ++I) {
      if (!List->item(I)->isHidden()) Shown << List->item(I)->text();
    }
    QCOMPARE(Shown, QStringList({"CancelOrder", "GetOrder", "PlaceOrder"}));
    // QVERIFY2 prints the actual note text when the check fails.
    QVERIFY2(Note->toPlainText().endsWith("The filter shows 3 of them."), qPrintable(Note->toPlainText()));
    // Check none acts only on the shown items. Once the filter is cleared, the hidden ListProducts
    // and Ping are still checked, giving 2 of 5.
    Control<QPushButton>(Dialog, "bCheckNone")->click();
    Filter->clear();
    QCOMPARE(Listed(Dialog), QStringList({"-CancelOrder", "-GetOrder", "ListProducts", "Ping", "-PlaceOrder"}));
    QCOMPARE(Note->toPlainText(), QString("2 of 5 operations checked: the unit declares them and the types they reach."));
    Control<QPushButton>(Dialog, "Button1")->click();
  });
  QCOMPARE(Got, int(mrOk));
  // Operations returns the names checked when OK was pressed, in list order.
  QCOMPARE(Dialog.Operations(), QStringList({"ListProducts", "Ping"}));

  // One operation is one, not "all 1".
  QTemporaryDir Dir;
  QFile Fixture(QStringLiteral(TESSEL_SOURCE_DIR "/tests/gui/fixtures/TwoVersions.wsdl"));
  QVERIFY(Fixture.open(QIODevice::ReadOnly));
  QFile Clock(Dir.filePath("Clock.wsdl"));
  QVERIFY(Clock.open(QIODevice::WriteOnly));
  // The copy points the port bound to ClockSoap12 at ClockSoap and drops the soap12 address. The
  // note on page 3 then speaks of a single operation.
  QByteArray Text = Fixture.readAll().replace("binding=\"tns:ClockSoap12\"", "binding=\"tns:ClockSoap\"");
  Clock.write(Text.replace("<soap12:address location=\"http://example.com/clock12\"/>", ""));
  Clock.close();
  TVTSOAPImporter One;
  One.SetWsdlUrl(Clock.fileName());
  RunModal(One, [&] {
    Control<QPushButton>(One, "bNext")->click();
    Control<QPushButton>(One, "bNext")->click();
    QCOMPARE(Control<QPlainTextEdit>(One, "lOperationsNote")->toPlainText(),
             QString("Its one operation is checked: the unit declares every type."));
    // RunModal's result is not checked here; reject only ends the loop.
    One.reject();
  });
}

// A message with a long location (no blanks to break at) wraps within the
// page rather than running off its right edge.
void TSOAPFormTest::aLongErrorWrapsWithinThePage() {
  QTemporaryDir Dir;
  // The folder name is 180 'x' characters with no blanks, below a temporary directory, so the file
  // does not exist and the error names one long, unbreakable path.
  const QString Missing = Dir.filePath(QString(180, u'x') + "/svc.wsdl");
  TVTSOAPImporter Dialog;
  Dialog.SetWsdlUrl(Missing);
  auto* Note = Control<QPlainTextEdit>(Dialog, "lOperationsNote");
  RunModal(Dialog, [&] {
    Control<QPushButton>(Dialog, "bNext")->click();
    Control<QPushButton>(Dialog, "bNext")->click();
    QVERIFY(Note->toPlainText().contains(Missing));
    // QTRY waits for the note to be laid out at its real width. More than one line shows the path
    // was broken, and every line must then fit within the viewport.
    QTRY_VERIFY(Note->document()->firstBlock().layout()->lineCount() > 1);
    for (int I = 0; I < Note->document()->firstBlock().layout()->lineCount(); ++I) {
      QVERIFY(Note->document()->firstBlock().layout()->lineAt(I).naturalTextWidth() <= Note->viewport()->width());
    }
    Dialog.reject();
  });
}

// What the last import was given comes back, but the password and "do not
// verify"; the operations chosen, while the location stays the same.
void TSOAPFormTest::lastChoicesComeBack() {
  // Every field is filled. The password and Insecure are then expected not to come back, while
  // everything else, operations included, does.
  TImportSettings Last;
  Last.Location = Shop;
  Last.Username = "me";
  Last.Password = "secret";
  Last.Proxy = "http://proxy:3128";
  Last.SoapVersion = 1;
  Last.FullContent = true;
  Last.Operations = QStringList{"GetOrder", "Ping"};
  Last.CaFile = "/srv/ca.pem";
  Last.Insecure = true;
  TVTSOAPImporter Dialog;
  Dialog.SetSettings(Last);
  QCOMPARE(Dialog.WsdlUrl(), Shop);
  QCOMPARE(Dialog.Username(), QString("me"));
  QCOMPARE(Dialog.Password(), QString());
  QCOMPARE(Dialog.Proxy(), QString("http://proxy:3128"));
  QCOMPARE(int(Dialog.UseSoapVersion()), 1);
  QVERIFY(Dialog.FullContent());
  QCOMPARE(Dialog.CaFile(), QString("/srv/ca.pem"));
  QVERIFY(!Dialog.Insecure());
  QCOMPARE(Dialog.Operations(), QStringList({"GetOrder", "Ping"}));  // OK on page 1 keeps them
  RunModal(Dialog, [&] {
    Control<QPushButton>(Dialog, "bNext")->click();
    Control<QPushButton>(Dialog, "bNext")->click();
    // Reading the description on page 3 checks only the operations the settings named, and
    // unchecks the rest.
    QCOMPARE(Listed(Dialog), QStringList({"-CancelOrder", "GetOrder", "-ListProducts", "Ping", "-PlaceOrder"}));
    Dialog.reject();
  });
  // A new location drops the kept choice, giving the same empty list that Operations returns when
  // every listed operation is checked.
  Control<QLineEdit>(Dialog, "cbWSDLName")->setText(QStringLiteral(TESSEL_SOURCE_DIR "/tests/gui/fixtures/TwoVersions.wsdl"));
  QCOMPARE(Dialog.Operations(), QStringList());
}

// The TLS section: a CA file, and "do not verify" with its warning; the
// timeout, kept for the next run.
void TSOAPFormTest::tlsAndTimeoutReachTheImporter() {
  TVTSOAPImporter Dialog;
  Dialog.SetWsdlUrl("svc.wsdl");
  auto* Warning = Control<QLabel>(Dialog, "lInsecureWarning");
  const int Got = RunModal(Dialog, [&] {
    Control<QPushButton>(Dialog, "bNext")->click();
    QVERIFY(!Warning->isVisible());
    // The CA file is typed with blanks around it; the importer receives the trimmed path.
    Control<QLineEdit>(Dialog, "eCaFile")->setText(" /srv/private-ca.pem ");
    QTest::mouseClick(Control<QCheckBox>(Dialog, "chkInsecure"), Qt::LeftButton, {}, QPoint(5, 10));
    // Ticking "do not verify" shows a warning that was hidden before.
    QVERIFY(Warning->isVisible());
    QVERIFY(Warning->text().contains("can change what is imported"));
    Control<QSpinBox>(Dialog, "seTimeout")->setValue(42);
    Control<QPushButton>(Dialog, "Button1")->click();
  });
  QCOMPARE(Got, int(mrOk));
  tessel::TWSDLHelper Helper;
  // ApplyImportSettings copies the dialog's settings into the helper's Retrieval options, which
  // are checked field by field below.
  ApplyImportSettings(Dialog.Settings(), Helper);
  QCOMPARE(QString::fromStdString(Helper.Retrieval().CaFile), QString("/srv/private-ca.pem"));
  QVERIFY(Helper.Retrieval().Insecure);
  QCOMPARE(Helper.Retrieval().TimeoutSeconds, 42L);
  TVTSOAPImporter Next;
  // A new dialog takes the stored timeout, and so does StoredTimeoutSeconds for an import run
  // without the dialog. Insecure is not carried into the new dialog.
  QCOMPARE(Next.TimeoutSeconds(), 42L);
  QCOMPARE(StoredTimeoutSeconds(), 42L);  // what an import started without the dialog takes
  QVERIFY(!Next.Insecure());
  // Writes back the default of 300, so later tests, and later runs, start from the value
  // initialState expects.
  StoreValue("importer/timeout", 300);
}

void TSOAPFormTest::operationsAreListedOnceTheDescriptionIsRead() {
  TVTSOAPImporter Dialog;
  Dialog.SetWsdlUrl(Shop);
  auto* Next = Control<QPushButton>(Dialog, "bNext");
  auto* Back = Control<QPushButton>(Dialog, "bBack");
  auto* Note = Control<QPlainTextEdit>(Dialog, "lOperationsNote");
  bool Prepared = false;
  // The hook receives the helper each time a description is read, which lets the test count reads.
  Dialog.OnPrepareImporter = [&](tessel::TWSDLHelper&) { Prepared = true; };
  const int Got = RunModal(Dialog, [&] {
    // Nothing is listed until page 3 has read the description.
    QVERIFY(Listed(Dialog).isEmpty());
    Next->click();
    Next->click();
    QVERIFY(Prepared);
    QCOMPARE(Listed(Dialog), QStringList({"CancelOrder", "GetOrder", "ListProducts", "Ping", "PlaceOrder"}));
    QCOMPARE(Note->toPlainText(), QString("All 5 operations checked: the unit declares every type."));
    // With every operation checked, Operations returns an empty list rather than all five names.
    QCOMPARE(Dialog.Operations(), QStringList());
    SetChecked(Dialog, "ListProducts", false);
    SetChecked(Dialog, "Ping", false);
    QCOMPARE(Note->toPlainText(),
             QString("3 of 5 operations checked: the unit declares them and the types they reach."));
    // Back and forth keeps the choice, and reads nothing again.
    Prepared = false;
    Back->click();
    // Changing the SOAP version between visits does not read the description again and keeps the
    // checks as they were.
    Control<QRadioButton>(Dialog, "rbSOAP11")->click();
    Back->click();
    Next->click();
    Next->click();
    QVERIFY(!Prepared);
    QCOMPARE(Listed(Dialog), QStringList({"CancelOrder", "GetOrder", "-ListProducts", "-Ping", "PlaceOrder"}));
    Control<QPushButton>(Dialog, "Button1")->click();
  });
  QCOMPARE(Got, int(mrOk));
  QCOMPARE(Dialog.Operations(), QStringList({"CancelOrder", "GetOrder", "PlaceOrder"}));
  // The importer that read the description goes on with the import.
  const std::shared_ptr<tessel::TWSDLHelper> Importer = Dialog.TakeImporter();
  QVERIFY(Importer);
  // The first entry of ListOperations holds the five operations the golden description declares.
  QCOMPARE(Importer->ListOperations().at(0).Operations.size(), std::size_t{5});
  QVERIFY(!Dialog.TakeImporter());
}

void TSOAPFormTest::noCheckedOperationIsRefused() {
  TVTSOAPImporter Dialog;
  Dialog.SetWsdlUrl(Shop);
  auto* Note = Control<QPlainTextEdit>(Dialog, "lOperationsNote");
  const int Got = RunModal(Dialog, [&] {
    Control<QPushButton>(Dialog, "bNext")->click();
    Control<QPushButton>(Dialog, "bNext")->click();
    Control<QPushButton>(Dialog, "bCheckNone")->click();
    QCOMPARE(Listed(Dialog), QStringList({"-CancelOrder", "-GetOrder", "-ListProducts", "-Ping", "-PlaceOrder"}));
    // OK on any page comes back to the list.
    Control<QPushButton>(Dialog, "bBack")->click();
    Control<QPushButton>(Dialog, "Button1")->click();
    QVERIFY(Dialog.isVisible());
    QVERIFY(Control<QWidget>(Dialog, "Panel3")->isVisible());
    QCOMPARE(Note->toPlainText(), QString("Check at least one operation."));
    Control<QPushButton>(Dialog, "bCheckAll")->click();
    Control<QPushButton>(Dialog, "Button1")->click();
  });
  QCOMPARE(Got, int(mrOk));
  // After Check all, Operations is empty again, the form that stands for every operation.
  QCOMPARE(Dialog.Operations(), QStringList());
}

void TSOAPFormTest::operationsAreForgottenWhenTheSourceChanges() {
  TVTSOAPImporter Dialog;
  Dialog.SetWsdlUrl(Shop);
  const int Got = RunModal(Dialog, [&] {
    Control<QPushButton>(Dialog, "bNext")->click();
    Control<QPushButton>(Dialog, "bNext")->click();
    SetChecked(Dialog, "Ping", false);
    Control<QPushButton>(Dialog, "bBack")->click();
    Control<QPushButton>(Dialog, "bBack")->click();
    // A change of user name also discards the list and the helper, not only a change of location.
    QTest::keyClicks(Control<QLineEdit>(Dialog, "eUsername"), "me");
    QVERIFY(Listed(Dialog).isEmpty());
    Control<QPushButton>(Dialog, "Button1")->click();
  });
  QCOMPARE(Got, int(mrOk));
  QCOMPARE(Dialog.Operations(), QStringList());
  QVERIFY(!Dialog.TakeImporter());
}

void TSOAPFormTest::anUnreadableDescriptionListsNothing() {
  QTemporaryDir Dir;
  TVTSOAPImporter Dialog;
  // The location names a file that does not exist inside the temporary directory.
  Dialog.SetWsdlUrl(Dir.filePath("missing.wsdl"));
  const int Got = RunModal(Dialog, [&] {
    Control<QPushButton>(Dialog, "bNext")->click();
    Control<QPushButton>(Dialog, "bNext")->click();
    QVERIFY(Control<QWidget>(Dialog, "Panel3")->isVisible());
    QCOMPARE(Control<QPlainTextEdit>(Dialog, "lOperationsNote")->toPlainText(),
             "The operations cannot be listed: " + Dir.filePath("missing.wsdl") + ": file not found");
    // With nothing listed, Check none stays disabled, yet OK is still accepted and yields no
    // operations and no helper.
    QVERIFY(!Control<QPushButton>(Dialog, "bCheckNone")->isEnabled());
    Control<QPushButton>(Dialog, "Button1")->click();
  });
  QCOMPARE(Got, int(mrOk));
  QCOMPARE(Dialog.Operations(), QStringList());
  QVERIFY(!Dialog.TakeImporter());
}

// The Q_OBJECT class is declared in this source file, so its meta-object code comes from
// soapform_test.moc, included right after this line.
TESSEL_GUI_TEST_MAIN(TSOAPFormTest)
#include "soapform_test.moc"
