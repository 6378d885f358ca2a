// Runs the desktop program on a service description and saves pictures of
// its windows: tessel_screenshots <output folder> <location>.
#include "Main.h"
#include "SOAPForm.h"
#include "uAboutBox.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <cstdio>

namespace {

bool Save(QWidget* AWindow, const QDir& AFolder, const char* AName) {
  const QString Path = AFolder.filePath(QString::fromLatin1(AName));
  if (AWindow->grab().save(Path)) return true;
  std::fprintf(stderr, "tessel_screenshots: cannot write %s\n", qPrintable(Path));
  return false;
}

void Click(QWidget* AForm, const char* AButton) {
  if (auto* Button = AForm->findChild<QPushButton*>(QString::fromLatin1(AButton))) Button->click();
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication Application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("tessel"));
  if (argc != 3) {
    std::fprintf(stderr, "usage: tessel_screenshots <output folder> <location>\n");
    return 2;
  }
  const QDir Folder(QString::fromLocal8Bit(argv[1]));
  const QString Location = QString::fromLocal8Bit(argv[2]);

  TMainForm MainForm;
  TAboutBox AboutBox(&MainForm);
  MainForm.AboutBox = &AboutBox;
  QString Error;
  MainForm.OnErrorMessage = [&Error](const QString& AMessage) { Error = AMessage; };
  MainForm.show();

  bool Saved = true;
  // Fills the importer dialog once File > Open has shown it.
  QTimer Poll;
  QObject::connect(&Poll, &QTimer::timeout, [&] {
    auto* Dialog = qobject_cast<TVTSOAPImporter*>(QApplication::activeModalWidget());
    if (!Dialog) return;
    Poll.stop();
    Dialog->findChild<QLineEdit*>(QStringLiteral("cbWSDLName"))->setText(Location);
    Saved &= Save(Dialog, Folder, "dialog-page1.png");
    Click(Dialog, "bNext");
    Saved &= Save(Dialog, Folder, "dialog-page2.png");
    Click(Dialog, "bBack");
    Click(Dialog, "Button1");
  });
  Poll.start(20);
  QTimer::singleShot(0, &MainForm, [&] {
    MainForm.FileOpen();
    if (!Error.isEmpty()) {
      std::fprintf(stderr, "tessel_screenshots: %s\n", qPrintable(Error));
      Saved = false;
    }
    Saved &= Save(&MainForm, Folder, "main-window.png");
    QApplication::quit();
  });
  Application.exec();
  return Saved ? 0 : 1;
}
