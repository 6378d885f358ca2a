// The resources carried inside the wizard library.
#include "VTSOAPDllWizard.h"

#include <array>
#include <cstddef>

namespace tessel {

extern const unsigned char IconZIVUDEVODEZI[];
extern const std::size_t IconZIVUDEVODEZISize;

namespace {

const std::array<ToolsAPI::TIconResource, 1> Icons{{
    {"ZIVUDEVODEZI", IconZIVUDEVODEZI, IconZIVUDEVODEZISize},
}};

}  // namespace

// Matches the name exactly and returns the table entry itself, which lives as long as the library;
// an unknown name gives null.
ToolsAPI::HICON LoadIconResource(std::string_view AName) {
  for (const ToolsAPI::TIconResource& Icon : Icons) {
    if (AName == Icon.Name) return &Icon;
  }
  return nullptr;
}

}  // namespace tessel
