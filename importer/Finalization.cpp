// Pascal names, types, arrays, objects and the base-first order of the tree.
#include "WSDLHelper.h"

#include "FirstNodes.h"
#include "TreeNodes.h"

#include <charconv>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace tessel {

namespace {

bool IsNillable(pugi::xml_node N) { return SameText(TreeAttribute(N, "nillable").value(), "true"); }

bool IsKind(pugi::xml_node N, std::string_view AKind) {
  return std::string_view(N.name()) == AKind;
}

struct TNodeHash {
  std::size_t operator()(pugi::xml_node N) const { return N.hash_value(); }
};

// The members of base types by Pascal name, as FindChildNode (B, "", "__name",
// V) finds them. Pass 5 changes no __name, so each base is indexed once.
class TMemberIndex {
 public:
  pugi::xml_node Find(pugi::xml_node B, std::string_view AName) {
    const auto [It, New] = FMembers.try_emplace(B);
    if (New) {
      for (pugi::xml_node F = B.first_child(); F; F = F.next_sibling()) {
        It->second.FileUnderTexts(F, "__name");
      }
    }
    return It->second.FindText(AName);
  }

 private:
  std::unordered_map<pugi::xml_node, TFirstNodes, TNodeHash> FMembers;
};

}  // namespace

void TWSDLHelper::FinalizeTypes() {
  if (!TreeRoot()) return;
  DeriveFromComplexBases();
  // Names and types do not change while types are finalized, and moving a
  // base in front of its derived type keeps it the first node of its name:
  // the searches over ROOT may go through indexes throughout.
  const TLookupScope Lookups(*this);
  FinalizeNames();
  FinalizeEncodedArrays();
  FinalizeComplexTypes();
  FinalizeElements();
  FinalizeBases();
  OrderBaseFirst();
}

void TWSDLHelper::FinalizeNames() {
  // Class and array types are declared side by side: no two may share a name,
  // nor take one that the unit's own code names.
  TTakenNames TypeNames;
  for (const std::string& N : UnitLevelNames()) TypeNames.Insert(N);
  for (const std::string& F : FactoryNames()) TypeNames.Insert(F);
  for (pugi::xml_node N = TreeRoot().first_child(); N; N = N.next_sibling()) {
    NameReferenceMembers(N);
    std::string Name = MakeValidIdentifier(TreeAttribute(N, "name").value());
    if (IsKind(N, "complexType") && !TreeAttribute(N, "__hidden")) {
      Name = UniqueIdentifier(OrUnnamed(Name), TypeNames);
    }
    SetAttr(N, "__name", Name);
    // A complex type's is set as the complex types are finalized, before
    // anything reads it, and no attribute of its node is set in between.
    if (IsKind(N, "complexType")) continue;
    SetAttr(N, "__type", SchemaTypeOf(N, ExtractLocalName(TreeAttribute(N, "type").value())));
  }
}

std::string TWSDLHelper::SchemaTypeOf(pugi::xml_node ANode, std::string_view ATypeName) {
  const bool Nillable = IsNillable(ANode);
  // A name no built-in type has, or the built-in string, maps to "string"
  // whatever its namespace: the namespace is looked up only for the others.
  const std::string Builtin = MapSchemaType(XmlSchemaNamespace, ATypeName, Nillable);
  if (Builtin == "string") return Builtin;
  return MapSchemaType(GetTypeNamespace(ANode), ATypeName, Nillable);
}

void TWSDLHelper::FinalizeComplexTypes() {
  TFieldNameNotes Notes;
  for (pugi::xml_node N = TreeRoot().first_child(); N; N = N.next_sibling()) {
    if (!IsKind(N, "complexType")) continue;
    SetAttr(N, "__type", MakeValidIdentifier(TreeAttribute(N, "type").value()));
    for (pugi::xml_node C = N.first_child(); C; C = C.next_sibling()) FinalizeMember(C);
    MakeFieldNamesUnique(N, Notes);
    const pugi::xml_node M = N.first_child();
    if (HasOneChild(N) && TreeAttribute(M, "maxOccurs") && TreeAttribute(M, "base") &&
        MaxOccursValue(TreeAttribute(M, "maxOccurs").value()) > 1 && !InheritsContent(N)) {
      SetAttr(N, "__array", "True");
    }
  }
  FUnit.FieldsHideBodyNames = Notes.Hidden != 0;
  // Where a field hides a routine, type or constant, the methods name it by its
  // unit (System.High), which a field named like the unit would hide in turn.
  if ((Notes.Hidden & ~(1u << bnFree)) == 0) return;
  for (const pugi::xml_node C : Notes.NamedLikeUnits) {
    TTakenNames FieldNames;
    for (pugi::xml_node F = C.parent().first_child(); F; F = F.next_sibling()) {
      FieldNames.Insert(TreeAttribute(F, "__name").value());
    }
    SetAttr(C, "__name", UniqueIdentifier(TreeAttribute(C, "__name").value(), FieldNames));
  }
}

