// Questions about the nodes of a tree (a document or the annotated type tree)
// that more than one stage asks.
#pragma once

#include "TreeAttributes.h"
#include "XmlText.h"

#include <pugixml.hpp>

#include <string_view>

namespace tessel {

// The first child element of AParent whose local name is ALocalName.
inline pugi::xml_node FirstChild(pugi::xml_node AParent, std::string_view ALocalName) {
  for (pugi::xml_node C = AParent.first_child(); C; C = C.next_sibling()) {
    if (C.type() == pugi::node_element && LocalName(C.name()) == ALocalName) return C;
  }
  return {};
}

// Whether ANode has exactly one child node.
inline bool HasOneChild(pugi::xml_node ANode) {
  return ANode.first_child() && !ANode.first_child().next_sibling();
}

// A complex type of the annotated tree that is declared (not hidden).
inline bool IsTypeNode(pugi::xml_node ANode) {
  return LocalName(ANode.name()) == "complexType" && !TreeAttribute(ANode, "__hidden");
}

// A type of the annotated tree that stands for an array of its one member.
inline bool IsArrayWrapper(pugi::xml_node T) {
  return TreeAttribute(T, "__array") && HasOneChild(T);
}

// maxOccurs read as a decimal integer; 2 when the text is not one.
int MaxOccursValue(std::string_view AText);

}  // namespace tessel
