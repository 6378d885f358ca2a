// The user name and password a server asks for when an import meets a 401:
// asked for, used for the import again, and never kept (the password).
#pragma once

#include <QDialog>
#include <QString>

#include <exception>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

class TCredentialsDialog : public QDialog {
  Q_OBJECT

 public:
  // ALocation: the document that asked, as it may be shown; ARefused: the
  // credentials given were refused (not merely missing).
  TCredentialsDialog(const QString& ALocation, bool ARefused, QWidget* AOwner);

  QString Username() const;
  QString Password() const;
  void SetUsername(const QString& AValue);

 private:
  QLabel* lMessage;
  QLabel* lUsername;
  QLineEdit* eUsername;
  QLabel* lPassword;
  QLineEdit* ePassword;
  QPushButton* bOk;
  QPushButton* bCancel;
};

// Whether AError is a 401 that credentials sent with the import of ARoot (a
// location) can answer: one of ARoot's own host. ADocument receives the
// location that asked.
bool AsksForCredentials(const std::exception_ptr& AError, const std::string& ARoot, std::string* ADocument = nullptr);

// Asks for them; on OK, AUsername and APassword hold what was typed.
bool AskForCredentials(QWidget* AOwner, const QString& ALocation, bool ARefused, QString& AUsername,
                       QString& APassword);
