// The desktop program's main window, driven through its real widgets.
#include "Credentials.h"
#include "ElidedLabel.h"
#include "FindDialog.h"
#include "GuiTest.h"
#include "ImportProgress.h"
#include "Main.h"
#include "PascalEditor.h"
#include "PascalHighlighter.h"
#include "SOAPForm.h"
#include "StoredSettings.h"
#include "TestServer.h"
#include "TestSupport.h"
#include "uAboutBox.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace {

using tessel::AnswerFileDialog;
using tessel::WhenModal;
using tessel::WhenUp;

// The weather example's WSDL and the schema it imports live here. Copy duplicates both into the
// temporary folder, and WeatherServer serves this folder over HTTP.
const QString WeatherFolder = QStringLiteral(TESSEL_SOURCE_DIR "/examples/weather");
// Follows the file name in the title, as in "WeatherService.pas" + Caption. With no unit, window()
// and titleNamesTheUnitAndItsEdits expect the bare text without this leading space and dash.
const QString Caption = QString::fromUtf8(" \u2014 WSDL to Delphi Code Generator");

// Default options serve the weather folder. aPrivateCaIsTrustedFromTheDialog adds a certificate to
// the returned options before it starts its own server.
tessel::TestServer::Options WeatherServer() {
  tessel::TestServer::Options Options;
  Options.Root = WeatherFolder.toStdString();
  return Options;
}

// The proposed name is read from the dialog's child line edit named "fileNameEdit". This works
// only when the dialog is Qt's widget-based one, which has that child.
QString ProposedName(QFileDialog* ADialog) { return ADialog->findChild<QLineEdit*>("fileNameEdit")->text(); }

// A file that cannot be opened reads as the marker "<missing>". A comparison with expected bytes,
// or with an empty expectation, then fails visibly.
QByteArray ReadBytes(const QString& APath) {
  QFile F(APath);
  return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray("<missing>");
}

// WriteOnly truncates an existing file. A QVERIFY failure here returns only from this helper; the
// calling test goes on and fails later, at its own checks.
void WriteBytes(const QString& APath, const QByteArray& ABytes) {
  QFile F(APath);
  QVERIFY(F.open(QIODevice::WriteOnly));
  F.write(ABytes);
}

// The parts of a unit that differ from one run to the next.
QByteArray WithoutRunDetails(QByteArray AUnit) {
  // The unit is decoded as UTF-8 so that the regular expressions work on characters. It is encoded
  // back before returning.
  QString Text = QString::fromUtf8(AUnit);
  // The date is replaced up to the line end only. A CR before the LF stays, so CRLF units and LF
  // units keep their own line ends for the comparison.
  Text.replace(QRegularExpression("// Date Time        :[^\r\n]*"), "// Date Time        :-");
  // Braced, upper-case, 8-4-4-4-12 GUIDs become "{GUID}". Random interface GUIDs then compare
  // equal between two imports of the same description.
  Text.replace(QRegularExpression("\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}"), "{GUID}");
  return Text.toUtf8();
}

// The format the highlighter gave the character at APosition of the text.
QTextCharFormat FormatAt(QPlainTextEdit* AEditor, int APosition) {
  // The position is absolute in the document, but format ranges are relative to their block. For
  // example, in "ab\ncd" position 4 falls in the second block at offset 1.
  const QTextBlock Block = AEditor->document()->findBlock(APosition);
  const int Offset = APosition - Block.position();
  // The highlighter's colours live in the block layout's format ranges, not in the document's
  // character formats, so they are read from there. Each range covers start up to, but not
  // including, start + length.
  for (const QTextLayout::FormatRange& R : Block.layout()->formats()) {
    if (Offset >= R.start && Offset < R.start + R.length) return R.format;
  }
  // A position that no range covers yields a default format. Its foreground equals
  // QTextCharFormat()'s, which is what the plain-name check in highlightingAndLineNumbers compares
  // against.
  return {};
}

// One main window per test, built fully shown and active. Its errors are collected rather than
// boxed. Leaving the scope destroys the form and then the watchdog, in reverse order of
// declaration.
struct TWindow {
  // Declared before Form, so it is constructed before the window exists and destroyed only after
  // the window is gone.
  tessel::TModalWatchdog Watchdog;
  TMainForm Form;
  // Each message the form reports through OnErrorMessage, in order. Tests compare this list
  // instead of looking for message boxes.
  QStringList Errors;
  // Counts only the file dialogs answered through Save. saveAsksOnceAfterEachImport uses it to
  // show that a later Save wrote without asking.
  int SaveDialogs = 0;

  TWindow() {
    // Collecting errors keeps message boxes from blocking the test.
    // missedFindLeavesTheFocusInTheFindBox resets this hook to nullptr to get the form's own
    // handling back.
    Form.OnErrorMessage = [this](const QString& AMessage) { Errors << AMessage; };
    Form.show();
    Form.activateWindow();
    // Key clicks such as F1 and Ctrl+G reach the form only when it is the active window. A failure
    // here only warns, so the test's own checks report what went wrong.
    if (!QTest::qWaitForWindowActive(&Form)) qWarning("the main window did not become active");
  }

  QString Text() const { return Form.OutputText(); }

  // File > Open with ALocation typed into the importer dialog; AExtra may fill more.
  void Import(const QString& ALocation, std::function<void(TVTSOAPImporter*)> AExtra = {}) {
    // The handler is armed before FileOpen because FileOpen blocks until the dialog closes. The
    // returned timer is held in Answer until Import returns, so the watch stays alive for the
    // whole call.
    auto Answer = WhenModal<TVTSOAPImporter>([ALocation, AExtra](TVTSOAPImporter* ADialog) {
      // cbWSDLName holds the location. AExtra runs after it is filled, so it sees the typed
      // location. Button1 accepts the dialog, while Button2, in cancelledDialogChangesNothing,
      // cancels it.
      ADialog->findChild<QLineEdit*>("cbWSDLName")->setText(ALocation);
      if (AExtra) AExtra(ADialog);
      ADialog->findChild<QPushButton*>("Button1")->click();
    });
    Form.FileOpen();
    // The window can already be hidden, for example after a close during an import. Activating it
    // again would then only wait until the warning.
    if (!Form.isVisible()) return;
    Form.activateWindow();
    if (!QTest::qWaitForWindowActive(&Form)) qWarning("the main window did not become active");
  }

  // Runs ASave (FileSave or FileSaveAs); a save dialog, if one comes, is
  // answered with AFile and the name it proposed is returned.
  std::optional<QString> Save(void (TMainForm::*ASave)(), const QString& AFile) {
    // Stays empty when no file dialog came, that is, when the form wrote to its current file or
    // refused to save at all.
    std::optional<QString> Proposed;
    // Capturing by reference is valid because Answer is destroyed only when this method returns,
    // after the save call has finished.
    auto Answer = WhenModal<QFileDialog>([&](QFileDialog* ADialog) {
      ++SaveDialogs;
      Proposed = ProposedName(ADialog);
      // Callers pass an empty AFile to cancel the dialog, as in the cancelled Save As of
      // saveAsksOnceAfterEachImport.
      AnswerFileDialog(ADialog, AFile);
    });
    (Form.*ASave)();
    return Proposed;
  }

  // Types into the find dialog and presses Find Next; returns the selection
  // as "start", followed by what the dialog says, or what it says alone when
  // nothing was found.
  QString FindNext(const QString& AText, bool AMatchCase = false) {
    // The find dialog is not modal (find() checks this), so it is filled and clicked directly,
    // without a modal watcher.
    auto* Dialog = Form.FindDialog();
    Dialog->findChild<QLineEdit*>("eFindText")->setText(AText);
    Dialog->findChild<QCheckBox*>("chkMatchCase")->setChecked(AMatchCase);
    // The error count before the click shows whether this press produced a message box rather than
    // a dialog status.
    const qsizetype Before = Errors.size();
    QTest::mouseClick(Dialog->findChild<QPushButton*>("bFindNext"), Qt::LeftButton);
    if (Errors.size() > Before) return "message box: " + Errors.last();
    const QString Status = Dialog->Status();
    // Whatever the dialog says must also be the main window's status message. A mismatch is
    // returned as text, so the QCOMPARE in find shows it.
    if (!Status.isEmpty() && Form.StatusLine()->currentMessage() != Status) return "not in the status line: " + Status;
    // A miss returns the status alone, for example: Could not find "abc".
    if (Status.startsWith("Could not find")) return Status;
    const QTextCursor Cursor = Form.Output()->textCursor();
    // The selection must equal the search text under the same case rule. With case ignored,
    // selecting "ABC" counts as finding "abc".
    if (Cursor.selectedText().compare(AText, AMatchCase ? Qt::CaseSensitive : Qt::CaseInsensitive) != 0) {
      return QStringLiteral("wrong selection: ") + Cursor.selectedText();
    }
    // For "abc xyz abc" the first press gives "0", and a wrapping press gives "0 Reached the
    // end…". trimmed removes the trailing space when the status is empty.
    return (QString::number(Cursor.selectionStart()) + " " + Status).trimmed();
  }

  // The progress window of the running import, once it is shown.
  [[nodiscard]] std::unique_ptr<QTimer> WhenProgress(std::function<void(TImportProgress*)> AAction) {
    // The finder yields the form's progress window only while it is visible, so AAction receives a
    // window that is on screen. The caller must keep the returned timer while the import runs.
    return WhenUp<TImportProgress>(
        [this]() -> TImportProgress* {
          TImportProgress* P = Form.ImportProgress();
          return P && P->isVisible() ? P : nullptr;
        },
        std::move(AAction));
  }
};

// Answers the question about unsaved edits with AButton; records that it came.
[[nodiscard]] std::unique_ptr<QTimer> AnswerSaveChanges(QMessageBox::StandardButton AButton, bool* AAsked = nullptr) {
  // Reacts only to the box named "SaveChanges". Other boxes, such as the overwrite question or the
  // invalid unit name question, are left to their own watchers.
  return WhenModal<QMessageBox>([AButton, AAsked](QMessageBox* ABox) {
    if (ABox->objectName() != "SaveChanges") return;
    // The flag lets a caller prove that the question came, or, with Cancel armed in
    // unsavedEditsAreProtected, that it never came.
    if (AAsked) *AAsked = true;
    ABox->button(AButton)->click();
  });
}

}  // namespace

// Qt Test runs each slot in order. A slot ending in _data supplies rows for the slot of the same
// name without the suffix, and that slot runs once per row.
class TMainFormTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void window();
  void menus_data();
  void menus();
  void debugSwitch_data();
  void debugSwitch();
  void startLocation_data();
  void startLocation();
  void aboutBox();
  void importShowsUnitAndSavesItsBytes();
  void titleNamesTheUnitAndItsEdits();
  void cancelledDialogChangesNothing();
  void failedImportKeepsEverything_data();
  void failedImportKeepsEverything();
  void failedGenerationEmptiesTheText();
  void errorsNameTheDocument();
  void openRemembersTheLocationWithinTheSession();
  void locationGivenAtStartIsImported();
  void unsavedEditsAreProtected_data();
  void unsavedEditsAreProtected();
  void saveAsksOnceAfterEachImport();
  void saveAsProposesTheUnitAndAddsItsExtension();
  void savingOverAFileAsksFirst();
  void nothingToSaveBeforeAnyImport();
  void saveErrorKeepsChosenFile();
  void find_data();
  void find();
  void missedFindLeavesTheFocusInTheFindBox();
  void findNextKey();
  void highlightingAndLineNumbers();
  void goToLine();
  void webImportUsesCredentials();
  void webImportUsesProxy();
  void cancelStopsTransfer();
  void windowStaysUsableWhileImporting();
  void closingDuringImportStopsItFirst();
  void soapVersionChoiceReachesImporter_data();
  void soapVersionChoiceReachesImporter();
  void fullContentReachesImporter_data();
  void fullContentReachesImporter();
  void debugSwitchWritesSnapshots_data();
  void debugSwitchWritesSnapshots();
  void warningsAreCountedAndListed();
  void textsFromTheInputStayText();
  void chosenOperationsAreImportedFromOneReading();
  void statusLineNeverWidensTheWindow();
  void saveAsNamesTheUnitAfterItsFile();
  void simpleTypeWarningsGoToTheirFields();
  void warningsPanelOpensAtAQuarterAndKeepsItsHeight();
  void escapeStopsTheImport();
  void findStaysClearOfTheProgressWindow();
  void leavingAnUnsavedUnitAsks_data();
  void leavingAnUnsavedUnitAsks();
  void credentialsAreAskedForAndNotKept();
  void aPrivateCaIsTrustedFromTheDialog();
  void lastChoicesComeBackForTheSameLocation();

 private:
  // One temporary folder for the whole run, and also the working directory. Each test puts its
  // inputs in a subfolder or file named after what it checks.
  QTemporaryDir FDir;
  QString Copy(const QString& AFolder);
  QString WriteSchemaWithWarnings();
};

