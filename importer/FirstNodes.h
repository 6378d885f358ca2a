// Nodes by name, answering what a search in document order finds: the first.
#pragma once

#include "TreeAttributes.h"

#include <pugixml.hpp>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tessel {

// Nodes filed under keys. Each node comes with its place in document order
// (its ordinal); a key answers the node of the lowest ordinal filed under
// it, so the index gives what a linear search would give even when nodes
// are filed out of order or again after their names grew.
class TFirstNodes {
 public:
  struct TEntry {
    std::size_t Ordinal = 0;
    pugi::xml_node Node;
  };

  // Files ANode at AOrdinal under AKey.
  void File(std::string AKey, pugi::xml_node ANode, std::size_t AOrdinal) {
    const auto [It, New] = FEntries.try_emplace(std::move(AKey), TEntry{AOrdinal, ANode});
    if (!New && AOrdinal < It->second.Ordinal) It->second = {AOrdinal, ANode};
  }
  // Files ANode after every node filed so far.
  void File(std::string AKey, pugi::xml_node ANode) { File(std::move(AKey), ANode, FFiled++); }
  // Files ANode under the folded value of each of its attributes whose local
  // name is ALocalName, letter case ignored: the attribute test of
  // FindChildNode.
  void FileUnderTexts(pugi::xml_node ANode, std::string_view ALocalName, std::size_t AOrdinal);
  void FileUnderTexts(pugi::xml_node ANode, std::string_view ALocalName) {
    FileUnderTexts(ANode, ALocalName, FFiled++);
  }

  TEntry Entry(std::string_view AKey) const {
    const auto It = FEntries.find(AKey);
    return It == FEntries.end() ? TEntry() : It->second;
  }
  pugi::xml_node Find(std::string_view AKey) const { return Entry(AKey).Node; }
  // The node filed under the folded AText (by FileUnderTexts).
  pugi::xml_node FindText(std::string_view AText) const;

 private:
  struct THash {
    using is_transparent = void;
    std::size_t operator()(std::string_view S) const { return std::hash<std::string_view>{}(S); }
  };
  std::unordered_map<std::string, TEntry, THash, std::equal_to<>> FEntries;
  std::size_t FFiled = 0;
};

}  // namespace tessel
