// One import's steps run on a worker thread, so that the windows stay painted
// and usable, with a progress window that names the document being read and
// stops the import. Shared by the desktop program and the IDE wizard.
#pragma once

#include <QObject>
#include <QString>
#include <Qt>

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <string>

namespace tessel {
class TWSDLHelper;
}

class QWidget;
class TImportProgress;

class TImportRun : public QObject {
  Q_OBJECT

 public:
  // Hooks into AHelper while the run exists: its transfers stop when the run
  // is cancelled, and each document it starts reading is announced.
  TImportRun(tessel::TWSDLHelper& AHelper, QWidget* AOwner, Qt::WindowModality AModality);
  ~TImportRun() override;

  // How long the steps may run before the progress window appears. Until
  // then input waits, so that a short import behaves like a blocking one.
  int ProgressDelayMs = 400;

  // Runs ASteps on a worker thread and returns once they have ended; what
  // they threw is thrown here.
  void Exec(const std::function<void()>& ASteps);
  // Called by the steps, on the worker, once every document is read.
  void Building();
  // Asks the import to stop, as Cancel in the progress window does.
  void Cancel();
  bool Cancelled() const { return FCancel; }
  bool Running() const { return FRunning; }
  TImportProgress* Progress() const { return FProgress.get(); }

 signals:
  void DocumentLoading(const QString& ALocation);
  void BuildingUnit();

 private:
  void PlaceProgress();

  tessel::TWSDLHelper& FHelper;
  std::atomic<bool> FCancel{false};
  bool FRunning = false;
  std::unique_ptr<TImportProgress> FProgress;
};

// An import's error as the front ends show it: the engine's message (which
// names the document), with what was expected added where it says what was
// not found, and how to trust a certificate that did not verify; on one line,
// as ShownText gives it.
QString ImportErrorText(const std::exception_ptr& AError);

// Text that came from a service description or a server (a name, a location,
// a warning) as a list or a message box shows it: one line, control
// characters and line breaks escaped.
QString ShownText(std::string_view AText);
