// The host's window with a real wizard library: the gallery, a wizard run that
// opens the new module, and a failure shown to the user.
#include "DialogAnswerer.h"
#include "GuiTest.h"
#include "HostWindow.h"
#include "WizardLibrary.h"

#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <memory>

using namespace tessel::host;

namespace {

struct THost {
  ToolsAPI::TInterfacePtr<TIDEServices> Services =
      ToolsAPI::MakeInterfaced<TIDEServices>(ToolsAPI::IDEVersions.back());
  TWizardLibrary Library;
  std::unique_ptr<THostWindow> Window;

  THost() {
    Library.Load(TESSEL_WIZARD_LIBRARY, *Services);
    Window = std::make_unique<THostWindow>(*Services, QStringLiteral("library"));
    Services->OnModuleCreated = [this](TNewModule& M) { Window->AddModule(M); };
  }
  ~THost() {
    Services->OnModuleCreated = nullptr;
    Window.reset();
    Library.Unload();
  }
  QTreeWidget* Gallery() const { return Window->findChild<QTreeWidget*>(QStringLiteral("Gallery")); }
  QTabWidget* Modules() const { return Window->findChild<QTabWidget*>(QStringLiteral("Modules")); }

  // Chooses the wizard in the gallery with the dialog answered.
  QString Run(const TDialogAnswer& AAnswer) {
    TDialogAnswerer Answerer(AAnswer);
    Answerer.Start();
    QTreeWidgetItem* Item = Gallery()->topLevelItem(0)->child(0);
    emit Gallery()->itemActivated(Item, 0);
    Answerer.Stop();
    return Answerer.Error();
  }
};

}  // namespace

class HostWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void galleryShowsTheWizardOnItsPage() {
    THost H;
    QTreeWidget* G = H.Gallery();
    QVERIFY(G);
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
    QCOMPARE(H.Modules()->tabText(0), QStringLiteral("WeatherService.pas *"));
    auto* Editor = qobject_cast<QPlainTextEdit*>(H.Modules()->widget(0));
    QVERIFY(Editor);
    QVERIFY2(tessel::DrawnMonospaced(Editor), qPrintable(tessel::CharacterWidths(Editor)));
    const QString Text = Editor->toPlainText();
    QVERIFY(Text.startsWith(QStringLiteral("// *****")));
    QVERIFY(Text.contains(QStringLiteral("\nunit WeatherService;\n")));
    QVERIFY(Text.trimmed().endsWith(QStringLiteral("end.")));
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
