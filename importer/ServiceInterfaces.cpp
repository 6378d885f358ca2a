// Invokable interfaces and their factory functions.
#include "WSDLHelper.h"

#include "PascalText.h"
#include "TreeNodes.h"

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

std::vector<pugi::xml_node> Children(pugi::xml_node AParent, std::string_view ALocalName) {
  std::vector<pugi::xml_node> R;
  for (pugi::xml_node C = AParent.first_child(); C; C = C.next_sibling()) {
    if (C.type() == pugi::node_element && LocalName(C.name()) == ALocalName) R.push_back(C);
  }
  return R;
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

// One method of an interface: the operation it calls, under its name in the
// interface, and whether the unit declares it (a unit of some operations
// names every method as the whole unit does, and declares those chosen).
struct TMethod {
  pugi::xml_node Operation;
  std::string Name;
  bool Declared;
};

// The methods of the port's operations, each under a name of its own among AMembers.
template <typename Declares>
std::vector<TMethod> PortMethods(pugi::xml_node APort, TNameScope& AMembers, Declares ADeclares) {
  std::vector<TMethod> Methods;
  for (pugi::xml_node O : Children(APort, "operation")) {
    Methods.push_back({O, AMembers.Free(ValidIdentifier(TreeView(O, "name"))), ADeclares(O)});
  }
  return Methods;
}

// A SOAP header of an interface: its XML name, type and property, declared
// when a method declared sends or receives it.
struct THeader {
  std::string XmlName;
  std::string Type;
  std::string Property;
  bool Declared = false;
};

// The headers of every operation of the port, each name once (letter case
// ignored, with the type it first has), each property under a name of its
// own among AMembers: every header a method declares can be set.
std::vector<THeader> PortHeaders(const std::vector<TMethod>& AMethods, TNameScope& AMembers) {
  std::vector<THeader> Headers;
  std::unordered_map<std::string, std::size_t> ByName;
  for (const TMethod& M : AMethods) {
    for (pugi::xml_node H : Children(FirstChild(M.Operation, "header"), "param")) {
      const std::string_view Name = TreeView(H, "name");
      const auto [It, New] = ByName.try_emplace(SameTextKey(Name), Headers.size());
      if (New) Headers.push_back({std::string(Name), std::string(TreeView(H, "type")), {}, false});
      Headers[It->second].Declared = Headers[It->second].Declared || M.Declared;
    }
  }
  for (THeader& H : Headers) {
    H.Property = AMembers.Free(ValidIdentifier(H.XmlName), {"", "GetHeader_", "SetHeader_"});
  }
  return Headers;
}

// Writes the declared methods, each with the headers of its operation.
void WriteOperations(const std::vector<TMethod>& AMethods, std::string_view APortForm,
                     const TClassPlaces& AClassNames, TLineBuffer& AText) {
  for (const TMethod& M : AMethods) {
    if (!M.Declared) continue;
    const std::vector<pugi::xml_node> Headers = Children(FirstChild(M.Operation, "header"), "param");
    for (auto It = Headers.rbegin(); It != Headers.rend(); ++It) {
      AText.AddTemplate(HeaderAttributeTemplate,
                        {{"name", PascalStringText(TreeView(*It, "name"))},
                         {"type", HeaderTypeArgument(TreeView(*It, "type"), AClassNames)}});
    }
    const pugi::xml_node Result = FirstChild(FirstChild(M.Operation, "output"), "param");
    const std::string ResultText = Result ? ": " + std::string(TreeView(Result, "type")) : std::string();
    AText.AddTemplate(MethodTemplate, {{"kind", Result ? "function" : "procedure"},
                                       {"name", M.Name},
                                       {"parameters", ParameterText(M.Operation, APortForm)},
                                       {"result", ResultText}});
  }
}

// The SOAP actions as the run-time takes them: one template, which it fills
// with the method's name, when every method has its operation's name and
// every action is that template filled so; otherwise each method's own
// action, an empty one too.
void WriteSoapActions(const std::vector<TMethod>& AMethods, TLineBuffer& AText) {
  std::string Template;
  bool Shared = true;
  for (std::size_t I = 0; I < AMethods.size(); ++I) {
    const std::string_view Name = TreeView(AMethods[I].Operation, "name");
    std::string Action(TreeView(AMethods[I].Operation, "soapAction"));
    const auto At = Name.empty() ? std::string::npos : Action.find(Name);
    if (At != std::string::npos) Action.replace(At, Name.size(), "%OperationName%");
    if (I == 0) Template = std::move(Action);
    Shared = Shared && AMethods[I].Name == Name && (I == 0 || Action == Template);
  }
  if (Shared) {
    AText.AddTemplate(RegisterSoapActionTemplate,
                      {{"operation", "%OperationName%"}, {"action", PascalStringText(Template)}});
    return;
  }
  for (const TMethod& M : AMethods) {
    if (!M.Declared) continue;
    AText.AddTemplate(RegisterSoapActionTemplate,
                      {{"operation", PascalStringText(M.Name)},
                       {"action", PascalStringText(TreeView(M.Operation, "soapAction"))}});
  }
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
  const std::vector<TMethod>& Methods;
  const std::vector<THeader>& Headers;
};

void WriteFactory(const TFactory& AFactory, TLineBuffer& AText) {
  TLineBuffer Namespaces, SoapActions, HeaderMethods;
  for (const auto& [Uri, Prefix] : AFactory.Namespaces.Entries()) {
    Namespaces.AddTemplate(RegisterNamespaceTemplate,
                           {{"uri", PascalStringText(Uri)}, {"prefix", PascalStringText(Prefix)}});
  }
  WriteSoapActions(AFactory.Methods, SoapActions);
  for (const THeader& H : AFactory.Headers) {
    if (H.Declared) HeaderMethods.AddTemplate(RegisterHeaderTemplate, {{"name", PascalStringText(H.XmlName)}});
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
  // as TNameScope::Free makes the interface's name, with room for "Get"
  const auto Add = [&](pugi::xml_node ADeclaration) {
    const std::string Name = ValidIdentifier(TreeView(ADeclaration, "name"));
    Names.push_back("Get" + ShortIdentifier(std::string(OrUnnamed(Name)), MaxIdentifierLength - 3));
  };
  for (pugi::xml_node S : Children(Root, "service")) {
    for (pugi::xml_node P : Children(S, "port")) Add(P);
  }
  // Without a SOAP port the interfaces are named after bindings or port types.
  if (!HasSoapPort()) {
    for (pugi::xml_node B : Children(Root, "binding")) Add(B);
    for (pugi::xml_node T : Children(Root, "portType")) Add(T);
  }
  return Names;
}

void TWSDLHelper::GenerateServiceInterfaces(TLineBuffer& AInterfaceText,
                                            TLineBuffer& AImplementationText, TLineBuffer&,
                                            TLineBuffer&) {
  if (FSelectedSoapVersion == spvNone) DetectSoapVersions();
  if (FSelectedSoapVersion == spvNone) throw Exception(NoInterfaceError());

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
    const std::vector<TMethod> PortMethodList =
        PortMethods(P, Members, [&](pugi::xml_node O) { return DeclaresOperation(O); });
    const std::vector<THeader> Headers = PortHeaders(PortMethodList, Members);
    TLineBuffer Methods, HeaderProperties;
    WriteOperations(PortMethodList, TreeView(P, "elementFormDefault"), FUnit.ClassNames, Methods);
    for (const THeader& H : Headers) {
      if (!H.Declared) continue;
      HeaderProperties.AddTemplate(HeaderPropertyTemplate, {{"name", H.Property}, {"type", H.Type}});
    }
    AInterfaceText.AddTemplate(InterfaceTemplate, {{"name", PN},
                                                   {"guid", InterfaceGuid(PortName)},
                                                   {"methods", Methods.Lines()},
                                                   {"headers", HeaderProperties.Lines()}});

    TLineBuffer Heading;
    Heading.AddTemplate(FactoryHeadingTemplate, {{"name", PN}});
    WriteFactory({P, SN, PN, Heading.Lines(), FtargetNamespace, FSelectedSoapVersion == spvSoap12,
                  FNamespaceList, PortMethodList, Headers},
                 Bodies);
    Headings.AddText(std::move(Heading));
  }

  CountText();
  // Without a declaration "type" stays out, not the empty line after the
  // forward declarations.
  if (!FUnit.TypeSectionOpen) AInterfaceText.Add("");
  AInterfaceText.Add("");
  AInterfaceText.AddText(std::move(Headings));
  AInterfaceText.Add("");
  AImplementationText.Prepend(std::move(Bodies));
}

}  // namespace tessel
