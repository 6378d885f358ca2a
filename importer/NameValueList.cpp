// Name=value lists: unsorted, names compared without regard to case.
#include "WSDLHelper.h"

namespace tessel {

int TNameValueList::IndexOfName(std::string_view AName) const {
  for (std::size_t I = 0; I < FEntries.size(); ++I) {
    if (SameText(FEntries[I].first, AName)) return static_cast<int>(I);
  }
  return -1;
}

std::string TNameValueList::Value(std::string_view AName) const {
  const int I = IndexOfName(AName);
  return I < 0 ? std::string() : FEntries[static_cast<std::size_t>(I)].second;
}

void TNameValueList::SetValue(std::string_view AName, std::string_view AValue) {
  const int I = IndexOfName(AName);
  if (AValue.empty()) {
    if (I >= 0) FEntries.erase(FEntries.begin() + I);
    return;
  }
  if (I >= 0) {
    FEntries[static_cast<std::size_t>(I)].second = std::string(AValue);
  } else {
    FEntries.emplace_back(std::string(AName), std::string(AValue));
  }
}

}  // namespace tessel
