// The global declarations of every loaded schema, by namespace and local name.
#pragma once

#include <pugixml.hpp>

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace tessel {

inline constexpr std::string_view XmlNamespace = "http://www.w3.org/XML/1998/namespace";

class TSchemaIndex {
 public:
  struct TDeclaration {
    pugi::xml_node Node;
    pugi::xml_node Schema;
  };

  // An included schema without a target namespace declares into its
  // includer's; called before AddSchema for that schema.
  void SetIncluderNamespace(pugi::xml_node ASchema, std::string ANamespace);
  // Files ASchema's global elements and attributes; the first of a name wins.
  void AddSchema(pugi::xml_node ASchema);

  // The namespace ASchema's declarations are in.
  std::string NamespaceOf(pugi::xml_node ASchema) const;
  bool HasNamespace(std::string_view ANamespace) const;
  // The global declaration of kind AKind ("element", "attribute").
  TDeclaration Find(std::string_view AKind, std::string_view ANamespace,
                    std::string_view ALocal) const;

  // What the qualified name AQName, written at ANode of ASchema, stands for:
  // its prefix is resolved with the declarations in scope at ANode; a name
  // without a prefix in a schema included without a namespace takes the
  // includer's. False when the prefix is declared nowhere above ANode.
  bool Resolve(pugi::xml_node ANode, pugi::xml_node ASchema, std::string_view AQName,
               std::string& ANamespace, std::string& ALocal) const;

  // A top-level declaration's key: its kind, namespace and name.
  static std::string Key(std::string_view AKind, std::string_view ANamespace,
                         std::string_view ALocal);

 private:
  std::unordered_map<const void*, std::string> FIncluderNamespaces;  // by schema element
  std::unordered_map<std::string, TDeclaration> FDeclarations;
  std::unordered_set<std::string> FNamespaces;
};

}  // namespace tessel
