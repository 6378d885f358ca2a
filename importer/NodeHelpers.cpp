// Searches among children and top-level tree nodes, and qualified-name helpers.
#include "WSDLHelper.h"

namespace tessel {

pugi::xml_node TWSDLHelper::FindChildNode(pugi::xml_node Parent, std::string_view NodeName,
                                          std::string_view AttrName,
                                          std::string_view AttrValue) const {
  for (pugi::xml_node C = Parent.first_child(); C; C = C.next_sibling()) {
    if (!NodeName.empty() && LocalName(C.name()) != NodeName) continue;
    if (AttrName.empty() && AttrValue.empty()) return C;
    for (pugi::xml_attribute A = C.first_attribute(); A; A = A.next_attribute()) {
      if (SameText(LocalName(A.name()), AttrName) && SameText(A.value(), AttrValue)) return C;
    }
  }
  return {};
}

void TWSDLHelper::FindNodes(pugi::xml_node Parent, std::string_view NodeName,
                            TInterfaceList& List) const {
  for (pugi::xml_node C = Parent.first_child(); C; C = C.next_sibling()) {
    if (C.type() == pugi::node_element && LocalName(C.name()) == NodeName) List.push_back(C);
  }
}

pugi::xml_node TWSDLHelper::TreeRoot() const {
  return FDelphiXML ? FDelphiXML->document_element() : pugi::xml_node();
}

pugi::xml_node TWSDLHelper::FindComplexTypeByName(std::string_view AName) const {
  for (pugi::xml_node C = TreeRoot().first_child(); C; C = C.next_sibling()) {
    if (LocalName(C.name()) == "complexType" && C.attribute("name").value() == AName) return C;
  }
  return {};
}

pugi::xml_node TWSDLHelper::FindElementByName(std::string_view AName) const {
  return FindChildNode(TreeRoot(), "element", "name", AName);
}

pugi::xml_node TWSDLHelper::FindTypeNodeByName(std::string_view AName) const {
  if (AName.empty()) return {};
  for (pugi::xml_node C = TreeRoot().first_child(); C; C = C.next_sibling()) {
    if (C.attribute("name").value() != AName) continue;
    if (LocalName(C.name()) != "element") return C;
    return FindChildNode(TreeRoot(), "complexType", "name", C.attribute("type").value());
  }
  return {};
}

std::string TWSDLHelper::GetDelphiTypeName(std::string_view ATypeName) const {
  if (pugi::xml_node N = FindComplexTypeByName(ATypeName)) return N.attribute("__name").value();
  return MakeValidIdentifier(ATypeName);
}

std::string TWSDLHelper::ExtractLocalName(std::string_view AQName) {
  const auto Url = AQName.find("://");
  if (Url != std::string_view::npos && Url >= 1) return std::string(AQName);
  const auto Colon = AQName.find(':');
  if (Colon != std::string_view::npos && Colon >= 1) return std::string(AQName.substr(Colon + 1));
  return std::string(AQName);
}

std::string TWSDLHelper::ExtractPrefix(std::string_view AQName) {
  const auto Colon = AQName.find(':');
  if (Colon == std::string_view::npos) return {};
  return std::string(AQName.substr(0, Colon));
}

std::string TWSDLHelper::GetTypeNamespace(pugi::xml_node ANode) {
  std::string Result = XmlSchemaNamespace;
  pugi::xml_attribute Type = ANode.attribute("type");
  if (!Type) return Result;
  const std::string Prefix = ExtractPrefix(Type.value());
  if (Prefix.empty()) return Result;
  for (pugi::xml_attribute A = ANode.first_attribute(); A; A = A.next_attribute()) {
    if (ExtractLocalName(A.name()) == Prefix) return ExtractLocalName(A.value());
  }
  return Result;
}

}  // namespace tessel
