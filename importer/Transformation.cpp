// From the combined schemas to the annotated type tree.
#include "WSDLHelper.h"

#include <unordered_map>
#include <utility>
#include <vector>

namespace tessel {

namespace {

// Group references copy members, and nested references copy copies; every
// node repeats the attributes of its schema's ancestors: a small hostile
// document could otherwise ask for billions of nodes or attributes.
constexpr std::size_t MaxCopiedMembers = 200000;
constexpr std::size_t MaxTreeAttributes = 4000000;

// Definitions keep their own name here, so that "name" stays as inherited.
constexpr const char* GroupNameAttr = "__groupname";

// The local name of an element child; other kinds of node have none.
std::string_view Kind(pugi::xml_node C) {
  return C.type() == pugi::node_element ? LocalName(C.name()) : std::string_view();
}

// The first ACount characters of a UTF-8 text.
std::string FirstCharacters(std::string_view AText, std::size_t ACount) {
  std::size_t Pos = 0;
  for (std::size_t N = 0; N < ACount && Pos < AText.size(); ++N) {
    ++Pos;
    while (Pos < AText.size() && (static_cast<unsigned char>(AText[Pos]) & 0xC0) == 0x80) ++Pos;
  }
  return std::string(AText.substr(0, Pos));
}

// "p:name" gives "name"; names without a prefix (or starting with ':') stay.
std::string_view UnprefixedName(std::string_view AName) {
  const auto Colon = AName.find(':');
  return Colon == std::string_view::npos || Colon == 0 ? AName : AName.substr(Colon + 1);
}

// Sets attributes on one node as SetAttr does; past a few dozen, names are
// found through an index rather than a search each.
class TAttributeWriter {
 public:
  using TPrototypes = std::vector<std::pair<std::string_view, pugi::xml_attribute>>;

  TAttributeWriter(pugi::xml_node ANode, const TPrototypes& APrototypes, TMemoryBudget& AMemory)
      : FNode(ANode), FPrototypes(APrototypes), FMemory(AMemory) {}

  void Set(std::string_view AName, std::string_view AValue) {
    FMemory.Take(AttributeBytes + TextBytes(AName.size()) + TextBytes(AValue.size()));
    const std::string Name(AName);
    pugi::xml_attribute A;
    if (++FCount <= IndexAfter) {
      A = FNode.attribute(Name.c_str());
      if (!A && Append(Name, AValue, A)) return;
    } else {
      if (FIndex.empty()) {
        for (pugi::xml_attribute B : FNode.attributes()) FIndex.emplace(B.name(), B);
      }
      const auto [It, New] = FIndex.emplace(Name, pugi::xml_attribute());
      if (New && Append(Name, AValue, It->second)) return;
      A = It->second;
    }
    A.set_value(AValue.data(), AValue.size());
  }

 private:
  // Appends an attribute named AName as AAttr; true when it has AValue already.
  bool Append(const std::string& AName, std::string_view AValue, pugi::xml_attribute& AAttr) {
    for (const auto& [Name, Prototype] : FPrototypes) {
      if (Name != AName) continue;
      // A copy within one document shares the prototype's text.
      AAttr = FNode.append_copy(Prototype);
      return AValue == Prototype.value();
    }
    AAttr = FNode.append_attribute(AName.c_str());
    return false;
  }

