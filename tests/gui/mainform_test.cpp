// The desktop program's main window, driven through its real widgets.
#include "FindDialog.h"
#include "ImportProgress.h"
#include "Main.h"
#include "SOAPForm.h"
#include "TestServer.h"
#include "TestSupport.h"
#include "uAboutBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

namespace {

const QString WeatherFolder = QStringLiteral(TESSEL_SOURCE_DIR "/examples/weather");

// Calls AAction with the next modal dialog of type T once it is up. A dialog
// that never comes is given up after a while; one that comes but is not
// answered is closed, so a failing test cannot hang.
template <typename T>
[[nodiscard]] std::unique_ptr<QTimer> WhenModal(std::function<void(T*)> AAction) {
  auto Poll = std::make_unique<QTimer>();
  auto Clock = std::make_shared<QElapsedTimer>();
  Clock->start();
  QTimer* P = Poll.get();
  QObject::connect(P, &QTimer::timeout, P, [P, AAction, Clock] {
    if (auto* Dialog = qobject_cast<T*>(QApplication::activeModalWidget())) {
      P->stop();
      AAction(Dialog);
      if (Dialog->isVisible() && !qobject_cast<TImportProgress*>(Dialog)) {
        qWarning("closing a dialog the test left open: %s", qPrintable(Dialog->objectName()));
        Dialog->close();
      }
    } else if (Clock->elapsed() > 10000) {
      P->stop();
      if (QWidget* Other = QApplication::activeModalWidget()) Other->close();
    }
  });
  P->start(10);
  return Poll;
}

tessel::TestServer::Options WeatherServer() {
  tessel::TestServer::Options Options;
  Options.Root = WeatherFolder.toStdString();
  return Options;
}

QString ProposedName(QFileDialog* ADialog) { return ADialog->findChild<QLineEdit*>("fileNameEdit")->text(); }

// Types AFile into the save dialog and confirms; an empty AFile cancels.
void AnswerFileDialog(QFileDialog* ADialog, const QString& AFile) {
  if (AFile.isEmpty()) {
    ADialog->reject();
    return;
  }
  ADialog->findChild<QLineEdit*>("fileNameEdit")->setText(AFile);
  static_cast<QDialog*>(ADialog)->accept();
}

QByteArray ReadBytes(const QString& APath) {
  QFile F(APath);
  return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray("<missing>");
}

void WriteBytes(const QString& APath, const QByteArray& ABytes) {
  QFile F(APath);
  QVERIFY(F.open(QIODevice::WriteOnly));
  F.write(ABytes);
}

// The parts of a unit that differ from one run to the next.
QByteArray WithoutRunDetails(QByteArray AUnit) {
  QString Text = QString::fromUtf8(AUnit);
  Text.replace(QRegularExpression("// Date Time        :[^\r\n]*"), "// Date Time        :-");
  Text.replace(QRegularExpression("\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}"), "{GUID}");
  return Text.toUtf8();
}

struct TWindow {
  TMainForm Form;
  QStringList Errors;
  int SaveDialogs = 0;

  TWindow() {
    Form.OnErrorMessage = [this](const QString& AMessage) { Errors << AMessage; };
    Form.show();
  }

  QString Text() const { return Form.OutputText(); }

  // File > Open with ALocation typed into the importer dialog; AExtra may fill more.
  void Import(const QString& ALocation, std::function<void(TVTSOAPImporter*)> AExtra = {}) {
    auto Answer = WhenModal<TVTSOAPImporter>([ALocation, AExtra](TVTSOAPImporter* ADialog) {
      ADialog->findChild<QLineEdit*>("cbWSDLName")->setText(ALocation);
      if (AExtra) AExtra(ADialog);
      ADialog->findChild<QPushButton*>("Button1")->click();
    });
    Form.FileOpen();
  }

  // Runs ASave (FileSave or FileSaveAs); a save dialog, if one comes, is
  // answered with AFile and the name it proposed is returned.
  std::optional<QString> Save(void (TMainForm::*ASave)(), const QString& AFile) {
    std::optional<QString> Proposed;
    auto Answer = WhenModal<QFileDialog>([&](QFileDialog* ADialog) {
      ++SaveDialogs;
      Proposed = ProposedName(ADialog);
      AnswerFileDialog(ADialog, AFile);
    });
    (Form.*ASave)();
    return Proposed;
  }

