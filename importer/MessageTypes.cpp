// What the messages need of the type tree: the content of message wrappers
// declared whole, and SOAP-encoded arrays as array types.
#include "WSDLHelper.h"

#include "SchemaIndex.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace tessel {

namespace {

// Compared with the namespace that a prefixed arrayType or itemType attribute resolves to, so
// wsdl:arrayType is accepted as well as the encoding's own attributes.
constexpr std::string_view WsdlNamespace = "http://schemas.xmlsoap.org/wsdl/";

// Gives the local name only for element nodes; text, comments and null nodes give an empty view,
// so every kind test below fails for them and they are skipped.
std::string_view KindOf(pugi::xml_node N) {
  return N.type() == pugi::node_element ? LocalName(N.name()) : std::string_view();
}

// A declaration of a schema, with the schema it stands in.
struct TDeclared {
  pugi::xml_node Node;
  // The context that Resolve hands to the schema index for names written inside Node; a null
  // schema makes Resolve fall back to the prefixes declared at the node.
  pugi::xml_node Schema;
};

// What an arrayType such as "xsd:string[]", "tns:Item[][]" or "xsd:int[,]"
// says: the item type as written and how many dimensions the array has.
struct TArrayType {
  std::string Item;
  // Stays 0 only on a default-built value: ParseArrayType always sets at least 1.
  int Dimensions = 0;
};

// More than any service uses; a hostile arrayType cannot make its Pascal type huge.
constexpr int MaxDimensions = 32;

// Trims spaces and tabs, takes the text before the first '[' as the item type, and counts each '['
// and ',' from there. Tracing "tns:Item[][]": the item is "tns:Item" with 2 dimensions.
// "xsd:int[,]" also gives 2, and a bare "xsd:int" gives 1.
TArrayType ParseArrayType(std::string_view AText) {
  while (!AText.empty() && (AText.front() == ' ' || AText.front() == '\t')) AText.remove_prefix(1);
  while (!AText.empty() && (AText.back() == ' ' || AText.back() == '\t')) AText.remove_suffix(1);
  TArrayType R;
  const auto Open = AText.find('[');
  // With no '[' the substring runs to the end, so the whole text is the item type.
  R.Item = std::string(AText.substr(0, Open));
  if (Open == std::string_view::npos) {
    R.Dimensions = 1;  // an item type alone (SOAP 1.2's itemType)
    return R;
  }
  // Counting stops at MaxDimensions, so forty '[' still give 32.
  for (std::size_t I = Open; I < AText.size() && R.Dimensions < MaxDimensions; ++I) {
    if (AText[I] == '[' || AText[I] == ',') ++R.Dimensions;
  }
  return R;
}

}  // namespace

// Returns false for a (kind, namespace, local) triple already noted; Add relies on this to follow
// each declaration once, which also ends cycles through bases or groups.
bool TWSDLHelper::TTreeBuilder::TWrappers::Insert(std::string_view AKind, std::string_view ANamespace,
                                                  std::string_view ALocal) {
  if (Contains(AKind, ANamespace, ALocal)) return false;
  // Keyed by local name first; the (kind, namespace) pairs under one name are searched linearly.
  ByName[std::string(ALocal)].emplace_back(AKind, ANamespace);
  return true;
}

bool TWSDLHelper::TTreeBuilder::TWrappers::Contains(std::string_view AKind, std::string_view ANamespace,
                                                    std::string_view ALocal) const {
  const auto It = ByName.find(ALocal);
  if (It == ByName.end()) return false;
  for (const auto& [Kind, Namespace] : It->second) {
    if (Kind == AKind && Namespace == ANamespace) return true;
  }
  return false;
}

