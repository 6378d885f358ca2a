// The global declarations of every loaded schema, by namespace and local name.
#include "SchemaIndex.h"

#include "Utils.h"
#include "XmlText.h"

namespace tessel {

// The map is keyed by the schema element's internal pointer, so any xml_node handle to the same
// element finds the entry. emplace keeps the namespace set first for a schema, and a second call
// for it changes nothing.
void TSchemaIndex::SetIncluderNamespace(pugi::xml_node ASchema, std::string ANamespace) {
  FIncluderNamespaces.emplace(ASchema.internal_object(), std::move(ANamespace));
}

// A targetNamespace attribute of the schema's own wins even when its value is empty. Only a schema
// without that attribute takes its includer's namespace. With neither, the result is the empty
// string, meaning no namespace.
std::string TSchemaIndex::NamespaceOf(pugi::xml_node ASchema) const {
  if (const pugi::xml_attribute Own = ASchema.attribute("targetNamespace")) return Own.value();
  const auto It = FIncluderNamespaces.find(ASchema.internal_object());
  return It == FIncluderNamespaces.end() ? std::string() : It->second;
}

bool TSchemaIndex::HasNamespace(std::string_view ANamespace) const {
  // A std::string is built because the set is keyed by std::string and its lookup here takes that
  // type.
  return FNamespaces.contains(std::string(ANamespace));
}

// The parts are joined with the unit separator character. Kind "element", namespace "urn:a" and
// name "Order" give "element\x1furn:a\x1fOrder", so an element and an attribute of one name never
// share a key.
std::string TSchemaIndex::Key(std::string_view AKind, std::string_view ANamespace,
                              std::string_view ALocal) {
  std::string K(AKind);
  K += '\x1f';
  K += ANamespace;
  K += '\x1f';
  K += ALocal;
  return K;
}

// The namespace is recorded even when the schema declares nothing. Only direct element children
// whose local name is element or attribute and that carry a name are filed, so both xs:element and
// element count. try_emplace leaves an existing key alone, so a later schema cannot replace a
// declaration.
void TSchemaIndex::AddSchema(pugi::xml_node ASchema) {
  const std::string Namespace = NamespaceOf(ASchema);
  FNamespaces.insert(Namespace);
  for (pugi::xml_node C = ASchema.first_child(); C; C = C.next_sibling()) {
    if (C.type() != pugi::node_element) continue;
    const std::string_view Kind = LocalName(C.name());
    if (Kind != "element" && Kind != "attribute") continue;
    if (const pugi::xml_attribute Name = C.attribute("name")) {
      FDeclarations.try_emplace(Key(Kind, Namespace, Name.value()), TDeclaration{C, ASchema});
    }
  }
}

// For an unknown key this returns a TDeclaration with null nodes, which callers can test through
// Node.
TSchemaIndex::TDeclaration TSchemaIndex::Find(std::string_view AKind,
                                              std::string_view ANamespace,
                                              std::string_view ALocal) const {
  const auto It = FDeclarations.find(Key(AKind, ANamespace, ALocal));
  return It == FDeclarations.end() ? TDeclaration() : It->second;
}

// Text containing "://" and text starting with a colon are refused outright. For "tns:Order",
// Prefix is "tns" and ALocal is "Order". A prefixed name succeeds only when the prefix is bound to
// a non-empty URI in scope at ANode.
bool TSchemaIndex::Resolve(pugi::xml_node ANode, pugi::xml_node ASchema, std::string_view AQName,
                           std::string& ANamespace, std::string& ALocal) const {
  if (AQName.find("://") != std::string_view::npos) return false;
  const auto Colon = AQName.find(':');
  if (Colon == 0) return false;
  const std::string_view Prefix =
      Colon == std::string_view::npos ? std::string_view() : AQName.substr(0, Colon);
  ALocal = Colon == std::string_view::npos ? AQName : AQName.substr(Colon + 1);
  ANamespace = LookupNamespaceUri(ANode, Prefix);
  if (!Prefix.empty()) return !ANamespace.empty();
  // An unprefixed name first takes the default namespace in scope. Only when there is none, and
  // the schema has no targetNamespace of its own, does it take the includer's namespace. An
  // unprefixed name always succeeds, even when the namespace stays empty.
  if (ANamespace.empty() && !ASchema.attribute("targetNamespace")) {
    ANamespace = NamespaceOf(ASchema);
  }
  return true;
}

}  // namespace tessel
