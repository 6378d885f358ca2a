// Time stamps in the unit's header and the debug snapshots' names.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tessel {

// Current local time formatted with the pattern, where the pattern uses
// yyyy, mm, dd, hh, nn, ss. With AEpoch >= 0 that UTC time is used instead.
std::string FormatTimeStamp(std::string_view APattern, std::int64_t AEpoch = -1);

}  // namespace tessel
