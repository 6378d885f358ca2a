// Attributes of the annotated type tree: inherited ones held once per schema.
#include "TreeAttributes.h"

#include "Utils.h"
#include "XmlText.h"

#include <cstdint>
#include <cstring>

namespace tessel {

TInheritedAttributes::TInheritedAttributes(
    const std::vector<std::pair<std::string, std::string>>& AAttrs) {
  pugi::xml_node Holder = FDoc.append_child("inherited");
  FAttrs.reserve(AAttrs.size());
  for (const auto& [Name, Value] : AAttrs) {
    pugi::xml_attribute A = Holder.append_attribute(Name.c_str());
    A.set_value(Value.c_str());
    FIndex.emplace(std::string_view(A.name()), FAttrs.size());
    FNameBits |= NameBit(A.name());
    FAttrs.push_back(A);
  }
  // The address, six bits a character from the lowest, each character one
  // of '@' to DEL: never a NUL, and read back without a search or a branch.
  auto Address = reinterpret_cast<std::uintptr_t>(this);
  for (std::size_t I = 0; I < MarkLength; ++I, Address >>= 6) {
    FMark.push_back(static_cast<char>(0x40 | (Address & 0x3F)));
  }
}

bool TInheritedAttributes::Holds(
    const std::vector<std::pair<std::string, std::string>>& AAttrs) const {
  if (AAttrs.size() != FAttrs.size()) return false;
  for (std::size_t I = 0; I < FAttrs.size(); ++I) {
    if (AAttrs[I].first != FAttrs[I].name() || AAttrs[I].second != FAttrs[I].value()) return false;
  }
  return true;
}

void TInheritedAttributes::Mark(pugi::xml_node ANode) const {
  ANode.prepend_attribute(MarkName).set_value(FMark.c_str());
}

const TInheritedAttributes* TInheritedAttributes::Of(pugi::xml_attribute AFirst) {
  // No parsed or generated name starts with a control character.
  if (!AFirst || AFirst.name()[0] != MarkName[0]) return nullptr;
  const char* C = AFirst.value();
  std::uintptr_t Address = 0;
  for (std::size_t I = 0; I < MarkLength; ++I) {
    Address |= static_cast<std::uintptr_t>(C[I] & 0x3F) << (6 * I);
  }
  return reinterpret_cast<const TInheritedAttributes*>(Address);
}

std::size_t TreeAttributeCount(pugi::xml_node ANode) {
  const pugi::xml_attribute First = ANode.first_attribute();
  const TInheritedAttributes* Inherited = TInheritedAttributes::Of(First);
  if (!Inherited) {
    std::size_t N = 0;
    for (pugi::xml_attribute A = First; A; A = A.next_attribute()) ++N;
    return N;
  }
  // Every inherited one, and the node's own but those standing in for one.
  std::size_t N = Inherited->Count();
  for (pugi::xml_attribute A = First.next_attribute(); A; A = A.next_attribute()) {
    if (!StandsInForInherited(ANode, *Inherited, A)) ++N;
  }
  return N;
}

pugi::xml_attribute TreeAttribute(pugi::xml_node ANode, const char* AName) {
  // The mark's name is no name of an attribute that is looked up.
  if (const pugi::xml_attribute Own = ANode.attribute(AName)) return Own;
  const TInheritedAttributes* Inherited = TInheritedAttributes::Of(ANode.first_attribute());
  if (!Inherited) return {};
  const std::size_t At = Inherited->IndexOf(AName);
  return At == TInheritedAttributes::npos ? pugi::xml_attribute() : Inherited->At(At);
}

void ExpandTreeAttributes(pugi::xml_node ANode) {
  ForEachNodeFrom(ANode, [](pugi::xml_node N) {
    if (N.type() != pugi::node_element || !TInheritedAttributes::Of(N.first_attribute())) return;
    std::vector<std::pair<std::string, std::string>> Attrs;
    ForEachTreeAttribute(N, [&](pugi::xml_attribute A) { Attrs.emplace_back(A.name(), A.value()); });
    while (N.first_attribute()) N.remove_attribute(N.first_attribute());
    for (const auto& [Name, Value] : Attrs) N.append_attribute(Name.c_str()).set_value(Value.c_str());
  });
}

}  // namespace tessel