  // Types into the find dialog and presses Find Next; returns the selection
  // as "start" or the message shown.
  QString FindNext(const QString& AText) {
    auto* Dialog = Form.FindDialog();
    Dialog->findChild<QLineEdit*>("eFindText")->setText(AText);
    const qsizetype Before = Errors.size();
    QTest::mouseClick(Dialog->findChild<QPushButton*>("bFindNext"), Qt::LeftButton);
    if (Errors.size() > Before) return Errors.last();
    const QTextCursor Cursor = Form.Output()->textCursor();
    if (Cursor.selectedText() != AText) return QStringLiteral("wrong selection: ") + Cursor.selectedText();
    return QString::number(Cursor.selectionStart());
  }
};

}  // namespace

class TMainFormTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void window();
  void menus_data();
  void menus();
  void debugSwitch_data();
  void debugSwitch();
  void aboutBox();
  void importShowsUnitAndSavesItsBytes();
  void cancelledDialogChangesNothing();
  void failedImportKeepsEverything_data();
  void failedImportKeepsEverything();
  void failedGenerationEmptiesTheText();
  void saveAsksOnceAfterEachImport();
  void saveBeforeAnyImport();
  void saveErrorKeepsChosenFile();
  void find_data();
  void find();
  void webImportUsesCredentials();
  void webImportUsesProxy();
  void cancelStopsTransfer();
  void closingDuringImportStopsItFirst();
  void soapVersionChoiceReachesImporter_data();
  void soapVersionChoiceReachesImporter();
  void fullContentReachesImporter_data();
  void fullContentReachesImporter();
  void debugSwitchWritesSnapshots_data();
  void debugSwitchWritesSnapshots();
  void warningsAreCountedAndListed();

 private:
  QTemporaryDir FDir;
  QString Copy(const QString& AFolder);
};

void TMainFormTest::initTestCase() {
  QVERIFY(FDir.isValid());
  QVERIFY(QDir::setCurrent(FDir.path()));  // debug snapshots, if any, land here
}

// A copy of the weather example in a folder of AFolder's name; returns the WSDL's path.
QString TMainFormTest::Copy(const QString& AFolder) {
  QDir().mkpath(FDir.filePath(AFolder));
  for (const char* Name : {"WeatherService.wsdl", "WeatherTypes.xsd"}) {
    QFile::copy(WeatherFolder + "/" + Name, FDir.filePath(AFolder + "/" + Name));
  }
  return FDir.filePath(AFolder + "/WeatherService.wsdl");
}

void TMainFormTest::window() {
  TWindow W;
  QCOMPARE(W.Form.windowTitle(), QString("WSDL to Delphi Code Generator"));
  QCOMPARE(W.Form.centralWidget(), W.Form.Output());
  QCOMPARE(W.Form.centralWidget()->width(), 583);
  QCOMPARE(W.Form.StatusLine()->height(), 23);
  QVERIFY(W.Form.minimumSize() != W.Form.maximumSize());
  QVERIFY(!W.Form.Output()->isReadOnly());
  QCOMPARE(W.Form.Output()->font().pointSize(), 8);
  QVERIFY(QFontInfo(W.Form.Output()->font()).fixedPitch());
  QCOMPARE(W.Form.Output()->lineWrapMode(), QPlainTextEdit::NoWrap);
  QVERIFY(W.Form.SaveDialog()->testOption(QFileDialog::DontConfirmOverwrite));
  QCOMPARE(W.Form.SaveDialog()->nameFilters(), QStringList({"Delphi Files (*.pas)", "Any file (*.*)"}));
  QVERIFY(W.Form.SaveDialog()->defaultSuffix().isEmpty());
}

void TMainFormTest::menus_data() {
  QTest::addColumn<QString>("menu");
  QTest::addColumn<QString>("item");
  QTest::addColumn<QString>("caption");
  QTest::addColumn<QString>("hint");
  QTest::newRow("Open") << "&File" << "FileOpenItem" << "&Open..." << "Open an existing file";
  QTest::newRow("Save") << "&File" << "FileSaveItem" << "&Save" << "Save current file";
  QTest::newRow("Save As") << "&File" << "FileSaveAsItem" << "Save &As..." << "Save current file under a new name";
  QTest::newRow("Exit") << "&File" << "FileExitItem" << "E&xit" << "Exit this application";
  QTest::newRow("Undo") << "&Edit" << "EditUndoItem" << "&Undo" << "Undo the last action";
  QTest::newRow("Cut") << "&Edit" << "EditCutItem" << "Cu&t" << "Delete selected item";
  QTest::newRow("Copy") << "&Edit" << "EditCopyItem" << "&Copy" << "Copy selected item to clipboard";
  QTest::newRow("Paste") << "&Edit" << "EditPasteItem" << "&Paste" << "Paste contents of clipboard";
  QTest::newRow("Find") << "&Edit" << "Find1" << "Find" << "";
  QTest::newRow("About") << "&Help" << "HelpAboutItem" << "&About..." << "Show program information";
}

