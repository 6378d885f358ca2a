// Name=value lists: unsorted, names compared without regard to case.
#include "NameValueList.h"

#include "TextCompare.h"

namespace tessel {

namespace {
// Below this many entries a look at each is as quick as an index.
constexpr std::size_t IndexedNameValueCount = 16;
}  // namespace

// Small lists are scanned. From 16 entries the index is built on the first lookup; emplace keeps
// the first position for a repeated key, so the result matches the scan's first match.
int TNameValueList::IndexOfName(std::string_view AName) const {
  if (FEntries.size() < IndexedNameValueCount) {
    for (std::size_t I = 0; I < FEntries.size(); ++I) {
      if (SameText(FEntries[I].first, AName)) return static_cast<int>(I);
    }
    return -1;
  }
  if (FIndex.empty()) {
    for (std::size_t I = 0; I < FEntries.size(); ++I) FIndex.emplace(SameTextKey(FEntries[I].first), I);
  }
  const auto It = FIndex.find(SameTextKey(AName));
  return It == FIndex.end() ? -1 : static_cast<int>(It->second);
}

std::string TNameValueList::Value(std::string_view AName) const {
  const int I = IndexOfName(AName);
  return I < 0 ? std::string() : FEntries[static_cast<std::size_t>(I)].second;
}

void TNameValueList::Append(std::string AName, std::string AValue) {
  // Only an index that already exists is updated; otherwise it is built later from all entries.
  if (!FIndex.empty()) FIndex.emplace(SameTextKey(AName), FEntries.size());
  FEntries.emplace_back(std::move(AName), std::move(AValue));
}

void TNameValueList::SetValue(std::string_view AName, std::string_view AValue) {
  const int I = IndexOfName(AName);
  if (AValue.empty()) {
    if (I >= 0) {
      FEntries.erase(FEntries.begin() + I);
      // The erase shifts every later position, so the index is dropped and built again on the next
      // long-list lookup.
      FIndex.clear();
    }
    return;
  }
  if (I >= 0) {
    FEntries[static_cast<std::size_t>(I)].second = std::string(AValue);
  } else {
    Append(std::string(AName), std::string(AValue));
  }
}

}  // namespace tessel
