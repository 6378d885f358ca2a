// The host's window with a real wizard library: the gallery, a wizard run that
// opens the new module with its warnings, a failure shown to the user, and a
// slow import that shows its progress and stops.
#include "DialogAnswerer.h"
#include "GuiTest.h"
#include "HostWindow.h"
#include "TestServer.h"
#include "TestSupport.h"
#include "WizardLibrary.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <filesystem>
#include <functional>
#include <memory>

using namespace tessel::host;

namespace {

// Services is declared first, so it is built before Library and Window and destroyed after them.
struct THost {
  // The host is built for the last entry of IDEVersions.
  ToolsAPI::TInterfacePtr<TIDEServices> Services =
      ToolsAPI::MakeInterfaced<TIDEServices>(ToolsAPI::IDEVersions.back());
  TWizardLibrary Library;
  std::unique_ptr<THostWindow> Window;

  // Setup order: the library is loaded into Services before the window is created from those
  // services, then the window is connected and shown.
  THost() {
    Library.Load(TESSEL_WIZARD_LIBRARY, *Services);
    Window = std::make_unique<THostWindow>(*Services, QStringLiteral("library"));
    Window->Connect();
    Window->show();
  }
  // Teardown reverses the setup: the window is disconnected and destroyed before the library is
  // unloaded.
  ~THost() {
    Window->Disconnect();
    Window.reset();
    Library.Unload();
  }
  // These lookups go by object name and give nullptr when no child has that name.
  QTreeWidget* Gallery() const { return Window->findChild<QTreeWidget*>(QStringLiteral("Gallery")); }
  QTabWidget* Modules() const { return Window->findChild<QTabWidget*>(QStringLiteral("Modules")); }

  QTreeWidget* Messages() const { return Window->findChild<QTreeWidget*>(QStringLiteral("Messages")); }

  // Chooses the wizard in the gallery; AAnswer is called with each modal
  // window that comes up (once each) and answers it.
  void RunAnswering(const std::function<void(QWidget*)>& AAnswer) {
    // Answered holds the last modal window handled, so a window still up on the next tick is not
    // answered twice.
    QWidget* Answered = nullptr;
    // The timer can fire only while an event loop runs, which here means inside the modal loops
    // that the wizard opens during the emit below.
    QTimer Poll;
    QObject::connect(&Poll, &QTimer::timeout, [&] {
      QWidget* Modal = QApplication::activeModalWidget();
      // The import progress window is skipped because it is modal but has no answer to give.
      if (!Modal || Modal == Answered || !Modal->isVisible() || Modal->objectName() == "ImportProgress") return;
      Answered = Modal;
      AAnswer(Modal);
    });
    Poll.start(10);
    tessel::TModalWatchdog Watchdog(10);
    // Emitting itemActivated on the first wizard of the first page chooses it as a user's
    // activation would, and returns only when the run is over.
    emit Gallery()->itemActivated(Gallery()->topLevelItem(0)->child(0), 0);
  }

  // Chooses the wizard in the gallery with the dialog answered.
  QString Run(const TDialogAnswer& AAnswer) {
    // The answerer is started before the wizard opens its dialog and stopped after the run; an
    // empty error means every window came up as expected.
    TDialogAnswerer Answerer(AAnswer);
    Answerer.Start();
    QTreeWidgetItem* Item = Gallery()->topLevelItem(0)->child(0);
    emit Gallery()->itemActivated(Item, 0);
    Answerer.Stop();
    return Answerer.Error();
  }
};

// A server of the weather example's files.
tessel::TestServer::Options WeatherServer() {
  tessel::TestServer::Options Options;
  // Served paths such as "/hang" and "/auth/basic/WeatherService.wsdl" are the ones the tests ask
  // for.
  Options.Root = TESSEL_SOURCE_DIR "/examples/weather";
  return Options;
}

// The wizard's progress window (a window of the library's own), once it is up.
QWidget* ShownProgress() {
  // All top-level widgets are searched because the progress window is not a child of the host
  // window; nullptr until one is visible.
  for (QWidget* W : QApplication::topLevelWidgets()) {
    if (W->objectName() == QLatin1String("ImportProgress") && W->isVisible()) return W;
  }
  return nullptr;
}

// Same search by object name, without the wait for an ImportProgress window.
bool AnyVisible(const char* AName) {
  for (QWidget* W : QApplication::topLevelWidgets()) {
    if (W->objectName() == QLatin1String(AName) && W->isVisible()) return true;
  }
  return false;
}

}  // namespace

class HostWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void galleryShowsTheWizardOnItsPage() {
    THost H;
    QTreeWidget* G = H.Gallery();
    QVERIFY(G);
    // One page holding one wizard; columns 0, 1 and 2 carry the name, author and comment.
    QCOMPARE(G->topLevelItemCount(), 1);
    QTreeWidgetItem* Page = G->topLevelItem(0);
    QCOMPARE(Page->text(0), QStringLiteral("Vantor"));
    QCOMPARE(Page->childCount(), 1);
    QTreeWidgetItem* Item = Page->child(0);
    QCOMPARE(Item->text(0), QStringLiteral("ZovideDize Wizard"));
    QCOMPARE(Item->text(1), QStringLiteral("VANTOR Software"));
    QCOMPARE(Item->text(2), QStringLiteral("VANTOR Software, Wsdl import wizard"));
    QVERIFY(!Item->icon(0).isNull());
    QVERIFY(Item->flags() & Qt::ItemIsEnabled);
  }

  void choosingTheWizardOpensTheNewUnsavedModule() {
    THost H;
    TDialogAnswer A;
    A.Location = QStringLiteral(TESSEL_SOURCE_DIR "/examples/weather/WeatherService.wsdl");
    QCOMPARE(H.Run(A), QString());
    QCOMPARE(H.Modules()->count(), 1);
    // The " *" after the file name marks the module as not saved yet.
    QCOMPARE(H.Modules()->tabText(0), QStringLiteral("WeatherService.pas *"));
    auto* Editor = qobject_cast<QPlainTextEdit*>(H.Modules()->widget(0));
    QVERIFY(Editor);
    // On failure the message lists the drawn character widths.
    QVERIFY2(tessel::DrawnMonospaced(Editor), qPrintable(tessel::CharacterWidths(Editor)));
    const QString Text = Editor->toPlainText();
    QVERIFY(Text.startsWith(QStringLiteral("// *****")));
    QVERIFY(Text.contains(QStringLiteral("\nunit WeatherService;\n")));
    QVERIFY(Text.trimmed().endsWith(QStringLiteral("end.")));
  }

  void warningsAreListedInTheHostsMessages() {
    tessel::TempDir D;
    const std::string Schema = D.Write(
        "choice.xsd", "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">\n"
                      "  <xs:complexType name=\"T\"><xs:choice/></xs:complexType>\n</xs:schema>\n");
    THost H;
    // The messages pane stays hidden until a run reports something.
    QVERIFY(!H.Messages()->isVisible());
    TDialogAnswer A;
    A.Location = QString::fromStdString(Schema);
    QCOMPARE(H.Run(A), QString());
    QCOMPARE(H.Modules()->count(), 1);
    QVERIFY(H.Messages()->isVisible());
    QCOMPARE(H.Messages()->topLevelItemCount(), 1);
    const QTreeWidgetItem* Item = H.Messages()->topLevelItem(0);
    QCOMPARE(Item->text(0), QStringLiteral("choice.xsd"));
    // The column shows only the file name; its tooltip gives the full path.
    QCOMPARE(Item->toolTip(0), QString::fromStdString(Schema));
    QCOMPARE(Item->text(1), QStringLiteral("2"));
    QCOMPARE(Item->text(2), QStringLiteral("28"));
    QCOMPARE(Item->text(3), QStringLiteral("[warning] xs:choice skipped; its content is not part of class T"));

    // The next run starts a new list.
    A.Location = QStringLiteral(TESSEL_SOURCE_DIR "/examples/weather/WeatherService.wsdl");
    QCOMPARE(H.Run(A), QString());
    // The second run adds a second tab and clears the earlier warning.
    QCOMPARE(H.Modules()->count(), 2);
    QCOMPARE(H.Messages()->topLevelItemCount(), 0);
  }

  // A server that never answers: the host stays live, the progress window
  // names the document, and Cancel stops the transfer and creates nothing.
  void slowImportShowsProgressAndCancelStopsIt() {
    tessel::TestServer Server(WeatherServer());
    const QString Url = QString::fromStdString(Server.Url("/hang"));
    THost H;
    int Ticks = 0;
    QTimer Clock;
    // Clock counts ticks on the GUI thread; if it keeps counting while the import waits, the
    // host's event loop is still running.
    QObject::connect(&Clock, &QTimer::timeout, [&] { ++Ticks; });
    Clock.start(20);

    QString Label;
    bool DialogGone = false, Modal = false;
    int TicksWhileWaiting = 0;
    QElapsedTimer Waited;
    Waited.start();
    QTimer Watch;
    // Watch polls every 20 ms for the progress window and gives up after 10 s, which leaves Label
    // empty so the comparison below fails.
    QObject::connect(&Watch, &QTimer::timeout, [&] {
      QWidget* Progress = ShownProgress();
      if (!Progress && Waited.elapsed() < 10000) return;
      Watch.stop();
      if (!Progress) return;
      auto* Document = Progress->findChild<QLabel*>(QStringLiteral("lDocument"));
      if (Document->text().isEmpty()) {
        // start() without an interval keeps the 20 ms period.
        Watch.start();  // the document is named in a moment
        return;
      }
      Label = Document->text();
      Modal = Progress->isModal();
      // The importer dialog is expected to be hidden while the progress window is up.
      DialogGone = !AnyVisible("VTSOAPImporter");
      // The host's own timers go on while the import waits.
      const int Start = Ticks;
      // qWaitFor runs the event loop inside this slot for up to 10 s until three ticks have
      // passed; its result is ignored because the count is checked after the run.
      static_cast<void>(QTest::qWaitFor([&] { return Ticks - Start >= 3; }, 10000));  // counted below
      TicksWhileWaiting = Ticks - Start;
      Progress->findChild<QPushButton*>(QStringLiteral("bCancel"))->click();
    });
    Watch.start(20);

    TDialogAnswer A;
    A.Location = Url;
    // Cancel ends the run without an error from the answerer, and no module is opened.
    QCOMPARE(H.Run(A), QString());
    QCOMPARE(Label, QStringLiteral("Reading ") + Url);
    QVERIFY(Modal);
    QVERIFY(DialogGone);
    QVERIFY2(TicksWhileWaiting >= 3, qPrintable(QString::number(TicksWhileWaiting)));
    QCOMPARE(H.Modules()->count(), 0);
    QVERIFY(!ShownProgress());
  }

  // What was typed comes back in the next run, also after a failure; the
  // password does not.
  void theNextRunStartsWithWhatWasTyped() {
    THost H;
    TDialogAnswer A;
    A.Location = QStringLiteral("/nonexistent/Missing.wsdl");
    A.Username = QStringLiteral("me");
    A.Password = QStringLiteral("secret");
    A.Soap = QStringLiteral("1.2");
    // This run fails on the missing file; only what the dialog keeps from it matters here.
    H.Run(A);
    QCOMPARE(H.Modules()->count(), 0);
    QString Location, User, Password;
    bool Soap12 = false;
    // The second run only reads the fields back and then clicks Button2; the password typed in the
    // first run is expected to be empty.
    H.RunAnswering([&](QWidget* AModal) {
      Location = AModal->findChild<QLineEdit*>(QStringLiteral("cbWSDLName"))->text();
      User = AModal->findChild<QLineEdit*>(QStringLiteral("eUsername"))->text();
      Password = AModal->findChild<QLineEdit*>(QStringLiteral("ePassword"))->text();
      Soap12 = AModal->findChild<QRadioButton*>(QStringLiteral("rbSOAP12"))->isChecked();
      AModal->findChild<QPushButton*>(QStringLiteral("Button2"))->click();
    });
    QCOMPARE(Location, QStringLiteral("/nonexistent/Missing.wsdl"));
    QCOMPARE(User, QStringLiteral("me"));
    QCOMPARE(Password, QString());
    QVERIFY(Soap12);
  }

  // A server that wants a user name and password gets them asked for.
  void aServerAskingForCredentialsGetsThemAskedFor() {
    tessel::TestServer Server(WeatherServer());
    const QString Url = QString::fromStdString(Server.Url("/auth/basic/WeatherService.wsdl"));
    THost H;
    QStringList Seen;
    // Seen records each modal window in order: the importer comes up first, the credentials dialog
    // second.
    H.RunAnswering([&](QWidget* AModal) {
      Seen << AModal->objectName();
      if (AModal->objectName() == QLatin1String("VTSOAPImporter")) {
        // Button1 goes on with the URL typed into the location field.
        AModal->findChild<QLineEdit*>(QStringLiteral("cbWSDLName"))->setText(Url);
        AModal->findChild<QPushButton*>(QStringLiteral("Button1"))->click();
      } else if (AModal->objectName() == QLatin1String("CredentialsDialog")) {
        AModal->findChild<QLineEdit*>(QStringLiteral("eUsername"))->setText(QStringLiteral("alice"));
        AModal->findChild<QLineEdit*>(QStringLiteral("ePassword"))->setText(QStringLiteral("s3cret"));
        AModal->findChild<QPushButton*>(QStringLiteral("bOk"))->click();
      }
    });
    QCOMPARE(Seen, QStringList({"VTSOAPImporter", "CredentialsDialog"}));
    QCOMPARE(H.Modules()->count(), 1);
    QCOMPARE(H.Modules()->tabText(0), QStringLiteral("WeatherService.pas *"));
  }

  // Leaving the host with a module not saved asks first; Save As has its key.
  void closingWithAnUnsavedModuleAsks() {
    tessel::TempDir D;
    THost H;
    auto* SaveAs = H.Window->findChild<QAction*>(QStringLiteral("SaveModuleAsItem"));
    QVERIFY(SaveAs);
    // Save As must be bound to Ctrl+Shift+S.
    QCOMPARE(SaveAs->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+S")));
    TDialogAnswer A;
    A.Location = QStringLiteral(TESSEL_SOURCE_DIR "/examples/weather/WeatherService.wsdl");
    QCOMPARE(H.Run(A), QString());
    // First round: Cancel keeps the window open and close() gives false; second round: Save writes
    // the module and close() gives true.
    for (const auto Answer : {QMessageBox::Cancel, QMessageBox::Save}) {
      QString Asked;
      QTimer Poll;
      QObject::connect(&Poll, &QTimer::timeout, [&] {
        QWidget* Modal = QApplication::activeModalWidget();
        // Asked being empty makes each round answer the question box only once.
        if (auto* Box = qobject_cast<QMessageBox*>(Modal); Box && Asked.isEmpty()) {
          Asked = Box->text();
          Box->button(Answer)->click();
        } else if (auto* Chooser = qobject_cast<QFileDialog*>(Modal)) {
          // The file chooser of the Save round gets a path in the temporary folder.
          tessel::AnswerFileDialog(Chooser, QString::fromStdString((D.Path() / "WeatherService.pas").string()));
        }
      });
      Poll.start(10);
      tessel::TModalWatchdog Watchdog(10);
      const bool Closed = H.Window->close();
      QCOMPARE(Asked, QStringLiteral("The module WeatherService.pas is not saved. Save it before closing?"));
      QCOMPARE(Closed, Answer == QMessageBox::Save);
    }
    QVERIFY(std::filesystem::exists(D.Path() / "WeatherService.pas"));
    // Once saved, the tab loses its " *".
    QCOMPARE(H.Modules()->tabText(0), QStringLiteral("WeatherService.pas"));
    // Saved, it closes without a question.
    H.Window->show();
    QVERIFY(H.Window->close());
  }

  void failureIsShownToTheUserAndOpensNothing() {
    THost H;
    TDialogAnswer A;
    A.Location = QStringLiteral("/nonexistent/Missing.wsdl");
    // The error box is the second modal window; the answerer closes it and says so.
    QCOMPARE(H.Run(A), QStringLiteral("unexpected window \"ZovideDize Wizard\" closed"));
    QCOMPARE(H.Modules()->count(), 0);
  }
};

TESSEL_GUI_TEST_MAIN(HostWindowTest)
#include "host_window_test.moc"
