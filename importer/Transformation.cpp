// From the combined schemas to the annotated type tree.
#include "WSDLHelper.h"

#include "FirstNodes.h"
#include "SchemaIndex.h"
#include "TreeNodes.h"

#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace tessel {

namespace {

// Group references copy members, and nested references copy copies; every
// node repeats the attributes of its schema's ancestors: a small hostile
// document could otherwise ask for billions of nodes or attributes.
constexpr std::size_t MaxCopiedMembers = 200000;
// Attributes of the tree: this many, and one more for every
// TreeAttributesPerByteRead bytes read, so that a large schema of ordinary
// types (a few attributes for every twenty bytes or so) stays well within.
constexpr std::size_t MaxTreeAttributes = 4000000;
constexpr std::size_t BytesPerTreeAttribute = 4;

// Definitions keep their own name here, so that "name" stays as inherited.
constexpr const char* GroupNameAttr = "__groupname";

// A member that stands for a reference to a group or attribute group defined
// later: its "ref" is the key the definition is found by (its qualified key
// when it has "__qualified", else its name), and it is replaced by the
// definition's members once every schema is in the tree.
constexpr const char* WaitingGroup = "__waitinggroup";
constexpr const char* WaitingAttributeGroup = "__waitingattributegroup";

bool IsWaiting(pugi::xml_node N) {
  const std::string_view Name = N.name();
  return Name == WaitingGroup || Name == WaitingAttributeGroup;
}

bool Repeats(pugi::xml_node AParticle) {
  const pugi::xml_attribute Max = AParticle.attribute("maxOccurs");
  return Max && MaxOccursValue(Max.value()) > 1;
}

// While the content of a particle that may be absent (a choice, a particle
// nested in another) is transformed, its elements become optional fields,
// repeating ones where such a particle, or one within it, repeats.
class TOptionalContent {
 public:
  TOptionalContent(bool& AOptional, bool& ARepeating, bool AMayBeAbsent, bool ARepeats)
      : FOptional(AOptional), FRepeating(ARepeating), FWas{AOptional, ARepeating} {
    FOptional = FOptional || AMayBeAbsent;
    FRepeating = FRepeating || (FOptional && ARepeats);
  }
  ~TOptionalContent() {
    FOptional = FWas[0];
    FRepeating = FWas[1];
  }
  TOptionalContent(const TOptionalContent&) = delete;
  TOptionalContent& operator=(const TOptionalContent&) = delete;

