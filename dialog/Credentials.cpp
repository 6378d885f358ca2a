/*
 * Asks for a user name and password when a server answers an import with a 401. AsksForCredentials
 * decides from a caught error whether asking can help: only an authentication error from the
 * root's own origin qualifies. AskForCredentials builds the dialog, fills in a known user name
 * first so the focus lands on the password, runs it modally and hands back what was typed. The
 * dialog keeps nothing once it is closed.
 */
#include "Credentials.h"

#include "Exceptions.h"
#include "ImportRun.h"
#include "PrintableText.h"
#include "Utils.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TCredentialsDialog::TCredentialsDialog(const QString& ALocation, bool ARefused, QWidget* AOwner)
    : QDialog(AOwner) {
  setObjectName(QStringLiteral("CredentialsDialog"));
  setWindowTitle(QStringLiteral("Authentication Required"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  lMessage = new QLabel(this);
  lMessage->setObjectName(QStringLiteral("lMessage"));
  lMessage->setWordWrap(true);
  // ARefused changes only this wording; the fields start the same either way.
  lMessage->setText(ARefused ? QStringLiteral("The server did not accept the user name and password for:")
                             : QStringLiteral("The server asks for a user name and password for:"));
  auto* lLocation = new QLabel(ALocation, this);
  lLocation->setObjectName(QStringLiteral("lLocation"));
  // Plain text: a location holding '<' or '&' is shown as typed, not read as markup.
  lLocation->setTextFormat(Qt::PlainText);
  lLocation->setTextInteractionFlags(Qt::TextSelectableByMouse);
  lLocation->setMaximumWidth(480);
  // Elided in the middle to the label's 480 pixels, so both the host and the document's name stay
  // visible; the full location is in the tooltip.
  lLocation->setText(lLocation->fontMetrics().elidedText(ALocation, Qt::ElideMiddle, 480));
  lLocation->setToolTip(ALocation);

  lUsername = new QLabel(QStringLiteral("&User Name"), this);
  eUsername = new QLineEdit(this);
  eUsername->setObjectName(QStringLiteral("eUsername"));
  // The '&' in each label text plus the buddy makes Alt+U and Alt+P focus the matching field.
  lUsername->setBuddy(eUsername);
  lPassword = new QLabel(QStringLiteral("&Password"), this);
  ePassword = new QLineEdit(this);
  ePassword->setObjectName(QStringLiteral("ePassword"));
  ePassword->setEchoMode(QLineEdit::Password);
  lPassword->setBuddy(ePassword);
  auto* Note = new QLabel(QStringLiteral("The password is used for this import only and is not kept."), this);
  Note->setWordWrap(true);

  auto* Buttons = new QDialogButtonBox(this);
  bOk = Buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
  bOk->setObjectName(QStringLiteral("bOk"));
  // As the default button, Enter in either field accepts the dialog.
  bOk->setDefault(true);
  bCancel = Buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
  bCancel->setObjectName(QStringLiteral("bCancel"));
  connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* Fields = new QFormLayout;
  Fields->addRow(lUsername, eUsername);
  Fields->addRow(lPassword, ePassword);
  auto* Layout = new QVBoxLayout(this);
  Layout->addWidget(lMessage);
  Layout->addWidget(lLocation);
  Layout->addLayout(Fields);
  Layout->addWidget(Note);
  Layout->addWidget(Buttons);
  // The dialog takes its layout's size and cannot be resized.
  Layout->setSizeConstraint(QLayout::SetFixedSize);
  eUsername->setMinimumWidth(260);
  // This is the focus for an empty user name; SetUsername moves it to the password field.
  eUsername->setFocus();
}

QString TCredentialsDialog::Username() const { return eUsername->text(); }
QString TCredentialsDialog::Password() const { return ePassword->text(); }

void TCredentialsDialog::SetUsername(const QString& AValue) {
  eUsername->setText(AValue);
  // A user name known already: the password is what is missing.
  if (!AValue.isEmpty()) ePassword->setFocus();
}

// Rethrows AError only to learn its type. A null error or a root that is not a URL gives false
// without rethrowing, and so does any other exception type.
bool AsksForCredentials(const std::exception_ptr& AError, const std::string& ARoot, std::string* ADocument) {
  if (!AError || !tessel::IsUrl(ARoot)) return false;
  try {
    std::rethrow_exception(AError);
  } catch (const tessel::EAuthenticationRequired& E) {
    // A 401 from another origin gives false: credentials for ARoot would not reach it.
    if (tessel::UrlOrigin(E.Location()) != tessel::UrlOrigin(ARoot)) return false;
    if (ADocument) *ADocument = E.Location();
    return true;
  } catch (...) {
    return false;
  }
}

bool AskForCredentials(QWidget* AOwner, const QString& ALocation, bool ARefused, QString& AUsername,
                       QString& APassword) {
  TCredentialsDialog Dialog(ALocation, ARefused, AOwner);
  Dialog.SetUsername(AUsername);
  // On Cancel or close, AUsername and APassword are left exactly as they came in.
  if (Dialog.exec() != QDialog::Accepted) return false;
  AUsername = Dialog.Username();
  APassword = Dialog.Password();
  return true;
}
