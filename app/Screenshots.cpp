// Runs the desktop program on a service description and saves pictures of
// its windows: tessel_screenshots <output folder> <location>.
#include "Main.h"
#include "SOAPForm.h"
#include "uAboutBox.h"

#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <cstdio>

namespace {

constexpr int TitleHeight = 26;

// The window as a user sees it: its contents under a title bar that shows
// its title (the platforms the pictures are drawn on have no window frames).
QImage Framed(QWidget* AWindow) {
  const QPixmap Contents = AWindow->grab();
  QImage Image(Contents.width() + 2, Contents.height() + TitleHeight + 1, QImage::Format_RGB32);
  Image.fill(QColor(0x5a, 0x5a, 0x5a));
  QPainter Painter(&Image);
  QFont Font = AWindow->font();
  Font.setBold(true);
  Font.setPointSize(9);
  Painter.setFont(Font);
  Painter.setPen(Qt::white);
  const QRect Title(8, 0, Image.width() - 16, TitleHeight);
  Painter.drawText(Title, Qt::AlignCenter,
                   Painter.fontMetrics().elidedText(AWindow->windowTitle(), Qt::ElideRight, Title.width()));
  Painter.drawPixmap(1, TitleHeight, Contents);
  return Image;
}

bool Save(QWidget* AWindow, const QDir& AFolder, const char* AName) {
  const QString Path = AFolder.filePath(QString::fromLatin1(AName));
  if (Framed(AWindow).save(Path)) return true;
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
  MainForm.resize(900, 620);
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
    Click(Dialog, "bNext");  // reads the description and lists its operations
    Saved &= Save(Dialog, Folder, "dialog-page3.png");
    Click(Dialog, "bBack");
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
    // The warnings panel open, the second warning chosen in it: the cursor on its class.
    MainForm.WarningsButton()->click();
    QTreeWidget* Warnings = MainForm.WarningsList();
    if (Warnings->topLevelItemCount() > 1) {
      Warnings->setCurrentItem(Warnings->topLevelItem(1));
      emit Warnings->itemActivated(Warnings->topLevelItem(1), 0);
    }
    QApplication::processEvents();
    Saved &= Save(&MainForm, Folder, "main-window.png");
    // Not quit(): that closes the window, which asks about the unsaved unit.
    QApplication::exit(0);
  });
  Application.exec();
  return Saved ? 0 : 1;
}