 private:
  bool& FOptional;
  bool& FRepeating;
  bool FWas[2];
};

// The local name of an element child; other kinds of node have none.
std::string_view Kind(pugi::xml_node C) {
  return C.type() == pugi::node_element ? LocalName(C.name()) : std::string_view();
}

// Calls AVisit(child, its kind) for each child of X, in order.
template <typename Visit>
void ForEachChild(pugi::xml_node X, Visit AVisit) {
  for (pugi::xml_node C = X.first_child(); C; C = C.next_sibling()) AVisit(C, Kind(C));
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
  TAttributeWriter(ANode, FTree.Prototypes, FMemory).Set(AName, AValue);
}

void TWSDLHelper::TransformSchemas() {
  FTree.Prototypes.clear();
  FDelphiXML = std::make_unique<pugi::xml_document>();
  // Parsed, so that the prototypes' texts lie in the document's own buffer,
  // which copies may share.
  FDelphiXML->load_string(TreeTemplate);
  for (pugi::xml_attribute A : FDelphiXML->document_element().next_sibling().attributes()) {
    FTree.Prototypes.emplace_back(A.name(), A);
  }
  FTree.CopiedMembers = 0;
  FTree.Attributes = 0;
  FTree.InheritedFor = pugi::xml_node();
  FTree.Inherited.clear();
  FTree.InheritedModels.clear();
  FTree.Names = std::make_shared<TTreeNames>();
  FTree.Optional = FTree.Repeating = false;
  FTree.ImportedNamespaces.reset();
  FTree.Wrappers.Clear();
  FTree.WrapperContent = false;
  FTree.EncodedItems.clear();
  FTree.EncodedArrays = false;
  FTree.AnonymousTypes.clear();
  FTree.AnonymousTypeNodes.clear();
  FTree.UntypedElements.clear();
  FTree.ElementTypes.clear();
  FTree.TransformedSchemas.clear();
  FTree.Incomplete.clear();
  FMemory.BuildFor(DisplayUri());
  if (FTypes) {
    CombinedSummary();  // read before any document goes
    NoteDefinitions();
    NoteMessageWrappers();
    const std::vector<pugi::xml_node>& Schemas = CombinedSchemas();
    for (std::size_t I = 0; I < Schemas.size(); ++I) {
      const pugi::xml_node C = Schemas[I];
      if (!FTree.TransformedSchemas.contains(C.internal_object())) TransformSchema(C);
      // A document goes once the last of its schemas (copies made of it for
      // other namespaces follow it) is in the tree.
      const bool Last = I + 1 == Schemas.size() || Schemas[I + 1].root() != C.root();
      if (FOptions.ReleaseImports && Last) ReleaseDocumentOf(C);
    }
    ResolveWaitingReferences();
  }
  if (FOptions.ReleaseImports) {
    ReleaseImportedDocuments();
    FActiveSchema = FTree.InheritedFor = pugi::xml_node();
  }
  FinalizeTypes();
  FinishWarnings();
}

void TWSDLHelper::TransformSchema(pugi::xml_node ASchema) {
  FActiveSchema = ASchema;
  FTree.TransformedSchemas.insert(ASchema.internal_object());
  const std::string Namespace = SchemaNamespace(ASchema);
  // An imported document goes whole once its schema is in the tree; the
  // description's own schemas go declaration by declaration.
  const bool Release = FOptions.ReleaseImports && FCombineXML && ASchema.root() == FCombineXML->root() &&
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
    if (K == "redefine") {
      TransformRedefine(C);
      FActiveSchema = ASchema;
      continue;
    }
    if (K == "element" && C.attribute("substitutionGroup")) WarnSchemaConstruct(C);
    const bool Definition = (K == "group" || K == "attributeGroup") && C.attribute("name");
    if (K != "complexType" && K != "simpleType" && K != "element" && !Definition) continue;
    const pugi::xml_node N = CreateMember(TreeRoot(), K);
    OpenTopLevel(N);
    // A message wrapper is declared with everything a call may carry in it.
    const pugi::xml_attribute Name = C.attribute("name");
    const bool Wrapper =
        Name && !FTree.Wrappers.Empty() && FTree.Wrappers.Contains(K, Namespace, Name.value());
    const bool WasWrapper = std::exchange(FTree.WrapperContent, Wrapper);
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
    FTree.WrapperContent = WasWrapper;
    // Found by namespace and name too: bases and references to definitions.
    CloseTopLevel(Name && K != "element"
                      ? TSchemaIndex::Key(K, Namespace, Name.value())
                      : std::string());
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
  if (!FTree.ImportedNamespaces) {
    FTree.ImportedNamespaces = std::make_shared<TImportedNamespaces>(Root, FNamespaceList);
  }
  TImportedNamespaces& Namespaces = *FTree.ImportedNamespaces;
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
  if (!FActiveSchema || FTree.InheritedFor != FActiveSchema) CollectInheritedAttributes();
  CountTreeAttributes(FTree.Inherited.size());
  if (!FTree.Inherited.empty()) FTree.InheritedModels.back()->Mark(ANode);
}

// The attributes of definitions, types and the schema, later ones of the same
// name replacing earlier ones in place.
void TWSDLHelper::CollectInheritedAttributes() {
  FTree.InheritedFor = FActiveSchema;
  FTree.Inherited.clear();
  std::unordered_map<std::string, std::size_t> At;
  auto Set = [&](const char* AName, std::string_view AValue) {
    const auto [It, New] = At.emplace(AName, FTree.Inherited.size());
    if (New) {
      FTree.Inherited.emplace_back(AName, AValue);
    } else {
      FTree.Inherited[It->second].second = AValue;
    }
  };
  auto Add = [&](pugi::xml_node S) {
    for (pugi::xml_attribute A = S.first_attribute(); A; A = A.next_attribute()) {
      Set(A.name(), A.value());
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
  // A schema included without a namespace declares into its includer's.
  if (!FActiveSchema.attribute("targetNamespace")) {
    if (const std::string Namespace = SchemaNamespace(FActiveSchema); !Namespace.empty()) {
      Set("targetNamespace", Namespace);
    }
  }

  if (FTree.InheritedModels.empty() || !FTree.InheritedModels.back()->Holds(FTree.Inherited)) {
    // Each attribute stands in the model's document and its index, and in
    // the list and the map it was collected with.
    std::uint64_t Bytes = DocumentBytes;
    for (const auto& [Name, Value] : FTree.Inherited) {
      Bytes += InheritedAttributeBytes + 2 * (TextBytes(Name.size()) + TextBytes(Value.size()));
    }
    FMemory.Take(Bytes);
    FTree.InheritedModels.push_back(std::make_unique<TInheritedAttributes>(FTree.Inherited));
  }
}

void TWSDLHelper::CountTreeAttributes(std::size_t ACount) {
  FTree.Attributes += ACount;
  const std::uint64_t Most = MaxTreeAttributes + FMemory.BytesRead() / BytesPerTreeAttribute;
  if (FTree.Attributes > Most) {
    throw Exception(DisplayUri() + ": its schemas make the type tree too large (more than " +
                    std::to_string(Most) + " attributes)");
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
  TAttributeWriter W(T, FTree.Prototypes, FMemory);
  for (pugi::xml_attribute A = S.first_attribute(); A; A = A.next_attribute()) {
    W.Set(A.name(), A.value());
  }
}

void TWSDLHelper::TransformComplexType(pugi::xml_node X, pugi::xml_node O) {
  if (pugi::xml_attribute Name = X.attribute("name")) SetAttr(O, "name", Name.value());
  if (pugi::xml_attribute Mixed = X.attribute("mixed")) SetAttr(O, "mixed", Mixed.value());
  ForEachChild(X, [&](pugi::xml_node C, std::string_view K) {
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
      TransformMemberElement(C, O);
    } else if (K == "group") {
      if (!C.attribute("ref")) CreateMember(O, "group");
      TransformGroup(C, O);
    } else if (K == "attributeGroup") {
      if (!C.attribute("ref")) CreateMember(O, "attributeGroup");
      TransformAttributeGroup(C, O);
    } else if (K == "choice" && DeclaresAllContent()) {
      TransformOptionalContent(C, O);
    } else if (K == "choice" || K == "anyAttribute") {
      WarnSkippedContent(C, O);
    }
  });
  if (IsMixed(X)) TransformMixedContent(X, O);
}

// Whether the complex type X allows text between its elements: as its
// complex content says, else as it says itself.
bool TWSDLHelper::IsMixed(pugi::xml_node X) {
  pugi::xml_attribute Mixed = X.attribute("mixed");
  ForEachChild(X, [&](pugi::xml_node C, std::string_view K) {
    if (K == "complexContent" && C.attribute("mixed")) Mixed = C.attribute("mixed");
  });
  const std::string_view Value = Mixed.value();
  return Value == "true" || Value == "1";
}

// The text of a mixed complex type X, as the text member of the class O
// (after the members, which keep their names should one be called Value).
// Simple content has its text member already; an array type has no place
// for one.
void TWSDLHelper::TransformMixedContent(pugi::xml_node X, pugi::xml_node O) {
  bool SimpleContent = false;
  ForEachChild(X, [&](pugi::xml_node, std::string_view K) { SimpleContent |= K == "simpleContent"; });
  if (SimpleContent) return;
  if (TreeAttribute(O, "__array")) {
    WarnMixedContent(X, O);
    return;
  }
  const pugi::xml_node V = CreateMember(O, "attribute");
  SetAttr(V, "name", "Value");
  SetAttr(V, "type", "string");
  SetAttr(V, "__textnode", "Value");
}

void TWSDLHelper::TransformSequence(pugi::xml_node X, pugi::xml_node O) {
  ForEachChild(X, [&](pugi::xml_node C, std::string_view K) {
    if (K == "restriction") {
      TransformRestriction(C, O);
    } else if (K == "group") {
      if (!C.attribute("ref")) CreateMember(O, "group");
      const TOptionalContent Within(FTree.Optional, FTree.Repeating, false, Repeats(C));
      TransformGroup(C, O);
    } else if (K == "element") {
      TransformMemberElement(C, O);
    } else if (K == "attributeGroup") {
      TransformAttributeGroup(C, O);
    } else if ((K == "choice" || K == "sequence" || K == "all") && DeclaresAllContent()) {
      TransformOptionalContent(C, O);
    } else if (K == "choice" || K == "any" || K == "sequence" || K == "all") {
      WarnSkippedContent(C, O);
    }
  });
}

// The elements of X (a choice, a nested particle, a group reference) as
// optional fields.
void TWSDLHelper::TransformOptionalContent(pugi::xml_node X, pugi::xml_node O) {
  const TOptionalContent Optional(FTree.Optional, FTree.Repeating, true, Repeats(X));
  if (Kind(X) == "group") {
    TransformGroup(X, O);
  } else {
    TransformSequence(X, O);
  }
}

void TWSDLHelper::TransformMemberElement(pugi::xml_node X, pugi::xml_node O) {
  const pugi::xml_node E = CreateMember(O, "element");
  TransformElement(X, E);
  MarkOptional(E);
}

// AFirst and the members after it (up to AEnd) came from optional content.
void TWSDLHelper::MarkOptional(pugi::xml_node AFirst, pugi::xml_node AEnd) {
  if (!FTree.Optional) return;
  for (pugi::xml_node E = AFirst; E && E != AEnd; E = E.next_sibling()) {
    if (std::string_view(E.name()) != "element") continue;
    SetAttr(E, "minOccurs", "0");
    const pugi::xml_attribute Max = TreeAttribute(E, "maxOccurs");
    if (FTree.Repeating && (!Max || MaxOccursValue(Max.value()) == 1)) {
      SetAttr(E, "maxOccurs", "unbounded");
    }
  }
}

void TWSDLHelper::TransformAll(pugi::xml_node X, pugi::xml_node O) { TransformSequence(X, O); }

void TWSDLHelper::TransformComplexContent(pugi::xml_node X, pugi::xml_node O) {
  ForEachChild(X, [&](pugi::xml_node C, std::string_view K) {
    if (K == "extension") {
      TransformExtension(C, O);
    } else if (K == "restriction") {
      TransformRestriction(C, O);
      RecordBase(C, O);
      if (IsEncodedArray(C)) {
        TransformEncodedArray(C, O);
      } else if (DeclaresAllContent()) {
        TransformRestrictionContent(C, O);
      }
    } else if (K == "all") {
      TransformAll(C, O);
    } else if (K == "sequence") {
      TransformSequence(C, O);
    }
  });
}

// The particles a complex-content restriction restates, as optional fields.
void TWSDLHelper::TransformRestrictionContent(pugi::xml_node X, pugi::xml_node O) {
  ForEachChild(X, [&](pugi::xml_node C, std::string_view K) {
    if (K == "sequence" || K == "all" || K == "choice" || (K == "group" && C.attribute("ref"))) {
      TransformOptionalContent(C, O);
    }
  });
}

void TWSDLHelper::TransformSimpleContent(pugi::xml_node X, pugi::xml_node O) {
  ForEachChild(X, [&](pugi::xml_node C, std::string_view K) {
    if (K == "extension") {
      TransformExtension(C, O);
    } else if (K == "restriction") {
      RecordBase(C, O);
    } else if (K == "attribute") {
      CopyAttributes(C, CreateMember(O, "attribute"));
    }
  });
}

void TWSDLHelper::TransformElement(pugi::xml_node X, pugi::xml_node E) {
  pugi::xml_attribute Ref;
  for (pugi::xml_attribute A = X.first_attribute(); A && !Ref; A = A.next_attribute()) {
    if (SameText(LocalName(A.name()), "ref")) Ref = A;
  }
  TAttributeWriter W(E, FTree.Prototypes, FMemory);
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
  const bool TopLevel = E.parent() == TreeRoot();
  bool Typed = X.attribute("type") || X.attribute("substitutionGroup");
  for (pugi::xml_node C = X.first_child(); C; C = C.next_sibling()) {
    if (Kind(C) == "simpleType") Typed = true;
    if (Kind(C) != "complexType") continue;
    Typed = true;
    std::string T = TreeValue(E.parent(), "name");
    T += TreeValue(E, "name");
    T += "Field";
    SetAttr(E, "type", T);
    const pugi::xml_node K = CreateMember(TreeRoot(), "complexType");
    SetAttr(K, "name", T);
    if (TopLevel) {
      FTree.AnonymousTypes[E.internal_object()] = K;
      FTree.AnonymousTypeNodes.insert(K.internal_object());
    }
    RecordElementType(X, E, K);
    OpenTopLevel(K);
    // Its own content is not optional because the element is.
    const bool Optional = std::exchange(FTree.Optional, false);
    const bool Repeating = std::exchange(FTree.Repeating, false);
    TransformComplexType(C, K);
    FTree.Optional = Optional;
    FTree.Repeating = Repeating;
    CloseTopLevel();
  }
  if (TopLevel && !Typed) FTree.UntypedElements.insert(E.internal_object());
  if (X.attribute("type") && !FTree.ElementTypes.contains(E.internal_object())) {
    RecordElementType(X, E, {});
  }
}

void TWSDLHelper::RecordElementType(pugi::xml_node X, pugi::xml_node E, pugi::xml_node AAnonymous) {
  if (AAnonymous) {
    FMemory.Take(AttributeBytes);
    FTree.ElementTypes[E.internal_object()] = {std::string(), AAnonymous};
    return;
  }
  std::string Namespace, Local;
  if (!ResolveQName(X, X.attribute("type").value(), Namespace, Local) ||
      IsSchemaNamespace(Namespace)) {
    return;
  }
  FMemory.Take(AttributeBytes + TextBytes(Namespace.size()));
  FTree.ElementTypes[E.internal_object()] = {std::move(Namespace), pugi::xml_node()};
}

void TWSDLHelper::CarryElementType(pugi::xml_node ASource, pugi::xml_node ACopy) {
  const auto It = FTree.ElementTypes.find(ASource.internal_object());
  if (It == FTree.ElementTypes.end()) return;
  FMemory.Take(AttributeBytes + TextBytes(It->second.Namespace.size()));
  FTree.ElementTypes[ACopy.internal_object()] = TTreeBuilder::TElementType(It->second);
}

void TWSDLHelper::TransformExtension(pugi::xml_node X, pugi::xml_node O) {
  if (pugi::xml_attribute Base = X.attribute("base")) {
    if (Kind(X.parent()) != "simpleContent") {
      SetAttr(O, "base", ExtractLocalName(Base.value()));
      SetAttr(O, "__basefrom", "extension");
      RecordBase(X, O);
    } else {
      const pugi::xml_node V = CreateMember(O, "attribute");
      SetAttr(V, "name", "Value");
      SetAttr(V, "type", Base.value());
      SetAttr(V, "__textnode", "Value");
      // A prefix declared below the schema (on the extension itself) is declared on V.
      const std::string Prefix = ExtractPrefix(Base.value());
      const std::string Uri = Prefix.empty() ? std::string() : LookupNamespaceUri(X, Prefix);
      if (!Uri.empty() && Uri != LookupNamespaceUri(FActiveSchema, Prefix)) {
        SetAttr(V, "xmlns:" + Prefix, Uri);
      }
      // A complex base (found once every type is in the tree) has the text already.
      RecordBase(X, O, V);
    }
  }
  TransformExtensionContent(X, O);
}

void TWSDLHelper::TransformExtensionContent(pugi::xml_node X, pugi::xml_node O) {
  ForEachChild(X, [&](pugi::xml_node C, std::string_view K) {
    if (K == "attribute") {
      CopyAttributes(C, CreateMember(O, "attribute"));
    } else if (K == "sequence") {
      TransformSequence(C, O);
    } else if (K == "group" && C.attribute("ref")) {
      TransformGroup(C, O);
    } else if (K == "attributeGroup" && C.attribute("ref")) {
      TransformAttributeGroup(C, O);
    } else if ((K == "choice" || K == "all") && DeclaresAllContent()) {
      TransformOptionalContent(C, O);
    } else if (K == "choice" || K == "all" || K == "group" || K == "attributeGroup" ||
               K == "anyAttribute") {
      WarnSkippedContent(C, O);
    }
  });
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
    ReferToDefinition(X, O, Ref.value());
    return;
  }
  ForEachChild(X, [&](pugi::xml_node C, std::string_view K) {
    if (K == "sequence") {
      TransformSequence(C, O);
    } else if (K == "all") {
      TransformAll(C, O);
    } else if (K == "choice" && DeclaresAllContent()) {
      TransformOptionalContent(C, O);
    } else if (K == "choice") {
      WarnSkippedContent(C, O);
    }
  });
}

void TWSDLHelper::TransformAttributeGroup(pugi::xml_node X, pugi::xml_node O) {
  std::string Ref;
  bool IsReference = false;
  TAttributeWriter W(O, FTree.Prototypes, FMemory);
  for (pugi::xml_attribute A = X.first_attribute(); A; A = A.next_attribute()) {
    W.Set(A.name(), A.value());
    if (!IsReference && SameText(LocalName(A.name()), "ref")) {
      Ref = A.value();
      IsReference = true;
    }
  }
  if (IsReference) {
    ReferToDefinition(X, O, Ref);
    return;
  }
  ForEachChild(X, [&](pugi::xml_node C, std::string_view K) {
    if (K == "attribute") {
      CopyAttributes(C, CreateMember(O, "attribute"));
    } else if (K == "sequence") {
      TransformSequence(C, O);
    } else if (K == "attributeGroup" && C.attribute("ref")) {
      ReferToDefinition(C, O, C.attribute("ref").value());
    } else if (K == "anyAttribute") {
      WarnSkippedContent(C, O);
    }
  });
}

// Top-level nodes are numbered as they are appended to ROOT, which is their
// order until the types are finalized. A node is open while its declaration
// is transformed (its name may still change) and closed for good afterwards;
// the closed ones are indexed, the open ones, at most one per level of
// nesting, are searched.
struct TWSDLHelper::TTreeNames {
  using TEntry = TFirstNodes::TEntry;

  std::vector<TEntry> Open;
  std::size_t Count = 0;
  TFirstNodes ByName;             // by the exact value of "name"
  TFirstNodes ComplexTypeByText;  // complex types, by the folded value of each attribute named "name"
  TFirstNodes Groups;             // groups, by the value of GroupNameAttr
  TFirstNodes AttributeGroups;    // attribute group definitions, by "name"

  // The group and attribute-group definitions of every schema to transform,
  // by TSchemaIndex::Key and by LocalKey: a reference to one not in the tree
  // yet waits for it.
  std::unordered_set<std::string> Defined;
  // Nodes that hold (or may hold) waiting references.
  std::vector<pugi::xml_node> Waiting;
  // Where each waiting reference stands in its document, by the number its
  // node (and every copy of it) carries: the reference itself may be gone
  // by the time a warning names it.
  std::vector<TWarning> WaitingAt;

  // Named complex types, groups and attribute groups by TSchemaIndex::Key, the
  // first of each, once transformed.
  std::unordered_map<std::string, pugi::xml_node> Qualified;
  // The groups and attribute groups (by TSchemaIndex::Key) that a redefine
  // replaces, until it has.
  std::unordered_set<std::string> Redefining;

  static std::string LocalKey(std::string_view AKind, std::string_view ALocal) {
    std::string K(AKind);
    K += '\x1e';
    K += ALocal;
    return K;
  }

  // The group or attribute group definition AKey names: a TSchemaIndex::Key, or
  // the name of the first definition of that name.
  pugi::xml_node Definition(bool AGroup, const std::string& AKey, bool AQualified) const {
    if (!AQualified) return AGroup ? FirstGroup(AKey) : FirstAttributeGroup(AKey);
    const auto It = Qualified.find(AKey);
    return It == Qualified.end() ? pugi::xml_node() : It->second;
  }

  // The base a derivation names, by the node of the type derived.
  struct TDerivation {
    pugi::xml_node Owner;
    pugi::xml_node Value;  // the text member of a simple-content extension
    std::string Base;      // TSchemaIndex::Key of the base
    std::string Written;   // the base as written
    bool Extension = false;
    bool SimpleContent = false;
  };
  std::unordered_map<const void*, TDerivation> Derivations;

  static bool IsComplexType(pugi::xml_node N) { return std::string_view(N.name()) == "complexType"; }
  static bool IsGroup(pugi::xml_node N) { return std::string_view(N.name()) == "group"; }
  static bool IsAttributeGroup(pugi::xml_node N) {
    return std::string_view(N.name()) == "attributeGroup";
  }

  static bool HasNameText(pugi::xml_node N, std::string_view AText) {
    return FindTreeAttributeNamed(
        N, "name", [&](pugi::xml_attribute A) { return SameText(A.value(), AText); });
  }

  void Close() {
    const TEntry E = Open.back();
    Open.pop_back();
    ByName.File(TreeValue(E.Node, "name"), E.Node, E.Ordinal);
    if (IsComplexType(E.Node)) ComplexTypeByText.FileUnderTexts(E.Node, "name", E.Ordinal);
    if (IsGroup(E.Node) && TreeAttribute(E.Node, GroupNameAttr)) {
      Groups.File(TreeValue(E.Node, GroupNameAttr), E.Node, E.Ordinal);
    }
    if (IsAttributeGroup(E.Node)) AttributeGroups.File(TreeValue(E.Node, "name"), E.Node, E.Ordinal);
  }

  // The first top-level node whose "name" is AName.
  pugi::xml_node FirstNamed(const std::string& AName) const {
    TEntry Best = ByName.Entry(AName);
    for (const TEntry& E : Open) {
      if (Best.Node && Best.Ordinal < E.Ordinal) break;
      if (TreeValue(E.Node, "name") == AName) return E.Node;
    }
    return Best.Node;
  }

  // The first complex type with an attribute named "name" (SameText) whose
  // value is AText (SameText).
  pugi::xml_node FirstComplexTypeText(std::string_view AText) const {
    TEntry Best = ComplexTypeByText.Entry(SameTextKey(AText));
    for (const TEntry& E : Open) {
      if (Best.Node && Best.Ordinal < E.Ordinal) break;
      if (IsComplexType(E.Node) && HasNameText(E.Node, AText)) return E.Node;
    }
    return Best.Node;
  }

  // The first attribute group definition named AName whose members are all
  // in the tree.
  pugi::xml_node FirstAttributeGroup(const std::string& AName) const {
    return AttributeGroups.Find(AName);
  }

  // The first group whose GroupNameAttr is AName.
  pugi::xml_node FirstGroup(const std::string& AName) const {
    TEntry Best = Groups.Entry(AName);
    for (const TEntry& E : Open) {
      if (Best.Node && Best.Ordinal < E.Ordinal) break;
      if (IsGroup(E.Node) && TreeValue(E.Node, GroupNameAttr) == AName) return E.Node;
    }
    return Best.Node;
  }
};

void TWSDLHelper::OpenTopLevel(pugi::xml_node ANode) {
  if (!FTree.Names) FTree.Names = std::make_shared<TTreeNames>();
  FTree.Names->Open.push_back({FTree.Names->Count++, ANode});
}

void TWSDLHelper::CloseTopLevel(std::string AQualifiedKey) {
  if (!AQualifiedKey.empty()) {
    FTree.Names->Qualified.emplace(std::move(AQualifiedKey), FTree.Names->Open.back().Node);
  }
  FTree.Names->Close();
}

// As FindTypeNodeByName.
pugi::xml_node TWSDLHelper::FindTopLevelType(std::string_view AName) const {
  if (!FTree.Names) return FindTypeNodeByName(AName);
  if (AName.empty()) return {};
  const pugi::xml_node N = FTree.Names->FirstNamed(std::string(AName));
  if (!N || std::string_view(N.name()) != "element") return N;
  return FTree.Names->FirstComplexTypeText(TreeValue(N, "type"));
}

// AOwner takes the members of the group or attribute group AReference refers
// to (ARef as written), wherever in the import it is defined: the definition
// of that namespace and name, or else the first of that name in any. One not
// in the tree yet is waited for.
void TWSDLHelper::ReferToDefinition(pugi::xml_node AReference, pugi::xml_node AOwner,
                                    std::string_view ARef) {
  const std::string_view K = Kind(AReference);
  const bool Group = K == "group";
  // By namespace and name where the import defines that; else by name.
  std::string Namespace, Local, Key;
  const bool Qualified =
      ResolveQName(AReference, ARef, Namespace, Local) &&
      FTree.Names->Defined.contains(Key = TSchemaIndex::Key(K, Namespace, Local));
  if (!Qualified) Key = ExtractLocalName(ARef);
  // A definition that a redefine replaces is waited for in its new form.
  const bool Redefining = Qualified && FTree.Names->Redefining.contains(Key);
  if (const pugi::xml_node Definition =
          Redefining ? pugi::xml_node() : FTree.Names->Definition(Group, Key, Qualified)) {
    const pugi::xml_node Last = AOwner.last_child();
    CopyMembers(Definition, AOwner);
    MarkOptional(Last ? Last.next_sibling() : AOwner.first_child());
  } else if (Qualified || FTree.Names->Defined.contains(TTreeNames::LocalKey(K, Key))) {
    pugi::xml_node W = AOwner.append_child(Group ? WaitingGroup : WaitingAttributeGroup);
    W.append_attribute("ref").set_value(Key.c_str());
    W.append_attribute("__at").set_value(FTree.Names->WaitingAt.size());
    FTree.Names->WaitingAt.push_back(PositionOf(AReference));
    if (Qualified) W.append_attribute("__qualified");
    if (FTree.Optional) W.append_attribute("__optional").set_value(FTree.Repeating ? "repeating" : "");
    FTree.Names->Waiting.push_back(AOwner);
  } else {
    WarnUnresolved(AReference, ARef, AOwner);
  }
}

void TWSDLHelper::NoteDefinitions() {
  for (const pugi::xml_node S : CombinedSchemas()) {
    std::string Namespace;
    bool Known = false;
    for (pugi::xml_node C = S.first_child(); C; C = C.next_sibling()) {
      const std::string_view K = Kind(C);
      if (K == "redefine") {
        // References to what it redefines wait for the new definition.
        ForEachChild(C, [&](pugi::xml_node R, std::string_view RK) {
          if ((RK == "group" || RK == "attributeGroup") && R.attribute("name")) {
            FTree.Names->Redefining.insert(
                TSchemaIndex::Key(RK, SchemaNamespace(S), R.attribute("name").value()));
          }
        });
        continue;
      }
      const pugi::xml_attribute Name = C.attribute("name");
      if (!Name || (K != "group" && K != "attributeGroup")) continue;
      if (!Known) Namespace = SchemaNamespace(S);
      Known = true;
      FTree.Names->Defined.insert(TSchemaIndex::Key(K, Namespace, Name.value()));
      FTree.Names->Defined.insert(TTreeNames::LocalKey(K, Name.value()));
    }
  }
}

// Replaces each waiting reference by the members of its definition, a
// definition's own waiting references first. A definition that comes back to
// itself through them gives nothing the second time. Without recursion: a
// chain of definitions may be long.
void TWSDLHelper::ResolveWaitingReferences() {
  enum TState { Started = 1, Done = 2 };
  std::unordered_map<const void*, int> States;
  struct TFrame {
    pugi::xml_node Owner;
    pugi::xml_node Next;  // the next of its members to look at
  };
  std::vector<TFrame> Stack;
  auto Enter = [&](pugi::xml_node AOwner) {
    States[AOwner.internal_object()] = Started;
    Stack.push_back({AOwner, AOwner.first_child()});
  };
  for (const pugi::xml_node Start : FTree.Names->Waiting) {
    if (States[Start.internal_object()]) continue;
    Enter(Start);
    while (!Stack.empty()) {
      pugi::xml_node W = Stack.back().Next;
      while (W && !IsWaiting(W)) W = W.next_sibling();
      if (!W) {
        States[Stack.back().Owner.internal_object()] = Done;
        Stack.pop_back();
        continue;
      }
      const std::string Name = W.attribute("ref").value();
      const bool Group = std::string_view(W.name()) == WaitingGroup;
      const pugi::xml_node Definition =
          FTree.Names->Definition(Group, Name, bool(W.attribute("__qualified")));
      const int State = Definition ? States[Definition.internal_object()] : Done;
      if (Definition && !State) {
        Stack.back().Next = W;
        Enter(Definition);
        continue;
      }
      pugi::xml_node Owner = Stack.back().Owner;
      if (State == Done) {
        const pugi::xml_attribute Optional = W.attribute("__optional");
        const bool WasOptional = std::exchange(FTree.Optional, bool(Optional));
        const bool WasRepeating =
            std::exchange(FTree.Repeating, Optional && *Optional.value() != '\0');
        pugi::xml_node First;
        for (const pugi::xml_node C : CopyOf(Definition)) {
          const pugi::xml_node Copy = Owner.insert_copy_before(C, W);
          CarryElementType(C, Copy);
          if (!First) First = Copy;
        }
        // Marks up to W, which still stands behind the copies.
        if (First) MarkOptional(First, W);
        TakeIncompleteness(Definition, Owner);
        FTree.Optional = WasOptional;
        FTree.Repeating = WasRepeating;
      } else {
        Warn(FTree.Names->WaitingAt.at(W.attribute("__at").as_ullong()),
             std::string(Group ? "group" : "attribute group") + " '" +
                 Name.substr(Name.find_last_of('\x1f') + 1) +
                 "' refers to itself; what it holds is taken in once");
      }
      Stack.back().Next = W.next_sibling();
      Owner.remove_child(W);
    }
  }
  FTree.Names->Waiting.clear();
}

// The members of ASource as CopyMembers copies them, counted against the limits.
std::vector<pugi::xml_node> TWSDLHelper::CopyOf(pugi::xml_node ASource) {
  std::vector<pugi::xml_node> Members;
  std::size_t Attributes = 0;
  for (pugi::xml_node C = ASource.first_child(); C; C = C.next_sibling()) {
    Members.push_back(C);
    Attributes += TreeAttributeCount(C);
  }
  FTree.CopiedMembers += Members.size();
  if (FTree.CopiedMembers > MaxCopiedMembers) {
    throw Exception(DisplayUri() +
                    ": its schemas make the type tree too large (group references copy more than " +
                    std::to_string(MaxCopiedMembers) + " members)");
  }
  CountTreeAttributes(Attributes);
  // A copy's texts are copies too, but for a few common ones.
  FMemory.Take(NodeBytes * Members.size() + (AttributeBytes + TextBytes(8)) * Attributes);
  return Members;
}

void TWSDLHelper::CopyMembers(pugi::xml_node ASource, pugi::xml_node AOwner) {
  // Taken first: the source may be the owner itself.
  bool Waits = false;
  for (const pugi::xml_node& C : CopyOf(ASource)) {
    CarryElementType(C, AOwner.append_copy(C));
    Waits = Waits || IsWaiting(C);
  }
  TakeIncompleteness(ASource, AOwner);
  if (Waits) FTree.Names->Waiting.push_back(AOwner);
}

bool TWSDLHelper::ResolveQName(pugi::xml_node AAt, std::string_view AQName,
                               std::string& ANamespace, std::string& ALocal) const {
  if (FLoad.SchemaIndex) return FLoad.SchemaIndex->Resolve(AAt, FActiveSchema, AQName, ANamespace, ALocal);
  ALocal = ExtractLocalName(AQName);
  ANamespace = LookupNamespaceUri(AAt, ExtractPrefix(AQName));
  return true;
}

std::string TWSDLHelper::SchemaNamespace(pugi::xml_node ASchema) const {
  return FLoad.SchemaIndex ? FLoad.SchemaIndex->NamespaceOf(ASchema)
                      : std::string(ASchema.attribute("targetNamespace").value());
}

// Notes the base the derivation X of the type O names, by namespace and
// local name (AValue: the text member X made, if any).
void TWSDLHelper::RecordBase(pugi::xml_node X, pugi::xml_node O, pugi::xml_node AValue) {
  const pugi::xml_attribute Base = X.attribute("base");
  std::string Namespace, Local;
  if (!Base || !ResolveQName(X, Base.value(), Namespace, Local)) return;
  TTreeNames::TDerivation& D = FTree.Names->Derivations[O.internal_object()];
  D.Owner = O;
  D.Value = AValue;
  D.Base = TSchemaIndex::Key("complexType", Namespace, Local);
  D.Written = Base.value();
  D.Extension = Kind(X) == "extension";
  D.SimpleContent = Kind(X.parent()) == "simpleContent";
}

// The complex type AType derives from, found by the namespace and name of its
// base; none when the base is no complex type of the import (or AType itself).
pugi::xml_node TWSDLHelper::ResolvedBase(pugi::xml_node AType) const {
  if (!FTree.Names) return {};
  const auto D = FTree.Names->Derivations.find(AType.internal_object());
  if (D == FTree.Names->Derivations.end()) return {};
  const auto B = FTree.Names->Qualified.find(D->second.Base);
  if (B == FTree.Names->Qualified.end() || B->second == AType) return {};
  return B->second;
}

pugi::xml_node TWSDLHelper::ElementTypeNode(pugi::xml_node AElement) const {
  const auto It = FTree.ElementTypes.find(AElement.internal_object());
  if (It == FTree.ElementTypes.end() || !FTree.Names) return {};
  if (It->second.Anonymous) return It->second.Anonymous;
  const std::string Local = ExtractLocalName(TreeAttribute(AElement, "type").value());
  for (const char* Kind : {"complexType", "simpleType"}) {
    const auto N = FTree.Names->Qualified.find(TSchemaIndex::Key(Kind, It->second.Namespace, Local));
    if (N != FTree.Names->Qualified.end()) return N->second;
  }
  return {};
}

pugi::xml_node TWSDLHelper::MemberTypeNode(pugi::xml_node AElement) const {
  if (const pugi::xml_node X = ElementTypeNode(AElement)) return X;
  return FindMemberTypeNode(ExtractLocalName(TreeAttribute(AElement, "type").value()));
}

// A simple-content derivation of a complex type derives from its class, which
// has the text member already.
void TWSDLHelper::DeriveFromComplexBases() {
  if (!FTree.Names) return;
  for (auto& [Key, D] : FTree.Names->Derivations) {
    if (!D.SimpleContent || !ResolvedBase(D.Owner)) continue;
    if (D.Value) D.Owner.remove_child(D.Value);
    SetAttr(D.Owner, "base", D.Extension ? ExtractLocalName(D.Written) : D.Written);
    SetAttr(D.Owner, "__basefrom", D.Extension ? "extension" : "restriction");
  }
}

// A redefine includes its document, whose declarations take the namespace of
// the schema that holds it, and replaces the types it declares: a complex
// type extends or restricts the one it replaces, and every reference to that
// name gets the new content. The document's schemas are in the tree first.
void TWSDLHelper::TransformRedefine(pugi::xml_node X) {
  const pugi::xml_node Schema = FActiveSchema;
  const std::string Namespace = SchemaNamespace(Schema);
  const std::string Location = X.attribute("schemaLocation").value();
  const TURIInfo* From = nullptr;
  for (const auto& Info : FUriList) {
    if (Info->XmlDoc && Info->XmlDoc->root() == X.root()) From = Info.get();
  }
  const TURIInfo* Target = From ? GetURI(ResolveUri(From->URI, Location)) : nullptr;
  std::vector<pugi::xml_node> Redefined;
  if (Target) {
    for (const pugi::xml_node S : Target->SchemaNodes) {
      if (SchemaNamespace(S) == Namespace && S != Schema) Redefined.push_back(S);
    }
  }
  // A document let go once in the tree has been transformed already.
  if (!Target || (Target->XmlDoc && Redefined.empty())) {
    Warn(X, std::string(X.name()) + " of '" + Location +
                "' skipped; that document was not read for this namespace, and what the "
                "redefine declares is not in the unit");
    return;
  }
  for (const pugi::xml_node S : Redefined) {
    if (!FTree.TransformedSchemas.contains(S.internal_object())) TransformSchema(S);
  }
  FActiveSchema = Schema;
  ForEachChild(X, [&](pugi::xml_node R, std::string_view K) {
    const pugi::xml_attribute Name = R.attribute("name");
    // A simple type keeps the Pascal type of what it restricts.
    if (!Name || (K != "complexType" && K != "group" && K != "attributeGroup")) return;
    const std::string What = K == "complexType" ? "complex type" : K == "group" ? "group" : "attribute group";
    const std::string Key = TSchemaIndex::Key(K, Namespace, Name.value());
    FTree.Names->Redefining.erase(Key);
    const auto It = FTree.Names->Qualified.find(Key);
    if (It == FTree.Names->Qualified.end()) {
      Warn(R, "redefined " + What + " '" + Name.value() + "' is declared by no schema of '" +
                  Location + "'; the redefinition is not in the unit");
    } else if (K == "complexType") {
      RedefineComplexType(R, It->second, Namespace);
    } else {
      RedefineGroup(R, It->second, Key);
    }
  });
}

// O, the group or attribute group R redefines, takes the content R gives it;
// where R refers to its own name, that stands for the content O had.
void TWSDLHelper::RedefineGroup(pugi::xml_node R, pugi::xml_node O, const std::string& AKey) {
  pugi::xml_node Held = CreateTreeNode(O.name());  // behind ROOT while it lives
  while (O.first_child()) Held.append_move(O.first_child());
  FTree.Names->Qualified[AKey] = Held;
  if (Kind(R) == "group") {
    TransformGroup(R, O);
  } else {
    TransformAttributeGroup(R, O);
  }
  FTree.Names->Qualified[AKey] = O;
  for (pugi::xml_node C = Held.first_child(); C; C = C.next_sibling()) {
    FTree.ElementTypes.erase(C.internal_object());
  }
  FDelphiXML->remove_child(Held);
}

// O, the complex type R redefines, takes what R adds to it (an extension) or
// the content R restates (a restriction).
void TWSDLHelper::RedefineComplexType(pugi::xml_node R, pugi::xml_node O,
                                      const std::string& ANamespace) {
  pugi::xml_node Derivation;
  bool Simple = false;
  ForEachChild(R, [&](pugi::xml_node C, std::string_view K) {
    if (K != "complexContent" && K != "simpleContent") return;
    Simple = K == "simpleContent";
    ForEachChild(C, [&](pugi::xml_node D, std::string_view DK) {
      if (DK == "extension" || DK == "restriction") Derivation = D;
    });
  });
  std::string Namespace, Local;
  if (!Derivation ||
      !ResolveQName(Derivation, Derivation.attribute("base").value(), Namespace, Local) ||
      Namespace != ANamespace || Local != R.attribute("name").value()) {
    Warn(R, "redefined complex type '" + std::string(R.attribute("name").value()) +
                "' does not derive from the type it redefines; the type is kept as first defined");
    return;
  }
  if (Kind(Derivation) == "extension") {
    TransformExtensionContent(Derivation, O);
    return;
  }
  if (Simple) return;  // facets of the text: the class stays as it is
  // The restriction restates the content; attributes it does not restate stay.
  std::vector<pugi::xml_node> Attributes, Others;
  for (pugi::xml_node C = O.first_child(); C; C = C.next_sibling()) {
    (std::string_view(C.name()) == "attribute" && !TreeAttribute(C, "__textnode") ? Attributes
                                                                                 : Others)
        .push_back(C);
  }
  for (const pugi::xml_node C : Others) {
    FTree.ElementTypes.erase(C.internal_object());
    O.remove_child(C);
  }
  const pugi::xml_node Last = O.last_child();
  ForEachChild(Derivation, [&](pugi::xml_node C, std::string_view K) {
    if (K == "sequence" || K == "all") {
      TransformSequence(C, O);
    } else if (K == "group" && C.attribute("ref")) {
      TransformGroup(C, O);
    } else if (K == "choice" && DeclaresAllContent()) {
      TransformOptionalContent(C, O);
    } else if (K == "choice") {
      WarnSkippedContent(C, O);
    } else if (K == "attribute") {
      CopyAttributes(C, CreateMember(O, "attribute"));
    } else if (K == "attributeGroup" && C.attribute("ref")) {
      TransformAttributeGroup(C, O);
    }
  });
  std::vector<pugi::xml_node> Restated;
  for (pugi::xml_node C = Last ? Last.next_sibling() : O.first_child(); C; C = C.next_sibling()) {
    if (std::string_view(C.name()) == "attribute") Restated.push_back(C);
  }
  auto RestatedAs = [&](pugi::xml_node A) {
    for (const pugi::xml_node C : Restated) {
      if (std::string_view(TreeAttribute(C, "name").value()) == TreeAttribute(A, "name").value()) return true;
    }
    return false;
  };
  for (const pugi::xml_node A : Attributes) {
    if (RestatedAs(A)) {
      O.remove_child(A);
    } else {
      O.append_move(A);
    }
  }
  for (const pugi::xml_node C : Restated) {
    if (std::string_view(TreeAttribute(C, "use").value()) == "prohibited") O.remove_child(C);
  }
}

}  // namespace tessel