  static constexpr std::size_t IndexAfter = 32;
  pugi::xml_node FNode;
  const TPrototypes& FPrototypes;
  TMemoryBudget& FMemory;
  std::size_t FCount = 0;
  std::unordered_map<std::string, pugi::xml_attribute> FIndex;
};

// A new tree: ROOT, then the prototypes of its most common attributes (by
// how often they are set; a value where a name always has the same one).
constexpr char TreeTemplate[] =
    "<ROOT/><prototypes __type='' name='' __name='' type='' minOccurs='' __isobject='True' "
    "maxOccurs='' base='' __basefrom='' __base='' __arraytype='True' __fieldexists='true' "
    "__array='True' default=''/>";

}  // namespace

void TWSDLHelper::SetAttr(pugi::xml_node ANode, std::string_view AName,
                          std::string_view AValue) const {
  TAttributeWriter(ANode, FPrototypes, FMemory).Set(AName, AValue);
}

void TWSDLHelper::TransformSchemas() {
  FPrototypes.clear();
  FDelphiXML = std::make_unique<pugi::xml_document>();
  // Parsed, so that the prototypes' texts lie in the document's own buffer,
  // which copies may share.
  FDelphiXML->load_string(TreeTemplate);
  for (pugi::xml_attribute A : FDelphiXML->document_element().next_sibling().attributes()) {
    FPrototypes.emplace_back(A.name(), A);
  }
  FCopiedMembers = 0;
  FTreeAttributes = 0;
  FInheritedFor = pugi::xml_node();
  FInherited.clear();
  FInheritedModels.clear();
  FTreeNames = std::make_shared<TTreeNames>();
  FImportedNamespaces.reset();
  FMemory.BuildFor(DisplayUri());
  if (FTypes) {
    CombinedSummary();  // read before any document goes
    for (const pugi::xml_node C : CombinedSchemas()) {
      TransformSchema(C);
      if (FReleaseImports) ReleaseDocumentOf(C);
    }
  }
  if (FReleaseImports) {
    ReleaseImportedDocuments();
    FActiveSchema = FInheritedFor = pugi::xml_node();
  }
  FinalizeTypes();
  FinishWarnings();
}

void TWSDLHelper::TransformSchema(pugi::xml_node ASchema) {
  FActiveSchema = ASchema;
  // An imported document goes whole once its schema is in the tree; the
  // description's own schemas go declaration by declaration.
  const bool Release = FReleaseImports && FCombineXML && ASchema.root() == FCombineXML->root() &&
                       !IsCopyOrCopied(ASchema);
  for (pugi::xml_node C = ASchema.first_child(), Next; C; C = Next) {
    Next = C.next_sibling();
    // Once in the tree, a declaration is read no more: an import that lets
    // its documents go lets it go now, so that the documents and the tree
    // never take their memory at once.
    struct TRelease {
      TWSDLHelper& H;
      pugi::xml_node C;
      bool Now;
      ~TRelease() {
        if (Now) H.ReleaseDeclaration(C);
      }
    } Released{*this, C, Release};
    const std::string_view K = Kind(C);
    if (K == "import") {
      if (C.attribute("namespace") && !C.attribute("schemaLocation")) {
        DeclareImportedNamespace(C.attribute("namespace").value());
      }
      continue;
    }
    if (K == "redefine" || (K == "element" && C.attribute("substitutionGroup"))) {
      WarnSchemaConstruct(C);
    }
    const bool Definition = (K == "group" || K == "attributeGroup") && C.attribute("name");
    if (K != "complexType" && K != "simpleType" && K != "element" && !Definition) continue;
    const pugi::xml_node N = CreateMember(TreeRoot(), K);
    OpenTopLevel(N);
    if (K == "complexType") {
      TransformComplexType(C, N);
    } else if (K == "simpleType") {
      TransformSimpleType(C, N);
    } else if (K == "element") {
      TransformElement(C, N);
    } else if (K == "group") {
      TransformGroup(C, N);
      // Recorded only now, so that a group referring to itself copies nothing.
      SetAttr(N, GroupNameAttr, C.attribute("name").value());
    } else {
      TransformAttributeGroup(C, N);
    }
    CloseTopLevel();
  }
}

// The namespace declarations of ROOT and the prefixes that FNamespaceList
// gives, found without a look at every one for each new import.
struct TWSDLHelper::TImportedNamespaces {
  TImportedNamespaces(pugi::xml_node ARoot, const TNameValueList& AList) {
    for (pugi::xml_attribute A = ARoot.first_attribute(); A; A = A.next_attribute()) {
      const std::string_view Name = A.name();
      if (Name == "xmlns" || Name.starts_with("xmlns:")) Declare(A);
      Attributes.try_emplace(A.name(), A);
    }
    for (const auto& [Uri, Prefix] : AList.Entries()) Prefixes.Insert(Prefix);
  }

