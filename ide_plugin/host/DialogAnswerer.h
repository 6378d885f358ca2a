// Answers the wizard's importer dialog without a user: types the given values,
// picks the SOAP version and presses OK or Cancel. For tests and scripted runs.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <optional>

namespace tessel::host {

struct TDialogAnswer {
  bool Accept = true;
  std::optional<QString> Location;
  std::optional<QString> Username;
  std::optional<QString> Password;
  std::optional<QString> Proxy;
  QString Soap;  // "", "auto", "1.1" or "1.2"
  // The operations to leave checked once the dialog has listed them.
  std::optional<QStringList> Operations;
};

class TDialogAnswerer : public QObject {
  Q_OBJECT

 public:
  explicit TDialogAnswerer(TDialogAnswer AAnswer, QObject* AParent = nullptr);

  // Watches for modal windows until Stop; answers the first, closes any other.
  void Start();
  void Stop();
  int Answered() const { return FAnswered; }
  // What went wrong while answering, empty when nothing did.
  const QString& Error() const { return FError; }

 private:
  void Poll();
  bool Answer(QWidget* ADialog);

  TDialogAnswer FAnswer;
  QTimer FTimer;
  int FAnswered = 0;
  // Answering runs event loops of its own (reading the operations): no
  // second answer meanwhile.
  bool FAnswering = false;
  QString FError;
};

}  // namespace tessel::host
