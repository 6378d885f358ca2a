/*
 * Runs import steps on a worker thread while the GUI keeps its event loop going. The helper's
 * cancel flag and document-loading callback are tied to a progress window, and each callback is
 * queued onto this object's thread so widgets are touched only there. Exec waits ProgressDelayMs
 * before showing the window, so short imports show none. It returns only after the worker has
 * ended, rethrowing in the caller whatever the steps threw.
 */
#include "ImportRun.h"

#include "ImportProgress.h"
#include "PrintableText.h"
#include "WSDLHelper.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <thread>

TImportRun::TImportRun(tessel::TWSDLHelper& AHelper, QWidget* AOwner, Qt::WindowModality AModality)
    : FHelper(AHelper), FProgress(std::make_unique<TImportProgress>(FCancel, AOwner)) {
  FProgress->setWindowModality(AModality);
  // Retrieval is given the flag the progress window sets, so Cancel reaches the download; the
  // destructor takes it back.
  FHelper.Retrieval().Cancel = &FCancel;
  // Runs on the worker thread; the text is copied into the queued call because AShown does not
  // outlive this call.
  FHelper.OnDocumentLoading = [this](const std::string& AShown) {
    QMetaObject::invokeMethod(
        this,
        [this, Shown = QString::fromStdString(AShown)] {
          FProgress->SetDocument(Shown);
          emit DocumentLoading(Shown);
        },
        Qt::QueuedConnection);
  };
}

TImportRun::~TImportRun() {
  // The helper can outlive this run, and the callback captures this.
  FHelper.OnDocumentLoading = nullptr;
  FHelper.Retrieval().Cancel = nullptr;
}

void TImportRun::Building() {
  // Queued like the document updates, so it is shown after every one posted before it.
  QMetaObject::invokeMethod(
      this,
      [this] {
        FProgress->SetBuilding();
        emit BuildingUnit();
      },
      Qt::QueuedConnection);
}

void TImportRun::Cancel() { FProgress->reject(); }

// Low in its owner's window, centred: the top, where a find window stands,
// stays in view.
void TImportRun::PlaceProgress() {
  const QWidget* Owner = FProgress->parentWidget();
  // A window moved already, by the user or by code, keeps its place.
  if (!Owner || FProgress->testAttribute(Qt::WA_Moved)) return;
  FProgress->adjustSize();
  const QRect Area = Owner->window()->frameGeometry();
  // The owner's frame minus its client height approximates the progress window's own title bar.
  const int Height = FProgress->height() + (Owner->window()->frameGeometry().height() - Owner->window()->height());
  // Example: owner frame top 100, height 800, bottom 899, Height 150: 899 - 150 - 100 = 649. The
  // max keeps the window below the owner's top when the owner is short.
  const int Top = std::max(Area.top(), Area.bottom() - Height - Area.height() / 8);
  FProgress->move(Area.center().x() - FProgress->width() / 2, Top);
}

void TImportRun::Exec(const std::function<void()>& ASteps) {
  struct TRunning {
    bool& Flag;
    // Holds FRunning true for as long as Exec runs, and resets it even when an exception is
    // rethrown.
    explicit TRunning(bool& AFlag) : Flag(AFlag) { Flag = true; }
    ~TRunning() { Flag = false; }
  } Running(FRunning);

  std::exception_ptr Error;
  // Written by the worker and read here, hence atomic.
  std::atomic<bool> Done{false};
  QEventLoop Loop;
  std::jthread Worker([&] {
    try {
      ASteps();
    } catch (...) {
      Error = std::current_exception();
    }
    Done = true;
    // Queued to the loop's thread; a quit posted before Loop.exec starts is handled once it runs,
    // so it is not lost.
    QMetaObject::invokeMethod(&Loop, &QEventLoop::quit, Qt::QueuedConnection);
  });
  // A timer of this call's own: a plug-in library may be unloaded after it.
  QTimer Delay;
  Delay.setSingleShot(true);
  QObject::connect(&Delay, &QTimer::timeout, &Loop, &QEventLoop::quit);
  Delay.start(ProgressDelayMs);
  // During the delay no clicks or keys are handled; the wait ends when the worker finishes or the
  // timer fires.
  Loop.exec(QEventLoop::ExcludeUserInputEvents);
  if (!Done) {
    PlaceProgress();
    // From here Loop.exec handles user input, so Cancel can be pressed; the loop runs again until
    // Done, whichever quit ended it.
    FProgress->show();
    // Above the windows of its owner that are up already (Find).
    FProgress->raise();
    while (!Done) Loop.exec();
    FProgress->hide();
  }
  // The worker captures this frame's locals by reference, so it must end before they do.
  Worker.join();
  // What the worker announced and was not shown yet is over.
  QCoreApplication::removePostedEvents(this, QEvent::MetaCall);
  // The steps' own exception reaches the caller on the GUI thread.
  if (Error) std::rethrow_exception(Error);
}

// AError must not be null. The first matching catch clause wins, and anything not derived from
// std::exception becomes "Unknown error".
QString ImportErrorText(const std::exception_ptr& AError) {
  try {
    std::rethrow_exception(AError);
  } catch (const tessel::ENotADescription& E) {
    return ShownText(E.what()) +
           QStringLiteral(" A WSDL 1.1 service description or an XML Schema was expected.");
  } catch (const tessel::ECertificateNotTrusted& E) {
    // A server whose certificate comes from a private CA: how to trust it.
    return ShownText(E.what()) +
           QStringLiteral(" To trust the server's CA, name its file under TLS on the importer's second page, "
                          "or in SSL_CERT_FILE.");
  } catch (const std::exception& E) {
    return ShownText(E.what());
  } catch (...) {
    return QStringLiteral("Unknown error");
  }
}

// Shared by every message this code shows, so raw error text passes through PrintableText first.
QString ShownText(std::string_view AText) {
  return QString::fromStdString(tessel::PrintableText(AText));
}
