/*
 * Loads a wizard shared library with dlopen, checks its exported package record against the IDE
 * version the host plays and the packages that version provides, and then calls the library's
 * entry with the services object. Load records which wizard indexes appeared while the entry ran.
 * Unload uses that record: it calls the terminate procedure, removes whichever of those wizards
 * are still registered, and then closes the library. Any failure in Load after dlopen unloads
 * again, so a failed Load leaves no library loaded.
 */
#include "WizardLibrary.h"

#include <dlfcn.h>

#include <algorithm>
#include <stdexcept>

namespace tessel::host {

using namespace ToolsAPI;

namespace {

// Joins with ", " between items, e.g. {"rtl", "vcl"} gives "rtl, vcl"; an empty list gives "".
std::string Join(const std::vector<std::string>& AItems) {
  std::string R;
  for (const std::string& S : AItems) R += (R.empty() ? "" : ", ") + S;
  return R;
}

// Points into IDEVersions; nullptr when no known version has that package version.
const TIDEVersion* FindVersion(int APackageVersion) {
  for (const TIDEVersion& V : IDEVersions) {
    if (V.PackageVersion == APackageVersion) return &V;
  }
  return nullptr;
}

}  // namespace

TWizardLibrary::~TWizardLibrary() { Unload(); }

void TWizardLibrary::Load(const std::string& APath, TIDEServices& AServices) {
  // One library per object: Unload must come before loading another.
  if (FHandle) throw std::runtime_error("A wizard library is already loaded: " + FPath);
  FPath = APath;
  // RTLD_NOW resolves every symbol now, so an unresolved import fails here rather than in the
  // middle of a wizard call; RTLD_LOCAL keeps the library's symbols out of later lookups by other
  // libraries.
  FHandle = dlopen(APath.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!FHandle) {
    const char* Error = dlerror();
    throw std::runtime_error("Cannot load wizard library \"" + APath + "\": " +
                             (Error ? Error : "unknown error"));
  }
  try {
    // dlsym gives null when the symbol is absent; CheckPackages rejects that case.
    FPackageInfo = static_cast<const TPackageInfo*>(dlsym(FHandle, PackageInfoSymbol));
    // Runs before the entry, so a library built for another IDE never runs its initialization
    // code.
    CheckPackages(AServices);
    auto Init = reinterpret_cast<TWizardInitProc>(dlsym(FHandle, WizardEntryPoint));
    if (!Init) {
      throw std::runtime_error("Cannot load wizard library \"" + APath + "\": it exports no " +
                               WizardEntryPoint + " entry.");
    }
    FServices = &AServices;
    // The snapshot is compared even when Init returns false, so the Unload in the catch block also
    // removes what a failed entry registered.
    const std::vector<int> Before = AServices.WizardIndexes();
    // The library stores its terminate procedure through the pointer to FTerminate; Unload calls
    // it.
    const bool Ok = Init(&AServices, nullptr, &FTerminate);
    for (int Index : AServices.WizardIndexes()) {
      if (std::find(Before.begin(), Before.end(), Index) == Before.end()) {
        FAddedWizards.push_back(Index);
      }
    }
    if (!Ok) {
      throw std::runtime_error("Wizard library \"" + APath + "\" failed to initialize: its " +
                               WizardEntryPoint + " entry returned false.");
    }
  } catch (...) {
    // Unload terminates, removes added wizards and closes the handle; the original exception is
    // then rethrown unchanged.
    Unload();
    throw;
  }
}

void TWizardLibrary::CheckPackages(const TIDEServices& AServices) const {
  const TPackageInfo* Info = FPackageInfo;
  // A record smaller than this host's structure lacks fields read below, so it counts as no record
  // at all.
  if (!Info || Info->RecordSize < static_cast<int>(sizeof(TPackageInfo))) {
    throw std::runtime_error("Cannot load wizard library \"" + FPath +
                             "\": it carries no package information, so it is not a wizard "
                             "library of this IDE.");
  }
  const std::vector<std::string> Provided = AServices.Packages();
  std::vector<std::string> Missing;
  // RequiredPackages is a null-terminated array; a null array means nothing is required.
  for (const char* const* P = Info->RequiredPackages; P && *P; ++P) {
    if (std::find(Provided.begin(), Provided.end(), *P) == Provided.end()) Missing.emplace_back(*P);
  }
  // Accepted only when every required package is provided and the package versions are equal.
  if (Missing.empty() && Info->PackageVersion == AServices.Version().PackageVersion) return;
  // The built-for name comes from the version table, else the record's IDEName, else "?".
  const TIDEVersion* Built = FindVersion(Info->PackageVersion);
  std::string Message = "Cannot load wizard library \"" + FPath + "\": it is built for IDE " +
                        (Built ? Built->DisplayName : (Info->IDEName ? Info->IDEName : "?")) +
                        " and this is IDE " + AServices.Version().DisplayName + ".";
  if (!Missing.empty()) {
    Message += " Run-time packages not found: " + Join(Missing) + ".";
  }
  throw std::runtime_error(Message);
}

std::vector<int> TWizardLibrary::Unload() {
  std::vector<int> Left;
  if (!FHandle) return Left;
  // Terminate runs first so the library can remove its own wizards; only what is still registered
  // afterwards counts as left behind.
  if (FTerminate) FTerminate();
  FTerminate = nullptr;
  if (FServices) {
    const std::vector<int> Now = FServices->WizardIndexes();
    for (int Index : FAddedWizards) {
      if (std::find(Now.begin(), Now.end(), Index) != Now.end()) {
        Left.push_back(Index);
        // The IDE drops what the library left behind before the code goes away.
        FServices->RemoveWizard(Index);
      }
    }
  }
  FServices = nullptr;
  FPackageInfo = nullptr;
  // The handle is cleared before dlclose, so Loaded() is false from here on.
  dlclose(std::exchange(FHandle, nullptr));
  return Left;
}

}  // namespace tessel::host