void TMainFormTest::initTestCase() {
  QVERIFY(FDir.isValid());
  // With the working directory in the temporary folder, debug snapshots written during any test
  // land there, not where the runner was started.
  QVERIFY(QDir::setCurrent(FDir.path()));  // debug snapshots, if any, land here
}

// A copy of the weather example in a folder of AFolder's name; returns the WSDL's path.
QString TMainFormTest::Copy(const QString& AFolder) {
  // mkpath also makes the odd folder names some tests ask for. QFile::copy does not overwrite, so
  // a folder name used twice keeps its first copy.
  QDir().mkpath(FDir.filePath(AFolder));
  for (const char* Name : {"WeatherService.wsdl", "WeatherTypes.xsd"}) {
    QFile::copy(WeatherFolder + "/" + Name, FDir.filePath(AFolder + "/" + Name));
  }
  // Only the WSDL's path is returned. The schema sits beside it, where the WSDL's import refers to
  // it.
  return FDir.filePath(AFolder + "/WeatherService.wsdl");
}

QString TMainFormTest::WriteSchemaWithWarnings() {
  const QString Schema = FDir.filePath("choice.xsd");
  WriteBytes(Schema, R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema">
  <xs:complexType name="T"><xs:choice><xs:element name="A" type="xs:int"/></xs:choice></xs:complexType>
  <xs:complexType name="U"><xs:sequence><xs:any/></xs:sequence></xs:complexType>
  <xs:simpleType name="Codes"><xs:list itemType="xs:int"/></xs:simpleType>
</xs:schema>)");
  return Schema;
}

void TMainFormTest::window() {
  TWindow W;
  // Without a unit, the title is the plain program caption.
  QCOMPARE(W.Form.windowTitle(), QString("WSDL to Delphi Code Generator"));
  // The output editor is the central widget, so docked panels such as the warnings panel take room
  // from it.
  QCOMPARE(W.Form.centralWidget(), W.Form.Output());
  QCOMPARE(W.Form.centralWidget()->width(), 583);
  QCOMPARE(W.Form.StatusLine()->height(), 23);
  // Different minimum and maximum sizes mean the window can be resized.
  QVERIFY(W.Form.minimumSize() != W.Form.maximumSize());
  QVERIFY(!W.Form.Output()->isReadOnly());
  QCOMPARE(W.Form.Output()->font().pointSize(), 8);
  // The output must be drawn in a fixed-width font. On failure, the message lists the character
  // widths actually measured.
  QVERIFY2(tessel::DrawnMonospaced(W.Form.Output()), qPrintable(tessel::CharacterWidths(W.Form.Output())));
  QCOMPARE(W.Form.Output()->lineWrapMode(), QPlainTextEdit::NoWrap);
  // Overwrite confirmation stays on, and savingOverAFileAsksFirst relies on the question it
  // brings.
  QVERIFY(!W.Form.SaveDialog()->testOption(QFileDialog::DontConfirmOverwrite));
  // Both filters and the default suffix matter: saveAsProposesTheUnitAndAddsItsExtension shows
  // ".pas" being added to a name typed without an extension.
  QCOMPARE(W.Form.SaveDialog()->nameFilters(), QStringList({"Delphi Files (*.pas)", "Any file (*.*)"}));
  QCOMPARE(W.Form.SaveDialog()->defaultSuffix(), QString("pas"));
  QVERIFY(!W.Form.WarningsPanel()->isVisible());
}

// One row per menu item, giving its menu caption, object name, item caption, status-line hint and
// shortcut.
void TMainFormTest::menus_data() {
  QTest::addColumn<QString>("menu");
  QTest::addColumn<QString>("item");
  QTest::addColumn<QString>("caption");
  QTest::addColumn<QString>("hint");
  QTest::addColumn<QKeySequence>("shortcut");
  QTest::newRow("Open") << "&File" << "FileOpenItem" << "&Open..." << "Open an existing file" << QKeySequence("Ctrl+O");
  QTest::newRow("Save") << "&File" << "FileSaveItem" << "&Save" << "Save current file" << QKeySequence("Ctrl+S");
  QTest::newRow("Save As") << "&File" << "FileSaveAsItem" << "Save &As..." << "Save current file under a new name"
                           << QKeySequence("Ctrl+Shift+S");
  QTest::newRow("Exit") << "&File" << "FileExitItem" << "E&xit" << "Exit this application" << QKeySequence("Ctrl+Q");
  QTest::newRow("Undo") << "&Edit" << "EditUndoItem" << "&Undo" << "Undo the last action" << QKeySequence("Ctrl+Z");
  QTest::newRow("Cut") << "&Edit" << "EditCutItem" << "Cu&t" << "Delete selected item" << QKeySequence("Ctrl+X");
  QTest::newRow("Copy") << "&Edit" << "EditCopyItem" << "&Copy" << "Copy selected item to clipboard"
                        << QKeySequence("Ctrl+C");
  QTest::newRow("Paste") << "&Edit" << "EditPasteItem" << "&Paste" << "Paste contents of clipboard"
                         << QKeySequence("Ctrl+V");
  // Find has an empty hint, so highlighting it must clear a previous status message.
  QTest::newRow("Find") << "&Edit" << "Find1" << "Find" << "" << QKeySequence("Ctrl+F");
  QTest::newRow("Find Next") << "&Edit" << "FindNextItem" << "Find &Next" << "Find the next occurrence"
                             << QKeySequence("F3");
  QTest::newRow("Go to Line") << "&Edit" << "GoToLineItem" << "&Go to Line..." << "Move to a line of the unit"
                              << QKeySequence("Ctrl+G");
  QTest::newRow("Warnings") << "&View" << "ViewWarningsItem" << "&Warnings"
                            << "Show what the unit leaves out or could not resolve" << QKeySequence("Ctrl+Shift+W");
  QTest::newRow("About") << "&Help" << "HelpAboutItem" << "&About..." << "Show program information"
                         << QKeySequence("F1");
}

void TMainFormTest::menus() {
  QFETCH(QString, menu);
  QFETCH(QString, item);
  QFETCH(QString, caption);
  QFETCH(QString, hint);
  QFETCH(QKeySequence, shortcut);
  TWindow W;
  QStringList Menus;
  QMenu* Menu = nullptr;
  // The menu bar's actions are collected in order, so the comparison below also fixes the order of
  // the menus.
  for (QAction* A : W.Form.menuBar()->actions()) {
    Menus << A->text();
    if (A->text() == menu) Menu = A->menu();
  }
  QCOMPARE(Menus, QStringList({"&File", "&Edit", "&View", "&Help"}));
  QVERIFY(Menu);
  auto* Action = W.Form.findChild<QAction*>(item);
  QVERIFY(Action);
  QVERIFY(Menu->actions().contains(Action));
  QCOMPARE(Action->text(), caption);
  QCOMPARE(Action->shortcut(), shortcut);
  // Save and Save As are disabled before any import, so one import comes before checking that the
  // item is enabled.
  if (!Action->isEnabled()) W.Import(Copy("menus"));  // Save has nothing to save before
  QVERIFY(Action->isEnabled());

  // Highlighting the item shows its hint in the status line; no hint clears it.
  W.Form.StatusLine()->showMessage("previous");
  // Opening the menu through the bar's active action makes it a real popup, which is needed for
  // mouse moves to highlight its items.
  W.Form.menuBar()->setActiveAction(Menu->menuAction());
  QVERIFY(QTest::qWaitForWindowExposed(Menu));
  // Two moves, one onto the item's corner and one within it, give the menu a move event over the
  // item so that it becomes the active item.
  QTest::mouseMove(Menu, Menu->actionGeometry(Action).topLeft() + QPoint(2, 2));
  QTest::mouseMove(Menu, Menu->actionGeometry(Action).center());
  QCOMPARE(W.Form.StatusLine()->currentMessage(), hint);
  Menu->close();
}

// A switch matches with a '-' or '/' prefix, in any letter case, anywhere in the list. A double
// dash, a bare word, a longer word and a bare prefix do not match.
void TMainFormTest::debugSwitch_data() {
  QTest::addColumn<QStringList>("arguments");
  QTest::addColumn<bool>("on");
  QTest::newRow("-debug") << QStringList{"-debug"} << true;
  QTest::newRow("/debug") << QStringList{"/debug"} << true;
  QTest::newRow("-DEBUG") << QStringList{"-DEBUG"} << true;
  QTest::newRow("/DeBuG") << QStringList{"/DeBuG"} << true;
  QTest::newRow("among others") << QStringList{"x.wsdl", "-v", "-Debug"} << true;
  QTest::newRow("bare word") << QStringList{"debug"} << false;
  QTest::newRow("double dash") << QStringList{"--debug"} << false;
  QTest::newRow("longer") << QStringList{"-debugging"} << false;
  QTest::newRow("prefix only") << QStringList{"-", "/"} << false;
  QTest::newRow("none") << QStringList{} << false;
}

void TMainFormTest::debugSwitch() {
  QFETCH(QStringList, arguments);
  QFETCH(bool, on);
  QCOMPARE(FindCmdLineSwitch(arguments, "debug"), on);
}

// The location is the first argument that is not skipped. "-debug", "-x" and "/DEBUG" are skipped,
// but "/srv/svc.wsdl" is not. A blank argument gives an empty location, and a later argument such
// as "other" is ignored.
void TMainFormTest::startLocation_data() {
  QTest::addColumn<QStringList>("arguments");
  QTest::addColumn<QString>("location");
  QTest::newRow("none") << QStringList{} << "";
  QTest::newRow("a path") << QStringList{"/srv/svc.wsdl"} << "/srv/svc.wsdl";
  QTest::newRow("after the switch") << QStringList{"/DEBUG", "svc.wsdl"} << "svc.wsdl";
  QTest::newRow("options skipped") << QStringList{"-debug", "-x", "http://h/s?wsdl", "other"} << "http://h/s?wsdl";
  QTest::newRow("a file URL") << QStringList{"file:///srv/a%20b.wsdl"} << "file:///srv/a%20b.wsdl";
  QTest::newRow("blank") << QStringList{" "} << "";
}

void TMainFormTest::startLocation() {
  QFETCH(QStringList, arguments);
  QFETCH(QString, location);
  QCOMPARE(CmdLineLocation(arguments), location);
}

void TMainFormTest::aboutBox() {
  TWindow W;
  // Installing this instance as the form's AboutBox makes F1 show the same widget whose fields are
  // checked first.
  TAboutBox About(&W.Form);
  W.Form.AboutBox = &About;
  QCOMPARE(About.windowTitle(), QString("About"));
  QCOMPARE(About.size(), QSize(298, 213));
  auto* Version = About.findChild<QLabel*>("Version");
  QVERIFY(Version);
  QCOMPARE(Version->text(), QString("Version 1.0.3"));
  QVERIFY(Version->alignment() & Qt::AlignHCenter);
  QCOMPARE(About.findChild<QLabel*>("ProductName")->text(), QString("tessel"));
  QVERIFY(About.findChild<QLabel*>("ProductName")->font().bold());
  QCOMPARE(About.findChild<QLabel*>("Comments")->text(), QString("WSDL to Delphi Code Generator"));

  bool Shown = false;
  // The watcher checks the OK button inside the running dialog and then clicks it, which ends the
  // modal loop that F1 started.
  auto Answer = WhenModal<TAboutBox>([&](TAboutBox* ABox) {
    Shown = true;
    auto* Ok = ABox->findChild<QPushButton*>("OKButton");
    QVERIFY(Ok->isDefault());
    QCOMPARE(Ok->text(), QString("OK"));
    Ok->click();
  });
  // F1 is the About item's shortcut (see menus_data). It reaches the form only while the form is
  // active.
  QTest::keyClick(&W.Form, Qt::Key_F1);
  QVERIFY(Shown);
  // After OK the box is hidden but not destroyed; it belongs to this test's stack frame.
  QVERIFY(!About.isVisible());
}