void TMainFormTest::menus() {
  QFETCH(QString, menu);
  QFETCH(QString, item);
  QFETCH(QString, caption);
  QFETCH(QString, hint);
  TWindow W;
  QStringList Menus;
  QMenu* Menu = nullptr;
  for (QAction* A : W.Form.menuBar()->actions()) {
    Menus << A->text();
    if (A->text() == menu) Menu = A->menu();
  }
  QCOMPARE(Menus, QStringList({"&File", "&Edit", "&Help"}));
  QVERIFY(Menu);
  auto* Action = W.Form.findChild<QAction*>(item);
  QVERIFY(Action);
  QVERIFY(Menu->actions().contains(Action));
  QCOMPARE(Action->text(), caption);

  // Highlighting the item shows its hint in the status line; no hint clears it.
  W.Form.StatusLine()->showMessage("previous");
  W.Form.menuBar()->setActiveAction(Menu->menuAction());
  QVERIFY(QTest::qWaitForWindowExposed(Menu));
  QTest::mouseMove(Menu, Menu->actionGeometry(Action).center());
  QCOMPARE(W.Form.StatusLine()->currentMessage(), hint);
  Menu->close();
}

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

void TMainFormTest::aboutBox() {
  TWindow W;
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
  auto Answer = WhenModal<TAboutBox>([&](TAboutBox* ABox) {
    Shown = true;
    auto* Ok = ABox->findChild<QPushButton*>("OKButton");
    QVERIFY(Ok->isDefault());
    QCOMPARE(Ok->text(), QString("OK"));
    Ok->click();
  });
  W.Form.HelpAbout();
  QVERIFY(Shown);
  QVERIFY(!About.isVisible());
}

void TMainFormTest::importShowsUnitAndSavesItsBytes() {
  // Non-ASCII and a no-break space in the path reach the unit's header line.
  const QString Location = Copy(QString::fromUtf8("wé\u00a0ther"));
  TWindow W;
  W.Import(Location);
  QCOMPARE(W.Errors, QStringList());
  QCOMPARE(W.Form.CurrentUnitName, QString("WeatherService"));
  QVERIFY(W.Form.CurrentFileName.isEmpty());
  QVERIFY(W.Text().startsWith("// ****"));
  QVERIFY(W.Text().contains("\nunit WeatherService;\n"));
  QVERIFY(W.Text().contains(QString::fromUtf8("wé\u00a0ther")));
  QVERIFY(W.Text().endsWith("end.\n"));
  QVERIFY(!W.Form.Importing());

  const QString Target = FDir.filePath("saved-unit.pas");
  QCOMPARE(W.Save(&TMainForm::FileSave, Target), std::optional<QString>("WeatherService.pas"));
  QCOMPARE(W.Form.CurrentFileName, Target);
  const QByteArray Saved = ReadBytes(Target);
  QVERIFY(!Saved.startsWith("\xEF\xBB\xBF"));
  QVERIFY(!QString::fromLatin1(Saved).contains(QRegularExpression("[^\r]\n")));
  const std::string Direct = tessel::ImportToText(QFile::encodeName(Location).toStdString(), false);
  QCOMPARE(WithoutRunDetails(Saved), WithoutRunDetails(QByteArray::fromStdString(Direct)));
}

void TMainFormTest::cancelledDialogChangesNothing() {
  TWindow W;
  W.Form.Output()->setPlainText("kept");
  W.Form.CurrentUnitName = "Before";
  W.Form.CurrentFileName = "/tmp/before.pas";
  auto Answer = WhenModal<TVTSOAPImporter>([](TVTSOAPImporter* ADialog) {
    ADialog->findChild<QLineEdit*>("cbWSDLName")->setText(WeatherFolder + "/WeatherService.wsdl");
    ADialog->findChild<QPushButton*>("Button2")->click();
  });
  W.Form.FileOpen();
  QCOMPARE(W.Text(), QString("kept"));
  QCOMPARE(W.Form.CurrentUnitName, QString("Before"));
  QCOMPARE(W.Form.CurrentFileName, QString("/tmp/before.pas"));
  QCOMPARE(W.Errors, QStringList());
  QVERIFY(!W.Form.findChild<TVTSOAPImporter*>());
}

