// Classes, array types, destructors and AfterConstruction methods.
#include "WSDLHelper.h"

#include <charconv>
#include <optional>
#include <regex>
#include <set>
#include <unordered_set>

namespace tessel {

std::string PascalStringText(std::string_view AText) {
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

std::string_view Attr(pugi::xml_node ANode, const char* AName) {
  return TreeAttribute(ANode, AName).value();
}

bool Has(pugi::xml_node ANode, const char* AName) { return TreeAttribute(ANode, AName); }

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

bool Repeats(pugi::xml_node F) {
  return Has(F, "maxOccurs") && MaxOccursValue(Attr(F, "maxOccurs")) > 1;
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
  if (IsOneOf({"string"})) return "'" + PascalStringText(AValue) + "'";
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

// The forward list: lines in the order added; a forward class line only once.
class TForwardList {
 public:
  void Add(std::string ALine) {
    FFolded.insert(SameTextKey(ALine));
    FLines.push_back(std::move(ALine));
  }
  void AddOnce(std::string ALine) {
    if (!FFolded.contains(SameTextKey(ALine))) Add(std::move(ALine));
  }
  bool Empty() const { return FLines.empty(); }
  void WriteTo(TLineBuffer& ABuffer) const {
    for (const std::string& L : FLines) ABuffer.Add(L);
  }

 private:
  std::vector<std::string> FLines;
  std::unordered_set<std::string> FFolded;  // every line added so far
};

bool NeedsDestructor(pugi::xml_node T) {
  for (pugi::xml_node F = T.first_child(); F; F = F.next_sibling()) {
    if (Has(F, "__fieldexists") || !IsField(F)) continue;
    if (Repeats(F) || Has(F, "__arraytype") || Has(F, "__isobject")) return true;
  }
  return false;
}

bool NeedsAfterConstruction(pugi::xml_node T) {
  for (pugi::xml_node F = T.first_child(); F; F = F.next_sibling()) {
    if (LocalName(F.name()) != "attribute") continue;
    if (!Has(F, "__fieldexists") && !Has(F, "__textnode") && Has(F, "fixed")) return true;
  }
  return false;
}

void WriteElementAttribute(pugi::xml_node F, std::string_view ATargetNamespace,
                           TLineBuffer& AText) {
  const bool Nillable = SameText(Attr(F, "nillable"), "true");
  const bool DefaultQualified = SameText(Attr(F, "elementFormDefault"), "qualified");
  const bool Qualified =
      Has(F, "form") ? SameText(Attr(F, "form"), "qualified") : DefaultQualified;
  const bool FormDiffers = Qualified != DefaultQualified;
  const bool SameNamespace = Attr(F, "targetNamespace") == ATargetNamespace;
  const std::string Name = PascalStringText(Attr(F, "name"));

  if (!SameNamespace) {
    AText.Add(Fmt("    [XmlElementAttribute('%s',%s,%s,'%s')]",
                  {Name, BoolText(Nillable), FormText(Qualified),
                   PascalStringText(Attr(F, "targetNamespace"))}));
  } else if (FormDiffers) {
    AText.Add(Fmt("    [XmlElementAttribute('%s',%s,%s)]",
                  {Name, BoolText(Nillable), FormText(Qualified)}));
  } else if (Nillable) {
    AText.Add(Fmt("    [XmlElementAttribute('%s',True)]", {Name}));
  } else if (Attr(F, "__name") != Attr(F, "name")) {
    AText.Add(Fmt("    [XmlElementAttribute('%s')]", {Name}));
  }
}

void DeclareField(pugi::xml_node F, std::string_view ATargetNamespace, TLineBuffer& AText) {
  if (Has(F, "__fieldexists") || !IsField(F)) return;
  const std::string_view Name = Attr(F, "__name");
  const std::string_view Type = Attr(F, "__type");
  // The XML name in quotes stays what the first identifier rules made of it.
  const std::string XmlName = PascalStringText(ListedIdentifier(Attr(F, "name")));
  if (Repeats(F)) {
    F.append_attribute("__array").set_value("True");
    AText.Add(Fmt("    [XmlElementAttribute('%s')]", {XmlName}));
    AText.Add(Fmt("    %s: array of %s;", {Name, Type}));
    return;
  }
  if (Has(F, "__arraytype")) {
    AText.Add(Fmt("    [XmlElementAttribute('%s')]", {XmlName}));
  } else if (LocalName(F.name()) == "attribute") {
    if (Has(F, "__textnode")) {
      AText.Add("    [XmlTextAttribute]");
    } else {
      AText.Add(Fmt("    [XmlAttributeAttribute('%s')]", {PascalStringText(Attr(F, "name"))}));
    }
  } else {
    WriteElementAttribute(F, ATargetNamespace, AText);
  }
  AText.Add(Fmt("    %s: %s;", {Name, Type}));
}

void DeclareClass(pugi::xml_node T, std::string_view ATargetNamespace,
                  const std::set<std::string>& AClassNames, TForwardList& AForward,
                  TLineBuffer& AText) {
  const std::string_view Name = Attr(T, "__name");
  AForward.AddOnce(Fmt("  %s = class;", {Name}));
  if (Name != Attr(T, "name")) {
    AText.Add(Fmt("  [XmlTypeAttribute('%s')]", {PascalStringText(Attr(T, "name"))}));
  }
  if (Has(T, "__header")) AText.Add("  [MessageHeaderAttribute]");
  // An ancestor the unit does not declare cannot be named.
  if (Has(T, "base") && AClassNames.contains(SameTextKey(Attr(T, "__base")))) {
    AText.Add(Fmt("  %s = class(%s)", {Name, Attr(T, "__base")}));
  } else {
    AText.Add(Fmt("  %s = class", {Name}));
  }
  for (pugi::xml_node F = T.first_child(); F; F = F.next_sibling()) {
    DeclareField(F, ATargetNamespace, AText);
  }
  if (NeedsAfterConstruction(T)) AText.Add("    procedure AfterConstruction; override;");
  if (NeedsDestructor(T)) AText.Add("    destructor Destroy; override;");
  AText.Add("  end;");
  AText.Add("");
}

void WriteDestructor(pugi::xml_node T, TLineBuffer& AText) {
  bool HasArrays = false, HasObjects = false;
  for (pugi::xml_node F = T.first_child(); F; F = F.next_sibling()) {
    HasArrays = HasArrays || Has(F, "__array") || Has(F, "__arraytype");
    HasObjects = HasObjects || Has(F, "__isobject");
  }
  const std::string_view Name = Attr(T, "__name");
  AText.Add(Fmt("{ %s }", {Name}));
  AText.Add(Fmt("destructor %s.Destroy;", {Name}));
  if (HasArrays && HasObjects) {
    AText.Add("var");
    AText.Add("  I: Integer;");
  }
  AText.Add("begin");
  for (pugi::xml_node F = T.first_child(); F; F = F.next_sibling()) {
    if (!IsField(F)) continue;
    const std::string_view Field = Attr(F, "__name");
    const bool IsArray = Has(F, "__array") || Has(F, "__arraytype");
    if (Has(F, "__isobject") && IsArray) {
      AText.Add(Fmt("  for I:= 0 to High(%s) do %s[I].Free; ", {Field, Field}));
      AText.Add(Fmt("  SetLength(%s,0);", {Field}));
    } else if (IsArray) {
      AText.Add(Fmt("  SetLength(%s,0);", {Field}));
    } else if (Has(F, "__isobject")) {
      AText.Add(Fmt("  FreeAndNil(%s);", {Field}));
    }
  }
  AText.Add("  inherited;");
  AText.Add("end;");
  AText.Add("");
}

void WriteAfterConstruction(pugi::xml_node T, TLineBuffer& AText) {
  AText.Add(Fmt("procedure %s.AfterConstruction;", {Attr(T, "__name")}));
  AText.Add("begin");
  AText.Add("  inherited;");
  for (pugi::xml_node F = T.first_child(); F; F = F.next_sibling()) {
    if (!IsField(F) || !Has(F, "fixed")) continue;
    const std::string_view Field = Attr(F, "__name");
    const std::string_view Fixed = Attr(F, "fixed");
    if (SameText(Attr(F, "__type"), "string")) {
      AText.Add(Fmt("  %s:= '%s';", {Field, PascalStringText(Fixed)}));
    } else {
      const std::optional<std::string> Value = FixedValueText(Fixed, Attr(F, "__type"));
      if (Value) {
        AText.Add(Fmt("  %s:= %s;", {Field, *Value}));
      } else {
        AText.Add(Fmt("  // %s: the fixed value %s is no value of type %s",
                      {Field, CommentText(Fixed), Attr(F, "__type")}));
      }
    }
  }
  AText.Add("end;");
  AText.Add("");
}

}  // namespace

void TWSDLHelper::GenerateTypeDeclarations(TLineBuffer& AInterfaceText,
                                           TLineBuffer& AImplementationText, TLineBuffer&,
                                           TLineBuffer&) {
  if (FDebugMode && FDelphiXML) {
    pugi::xml_document Shown;
    Shown.reset(*FDelphiXML);
    ExpandTreeAttributes(Shown);
    SaveDebugSnapshot(Shown, "tessel_d");
  }

  // The names the unit declares as classes, and as classes or array types.
  std::set<std::string> ClassNames, Declared;
  for (pugi::xml_node T = TreeRoot().first_child(); T; T = T.next_sibling()) {
    if (!IsTypeNode(T)) continue;
    const std::string Name = SameTextKey(Attr(T, "__name"));
    if (!IsArrayWrapper(T)) ClassNames.insert(Name);
    Declared.insert(Name);
  }

  TForwardList Forward;
  TLineBuffer ClassText;
  auto DeclareArrayType = [&](pugi::xml_node T) {
    const pugi::xml_node E = T.first_child();
    const std::string_view ItemName = Attr(E, "__name");
    const std::string_view ItemType = Attr(E, "__type");
    const bool SameNames = SameText(ItemName, ItemType);
    if (ClassNames.contains(SameTextKey(ItemType))) {
      Forward.AddOnce(Fmt("  %s = class;", {ItemType}));
      if (!SameNames) {
        Forward.Add(Fmt("  [XMLElementAttribute('%s')]",
                        {PascalStringText(ListedIdentifier(Attr(E, "name")))}));
      }
    } else if (!SameNames && !ItemName.empty() && Declared.insert(SameTextKey(ItemName)).second) {
      Forward.Add(Fmt("  %s = %s;", {ItemName, ItemType}));
    }
    Forward.Add(Fmt("  %s = array of %s;", {Attr(T, "__name"), ItemType}));
  };
  for (pugi::xml_node T = TreeRoot().first_child(); T; T = T.next_sibling()) {
    if (!IsTypeNode(T)) continue;
    if (IsArrayWrapper(T)) {
      DeclareArrayType(T);
    } else {
      DeclareClass(T, FtargetNamespace, ClassNames, Forward, ClassText);
    }
  }
  // "type" only in front of a declaration.
  FTypeSectionOpen = !Forward.Empty();
  if (FTypeSectionOpen) {
    AInterfaceText.Add("type");
    Forward.WriteTo(AInterfaceText);
    AInterfaceText.Add("");
    AInterfaceText.AddText(std::move(ClassText));
  }

  for (pugi::xml_node T = TreeRoot().first_child(); T; T = T.next_sibling()) {
    if (!IsTypeNode(T) || IsArrayWrapper(T)) continue;
    if (NeedsDestructor(T)) WriteDestructor(T, AImplementationText);
    if (NeedsAfterConstruction(T)) WriteAfterConstruction(T, AImplementationText);
  }
}

}  // namespace tessel