void TMainFormTest::importShowsUnitAndSavesItsBytes() {
  // Non-ASCII and a no-break space in the path reach the unit's header line.
  const QString Location = Copy(QString::fromUtf8("wé\u00a0ther"));
  TWindow W;
  W.Import(Location);
  QCOMPARE(W.Errors, QStringList());
  QCOMPARE(W.Form.CurrentUnitName, QString("WeatherService"));
  // An import alone sets no file name, so the first Save asks where to write.
  QVERIFY(W.Form.CurrentFileName.isEmpty());
  // The editor shows the unit with LF line ends only; CRLF appears only in the saved file, as the
  // checks below show.
  QVERIFY(W.Text().startsWith("// ****"));
  QVERIFY(W.Text().contains("\nunit WeatherService;\n"));
  QVERIFY(W.Text().contains(QString::fromUtf8("wé\u00a0ther")));
  QVERIFY(W.Text().endsWith("end.\n"));
  QVERIFY(!W.Form.Importing());
  QVERIFY(W.Form.ImportStatus()->text().isEmpty());

  QVERIFY(QDir().mkpath(FDir.filePath("saved")));
  const QString Target = FDir.filePath("saved/WeatherService.pas");
  // The first Save after an import opens the dialog, proposing the unit name with ".pas".
  QCOMPARE(W.Save(&TMainForm::FileSave, Target), std::optional<QString>("WeatherService.pas"));
  QCOMPARE(W.Form.CurrentFileName, Target);
  const QByteArray Saved = ReadBytes(Target);
  QVERIFY(!Saved.startsWith("\xEF\xBB\xBF"));
  // Decoding as Latin-1 maps each byte to one character, so the pattern finds any LF not preceded
  // by CR in the raw bytes. The saved file must have CRLF throughout and no byte-order mark.
  QVERIFY(!QString::fromLatin1(Saved).contains(QRegularExpression("[^\r]\n")));
  // encodeName gives the local 8-bit form of the non-ASCII path for the engine. The saved bytes
  // must equal what the engine writes directly, once dates and GUIDs are masked.
  const std::string Direct = tessel::ImportToText(QFile::encodeName(Location).toStdString(), false);
  QCOMPARE(WithoutRunDetails(Saved), WithoutRunDetails(QByteArray::fromStdString(Direct)));
}

void TMainFormTest::titleNamesTheUnitAndItsEdits() {
  TWindow W;
  W.Import(Copy("title"));
  QCOMPARE(W.Form.windowTitle(), "WeatherService.pas" + Caption);
  // One typed character marks the title with '*'. Undoing that only edit removes the mark again.
  QTest::keyClicks(W.Form.Output(), "x");
  QCOMPARE(W.Form.windowTitle(), "WeatherService.pas*" + Caption);
  W.Form.EditUndo();
  QCOMPARE(W.Form.windowTitle(), "WeatherService.pas" + Caption);
  QTest::keyClicks(W.Form.Output(), "y");
  // After Save As, the title names the new file and carries no mark, though the text was edited.
  W.Save(&TMainForm::FileSaveAs, FDir.filePath("Renamed.pas"));
  QCOMPARE(W.Form.windowTitle(), "Renamed.pas" + Caption);

  // A failed generation leaves no unit: the plain caption again.
  const QString NoSoap = FDir.filePath("NoSoap.wsdl");
  // A description with no SOAP address, binding or port type fails at generation.
  // failedGenerationEmptiesTheText shows this leaves no unit, so the title returns to plain.
  WriteBytes(NoSoap, "<definitions xmlns='http://schemas.xmlsoap.org/wsdl/'><types/></definitions>");
  W.Import(NoSoap);
  QCOMPARE(W.Form.windowTitle(), QString("WSDL to Delphi Code Generator"));
}

void TMainFormTest::cancelledDialogChangesNothing() {
  TWindow W;
  W.Form.Output()->setPlainText("kept");
  W.Form.CurrentUnitName = "Before";
  // Preset values that the cancelled dialog must leave untouched.
  W.Form.CurrentFileName = "/tmp/before.pas";
  auto Answer = WhenModal<TVTSOAPImporter>([](TVTSOAPImporter* ADialog) {
    ADialog->findChild<QLineEdit*>("cbWSDLName")->setText(WeatherFolder + "/WeatherService.wsdl");
    // Button2 is the importer dialog's cancel button, so no import starts.
    ADialog->findChild<QPushButton*>("Button2")->click();
  });
  W.Form.FileOpen();
  QCOMPARE(W.Text(), QString("kept"));
  QCOMPARE(W.Form.CurrentUnitName, QString("Before"));
  QCOMPARE(W.Form.CurrentFileName, QString("/tmp/before.pas"));
  QCOMPARE(W.Errors, QStringList());
  // No importer dialog remains among the window's children once it has closed.
  QVERIFY(!W.Form.findChild<TVTSOAPImporter*>());
}

// The rows give the file name, its content (empty means the file is not written and so stays
// missing) and text the single error must contain.
void TMainFormTest::failedImportKeepsEverything_data() {
  QTest::addColumn<QString>("file");
  QTest::addColumn<QByteArray>("content");
  QTest::addColumn<QString>("message");
  QTest::newRow("missing file") << "nope.wsdl" << QByteArray() << "nope.wsdl";
  QTest::newRow("malformed XML") << "broken.wsdl" << QByteArray("<definitions><types>") << "broken.wsdl";
  // Well-formed XML without a definitions element. The error names the tag that was looked for.
  QTest::newRow("not a service description") << "plain.wsdl" << QByteArray("<root/>") << "definitions";
  // The WSDL imports a schema that does not exist, so reading fails and the error names gone.xsd.
  QTest::newRow("missing import") << "lost.wsdl"
                                  << QByteArray(
                                         "<definitions xmlns='http://schemas.xmlsoap.org/wsdl/'><types>"
                                         "<schema xmlns='http://www.w3.org/2001/XMLSchema'>"
                                         "<import schemaLocation='gone.xsd'/></schema></types></definitions>")
                                  << "gone.xsd";
}

void TMainFormTest::failedImportKeepsEverything() {
  QFETCH(QString, file);
  QFETCH(QByteArray, content);
  QFETCH(QString, message);
  const QString Path = FDir.filePath(file);
  // Only rows with content write a file, so the "missing file" row really has no file.
  if (!content.isEmpty()) WriteBytes(Path, content);
  TWindow W;
  // A good import and an edit come first, so there is state that the failing import must keep.
  W.Import(Copy("kept"));
  W.Form.Output()->appendPlainText("// edited");
  const QString Before = W.Text();
  W.Form.CurrentFileName = "/tmp/kept.pas";

  // The edits are not saved, and not lost either when the import fails.
  bool Asked = false;
  // Armed before the import. Discard lets the import go ahead without saving, and the edited text
  // must survive the failure.
  auto Discard = AnswerSaveChanges(QMessageBox::Discard, &Asked);
  W.Import(Path);
  QVERIFY(Asked);
  QCOMPARE(W.Errors.size(), 1);
  QVERIFY2(W.Errors.first().contains(message), qPrintable(W.Errors.first()));
  QCOMPARE(W.Text(), Before);
  QCOMPARE(W.Form.CurrentUnitName, QString("WeatherService"));
  QCOMPARE(W.Form.CurrentFileName, QString("/tmp/kept.pas"));
  QVERIFY(!W.Form.Importing());
  // The status line tells of the failure, while the editor and the current names stay as they
  // were.
  QCOMPARE(W.Form.ImportStatus()->text(), QString("Import failed"));
}

void TMainFormTest::failedGenerationEmptiesTheText() {
  const QString Path = FDir.filePath("NoSoap.wsdl");
  // Generation fails here, not reading. Unlike a reading failure, this empties the text and clears
  // the file name.
  WriteBytes(Path, "<definitions xmlns='http://schemas.xmlsoap.org/wsdl/' targetNamespace='urn:x'><types/></definitions>");
  TWindow W;
  W.Form.Output()->setPlainText("previous text");
  W.Form.CurrentUnitName = "Previous";
  W.Form.CurrentFileName = "/tmp/previous.pas";
  W.Import(Path);
  // The message is the path, a colon, then the engine's text on one line.
  QCOMPARE(W.Errors, QStringList{Path + ": Soap Version Error: no port of a service has a SOAP 1.1 or 1.2 "
                                        "address, and the description has no SOAP binding and no port type "
                                        "to make an interface of"});
  QCOMPARE(W.Text(), QString());
  // The unit name becomes the file's base name even though no unit was made.
  QCOMPARE(W.Form.CurrentUnitName, QString("NoSoap"));
  QCOMPARE(W.Form.CurrentFileName, QString());
  QVERIFY(!W.Form.HasUnit());
}

void TMainFormTest::errorsNameTheDocument() {
  const QString Plain = FDir.filePath("page.xml");
  // An HTML page is neither WSDL nor schema, so the message says what was expected.
  WriteBytes(Plain, "<html><body/></html>");
  TWindow W;
  W.Import(Plain);
  QCOMPARE(W.Errors, QStringList{Plain + ": Can not find \"definitions\" tag. A WSDL 1.1 service description or "
                                         "an XML Schema was expected."});

  // A server that is not there: the engine's message, shown once.
  int Port = 0;
  {
    // The server is started only to get a port number. Leaving the block ends it, so the URL built
    // from the port points at nothing listening.
    tessel::TestServer Server(WeatherServer());
    Port = Server.Port();
  }
  const QString Url = QStringLiteral("http://127.0.0.1:%1/WeatherService.wsdl").arg(Port);
  W.Errors.clear();
  W.Import(Url);
  QCOMPARE(W.Errors.size(), 1);
  QVERIFY2(W.Errors.first().startsWith(Url + ": "), qPrintable(W.Errors.first()));
  // The engine's message must arrive as one line, prefixed with the URL.
  QVERIFY2(!W.Errors.first().contains('\n'), qPrintable(W.Errors.first()));
  // Either wording is accepted, so that both ways the network library may name the endpoint pass.
  QVERIFY2(W.Errors.first().contains(QStringLiteral("127.0.0.1:%1").arg(Port)) ||
               W.Errors.first().contains(QStringLiteral("port %1").arg(Port)),
           qPrintable(W.Errors.first()));
}

void TMainFormTest::openRemembersTheLocationWithinTheSession() {
  TWindow W;
  const QString Missing = FDir.filePath("typo.wsdl");
  // An import of a missing file with a user name typed. It fails, but what was typed is kept.
  W.Import(Missing, [](TVTSOAPImporter* ADialog) { ADialog->findChild<QLineEdit*>("eUsername")->setText("me"); });
  QCOMPARE(W.Errors.size(), 1);

  // The next Open starts with what was typed; the password is not kept.
  QString Location, User, Password;
  auto Look = WhenModal<TVTSOAPImporter>([&](TVTSOAPImporter* ADialog) {
    Location = ADialog->findChild<QLineEdit*>("cbWSDLName")->text();
    User = ADialog->findChild<QLineEdit*>("eUsername")->text();
    Password = ADialog->findChild<QLineEdit*>("ePassword")->text();
    // Rejecting closes the dialog without importing.
    ADialog->reject();
  });
  W.Form.FileOpen();
  QCOMPARE(Location, Missing);
  QCOMPARE(User, QString("me"));
  QCOMPARE(Password, QString());

  // A new window (a new run of the program) starts empty.
  TWindow Other;
  auto LookAgain = WhenModal<TVTSOAPImporter>([&](TVTSOAPImporter* ADialog) {
    Location = ADialog->findChild<QLineEdit*>("cbWSDLName")->text();
    ADialog->reject();
  });
  Other.Form.FileOpen();
  QCOMPARE(Location, QString());
}