void TMainFormTest::failedImportKeepsEverything_data() {
  QTest::addColumn<QString>("file");
  QTest::addColumn<QByteArray>("content");
  QTest::addColumn<QString>("message");
  QTest::newRow("missing file") << "nope.wsdl" << QByteArray() << "nope.wsdl";
  QTest::newRow("malformed XML") << "broken.wsdl" << QByteArray("<definitions><types>") << "broken.wsdl";
  QTest::newRow("not a service description") << "plain.wsdl" << QByteArray("<root/>") << "definitions";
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
  if (!content.isEmpty()) WriteBytes(Path, content);
  TWindow W;
  W.Import(Copy("kept"));
  W.Form.Output()->appendPlainText("// edited");
  const QString Before = W.Text();
  W.Form.CurrentFileName = "/tmp/kept.pas";

  W.Import(Path);
  QCOMPARE(W.Errors.size(), 1);
  QVERIFY2(W.Errors.first().contains(message), qPrintable(W.Errors.first()));
  QCOMPARE(W.Text(), Before);
  QCOMPARE(W.Form.CurrentUnitName, QString("WeatherService"));
  QCOMPARE(W.Form.CurrentFileName, QString("/tmp/kept.pas"));
  QVERIFY(!W.Form.Importing());
}

void TMainFormTest::failedGenerationEmptiesTheText() {
  const QString Path = FDir.filePath("NoSoap.wsdl");
  WriteBytes(Path, "<definitions xmlns='http://schemas.xmlsoap.org/wsdl/' targetNamespace='urn:x'><types/></definitions>");
  TWindow W;
  W.Form.Output()->setPlainText("previous text");
  W.Form.CurrentUnitName = "Previous";
  W.Form.CurrentFileName = "/tmp/previous.pas";
  W.Import(Path);
  QCOMPARE(W.Errors, QStringList{"Soap Version Error"});
  QCOMPARE(W.Text(), QString());
  QCOMPARE(W.Form.CurrentUnitName, QString("NoSoap"));
  QCOMPARE(W.Form.CurrentFileName, QString());
}

void TMainFormTest::saveAsksOnceAfterEachImport() {
  const QString Location = Copy("saving");
  const QString First = FDir.filePath("first.pas"), Second = FDir.filePath("second.pas");
  TWindow W;
  W.Import(Location);
  QCOMPARE(W.Save(&TMainForm::FileSave, First), std::optional<QString>("WeatherService.pas"));
  QCOMPARE(W.SaveDialogs, 1);

  W.Form.Output()->appendPlainText("// typed by hand");
  QCOMPARE(W.Save(&TMainForm::FileSave, "unused"), std::nullopt);
  QCOMPARE(W.SaveDialogs, 1);
  QVERIFY(ReadBytes(First).endsWith("end.\r\n\r\n// typed by hand"));

  // A cancelled Save As changes nothing; a confirmed one becomes the target.
  QVERIFY(W.Save(&TMainForm::FileSaveAs, QString()).has_value());
  QCOMPARE(W.Form.CurrentFileName, First);
  QVERIFY(W.Save(&TMainForm::FileSaveAs, Second).has_value());
  QCOMPARE(W.Form.CurrentFileName, Second);
  QCOMPARE(ReadBytes(Second), ReadBytes(First));
  W.Form.Output()->appendPlainText("more");
  QCOMPARE(W.Save(&TMainForm::FileSave, "unused"), std::nullopt);
  QVERIFY(ReadBytes(Second).endsWith("\r\nmore"));
  QCOMPARE(W.SaveDialogs, 3);

  // A new import makes the next Save ask again; cancelling it writes nothing.
  W.Import(Location);
  QVERIFY(W.Form.CurrentFileName.isEmpty());
  QCOMPARE(W.Save(&TMainForm::FileSave, QString()), std::optional<QString>("WeatherService.pas"));
  QVERIFY(W.Form.CurrentFileName.isEmpty());
  QVERIFY(ReadBytes(Second).endsWith("\r\nmore"));
}

void TMainFormTest::saveBeforeAnyImport() {
  TWindow W;
  W.Form.Output()->setPlainText(QString::fromUtf8("hand\ntypé"));
  const QString Target = FDir.filePath("hand.pas");
  QCOMPARE(W.Save(&TMainForm::FileSave, Target), std::optional<QString>(".pas"));
  QCOMPARE(ReadBytes(Target), QByteArray("hand\r\ntyp\xC3\xA9"));
}

