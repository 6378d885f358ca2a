// Invokable interfaces and their factory functions.
#include "WSDLHelper.h"

#include "PascalText.h"

#include <set>
#include <unordered_set>

namespace tessel {

namespace {

// The comment above each interface.
constexpr std::string_view InterfaceHeaderTemplate = R"(  // ************************************************************************ //
  // Namespace : $namespace$
  // binding   : $binding$
  // service   : $service$
  // port      : $port$
  // URL       : $url$
  // ************************************************************************ //
)";

constexpr std::string_view InterfaceTemplate = R"(  $name$ = interface(IInvokable)
  ['$guid$']
$methods$
$headers$
  end;
)";

constexpr std::string_view HeaderAttributeTemplate = "    [SoapHeaderAttribute('$name$',$type$)]\n";
constexpr std::string_view MethodTemplate = "    $kind$ $name$$parameters$$result$; stdcall;\n";

constexpr std::string_view HeaderPropertyTemplate = R"(    function GetHeader_$name$ : $type$; stdcall;
    procedure SetHeader_$name$(Value : $type$); stdcall;
    property $name$: $type$ read GetHeader_$name$ write SetHeader_$name$;
)";

// Declared in the interface section, and the first line of the factory.
constexpr std::string_view FactoryHeadingTemplate =
    "function Get$name$(Addr: string; VTSERVICE: TvtService): $name$;";

// The line after "if VTSERVICE = nil then" ends in a blank.
constexpr std::string_view FactoryTemplate = R"($heading$
const
  defURL  = '$url$';
  defSvc  = '$service$';
  defPrt  = '$port$';
  defNS   = '$namespace$';
var
  Service : TvtService;
begin
  Result := nil;
  if (Addr = '') then Addr := defURL;
  if VTSERVICE = nil then 
    Service:= TvtService.Create(nil)
  else
    Service := VTSERVICE;

  Service.URL:= Addr;
  Service.ElementForm:=$elementForm$;
$soap12$
  Service.WSAddressing.Enabled:=False;
$namespaces$
  Service.RegisterInterface( TypeInfo($name$), defNS);
$soapActions$
$headerMethods$

  Result := (Service as $name$);
end;

)";

// The lines of the factory's $namespaces$, $soapActions$ and $headerMethods$.
constexpr std::string_view RegisterNamespaceTemplate =
    "  Service.RegisterNamespace('$uri$','$prefix$');\n";
constexpr std::string_view RegisterSoapActionTemplate =
    "  Service.RegisterSoapAction('$operation$','$action$');\n";
constexpr std::string_view RegisterHeaderTemplate = "  Service.RegisterSoapHeaderMethod('$name$'); \n";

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

// The XML name of a parameter whose identifier is not that name, as an
// attribute in front of it.
std::string NamePrefix(std::string_view AXmlName, std::string_view AIdentifier) {
  if (AXmlName == AIdentifier || AXmlName.empty()) return {};
  return "[XmlElementAttribute('" + PascalStringText(AXmlName) + "')] ";
}

// The input's parameters (a var one where the output returns the same part),
// then the output's parts after the first, as out parameters.
std::string ParameterText(pugi::xml_node AOperation, std::string_view APortForm) {
  std::vector<pugi::xml_node> Params = Children(FirstChild(AOperation, "input"), "param");
  const std::vector<pugi::xml_node> Outputs = Children(FirstChild(AOperation, "output"), "param");
  for (std::size_t I = 1; I < Outputs.size(); ++I) {
    if (TreeView(Outputs[I], "mode") == "out") Params.push_back(Outputs[I]);
  }
  if (Params.empty()) return {};
  TTakenNames Names;  // no two parameters of a method share a name
  std::string R = "(";
  for (std::size_t I = 0; I < Params.size(); ++I) {
    if (I > 0) R += "; ";
    R += FormPrefix(Params[I], APortForm);
    const std::string_view XmlName = TreeView(Params[I], "name");
    const std::string Name = UniqueIdentifier(OrUnnamed(ValidIdentifier(XmlName)), Names);
    R += NamePrefix(XmlName, Name);
    if (const std::string_view Mode = TreeView(Params[I], "mode"); !Mode.empty()) {
      R += Mode;
      R += ' ';
    }
    R += Name;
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
      AText.AddTemplate(HeaderAttributeTemplate,
                        {{"name", PascalStringText(It->first)},
                         {"type", HeaderTypeArgument(It->second, AClassNames)}});
    }
    const pugi::xml_node Result = FirstChild(FirstChild(O, "output"), "param");
    const std::string ResultText = Result ? ": " + std::string(TreeView(Result, "type")) : std::string();
    AText.AddTemplate(MethodTemplate, {{"kind", Result ? "function" : "procedure"},
                                       {"name", AMembers.Free(ValidIdentifier(TreeView(O, "name")))},
                                       {"parameters", ParameterText(O, PortForm)},
                                       {"result", ResultText}});
  }
  return Headers;
}

// What a port's factory function is written from.
struct TFactory {
  pugi::xml_node Port;
  std::string_view Service;
  std::string_view Name;  // the interface's
  std::string_view Heading;
  std::string_view TargetNamespace;
  bool Soap12;
  const TNameValueList& Namespaces;
  const TNameValueList& Headers;  // of the port's last operation
};

