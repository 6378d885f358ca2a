// Building annotated type trees from inline schemas, for the engine tests.
#pragma once

#include <gtest/gtest.h>

#include "TestSupport.h"

namespace tessel {

constexpr std::string_view SchemaOpen =
    "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" xmlns:tns=\"urn:t\" "
    "targetNamespace=\"urn:t\">";

inline std::string Schema(std::string_view ABody) {
  return std::string(SchemaOpen) + std::string(ABody) + "</xs:schema>";
}

// Builds the annotated type tree of a service description whose types element
// holds ATypes.
inline pugi::xml_node BuildTree(TWSDLHelper& AHelper, const TempDir& ADir, std::string_view ATypes,
                                std::string_view ADefinitionsAttrs = "") {
  const std::string Wsdl = "<definitions xmlns=\"http://schemas.xmlsoap.org/wsdl/\"" +
                           std::string(ADefinitionsAttrs) + "><types>" + std::string(ATypes) +
                           "</types></definitions>";
  AHelper.LoadWSDL(ADir.Write("svc.wsdl", Wsdl));
  AHelper.Combine();
  AHelper.TransformSchemas();
  return AHelper.DelphiXML()->document_element();
}

// The node as text without the namespace declarations and target namespace
// that every node inherits.
inline std::string Short(pugi::xml_node ANode) {
  pugi::xml_document D;
  pugi::xml_node Copy = D.append_copy(ANode);
  ExpandTreeAttributes(Copy);
  auto Strip = [](pugi::xml_node N) {
    for (pugi::xml_attribute A = N.first_attribute(); A;) {
      const pugi::xml_attribute Next = A.next_attribute();
      const std::string_view Name = A.name();
      if (Name == "xmlns" || Name.starts_with("xmlns:") || Name == "targetNamespace") {
        N.remove_attribute(A);
      }
      A = Next;
    }
  };
  Strip(Copy);
  for (pugi::xml_node C : Copy.children()) Strip(C);
  return TreeText(Copy);
}

// Every top-level node, each as Short gives it.
inline std::string ShortTree(pugi::xml_node ARoot) {
  std::string Text;
  for (pugi::xml_node C : ARoot.children()) Text += Short(C);
  return Text;
}

class TreeTest : public ::testing::Test {
 protected:
  pugi::xml_node Build(std::string_view ATypes, std::string_view ADefinitionsAttrs = "") {
    return BuildTree(H, Dir, ATypes, ADefinitionsAttrs);
  }
  // The tree of one schema, as ShortTree gives it.
  std::string ShortOf(std::string_view ABody) { return ShortTree(Build(Schema(ABody))); }

  TempDir Dir;
  TWSDLHelper H;
  TWSDLHelperTestAccess A{H};
};

}  // namespace tessel
