// tessel: the desktop program.
#include "Main.h"
#include "uAboutBox.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <cstring>

namespace {

// Written out unchanged by fputs, so the text carries its own final line break.
constexpr char HelpText[] =
    "Usage: tessel [-debug] [LOCATION]\n"
    "\n"
    "Opens the WSDL to Delphi Code Generator window. File > Open asks for a service\n"
    "description (a WSDL 1.1 document or an XML Schema; a file path or an http/https\n"
    "URL), imports it with the schemas it imports and shows the Object Pascal client\n"
    "unit; File > Save writes the unit to a .pas file. LOCATION (a file path, a\n"
    "file:// URL or an http/https URL) is imported at start. A server that asks for\n"
    "a user name and password gets them asked for; the password is never kept.\n"
    "\n"
    "Options:\n"
    "  -debug, /debug  write the tessel_c...xml and tessel_d...xml snapshots of each\n"
    "                  import into the current folder (any letter case)\n"
    "  --help          print this help and exit\n"
    "  --version       print the version and exit\n"
    "\n"
    "Environment:\n"
    "  CURL_CA_BUNDLE, else SSL_CERT_FILE and SSL_CERT_DIR\n"
    "                  the CA certificates trusted instead of the system's, as curl\n"
    "                  reads them; the importer's TLS section adds a CA file to them\n"
    "  http_proxy, https_proxy, all_proxy, no_proxy\n"
    "                  the proxy, as curl reads them, unless the importer names one\n"
    "\n"
    "The importer's timeout and size, the warnings panel's height and the folders\n"
    "last chosen are kept in ~/.config/tessel/tessel.conf (never a password).\n";

// --help and --version are answered on standard output, without a window
// (and without a display).
bool AnswerInformationSwitch(int argc, char* argv[]) {
  // Only a lone argument is answered: "tessel --help x" or "tessel -debug --version" fall through
  // and open the window, where CmdLineLocation passes over the options.
  if (argc != 2) return false;
  if (std::strcmp(argv[1], "--help") == 0) {
    std::fputs(HelpText, stdout);
    return true;
  }
  if (std::strcmp(argv[1], "--version") == 0) {
    std::printf("tessel %s\n", ProgramVersion);
    return true;
  }
  return false;
}

}  // namespace

int main(int argc, char* argv[]) {
  // Runs before QApplication is made, which may need a display; an answered switch ends the
  // process with code 0.
  if (AnswerInformationSwitch(argc, argv)) return 0;
  QApplication Application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("tessel"));
  // Makes the version QApplication reports the same one that --version prints.
  QApplication::setApplicationVersion(QString::fromLatin1(ProgramVersion));
  TMainForm MainForm;
  // Declared after MainForm, so it is destroyed first and leaves the form's children before the
  // form itself goes; the form reaches it through AboutBox.
  TAboutBox AboutBox(&MainForm);
  MainForm.AboutBox = &AboutBox;
  MainForm.show();
  // tessel LOCATION, as a desktop entry starts it: the import runs at once.
  const QString Location = CmdLineLocation(QApplication::arguments().mid(1));
  // A zero-delay timer starts the import once exec's event loop runs, after the window is shown;
  // Location is copied into the lambda, and MainForm as context drops the call should the form be
  // gone first.
  if (!Location.isEmpty()) QTimer::singleShot(0, &MainForm, [&MainForm, Location] { MainForm.OpenLocation(Location); });
  return Application.exec();
}
