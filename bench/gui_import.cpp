// How long the desktop program's window stops answering while it imports.
//
//   tessel_gui_bench LOCATION [RUNS]
//
// editor: the unit of LOCATION put into the text area RUNS times each way, in
// turn: set on the window's thread (setPlainText: the thread is busy for all
// of it), or laid out and coloured on a worker (NewDocument) and then shown
// (SetDocument: the window's thread is busy only for that).
// window: File > Open's import of LOCATION (OpenLocation) RUNS times: its
// whole time, and the longest the window's thread went without running a
// 5 ms timer, which is how long menus and repaints waited.
// Medians in milliseconds.
#include "Main.h"
#include "PascalEditor.h"
#include "WSDLHelper.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTextDocument>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

double Median(std::vector<double> AValues) {
  std::sort(AValues.begin(), AValues.end());
  return AValues.empty() ? 0 : AValues[AValues.size() / 2];
}

// The longest time between two ticks of a 5 ms timer while it runs.
class TStallMeter {
 public:
  TStallMeter() {
    QObject::connect(&FTimer, &QTimer::timeout, [this] {
      FLongest = std::max(FLongest, FSince.nsecsElapsed() / 1e6);
      FSince.restart();
    });
    FSince.start();
    FTimer.start(5);
  }
  double Longest() {
    FLongest = std::max(FLongest, FSince.nsecsElapsed() / 1e6);
    return FLongest;
  }

 private:
  QTimer FTimer;
  QElapsedTimer FSince;
  double FLongest = 0;
};

double Ms(const QElapsedTimer& AClock) { return AClock.nsecsElapsed() / 1e6; }

}  // namespace

int main(int argc, char* argv[]) {
  QApplication Application(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: tessel_gui_bench LOCATION [RUNS]\n");
    return 2;
  }
  const std::string Location = argv[1];
  const int Runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;

  tessel::TWSDLHelper Helper;
  Helper.LoadWSDL(Location);
  Helper.Combine();
  Helper.TransformSchemas();
  QString Unit = QString::fromUtf8(Helper.GeneratePasText());
  Unit.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  std::printf("%s: unit of %lld characters\n", Location.c_str(), static_cast<long long>(Unit.size()));

  std::vector<double> OnThread, Shown, Worker;
  for (int Run = 0; Run < Runs; ++Run) {
    {
      tessel::widgets::TPascalEditor Editor;
      Editor.resize(800, 600);
      Editor.show();
      QElapsedTimer Clock;
      Clock.start();
      Editor.setPlainText(Unit);
      QApplication::processEvents();
      OnThread.push_back(Ms(Clock));
    }
    {
      tessel::widgets::TPascalEditor Editor;
      Editor.resize(800, 600);
      Editor.show();
      QElapsedTimer Clock;
      Clock.start();
      std::unique_ptr<QTextDocument> Document;
      std::thread Build([&] { Document = Editor.NewDocument(Unit, Editor.font(), Editor.thread()); });
      Build.join();
      Worker.push_back(Ms(Clock));
      Clock.restart();
      Editor.SetDocument(std::move(Document));
      QApplication::processEvents();
      Shown.push_back(Ms(Clock));
    }
  }
  std::printf("editor: setPlainText on the window's thread %.0f ms; NewDocument on a worker %.0f ms, then "
              "SetDocument on the window's thread %.0f ms\n",
              Median(OnThread), Median(Worker), Median(Shown));

  std::vector<double> Whole, Stall;
  for (int Run = 0; Run < Runs; ++Run) {
    TMainForm Form;
    Form.OnErrorMessage = [](const QString& AMessage) { std::fprintf(stderr, "%s\n", qPrintable(AMessage)); };
    Form.show();
    QApplication::processEvents();
    TStallMeter Meter;
    QElapsedTimer Clock;
    Clock.start();
    Form.OpenLocation(QString::fromStdString(Location));
    QApplication::processEvents();
    Whole.push_back(Ms(Clock));
    Stall.push_back(Meter.Longest());
  }
  std::printf("window: import %.0f ms, longest wait of the window's thread %.0f ms\n", Median(Whole),
              Median(Stall));
  return 0;
}
