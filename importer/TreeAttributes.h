// Attributes of the annotated type tree.
//
// Every node made from a schema starts with the attributes of its schema's
// definitions, types and schema elements (namespace declarations included,
// often dozens of them). Copied onto each node they would make most of the
// tree; instead they are held once per schema by a TInheritedAttributes, and
// a node carries, as its first attribute, a mark naming them, followed by the
// attributes set on the node itself.
//
// Read through TreeAttribute and FindTreeAttributeIf, a node looks exactly as
// if the inherited attributes had been copied onto it first and every later
// attribute of the same name had replaced the copy's value in place: the
// inherited ones in their order, each with the node's own value where it has
// one, then the node's other attributes in the order they were set.
#pragma once

#include <pugixml.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tessel {

class TInheritedAttributes {
 public:
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

  explicit TInheritedAttributes(const std::vector<std::pair<std::string, std::string>>& AAttrs);
  TInheritedAttributes(const TInheritedAttributes&) = delete;
  TInheritedAttributes& operator=(const TInheritedAttributes&) = delete;

  std::size_t Count() const { return FAttrs.size(); }
  pugi::xml_attribute At(std::size_t AIndex) const { return FAttrs[AIndex]; }
  // The position of the attribute named AName, or npos.
  std::size_t IndexOf(std::string_view AName) const {
    // Most names looked up are none of these: told apart without a hash.
    if ((FNameBits & NameBit(AName)) == 0) return npos;
    const auto It = FIndex.find(AName);
    return It == FIndex.end() ? npos : It->second;
  }

  // The positions of the attributes whose names AMatch accepts; remembered
  // per AKey (AMatch must be the same for one AKey every call).
  template <typename Match>
  const std::vector<std::size_t>& PositionsWhereName(const std::string& AKey, Match AMatch) const {
    auto [It, New] = FPositionsWhereName.try_emplace(AKey);
    if (New) {
      for (std::size_t I = 0; I < FAttrs.size(); ++I) {
        if (AMatch(FAttrs[I].name())) It->second.push_back(I);
      }
    }
    return It->second;
  }

  // Whether these are AAttrs, in the same order.
  bool Holds(const std::vector<std::pair<std::string, std::string>>& AAttrs) const;
  // Makes a node without attributes one that starts with these.
  void Mark(pugi::xml_node ANode) const;
  // The inherited attributes the node's first attribute names, if it is a mark.
  static const TInheritedAttributes* Of(pugi::xml_attribute AFirst);

 private:
  static constexpr const char* MarkName = "\x01inherited";
  static constexpr std::size_t MarkLength = (8 * sizeof(std::uintptr_t) + 5) / 6;
  // One of 64 bits for a name, by its length and its first and last characters.
  static std::uint64_t NameBit(std::string_view AName) {
    if (AName.empty()) return 1;
    const auto First = static_cast<unsigned char>(AName.front());
    const auto Last = static_cast<unsigned char>(AName.back());
    return std::uint64_t{1} << ((AName.size() * 5 + First * 3 + Last) & 63);
  }
  std::uint64_t FNameBits = 0;  // the bits of the names held
  pugi::xml_document FDoc;
  std::vector<pugi::xml_attribute> FAttrs;
  std::unordered_map<std::string_view, std::size_t> FIndex;
  mutable std::unordered_map<std::string, std::vector<std::size_t>> FPositionsWhereName;
  std::string FMark;
};

// Whether ANode's own attribute A stands in the place of the inherited
// attribute of its name: it is the node's first own attribute of that name.
inline bool StandsInForInherited(pugi::xml_node ANode, const TInheritedAttributes& AInherited,
                                 pugi::xml_attribute A) {
  return AInherited.IndexOf(A.name()) != TInheritedAttributes::npos && ANode.attribute(A.name()) == A;
}

// The first attribute of ANode, in the order described above, whose name
// AMatchName accepts and for which AStop returns true; an empty attribute when
// there is none. Only the inherited attributes of an accepted name are looked
// at, found once per schema under AKey (which stands for AMatchName).
template <typename MatchName, typename Stop>
pugi::xml_attribute FindTreeAttributeNamed(pugi::xml_node ANode, const std::string& AKey,
                                           MatchName AMatchName, Stop AStop) {
  const pugi::xml_attribute First = ANode.first_attribute();
  const TInheritedAttributes* Inherited = TInheritedAttributes::Of(First);
  if (!Inherited) {
    for (pugi::xml_attribute A = First; A; A = A.next_attribute()) {
      if (AMatchName(A.name()) && AStop(A)) return A;
    }
    return {};
  }
  // An inherited attribute stands in its place, with the value of the node's
  // first own attribute of its name if there is one; the node's other
  // attributes follow.
  for (const std::size_t I : Inherited->PositionsWhereName(AKey, AMatchName)) {
    const pugi::xml_attribute Own = ANode.attribute(Inherited->At(I).name());
    const pugi::xml_attribute A = Own ? Own : Inherited->At(I);
    if (AStop(A)) return A;
  }
  for (pugi::xml_attribute A = First.next_attribute(); A; A = A.next_attribute()) {
    if (!AMatchName(A.name())) continue;
    if (StandsInForInherited(ANode, *Inherited, A)) continue;  // met in its place above
    if (AStop(A)) return A;
  }
  return {};
}

// The first attribute of ANode for which AStop returns true.
template <typename Stop>
pugi::xml_attribute FindTreeAttributeIf(pugi::xml_node ANode, Stop AStop) {
  return FindTreeAttributeNamed(ANode, "*", [](const char*) { return true; }, AStop);
}

// Calls AVisit for every attribute of ANode, in order.
template <typename Visit>
void ForEachTreeAttribute(pugi::xml_node ANode, Visit AVisit) {
  FindTreeAttributeIf(ANode, [&](pugi::xml_attribute A) {
    AVisit(A);
    return false;
  });
}

std::size_t TreeAttributeCount(pugi::xml_node ANode);

// The attribute named AName: the node's own, else the inherited one.
pugi::xml_attribute TreeAttribute(pugi::xml_node ANode, const char* AName);
inline const char* TreeValue(pugi::xml_node ANode, const char* AName) {
  return TreeAttribute(ANode, AName).value();
}
inline std::string_view TreeView(pugi::xml_node ANode, const char* AName) {
  return TreeValue(ANode, AName);
}

// Replaces the marks of ANode and every node below it by the attributes they
// stand for, so that the nodes can be saved or printed as they read.
void ExpandTreeAttributes(pugi::xml_node ANode);

}  // namespace tessel