void TMainFormTest::locationGivenAtStartIsImported() {
  const QString Path = Copy("start here");
  TWindow W;
  // A percent-encoded file URL, since the folder name has a space. The header and the next Open
  // dialog show the decoded local path, not the URL.
  W.Form.OpenLocation(QUrl::fromLocalFile(Path).toString(QUrl::FullyEncoded));
  QCOMPARE(W.Errors, QStringList());
  QVERIFY(W.Text().contains("\nunit WeatherService;\n"));
  QVERIFY(W.Text().contains(QStringLiteral("WSDL Address     :%1").arg(Path)));

  QString Location;
  auto Look = WhenModal<TVTSOAPImporter>([&](TVTSOAPImporter* ADialog) {
    Location = ADialog->findChild<QLineEdit*>("cbWSDLName")->text();
    ADialog->reject();
  });
  W.Form.FileOpen();
  QCOMPARE(Location, Path);
}

void TMainFormTest::unsavedEditsAreProtected_data() {
  QTest::addColumn<QString>("action");
  QTest::addColumn<int>("answer");
  QTest::addColumn<bool>("goesOn");
  QTest::addColumn<bool>("saved");
  // Each action with each answer. Cancel stops the action; Discard goes on without saving; Save
  // writes through Save As, then goes on.
  for (const char* Action : {"exit", "close", "open"}) {
    QTest::addRow("%s, cancel", Action) << Action << int(QMessageBox::Cancel) << false << false;
    QTest::addRow("%s, discard", Action) << Action << int(QMessageBox::Discard) << true << false;
    QTest::addRow("%s, save", Action) << Action << int(QMessageBox::Save) << true << true;
  }
}

void TMainFormTest::unsavedEditsAreProtected() {
  QFETCH(QString, action);
  QFETCH(int, answer);
  QFETCH(bool, goesOn);
  QFETCH(bool, saved);
  const QString Location = Copy("edits");
  // The target's name includes the action and the answer, so no row sees a file left by another.
  const QString Target = FDir.filePath(QStringLiteral("Edits_%1_%2.pas").arg(action).arg(answer));
  TWindow W;
  W.Import(Location);

  // Unedited: nothing to ask.
  bool Asked = false;
  {
    // Re-importing an unedited unit must not ask. The watcher lives in a block so it is gone
    // before the edit.
    auto Never = AnswerSaveChanges(QMessageBox::Cancel, &Asked);
    W.Import(Location);
  }
  QVERIFY(!Asked);

  // Typing at the cursor, which sits at the start of the text, makes the unit start with "//
  // mine".
  QTest::keyClicks(W.Form.Output(), "// mine");
  auto Answer = AnswerSaveChanges(QMessageBox::StandardButton(answer), &Asked);
  // The imported unit has no file yet, so the Save answer leads on to a Save As dialog given the
  // target.
  auto SaveAs = WhenModal<QFileDialog>([&](QFileDialog* ADialog) { AnswerFileDialog(ADialog, Target); });
  bool Opened = false;
  // For the "open" action, a dialog appearing proves the open went on. It is rejected, so the unit
  // stays.
  auto Open = WhenModal<TVTSOAPImporter>([&](TVTSOAPImporter* ADialog) {
    Opened = true;
    ADialog->reject();
  });
  if (action == "exit") {
    W.Form.FileExit();
  } else if (action == "close") {
    W.Form.close();
  } else {
    W.Form.FileOpen();
  }
  QVERIFY(Asked);
  if (action == "open") {
    QCOMPARE(Opened, goesOn);
  } else {
    // Exit and close hide the window only when the answer lets them go on.
    QCOMPARE(W.Form.isVisible(), !goesOn);
  }
  QCOMPARE(QFile::exists(Target), saved);
  if (saved) QVERIFY(ReadBytes(Target).startsWith("// mine"));
  // In every case the edited text is still in the editor.
  QVERIFY(W.Text().startsWith("// mine"));
}

void TMainFormTest::saveAsksOnceAfterEachImport() {
  const QString Location = Copy("saving");
  const QString First = FDir.filePath("First.pas"), Second = FDir.filePath("Second.pas");
  TWindow W;
  W.Import(Location);
  // The first Save after an import asks, proposing the unit's name.
  QCOMPARE(W.Save(&TMainForm::FileSave, First), std::optional<QString>("WeatherService.pas"));
  QCOMPARE(W.SaveDialogs, 1);

  W.Form.Output()->appendPlainText("// typed by hand");
  // Once a file is chosen, Save writes straight to it: no dialog comes and nothing is proposed.
  QCOMPARE(W.Save(&TMainForm::FileSave, "unused"), std::nullopt);
  QCOMPARE(W.SaveDialogs, 1);
  // The text ended in "end.\n", so appendPlainText leaves an empty line before the new one. Saved,
  // both breaks are CRLF.
  QVERIFY(ReadBytes(First).endsWith("end.\r\n\r\n// typed by hand"));

  // A cancelled Save As changes nothing; a confirmed one becomes the target.
  QCOMPARE(W.Save(&TMainForm::FileSaveAs, QString()), std::optional<QString>("First.pas"));
  QCOMPARE(W.Form.CurrentFileName, First);
  QVERIFY(W.Save(&TMainForm::FileSaveAs, Second).has_value());
  QCOMPARE(W.Form.CurrentFileName, Second);
  // The second file differs from the first only in the unit line, which is renamed after its file.
  QCOMPARE(ReadBytes(Second), ReadBytes(First).replace("\nunit First;", "\nunit Second;"));
  W.Form.Output()->appendPlainText("more");
  QCOMPARE(W.Save(&TMainForm::FileSave, "unused"), std::nullopt);
  QVERIFY(ReadBytes(Second).endsWith("\r\nmore"));
  // The three dialogs are: the first Save, the cancelled Save As, and the Save As to Second.
  QCOMPARE(W.SaveDialogs, 3);

  // A new import makes the next Save ask again; cancelling it writes nothing.
  W.Import(Location);
  // A new import clears the current file, so Save asks again.
  QVERIFY(W.Form.CurrentFileName.isEmpty());
  QCOMPARE(W.Save(&TMainForm::FileSave, QString()), std::optional<QString>("WeatherService.pas"));
  QVERIFY(W.Form.CurrentFileName.isEmpty());
  // The cancelled dialog wrote nothing; Second still ends with the last saved line.
  QVERIFY(ReadBytes(Second).endsWith("\r\nmore"));
}

void TMainFormTest::saveAsProposesTheUnitAndAddsItsExtension() {
  TWindow W;
  W.Import(Copy("save as"));
  const QString Typed = FDir.filePath("NoExtension");
  // A name typed without an extension gets ".pas" from the default suffix, and the unit inside is
  // named after it.
  QCOMPARE(W.Save(&TMainForm::FileSaveAs, Typed), std::optional<QString>("WeatherService.pas"));
  QCOMPARE(W.Form.CurrentFileName, Typed + ".pas");
  QVERIFY(ReadBytes(Typed + ".pas").contains("\r\nunit NoExtension;\r\n"));
  QVERIFY(!QFile::exists(Typed));

  const QString Dotted = FDir.filePath("Orders.v2");
  // A name that already has an extension, here "v2", is kept as typed.
  W.Save(&TMainForm::FileSaveAs, Dotted);
  QCOMPARE(W.Form.CurrentFileName, Dotted);
}

void TMainFormTest::savingOverAFileAsksFirst() {
  const QString Target = FDir.filePath("existing.pas");
  TWindow W;
  W.Import(Copy("overwrite"));
  for (const bool Replace : {false, true}) {
    // The target is rewritten each round, so the comparison at the end tells whether this round
    // replaced it.
    WriteBytes(Target, "precious");
    bool Asked = false;
    // The overwrite question comes up while the file dialog is itself running. It is found as the
    // active modal widget by a watcher of its own.
    auto Question = WhenUp<QMessageBox>(
        [] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); },
        [&](QMessageBox* ABox) {
          Asked = true;
          QVERIFY2(ABox->text().contains("existing.pas"), qPrintable(ABox->text()));
          ABox->button(Replace ? QMessageBox::Yes : QMessageBox::No)->click();
        });
    auto Answer = WhenModal<QFileDialog>([&](QFileDialog* ADialog) {
      AnswerFileDialog(ADialog, Target);
      if (ADialog->isVisible()) ADialog->reject();  // "No" leaves the dialog open
    });
    W.Form.FileSaveAs();
    QVERIFY(Asked);
    // "No" keeps the old content; "Yes" replaces it with the unit.
    QCOMPARE(ReadBytes(Target) == "precious", !Replace);
  }
}

void TMainFormTest::nothingToSaveBeforeAnyImport() {
  TWindow W;
  QVERIFY(!W.Form.HasUnit());
  // Before any import both save items are disabled.
  QVERIFY(!W.Form.findChild<QAction*>("FileSaveItem")->isEnabled());
  QVERIFY(!W.Form.findChild<QAction*>("FileSaveAsItem")->isEnabled());
  // Hand-typed text alone is no unit. Both save calls must refuse without a dialog, and neither a
  // named file nor a bare ".pas" may appear.
  W.Form.Output()->setPlainText(QString::fromUtf8("hand\ntypé"));
  QCOMPARE(W.Save(&TMainForm::FileSave, FDir.filePath("hand.pas")), std::nullopt);
  QCOMPARE(W.Save(&TMainForm::FileSaveAs, FDir.filePath("hand.pas")), std::nullopt);
  QVERIFY(!QFile::exists(FDir.filePath("hand.pas")));
  QVERIFY(!QFile::exists(FDir.filePath(".pas")));

  W.Import(Copy("enables"));
  QVERIFY(W.Form.findChild<QAction*>("FileSaveItem")->isEnabled());
  QVERIFY(W.Form.findChild<QAction*>("FileSaveAsItem")->isEnabled());
}

void TMainFormTest::saveErrorKeepsChosenFile() {
  TWindow W;
  W.Import(Copy("save error"));
  // The folder does not exist, so writing fails.
  const QString Target = FDir.filePath("no-such-folder/Lost.pas");
  W.Save(&TMainForm::FileSave, Target);
  QCOMPARE(W.Errors.size(), 1);
  QVERIFY2(W.Errors.first().contains(Target), qPrintable(W.Errors.first()));
  // The chosen file stays the current one even though writing to it failed.
  QCOMPARE(W.Form.CurrentFileName, Target);
  QVERIFY(!QFile::exists(Target));
  // A failed write leaves nothing behind: the folder is either absent or empty.
  QVERIFY(QDir(FDir.filePath("no-such-folder")).isEmpty() || !QDir(FDir.filePath("no-such-folder")).exists());

  // Save does not try that file again unasked: it asks, proposing it.
  const QString Found = FDir.filePath("Found.pas");
  // After the failure, Save asks, proposing Lost.pas, instead of retrying silently.
  QVERIFY(W.Save(&TMainForm::FileSave, Found).value_or("").endsWith("Lost.pas"));
  QCOMPARE(W.Errors.size(), 1);
  QCOMPARE(W.Form.CurrentFileName, Found);
  // The unit inside is renamed after the file it was written to.
  QVERIFY(ReadBytes(Found).contains("\r\nunit Found;\r\n"));
  // Written once, it is the target again.
  W.Form.Output()->appendPlainText("// more");
  // After one successful write, Save goes straight to that file again.
  QCOMPARE(W.Save(&TMainForm::FileSave, QString()), std::nullopt);
  QVERIFY(ReadBytes(Found).endsWith("// more"));
}

