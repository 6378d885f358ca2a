/*
 * Runs the gallery wizard: the importer dialog collects the settings, a worker behind a progress
 * window reads the description, and the IDE creates the unit through a module creator. The
 * importer's warnings then become IDE messages. When the server asks for credentials, the user is
 * asked for them and the read starts again with a fresh creator.
 */
#include "SoapWizard.h"

#include "Credentials.h"
#include "ImportRun.h"
#include "PrintableText.h"
#include "SOAPCreator.h"
#include "SOAPForm.h"
#include "VTSOAPDllWizard.h"

#include <QApplication>

#include <memory>

namespace tessel {

using namespace ToolsAPI;

bool TVTSOAPWizard::QueryInterface(const TGUID& AIID, void** AObj) {
  return GetInterface<IOTANotifier, IOTAWizard, IOTARepositoryWizard, IOTARepositoryWizard80,
                      IOTAProjectWizard, IOTAProjectWizard100>(this, AIID, AObj);
}

std::string TVTSOAPWizard::GetIDString() { return "ZOVIDEDIZE.Wizard"; }
std::string TVTSOAPWizard::GetName() { return "ZovideDize Wizard"; }
TWizardState TVTSOAPWizard::GetState() { return WizardStateBit(wsEnabled); }

void TVTSOAPWizard::Execute() {
  // The dialog is a Qt widget, so it cannot be shown unless the running application is a
  // QApplication.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
    throw Exception("The importer dialog needs the IDE's running widget application.");
  }
  auto Dialog = std::make_unique<TVTSOAPImporter>(nullptr);
  Dialog->SetSettings(FLastSettings);
  if (Dialog->ShowModal() != mrOk) return;

  TImportSettings Settings = Dialog->Settings();
  const std::string Location = Settings.Location.toStdString();
  // Called again after new credentials, so the kept user name follows them while the password is
  // always dropped.
  auto Remember = [this, &Settings] {
    FLastSettings = Settings;
    FLastSettings.Password.clear();
    FLastSettings.Insecure = false;
  };
  Remember();
  // The description the dialog read to list its operations is not read again.
  std::shared_ptr<TWSDLHelper> Loaded = Dialog->TakeImporter();
  // The dialog goes here; the importer it read with stays alive through Loaded.
  Dialog.reset();

  // A server that asks for credentials gets them asked for, and is read again.
  for (;;) {
    TInterfacePtr<TVTSOAPModuleCreator> Creator = MakeInterfaced<TVTSOAPModuleCreator>();
    // With the dialog's importer, loading and combining are skipped and only transforming runs on
    // the worker.
    if (Loaded) Creator->SetLoaded(Location, Loaded);
    TWSDLHelper& Helper = Creator->WsdlHelper();
    // Typed credentials and proxy are used, as in the desktop program.
    ApplyImportSettings(Settings, Helper);
    // On a worker, so that the IDE stays painted; its progress window stops it.
    {
      TImportRun Run(Helper, nullptr, Qt::ApplicationModal);
      try {
        Run.Exec([&] {
          if (!Loaded) Creator->SetWsdlUrl(Location);
          Run.Building();
          if (!Loaded) Helper.Combine();
          Helper.TransformSchemas();
        });
      } catch (...) {
        // A cancelled read ends the wizard with no message and no module.
        if (Run.Cancelled()) return;
        const std::exception_ptr Error = std::current_exception();
        std::string Asking;
        QString User = Settings.Username, Password;
        // Only an error recognised as a request for credentials, followed by the user confirming
        // the credentials dialog, leads to another pass; the location shown is redacted.
        if (AsksForCredentials(Error, Location, &Asking) &&
            AskForCredentials(nullptr, ShownText(RedactLocation(Asking)), !User.isEmpty(), User, Password)) {
          Settings.Username = User;
          Settings.Password = Password;
          Remember();
          // The dialog's importer read without these credentials, so the next pass loads the
          // description afresh.
          Loaded.reset();
          continue;
        }
        // Any other failure, or a declined credentials dialog, reaches the IDE as an exception
        // carrying the import error text.
        throw Exception(ImportErrorText(Error).toStdString());
      }
      if (Run.Cancelled()) return;
    }

    // The IDE takes the file name and source from the creator here, and the source is generated
    // from the now transformed Helper.
    IDEService<IOTAModuleServices>("module")->CreateModule(TInterfacePtr<IOTACreator>(Creator));
    // What the new unit leaves out, one line each where the IDE lists messages.
    TInterfacePtr<IOTAMessageServices> Messages;
    if (Supports(IDEServices(), Messages)) {
      for (const TWarning& W : Helper.Warnings()) {
        Messages->AddToolMessage(PrintableText(W.Document), PrintableText(W.Text), "warning",
                                 static_cast<int>(W.Line), static_cast<int>(W.Column));
      }
    }
    return;
  }
}

std::string TVTSOAPWizard::GetAuthor() { return "VANTOR Software"; }
std::string TVTSOAPWizard::GetComment() { return "VANTOR Software, Wsdl import wizard"; }
std::string TVTSOAPWizard::GetPage() { return "Vantor"; }
HICON TVTSOAPWizard::GetGlyph() { return LoadIconResource("ZIVUDEVODEZI"); }
std::string TVTSOAPWizard::GetDesigner() { return {}; }

TInterfacePtr<IOTAGalleryCategory> TVTSOAPWizard::GetGalleryCategory() {
  TInterfacePtr<IOTAGalleryCategoryManager> Manager;
  if (!Supports(IDEServices(), Manager)) return nullptr;
  // Without a category manager the result is null; otherwise the category with an empty identifier
  // is looked up.
  return Manager->FindCategory("");
}

std::string TVTSOAPWizard::GetPersonality() { return {}; }
bool TVTSOAPWizard::IsVisible(const TInterfacePtr<IOTAProject>&) { return true; }

}  // namespace tessel