  void Declare(pugi::xml_attribute A) { ++Declared[A.value()]; }
  void Undeclare(pugi::xml_attribute A) {
    const auto It = Declared.find(A.value());
    if (It != Declared.end() && --It->second == 0) Declared.erase(It);
  }

  std::unordered_map<std::string, std::size_t> Declared;  // value -> declarations
  std::unordered_map<std::string, pugi::xml_attribute> Attributes;  // ROOT's, by name
  TTakenNames Prefixes{false};  // the values of FNamespaceList
};

void TWSDLHelper::DeclareImportedNamespace(std::string_view AUri) {
  pugi::xml_node Root = TreeRoot();
  if (!FImportedNamespaces) {
    FImportedNamespaces = std::make_shared<TImportedNamespaces>(Root, FNamespaceList);
  }
  TImportedNamespaces& Namespaces = *FImportedNamespaces;
  if (Namespaces.Declared.contains(std::string(AUri))) return;
  const std::string Base = FirstCharacters(GetUnitFileName(std::string(AUri)), 3);
  const std::string Prefix = Namespaces.Prefixes.Unique(Base, 1);
  // As SetAttr (ROOT's attributes are set here only).
  const std::string Name = Prefix.empty() ? std::string("xmlns") : "xmlns:" + Prefix;
  auto [It, New] = Namespaces.Attributes.try_emplace(Name);
  if (New) {
    It->second = Root.append_attribute(Name.c_str());
  } else {
    Namespaces.Undeclare(It->second);
  }
  It->second.set_value(AUri.data(), AUri.size());
  Namespaces.Declare(It->second);
  // The entry replaced (its name is AUri but for letter case) gives up its prefix.
  if (const int I = FNamespaceList.IndexOfName(AUri); I >= 0) {
    Namespaces.Prefixes.Erase(FNamespaceList.Entries()[static_cast<std::size_t>(I)].second);
  }
  if (Prefix.empty()) Namespaces.Prefixes.Erase(Prefix);  // an empty value is no entry
  FNamespaceList.SetValue(AUri, Prefix);
}

// ANode is new: the inherited attributes are its first.
void TWSDLHelper::CopyInheritedAttributes(pugi::xml_node ANode) {
  if (!FActiveSchema || FInheritedFor != FActiveSchema) CollectInheritedAttributes();
  CountTreeAttributes(FInherited.size());
  if (!FInherited.empty()) FInheritedModels.back()->Mark(ANode);
}

// The attributes of definitions, types and the schema, later ones of the same
// name replacing earlier ones in place.
void TWSDLHelper::CollectInheritedAttributes() {
  FInheritedFor = FActiveSchema;
  FInherited.clear();
  std::unordered_map<std::string, std::size_t> At;
  auto Add = [&](pugi::xml_node S) {
    for (pugi::xml_attribute A = S.first_attribute(); A; A = A.next_attribute()) {
      const auto [It, New] = At.emplace(A.name(), FInherited.size());
      if (New) {
        FInherited.emplace_back(A.name(), A.value());
      } else {
        FInherited[It->second].second = A.value();
      }
    }
  };
  // An imported schema stands in the combined types element as if copied there.
  pugi::xml_node T = FActiveSchema;
  if (FTypes && FActiveSchema.parent() != FTypes) {
    T = FTypes;
  } else if (T.parent()) {
    T = T.parent();
  }
  const pugi::xml_node D = T == FActiveSchema || !T.parent() ? T : T.parent();
  Add(D);
  Add(T);
  Add(FActiveSchema);

  if (FInheritedModels.empty() || !FInheritedModels.back()->Holds(FInherited)) {
    // Each attribute stands in the model's document and its index, and in
    // the list and the map it was collected with.
    std::uint64_t Bytes = DocumentBytes;
    for (const auto& [Name, Value] : FInherited) {
      Bytes += InheritedAttributeBytes + 2 * (TextBytes(Name.size()) + TextBytes(Value.size()));
    }
    FMemory.Take(Bytes);
    FInheritedModels.push_back(std::make_unique<TInheritedAttributes>(FInherited));
  }
}

void TWSDLHelper::CountTreeAttributes(std::size_t ACount) {
  FTreeAttributes += ACount;
  if (FTreeAttributes > MaxTreeAttributes) {
    throw Exception(DisplayUri() + ": its schemas make the type tree too large (more than " +
                    std::to_string(MaxTreeAttributes) + " attributes)");
  }
}

pugi::xml_node TWSDLHelper::CreateTreeNode(std::string_view ALocalName) {
  // pugixml has no detached nodes: a new node waits behind ROOT until its
  // caller moves it where it belongs.
  FMemory.Take(NodeBytes + AttributeBytes + TextBytes(ALocalName.size()));
  const pugi::xml_node N = FDelphiXML->append_child(std::string(ALocalName).c_str());
  CopyInheritedAttributes(N);
  return N;
}

pugi::xml_node TWSDLHelper::CreateMember(pugi::xml_node AOwner, std::string_view ALocalName) {
  // What declaring the member takes later, while the tree still stands.
  FMemory.Take(MemberDeclarationBytes);
  return AOwner.append_move(CreateTreeNode(ALocalName));
}

void TWSDLHelper::CopyAttributes(pugi::xml_node S, pugi::xml_node T) const {
  TAttributeWriter W(T, FPrototypes, FMemory);
  for (pugi::xml_attribute A = S.first_attribute(); A; A = A.next_attribute()) {
    W.Set(A.name(), A.value());
  }
}

void TWSDLHelper::TransformComplexType(pugi::xml_node X, pugi::xml_node O) {
  if (pugi::xml_attribute Name = X.attribute("name")) SetAttr(O, "name", Name.value());
  if (pugi::xml_attribute Mixed = X.attribute("mixed")) SetAttr(O, "mixed", Mixed.value());
  for (pugi::xml_node C = X.first_child(); C; C = C.next_sibling()) {
    const std::string_view K = Kind(C);
    if (K == "complexContent") {
      TransformComplexContent(C, O);
    } else if (K == "sequence") {
      TransformSequence(C, O);
    } else if (K == "all") {
      TransformAll(C, O);
    } else if (K == "simpleContent") {
      TransformSimpleContent(C, O);
    } else if (K == "attribute") {
      CopyAttributes(C, CreateMember(O, "attribute"));
    } else if (K == "element") {
      TransformElement(C, CreateMember(O, "element"));
    } else if (K == "group") {
      if (!C.attribute("ref")) CreateMember(O, "group");
      TransformGroup(C, O);
    } else if (K == "attributeGroup") {
      if (!C.attribute("ref")) CreateMember(O, "attributeGroup");
      TransformAttributeGroup(C, O);
    } else if (K == "choice" || K == "anyAttribute") {
      WarnSkippedContent(C, O);
    }
  }
}

void TWSDLHelper::TransformSequence(pugi::xml_node X, pugi::xml_node O) {
  for (pugi::xml_node C = X.first_child(); C; C = C.next_sibling()) {
    const std::string_view K = Kind(C);
    if (K == "restriction") {
      TransformRestriction(C, O);
    } else if (K == "group") {
      if (!C.attribute("ref")) CreateMember(O, "group");
      TransformGroup(C, O);
    } else if (K == "element") {
      TransformElement(C, CreateMember(O, "element"));
    } else if (K == "attributeGroup") {
      TransformAttributeGroup(C, O);
    } else if (K == "choice" || K == "any" || K == "sequence") {
      WarnSkippedContent(C, O);
    }
  }
}

void TWSDLHelper::TransformAll(pugi::xml_node X, pugi::xml_node O) { TransformSequence(X, O); }

void TWSDLHelper::TransformComplexContent(pugi::xml_node X, pugi::xml_node O) {
  for (pugi::xml_node C = X.first_child(); C; C = C.next_sibling()) {
    const std::string_view K = Kind(C);
    if (K == "extension") {
      TransformExtension(C, O);
    } else if (K == "restriction") {
      TransformRestriction(C, O);
    } else if (K == "all") {
      TransformAll(C, O);
    } else if (K == "sequence") {
      TransformSequence(C, O);
    }
  }
}

void TWSDLHelper::TransformSimpleContent(pugi::xml_node X, pugi::xml_node O) {
  for (pugi::xml_node C = X.first_child(); C; C = C.next_sibling()) {
    const std::string_view K = Kind(C);
    if (K == "extension") {
      TransformExtension(C, O);
    } else if (K == "attribute") {
      CopyAttributes(C, CreateMember(O, "attribute"));
    }
  }
}

void TWSDLHelper::TransformElement(pugi::xml_node X, pugi::xml_node E) {
  pugi::xml_attribute Ref;
  for (pugi::xml_attribute A = X.first_attribute(); A && !Ref; A = A.next_attribute()) {
    if (SameText(LocalName(A.name()), "ref")) Ref = A;
  }
  TAttributeWriter W(E, FPrototypes, FMemory);
  if (Ref) {
    for (pugi::xml_attribute A = X.first_attribute(); A; A = A.next_attribute()) {
      W.Set(A.name(), ExtractLocalName(A.value()));
    }
    const pugi::xml_node R = FindTopLevelType(ExtractLocalName(Ref.value()));
    if (!R) {
      WarnUnresolved(X, Ref.value(), E.parent(), E);
      return;
    }
    std::vector<std::pair<std::string, std::string>> Attrs;
    ForEachTreeAttribute(R, [&](pugi::xml_attribute A) {
      Attrs.emplace_back(UnprefixedName(A.name()), A.value());
    });
    CountTreeAttributes(Attrs.size());
    for (const auto& [Name, Value] : Attrs) W.Set(Name, Value);
    return;
  }
  for (const bool Declarations : {true, false}) {
    for (pugi::xml_attribute A = X.first_attribute(); A; A = A.next_attribute()) {
      if (SameText(ExtractPrefix(A.name()), "xmlns") == Declarations) W.Set(A.name(), A.value());
    }
  }
  if (!TreeAttribute(E, "type")) SetAttr(E, "type", TreeValue(E, "name"));
  for (pugi::xml_node C = X.first_child(); C; C = C.next_sibling()) {
    if (Kind(C) != "complexType") continue;
    std::string T = TreeValue(E.parent(), "name");
    T += TreeValue(E, "name");
    T += "Field";
    SetAttr(E, "type", T);
    const pugi::xml_node K = CreateMember(TreeRoot(), "complexType");
    SetAttr(K, "name", T);
    OpenTopLevel(K);
    TransformComplexType(C, K);
    CloseTopLevel();
  }
}

void TWSDLHelper::TransformExtension(pugi::xml_node X, pugi::xml_node O) {
  if (pugi::xml_attribute Base = X.attribute("base")) {
    if (Kind(X.parent()) != "simpleContent") {
      SetAttr(O, "base", ExtractLocalName(Base.value()));
      SetAttr(O, "__basefrom", "extension");
    } else {
      const pugi::xml_node V = CreateMember(O, "attribute");
      SetAttr(V, "name", "Value");
      SetAttr(V, "type", Base.value());
      SetAttr(V, "__textnode", "Value");
    }
  }
  for (pugi::xml_node C = X.first_child(); C; C = C.next_sibling()) {
    const std::string_view K = Kind(C);
    if (K == "attribute") {
      CopyAttributes(C, CreateMember(O, "attribute"));
    } else if (K == "sequence") {
      TransformSequence(C, O);
    } else if (K == "choice" || K == "all" || K == "group" || K == "attributeGroup" ||
               K == "anyAttribute") {
      WarnSkippedContent(C, O);
    }
  }
}

void TWSDLHelper::TransformRestriction(pugi::xml_node X, pugi::xml_node O) {
  if (pugi::xml_attribute Base = X.attribute("base")) {
    SetAttr(O, "base", Base.value());
    SetAttr(O, "__basefrom", "restriction");
  }
}

void TWSDLHelper::TransformSimpleType(pugi::xml_node X, pugi::xml_node O) {
  if (pugi::xml_attribute Name = X.attribute("name")) SetAttr(O, "name", Name.value());
  for (pugi::xml_node C = X.first_child(); C; C = C.next_sibling()) {
    if (Kind(C) == "restriction") {
      TransformRestriction(C, O);
    } else if (Kind(C) == "list" || Kind(C) == "union") {
      WarnSchemaConstruct(C, O);
    }
  }
}

void TWSDLHelper::TransformGroup(pugi::xml_node X, pugi::xml_node O) {
  if (pugi::xml_attribute Ref = X.attribute("ref")) {
    SetAttr(O, "ref", Ref.value());
    if (const pugi::xml_node G = FindGroupDefinition(ExtractLocalName(Ref.value()))) {
      CopyMembers(G, O);
    } else {
      WarnUnresolved(X, Ref.value(), O);
    }
    return;
  }
  for (pugi::xml_node C = X.first_child(); C; C = C.next_sibling()) {
    const std::string_view K = Kind(C);
    if (K == "sequence") {
      TransformSequence(C, O);
    } else if (K == "all") {
      TransformAll(C, O);
    } else if (K == "choice") {
      WarnSkippedContent(C, O);
    }
  }
}

void TWSDLHelper::TransformAttributeGroup(pugi::xml_node X, pugi::xml_node O) {
  std::string Ref;
  bool IsReference = false;
  TAttributeWriter W(O, FPrototypes, FMemory);
  for (pugi::xml_attribute A = X.first_attribute(); A; A = A.next_attribute()) {
    W.Set(A.name(), A.value());
    if (!IsReference && SameText(LocalName(A.name()), "ref")) {
      Ref = A.value();
      IsReference = true;
    }
  }
  if (IsReference) {
    if (const pugi::xml_node R = FindTopLevelType(Ref)) {
      CopyMembers(R, O);
    } else {
      WarnUnresolved(X, Ref, O);
    }
    return;
  }
  for (pugi::xml_node C = X.first_child(); C; C = C.next_sibling()) {
    const std::string_view K = Kind(C);
    if (K == "attribute") {
      CopyAttributes(C, CreateMember(O, "attribute"));
    } else if (K == "sequence") {
      TransformSequence(C, O);
    } else if (K == "anyAttribute") {
      WarnSkippedContent(C, O);
    }
  }
}

// Top-level nodes are numbered as they are appended to ROOT, which is their
// order until the types are finalized. A node is open while its declaration
// is transformed (its name may still change) and closed for good afterwards;
// the closed ones are indexed, the open ones, at most one per level of
// nesting, are searched.
struct TWSDLHelper::TTreeNames {
  struct TEntry {
    std::size_t Seq = 0;
    pugi::xml_node Node;
  };
  using TMap = std::unordered_map<std::string, TEntry>;