// Whether a base of the complex type N (its own, or one further up) has
// members, which an array type of N's one member could not hold.
bool TWSDLHelper::InheritsContent(pugi::xml_node N) const {
  std::unordered_set<pugi::xml_node, TNodeHash> Seen{N};
  for (pugi::xml_node T = N; TreeAttribute(T, "base");) {
    pugi::xml_node B = ResolvedBase(T);
    if (!B) B = FindComplexTypeByName(ExtractLocalName(TreeAttribute(T, "base").value()));
    if (!B || !Seen.insert(B).second) return false;
    for (pugi::xml_node F = B.first_child(); F; F = F.next_sibling()) {
      if (IsKind(F, "element") || IsKind(F, "attribute")) return true;
    }
    T = B;
  }
  return false;
}

// A member that refers to a declaration (of another schema, a later one, or
// xml:lang) and so has no name of its own is named after what it refers to.
void TWSDLHelper::NameReferenceMembers(pugi::xml_node N) {
  for (pugi::xml_node C = N.first_child(); C; C = C.next_sibling()) {
    if (!IsKind(C, "element") && !IsKind(C, "attribute")) continue;
    const pugi::xml_attribute Ref = TreeAttribute(C, "ref");
    if (Ref && !TreeAttribute(C, "name")) SetAttr(C, "name", ExtractLocalName(Ref.value()));
  }
}

// Two fields of one class cannot share a name, nor take a method's (of this
// class or a class derived from it) or Self; the later one gets 2, 3, ...
void TWSDLHelper::MakeFieldNamesUnique(pugi::xml_node N, TFieldNameNotes& ANotes) {
  TTakenNames FieldNames;
  for (pugi::xml_node C = N.first_child(); C; C = C.next_sibling()) {
    if (!IsKind(C, "element") && !IsKind(C, "attribute")) continue;
    const std::string Name = TreeAttribute(C, "__name").value();
    if (IsMethodScopeName(Name)) FieldNames.Insert(Name);
    const std::string Unique = UniqueIdentifier(OrUnnamed(Name), FieldNames);
    if (Unique != Name) SetAttr(C, "__name", Unique);
    if (const TBodyName B = BodyNameOf(Unique); B != bnCount) ANotes.Hidden |= 1u << B;
    if (SameText(Unique, "System") || SameText(Unique, "SysUtils")) {
      ANotes.NamedLikeUnits.push_back(C);
    }
  }
}

// The items of SOAP-encoded arrays first: a field of such an array type
// holds objects when its items are objects, wherever the array is declared.
// An array of arrays follows the array type of its items, which it names.
void TWSDLHelper::FinalizeEncodedArrays() {
  auto IsEncoded = [](pugi::xml_node N) {
    return IsKind(N, "complexType") && TreeAttribute(N, "__encodedarray") && HasOneChild(N);
  };
  if (!FTree.EncodedArrays) return;
  for (pugi::xml_node N = TreeRoot().first_child(); N; N = N.next_sibling()) {
    if (IsEncoded(N)) FinalizeMember(N.first_child());
  }
  for (TTreeBuilder::TEncodedItem& I : FTree.EncodedItems) {
    if (MemberTypeNode(I.Item)) continue;
    WarnForOwner(std::move(I.Unknown), I.Item.parent());
  }
  FTree.EncodedItems.clear();
  std::unordered_set<pugi::xml_node, TNodeHash> Moved, Passed;  // as in OrderBaseFirst
  pugi::xml_node N = TreeRoot().first_child();
  while (N) {
    if (IsEncoded(N) && TreeAttribute(N.first_child(), "__arraytype")) {
      const pugi::xml_node X = MemberTypeNode(N.first_child());
      if (X && X != N && !Moved.contains(X) && !Passed.contains(X)) {
        N = TreeRoot().insert_move_before(X, N);
        Moved.insert(N);
        continue;
      }
    }
    Passed.insert(N);
    N = N.next_sibling();
  }
}

