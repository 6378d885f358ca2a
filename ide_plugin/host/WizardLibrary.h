// One wizard library loaded into the host: checked against the IDE version,
// entered, and terminated and unloaded again.
#pragma once

#include "IDEServices.h"

#include <string>

namespace tessel::host {

class TWizardLibrary {
 public:
  TWizardLibrary() = default;
  TWizardLibrary(const TWizardLibrary&) = delete;
  TWizardLibrary& operator=(const TWizardLibrary&) = delete;
  ~TWizardLibrary();

  // Loads the library, refuses it when it is bound to another IDE version,
  // and calls its entry. Throws std::runtime_error naming the library.
  void Load(const std::string& APath, TIDEServices& AServices);
  // Calls the terminate procedure and unloads the library. Returns the
  // indexes of the wizards it added and left behind.
  std::vector<int> Unload();

  bool Loaded() const { return FHandle != nullptr; }
  const std::string& Path() const { return FPath; }
  const ToolsAPI::TPackageInfo* PackageInfo() const { return FPackageInfo; }
  // The indexes of the wizards the entry added.
  const std::vector<int>& AddedWizards() const { return FAddedWizards; }

 private:
  void CheckPackages(const TIDEServices& AServices) const;

  std::string FPath;
  void* FHandle = nullptr;
  const ToolsAPI::TPackageInfo* FPackageInfo = nullptr;
  ToolsAPI::TWizardTerminateProc FTerminate = nullptr;
  TIDEServices* FServices = nullptr;
  std::vector<int> FAddedWizards;
};

}  // namespace tessel::host
