// State of the wizard library as a whole.
#pragma once

#include "ToolsAPI/ToolsAPI.h"

#include <string_view>

namespace tessel {

// The services object the IDE handed to the library entry (empty before the
// entry ran and after the terminate procedure).
ToolsAPI::IBorlandIDEServices* IDEServices();

// Asks the IDE's services object for one of its services; throws when the IDE
// does not offer it.
template <typename T>
ToolsAPI::TInterfacePtr<T> IDEService(const char* AName);

// An icon carried in this library's own resources, or nullptr.
ToolsAPI::HICON LoadIconResource(std::string_view AName);

}  // namespace tessel

// ---- implementation ----

#include "Utils.h"

namespace tessel {

template <typename T>
ToolsAPI::TInterfacePtr<T> IDEService(const char* AName) {
  ToolsAPI::TInterfacePtr<T> Service;
  if (!ToolsAPI::Supports(IDEServices(), Service)) {
    throw Exception(std::string("The IDE does not offer the ") + AName + " service.");
  }
  return Service;
}

}  // namespace tessel
