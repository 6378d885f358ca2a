// Classes, array types, destructors and AfterConstruction methods.
#include "WSDLHelper.h"

#include "PascalText.h"
#include "TreeNodes.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace tessel {

namespace {

bool Has(pugi::xml_node ANode, const char* AName) { return TreeAttribute(ANode, AName); }

// The attributes of a member that the declarations read, taken in one pass
// over its own attributes (a lookup each would search them again and again),
// each as TreeAttribute gives it: the member's own first, else the inherited.
enum TFieldKey {
  fkName, fkPascalName, fkType, fkMaxOccurs, fkFieldExists, fkArrayType, fkIsObject,
  fkTextNode, fkArray, fkNillable, fkElementFormDefault, fkForm, fkTargetNamespace, fkFixed,
  fkCount
};
constexpr const char* FieldKeyNames[fkCount] = {
    "name",       "__name",   "__type",   "maxOccurs",          "__fieldexists",
    "__arraytype", "__isobject", "__textnode", "__array", "nillable", "elementFormDefault",
    "form",       "targetNamespace", "fixed"};

// The key an attribute name stands for, or fkCount.
TFieldKey FieldKeyOf(const char* AName) {
  auto Is = [&](TFieldKey K) { return std::strcmp(AName, FieldKeyNames[K]) == 0 ? K : fkCount; };
  switch (AName[0]) {
    case 'n':
      return AName[1] == 'a' ? Is(fkName) : Is(fkNillable);
    case 'm':
      return Is(fkMaxOccurs);
    case 'e':
      return Is(fkElementFormDefault);
    case 'f':
      return AName[1] == 'o' ? Is(fkForm) : Is(fkFixed);
    case 't':
      return Is(fkTargetNamespace);
    case '_':
      if (AName[1] != '_') return fkCount;
      switch (AName[2]) {
        case 'n': return Is(fkPascalName);
        case 't': return AName[3] == 'y' ? Is(fkType) : Is(fkTextNode);
        case 'f': return Is(fkFieldExists);
        case 'i': return Is(fkIsObject);
        case 'a': return Is(fkArray) == fkArray ? fkArray : Is(fkArrayType);
        default: return fkCount;
      }
    default:
      return fkCount;
  }
}

struct TField {
  pugi::xml_node Node;
  std::array<const char*, fkCount> Values{};  // nullptr: no such attribute

  bool Has(TFieldKey K) const { return Values[K] != nullptr; }
  std::string_view Attr(TFieldKey K) const { return Values[K] ? Values[K] : ""; }
};

class TFieldReader {
 public:
  TField Read(pugi::xml_node F) {
    TField R;
    R.Node = F;
    const pugi::xml_attribute First = F.first_attribute();
    const TInheritedAttributes* Inherited = TInheritedAttributes::Of(First);
    for (pugi::xml_attribute A = Inherited ? First.next_attribute() : First; A;
         A = A.next_attribute()) {
      const TFieldKey K = FieldKeyOf(A.name());
      if (K != fkCount && !R.Values[K]) R.Values[K] = A.value();
    }
    if (Inherited) {
      auto [It, New] = FInherited.try_emplace(Inherited);
      if (New) {
        for (int K = 0; K < fkCount; ++K) {
          const std::size_t At = Inherited->IndexOf(FieldKeyNames[K]);
          It->second[K] = At == TInheritedAttributes::npos ? nullptr : Inherited->At(At).value();
        }
      }
      for (int K = 0; K < fkCount; ++K) {
        if (!R.Values[K]) R.Values[K] = It->second[K];
      }
    }
    return R;
  }