// Notes every element, complex type and group that message parts reach, directly or through an
// element's type, an extension or restriction base, or a group ref. Work is used as a stack until
// it is empty. Built-in schema types are never noted.
void TWSDLHelper::NoteMessageWrappers() {
  // Cleared first, so a second call does not keep wrappers from an earlier set of messages.
  FTree.Wrappers.Clear();
  // With no combined document the root is null; its first_child is null too, so the message loop
  // does nothing.
  const pugi::xml_node Root = FCombineXML ? FCombineXML->document_element() : pugi::xml_node();
  // Uses the schema index when both it and a schema are at hand. Message parts pass no schema, so
  // their QNames always resolve through the prefixes declared at the part; in that case the lambda
  // always reports success.
  auto Resolve = [&](pugi::xml_node AAt, pugi::xml_node ASchema, std::string_view AQName,
                     std::string& ANamespace, std::string& ALocal) {
    if (FLoad.SchemaIndex && ASchema) {
      return FLoad.SchemaIndex->Resolve(AAt, ASchema, AQName, ANamespace, ALocal);
    }
    ALocal = ExtractLocalName(AQName);
    ANamespace = LookupNamespaceUri(AAt, ExtractPrefix(AQName));
    return true;
  };

  // The complex types and groups of every schema by name, each with the
  // namespace of its schema: what a wrapper's content may take in.
  std::vector<std::string> Namespaces;
  struct TDefinition {
    TDeclared Declared;
    // An index into Namespaces, so each schema's namespace string is stored once.
    std::size_t Namespace;
  };
  // The keys view the name attributes' text in the document; the map lives only for this call.
  std::unordered_map<std::string_view, std::vector<TDefinition>> Definitions;
  // Returns the first filed declaration of that kind whose schema has that namespace, or nullptr.
  auto Definition = [&](std::string_view AKind, const std::string& ANamespace,
                        std::string_view ALocal) -> const TDeclared* {
    const auto It = Definitions.find(ALocal);
    if (It == Definitions.end()) return nullptr;
    for (const TDefinition& D : It->second) {
      if (KindOf(D.Declared.Node) == AKind && Namespaces[D.Namespace] == ANamespace) return &D.Declared;
    }
    return nullptr;
  };
  bool Filed = false;
  // Filing waits for the first complex type or group that is noted, so imports whose parts name
  // only elements never scan the schemas. Only direct children of each schema are filed.
  auto File = [&] {
    Filed = true;
    for (const pugi::xml_node S : CombinedSchemas()) {
      Namespaces.push_back(SchemaNamespace(S));
      for (pugi::xml_node C = S.first_child(); C; C = C.next_sibling()) {
        const std::string_view K = KindOf(C);
        if (K != "complexType" && K != "group") continue;
        if (const pugi::xml_attribute Name = C.attribute("name")) {
          // Namespaces.size() - 1 is the index of the namespace pushed above for this schema.
          Definitions[Name.value()].push_back({{C, S}, Namespaces.size() - 1});
        }
      }
    }
  };

  std::vector<TDeclared> Work;
  // A declaration that cannot be found is still noted but not followed. Elements are only followed
  // through the schema index; without one they are noted and nothing more.
  auto Add = [&](std::string_view AKind, const std::string& ANamespace, const std::string& ALocal) {
    if (!FTree.Wrappers.Insert(AKind, ANamespace, ALocal)) return;
    if (AKind == "element") {
      if (!FLoad.SchemaIndex) return;
      const TSchemaIndex::TDeclaration D = FLoad.SchemaIndex->Find("element", ANamespace, ALocal);
      if (D.Node) Work.push_back({D.Node, D.Schema});
      return;
    }
    if (!Filed) File();
    if (const TDeclared* D = Definition(AKind, ANamespace, ALocal)) Work.push_back(*D);
  };

  for (pugi::xml_node M = Root.first_child(); M; M = M.next_sibling()) {
    if (KindOf(M) != "message") continue;
    for (pugi::xml_node P = M.first_child(); P; P = P.next_sibling()) {
      if (KindOf(P) != "part") continue;
      std::string Namespace, Local;
      // When a part has both attributes, element wins and type is ignored.
      if (const pugi::xml_attribute E = P.attribute("element")) {
        if (Resolve(P, {}, E.value(), Namespace, Local)) Add("element", Namespace, Local);
      } else if (const pugi::xml_attribute T = P.attribute("type")) {
        if (Resolve(P, {}, T.value(), Namespace, Local) && !IsSchemaNamespace(Namespace)) {
          Add("complexType", Namespace, Local);
        }
      }
    }
  }
  // An element's type, and the bases and groups a wrapper's content takes in.
  while (!Work.empty()) {
    // Copied before pop_back, since Add pushes onto the same vector during the scan.
    const TDeclared D = Work.back();
    Work.pop_back();
    std::string Namespace, Local;
    if (KindOf(D.Node) == "element") {
      if (const pugi::xml_attribute T = D.Node.attribute("type");
          T && Resolve(D.Node, D.Schema, T.value(), Namespace, Local) && !IsSchemaNamespace(Namespace)) {
        Add("complexType", Namespace, Local);
      }
    }
    ForEachNodeFrom(D.Node, [&](pugi::xml_node N) {
      const std::string_view K = KindOf(N);
      // extension and restriction name their base in "base", a group reference in "ref"; every
      // other node is ignored.
      const char* Reference = K == "extension" || K == "restriction" ? "base"
                              : K == "group"                        ? "ref"
                                                                    : nullptr;
      if (!Reference) return;
      const pugi::xml_attribute A = N.attribute(Reference);
      if (A && Resolve(N, D.Schema, A.value(), Namespace, Local) && !IsSchemaNamespace(Namespace)) {
        // A base is always noted as a complex type, so a base naming a simple type is noted but
        // Definition finds nothing to follow.
        Add(K == "group" ? "group" : "complexType", Namespace, Local);
      }
    });
  }
}

// Marks by the node's internal pointer, so the mark holds for any handle to the same node; a null
// owner is ignored.
void TWSDLHelper::NoteIncomplete(pugi::xml_node AOwner) {
  if (AOwner) FTree.Incomplete.insert(AOwner.internal_object());
}