void TWSDLHelper::FinalizeMember(pugi::xml_node C) {
  SetAttr(C, "__name", MakeValidIdentifier(TreeAttribute(C, "name").value()));
  const char* Type = TreeAttribute(C, "type").value();
  if (IsKind(C, "attribute")) {
    SetAttr(C, "__type", SchemaTypeOf(C, Type));
    return;
  }
  if (!IsKind(C, "element")) return;
  // The type of its own namespace, where its schema names one.
  const pugi::xml_node X = MemberTypeNode(C);
  if (!X) {
    SetAttr(C, "__type", SchemaTypeOf(C, Type));
  } else if (!IsKind(X, "complexType")) {
    SetAttr(C, "__type", TreeAttribute(X, "__type").value());
  } else {
    SetAttr(C, "__type", TreeAttribute(X, "__name").value());
    if (TreeAttribute(X, "__array")) {
      SetAttr(C, "__arraytype", "True");
      if (HasOneChild(X) && TreeAttribute(X.first_child(), "__isobject")) {
        SetAttr(C, "__isobject", "True");
      }
    } else {
      SetAttr(C, "__isobject", "True");
    }
  }
  // The item of an encoded array of arrays (T[][], T[,]) is itself an array,
  // whose items its destructor cannot free one by one.
  if (!TreeAttribute(C.parent(), "__encodedarray")) return;
  const pugi::xml_attribute Dimensions = TreeAttribute(C, "__arraydims");
  const int Nested = Dimensions ? MaxOccursValue(Dimensions.value()) - 1 : 0;
  if (Nested <= 0 && !TreeAttribute(C, "__arraytype")) return;
  std::string Items;
  for (int I = 0; I < Nested; ++I) Items += "array of ";
  Items += TreeAttribute(C, "__type").value();
  SetAttr(C, "__type", Items);
  C.remove_attribute("__isobject");
}

void TWSDLHelper::FinalizeElements() {
  for (pugi::xml_node N = TreeRoot().first_child(); N; N = N.next_sibling()) {
    if (!IsKind(N, "element")) continue;
    const char* Type = TreeAttribute(N, "type").value();
    // The type of its own namespace, where its schema names one.
    pugi::xml_node X = ElementTypeNode(N);
    if (!X) X = FindComplexTypeByName(ExtractLocalName(Type));
    if (X && IsKind(X, "complexType")) {
      SetAttr(N, "__isobject", "True");
      SetAttr(N, "__type", TreeAttribute(X, "__name").value());
    } else {
      SetAttr(N, "__type", SchemaTypeOf(N, Type));
    }
  }
}

void TWSDLHelper::FinalizeBases() {
  for (pugi::xml_node N = TreeRoot().first_child(); N; N = N.next_sibling()) {
    if (!IsKind(N, "complexType") || !TreeAttribute(N, "base")) continue;
    // The base known by namespace and name, else GetDelphiTypeName of its name.
    const pugi::xml_node B = ResolvedBase(N);
    SetAttr(N, "__base", B ? std::string(TreeAttribute(B, "__name").value())
                           : GetDelphiTypeName(ExtractLocalName(TreeAttribute(N, "base").value())));
  }
}

void TWSDLHelper::OrderBaseFirst() {
  pugi::xml_node Root = TreeRoot();
  // A cycle of bases would otherwise swap its nodes for ever: each node moves once.
  std::unordered_set<pugi::xml_node, TNodeHash> Moved;
  // The nodes the walk has left behind: exactly those before N, since a
  // node is only ever moved in front of N and then becomes N.
  std::unordered_set<pugi::xml_node, TNodeHash> Passed;
  TMemberIndex Members;
  pugi::xml_node N = Root.first_child();
  while (N) {
    if (IsKind(N, "complexType") && TreeAttribute(N, "base")) {
      pugi::xml_node B = ResolvedBase(N);
      if (!B) B = FindComplexTypeByName(TreeAttribute(N, "base").value());
      if (B) {
        for (pugi::xml_node C = N.first_child(); C; C = C.next_sibling()) {
          const pugi::xml_attribute Type = TreeAttribute(C, "__type");
          // The text of the element is the base's text, whatever the field is
          // called there; a field of the same name is another thing.
          pugi::xml_node F;
          if (TreeAttribute(C, "__textnode")) {
            F = B.find_child([](pugi::xml_node M) { return bool(TreeAttribute(M, "__textnode")); });
          } else if ((F = Members.Find(B, TreeAttribute(C, "__name").value())) &&
                     TreeAttribute(F, "__textnode")) {
            F = {};
          }
          if (F && *Type.value() &&
              std::string_view(Type.value()) == TreeAttribute(F, "__type").value()) {
            SetAttr(C, "__fieldexists", "true");
          }
        }
        if (!Moved.contains(B) && B != N && !Passed.contains(B)) {
          N = Root.insert_move_before(B, N);
          Moved.insert(N);
          continue;
        }
      }
    }
    Passed.insert(N);
    N = N.next_sibling();
  }
}

}  // namespace tessel
