// The about box: program name and version.
#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

class TAboutBox : public QDialog {
  Q_OBJECT

 public:
  explicit TAboutBox(QWidget* AOwner = nullptr);

 private:
  void FormCreate();

  QFrame* Panel1;
  QLabel* ProductName;
  QLabel* Comments;
  QLabel* Version;
  QLabel* Copyright;
  QPushButton* OKButton;
};