// Passes an incomplete mark from ASource on to AOwner; nothing happens when ASource is not marked.
void TWSDLHelper::TakeIncompleteness(pugi::xml_node ASource, pugi::xml_node AOwner) {
  if (FTree.Incomplete.contains(ASource.internal_object())) NoteIncomplete(AOwner);
}

// True only when a base attribute resolves to local name "Array" in a SOAP encoding namespace.
bool TWSDLHelper::IsEncodedArray(pugi::xml_node X) const {
  const pugi::xml_attribute Base = X.attribute("base");
  std::string Namespace, Local;
  return Base && ResolveQName(X, Base.value(), Namespace, Local) && Local == "Array" &&
         IsSoapEncodingNamespace(Namespace);
}

void TWSDLHelper::TransformEncodedArray(pugi::xml_node X, pugi::xml_node O) {
  SetAttr(O, "__array", "True");
  SetAttr(O, "__encodedarray", "True");
  // Set on the tree as a whole, no matter which branch below builds the item.
  FTree.EncodedArrays = true;
  // The arrayType an attribute of the restriction states (wsdl:arrayType, or
  // the encoding's own arrayType or itemType).
  pugi::xml_node At;
  std::string Stated;
  // Takes the first attribute declaration with a prefixed arrayType or itemType attribute in the
  // WSDL or a SOAP encoding namespace; once At is set, later nodes return at once.
  ForEachNodeFrom(X, [&](pugi::xml_node N) {
    if (At || KindOf(N) != "attribute") return;
    for (pugi::xml_attribute A = N.first_attribute(); A; A = A.next_attribute()) {
      const std::string_view Name = A.name();
      const std::string Prefix = ExtractPrefix(Name);
      const std::string_view Local = LocalName(Name);
      // Unprefixed attributes and xmlns declarations cannot carry a namespace-qualified arrayType,
      // so they are passed over.
      if (Prefix.empty() || Prefix == "xmlns" || (Local != "arrayType" && Local != "itemType")) continue;
      const std::string Namespace = LookupNamespaceUri(N, Prefix);
      if (Namespace != WsdlNamespace && !IsSoapEncodingNamespace(Namespace)) continue;
      At = N;
      Stated = A.value();
      return;
    }
  });

  // A sequence or all holding exactly one element is handed to TransformSequence; one with two
  // elements is skipped and the search goes on.
  if (!At) {
    // Else the one element a sequence of the restriction lists is the item.
    for (pugi::xml_node C = X.first_child(); C; C = C.next_sibling()) {
      if (KindOf(C) != "sequence" && KindOf(C) != "all") continue;
      int Elements = 0;
      for (pugi::xml_node E = C.first_child(); E; E = E.next_sibling()) Elements += KindOf(E) == "element";
      if (Elements != 1) continue;
      TransformSequence(C, O);
      return;
    }
  }

  // With no stated arrayType and no suitable sequence, Stated is empty, so the item type comes out
  // empty and the branch below makes the items strings.
  const TArrayType Array = ParseArrayType(Stated);
  const pugi::xml_node Item = CreateMember(O, "element");
  SetAttr(Item, "name", "item");
  SetAttr(Item, "maxOccurs", "unbounded");
  if (Array.Item.empty()) {
    SetAttr(Item, "type", "string");
    const std::string What = At ? "arrayType '" + Stated + "'" : "restriction of soapenc:Array";
    WarnForOwner(At ? At : X, O, What + " states no item type; the items of \x01 are strings");
    return;
  }
  SetAttr(Item, "type", Array.Item);
  // Recorded only above one, e.g. 2 for "xsd:int[,]".
  if (Array.Dimensions > 1) SetAttr(Item, "__arraydims", std::to_string(Array.Dimensions));
  // The item type's prefix, when it is declared below the schema.
  const std::string Prefix = ExtractPrefix(Array.Item);
  const std::string Namespace = LookupNamespaceUri(At, Prefix);
  // The prefix is copied onto the item only when the attribute's scope binds it to a namespace
  // other than the one the active schema gives it.
  if (!Prefix.empty() && !Namespace.empty() && Namespace != LookupNamespaceUri(FActiveSchema, Prefix)) {
    SetAttr(Item, "xmlns:" + Prefix, Namespace);
  }
  if (!Namespace.empty() && !IsSchemaNamespace(Namespace) && !IsSoapEncodingNamespace(Namespace)) {
    // The memory budget is charged before the namespace text is stored in the map.
    FMemory.Take(AttributeBytes + TextBytes(Namespace.size()));
    // Records the item's namespace with no type node yet.
    FTree.ElementTypes[Item.internal_object()] = {Namespace, pugi::xml_node()};
  }
  // Whether a type of that name is declared is known once every schema is in the tree.
  if (!IsSchemaNamespace(Namespace) && !IsSoapEncodingNamespace(Namespace) && !(Prefix.empty() && Namespace.empty())) {
    TWarning Place = PositionOf(At);
    Place.Text = "arrayType '" + Stated + "' names a type none of the schemas read declares; the items of \x01 are strings";
    FTree.EncodedItems.push_back({Item, std::move(Place)});
  }
}

}  // namespace tessel
