// Classes, array types, destructors and AfterConstruction methods.
#include "WSDLHelper.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <cstring>
#include <exception>
#include <optional>
#include <regex>
#include <set>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <unordered_set>

namespace tessel {

std::string PascalStringText(std::string_view AText) {
  const bool Plain = std::none_of(AText.begin(), AText.end(), [](char Ch) {
    return Ch == '\'' || static_cast<unsigned char>(Ch) < 32;
  });
  if (Plain) return std::string(AText);
  std::string R;
  R.reserve(AText.size());
  bool InCodes = false;
  for (const char Ch : AText) {
    const auto Code = static_cast<unsigned char>(Ch);
    if (Code < 32) {
      if (!InCodes) R.push_back('\'');
      R += '#' + std::to_string(Code);
      InCodes = true;
      continue;
    }
    if (InCodes) R.push_back('\'');
    InCodes = false;
    R.push_back(Ch);
    if (Ch == '\'') R.push_back('\'');
  }
  if (InCodes) R.push_back('\'');
  return R;
}

int MaxOccursValue(std::string_view AText) {
  int Value = 0;
  const char* const End = AText.data() + AText.size();
  const char* Begin = AText.data();
  if (Begin != End && *Begin == '+') ++Begin;
  const auto [Ptr, Ec] = std::from_chars(Begin, End, Value);
  if (Ec != std::errc() || Ptr != End || AText.empty()) return 2;
  return Value;
}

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

std::size_t ChildCount(pugi::xml_node ANode) {
  std::size_t N = 0;
  for (pugi::xml_node C = ANode.first_child(); C; C = C.next_sibling()) ++N;
  return N;
}

bool IsTypeNode(pugi::xml_node ANode) {
  return LocalName(ANode.name()) == "complexType" && !Has(ANode, "__hidden");
}

bool IsArrayWrapper(pugi::xml_node T) { return Has(T, "__array") && ChildCount(T) == 1; }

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

// A fixed value as it may stand on the right of an assignment to a field of
// the Pascal type AType: a string literal for a string, a number or a Boolean
// as written where the type takes one; nothing when the value is no value of
// the type (the assignment would not compile).
std::optional<std::string> FixedValueText(std::string_view AValue, std::string_view AType) {
  static const std::regex Integer(R"([+-]?[0-9]+)");
  static const std::regex Number(R"([+-]?[0-9]+(\.[0-9]+)?([eE][+-]?[0-9]+)?)");
  std::string_view Type = AType;
  if (StartsWithText(Type, "Nullable<") && Type.ends_with(">")) {
    Type = Type.substr(9, Type.size() - 10);
  }
  const std::string Value(AValue);
  auto IsOneOf = [&](std::initializer_list<std::string_view> ANames) {
    for (const std::string_view N : ANames) {
      if (SameText(Type, N)) return true;
    }
    return false;
  };
  if (IsOneOf({"string"})) {
    std::string Quoted(1, '\'');
    Quoted += PascalStringText(AValue);
    Quoted += '\'';
    return Quoted;
  }
  if (IsOneOf({"Boolean"}) && (SameText(AValue, "True") || SameText(AValue, "False"))) {
    return Value;
  }
  if (IsOneOf({"integer", "Int64", "Byte", "ShortInt", "Word", "Cardinal"}) &&
      std::regex_match(Value, Integer)) {
    return Value;
  }
  if (IsOneOf({"Double", "Single", "Extended"}) && std::regex_match(Value, Number)) return Value;
  return std::nullopt;
}

// A line for the forward list as a run of type nodes asks for it. Whether it
// goes in depends on the lines before it, so runs declared side by side keep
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
  const std::string Name = PascalStringText(F.Attr(fkName));

  if (!SameNamespace) {
    AText.AddFmt("    [XmlElementAttribute('%s',%s,%s,'%s')]",
                  {Name, BoolText(Nillable), FormText(Qualified),
                   PascalStringText(F.Attr(fkTargetNamespace))});
  } else if (FormDiffers) {
    AText.AddFmt("    [XmlElementAttribute('%s',%s,%s)]",
                  {Name, BoolText(Nillable), FormText(Qualified)});
  } else if (Nillable) {
    AText.AddFmt("    [XmlElementAttribute('%s',True)]", {Name});
  } else if (F.Attr(fkPascalName) != F.Attr(fkName)) {
    AText.AddFmt("    [XmlElementAttribute('%s')]", {Name});
  }
}