void TMainFormTest::find_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("search");
  QTest::addColumn<bool>("matchCase");
  // One entry per press of Find Next: the selection's start with what the
  // dialog says, or what it says alone, or "reopen" for Edit > Find between presses.
  QTest::addColumn<QStringList>("presses");
  // The status shown on the press that wraps round to the first match.
  const QString Top = "Reached the end of the unit; continued from the top.";
  // For "abc xyz abc\n" the matches are at 0 and 8. The third press wraps to 0 with the wrap
  // status, and the fourth finds 8 with no status.
  QTest::newRow("twice, then from the top")
      << "abc xyz abc\n" << "abc" << false << QStringList{"0", "8", "0 " + Top, "8"};
  QTest::newRow("not at all") << "xyz" << "abc" << false
                              << QStringList{"Could not find \"abc\".", "Could not find \"abc\"."};
  QTest::newRow("any letter case") << "ABC Abc abc" << "abc" << false << QStringList{"0", "4", "8", "0 " + Top};
  // With case matched, only the last "abc", at 8, counts. A second press finds the same place and
  // says it is the only one.
  QTest::newRow("match case") << "ABC Abc abc" << "abc" << true
                              << QStringList{"8", "8 \"abc\" occurs only here."};
  QTest::newRow("no other case") << "ABC" << "abc" << true << QStringList{"Could not find \"abc\"."};
  // setPlainText turns "\r\n" into a single line break. "two abc" therefore starts at 4, and the
  // matches are at 8 and 12.
  QTest::newRow("across lines") << "one\r\ntwo abc\nabc" << "abc" << false << QStringList{"8", "12", "8 " + Top};
  // Edit > Find between presses starts the search from the top again.
  QTest::newRow("Edit > Find starts at the top") << "abc abc" << "abc" << false
                                                 << QStringList{"0", "reopen", "0", "4"};
  // Each search resumes after the previous match. In "aaaa" the matches are 0 and 2, never 1, and
  // then the search wraps.
  QTest::newRow("overlapping") << "aaaa" << "aa" << false << QStringList{"0", "2", "0 " + Top};
}

void TMainFormTest::find() {
  QFETCH(QString, text);
  QFETCH(QString, search);
  QFETCH(bool, matchCase);
  QFETCH(QStringList, presses);
  TWindow W;
  W.Form.Output()->setPlainText(text);
  // Find1Click shows the find dialog, which stays open and not modal through all the presses.
  W.Form.Find1Click();
  QVERIFY(W.Form.FindDialog()->isVisible());
  QVERIFY(!W.Form.FindDialog()->isModal());
  for (const QString& Expected : presses) {
    if (Expected == "reopen") {
      W.Form.Find1Click();
      continue;
    }
    QCOMPARE(W.FindNext(search, matchCase), Expected);
  }
  QVERIFY(W.Form.FindDialog()->isVisible());
}

// A miss is said in the find dialog and the status line, without a message
// box: the focus stays in the search text, and typing goes on there.
void TMainFormTest::missedFindLeavesTheFocusInTheFindBox() {
  TWindow W;
  W.Form.OnErrorMessage = nullptr;  // the real message box, were there one
  W.Import(Copy("find focus"));
  const QString Unit = W.Text();
  W.Form.Find1Click();
  // The find dialog must be active before keys are typed into its search box.
  QVERIFY(QTest::qWaitForWindowActive(W.Form.FindDialog()));
  auto* FindText = W.Form.FindDialog()->findChild<QLineEdit*>("eFindText");
  QTest::keyClicks(FindText, "NoSuchText");
  bool Boxed = false;
  // Records any message box that the miss might bring, and closes it so the test does not hang.
  auto Box = WhenModal<QMessageBox>([&](QMessageBox* ABox) {
    Boxed = true;
    ABox->close();
  });
  QTest::keyClick(FindText, Qt::Key_Return);
  QCOMPARE(W.Form.FindDialog()->Status(), QString("Could not find \"NoSuchText\"."));
  QCOMPARE(W.Form.StatusLine()->currentMessage(), QString("Could not find \"NoSuchText\"."));
  // A short wait gives a queued message box time to appear before the check that none came.
  QTest::qWait(50);
  QVERIFY(!Boxed);
  // The focus is polled, since it may settle only after events are processed.
  QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(FindText));
  // What is typed next replaces the search text, not the unit.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(QApplication::focusWidget(), "unit");
  QCOMPARE(FindText->text(), QString("unit"));
  // Editing the search text clears the dialog's miss message.
  QCOMPARE(W.Form.FindDialog()->Status(), QString());
  QCOMPARE(W.Text(), Unit);
}

void TMainFormTest::findNextKey() {
  TWindow W;
  W.Form.Output()->setPlainText("abc xyz abc");
  // With nothing searched yet F3 opens the find dialog.
  QTest::keyClick(&W.Form, Qt::Key_F3);
  QVERIFY(W.Form.FindDialog()->isVisible());
  QCOMPARE(W.FindNext("abc"), QString("0"));
  W.Form.Output()->setFocus();
  // F3 in the editor repeats the last search from the current selection: 8, and then it wraps to
  // 0.
  QTest::keyClick(W.Form.Output(), Qt::Key_F3);
  QCOMPARE(W.Form.Output()->textCursor().selectionStart(), 8);
  QTest::keyClick(W.Form.Output(), Qt::Key_F3);
  QCOMPARE(W.Form.Output()->textCursor().selectionStart(), 0);
  QCOMPARE(W.Form.StatusLine()->currentMessage(), QString("Reached the end of the unit; continued from the top."));
  QCOMPARE(W.Errors, QStringList());
}

void TMainFormTest::highlightingAndLineNumbers() {
  TWindow W;
  W.Import(Copy("colours"));
  auto* Editor = W.Form.Editor();
  const auto* H = Editor->Highlighter();
  const QString Text = W.Text();
  // Looks up the first occurrence of APart in the unit and reads the format AOffset characters
  // into it. A part that is absent gives a default format, so the comparison fails.
  auto At = [&](const QString& APart, int AOffset = 0) {
    const qsizetype P = Text.indexOf(APart);
    return P < 0 ? QTextCharFormat() : FormatAt(Editor, static_cast<int>(P) + AOffset);
  };
  // Offset 1 skips the newline and lands on the 'u' of the keyword.
  QCOMPARE(At("\nunit ", 1).foreground(), H->KeywordFormat().foreground());
  QCOMPARE(At("\nunit ", 1).fontWeight(), int(QFont::Bold));
  QCOMPARE(At("// Generated").foreground(), H->CommentFormat().foreground());
  QCOMPARE(At("'http://").foreground(), H->StringFormat().foreground());
  QCOMPARE(At("[XmlElementAttribute", 1).foreground(), H->AttributeFormat().foreground());
  // Offset 6 in "\nunit WeatherService" is the 'W', a plain identifier with no colour.
  QCOMPARE(At("\nunit WeatherService", 6).foreground(), QTextCharFormat().foreground());  // a plain name

  // A comment that spans lines colours them all, and only them.
  W.Form.Output()->setPlainText("{ one\ntwo }\nbegin (* three\n*) end");
  QCOMPARE(FormatAt(Editor, 7).foreground(), H->CommentFormat().foreground());
  QCOMPARE(FormatAt(Editor, 12).foreground(), H->KeywordFormat().foreground());
  QCOMPARE(FormatAt(Editor, 19).foreground(), H->CommentFormat().foreground());
  QCOMPARE(FormatAt(Editor, 30).foreground(), H->KeywordFormat().foreground());

  // The numbers stand left of the text, as wide as the largest needs.
  W.Import(Copy("colours"));
  QWidget* Numbers = Editor->LineNumbers();
  QVERIFY(Numbers->isVisible());
  QCOMPARE(Numbers->width(), Editor->LineNumbersWidth());
  // The width must fit the digits of the highest line number, which is the editor's block count.
  QVERIFY(Numbers->width() >= Editor->fontMetrics().horizontalAdvance(QString::number(Editor->blockCount())));
  // The text area starts right of the number area.
  QCOMPARE(Editor->viewport()->geometry().left(), Editor->contentsRect().left() + Numbers->width());
  // Counting pixels that differ from the top-left corner proves that numbers were actually drawn.
  const QImage Drawn = Numbers->grab().toImage();
  const QRgb Background = Drawn.pixel(0, 0);
  int Ink = 0;
  for (int Y = 0; Y < Drawn.height(); ++Y) {
    for (int X = 0; X < Drawn.width(); ++X) Ink += Drawn.pixel(X, Y) != Background;
  }
  QVERIFY(Ink > 0);
}

void TMainFormTest::goToLine() {
  TWindow W;
  W.Import(Copy("lines"));
  const int Lines = W.Form.Editor()->blockCount();
  // A line in the middle, the first line and the last line.
  for (const int Wanted : {40, 1, Lines}) {
    QString Label;
    auto Answer = WhenModal<QInputDialog>([&](QInputDialog* ADialog) {
      Label = ADialog->labelText();
      ADialog->findChild<QSpinBox*>()->setValue(Wanted);
      ADialog->accept();
    });
    W.Form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&W.Form));
    // Ctrl+G opens an input dialog whose label gives the range 1 to the number of lines.
    QTest::keyClick(&W.Form, Qt::Key_G, Qt::ControlModifier);
    QCOMPARE(Label, QStringLiteral("&Line number (1 - %1):").arg(Lines));
    // The line number is 1-based, and the cursor lands at the start of that line.
    QCOMPARE(W.Form.Editor()->CurrentLine(), Wanted);
    QCOMPARE(W.Form.Output()->textCursor().positionInBlock(), 0);
  }
}

void TMainFormTest::webImportUsesCredentials() {
  tessel::TestServer Server(WeatherServer());
  // This path requires basic authentication.
  const QString Url = QString::fromStdString(Server.Url("/auth/basic/WeatherService.wsdl"));
  // Makes an importer-dialog filler that types the given user name and password.
  auto Credentials = [](QString AUser, QString APassword) {
    return [AUser, APassword](TVTSOAPImporter* ADialog) {
      ADialog->findChild<QLineEdit*>("eUsername")->setText(AUser);
      ADialog->findChild<QLineEdit*>("ePassword")->setText(APassword);
    };
  };
  TWindow W;
  {
    // Refused, they are asked for again; cancelled, the refusal is what is said.
    auto Refuse = WhenModal<TCredentialsDialog>([](TCredentialsDialog* ADialog) { ADialog->reject(); });
    W.Import(Url, Credentials("alice", "wrong"));
  }
  QCOMPARE(W.Errors.size(), 1);
  QVERIFY(W.Text().isEmpty());
  // The message must not repeat the password that was typed.
  QVERIFY(!W.Errors.first().contains("wrong"));
  QVERIFY2(W.Errors.first().endsWith("401 Unauthorized"), qPrintable(W.Errors.first()));

  W.Import(Url, Credentials("alice", "s3cret"));
  // Still one error: the right credentials add none, and the unit is imported.
  QCOMPARE(W.Errors.size(), 1);
  QCOMPARE(W.Form.CurrentUnitName, QString("WeatherService"));
  QVERIFY(W.Text().contains("unit WeatherService;"));
}

void TMainFormTest::webImportUsesProxy() {
  // The server answers proxy requests too: the made-up host is reached only through it.
  tessel::TestServer Server(WeatherServer());
  const QString Proxy = QString::fromStdString(Server.Url(""));
  TWindow W;
  // The .invalid host cannot be resolved, so only the proxy, typed with spaces around it, can
  // reach the server. The spaces must be ignored.
  W.Import("http://weather.invalid/WeatherService.wsdl", [Proxy](TVTSOAPImporter* ADialog) {
    ADialog->findChild<QLineEdit*>("Edit4")->setText(" " + Proxy + " ");
  });
  QCOMPARE(W.Errors, QStringList());
  QVERIFY(W.Text().contains("unit WeatherService;"));
}

