// Classes, array types, destructors and AfterConstruction methods.
#include "WSDLHelper.h"

#include <charconv>
#include <regex>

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
  return ANode.attribute(AName).value();
}

bool Has(pugi::xml_node ANode, const char* AName) { return ANode.attribute(AName); }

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

// A fixed value as it may stand on the right of an assignment to a field that
// is not a string: a plain number or a Boolean as written, anything else as a
// string literal.
std::string FixedValueText(std::string_view AValue) {
  static const std::regex Number(R"([+-]?[0-9]+(\.[0-9]+)?([eE][+-]?[0-9]+)?)");
  const std::string Value(AValue);
  if (std::regex_match(Value, Number) || SameText(AValue, "True") || SameText(AValue, "False")) {
    return Value;
  }
  return "'" + PascalStringText(AValue) + "'";
}

// The forward list: lines in the order added; a forward class line only once.
class TForwardList {
 public:
  void Add(std::string ALine) { FLines.push_back(std::move(ALine)); }
  void AddOnce(std::string ALine) {
    for (const std::string& L : FLines) {
      if (SameText(L, ALine)) return;
    }
    Add(std::move(ALine));
  }
  void WriteTo(TLineBuffer& ABuffer) const {
    for (const std::string& L : FLines) ABuffer.Add(L);
  }

 private:
  std::vector<std::string> FLines;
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
  if (Repeats(F)) {
    F.append_attribute("__array").set_value("True");
    AText.Add(Fmt("    [XmlElementAttribute('%s')]", {PascalStringText(Name)}));
    AText.Add(Fmt("    %s: array of %s;", {Name, Type}));
    return;
  }
  if (Has(F, "__arraytype")) {
    AText.Add(Fmt("    [XmlElementAttribute('%s')]", {PascalStringText(Name)}));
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

void DeclareClass(pugi::xml_node T, std::string_view ATargetNamespace, TForwardList& AForward,
                  TLineBuffer& AText) {
  const std::string_view Name = Attr(T, "__name");
  AForward.AddOnce(Fmt("  %s = class;", {Name}));
  if (Name != Attr(T, "name")) {
    AText.Add(Fmt("  [XmlTypeAttribute('%s')]", {PascalStringText(Attr(T, "name"))}));
  }
  if (Has(T, "__header")) AText.Add("  [MessageHeaderAttribute]");
  if (Has(T, "base")) {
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
      AText.Add(Fmt("  %s:= %s;", {Field, FixedValueText(Fixed)}));
    }
  }
  AText.Add("end;");
  AText.Add("");
}

}  // namespace

void TWSDLHelper::GenerateTypeDeclarations(TLineBuffer& AInterfaceText,
                                           TLineBuffer& AImplementationText, TLineBuffer&,
                                           TLineBuffer&) {
  if (FDebugMode && FDelphiXML) SaveDebugSnapshot(*FDelphiXML, "tessel_d");

  AInterfaceText.Add("type");
  TForwardList Forward;
  TLineBuffer ClassText;
  auto DeclareArrayType = [&](pugi::xml_node T) {
    const pugi::xml_node E = T.first_child();
    const std::string_view ItemName = Attr(E, "__name");
    const std::string_view ItemType = Attr(E, "__type");
    const bool SameNames = SameText(ItemName, ItemType);
    const pugi::xml_node X = FindTypeNodeByName(ItemName);
    const std::string_view Kind = LocalName(X.name());
    if (!X || Kind == "simpleType") {
      if (!SameNames) Forward.Add(Fmt("  %s = %s;", {ItemName, ItemType}));
    } else if (Kind == "complexType") {
      Forward.AddOnce(Fmt("  %s = class;", {ItemType}));
      if (!SameNames) {
        Forward.Add(Fmt("  [XMLElementAttribute('%s')]", {PascalStringText(ItemName)}));
      }
    }
    Forward.Add(Fmt("  %s = array of %s;", {Attr(T, "__name"), ItemType}));
  };
  for (pugi::xml_node T = TreeRoot().first_child(); T; T = T.next_sibling()) {
    if (!IsTypeNode(T)) continue;
    if (IsArrayWrapper(T)) {
      DeclareArrayType(T);
    } else {
      DeclareClass(T, FtargetNamespace, Forward, ClassText);
    }
  }
  Forward.WriteTo(AInterfaceText);
  AInterfaceText.Add("");
  AInterfaceText.AddText(ClassText.Text());

  for (pugi::xml_node T = TreeRoot().first_child(); T; T = T.next_sibling()) {
    if (!IsTypeNode(T) || IsArrayWrapper(T)) continue;
    if (NeedsDestructor(T)) WriteDestructor(T, AImplementationText);
    if (NeedsAfterConstruction(T)) WriteAfterConstruction(T, AImplementationText);
  }
}

}  // namespace tessel
