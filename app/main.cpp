// tessel: the desktop program.
#include "Main.h"
#include "uAboutBox.h"

#include <QApplication>

int main(int argc, char* argv[]) {
  QApplication Application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("tessel"));
  QApplication::setApplicationVersion(QString::fromLatin1(ProgramVersion));
  TMainForm MainForm;
  TAboutBox AboutBox(&MainForm);
  MainForm.AboutBox = &AboutBox;
  MainForm.show();
  return Application.exec();
}