  std::vector<TEntry> Open;
  std::size_t Count = 0;
  TMap ByName;             // by the exact value of "name"
  TMap ComplexTypeByText;  // complex types, by the folded value of each attribute named "name"
  TMap Groups;              // groups, by the value of GroupNameAttr

  static bool IsComplexType(pugi::xml_node N) { return std::string_view(N.name()) == "complexType"; }
  static bool IsGroup(pugi::xml_node N) { return std::string_view(N.name()) == "group"; }

  static bool HasNameText(pugi::xml_node N, std::string_view AText) {
    return FindTreeAttributeNamed(
        N, "name", [&](pugi::xml_attribute A) { return SameText(A.value(), AText); });
  }

  static void Keep(TMap& AMap, std::string AKey, const TEntry& AEntry) {
    const auto [It, New] = AMap.emplace(std::move(AKey), AEntry);
    if (!New && AEntry.Seq < It->second.Seq) It->second = AEntry;
  }

  void Close() {
    const TEntry E = Open.back();
    Open.pop_back();
    Keep(ByName, TreeValue(E.Node, "name"), E);
    if (IsComplexType(E.Node)) {
      ForEachTreeAttributeNamed(E.Node, "name", [&](pugi::xml_attribute A) {
        Keep(ComplexTypeByText, SameTextKey(A.value()), E);
      });
    }
    if (IsGroup(E.Node) && TreeAttribute(E.Node, GroupNameAttr)) {
      Keep(Groups, TreeValue(E.Node, GroupNameAttr), E);
    }
  }

