// Searches among children and top-level tree nodes, and qualified-name helpers.
#include "WSDLHelper.h"

#include "FirstNodes.h"
#include "TreeNodes.h"

#include <charconv>
#include <map>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>
#include <utility>

namespace tessel {

namespace {

// What ExtractLocalName gives, without a string of its own.
std::string_view LocalPartOf(std::string_view AQName) {
  // Text with "://" after its first character is a URI and is returned whole. Otherwise the part
  // after the first colon is returned, unless the colon is first: "tns:Item" gives "Item", and
  // ":a" stays ":a".
  const auto Url = AQName.find("://");
  if (Url != std::string_view::npos && Url >= 1) return AQName;
  const auto Colon = AQName.find(':');
  return Colon != std::string_view::npos && Colon >= 1 ? AQName.substr(Colon + 1) : AQName;
}

}  // namespace

// The searches over ROOT's children by name, and FindStableChildNode's over
// any parent's, filed once.
struct TWSDLHelper::TLookupIndexes {
  explicit TLookupIndexes(pugi::xml_node ARoot) : Root(ARoot) {}

  // Each index is filed when first asked: most imports ask only some.
  const TFirstNodes& ByName() {
    return Filed(FByNameFiled, FByName, [&](pugi::xml_node N) {
      FByName.File(TreeAttribute(N, "name").value(), N);
    });
  }
  const TFirstNodes& ComplexTypes() {
    return Filed(FComplexTypesFiled, FComplexTypes, [&](pugi::xml_node N) {
      if (LocalName(N.name()) == "complexType") {
        FComplexTypes.File(TreeAttribute(N, "name").value(), N);
      }
    });
  }
  const TFirstNodes& ComplexTypeTexts() {
    return Filed(FComplexTypeTextsFiled, FComplexTypeTexts, [&](pugi::xml_node N) {
      if (LocalName(N.name()) == "complexType") FComplexTypeTexts.FileUnderTexts(N, "name");
    });
  }
  // Elements, complex and simple types by name, in document order; not the
  // complex types declared inside elements. Names do not change while the
  // index lives, so their texts in the tree are its keys.
  const std::vector<pugi::xml_node>* Named(std::string_view AName,
                                           const std::unordered_set<const void*>& AAnonymous) {
    // The index is filled on the first call only, so the anonymous set passed then decides the
    // exclusions; sets passed later are ignored.
    if (!std::exchange(FNamedFiled, true)) {
      for (pugi::xml_node N = Root.first_child(); N; N = N.next_sibling()) {
        const std::string_view Kind = LocalName(N.name());
        if (Kind != "element" && Kind != "complexType" && Kind != "simpleType") continue;
        if (AAnonymous.contains(N.internal_object())) continue;
        FNamed[TreeView(N, "name")].push_back(N);
      }
    }
    const auto It = FNamed.find(AName);
    return It == FNamed.end() ? nullptr : &It->second;
  }
  const TFirstNodes& ElementTexts() {
    return Filed(FElementTextsFiled, FElementTexts, [&](pugi::xml_node N) {
      if (LocalName(N.name()) == "element") FElementTexts.FileUnderTexts(N, "name");
    });
  }

  // Callers compare this with TreeRoot() and scan the tree directly when the tree has been
  // replaced.
  pugi::xml_node Root;
  // FindStableChildNode: per parent, node name and attribute name.
  std::map<std::tuple<pugi::xml_node, std::string, std::string>, TFirstNodes> Children;

 private:
  // AIndex, ROOT's children handed to AFile the first time.
  template <typename File>
  const TFirstNodes& Filed(bool& AFiled, const TFirstNodes& AIndex, File AFile) {
    // std::exchange returns the old flag, so AFile runs over the root's children only on the first
    // call.
    if (!std::exchange(AFiled, true)) {
      for (pugi::xml_node N = Root.first_child(); N; N = N.next_sibling()) AFile(N);
    }
    return AIndex;
  }