void DeclareField(TField& F, std::string_view ATargetNamespace, TLineBuffer& AText,
                  std::vector<pugi::xml_node>& ARepeating) {
  if (F.Has(fkFieldExists) || !IsField(F.Node)) return;
  const std::string_view Name = F.Attr(fkPascalName);
  const std::string_view Type = F.Attr(fkType);
  // The XML name in quotes stays what the first identifier rules made of it.
  const std::string XmlName = PascalStringText(ListedIdentifier(F.Attr(fkName)));
  if (Repeats(F)) {
    ARepeating.push_back(F.Node);  // marked "__array" once the runs are done
    if (!F.Has(fkArray)) F.Values[fkArray] = "True";
    AText.AddFmt("    [XmlElementAttribute('%s')]", {XmlName});
    AText.AddFmt("    %s: array of %s;", {Name, Type});
    return;
  }
  if (F.Has(fkArrayType)) {
    AText.AddFmt("    [XmlElementAttribute('%s')]", {XmlName});
  } else if (LocalName(F.Node.name()) == "attribute") {
    if (F.Has(fkTextNode)) {
      AText.Add("    [XmlTextAttribute]");
    } else {
      AText.AddFmt("    [XmlAttributeAttribute('%s')]", {PascalStringText(F.Attr(fkName))});
    }
  } else {
    WriteElementAttribute(F, ATargetNamespace, AText);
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

// The class T's declaration; its fields as read for it.
TFields DeclareClass(pugi::xml_node T, std::string_view ATargetNamespace,
                     const std::unordered_set<std::string>& AClassNames, TFieldReader& AReader,
                     TDeclaredRun& ARun) {
  TLineBuffer& AText = ARun.ClassText;
  const std::string_view Name = TreeView(T, "__name");
  ARun.Forward.AddOnce(Fmt("  %s = class;", {Name}));
  if (Name != TreeView(T, "name")) {
    AText.AddFmt("  [XmlTypeAttribute('%s')]", {PascalStringText(TreeView(T, "name"))});
  }
  if (Has(T, "__header")) AText.Add("  [MessageHeaderAttribute]");
  // An ancestor the unit does not declare cannot be named.
  if (Has(T, "base") && AClassNames.contains(SameTextKey(TreeView(T, "__base")))) {
    AText.AddFmt("  %s = class(%s)", {Name, TreeView(T, "__base")});
  } else {
    AText.AddFmt("  %s = class", {Name});
  }
  TFields Fields = ReadFields(T, AReader);
  for (TField& F : Fields) DeclareField(F, ATargetNamespace, AText, ARun.Repeating);
  if (NeedsAfterConstruction(Fields)) AText.Add("    procedure AfterConstruction; override;");
  if (NeedsDestructor(Fields)) AText.Add("    destructor Destroy; override;");
  AText.Add("  end;");
  AText.Add("");
  return Fields;
}

void WriteDestructor(pugi::xml_node T, const TFields& AFields, TLineBuffer& AText) {
  bool HasArrays = false, HasObjects = false;
  for (const TField& F : AFields) {
    HasArrays = HasArrays || F.Has(fkArray) || F.Has(fkArrayType);
    HasObjects = HasObjects || F.Has(fkIsObject);
  }
  const std::string_view Name = TreeView(T, "__name");
  AText.AddFmt("{ %s }", {Name});
  AText.AddFmt("destructor %s.Destroy;", {Name});
  if (HasArrays && HasObjects) {
    AText.Add("var");
    AText.Add("  I: Integer;");
  }
  AText.Add("begin");
  for (const TField& F : AFields) {
    if (!IsField(F.Node)) continue;
    const std::string_view Field = F.Attr(fkPascalName);
    const bool IsArray = F.Has(fkArray) || F.Has(fkArrayType);
    if (F.Has(fkIsObject) && IsArray) {
      AText.AddFmt("  for I:= 0 to High(%s) do %s[I].Free; ", {Field, Field});
      AText.AddFmt("  SetLength(%s,0);", {Field});
    } else if (IsArray) {
      AText.AddFmt("  SetLength(%s,0);", {Field});
    } else if (F.Has(fkIsObject)) {
      AText.AddFmt("  FreeAndNil(%s);", {Field});
    }
  }
  AText.Add("  inherited;");
  AText.Add("end;");
  AText.Add("");
}

void WriteAfterConstruction(pugi::xml_node T, const TFields& AFields, TLineBuffer& AText) {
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
        AText.AddFmt("  %s:= %s;", {Field, *Value});
      } else {
        AText.AddFmt("  // %s: the fixed value %s is no value of type %s",
                      {Field, CommentText(Fixed), F.Attr(fkType)});
      }
    }
  }
  AText.Add("end;");
  AText.Add("");
}

// The type nodes the unit declares, in order, and whether each is an array
// wrapper (declared as an array type) or a class.
struct TTypeToDeclare {
  pugi::xml_node Node;
  bool ArrayWrapper;
};