  static TEntry Lookup(const TMap& AMap, const std::string& AKey) {
    const auto It = AMap.find(AKey);
    return It == AMap.end() ? TEntry() : It->second;
  }

  // The first top-level node whose "name" is AName.
  pugi::xml_node FirstNamed(const std::string& AName) const {
    TEntry Best = Lookup(ByName, AName);
    for (const TEntry& E : Open) {
      if (Best.Node && Best.Seq < E.Seq) break;
      if (TreeValue(E.Node, "name") == AName) return E.Node;
    }
    return Best.Node;
  }

  // The first complex type with an attribute named "name" (SameText) whose
  // value is AText (SameText).
  pugi::xml_node FirstComplexTypeText(std::string_view AText) const {
    TEntry Best = Lookup(ComplexTypeByText, SameTextKey(AText));
    for (const TEntry& E : Open) {
      if (Best.Node && Best.Seq < E.Seq) break;
      if (IsComplexType(E.Node) && HasNameText(E.Node, AText)) return E.Node;
    }
    return Best.Node;
  }

  // The first group whose GroupNameAttr is AName.
  pugi::xml_node FirstGroup(const std::string& AName) const {
    TEntry Best = Lookup(Groups, AName);
    for (const TEntry& E : Open) {
      if (Best.Node && Best.Seq < E.Seq) break;
      if (IsGroup(E.Node) && TreeValue(E.Node, GroupNameAttr) == AName) return E.Node;
    }
    return Best.Node;
  }
};

void TWSDLHelper::OpenTopLevel(pugi::xml_node ANode) {
  if (!FTreeNames) FTreeNames = std::make_shared<TTreeNames>();
  FTreeNames->Open.push_back({FTreeNames->Count++, ANode});
}

void TWSDLHelper::CloseTopLevel() { FTreeNames->Close(); }

// As FindTypeNodeByName.
pugi::xml_node TWSDLHelper::FindTopLevelType(std::string_view AName) const {
  if (!FTreeNames) return FindTypeNodeByName(AName);
  if (AName.empty()) return {};
  const pugi::xml_node N = FTreeNames->FirstNamed(std::string(AName));
  if (!N || std::string_view(N.name()) != "element") return N;
  return FTreeNames->FirstComplexTypeText(TreeValue(N, "type"));
}

pugi::xml_node TWSDLHelper::FindGroupDefinition(std::string_view AName) const {
  return FTreeNames ? FTreeNames->FirstGroup(std::string(AName)) : pugi::xml_node();
}

void TWSDLHelper::CopyMembers(pugi::xml_node ASource, pugi::xml_node AOwner) {
  // Taken first: the source may be the owner itself.
  std::vector<pugi::xml_node> Members;
  std::size_t Attributes = 0;
  for (pugi::xml_node C = ASource.first_child(); C; C = C.next_sibling()) {
    Members.push_back(C);
    Attributes += TreeAttributeCount(C);
  }
  FCopiedMembers += Members.size();
  if (FCopiedMembers > MaxCopiedMembers) {
    throw Exception(DisplayUri() +
                    ": its schemas make the type tree too large (group references copy more than " +
                    std::to_string(MaxCopiedMembers) + " members)");
  }
  CountTreeAttributes(Attributes);
  // A copy's texts are copies too, but for a few common ones.
  FMemory.Take(NodeBytes * Members.size() + (AttributeBytes + TextBytes(8)) * Attributes);
  for (const pugi::xml_node& C : Members) AOwner.append_copy(C);
}

}  // namespace tessel