  bool FByNameFiled = false, FComplexTypesFiled = false, FComplexTypeTextsFiled = false,
       FElementTextsFiled = false, FNamedFiled = false;
  std::unordered_map<std::string_view, std::vector<pugi::xml_node>> FNamed;
  TFirstNodes FByName;            // exact "name"
  TFirstNodes FComplexTypes;      // exact "name" of complexType nodes
  TFirstNodes FComplexTypeTexts;  // folded name texts of complexType nodes
  TFirstNodes FElementTexts;      // folded name texts of element nodes
};

// Indexes exist only while a scope object lives; the destructor drops them, and lookups then scan
// the tree again.
TWSDLHelper::TLookupScope::TLookupScope(TWSDLHelper& AHelper) : FHelper(AHelper) {
  FHelper.FLookups = std::make_shared<TLookupIndexes>(FHelper.TreeRoot());
}

TWSDLHelper::TLookupScope::~TLookupScope() { FHelper.FLookups.reset(); }

pugi::xml_node TWSDLHelper::FindStableChildNode(pugi::xml_node Parent, std::string_view NodeName,
                                                std::string_view AttrName,
                                                std::string_view AttrValue) const {
  // Without indexes, or with no attribute to match, the plain scan is used.
  if (!FLookups || (AttrName.empty() && AttrValue.empty())) {
    return FindChildNode(Parent, NodeName, AttrName, AttrValue);
  }
  // One index per (parent, node name, attribute name), filled when first created; later calls with
  // other attribute values reuse it.
  auto [It, New] = FLookups->Children.try_emplace(
      std::make_tuple(Parent, std::string(NodeName), std::string(AttrName)));
  if (New) {
    for (pugi::xml_node C = Parent.first_child(); C; C = C.next_sibling()) {
      // An empty NodeName files every child.
      if (NodeName.empty() || LocalName(C.name()) == NodeName) {
        It->second.FileUnderTexts(C, AttrName);
      }
    }
  }
  return It->second.FindText(AttrValue);
}

// Returns the first child that matches. An empty NodeName matches any child; an empty attribute
// name and value return the first such child; attribute values compare without regard to case.
pugi::xml_node TWSDLHelper::FindChildNode(pugi::xml_node Parent, std::string_view NodeName,
                                          std::string_view AttrName,
                                          std::string_view AttrValue) const {
  for (pugi::xml_node C = Parent.first_child(); C; C = C.next_sibling()) {
    if (!NodeName.empty() && LocalName(C.name()) != NodeName) continue;
    if (AttrName.empty() && AttrValue.empty()) return C;
    if (FindTreeAttributeNamed(
            C, AttrName, [&](pugi::xml_attribute A) { return SameText(A.value(), AttrValue); })) {
      return C;
    }
  }
  return {};
}

// Appends only element children, after whatever List already holds.
void TWSDLHelper::FindNodes(pugi::xml_node Parent, std::string_view NodeName,
                            TInterfaceList& List) const {
  for (pugi::xml_node C = Parent.first_child(); C; C = C.next_sibling()) {
    if (C.type() == pugi::node_element && LocalName(C.name()) == NodeName) List.push_back(C);
  }
}

pugi::xml_node TWSDLHelper::TreeRoot() const {
  return FDelphiXML ? FDelphiXML->document_element() : pugi::xml_node();
}

// The scan compares names exactly, with case.
pugi::xml_node TWSDLHelper::FindComplexTypeByName(std::string_view AName) const {
  if (FLookups && FLookups->Root == TreeRoot()) return FLookups->ComplexTypes().Find(AName);
  for (pugi::xml_node C = TreeRoot().first_child(); C; C = C.next_sibling()) {
    if (LocalName(C.name()) == "complexType" && TreeAttribute(C, "name").value() == AName) return C;
  }
  return {};
}

pugi::xml_node TWSDLHelper::FindElementByName(std::string_view AName) const {
  if (FLookups && FLookups->Root == TreeRoot()) {
    return FLookups->ElementTexts().FindText(AName);
  }
  return FindChildNode(TreeRoot(), "element", "name", AName);
}

// A named node is returned as it is, unless it is an element: then the complex type named by its
// type attribute, prefix included, is looked up. FindMemberTypeNode strips the prefix instead.
pugi::xml_node TWSDLHelper::FindTypeNodeByName(std::string_view AName) const {
  if (AName.empty()) return {};
  if (FLookups && FLookups->Root == TreeRoot()) {
    const pugi::xml_node N = FLookups->ByName().Find(AName);
    if (!N || LocalName(N.name()) != "element") return N;
    return FLookups->ComplexTypeTexts().FindText(TreeAttribute(N, "type").value());
  }
  for (pugi::xml_node C = TreeRoot().first_child(); C; C = C.next_sibling()) {
    if (TreeAttribute(C, "name").value() != AName) continue;
    if (LocalName(C.name()) != "element") return C;
    return FindChildNode(TreeRoot(), "complexType", "name", TreeAttribute(C, "type").value());
  }
  return {};
}

pugi::xml_node TWSDLHelper::FindMemberTypeNode(std::string_view AName) const {
  if (AName.empty()) return {};
  if (FLookups && FLookups->Root == TreeRoot()) {
    const pugi::xml_node N = FLookups->ByName().Find(AName);
    if (!N || LocalName(N.name()) != "element") return N;
    return FLookups->ComplexTypeTexts().FindText(LocalPartOf(TreeAttribute(N, "type").value()));
  }
  for (pugi::xml_node C = TreeRoot().first_child(); C; C = C.next_sibling()) {
    if (TreeAttribute(C, "name").value() != AName) continue;
    if (LocalName(C.name()) != "element") return C;
    return FindChildNode(TreeRoot(), "complexType", "name",
                         LocalPartOf(TreeAttribute(C, "type").value()));
  }
  return {};
}

// Matches the kind, the targetNamespace attribute and the name, leaving out anonymous type nodes.
// With indexes at hand there is no scan fallback when nothing matches.
pugi::xml_node TWSDLHelper::FindQualifiedNode(std::string_view AKind, std::string_view ANamespace,
                                              std::string_view ALocal) const {
  if (ALocal.empty()) return {};
  auto Is = [&](pugi::xml_node C) {
    return LocalName(C.name()) == AKind && TreeView(C, "targetNamespace") == ANamespace &&
           !FTree.AnonymousTypeNodes.contains(C.internal_object());
  };
  if (FLookups && FLookups->Root == TreeRoot()) {
    if (const auto* Nodes = FLookups->Named(ALocal, FTree.AnonymousTypeNodes)) {
      for (const pugi::xml_node C : *Nodes) {
        if (Is(C)) return C;
      }
    }
    return {};
  }
  for (pugi::xml_node C = TreeRoot().first_child(); C; C = C.next_sibling()) {
    if (TreeView(C, "name") == ALocal && Is(C)) return C;
  }
  return {};
}

pugi::xml_node TWSDLHelper::AnonymousTypeOf(pugi::xml_node AElement) const {
  const auto It = FTree.AnonymousTypes.find(AElement.internal_object());
  return It == FTree.AnonymousTypes.end() ? pugi::xml_node() : It->second;
}

// Uses the __name of a complex type of that name, else makes the name a valid identifier.
std::string TWSDLHelper::GetDelphiTypeName(std::string_view ATypeName) const {
  if (pugi::xml_node N = FindComplexTypeByName(ATypeName)) return TreeAttribute(N, "__name").value();
  return MakeValidIdentifier(ATypeName);
}

std::string TWSDLHelper::ExtractLocalName(std::string_view AQName) {
  return std::string(LocalPartOf(AQName));
}

std::string TWSDLHelper::ExtractPrefix(std::string_view AQName) {
  const auto Colon = AQName.find(':');
  if (Colon == std::string_view::npos) return {};
  return std::string(AQName.substr(0, Colon));
}

// The schema namespace is used when there is no type or no prefix. Otherwise the value of the
// first attribute whose name's local part is the prefix is returned, through ExtractLocalName, so
// a URI value comes back whole.
std::string TWSDLHelper::GetTypeNamespace(pugi::xml_node ANode) {
  std::string Result = XmlSchemaNamespace;
  pugi::xml_attribute Type = TreeAttribute(ANode, "type");
  if (!Type) return Result;
  const std::string Prefix = ExtractPrefix(Type.value());
  if (Prefix.empty()) return Result;
  // The first attribute whose name's local part is the prefix (its
  // declaration, usually inherited from the schema).
  std::string Key(1, 'P');
  Key += Prefix;
  if (const pugi::xml_attribute A = FindTreeAttributeNamed(
          ANode, Key, [&](const char* AName) { return LocalPartOf(AName) == Prefix; },
          [](pugi::xml_attribute) { return true; })) {
    return ExtractLocalName(A.value());
  }
  return Result;
}

// One leading '+' is allowed. Empty text, or anything that is not wholly an int in range, such as
// "unbounded" or "1x", gives 2; "+3" gives 3, and "-1" gives -1.
int MaxOccursValue(std::string_view AText) {
  int Value = 0;
  const char* const End = AText.data() + AText.size();
  const char* Begin = AText.data();
  if (Begin != End && *Begin == '+') ++Begin;
  const auto [Ptr, Ec] = std::from_chars(Begin, End, Value);
  if (Ec != std::errc() || Ptr != End || AText.empty()) return 2;
  return Value;
}


}  // namespace tessel