 private:
  std::unordered_map<const TInheritedAttributes*, std::array<const char*, fkCount>> FInherited;
};

// Members that become fields: elements and attributes. Empty group and
// attribute-group members carry no type and declare nothing.
bool IsField(pugi::xml_node F) {
  const std::string_view Kind = LocalName(F.name());
  return Kind == "element" || Kind == "attribute";
}

bool Repeats(const TField& F) {
  return F.Has(fkMaxOccurs) && MaxOccursValue(F.Attr(fkMaxOccurs)) > 1;
}

const char* BoolText(bool AValue) { return AValue ? "True" : "False"; }

const char* FormText(bool AQualified) { return AQualified ? "sfQualified" : "sfUnqualified"; }

// A line for the forward list as a run of type nodes asks for it. Whether it
// goes in depends on the lines before it, so runs declared one by one keep
// their steps and the list takes them in order (TForwardList::Take).
struct TForwardStep {
  enum TKind { fsAdd, fsAddOnce, fsAddUndeclared } Kind;
  std::string Line;
  std::string Folded;    // SameTextKey(Line)
  std::string Declares;  // fsAddUndeclared: the name, folded, that the line declares
};

class TForwardSteps {
 public:
  // The line in any case.
  void Add(std::string ALine) { Push(TForwardStep::fsAdd, std::move(ALine), {}); }
  // The line unless one the same but for letter case is in the list (a class line).
  void AddOnce(std::string ALine) { Push(TForwardStep::fsAddOnce, std::move(ALine), {}); }
  // The line unless a type of the name ADeclares is declared already.
  void AddUndeclared(std::string ADeclares, std::string ALine) {
    Push(TForwardStep::fsAddUndeclared, std::move(ALine), std::move(ADeclares));
  }
  std::vector<TForwardStep>& Steps() { return FSteps; }

 private:
  void Push(TForwardStep::TKind AKind, std::string ALine, std::string ADeclares) {
    std::string Folded = SameTextKey(ALine);
    FSteps.push_back({AKind, std::move(ALine), std::move(Folded), std::move(ADeclares)});
  }
  std::vector<TForwardStep> FSteps;
};

// The forward list: lines in the order added; a forward class line only once.
class TForwardList {
 public:
  // ASteps in order; ADeclared holds the names declared as types so far.
  void Take(std::vector<TForwardStep>& ASteps, std::unordered_set<std::string>& ADeclared) {
    for (TForwardStep& S : ASteps) {
      if (S.Kind == TForwardStep::fsAddOnce && FFolded.contains(S.Folded)) continue;
      if (S.Kind == TForwardStep::fsAddUndeclared && !ADeclared.insert(std::move(S.Declares)).second) {
        continue;
      }
      FFolded.insert(std::move(S.Folded));
      FLines.push_back(std::move(S.Line));
    }
    ASteps.clear();
  }
  bool Empty() const { return FLines.empty(); }
  void WriteTo(TLineBuffer& ABuffer) const {
    for (const std::string& L : FLines) ABuffer.Add(L);
  }

