/*
 * Drives the importer dialog from a 10 ms timer. Each tick looks at the application's active modal
 * widget. It fills in and clicks the first dialog it finds, locating controls by their object
 * names, and it rejects or closes every later or unanswerable modal. Start and Stop only switch
 * the timer, and the caller reads the answer count and the first error afterwards.
 */
#include "DialogAnswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>

namespace tessel::host {

TDialogAnswerer::TDialogAnswerer(TDialogAnswer AAnswer, QObject* AParent)
    : QObject(AParent), FAnswer(std::move(AAnswer)) {
  FTimer.setInterval(10);
  connect(&FTimer, &QTimer::timeout, this, &TDialogAnswerer::Poll);
}

void TDialogAnswerer::Start() { FTimer.start(); }
void TDialogAnswerer::Stop() { FTimer.stop(); }

void TDialogAnswerer::Poll() {
  QWidget* Modal = QApplication::activeModalWidget();
  // A wizard's import shows its progress while it runs: that one is left alone.
  if (FAnswering || !Modal || Modal->objectName() == QLatin1String("ImportProgress")) return;
  auto* Dialog = qobject_cast<QDialog*>(Modal);
  // Only the first dialog gets the answer. Once FAnswered is 1, or when the modal is not a
  // QDialog, control falls through to closing it.
  if (FAnswered == 0 && Dialog) {
    FAnswering = true;
    const bool Answered = Answer(Dialog);
    FAnswering = false;
    if (Answered) {
      ++FAnswered;
      return;
    }
  }
  // Nobody is there to answer anything else: close it rather than wait forever.
  if (FError.isEmpty()) {
    FError = QStringLiteral("unexpected window \"%1\" closed").arg(Modal->windowTitle());
  }
  if (Dialog) {
    Dialog->reject();
  } else {
    Modal->close();
  }
}

bool TDialogAnswerer::Answer(QWidget* ADialog) {
  auto Edit = [&](const char* AName, const std::optional<QString>& AText) {
    if (!AText) return true;
    auto* E = ADialog->findChild<QLineEdit*>(QLatin1String(AName));
    if (!E) return false;
    E->setText(*AText);
    return true;
  };
  auto Click = [&](const char* AName) {
    auto* B = ADialog->findChild<QAbstractButton*>(QLatin1String(AName));
    if (!B) return false;
    B->click();
    return true;
  };
  // A field whose optional is empty is left untouched. One that is set but has no matching line
  // edit fails the whole answer, and && stops at that failure.
  bool Ok = Edit("cbWSDLName", FAnswer.Location) && Edit("eUsername", FAnswer.Username) &&
            Edit("ePassword", FAnswer.Password) && Edit("Edit4", FAnswer.Proxy);
  if (Ok && !FAnswer.Soap.isEmpty()) {
    // Example: Soap "1.2" presses bNext and then rbSOAP12. Any other non-empty value, such as
    // "auto", picks rbAuto.
    const char* Radio = FAnswer.Soap == QLatin1String("1.1")   ? "rbSOAP11"
                        : FAnswer.Soap == QLatin1String("1.2") ? "rbSOAP12"
                                                               : "rbAuto";
    Ok = Click("bNext") && Click(Radio);
  }
  if (Ok && FAnswer.Operations) {
    // The operations page, listed once the dialog has read the description.
    if (FAnswer.Soap.isEmpty()) Ok = Click("bNext");
    auto* List = ADialog->findChild<QListWidget*>(QStringLiteral("lbOperations"));
    Ok = Ok && List && Click("bNext");
    for (int I = 0; Ok && I < List->count(); ++I) {
      QListWidgetItem* Item = List->item(I);
      Item->setCheckState(FAnswer.Operations->contains(Item->text()) ? Qt::Checked : Qt::Unchecked);
    }
  }
  if (Ok) Ok = Click(FAnswer.Accept ? "Button1" : "Button2");
  if (!Ok) {
    FError = QStringLiteral("the importer dialog lacks a control the answer needs");
    return false;
  }
  return true;
}

}  // namespace tessel::host
