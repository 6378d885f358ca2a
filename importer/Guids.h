// GUIDs of the generated interfaces.
#pragma once

#include <string>
#include <string_view>

namespace tessel {

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" from the kernel's random source.
std::string NewGuidText();
// The name-based (version 5) UUID of AName in the URL namespace, in the same form.
std::string NameBasedGuidText(std::string_view AName);

}  // namespace tessel