 private:
  std::vector<std::string> FLines;
  std::unordered_set<std::string> FFolded;  // every line added so far
};

using TFields = std::vector<TField>;

// The members of T as the declarations read them.
TFields ReadFields(pugi::xml_node T, TFieldReader& AReader) {
  TFields R;
  for (pugi::xml_node F = T.first_child(); F; F = F.next_sibling()) R.push_back(AReader.Read(F));
  return R;
}

bool NeedsDestructor(const TFields& AFields) {
  for (const TField& F : AFields) {
    if (F.Has(fkFieldExists) || !IsField(F.Node)) continue;
    if (Repeats(F) || F.Has(fkArrayType) || F.Has(fkIsObject)) return true;
  }
  return false;
}

bool NeedsAfterConstruction(const TFields& AFields) {
  for (const TField& F : AFields) {
    if (LocalName(F.Node.name()) != "attribute") continue;
    if (!F.Has(fkFieldExists) && !F.Has(fkTextNode) && F.Has(fkFixed)) return true;
  }
  return false;
}

void WriteElementAttribute(const TField& F, std::string_view ATargetNamespace,
                           TLineBuffer& AText) {
  const bool Nillable = SameText(F.Attr(fkNillable), "true");
  const bool DefaultQualified = SameText(F.Attr(fkElementFormDefault), "qualified");
  const bool Qualified =
      F.Has(fkForm) ? SameText(F.Attr(fkForm), "qualified") : DefaultQualified;
  const bool FormDiffers = Qualified != DefaultQualified;
  const bool SameNamespace = F.Attr(fkTargetNamespace) == ATargetNamespace;
  // Most fields need no attribute, and so not the name in quotes either.
  auto Name = [&] { return PascalStringText(TrimXmlSpace(F.Attr(fkName))); };

  if (!SameNamespace) {
    AText.AddFmt("    [XmlElementAttribute('%s',%s,%s,'%s')]",
                  {Name(), BoolText(Nillable), FormText(Qualified),
                   PascalStringText(F.Attr(fkTargetNamespace))});
  } else if (FormDiffers) {
    AText.AddFmt("    [XmlElementAttribute('%s',%s,%s)]",
                  {Name(), BoolText(Nillable), FormText(Qualified)});
  } else if (Nillable) {
    AText.AddFmt("    [XmlElementAttribute('%s',True)]", {Name()});
  } else if (F.Attr(fkPascalName) != F.Attr(fkName)) {
    AText.AddFmt("    [XmlElementAttribute('%s')]", {Name()});
  }
}

// Whether Delphi would read AName, standing right after "X = class", as a
// class modifier ("class abstract", "class sealed", "class helper").
bool IsClassModifier(std::string_view AName) {
  return SameText(AName, "abstract") || SameText(AName, "sealed") || SameText(AName, "helper");
}

void WriteAttributeAttribute(const TField& F, std::string_view ATargetNamespace,
                             TLineBuffer& AText) {
  if (F.Has(fkTextNode)) {
    AText.Add("    [XmlTextAttribute]");
    return;
  }
  // A qualified attribute of another namespace (xml:lang, a global attribute
  // of an imported schema) travels with its namespace.
  const std::string_view Namespace = F.Attr(fkTargetNamespace);
  if (SameText(F.Attr(fkForm), "qualified") && !Namespace.empty() && Namespace != ATargetNamespace) {
    AText.AddFmt("    [XmlAttributeAttribute('%s','%s')]",
                 {PascalStringText(TrimXmlSpace(F.Attr(fkName))), PascalStringText(Namespace)});
  } else {
    AText.AddFmt("    [XmlAttributeAttribute('%s')]", {PascalStringText(TrimXmlSpace(F.Attr(fkName)))});
  }
}

// AFirst: no field of the class is declared before F.
void DeclareField(TField& F, std::string_view ATargetNamespace, bool AFirst, TLineBuffer& AText,
                  std::vector<pugi::xml_node>& ARepeating) {
  const std::string_view Name = F.Attr(fkPascalName);
  const std::string_view Type = F.Attr(fkType);
  // The XML name as the schema spells it, whatever the identifier (an NCName:
  // the blanks around it are not part of it).
  auto XmlName = [&] { return PascalStringText(TrimXmlSpace(F.Attr(fkName))); };
  if (Repeats(F)) {
    ARepeating.push_back(F.Node);  // marked "__array" once the runs are done
    if (!F.Has(fkArray)) F.Values[fkArray] = "True";
    AText.AddFmt("    [XmlElementAttribute('%s')]", {XmlName()});
    AText.AddFmt("    %s: array of %s;", {Name, Type});
    return;
  }
  if (F.Has(fkArrayType)) {
    AText.AddFmt("    [XmlElementAttribute('%s')]", {XmlName()});
  } else if (LocalName(F.Node.name()) == "attribute") {
    WriteAttributeAttribute(F, ATargetNamespace, AText);
  } else {
    const std::size_t Before = AText.Size();
    WriteElementAttribute(F, ATargetNamespace, AText);
    if (AFirst && AText.Size() == Before && IsClassModifier(Name)) {
      AText.AddFmt("    [XmlElementAttribute('%s')]", {XmlName()});
    }
  }
  AText.AddFmt("    %s: %s;", {Name, Type});
}

// What a run of consecutive type nodes declares.
struct TDeclaredRun {
  TForwardSteps Forward;
  TLineBuffer ClassText;   // the class declarations
  TLineBuffer MethodText;  // their destructors and AfterConstruction methods
  std::vector<pugi::xml_node> Repeating;  // fields to mark "__array"
};

// The type nodes the unit declares, in order, and whether each is an array
// wrapper (declared as an array type) or a class.
struct TTypeToDeclare {
  pugi::xml_node Node;
  bool ArrayWrapper;
};

// The types of the unit, as the declarations look them up.
struct TUnitTypes {
  std::vector<TTypeToDeclare> List;
  TClassPlaces Classes;  // the classes, by folded name, with their places in List
  TClassPlaces All;      // classes and array types likewise (where a field hides a name)
  // For each type, the names (bit 1 << TBodyName) that a field of the class,
  // or of an ancestor, hides; of an array type, those of its item's class.
  std::vector<std::uint8_t> Hidden;
};

// The place of the ancestor of the class T, the APlace-th type the unit
// declares: a class declared in full before T, so not one the unit does not
// declare, not T itself, not one of a cycle of bases.
std::optional<std::size_t> AncestorPlace(pugi::xml_node T, std::size_t APlace,
                                         const TClassPlaces& AClasses) {
  if (!Has(T, "base")) return std::nullopt;
  const auto Base = AClasses.find(SameTextKey(TreeView(T, "__base")));
  if (Base == AClasses.end() || Base->second >= APlace) return std::nullopt;
  return Base->second;
}

// The class T's declaration, the APlace-th type the unit declares; its fields
// as read for it.
TFields DeclareClass(pugi::xml_node T, std::size_t APlace, std::string_view ATargetNamespace,
                     const TClassPlaces& AClasses, TFieldReader& AReader, TDeclaredRun& ARun) {
  TLineBuffer& AText = ARun.ClassText;
  const std::string_view Name = TreeView(T, "__name");
  ARun.Forward.AddOnce(Fmt("  %s = class;", {Name}));
  if (Name != TreeView(T, "name")) {
    AText.AddFmt("  [XmlTypeAttribute('%s')]", {PascalStringText(TrimXmlSpace(TreeView(T, "name")))});
  }
  if (Has(T, "__header")) AText.Add("  [MessageHeaderAttribute]");
  const bool HasAncestor = AncestorPlace(T, APlace, AClasses).has_value();
  if (HasAncestor) {
    AText.AddFmt("  %s = class(%s)", {Name, TreeView(T, "__base")});
  } else {
    AText.AddFmt("  %s = class", {Name});
  }
  TFields Fields = ReadFields(T, AReader);
  // Without the ancestor, the fields it would have declared are the class's own.
  if (!HasAncestor) {
    for (TField& F : Fields) F.Values[fkFieldExists] = nullptr;
  }
  bool First = true;
  for (TField& F : Fields) {
    if (F.Has(fkFieldExists) || !IsField(F.Node)) continue;
    DeclareField(F, ATargetNamespace, First, AText, ARun.Repeating);
    First = false;
  }
  if (NeedsAfterConstruction(Fields)) AText.Add("    procedure AfterConstruction; override;");
  if (NeedsDestructor(Fields)) AText.Add("    destructor Destroy; override;");
  AText.Add("  end;");
  AText.Add("");
  return Fields;
}

// The unit of each name the methods name, by which they name it when a field
// hides it (Free, a method, is not named so).
constexpr std::string_view BodyNameUnits[bnCount] = {"System.", "System.", "System.", "SysUtils.",
                                                      "System.", "System.", ""};
using TUnitPrefixes = std::array<std::string_view, bnCount>;

// The names that fields hide in each of ATypes.List; in one pass over the
// classes, since an ancestor comes first, then one over the array types.
std::vector<std::uint8_t> HiddenBodyNames(const TUnitTypes& ATypes) {
  std::vector<std::uint8_t> Hidden(ATypes.List.size());
  for (std::size_t I = 0; I < ATypes.List.size(); ++I) {
    if (ATypes.List[I].ArrayWrapper) continue;
    for (pugi::xml_node F = ATypes.List[I].Node.first_child(); F; F = F.next_sibling()) {
      if (const TBodyName N = BodyNameOf(TreeView(F, "__name")); N != bnCount) {
        Hidden[I] |= 1u << N;
      }
    }
    if (const auto Ancestor = AncestorPlace(ATypes.List[I].Node, I, ATypes.Classes)) {
      Hidden[I] |= Hidden[*Ancestor];
    }
  }
  for (std::size_t I = 0; I < ATypes.List.size(); ++I) {
    if (!ATypes.List[I].ArrayWrapper) continue;
    const std::string_view Item = TreeView(ATypes.List[I].Node.first_child(), "__type");
    const auto Class = ATypes.Classes.find(SameTextKey(Item));
    if (Class != ATypes.Classes.end()) Hidden[I] = Hidden[Class->second];
  }
  return Hidden;
}

// What the methods of a class with the hidden names AHidden write before each name.
TUnitPrefixes UnitPrefixes(std::uint8_t AHidden) {
  TUnitPrefixes Prefixes{};
  for (int N = 0; N < bnCount; ++N) {
    if (AHidden & (1u << N)) Prefixes[N] = BodyNameUnits[N];
  }
  return Prefixes;
}

// Whether the items of the array field F belong to a class that hides Free.
bool ItemsHideFree(const TField& F, const TUnitTypes& ATypes) {
  const auto Type = ATypes.All.find(SameTextKey(F.Attr(fkType)));
  return Type != ATypes.All.end() && (ATypes.Hidden[Type->second] & (1u << bnFree));
}

// The destructor's loop variable: named like none of the fields, which it would hide.
std::string LoopVariable(const TFields& AFields) {
  if (std::none_of(AFields.begin(), AFields.end(),
                   [](const TField& F) { return SameText(F.Attr(fkPascalName), "I"); })) {
    return "I";
  }
  TTakenNames FieldNames;
  for (const TField& F : AFields) FieldNames.Insert(F.Attr(fkPascalName));
  return UniqueIdentifier("I", FieldNames);
}

void WriteDestructor(pugi::xml_node T, const TFields& AFields, const TUnitTypes& ATypes,
                     const TUnitPrefixes& AUnit, TLineBuffer& AText) {
  bool HasArrays = false, HasObjects = false;
  for (const TField& F : AFields) {
    HasArrays = HasArrays || F.Has(fkArray) || F.Has(fkArrayType);
    HasObjects = HasObjects || F.Has(fkIsObject);
  }
  const std::string_view Name = TreeView(T, "__name");
  AText.AddFmt("{ %s }", {Name});
  AText.AddFmt("destructor %s.Destroy;", {Name});
  const std::string I = HasArrays && HasObjects ? LoopVariable(AFields) : std::string();
  if (HasArrays && HasObjects) {
    AText.Add("var");
    AText.AddFmt("  %s: %sInteger;", {I, AUnit[bnInteger]});
  }
  AText.Add("begin");
  for (const TField& F : AFields) {
    if (!IsField(F.Node)) continue;
    const std::string_view Field = F.Attr(fkPascalName);
    const bool IsArray = F.Has(fkArray) || F.Has(fkArrayType);
    if (F.Has(fkIsObject) && IsArray) {
      if (ItemsHideFree(F, ATypes)) {
        AText.AddFmt("  for %s:= 0 to %sHigh(%s) do %sFreeAndNil(%s[%s]); ",
                     {I, AUnit[bnHigh], Field, AUnit[bnFreeAndNil], Field, I});
      } else {
        AText.AddFmt("  for %s:= 0 to %sHigh(%s) do %s[%s].Free; ",
                     {I, AUnit[bnHigh], Field, Field, I});
      }
      AText.AddFmt("  %sSetLength(%s,0);", {AUnit[bnSetLength], Field});
    } else if (IsArray) {
      AText.AddFmt("  %sSetLength(%s,0);", {AUnit[bnSetLength], Field});
    } else if (F.Has(fkIsObject)) {
      AText.AddFmt("  %sFreeAndNil(%s);", {AUnit[bnFreeAndNil], Field});
    }
  }
  AText.Add("  inherited;");
  AText.Add("end;");
  AText.Add("");
}

void WriteAfterConstruction(pugi::xml_node T, const TFields& AFields,
                            const TUnitPrefixes& AUnit, TLineBuffer& AText) {
  AText.AddFmt("procedure %s.AfterConstruction;", {TreeView(T, "__name")});
  AText.Add("begin");
  AText.Add("  inherited;");
  for (const TField& F : AFields) {
    if (!IsField(F.Node) || !F.Has(fkFixed)) continue;
    const std::string_view Field = F.Attr(fkPascalName);
    const std::string_view Fixed = F.Attr(fkFixed);
    if (SameText(F.Attr(fkType), "string")) {
      AText.AddFmt("  %s:= '%s';", {Field, PascalStringText(Fixed)});
    } else {
      const std::optional<std::string> Value = FixedValueText(Fixed, F.Attr(fkType));
      if (Value) {
        std::string_view Unit;
        if (SameText(*Value, "True")) Unit = AUnit[bnTrue];
        if (SameText(*Value, "False")) Unit = AUnit[bnFalse];
        AText.AddFmt("  %s:= %s%s;", {Field, Unit, *Value});
      } else {
        AText.AddFmt("  // %s: the fixed value %s is no value of type %s",
                      {Field, CommentText(Fixed), F.Attr(fkType)});
      }
    }
  }
  AText.Add("end;");
  AText.Add("");
}

void DeclareArrayType(pugi::xml_node T, const TClassPlaces& AClassNames,
                      TForwardSteps& AForward) {
  const pugi::xml_node E = T.first_child();
  const std::string_view ItemName = TreeView(E, "__name");
  const std::string_view ItemType = TreeView(E, "__type");
  // The items of a SOAP-encoded array go by their type, whatever they are called.
  const bool SameNames = SameText(ItemName, ItemType) || Has(T, "__encodedarray");
  if (AClassNames.contains(SameTextKey(ItemType))) {
    AForward.AddOnce(Fmt("  %s = class;", {ItemType}));
    if (!SameNames) {
      AForward.Add(Fmt("  [XMLElementAttribute('%s')]",
                       {PascalStringText(TrimXmlSpace(TreeView(E, "name")))}));
    }
  } else if (!SameNames && !ItemName.empty()) {
    AForward.AddUndeclared(SameTextKey(ItemName), Fmt("  %s = %s;", {ItemName, ItemType}));
  }
  AForward.Add(Fmt("  %s = array of %s;", {TreeView(T, "__name"), ItemType}));
}

// Declares ATypes[AFrom, ATo): reads the tree and writes only ARun.
void DeclareRun(const TUnitTypes& ATypes, std::size_t AFrom, std::size_t ATo,
                std::string_view ATargetNamespace, TFieldReader& AReader, TDeclaredRun& ARun) {
  for (std::size_t I = AFrom; I < ATo; ++I) {
    const pugi::xml_node T = ATypes.List[I].Node;
    if (ATypes.List[I].ArrayWrapper) {
      DeclareArrayType(T, ATypes.Classes, ARun.Forward);
      continue;
    }
    const TFields Fields = DeclareClass(T, I, ATargetNamespace, ATypes.Classes, AReader, ARun);
    const bool Destructor = NeedsDestructor(Fields);
    const bool AfterConstruction = NeedsAfterConstruction(Fields);
    if (!Destructor && !AfterConstruction) continue;
    const TUnitPrefixes Unit = UnitPrefixes(ATypes.Hidden[I]);
    if (Destructor) WriteDestructor(T, Fields, ATypes, Unit, ARun.MethodText);
    if (AfterConstruction) WriteAfterConstruction(T, Fields, Unit, ARun.MethodText);
  }
}

}  // namespace