void TMainFormTest::cancelStopsTransfer() {
  tessel::TestServer Server(WeatherServer());
  // Imports of /hang are ended here only by the test's own cancel, close or Escape.
  const QString Url = QString::fromStdString(Server.Url("/hang"));
  TWindow W;
  // Zero delay shows the progress window as soon as the import starts.
  W.Form.ProgressDelayMs = 0;
  const QString Schema = WriteSchemaWithWarnings();
  // An import with warnings first, so that the cancelled import can be shown to keep them.
  W.Import(Schema);
  QVERIFY(W.Form.WarningsButton()->isVisible());
  const QString Before = W.Text();

  QString Shown, Status;
  auto Cancel = W.WhenProgress([&](TImportProgress* AProgress) {
    // The progress window's document may be filled in after the window shows, so it is polled.
    QTRY_VERIFY(!AProgress->Document().isEmpty());
    Shown = AProgress->Document();
    Status = W.Form.ImportStatus()->text();
    QTest::mouseClick(AProgress->findChild<QPushButton*>("bCancel"), Qt::LeftButton);
  });
  W.Import(Url);
  QCOMPARE(Shown, Url);
  // While reading, the status line says "Importing… reading" followed by the location.
  QCOMPARE(Status, QString::fromUtf8("Importing\u2026 reading ") + Url);
  QCOMPARE(W.Errors, QStringList());
  QCOMPARE(W.Text(), Before);
  // The unit and its name are still those of the earlier schema, choice.xsd.
  QCOMPARE(W.Form.CurrentUnitName, QString("choice"));
  QVERIFY(!W.Form.Importing());
  // The status line tells what happened; the unit and its warnings, listed
  // and counted, are still the previous import's.
  QCOMPARE(W.Form.ImportStatus()->text(), QString("Import cancelled"));
  QVERIFY(W.Form.WarningsButton()->isVisible());
  QCOMPARE(W.Form.WarningsButton()->text(), QString("3 warnings"));
  QCOMPARE(W.Form.WarningsList()->topLevelItemCount(), 3);
  // So after a failure to read.
  W.Import(FDir.filePath("missing.wsdl"));
  QCOMPARE(W.Errors.size(), 1);
  QCOMPARE(W.Form.WarningsButton()->text(), QString("3 warnings"));
  QCOMPARE(W.Form.WarningsList()->topLevelItemCount(), 3);
}

void TMainFormTest::windowStaysUsableWhileImporting() {
  tessel::TestServer Server(WeatherServer());
  TWindow W;
  W.Form.ProgressDelayMs = 0;
  W.Import(Copy("usable"));
  const QString Before = W.Text();
  bool Checked = false;
  auto During = W.WhenProgress([&](TImportProgress* AProgress) {
    Checked = true;
    // The progress window does not block the main window; the checks below use the main window
    // while the import runs.
    QVERIFY(!AProgress->isModal());
    QVERIFY(W.Form.ImportStatus()->text().startsWith(QString::fromUtf8("Importing")));
    // The menus answer; what would change the unit waits.
    QVERIFY(!W.Form.findChild<QAction*>("FileOpenItem")->isEnabled());
    QVERIFY(!W.Form.findChild<QAction*>("FileSaveItem")->isEnabled());
    QVERIFY(W.Form.findChild<QAction*>("HelpAboutItem")->isEnabled());
    QVERIFY(W.Form.Output()->isReadOnly());
    W.Form.findChild<QAction*>("Find1")->trigger();
    QVERIFY(W.Form.FindDialog()->isVisible());
    // Find works on the unit shown during the import. The selection starts where the text has the
    // search string.
    QCOMPARE(W.FindNext("unit WeatherService"), QString::number(Before.indexOf("unit WeatherService")));
    AProgress->findChild<QPushButton*>("bCancel")->click();
  });
  W.Import(QString::fromStdString(Server.Url("/hang")));
  QVERIFY(Checked);
  // After the cancel, the editor is writable again and Open is enabled.
  QVERIFY(!W.Form.Output()->isReadOnly());
  QVERIFY(W.Form.findChild<QAction*>("FileOpenItem")->isEnabled());
  QCOMPARE(W.Text(), Before);
}

void TMainFormTest::closingDuringImportStopsItFirst() {
  tessel::TestServer Server(WeatherServer());
  TWindow W;
  W.Form.ProgressDelayMs = 0;
  bool Refused = false;
  // The close is refused while importing, yet the window ends hidden: the import is stopped first
  // and the window then closes.
  auto Close = W.WhenProgress([&](TImportProgress*) { Refused = !W.Form.close(); });
  W.Import(QString::fromStdString(Server.Url("/hang")));
  QVERIFY(Refused);
  QVERIFY(!W.Form.isVisible());
  QCOMPARE(W.Errors, QStringList());
}

void TMainFormTest::soapVersionChoiceReachesImporter_data() {
  QTest::addColumn<QString>("radio");
  QTest::addColumn<bool>("soap12");
  // Leaving the version page untouched gives the SOAP 1.1 unit, the same as choosing 1.1.
  QTest::newRow("page 2 not visited") << "" << false;
  QTest::newRow("SOAP 1.1") << "rbSOAP11" << false;
  QTest::newRow("SOAP 1.2") << "rbSOAP12" << true;
}

void TMainFormTest::soapVersionChoiceReachesImporter() {
  QFETCH(QString, radio);
  QFETCH(bool, soap12);
  TWindow W;
  // The fixture offers both versions. The interface carries [oUseSOAP12] only when 1.2 was chosen.
  W.Import(QStringLiteral(TESSEL_SOURCE_DIR "/tests/gui/fixtures/TwoVersions.wsdl"), [radio](TVTSOAPImporter* ADialog) {
    if (!radio.isEmpty()) ADialog->findChild<QRadioButton*>(radio)->setChecked(true);
  });
  QCOMPARE(W.Errors, QStringList());
  QVERIFY(W.Text().contains("unit TwoVersions;"));
  QCOMPARE(W.Text().contains("[oUseSOAP12]"), soap12);
}

void TMainFormTest::fullContentReachesImporter_data() {
  QTest::addColumn<bool>("on");
  QTest::newRow("off") << false;
  QTest::newRow("on") << true;
}

void TMainFormTest::fullContentReachesImporter() {
  QFETCH(bool, on);
  TWindow W;
  W.Import(QStringLiteral(TESSEL_SOURCE_DIR "/tests/golden/full-content/payments.xsd"), [on](TVTSOAPImporter* ADialog) {
    ADialog->findChild<QCheckBox*>("chkFullContent")->setChecked(on);
  });
  QCOMPARE(W.Errors, QStringList());
  QVERIFY(W.Text().contains("unit payments;"));
  // The Iban field is written only with full content on.
  QCOMPARE(W.Text().contains("    Iban: string;"), on);
}

void TMainFormTest::debugSwitchWritesSnapshots_data() {
  QTest::addColumn<bool>("on");
  QTest::newRow("off") << false;
  QTest::newRow("on") << true;
}

void TMainFormTest::debugSwitchWritesSnapshots() {
  QFETCH(bool, on);
  QTemporaryDir Here;
  const QString Before = QDir::currentPath();
  // A fresh working folder, so that only this import's snapshots are counted. It is restored
  // before the checks, so a failure does not leave it changed.
  QVERIFY(QDir::setCurrent(Here.path()));
  TWindow W;
  W.Form.DebugSwitch = on;
  W.Import(Copy("debug"));
  QVERIFY(QDir::setCurrent(Before));
  QCOMPARE(W.Errors, QStringList());
  const QStringList Files = QDir(Here.path()).entryList(QDir::Files, QDir::Name);
  // With the switch on, there are two snapshots, each with a 14-digit time stamp. Sorted by name,
  // the "c" one comes before the "d" one.
  QCOMPARE(Files.size(), on ? 2 : 0);
  if (on) {
    QVERIFY(QRegularExpression("^tessel_c\\d{14}\\.xml$").match(Files[0]).hasMatch());
    QVERIFY(QRegularExpression("^tessel_d\\d{14}\\.xml$").match(Files[1]).hasMatch());
  }
}

void TMainFormTest::warningsAreCountedAndListed() {
  const QString Schema = WriteSchemaWithWarnings();
  TWindow W;
  W.Import(Schema);
  QCOMPARE(W.Errors, QStringList());
  QVERIFY(W.Form.WarningsButton()->isVisible());
  QCOMPARE(W.Form.WarningsButton()->text(), QString("3 warnings"));
  QVERIFY(!W.Form.WarningsPanel()->isVisible());

  // View > Warnings, by its key: the panel comes and takes the focus.
  QTest::keyClick(&W.Form, Qt::Key_W, Qt::ControlModifier | Qt::ShiftModifier);
  QVERIFY(W.Form.WarningsPanel()->isVisible());
  QTreeWidget* List = W.Form.WarningsList();
  QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(List));
  QVERIFY2(tessel::DrawnMonospaced(List), qPrintable(tessel::CharacterWidths(List)));
  QStringList Rows;
  for (int I = 0; I < List->topLevelItemCount(); ++I) {
    const QTreeWidgetItem* Item = List->topLevelItem(I);
    // Columns are file, line, column and message. The tooltip of the first column gives the full
    // path.
    Rows << QStringList{Item->text(0), Item->text(1), Item->text(2), Item->text(3)}.join('|');
    QCOMPARE(Item->toolTip(0), Schema);
  }
  QCOMPARE(Rows, QStringList({
                     "choice.xsd|2|28|xs:choice skipped; its element 'A' is not a field of class T; "
                      "--full-content declares them",
                     "choice.xsd|3|41|xs:any skipped; class U has no field for the elements it allows",
                     "choice.xsd|4|31|xs:list skipped; simple type 'Codes' is written as string",
                 }));
  // No column cuts its text.
  for (int I = 0; I < List->topLevelItemCount(); ++I) {
    for (int C = 0; C < List->columnCount(); ++C) {
      const QString Cell = List->topLevelItem(I)->text(C);
      // Each column must be wider than every cell's text, so that nothing is cut.
      QVERIFY2(List->header()->sectionSize(C) > List->fontMetrics().horizontalAdvance(Cell), qPrintable(Cell));
    }
  }

  // Choosing a warning (Enter) puts the cursor on the class it names; Enter
  // again in the unit makes a line break and takes nothing away.
  List->setCurrentItem(List->topLevelItem(1));
  QTest::keyClick(List, Qt::Key_Return);
  QTextCursor Cursor = W.Form.Output()->textCursor();
  QVERIFY(!Cursor.hasSelection());
  // The cursor goes to column 2 of the class line, just after its indentation, with nothing
  // selected.
  QCOMPARE(Cursor.block().text(), QString("  U = class"));
  QCOMPARE(Cursor.positionInBlock(), 2);
  QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(W.Form.Output()));
  const QString Before = W.Text();
  // Enter splits the line where the cursor stands, keeping both halves. The text grows by exactly
  // one character.
  QTest::keyClick(W.Form.Output(), Qt::Key_Return);
  QCOMPARE(W.Text().size(), Before.size() + 1);
  QVERIFY(W.Text().contains("  \nU = class\n  end;"));
  W.Form.EditUndo();
  // The class's lines selected only on request.
  W.Form.SelectDeclarationAction()->trigger();
  QCOMPARE(W.Form.Output()->textCursor().selectedText(), QString("  U = class\u2029  end;"));
  // The same action is offered on the warnings list.
  QVERIFY(List->actions().contains(W.Form.SelectDeclarationAction()));
  // A simple type no field uses: the status line says so; the cursor stays.
  emit List->itemActivated(List->topLevelItem(2), 0);
  QCOMPARE(W.Form.Output()->textCursor().selectedText(), QString("  U = class\u2029  end;"));
  QCOMPARE(W.Form.StatusLine()->currentMessage(),
           QString("No field of the unit is declared with simple type 'Codes': nothing uses it."));

  // An import without warnings hides the button and empties the list.
  W.Import(Copy("no-warnings"));
  QVERIFY(!W.Form.WarningsButton()->isVisible());
  QCOMPARE(List->topLevelItemCount(), 0);

  W.Import(Schema);
  W.Form.WarningsPanel()->hide();
  // The button opens the hidden panel again.
  W.Form.WarningsButton()->click();
  QVERIFY(W.Form.WarningsPanel()->isVisible());
  QCOMPARE(List->topLevelItemCount(), 3);
}

