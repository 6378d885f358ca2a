// tessel: the desktop program.
#include "Main.h"
#include "uAboutBox.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char* argv[]) {
  QApplication Application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("tessel"));
  QApplication::setApplicationVersion(QString::fromLatin1(ProgramVersion));
  TMainForm MainForm;
  TAboutBox AboutBox(&MainForm);
  MainForm.AboutBox = &AboutBox;
  MainForm.show();
  // tessel LOCATION, as a desktop entry starts it: the import runs at once.
  const QString Location = CmdLineLocation(QApplication::arguments().mid(1));
  if (!Location.isEmpty()) QTimer::singleShot(0, &MainForm, [&MainForm, Location] { MainForm.OpenLocation(Location); });
  return Application.exec();
}
