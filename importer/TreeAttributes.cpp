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
    FAttrs.push_back(A);
  }
  static constexpr char Digits[] = "0123456789abcdef";
  auto Address = reinterpret_cast<std::uintptr_t>(this);
  std::string Hex;
  do {
    Hex.insert(Hex.begin(), Digits[Address & 0xF]);
    Address >>= 4;
  } while (Address);
  FMark = Hex;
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
  std::uintptr_t Address = 0;
  for (const char* C = AFirst.value(); *C; ++C) {
    Address = Address * 16 + static_cast<std::uintptr_t>(*C <= '9' ? *C - '0' : *C - 'a' + 10);
  }
  return reinterpret_cast<const TInheritedAttributes*>(Address);
}

std::size_t TreeAttributeCount(pugi::xml_node ANode) {
  std::size_t N = 0;
  ForEachTreeAttribute(ANode, [&](pugi::xml_attribute) { ++N; });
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