void TMainFormTest::saveErrorKeepsChosenFile() {
  TWindow W;
  W.Form.Output()->setPlainText("text");
  const QString Target = FDir.filePath("no-such-folder/unit.pas");
  W.Save(&TMainForm::FileSave, Target);
  QCOMPARE(W.Errors.size(), 1);
  QVERIFY2(W.Errors.first().contains(Target), qPrintable(W.Errors.first()));
  QCOMPARE(W.Form.CurrentFileName, Target);
  QVERIFY(!QFile::exists(Target));
  QVERIFY(QDir(FDir.filePath("no-such-folder")).isEmpty() || !QDir(FDir.filePath("no-such-folder")).exists());
}

void TMainFormTest::find_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("search");
  // One entry per press of Find Next: the selection's start, a message, or
  // "reopen" for Edit > Find between presses.
  QTest::addColumn<QStringList>("presses");
  const QString Further = "There are no further occurences of \"abc\" .";
  QTest::newRow("twice, then none, then again")
      << "abc xyz abc\n" << "abc" << QStringList{"0", "8", Further, "0", "8"};
  QTest::newRow("not at all") << "xyz" << "abc" << QStringList{"Could not find \"abc\" .", "Could not find \"abc\" ."};
  QTest::newRow("case-sensitive") << "ABC Abc abc" << "abc" << QStringList{"8", Further};
  QTest::newRow("no other case") << "ABC" << "abc" << QStringList{"Could not find \"abc\" ."};
  QTest::newRow("across lines") << "one\r\ntwo abc\nabc" << "abc" << QStringList{"8", "12", Further};
  QTest::newRow("Edit > Find starts at the top") << "abc abc" << "abc" << QStringList{"0", "reopen", "0", "4"};
  QTest::newRow("overlapping") << "aaaa" << "aa" << QStringList{"0", "2", "There are no further occurences of \"aa\" ."};
}

void TMainFormTest::find() {
  QFETCH(QString, text);
  QFETCH(QString, search);
  QFETCH(QStringList, presses);
  TWindow W;
  W.Form.Output()->setPlainText(text);
  W.Form.Find1Click();
  QVERIFY(W.Form.FindDialog()->isVisible());
  QVERIFY(!W.Form.FindDialog()->isModal());
  for (const QString& Expected : presses) {
    if (Expected == "reopen") {
      W.Form.Find1Click();
      continue;
    }
    QCOMPARE(W.FindNext(search), Expected);
  }
  QVERIFY(W.Form.FindDialog()->isVisible());
}

void TMainFormTest::webImportUsesCredentials() {
  tessel::TestServer Server(WeatherServer());
  const QString Url = QString::fromStdString(Server.Url("/auth/basic/WeatherService.wsdl"));
  auto Credentials = [](QString AUser, QString APassword) {
    return [AUser, APassword](TVTSOAPImporter* ADialog) {
      ADialog->findChild<QLineEdit*>("eUsername")->setText(AUser);
      ADialog->findChild<QLineEdit*>("ePassword")->setText(APassword);
    };
  };
  TWindow W;
  W.Import(Url, Credentials("alice", "wrong"));
  QCOMPARE(W.Errors.size(), 1);
  QVERIFY(W.Text().isEmpty());
  QVERIFY(!W.Errors.first().contains("wrong"));

  W.Import(Url, Credentials("alice", "s3cret"));
  QCOMPARE(W.Errors.size(), 1);
  QCOMPARE(W.Form.CurrentUnitName, QString("WeatherService"));
  QVERIFY(W.Text().contains("unit WeatherService;"));
}

void TMainFormTest::webImportUsesProxy() {
  // The server answers proxy requests too: the made-up host is reached only through it.
  tessel::TestServer Server(WeatherServer());
  const QString Proxy = QString::fromStdString(Server.Url(""));
  TWindow W;
  W.Import("http://weather.invalid/WeatherService.wsdl", [Proxy](TVTSOAPImporter* ADialog) {
    ADialog->findChild<QLineEdit*>("Edit4")->setText(" " + Proxy + " ");
  });
  QCOMPARE(W.Errors, QStringList());
  QVERIFY(W.Text().contains("unit WeatherService;"));
}

