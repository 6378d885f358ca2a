// Shared by the Qt Test programs: their main(), the same run on every machine
// whatever its display, window manager, fonts, locale, time zone or home, and
// checks of what a user sees.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QByteArray>
#include <QFile>
#include <QFontMetricsF>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>

namespace tessel {

// Drawn offscreen (one 800 x 600 screen, no window manager), in the C.UTF-8
// locale and UTC, with a home and configuration folders of the run's own:
// nothing the user set up (Qt's settings, file dialog history, fontconfig
// configuration, scaling, style) reaches the widgets, and nothing is left behind.
class TGuiTestEnvironment {
 public:
  TGuiTestEnvironment() {
    if (!FHome.isValid()) {
      std::fprintf(stderr, "cannot create a temporary home folder\n");
      return;
    }
    const QByteArray Home = QFile::encodeName(FHome.path());
    qputenv("HOME", Home);
    qputenv("XDG_CONFIG_HOME", Home + "/.config");
    qputenv("XDG_CACHE_HOME", Home + "/.cache");
    qputenv("XDG_DATA_HOME", Home + "/.local/share");
    qputenv("XDG_STATE_HOME", Home + "/.local/state");
    qputenv("XDG_RUNTIME_DIR", Home);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("LC_ALL", "C.UTF-8");
    qputenv("TZ", "UTC");
    tzset();
    for (const char* Name : {"QT_QPA_PLATFORMTHEME", "QT_STYLE_OVERRIDE", "QT_SCALE_FACTOR",
                             "QT_SCREEN_SCALE_FACTORS", "QT_AUTO_SCREEN_SCALE_FACTOR",
                             "QT_ENABLE_HIGHDPI_SCALING", "QT_FONT_DPI", "QT_QPA_FONTDIR",
                             "LANGUAGE"}) {
      qunsetenv(Name);
    }
  }

 private:
  QTemporaryDir FHome;
};

// The advance of each character of a line of Pascal in AWidget's font, as
// "i=6.6 W=6.6 ..."; one width for all when the text is drawn monospaced.
inline QString CharacterWidths(const QWidget* AWidget) {
  const QFontMetricsF Metrics(AWidget->font());
  QString Widths;
  for (const QChar C : QStringLiteral("iW:=m0_.")) {
    Widths += QStringLiteral("%1=%2 ").arg(C).arg(Metrics.horizontalAdvance(C), 0, 'f', 2);
  }
  return Widths.trimmed();
}

inline bool DrawnMonospaced(const QWidget* AWidget) {
  const QFontMetricsF Metrics(AWidget->font());
  return Metrics.horizontalAdvance(QStringLiteral("iiiiiiiiii")) ==
             Metrics.horizontalAdvance(QStringLiteral("WWWWWWWWWW")) &&
         Metrics.horizontalAdvance(QStringLiteral(":=:=:")) ==
             Metrics.horizontalAdvance(QStringLiteral("mm0__"));
}

// Calls AAction with what AFind finds once it is there. What never comes is
// given up after a while; a modal window that comes but is not answered is
// closed, so a failing test cannot hang.
template <typename T>
[[nodiscard]] inline std::unique_ptr<QTimer> WhenUp(std::function<T*()> AFind, std::function<void(T*)> AAction) {
  auto Poll = std::make_unique<QTimer>();
  auto Clock = std::make_shared<QElapsedTimer>();
  Clock->start();
  QTimer* P = Poll.get();
  QObject::connect(P, &QTimer::timeout, P, [P, AFind, AAction, Clock] {
    if (T* Found = AFind()) {
      P->stop();
      AAction(Found);
      if (Found->isVisible() && Found->isModal()) {
        qWarning("closing a dialog the test left open: %s", qPrintable(Found->objectName()));
        Found->close();
      }
    } else if (Clock->elapsed() > 10000) {
      P->stop();
      if (QWidget* Other = QApplication::activeModalWidget()) Other->close();
    }
  });
  P->start(10);
  return Poll;
}

// The next modal dialog of type T.
template <typename T>
[[nodiscard]] inline std::unique_ptr<QTimer> WhenModal(std::function<void(T*)> AAction) {
  return WhenUp<T>([] { return qobject_cast<T*>(QApplication::activeModalWidget()); }, std::move(AAction));
}

// Closes a modal window that nobody answers for ASeconds (a test that did
// not expect it), so that the test fails instead of hanging.
class TModalWatchdog {
 public:
  explicit TModalWatchdog(int ASeconds = 20) {
    QObject::connect(&FTimer, &QTimer::timeout, &FTimer, [this, ASeconds] {
      QWidget* Modal = QApplication::activeModalWidget();
      if (Modal != FSeen) {
        FSeen = Modal;
        FSince.start();
      } else if (Modal && FSince.elapsed() > ASeconds * 1000) {
        qWarning("closing a window nobody answered: %s \"%s\"", qPrintable(Modal->objectName()),
                 qPrintable(Modal->windowTitle()));
        Modal->close();
      }
    });
    FTimer.start(500);
  }

 private:
  QTimer FTimer;
  QWidget* FSeen = nullptr;
  QElapsedTimer FSince;
};

// Types AFile into the file dialog and confirms; an empty AFile cancels.
inline void AnswerFileDialog(QFileDialog* ADialog, const QString& AFile) {
  if (AFile.isEmpty()) {
    ADialog->reject();
    return;
  }
  // Chosen as a user would: the file in its folder, not whatever the folder
  // the dialog opened in had selected.
  ADialog->selectFile(AFile);
  ADialog->findChild<QLineEdit*>("fileNameEdit")->setText(AFile);
  static_cast<QDialog*>(ADialog)->accept();
}

}  // namespace tessel

#define TESSEL_GUI_TEST_MAIN(TestObject)             \
  int main(int argc, char** argv) {                  \
    tessel::TGuiTestEnvironment Environment;         \
    QApplication::setAttribute(Qt::AA_Use96Dpi);     \
    QApplication App(argc, argv);                    \
    TestObject Test;                                 \
    QTEST_SET_MAIN_SOURCE_PATH                       \
    return QTest::qExec(&Test, argc, argv);          \
  }
