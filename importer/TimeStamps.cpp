// Time stamps of the unit's header and of the debug snapshots' names.
#include "TimeStamps.h"

#include <cstdio>
#include <ctime>

namespace tessel {

// Walks the pattern once, trying yyyy, mm, dd, hh, nn and ss at each position in that order;
// anything else is copied unchanged.
std::string FormatTimeStamp(std::string_view APattern, std::int64_t AEpoch) {
  std::tm Tm{};
  // A non-negative epoch is broken down as UTC; any negative value means the current local time.
  if (AEpoch >= 0) {
    const std::time_t T = static_cast<std::time_t>(AEpoch);
    gmtime_r(&T, &Tm);
  } else {
    const std::time_t T = std::time(nullptr);
    localtime_r(&T, &Tm);
  }
  auto Two = [](int V) {
    char B[8];
    // V % 100 keeps the field to two digits.
    std::snprintf(B, sizeof B, "%02d", V % 100);
    return std::string(B);
  };
  std::string R;
  for (std::size_t I = 0; I < APattern.size();) {
    const std::string_view Rest = APattern.substr(I);
    // Matching is case-sensitive, so "MM" or "YYYY" stay literal text.
    if (Rest.starts_with("yyyy")) {
      char B[16];
      std::snprintf(B, sizeof B, "%04d", Tm.tm_year + 1900);
      R += B;
      I += 4;
    } else if (Rest.starts_with("mm")) {
      R += Two(Tm.tm_mon + 1), I += 2;
    } else if (Rest.starts_with("dd")) {
      R += Two(Tm.tm_mday), I += 2;
    } else if (Rest.starts_with("hh")) {
      R += Two(Tm.tm_hour), I += 2;
    } else if (Rest.starts_with("nn")) {
      R += Two(Tm.tm_min), I += 2;
    } else if (Rest.starts_with("ss")) {
      R += Two(Tm.tm_sec), I += 2;
    } else {
      // A lone "m" or "y" is copied as text too.
      R.push_back(APattern[I++]);
    }
  }
  return R;
}

}  // namespace tessel
