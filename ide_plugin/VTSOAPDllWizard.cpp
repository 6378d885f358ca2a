// The library entry: adds the wizard when the IDE loads the library and
// removes it again when the IDE unloads it.
#include "VTSOAPDllWizard.h"

#include "SoapWizard.h"

#include <exception>

namespace tessel {

using namespace ToolsAPI;

namespace {

TInterfacePtr<IBorlandIDEServices> GIDEServices;
int GWizardIndex = -1;

void TerminateWizard() {
  if (GWizardIndex != -1) {
    TInterfacePtr<IOTAWizardServices> WizardServices;
    if (Supports(GIDEServices, WizardServices)) WizardServices->RemoveWizard(GWizardIndex);
    GWizardIndex = -1;
  }
  GIDEServices.reset();
}

}  // namespace

IBorlandIDEServices* IDEServices() { return GIDEServices.get(); }

}  // namespace tessel

extern "C" __attribute__((visibility("default"))) bool INITWIZARD0001(
    ToolsAPI::IBorlandIDEServices* BorlandIDEServices, ToolsAPI::TWizardRegisterProc,
    ToolsAPI::TWizardTerminateProc* Terminate) {
  using namespace ToolsAPI;
  if (Terminate) *Terminate = tessel::TerminateWizard;
  if (!BorlandIDEServices) return false;
  tessel::GIDEServices = TInterfacePtr<IBorlandIDEServices>(BorlandIDEServices);
  // Nothing may escape into the IDE through the entry: a failure here means
  // the wizard is not added.
  try {
    TInterfacePtr<IOTAWizardServices> WizardServices;
    if (!Supports(BorlandIDEServices, WizardServices)) return false;
    TInterfacePtr<IOTAWizard> Wizard = MakeInterfaced<tessel::TVTSOAPWizard>();
    tessel::GWizardIndex = WizardServices->AddWizard(Wizard);
  } catch (const std::exception&) {
    return false;
  }
  return true;
}