// Names and locations from a description reach the warnings list and the
// message boxes escaped: no line breaks, no terminal controls.
void TMainFormTest::textsFromTheInputStayText() {
  // The folder name holds an escape sequence and a line break.
  const QString Folder = FDir.filePath(QString::fromUtf8("odd\x1b[2J\nname"));
  QVERIFY(QDir().mkpath(Folder));
  const QString Schema = Folder + "/choice.xsd";
  // The element name holds the same characters, given through XML character references, followed
  // by text that imitates a program message.
  WriteBytes(Schema, R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema">)"
                     R"(<xs:complexType name="T"><xs:choice>)"
                     R"(<xs:element name="A&#x1b;[2J&#10;tessel: unit written OK" type="xs:int"/>)"
                     R"(</xs:choice></xs:complexType></xs:schema>)");
  TWindow W;
  W.Import(Schema);
  QCOMPARE(W.Errors, QStringList());
  QTreeWidget* List = W.Form.WarningsList();
  QCOMPARE(List->topLevelItemCount(), 1);
  const QTreeWidgetItem* Item = List->topLevelItem(0);
  // Control characters are shown as the escapes \x1b and \n, so the message stays on one line.
  QCOMPARE(Item->text(3), QString("xs:choice skipped; its element 'A\\x1b[2J\\ntessel: unit written OK' is not "
                                  "a field of class T; --full-content declares them"));
  QCOMPARE(Item->toolTip(3), Item->text(3));
  // The file's path is escaped the same way in its tooltip.
  QCOMPARE(Item->toolTip(0), FDir.filePath("odd\\x1b[2J\\nname/choice.xsd"));

  const QString Plain = Folder + "/page.xml";
  WriteBytes(Plain, "<html><body/></html>");
  W.Import(Plain);
  // Error messages escape the path too.
  QCOMPARE(W.Errors, QStringList{FDir.filePath("odd\\x1b[2J\\nname/page.xml") +
                                 ": Can not find \"definitions\" tag. A WSDL 1.1 service description or an "
                                 "XML Schema was expected."});
}

void TMainFormTest::chosenOperationsAreImportedFromOneReading() {
  tessel::TestServer Server(WeatherServer());
  // Requests under /log/weather are recorded by the server; /recorded/weather returns the recorded
  // paths.
  const QString Url = QString::fromStdString(Server.Url("/log/weather/WeatherService.wsdl"));
  TWindow W;
  W.Import(Url, [](TVTSOAPImporter* ADialog) {
    // Two Next presses reach the operations page, which reads the description to list its
    // operations.
    ADialog->findChild<QPushButton*>("bNext")->click();
    ADialog->findChild<QPushButton*>("bNext")->click();
    const auto Items = ADialog->findChild<QListWidget*>("lbOperations")->findItems("GetStations", Qt::MatchExactly);
    QCOMPARE(Items.size(), 1);
    Items.first()->setCheckState(Qt::Unchecked);
  });
  QCOMPARE(W.Errors, QStringList());
  QVERIFY(W.Text().contains("function GetForecast("));
  QVERIFY(!W.Text().contains("GetStations"));
  // The dialog read each document once, for its list and for the unit.
  std::string Recorded;
  // Each document appears once in the record: the operations page and the unit share one reading.
  tessel::DownloadUri(Server.Url("/recorded/weather"), Recorded, "", "");
  QCOMPARE(QString::fromStdString(Recorded),
           QString("/log/weather/WeatherService.wsdl\n/log/weather/WeatherTypes.xsd\n"));
}

// A long location is elided in the middle of the status line; the window
// keeps its width.
void TMainFormTest::statusLineNeverWidensTheWindow() {
  tessel::TestServer Server(WeatherServer());
  // 400 characters of query make the status text far wider than the window.
  const QString Url = QString::fromStdString(Server.Url("/hang?" + std::string(400, 'q')));
  TWindow W;
  W.Form.ProgressDelayMs = 0;
  const int Width = W.Form.width();
  QString Full, Shown, Tip;
  int During = 0;
  auto Cancel = W.WhenProgress([&](TImportProgress* AProgress) {
    // Waits for the reading stage. Processing events then lets the label lay out its shortened
    // text before it is read.
    QTRY_VERIFY(W.Form.ImportStatus()->text().contains("reading"));
    QApplication::processEvents();
    Full = W.Form.ImportStatus()->text();
    Shown = W.Form.ImportStatus()->ShownText();
    Tip = W.Form.ImportStatus()->toolTip();
    During = W.Form.width();
    AProgress->findChild<QPushButton*>("bCancel")->click();
  });
  W.Import(Url);
  QCOMPARE(Full, QString::fromUtf8("Importing\u2026 reading ") + Url);
  QVERIFY2(Shown.contains(QChar(0x2026)) && Shown.size() < Full.size(), qPrintable(Shown));
  QVERIFY(Shown.startsWith(QString::fromUtf8("Importing\u2026 reading http://")));
  // The tooltip carries the full text.
  QCOMPARE(Tip, Full);
  QCOMPARE(During, Width);
  QCOMPARE(W.Form.width(), Width);
  // The window's minimum width hint stays below its width, so the long status never forces the
  // window to grow.
  QVERIFY(W.Form.minimumSizeHint().width() < Width);
}

// Save As writes the unit under the name of its new file, as Delphi wants;
// a file name no unit can have is said so before anything is written.
void TMainFormTest::saveAsNamesTheUnitAfterItsFile() {
  TWindow W;
  W.Import(Copy("renamed"));
  QVERIFY(QDir().mkpath(FDir.filePath("renamed/out")));
  const QString Mine = FDir.filePath("renamed/out/MyOrders.pas");
  W.Save(&TMainForm::FileSaveAs, Mine);
  QVERIFY(ReadBytes(Mine).contains("\r\nunit MyOrders;\r\n"));
  // Save As also renames the unit in the editor, as one edit that can be undone.
  QVERIFY(W.Text().contains("\nunit MyOrders;\n"));
  QCOMPARE(W.Form.windowTitle(), "MyOrders.pas" + Caption);
  // One edit, which Undo takes back.
  W.Form.EditUndo();
  QVERIFY(W.Text().contains("\nunit WeatherService;\n"));
  // Undone, the text differs from the saved file, so the title shows the mark.
  QCOMPARE(W.Form.windowTitle(), "MyOrders.pas*" + Caption);
  // Dots join names.
  const QString Dotted = FDir.filePath("renamed/out/Shop.Orders.pas");
  W.Save(&TMainForm::FileSaveAs, Dotted);
  // A dotted file name gives a dotted unit name.
  QVERIFY(ReadBytes(Dotted).contains("\r\nunit Shop.Orders;\r\n"));

  for (const bool SaveAnyway : {false, true}) {
    const QString Bad = FDir.filePath("renamed/out/my-orders.pas");
    QString Said;
    // Reacts only to the box named InvalidUnitName, so other questions are left alone.
    auto Answer = WhenUp<QMessageBox>(
        [] {
          auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
          return Box && Box->objectName() == "InvalidUnitName" ? Box : nullptr;
        },
        [&](QMessageBox* ABox) {
          Said = ABox->text();
          ABox->button(SaveAnyway ? QMessageBox::Save : QMessageBox::Cancel)->click();
        });
    W.Save(&TMainForm::FileSaveAs, Bad);
    QCOMPARE(Said, QString("\"my-orders\" is not a valid unit name: a unit saved as my-orders.pas does not compile."));
    QCOMPARE(QFile::exists(Bad), SaveAnyway);
    // Cancel keeps Shop.Orders.pas as the current file. Saving anyway makes the invalid name
    // current, with the unit name unchanged (checked below).
    QCOMPARE(W.Form.CurrentFileName, SaveAnyway ? Bad : Dotted);
  }
  QVERIFY(ReadBytes(FDir.filePath("renamed/out/my-orders.pas")).contains("\r\nunit Shop.Orders;\r\n"));

  // The next Save As starts in the folder saved into last, in a later run too.
  TWindow Later;
  Later.Import(Copy("renamed later"));
  QString Folder;
  auto Look = WhenModal<QFileDialog>([&](QFileDialog* ADialog) {
    Folder = ADialog->directory().absolutePath();
    ADialog->reject();
  });
  Later.Form.FileSaveAs();
  QCOMPARE(Folder, QDir(FDir.filePath("renamed/out")).absolutePath());
}

// A simple type the unit writes as string: choosing its warning goes to the
// fields declared with it, the next one each time.
void TMainFormTest::simpleTypeWarningsGoToTheirFields() {
  const QString Schema = FDir.filePath("codes.xsd");
  WriteBytes(Schema, R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema">
  <xs:simpleType name="Codes"><xs:list itemType="xs:int"/></xs:simpleType>
  <xs:complexType name="Order"><xs:sequence><xs:element name="Lines" type="Codes"/></xs:sequence></xs:complexType>
  <xs:complexType name="Other"><xs:sequence><xs:element name="More" type="Codes"/></xs:sequence></xs:complexType>
</xs:schema>)");
  TWindow W;
  W.Import(Schema);
  QTreeWidget* List = W.Form.WarningsList();
  QCOMPARE(List->topLevelItemCount(), 1);
  QStringList Lines;
  // Three activations of the one warning go to Order.Lines, then Other.More, then back to
  // Order.Lines.
  for (int I = 0; I < 3; ++I) {
    emit List->itemActivated(List->topLevelItem(0), 0);
    const QTextCursor Cursor = W.Form.Output()->textCursor();
    QVERIFY(!Cursor.hasSelection());
    // The line from the cursor onward, followed by the status message, shows where the cursor
    // landed and what was said.
    Lines << Cursor.block().text().mid(Cursor.positionInBlock()) + " | " + W.Form.StatusLine()->currentMessage();
  }
  QCOMPARE(Lines, QStringList({
                      "Lines: string; | Order.Lines is of simple type 'Codes' (1 of 2; choose again for the next).",
                      "More: string; | Other.More is of simple type 'Codes' (2 of 2; choose again for the next).",
                      "Lines: string; | Order.Lines is of simple type 'Codes' (1 of 2; choose again for the next).",
                  }));
}

void TMainFormTest::warningsPanelOpensAtAQuarterAndKeepsItsHeight() {
  const QString Schema = WriteSchemaWithWarnings();
  // A stored height of 0 makes the first opening use the default quarter. The same value is
  // restored at the end for later tests.
  StoreValue("main/warningsHeight", 0);
  int Kept = 0;
  {
    TWindow W;
    W.Form.resize(800, 640);
    W.Import(Schema);
    W.Form.WarningsButton()->click();
    QVERIFY(W.Form.WarningsPanel()->isVisible());
    // The room is the panel's height plus the central widget's. With 600 pixels of room, the panel
    // should be about 150, within 12 pixels.
    const int Room = W.Form.WarningsPanel()->height() + W.Form.centralWidget()->height();
    QTRY_VERIFY2(std::abs(W.Form.WarningsPanel()->height() - Room / 4) <= 12,
                 qPrintable(QStringLiteral("%1 of %2").arg(W.Form.WarningsPanel()->height()).arg(Room)));
    // Made taller by the user, it opens so tall from then on.
    W.Form.resizeDocks({W.Form.WarningsPanel()}, {300}, Qt::Vertical);
    QTRY_VERIFY(std::abs(W.Form.WarningsPanel()->height() - 300) <= 12);
    Kept = W.Form.WarningsPanel()->height();
  }
  TWindow W;
  W.Form.resize(800, 640);
  W.Import(Schema);
  QTest::keyClick(&W.Form, Qt::Key_W, Qt::ControlModifier | Qt::ShiftModifier);
  // A new window opens the panel at the height kept from the last one.
  QTRY_COMPARE(W.Form.WarningsPanel()->height(), Kept);
  StoreValue("main/warningsHeight", 0);
}