void TWSDLHelper::GenerateTypeDeclarations(TLineBuffer& AInterfaceText,
                                           TLineBuffer& AImplementationText, TLineBuffer&,
                                           TLineBuffer&) {
  if (FDebugMode && FDelphiXML) {
    pugi::xml_document Shown;
    Shown.reset(*FDelphiXML);
    Shown.remove_child(Shown.document_element().next_sibling("prototypes"));
    ExpandTreeAttributes(Shown);
    SaveDebugSnapshot(Shown, "tessel_d");
  }

  // The names the unit declares as classes (with their places), and as
  // classes or array types. An alias type takes none of these, nor a name
  // the unit's own code names or a factory function's.
  TUnitTypes Types;
  std::unordered_set<std::string> Declared(UnitLevelNames().begin(), UnitLevelNames().end());
  const std::vector<std::string> Factories = FactoryNames();
  for (const std::string& F : Factories) Declared.insert(SameTextKey(F));
  for (pugi::xml_node T = TreeRoot().first_child(); T; T = T.next_sibling()) {
    if (!IsTypeNode(T)) continue;
    std::string Name = SameTextKey(TreeView(T, "__name"));
    const bool Wrapper = IsArrayWrapper(T);
    if (!DeclaresType(T)) {
      Declared.insert(std::move(Name));
      continue;
    }
    if (!Wrapper) Types.Classes.emplace(Name, Types.List.size());
    if (FUnit.FieldsHideBodyNames) Types.All.emplace(Name, Types.List.size());
    Declared.insert(std::move(Name));
    Types.List.push_back({T, Wrapper});
  }
  Types.Hidden = FUnit.FieldsHideBodyNames ? HiddenBodyNames(Types)
                                      : std::vector<std::uint8_t>(Types.List.size());

  const std::size_t TypesPerRun = std::max<std::size_t>(FUnit.TypesPerRun, 1);
  std::vector<TDeclaredRun> Runs((Types.List.size() + TypesPerRun - 1) / TypesPerRun);
  TFieldReader Reader;
  for (std::size_t R = 0; R < Runs.size(); ++R) {
    DeclareRun(Types, R * TypesPerRun, std::min(Types.List.size(), (R + 1) * TypesPerRun),
               FtargetNamespace, Reader, Runs[R]);
    FMemory.Take(Runs[R].ClassText.Size() + Runs[R].MethodText.Size());
  }

  TForwardList Forward;
  TLineBuffer ClassText;
  for (TDeclaredRun& R : Runs) {
    Forward.Take(R.Forward.Steps(), Declared);
    ClassText.AddText(std::move(R.ClassText));
    for (pugi::xml_node F : R.Repeating) F.append_attribute("__array").set_value("True");
  }
  // "type" only in front of a declaration.
  FUnit.TypeSectionOpen = !Forward.Empty();
  if (FUnit.TypeSectionOpen) {
    AInterfaceText.Add("type");
    const std::size_t Before = AInterfaceText.Size();
    Forward.WriteTo(AInterfaceText);
    FMemory.Take(AInterfaceText.Size() - Before);
    AInterfaceText.Add("");
    AInterfaceText.AddText(std::move(ClassText));
  }
  for (TDeclaredRun& R : Runs) AImplementationText.AddText(std::move(R.MethodText));
  for (const std::string& F : Factories) Declared.erase(SameTextKey(F));
  FUnit.DeclaredTypeNames = std::move(Declared);
  FUnit.ClassNames = std::move(Types.Classes);
}

}  // namespace tessel
