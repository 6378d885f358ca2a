// Invokable interfaces and their factory functions.
#include "WSDLHelper.h"

#include <set>
#include <unordered_set>

namespace tessel {

namespace {

constexpr std::string_view CommentStarLine =
    "  // ************************************************************************ //";

// The names of a factory function's parameters, constants and variable.
constexpr std::string_view FactoryLocalNames[] = {"Addr",   "VTSERVICE", "defURL", "defSvc",
                                                  "defPrt", "defNS",     "Service"};

pugi::xml_node FirstChild(pugi::xml_node AParent, std::string_view ALocalName) {
  for (pugi::xml_node C = AParent.first_child(); C; C = C.next_sibling()) {
    if (C.type() == pugi::node_element && LocalName(C.name()) == ALocalName) return C;
  }
  return {};
}

std::vector<pugi::xml_node> Children(pugi::xml_node AParent, std::string_view ALocalName) {
  std::vector<pugi::xml_node> R;
  for (pugi::xml_node C = AParent.first_child(); C; C = C.next_sibling()) {
    if (C.type() == pugi::node_element && LocalName(C.name()) == ALocalName) R.push_back(C);
  }
  return R;
}

// The SOAP actions of one port: one template per operation, or one shared by all.
struct TSoapActions {
  TNameValueList List;
  std::string Last;
  bool Shared() const {
    for (const auto& [Name, Value] : List.Entries()) {
      if (Value != Last) return false;
    }
    return true;
  }
};

TSoapActions CollectSoapActions(pugi::xml_node APort) {
  TSoapActions Actions;
  for (pugi::xml_node O : Children(APort, "operation")) {
    const std::string_view Name = TreeView(O, "name");
    std::string Action(TreeView(O, "soapAction"));
    const auto At = Name.empty() ? std::string::npos : Action.find(Name);
    if (At != std::string::npos) Action.replace(At, Name.size(), "%OperationName%");
    Actions.List.SetValue(Name, Action);
    Actions.Last = std::move(Action);
  }
  return Actions;
}

std::string FormPrefix(pugi::xml_node AParam, std::string_view APortForm) {
  const std::string_view Form = TreeView(AParam, "form");
  if (Form == APortForm) return {};
  return SameText(Form, "qualified") ? "[XmlFormAttribute(sfQualified)] "
                                     : "[XmlFormAttribute(sfUnqualified)] ";
}

std::string ParameterText(pugi::xml_node AOperation, std::string_view APortForm) {
  const std::vector<pugi::xml_node> Params = Children(FirstChild(AOperation, "input"), "param");
  if (Params.empty()) return {};
  std::set<std::string> Names;  // no two parameters of a method share a name
  std::string R = "(";
  for (std::size_t I = 0; I < Params.size(); ++I) {
    if (I > 0) R += "; ";
    R += FormPrefix(Params[I], APortForm);
    const std::string Name = ValidIdentifier(TreeView(Params[I], "name"));
    R += UniqueIdentifier(OrUnnamed(Name), Names);
    R += ": ";
    R += TreeView(Params[I], "type");
  }
  return R + ")";
}

// The header's type as an attribute argument: a class by its name (a class
// reference), any other type by its name in quotes, since a type that is no
// class (Nullable<String>, integer, an array) is no constant.
std::string HeaderTypeArgument(std::string_view AType, const TClassPlaces& AClassNames) {
  if (AClassNames.contains(SameTextKey(AType))) return std::string(AType);
  return "'" + PascalStringText(AType) + "'";
}

// Writes the methods of the port's operations, each under a name of its own
// among AMembers; returns the headers of the last one.
TNameValueList WriteOperations(pugi::xml_node APort, const TClassPlaces& AClassNames,
                               TNameScope& AMembers, TLineBuffer& AText) {
  TNameValueList Headers;
  const std::string_view PortForm = TreeView(APort, "elementFormDefault");
  for (pugi::xml_node O : Children(APort, "operation")) {
    Headers.Clear();
    for (pugi::xml_node H : Children(FirstChild(O, "header"), "param")) {
      Headers.Append(std::string(TreeView(H, "name")), std::string(TreeView(H, "type")));
    }
    for (auto It = Headers.Entries().rbegin(); It != Headers.Entries().rend(); ++It) {
      AText.AddFmt("    [SoapHeaderAttribute('%s',%s)]",
                   {PascalStringText(It->first), HeaderTypeArgument(It->second, AClassNames)});
    }
    const pugi::xml_node Result = FirstChild(FirstChild(O, "output"), "param");
    const char* const Kind = Result ? "function" : "procedure";
    std::string ResultText = Result ? Fmt(": %s", {TreeView(Result, "type")}) : std::string();
    ResultText += "; stdcall;";
    AText.AddFmt("    %s %s%s%s", {Kind, AMembers.Free(ValidIdentifier(TreeView(O, "name"))),
                                   ParameterText(O, PortForm), ResultText});
  }
  return Headers;
}

}  // namespace

std::vector<std::string> TWSDLHelper::FactoryNames() const {
  std::vector<std::string> Names;
  const pugi::xml_node Root = FCombineXML ? FCombineXML->document_element() : pugi::xml_node();
  for (pugi::xml_node S : Children(Root, "service")) {
    for (pugi::xml_node P : Children(S, "port")) {
      // as TNameScope::Free makes the interface's name, with room for "Get"
      const std::string Name = ValidIdentifier(TreeView(P, "name"));
      Names.push_back("Get" + ShortIdentifier(std::string(OrUnnamed(Name)),
                                              MaxIdentifierLength - 3));
    }
  }
  return Names;
}

void TWSDLHelper::GenerateServiceInterfaces(TLineBuffer& AInterfaceText,
                                            TLineBuffer& AImplementationText, TLineBuffer&,
                                            TLineBuffer&) {
  if (FSelectedSoapVersion == spvNone) DetectSoapVersions();
  if (FSelectedSoapVersion == spvNone) throw Exception("Soap Version Error");

  TLineBuffer Headings, Bodies;
  // An interface, and its factory function, cannot share a name with a type
  // of the unit, a name its code uses (the factory's own names included), or
  // another interface or factory.
  TNameScope DeclaredNames;
  for (const std::string& N : UnitLevelNames()) DeclaredNames.Take(N);
  for (const std::string_view N : FactoryLocalNames) DeclaredNames.Take(N);
  for (const std::string& N : FDeclaredTypeNames) DeclaredNames.Take(N);
  for (pugi::xml_node T = TreeRoot().first_child(); T; T = T.next_sibling()) {
    if (LocalName(T.name()) == "complexType" && !TreeAttribute(T, "__hidden")) {
      DeclaredNames.Take(TreeView(T, "__name"));
    }
  }
  const pugi::xml_node Services = FirstChild(TreeRoot(), "services");
  for (pugi::xml_node S : Children(Services, "service")) {
    const pugi::xml_node P = FirstChild(S, "port");
    if (!P) continue;
    const std::string_view SN = TreeView(S, "name");
    const std::string PN = DeclaredNames.Free(ValidIdentifier(TreeView(P, "name")), {"", "Get"});
    if (!DeclaresService(S)) continue;
    if (!FTypeSectionOpen) {
      AInterfaceText.Add("type");
      AInterfaceText.Add("");
      FTypeSectionOpen = true;
    }
    const TSoapActions Actions = CollectSoapActions(P);

    AInterfaceText.Add(CommentStarLine);
    AInterfaceText.Add("  // Namespace : " + CommentText(FtargetNamespace));
    AInterfaceText.Add("  // binding   : " + CommentText(TreeView(P, "binding")));
    AInterfaceText.Add("  // service   : " + CommentText(SN));
    AInterfaceText.Add("  // port      : " + CommentText(TreeView(P, "name")));
    AInterfaceText.Add("  // URL       : " + CommentText(TreeView(P, "location")));
    AInterfaceText.Add(CommentStarLine);
    AInterfaceText.AddFmt("  %s = interface(IInvokable)", {PN});
    AInterfaceText.AddFmt("  ['%s']", {InterfaceGuid(TreeView(P, "name"))});
    TNameScope Members;
    const TNameValueList Headers = WriteOperations(P, FClassNames, Members, AInterfaceText);
    for (const auto& [XmlName, Type] : Headers.Entries()) {
      const std::string Name =
          Members.Free(ValidIdentifier(XmlName), {"", "GetHeader_", "SetHeader_"});
      AInterfaceText.AddFmt("    function GetHeader_%s : %s; stdcall;", {Name, Type});
      AInterfaceText.AddFmt("    procedure SetHeader_%s(Value : %s); stdcall;", {Name, Type});
      AInterfaceText.Add(
          Fmt("    property %s: %s read GetHeader_%s write SetHeader_%s;", {Name, Type, Name, Name}));
    }
    AInterfaceText.Add("  end;");

    const std::string Heading =
        Fmt("function Get%s(Addr: string; VTSERVICE: TvtService): %s;", {PN, PN});
    Headings.Add(Heading);

    Bodies.Add(Heading);
    Bodies.Add("const");
    Bodies.Add("  defURL  = '" + PascalStringText(TreeView(P, "location")) + "';");
    Bodies.Add("  defSvc  = '" + PascalStringText(SN) + "';");
    Bodies.Add("  defPrt  = '" + PascalStringText(TreeView(P, "name")) + "';");
    Bodies.Add("  defNS   = '" + PascalStringText(FtargetNamespace) + "';");
    Bodies.Add("var");
    Bodies.Add("  Service : TvtService;");
    Bodies.Add("begin");
    Bodies.Add("  Result := nil;");
    Bodies.Add("  if (Addr = '') then Addr := defURL;");
    Bodies.Add("  if VTSERVICE = nil then ");
    Bodies.Add("    Service:= TvtService.Create(nil)");
    Bodies.Add("  else");
    Bodies.Add("    Service := VTSERVICE;");
    Bodies.Add("");
    Bodies.Add("  Service.URL:= Addr;");
    if (TreeView(P, "elementFormDefault") == "qualified") {
      Bodies.Add("  Service.ElementForm:=sfQualified;");
    } else {
      Bodies.Add("  Service.ElementForm:=sfUnqualified;");
    }
    if (FSelectedSoapVersion == spvSoap12) {
      Bodies.Add("  Service.Options:= Service.Options + [oUseSOAP12];");
    }
    Bodies.Add("  Service.WSAddressing.Enabled:=False;");
    for (const auto& [Uri, Prefix] : FNamespaceList.Entries()) {
      Bodies.AddFmt("  Service.RegisterNamespace('%s','%s');",
                     {PascalStringText(Uri), PascalStringText(Prefix)});
    }
    Bodies.AddFmt("  Service.RegisterInterface( TypeInfo(%s), defNS);", {PN});
    if (Actions.Shared()) {
      Bodies.AddFmt("  Service.RegisterSoapAction('%s','%s');",
                     {"%OperationName%", PascalStringText(Actions.Last)});
    } else {
      for (const auto& [Operation, Action] : Actions.List.Entries()) {
        Bodies.AddFmt("  Service.RegisterSoapAction('%s','%s');",
                       {PascalStringText(Operation), PascalStringText(Action)});
      }
    }
    for (const auto& [Name, Type] : Headers.Entries()) {
      Bodies.AddFmt("  Service.RegisterSoapHeaderMethod('%s'); ", {PascalStringText(Name)});
    }
    Bodies.Add("");
    Bodies.Add("  Result := (Service as " + PN + ");");
    Bodies.Add("end;");
    Bodies.Add("");
  }

  AInterfaceText.Add("");
  AInterfaceText.AddText(std::move(Headings));
  AInterfaceText.Add("");
  AImplementationText.Prepend(std::move(Bodies));
}

}  // namespace tessel