void DeclareArrayType(pugi::xml_node T, const std::unordered_set<std::string>& AClassNames,
                      TForwardSteps& AForward) {
  const pugi::xml_node E = T.first_child();
  const std::string_view ItemName = TreeView(E, "__name");
  const std::string_view ItemType = TreeView(E, "__type");
  const bool SameNames = SameText(ItemName, ItemType);
  if (AClassNames.contains(SameTextKey(ItemType))) {
    AForward.AddOnce(Fmt("  %s = class;", {ItemType}));
    if (!SameNames) {
      AForward.Add(Fmt("  [XMLElementAttribute('%s')]",
                       {PascalStringText(ListedIdentifier(TreeView(E, "name")))}));
    }
  } else if (!SameNames && !ItemName.empty()) {
    AForward.AddUndeclared(SameTextKey(ItemName), Fmt("  %s = %s;", {ItemName, ItemType}));
  }
  AForward.Add(Fmt("  %s = array of %s;", {TreeView(T, "__name"), ItemType}));
}

// Declares ATypes[AFrom, ATo): reads the tree and writes only ARun.
void DeclareRun(const std::vector<TTypeToDeclare>& ATypes, std::size_t AFrom, std::size_t ATo,
                std::string_view ATargetNamespace,
                const std::unordered_set<std::string>& AClassNames, TFieldReader& AReader,
                TDeclaredRun& ARun) {
  for (std::size_t I = AFrom; I < ATo; ++I) {
    const pugi::xml_node T = ATypes[I].Node;
    if (ATypes[I].ArrayWrapper) {
      DeclareArrayType(T, AClassNames, ARun.Forward);
      continue;
    }
    const TFields Fields = DeclareClass(T, ATargetNamespace, AClassNames, AReader, ARun);
    if (NeedsDestructor(Fields)) WriteDestructor(T, Fields, ARun.MethodText);
    if (NeedsAfterConstruction(Fields)) WriteAfterConstruction(T, Fields, ARun.MethodText);
  }
}

// From this many runs of types on, a second thread declares some of them.
constexpr std::size_t RunsForSecondThread = 4;

// Runs AWork on this thread and, when ATwo, on a second one at the same time
// (on this one alone when no thread can be had). An exception in either calls
// AStop, so that the other takes no more work, waits for the other, and is
// thrown here.
template <typename Work, typename Stop>
void RunOnTwoThreads(bool ATwo, Work AWork, Stop AStop) {
  std::exception_ptr Failure;
  std::thread Second;
  if (ATwo) {
    try {
      Second = std::thread([&] {
        try {
          UseLargePagesForThisThread();
          AWork();
        } catch (...) {
          Failure = std::current_exception();
          AStop();
        }
      });
    } catch (const std::system_error&) {
      // no thread to be had: this one does it all
    }
  }
  try {
    AWork();
  } catch (...) {
    AStop();
    if (Second.joinable()) Second.join();
    throw;
  }
  if (Second.joinable()) Second.join();
  if (Failure) std::rethrow_exception(Failure);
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

  // The names the unit declares as classes, and as classes or array types.
  std::unordered_set<std::string> ClassNames, Declared;
  std::vector<TTypeToDeclare> Types;
  for (pugi::xml_node T = TreeRoot().first_child(); T; T = T.next_sibling()) {
    if (!IsTypeNode(T)) continue;
    const std::string Name = SameTextKey(TreeView(T, "__name"));
    const bool Wrapper = IsArrayWrapper(T);
    if (!Wrapper) ClassNames.insert(Name);
    Declared.insert(Name);
    if (DeclaresType(T)) Types.push_back({T, Wrapper});
  }

  const std::size_t TypesPerRun = std::max<std::size_t>(FTypesPerRun, 1);
  std::vector<TDeclaredRun> Runs((Types.size() + TypesPerRun - 1) / TypesPerRun);
  std::atomic<std::size_t> NextRun{0};
  auto DeclareRuns = [&] {
    TFieldReader Reader;
    for (std::size_t R; (R = NextRun++) < Runs.size();) {
      DeclareRun(Types, R * TypesPerRun, std::min(Types.size(), (R + 1) * TypesPerRun),
                 FtargetNamespace, ClassNames, Reader, Runs[R]);
    }
  };
  RunOnTwoThreads(Runs.size() >= RunsForSecondThread, DeclareRuns,
                  [&] { NextRun = Runs.size(); });

  TForwardList Forward;
  TLineBuffer ClassText;
  for (TDeclaredRun& R : Runs) {
    Forward.Take(R.Forward.Steps(), Declared);
    ClassText.AddText(std::move(R.ClassText));
    for (pugi::xml_node F : R.Repeating) F.append_attribute("__array").set_value("True");
  }
  // "type" only in front of a declaration.
  FTypeSectionOpen = !Forward.Empty();
  if (FTypeSectionOpen) {
    AInterfaceText.Add("type");
    Forward.WriteTo(AInterfaceText);
    AInterfaceText.Add("");
    AInterfaceText.AddText(std::move(ClassText));
  }
  for (TDeclaredRun& R : Runs) AImplementationText.AddText(std::move(R.MethodText));
}

}  // namespace tessel