void WriteFactory(const TFactory& AFactory, TLineBuffer& AText) {
  TLineBuffer Namespaces, SoapActions, HeaderMethods;
  for (const auto& [Uri, Prefix] : AFactory.Namespaces.Entries()) {
    Namespaces.AddTemplate(RegisterNamespaceTemplate,
                           {{"uri", PascalStringText(Uri)}, {"prefix", PascalStringText(Prefix)}});
  }
  const TSoapActions Actions = CollectSoapActions(AFactory.Port);
  if (Actions.Shared()) {
    SoapActions.AddTemplate(RegisterSoapActionTemplate, {{"operation", "%OperationName%"},
                                                         {"action", PascalStringText(Actions.Last)}});
  } else {
    for (const auto& [Operation, Action] : Actions.List.Entries()) {
      SoapActions.AddTemplate(RegisterSoapActionTemplate, {{"operation", PascalStringText(Operation)},
                                                           {"action", PascalStringText(Action)}});
    }
  }
  for (const auto& [Name, Type] : AFactory.Headers.Entries()) {
    HeaderMethods.AddTemplate(RegisterHeaderTemplate, {{"name", PascalStringText(Name)}});
  }
  const bool Qualified = TreeView(AFactory.Port, "elementFormDefault") == "qualified";
  AText.AddTemplate(
      FactoryTemplate,
      {{"heading", AFactory.Heading},
       {"url", PascalStringText(TreeView(AFactory.Port, "location"))},
       {"service", PascalStringText(AFactory.Service)},
       {"port", PascalStringText(TreeView(AFactory.Port, "name"))},
       {"namespace", PascalStringText(AFactory.TargetNamespace)},
       {"elementForm", Qualified ? "sfQualified" : "sfUnqualified"},
       {"soap12", AFactory.Soap12 ? "  Service.Options:= Service.Options + [oUseSOAP12];" : ""},
       {"namespaces", Namespaces.Lines()},
       {"name", AFactory.Name},
       {"soapActions", SoapActions.Lines()},
       {"headerMethods", HeaderMethods.Lines()}});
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
  for (const std::string& N : FUnit.DeclaredTypeNames) DeclaredNames.Take(N);
  for (pugi::xml_node T = TreeRoot().first_child(); T; T = T.next_sibling()) {
    if (LocalName(T.name()) == "complexType" && !TreeAttribute(T, "__hidden")) {
      DeclaredNames.Take(TreeView(T, "__name"));
    }
  }
  const pugi::xml_node Services = FirstChild(TreeRoot(), "services");
  // Every port declares its binding's operations and registers every
  // namespace: the text can grow faster than the description does.
  std::size_t Counted = AInterfaceText.Size();
  const auto CountText = [&] {
    const std::size_t Now = AInterfaceText.Size() + Headings.Size() + Bodies.Size();
    FMemory.Take(Now - Counted);
    Counted = Now;
  };
  for (pugi::xml_node S : Children(Services, "service")) {
    CountText();
    const pugi::xml_node P = FirstChild(S, "port");
    if (!P) continue;
    const std::string_view SN = TreeView(S, "name");
    const std::string PN = DeclaredNames.Free(ValidIdentifier(TreeView(P, "name")), {"", "Get"});
    if (!DeclaresService(S)) continue;
    if (!FUnit.TypeSectionOpen) {
      AInterfaceText.Add("type");
      AInterfaceText.Add("");
      FUnit.TypeSectionOpen = true;
    }
    const std::string_view PortName = TreeView(P, "name");
    AInterfaceText.AddTemplate(InterfaceHeaderTemplate,
                               {{"namespace", CommentText(FtargetNamespace)},
                                {"binding", CommentText(TreeView(P, "binding"))},
                                {"service", CommentText(SN)},
                                {"port", CommentText(PortName)},
                                {"url", CommentText(TreeView(P, "location"))}});
    TNameScope Members;
    TLineBuffer Methods, HeaderProperties;
    const TNameValueList Headers = WriteOperations(P, FUnit.ClassNames, Members, Methods);
    for (const auto& [XmlName, Type] : Headers.Entries()) {
      const std::string Name = Members.Free(ValidIdentifier(XmlName), {"", "GetHeader_", "SetHeader_"});
      HeaderProperties.AddTemplate(HeaderPropertyTemplate, {{"name", Name}, {"type", Type}});
    }
    AInterfaceText.AddTemplate(InterfaceTemplate, {{"name", PN},
                                                   {"guid", InterfaceGuid(PortName)},
                                                   {"methods", Methods.Lines()},
                                                   {"headers", HeaderProperties.Lines()}});

    TLineBuffer Heading;
    Heading.AddTemplate(FactoryHeadingTemplate, {{"name", PN}});
    WriteFactory({P, SN, PN, Heading.Lines(), FtargetNamespace, FSelectedSoapVersion == spvSoap12,
                  FNamespaceList, Headers},
                 Bodies);
    Headings.AddText(std::move(Heading));
  }

  CountText();
  AInterfaceText.Add("");
  AInterfaceText.AddText(std::move(Headings));
  AInterfaceText.Add("");
  AImplementationText.Prepend(std::move(Bodies));
}

}  // namespace tessel
