// Name=value lists: the namespaces and prefixes the unit registers.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tessel {

// An unsorted name=value list whose names compare without regard to case.
class TNameValueList {
 public:
  using Entry = std::pair<std::string, std::string>;
  // An empty value removes the entry; otherwise the entry's value is replaced
  // or a new entry is appended at the end.
  void SetValue(std::string_view AName, std::string_view AValue);
  std::string Value(std::string_view AName) const;
  int IndexOfName(std::string_view AName) const;
  void Clear() {
    FEntries.clear();
    FIndex.clear();
  }
  bool Empty() const { return FEntries.empty(); }
  std::size_t Count() const { return FEntries.size(); }
  const std::vector<Entry>& Entries() const { return FEntries; }
  void Append(std::string AName, std::string AValue);

 private:
  std::vector<Entry> FEntries;
  // The first entry of each name (SameTextKey), once the list is long: kept
  // up to date as entries are appended, built again after one is removed.
  mutable std::unordered_map<std::string, std::size_t> FIndex;
};

}  // namespace tessel