void TMainFormTest::cancelStopsTransfer() {
  tessel::TestServer Server(WeatherServer());
  const QString Url = QString::fromStdString(Server.Url("/hang"));
  TWindow W;
  W.Form.ProgressDelayMs = 0;
  W.Form.Output()->setPlainText("kept");
  W.Form.CurrentUnitName = "Before";
  W.Form.CurrentFileName = "/tmp/before.pas";

  QString Shown;
  auto Cancel = WhenModal<TImportProgress>([&](TImportProgress* AProgress) {
    QTRY_VERIFY(!AProgress->Document().isEmpty());
    Shown = AProgress->Document();
    QVERIFY(W.Form.StatusLine()->currentMessage().contains(Shown));
    QTest::mouseClick(AProgress->findChild<QPushButton*>("bCancel"), Qt::LeftButton);
  });
  QElapsedTimer Clock;
  Clock.start();
  W.Import(Url);
  QVERIFY2(Clock.elapsed() < 10000, "the transfer was not stopped");
  QCOMPARE(Shown, Url);
  QCOMPARE(W.Errors, QStringList());
  QCOMPARE(W.Text(), QString("kept"));
  QCOMPARE(W.Form.CurrentUnitName, QString("Before"));
  QCOMPARE(W.Form.CurrentFileName, QString("/tmp/before.pas"));
  QVERIFY(!W.Form.Importing());
  QVERIFY(W.Form.StatusLine()->currentMessage().isEmpty());
}

void TMainFormTest::closingDuringImportStopsItFirst() {
  tessel::TestServer Server(WeatherServer());
  TWindow W;
  W.Form.ProgressDelayMs = 0;
  bool Refused = false;
  auto Close = WhenModal<TImportProgress>([&](TImportProgress*) { Refused = !W.Form.close(); });
  W.Import(QString::fromStdString(Server.Url("/hang")));
  QVERIFY(Refused);
  QVERIFY(!W.Form.isVisible());
  QCOMPARE(W.Errors, QStringList());
}

void TMainFormTest::soapVersionChoiceReachesImporter_data() {
  QTest::addColumn<QString>("radio");
  QTest::addColumn<bool>("soap12");
  QTest::newRow("page 2 not visited") << "" << false;
  QTest::newRow("SOAP 1.1") << "rbSOAP11" << false;
  QTest::newRow("SOAP 1.2") << "rbSOAP12" << true;
}

void TMainFormTest::soapVersionChoiceReachesImporter() {
  QFETCH(QString, radio);
  QFETCH(bool, soap12);
  TWindow W;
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
  QVERIFY(QDir::setCurrent(Here.path()));
  TWindow W;
  W.Form.DebugSwitch = on;
  W.Import(Copy("debug"));
  QVERIFY(QDir::setCurrent(Before));
  QCOMPARE(W.Errors, QStringList());
  const QStringList Files = QDir(Here.path()).entryList(QDir::Files, QDir::Name);
  QCOMPARE(Files.size(), on ? 2 : 0);
  if (on) {
    QVERIFY(QRegularExpression("^tessel_c\\d{14}\\.xml$").match(Files[0]).hasMatch());
    QVERIFY(QRegularExpression("^tessel_d\\d{14}\\.xml$").match(Files[1]).hasMatch());
  }
}

void TMainFormTest::warningsAreCountedAndListed() {
  const QString Schema = FDir.filePath("choice.xsd");
  QFile F(Schema);
  QVERIFY(F.open(QIODevice::WriteOnly));
  F.write(R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema">
  <xs:complexType name="T"><xs:choice><xs:element name="A" type="xs:int"/></xs:choice></xs:complexType>
  <xs:complexType name="U"><xs:sequence><xs:any/></xs:sequence></xs:complexType>
</xs:schema>)");
  F.close();
  TWindow W;
  W.Import(Schema);
  QCOMPARE(W.Errors, QStringList());
  QVERIFY(W.Form.WarningsButton()->isVisible());
  QCOMPARE(W.Form.WarningsButton()->text(), QString("2 warnings"));
  W.Form.WarningsButton()->click();
  QVERIFY(W.Form.WarningsWindow()->isVisible());
  QCOMPARE(W.Form.WarningsWindow()->findChild<QPlainTextEdit*>("WarningsList")->toPlainText(),
           Schema + ":2:28: warning: xs:choice skipped; its element 'A' is not a field of class T; --full-content declares them\n" +
               Schema + ":3:41: warning: xs:any skipped; class U has no field for the elements it allows");

  W.Import(Copy("no-warnings"));
  QVERIFY(!W.Form.WarningsButton()->isVisible());
  QVERIFY(!W.Form.WarningsWindow()->isVisible());
}

QTEST_MAIN(TMainFormTest)
#include "mainform_test.moc"