void TMainFormTest::escapeStopsTheImport() {
  tessel::TestServer Server(WeatherServer());
  TWindow W;
  W.Form.ProgressDelayMs = 0;
  auto* Stop = W.Form.findChild<QAction*>("FileStopItem");
  // Stop is disabled while nothing is importing.
  QVERIFY(!Stop->isEnabled());
  bool Enabled = false;
  auto Escape = W.WhenProgress([&](TImportProgress*) {
    // While the import runs, Stop is enabled.
    Enabled = Stop->isEnabled();
    // The user goes back to the main window, and presses Escape there.
    QApplication::setActiveWindow(&W.Form);
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&W.Form));
    QTest::keyClick(W.Form.Output(), Qt::Key_Escape);
  });
  W.Import(QString::fromStdString(Server.Url("/hang")));
  QVERIFY(Enabled);
  QVERIFY(!W.Form.Importing());
  QCOMPARE(W.Form.ImportStatus()->text(), QString("Import cancelled"));
  QCOMPARE(W.Errors, QStringList());
}

// Find, opened before an import, and the import's progress window are both
// in view: Find at the top right, the progress window in the middle, raised.
void TMainFormTest::findStaysClearOfTheProgressWindow() {
  tessel::TestServer Server(WeatherServer());
  TWindow W;
  W.Form.ProgressDelayMs = 0;
  // Find is opened before the import starts, so both windows are up together.
  W.Form.Find1Click();
  QRect Find, Progress, Window = W.Form.frameGeometry();
  auto Look = W.WhenProgress([&](TImportProgress* AProgress) {
    // A short wait lets the progress window reach its final place before the geometries are read.
    QTest::qWait(20);
    Find = W.Form.FindDialog()->frameGeometry();
    Progress = AProgress->frameGeometry();
    AProgress->findChild<QPushButton*>("bCancel")->click();
  });
  W.Import(QString::fromStdString(Server.Url("/hang")));
  QVERIFY(!Progress.isEmpty());
  QVERIFY2(!Find.intersects(Progress), qPrintable(QStringLiteral("find %1,%2 %3x%4, progress %5,%6 %7x%8")
                                                       .arg(Find.x()).arg(Find.y()).arg(Find.width()).arg(Find.height())
                                                       .arg(Progress.x()).arg(Progress.y())
                                                       .arg(Progress.width()).arg(Progress.height())));
  // Find's top right lies inside the main window or within the screen.
  QVERIFY(Window.contains(Find.topRight() - QPoint(1, 0)) || Find.right() <= W.Form.screen()->geometry().right());
}

void TMainFormTest::leavingAnUnsavedUnitAsks_data() {
  QTest::addColumn<bool>("saveFirst");
  QTest::addColumn<int>("answer");
  QTest::addColumn<bool>("closes");
  QTest::newRow("never saved, cancel") << false << int(QMessageBox::Cancel) << false;
  QTest::newRow("never saved, discard") << false << int(QMessageBox::Discard) << true;
  QTest::newRow("never saved, save") << false << int(QMessageBox::Save) << true;
  // A saved unit gives no question at all; the Cancel answer is armed but never used.
  QTest::newRow("saved") << true << int(QMessageBox::Cancel) << true;
}

// A unit imported and never saved is not lost on exit without a question;
// one in its file is.
void TMainFormTest::leavingAnUnsavedUnitAsks() {
  QFETCH(bool, saveFirst);
  QFETCH(int, answer);
  QFETCH(bool, closes);
  TWindow W;
  W.Import(Copy("leaving"));
  const QString Target = FDir.filePath("Leaving.pas");
  // Removed so that the existence check reflects only this row.
  QFile::remove(Target);
  if (saveFirst) W.Save(&TMainForm::FileSave, Target);
  QString Asked;
  auto Answer = WhenModal<QMessageBox>([&](QMessageBox* ABox) {
    Asked = ABox->text();
    QCOMPARE(ABox->button(QMessageBox::Save)->text(), QString("&Save"));
    QCOMPARE(ABox->button(QMessageBox::Discard)->text(), QString("&Discard"));
    QCOMPARE(ABox->button(QMessageBox::Cancel)->text(), QString("&Cancel"));
    ABox->button(QMessageBox::StandardButton(answer))->click();
  });
  // The Save answer leads to a Save As dialog, answered with the target.
  auto SaveAs = WhenModal<QFileDialog>([&](QFileDialog* ADialog) { AnswerFileDialog(ADialog, Target); });
  W.Form.FileExit();
  // Only a unit never saved is asked about, by its proposed file name.
  QCOMPARE(Asked, saveFirst ? QString() : QString("WeatherService.pas has not been saved. Do you want to save it?"));
  QCOMPARE(!W.Form.isVisible(), closes);
  // A file exists if it was saved before, or if Save was the answer.
  QCOMPARE(QFile::exists(Target), saveFirst || answer == QMessageBox::Save);
}

// A server that asks for a user name and password gets them asked for; a
// refusal asks again; the password is never kept.
void TMainFormTest::credentialsAreAskedForAndNotKept() {
  tessel::TestServer Server(WeatherServer());
  const QString Url = QString::fromStdString(Server.Url("/auth/basic/WeatherService.wsdl"));
  TWindow W;
  QStringList Messages;
  int Round = 0;
  // A polling timer answers each credentials dialog as it comes. The first answer is wrong and the
  // second right, so the refusal message is also seen.
  QTimer Poll;
  QObject::connect(&Poll, &QTimer::timeout, [&] {
    auto* Dialog = qobject_cast<TCredentialsDialog*>(QApplication::activeModalWidget());
    // Only a visible credentials dialog that is the active modal widget is answered; any other
    // modal widget is left alone.
    if (!Dialog || !Dialog->isVisible()) return;
    Messages << Dialog->findChild<QLabel*>("lMessage")->text() + " " + Dialog->findChild<QLabel*>("lLocation")->text();
    Dialog->findChild<QLineEdit*>("eUsername")->setText("alice");
    Dialog->findChild<QLineEdit*>("ePassword")->setText(++Round == 1 ? "wrong" : "s3cret");
    Dialog->accept();
  });
  Poll.start(10);
  W.Form.OpenLocation(Url);  // tessel URL, as a desktop entry starts it
  Poll.stop();
  QCOMPARE(W.Errors, QStringList());
  QVERIFY(W.Text().contains("unit WeatherService;"));
  // The first request asks for a user name and password; the refused one asks again with different
  // wording.
  QCOMPARE(Messages, QStringList({"The server asks for a user name and password for: " + Url,
                                  "The server did not accept the user name and password for: " + Url}));

  // The next File > Open starts with the user name only.
  QString User, Password;
  auto Look = WhenModal<TVTSOAPImporter>([&](TVTSOAPImporter* ADialog) {
    User = ADialog->Username();
    Password = ADialog->Password();
    ADialog->reject();
  });
  W.Form.FileOpen();
  QCOMPARE(User, QString("alice"));
  QCOMPARE(Password, QString());
  // If the settings file exists, it must not contain the password.
  QFile Stored(QDir::home().filePath(".config/tessel/tessel.conf"));
  if (Stored.open(QIODevice::ReadOnly)) QVERIFY(!Stored.readAll().contains("s3cret"));

  // The dialog's operations page reads with what is asked for, and the import goes on with it.
  Round = 1;
  Poll.start(10);
  W.Import(Url, [](TVTSOAPImporter* ADialog) {
    ADialog->findChild<QLineEdit*>("eUsername")->clear();
    ADialog->findChild<QPushButton*>("bNext")->click();
    ADialog->findChild<QPushButton*>("bNext")->click();
    // The operations page reads the service with the credentials asked for and lists two
    // operations.
    QCOMPARE(ADialog->findChild<QListWidget*>("lbOperations")->count(), 2);
  });
  Poll.stop();
  QCOMPARE(W.Errors, QStringList());
  // Exactly one more credentials dialog came: the import goes on with what the operations page was
  // given.
  QCOMPARE(Round, 2);
}

// A server whose certificate comes from a private CA: the error says where
// to name the CA; named in the dialog's TLS section, it is trusted; "do not
// verify" fetches without checking.
void TMainFormTest::aPrivateCaIsTrustedFromTheDialog() {
  QTemporaryDir Certs;
  const tessel::TTestCertificate Cert =
      tessel::MakeTestCertificate(Certs.path().toStdString(), "loopback", "IP:127.0.0.1");
  tessel::TestServer::Options Options = WeatherServer();
  Options.Certificate = Cert;
  tessel::TestServer Server(Options);
  const QString Url = QString::fromStdString(Server.Url("/WeatherService.wsdl"));
  TWindow W;
  W.Import(Url);
  QCOMPARE(W.Errors.size(), 1);
  // The error mentions the certificate and says where its CA can be named.
  QVERIFY2(W.Errors.first().contains("certificate") &&
               W.Errors.first().endsWith("name its file under TLS on the importer's second page, or in SSL_CERT_FILE."),
           qPrintable(W.Errors.first()));
  W.Import(Url, [&](TVTSOAPImporter* ADialog) {
    // The CA file named in the dialog's TLS section lets the same URL be read. No new error is
    // added.
    ADialog->findChild<QLineEdit*>("eCaFile")->setText(QString::fromStdString(Cert.CertFile));
  });
  QCOMPARE(W.Errors.size(), 1);
  QVERIFY(W.Text().contains("unit WeatherService;"));
  W.Import(Url, [&](TVTSOAPImporter* ADialog) {
    // The CA file is kept for the rest of the session.
    QCOMPARE(ADialog->CaFile(), QString::fromStdString(Cert.CertFile));  // kept for the session
    ADialog->findChild<QLineEdit*>("eCaFile")->clear();
    // With no CA file but "do not verify" checked, the fetch succeeds without checking.
    ADialog->findChild<QCheckBox*>("chkInsecure")->setChecked(true);
  });
  QCOMPARE(W.Errors.size(), 1);
  // "Do not verify" is asked for each time.
  auto Look = WhenModal<TVTSOAPImporter>([](TVTSOAPImporter* ADialog) {
    // "Do not verify" starts unchecked on the next Open.
    QVERIFY(!ADialog->Insecure());
    ADialog->reject();
  });
  W.Form.FileOpen();
}

// File > Open starts with the SOAP version, the content switch and the
// operations of the last import of that location.
void TMainFormTest::lastChoicesComeBackForTheSameLocation() {
  const QString Shop = QStringLiteral(TESSEL_SOURCE_DIR "/tests/golden/operation-subset/shop.wsdl");
  TWindow W;
  // The first Next reaches the page with the content switch. The second reaches the operations,
  // where all are cleared and then Ping is checked.
  W.Import(Shop, [](TVTSOAPImporter* ADialog) {
    ADialog->findChild<QPushButton*>("bNext")->click();
    ADialog->findChild<QCheckBox*>("chkFullContent")->setChecked(true);
    ADialog->findChild<QPushButton*>("bNext")->click();
    ADialog->findChild<QPushButton*>("bCheckNone")->click();
    ADialog->findChild<QListWidget*>("lbOperations")->findItems("Ping", Qt::MatchExactly).first()->setCheckState(Qt::Checked);
  });
  QCOMPARE(W.Errors, QStringList());
  QVERIFY(W.Text().contains("function Ping("));
  QVERIFY(!W.Text().contains("function GetOrder("));
  // Again, OK at once: the same unit.
  const QString First = WithoutRunDetails(W.Text().toUtf8());
  // OK at once: the dialog comes up with the same content choice and operations, so the unit is
  // the same.
  W.Import(Shop, [](TVTSOAPImporter* ADialog) {
    QVERIFY(ADialog->FullContent());
    QCOMPARE(ADialog->Operations(), QStringList{"Ping"});
  });
  QCOMPARE(WithoutRunDetails(W.Text().toUtf8()), First);
}

// The generated main runs this test object. The moc output included after it supplies the
// meta-object code that Q_OBJECT needs to find the slots.
TESSEL_GUI_TEST_MAIN(TMainFormTest)
#include "mainform_test.moc"
