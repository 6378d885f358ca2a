// The services branch of the tree, and the SOAP version the unit speaks.
#include "WSDLHelper.h"

namespace tessel {

namespace {

constexpr std::string_view Soap11Namespace = "http://schemas.xmlsoap.org/wsdl/soap/";
constexpr std::string_view Soap12Namespace = "http://schemas.xmlsoap.org/wsdl/soap12/";

void SetAttr(pugi::xml_node ANode, const char* AName, std::string_view AValue) {
  const std::string Value(AValue);
  pugi::xml_attribute A = ANode.attribute(AName);
  if (!A) A = ANode.append_attribute(AName);
  A.set_value(Value.c_str());
}

std::size_t ChildCount(pugi::xml_node ANode) {
  std::size_t N = 0;
  for (pugi::xml_node C = ANode.first_child(); C; C = C.next_sibling()) ++N;
  return N;
}

// What the branch of one operation of a port takes, about, and one of its
// parameters.
constexpr std::uint64_t OperationBytes = 512;
constexpr std::uint64_t ParamBytes = 128;

bool IsComplexType(pugi::xml_node ANode) { return LocalName(ANode.name()) == "complexType"; }

// The SOAP version of an address element, by the namespace its prefix is bound to.
TSoapProtocolVersion AddressVersion(pugi::xml_node AAddress) {
  const std::string_view Name = AAddress.name();
  const auto Colon = Name.find(':');
  const std::string Uri =
      LookupNamespaceUri(AAddress, Colon == std::string_view::npos ? "" : Name.substr(0, Colon));
  if (Uri == Soap11Namespace) return spvSoap11;
  if (Uri == Soap12Namespace) return spvSoap12;
  return spvNone;
}

// The SOAP version a binding speaks: that of its SOAP binding element, by
// the element's namespace as for an address.
TSoapProtocolVersion BindingVersion(pugi::xml_node ABinding) {
  for (pugi::xml_node C = ABinding.first_child(); C; C = C.next_sibling()) {
    if (C.type() != pugi::node_element || LocalName(C.name()) != "binding") continue;
    if (const TSoapProtocolVersion V = AddressVersion(C); V != spvNone) return V;
  }
  return spvNone;
}

// The version spoken when AVersions are offered: the user's choice (else
// SOAP 1.1) when both are.
TSoapProtocolVersion ChooseVersion(TSoapProtocolVersions AVersions, TSoapProtocolVersion AUser) {
  const bool Has11 = AVersions & SoapVersionBit(spvSoap11);
  const bool Has12 = AVersions & SoapVersionBit(spvSoap12);
  if (Has11 && Has12) return AUser != spvNone ? AUser : spvSoap11;
  if (Has11) return spvSoap11;
  if (Has12) return spvSoap12;
  return spvNone;
}

// AQName, written at AAt, as {namespace}local when its prefix is declared.
std::string QNameText(pugi::xml_node AAt, std::string_view AQName) {
  const auto Colon = AQName.find(':');
  const std::string_view Prefix = Colon == std::string_view::npos ? "" : AQName.substr(0, Colon);
  const std::string Uri = LookupNamespaceUri(AAt, Prefix);
  if (Uri.empty()) return std::string(AQName);
  return "{" + Uri + "}" + std::string(LocalName(AQName));
}

// Which SOAP versions an address child of APort is written in.
TSoapProtocolVersions AddressVersions(pugi::xml_node APort) {
  TSoapProtocolVersions Used = 0;
  for (pugi::xml_node C = APort.first_child(); C; C = C.next_sibling()) {
    if (C.type() != pugi::node_element || LocalName(C.name()) != "address") continue;
    if (const TSoapProtocolVersion V = AddressVersion(C); V != spvNone) Used |= SoapVersionBit(V);
  }
  return Used;
}

// The first port of any service with an address of a SOAP namespace.
pugi::xml_node FirstSoapPort(pugi::xml_node ARoot) {
  for (pugi::xml_node S = ARoot.first_child(); S; S = S.next_sibling()) {
    if (S.type() != pugi::node_element || LocalName(S.name()) != "service") continue;
    for (pugi::xml_node P = S.first_child(); P; P = P.next_sibling()) {
      if (P.type() == pugi::node_element && LocalName(P.name()) == "port" && AddressVersions(P)) return P;
    }
  }
  return {};
}

// The version of a description whose services offer no SOAP port: that of
// its SOAP bindings, or SOAP 1.1 for port types alone.
TSoapProtocolVersion UnboundVersion(pugi::xml_node ARoot, TSoapProtocolVersion AUser) {
  TSoapProtocolVersions Bound = 0;
  bool PortTypes = false;
  for (pugi::xml_node C = ARoot.first_child(); C; C = C.next_sibling()) {
    if (C.type() != pugi::node_element) continue;
    const std::string_view Name = LocalName(C.name());
    if (Name == "binding") {
      if (const TSoapProtocolVersion V = BindingVersion(C); V != spvNone) Bound |= SoapVersionBit(V);
    } else if (Name == "portType") {
      PortTypes = true;
    }
  }
  const TSoapProtocolVersion V = ChooseVersion(Bound, AUser);
  return V == spvNone && PortTypes ? spvSoap11 : V;
}

}  // namespace

void TWSDLHelper::DetectSoapVersions() {
  FSelectedSoapVersion = spvNone;
  FSupportedSoapVersions = 0;
  FSoap11Pre.clear();
  FSoap12Pre.clear();
  FUnit.SoapFromAddress = false;

  const pugi::xml_node Root = FCombineXML ? FCombineXML->document_element() : pugi::xml_node();
  if (!Root || LocalName(Root.name()) != "definitions") return;

  for (pugi::xml_attribute A = Root.first_attribute(); A; A = A.next_attribute()) {
    if (A.value() == Soap11Namespace) {
      FSoap11Pre = LocalName(A.name());
      FSupportedSoapVersions |= SoapVersionBit(spvSoap11);
    } else if (A.value() == Soap12Namespace) {
      FSoap12Pre = LocalName(A.name());
      FSupportedSoapVersions |= SoapVersionBit(spvSoap12);
    }
  }

  const pugi::xml_node Port = FirstSoapPort(Root);
  const TSoapProtocolVersions Used = Port ? AddressVersions(Port) : TSoapProtocolVersions{0};
  // Declared below the root (on the binding, the service or the address):
  // the address's own namespace tells the version.
  FUnit.SoapFromAddress = FSupportedSoapVersions == 0;
  FSupportedSoapVersions = FUnit.SoapFromAddress ? Used : FSupportedSoapVersions & Used;
  FSelectedSoapVersion = ChooseVersion(FSupportedSoapVersions, FUserSoapVersion);
  // No service offers a SOAP port: the interfaces come from the bindings,
  // or from the port types alone, and speak their version.
  if (FSelectedSoapVersion == spvNone) FSelectedSoapVersion = UnboundVersion(Root, FUserSoapVersion);
}

bool TWSDLHelper::HasSoapPort() const {
  return FCombineXML && FirstSoapPort(FCombineXML->document_element());
}

std::string TWSDLHelper::NoInterfaceError() {
  const pugi::xml_node Root = FCombineXML ? FCombineXML->document_element() : pugi::xml_node();
  return PositionOf(Root).Document +
         ": Soap Version Error: no port of a service has a SOAP 1.1 or 1.2 address, and the "
         "description has no SOAP binding and no port type to make an interface of";
}

void TWSDLHelper::TransformServices(TLineBuffer&, TLineBuffer&, TLineBuffer&, TLineBuffer&) {
  if (FSelectedSoapVersion == spvNone) DetectSoapVersions();
  if (FFileType == ftXSD) FSelectedSoapVersion = spvSoap11;
  if (FSelectedSoapVersion == spvNone) throw Exception(NoInterfaceError());

  const pugi::xml_node Root = FCombineXML ? FCombineXML->document_element() : pugi::xml_node();
  pugi::xml_node Services = TreeRoot().append_child("services");
  SetAttr(Services, "__hidden", "true");
  SetAttr(Services, "targetNamespace", TreeView(Root, "targetNamespace"));
  // From here on only annotations change, never a name the searches read.
  const TLookupScope Lookups(*this);

  TInterfaceList ServiceElements;
  FindNodes(Root, "service", ServiceElements);
  std::string Problem;  // why the first port left out was
  bool Built = false;
  for (pugi::xml_node S : ServiceElements) {
    pugi::xml_node Node = Services.append_child("service");
    SetAttr(Node, "name", TreeView(S, "name"));
    SetAttr(Node, "__name", TreeView(S, "name"));
    SetAttr(Node, "__hidden", "true");
    TransformService(S, Node, &Problem);
    Built = Built || Node.child("port");
  }
  // Without a SOAP port, or when each one was left out: the bindings' or
  // port types' interfaces.
  if (!Built && FFileType == ftWSDL && (!Problem.empty() || !HasSoapPort())) {
    for (const TUnboundInterface& U : UnboundInterfaces(&Problem)) {
      pugi::xml_node Node = Services.append_child("service");
      SetAttr(Node, "name", "");
      SetAttr(Node, "__name", "");
      SetAttr(Node, "__hidden", "true");
      pugi::xml_node PortNode = Node.append_child("port");
      SetAttr(PortNode, "name", U.Name);
      SetAttr(PortNode, "location", "");
      SetAttr(PortNode, "binding", U.Binding ? TreeView(U.Binding, "name") : "");
      SetAttr(PortNode, "elementFormDefault", ElementFormOfPorts());
      SetAttr(PortNode, "type", TreeView(U.PortType, "name"));
      TransformOperations(U.Binding, U.PortType, PortNode);
      Built = true;
    }
  }
  if (!Built && !Problem.empty()) throw Exception(Problem);
}

pugi::xml_node TWSDLHelper::PortAddress(pugi::xml_node APort) const {
  const pugi::xml_node Address = FindChildNode(APort, "address", "", "");
  if (!Address) return {};
  const std::string& Prefix = FSelectedSoapVersion == spvSoap11 ? FSoap11Pre : FSoap12Pre;
  const bool Used = FUnit.SoapFromAddress ? AddressVersion(Address) == FSelectedSoapVersion
                                     : ExtractPrefix(Address.name()) == Prefix;
  return Used ? Address : pugi::xml_node();
}

TWSDLHelper::TPortBinding TWSDLHelper::ResolvePortBinding(pugi::xml_node APort) const {
  const pugi::xml_node Root = FCombineXML->document_element();
  const std::string_view BindingRef = TreeView(APort, "binding");
  TPortBinding R;
  R.Binding = FindStableChildNode(Root, "binding", "name", ExtractLocalName(BindingRef));
  if (!R.Binding) {
    R.ProblemAt = APort;
    R.Problem = "Binding not found: " + QNameText(APort, BindingRef);
    return R;
  }
  R.PortTypeName = ExtractLocalName(TreeView(R.Binding, "type"));
  if (!FindChildNode(R.Binding, "binding", "", "")) {
    R.ProblemAt = R.Binding;
    R.Problem = "Can not detected transport for binding: " + DeclaredQName(R.Binding) + " ";
    return R;
  }
  R.PortType = PortTypeOf(R.Binding, &R.Problem);
  if (!R.PortType) R.ProblemAt = R.Binding;
  return R;
}

pugi::xml_node TWSDLHelper::PortTypeOf(pugi::xml_node ABinding, std::string* AProblem) const {
  const std::string_view Type = TreeView(ABinding, "type");
  const pugi::xml_node PortType = FindStableChildNode(FCombineXML->document_element(), "portType",
                                                      "name", ExtractLocalName(Type));
  if (!PortType && AProblem) {
    *AProblem = "Port type not found :" +
                (Type.empty() ? "(binding " + DeclaredQName(ABinding) + " names none)"
                              : QNameText(ABinding, Type));
  }
  return PortType;
}

std::string TWSDLHelper::DeclaredQName(pugi::xml_node ADeclaration) {
  const std::string_view Namespace = TreeView(ADeclaration.parent(), "targetNamespace");
  const std::string_view Name = TreeView(ADeclaration, "name");
  if (Namespace.empty()) return std::string(Name);
  return "{" + std::string(Namespace) + "}" + std::string(Name);
}

void TWSDLHelper::LeaveOut(pugi::xml_node AAt, const std::string& AProblem,
                           std::string_view AConsequence, std::string* AFirst) {
  if (AFirst && AFirst->empty()) *AFirst = PositionText(AAt) + ": " + AProblem;
  Warn(AAt, AProblem + "; " + std::string(AConsequence));
}

const char* TWSDLHelper::ElementFormOfPorts() const {
  const TCombinedSummary& Schemas = CombinedSummary();
  return Schemas.Qualified > Schemas.Unqualified ? "qualified" : "unqualified";
}

void TWSDLHelper::TransformService(pugi::xml_node AService, pugi::xml_node ANode, std::string* AProblem) {
  TInterfaceList Ports;
  FindNodes(AService, "port", Ports);
  for (pugi::xml_node Port : Ports) {
    const pugi::xml_node Address = PortAddress(Port);
    if (!Address) continue;
    const TPortBinding Resolved = ResolvePortBinding(Port);
    if (!Resolved.Problem.empty()) {
      LeaveOut(Resolved.ProblemAt, Resolved.Problem,
               "port " + std::string(TreeView(Port, "name")) + " is left out", AProblem);
      continue;
    }

    pugi::xml_node PortNode = ANode.append_child("port");
    SetAttr(PortNode, "name", TreeView(Port, "name"));
    SetAttr(PortNode, "location", TreeView(Address, "location"));
    SetAttr(PortNode, "binding", ExtractLocalName(TreeView(Port, "binding")));
    SetAttr(PortNode, "elementFormDefault", ElementFormOfPorts());
    SetAttr(PortNode, "type", Resolved.PortTypeName);
    TransformOperations(Resolved.Binding, Resolved.PortType, PortNode);
  }
}

void TWSDLHelper::TransformOperations(pugi::xml_node ABinding, pugi::xml_node APortType,
                                      pugi::xml_node APortNode) {
  TInterfaceList Operations;
  FindNodes(APortType, "operation", Operations);
  const TBindingOperations BindingOperations(ABinding);
  for (pugi::xml_node Operation : Operations) {
    FMemory.Take(OperationBytes);
    TransformOperation(Operation, BindingOperations, APortNode.append_child("operation"));
  }
}

std::vector<TWSDLHelper::TUnboundInterface> TWSDLHelper::UnboundInterfaces(std::string* AProblem,
                                                                           bool AWarn) {
  const pugi::xml_node Root = FCombineXML->document_element();
  TInterfaceList Bindings;
  FindNodes(Root, "binding", Bindings);
  TSoapProtocolVersions Bound = 0;
  for (pugi::xml_node B : Bindings) {
    if (const TSoapProtocolVersion V = BindingVersion(B); V != spvNone) Bound |= SoapVersionBit(V);
  }
  const TSoapProtocolVersion Version = Bound & SoapVersionBit(FSelectedSoapVersion)
                                           ? FSelectedSoapVersion
                                           : ChooseVersion(Bound, FUserSoapVersion);
  std::vector<TUnboundInterface> R;
  if (Version != spvNone) FSelectedSoapVersion = Version;
  for (pugi::xml_node B : Bindings) {
    if (Version == spvNone || BindingVersion(B) != Version) continue;
    std::string Problem;
    const pugi::xml_node PortType = PortTypeOf(B, &Problem);
    if (!PortType) {
      if (AWarn) {
        LeaveOut(B, Problem, "binding " + std::string(TreeView(B, "name")) + " gets no interface",
                 AProblem);
      }
      continue;
    }
    R.push_back({B, PortType, std::string(TreeView(B, "name"))});
  }
  if (!R.empty()) return R;

  TInterfaceList PortTypes;
  FindNodes(Root, "portType", PortTypes);
  for (pugi::xml_node PortType : PortTypes) {
    if (AWarn) {
      Warn(PortType, "port type " + DeclaredQName(PortType) +
                         " has no SOAP binding: its interface follows the port type as "
                         "document/literal, with no SOAP action and no address");
    }
    R.push_back({{}, PortType, std::string(TreeView(PortType, "name"))});
  }
  if (!R.empty() && Version == spvNone) FSelectedSoapVersion = spvSoap11;
  return R;
}

pugi::xml_node TWSDLHelper::FindMessage(pugi::xml_node AReference) const {
  const pugi::xml_attribute Message = TreeAttribute(AReference, "message");
  const std::string Name =
      ExtractLocalName(Message ? Message.value() : TreeAttribute(AReference, "name").value());
  return FindStableChildNode(FCombineXML->document_element(), "message", "name", Name);
}

namespace {

std::string_view MessageName(pugi::xml_node AOperation, std::string_view AChild) {
  for (pugi::xml_node C = AOperation.first_child(); C; C = C.next_sibling()) {
    if (C.type() == pugi::node_element && LocalName(C.name()) == AChild) return TreeView(C, "name");
  }
  return {};
}

}  // namespace

namespace {

std::string OverloadKey(std::string_view AName, std::string_view AInput, std::string_view AOutput) {
  std::string Key = SameTextKey(AName);
  Key += '\n';
  Key += AInput;
  Key += '\n';
  Key += AOutput;
  return Key;
}

}  // namespace

TWSDLHelper::TBindingOperations::TBindingOperations(pugi::xml_node ABinding) : Binding(ABinding) {
  for (pugi::xml_node B = ABinding.first_child(); B; B = B.next_sibling()) {
    if (B.type() != pugi::node_element || LocalName(B.name()) != "operation") continue;
    ByNames.emplace(OverloadKey(TreeView(B, "name"), MessageName(B, "input"), MessageName(B, "output")), B);
  }
}

// The binding's operation of AOperation's name; of overloaded operations
// (one name, several operations) the one whose input and output names are
// those of AOperation, else the one that names only its input or only its
// output so.
pugi::xml_node TWSDLHelper::BindingOperationOf(const TBindingOperations& ABinding,
                                               pugi::xml_node AOperation) const {
  const std::string_view Name = TreeView(AOperation, "name");
  const pugi::xml_node First = FindStableChildNode(ABinding.Binding, "operation", "name", Name);
  const std::string_view In = MessageName(AOperation, "input");
  const std::string_view Out = MessageName(AOperation, "output");
  const auto Matches = [&](pugi::xml_node B) {
    const std::string_view OwnIn = MessageName(B, "input"), OwnOut = MessageName(B, "output");
    return (OwnIn.empty() || OwnIn == In) && (OwnOut.empty() || OwnOut == Out);
  };
  if (!First || Matches(First)) return First;
  for (const auto& [I, O] : {std::pair(In, Out), std::pair(In, std::string_view()),
                             std::pair(std::string_view(), Out)}) {
    const auto It = ABinding.ByNames.find(OverloadKey(Name, I, O));
    if (It != ABinding.ByNames.end()) return It->second;
  }
  return First;
}

void TWSDLHelper::TransformOperation(pugi::xml_node AOperation, const TBindingOperations& ABinding,
                                     pugi::xml_node ANode) {
  const std::string_view Name = TreeView(AOperation, "name");
  SetAttr(ANode, "name", Name);
  const pugi::xml_node BindingOperation = BindingOperationOf(ABinding, AOperation);
  const pugi::xml_node SoapOperation =
      BindingOperation ? FindChildNode(BindingOperation, "operation", "", "") : pugi::xml_node();
  SetAttr(ANode, "soapAction", TreeView(SoapOperation, "soapAction"));

  const pugi::xml_node Header = ANode.append_child("header");
  auto BindingChild = [&](std::string_view AName) {
    return BindingOperation ? FindChildNode(BindingOperation, AName, "", "") : pugi::xml_node();
  };
  if (const pugi::xml_node Input = FindChildNode(AOperation, "input", "", "")) {
    const pugi::xml_node Message = FindMessage(Input);
    const pugi::xml_node InputNode = ANode.append_child("input");
    const pugi::xml_node BindingInput = BindingChild("input");
    ReadHeaders(BindingInput, Header, false);
    ReadInputParts(Message, BindingInput, InputNode);
  }
  if (const pugi::xml_node Output = FindChildNode(AOperation, "output", "", "")) {
    const pugi::xml_node Message = FindMessage(Output);
    const pugi::xml_node OutputNode = ANode.append_child("output");
    ReadHeaders(BindingChild("output"), Header, true);
    ReadOutputParts(Message, OutputNode);
  }
}

namespace {

pugi::xml_node AddParam(pugi::xml_node AParent, std::string_view AName, std::string_view AType) {
  pugi::xml_node Param = AParent.append_child("param");
  SetAttr(Param, "name", AName);
  SetAttr(Param, "type", AType);
  return Param;
}

}  // namespace

namespace {

// The SOAP header elements of a binding's input or output: its own, and
// those of the MIME parts it is sent in.
std::vector<pugi::xml_node> SoapHeaders(pugi::xml_node ABindingMessage) {
  std::vector<pugi::xml_node> R;
  for (pugi::xml_node H = ABindingMessage.first_child(); H; H = H.next_sibling()) {
    const std::string_view Name = LocalName(H.name());
    if (Name == "header") {
      R.push_back(H);
    } else if (Name == "multipartRelated") {
      for (pugi::xml_node Part = H.first_child(); Part; Part = Part.next_sibling()) {
        if (LocalName(Part.name()) != "part") continue;
        for (pugi::xml_node C = Part.first_child(); C; C = C.next_sibling()) {
          if (LocalName(C.name()) == "header") R.push_back(C);
        }
      }
    }
  }
  return R;
}

}  // namespace

void TWSDLHelper::ReadHeaders(pugi::xml_node ABindingMessage, pugi::xml_node AHeaderNode,
                              bool AOutput) {
  const pugi::xml_node Root = FCombineXML->document_element();
  for (pugi::xml_node H : SoapHeaders(ABindingMessage)) {
    if (!TreeAttribute(H, "message")) continue;
    const pugi::xml_node Message =
        FindStableChildNode(Root, "message", "name", ExtractLocalName(TreeView(H, "message")));
    if (!Message) continue;
    const pugi::xml_node Part =
        FindChildNode(Message, "part", "name", ExtractLocalName(TreeView(H, "part")));
    if (!Part) continue;
    std::string N, Y;
    if (TreeAttribute(Part, "element")) {
      N = ExtractLocalName(TreeView(Part, "element"));
      const pugi::xml_node E = FindElementByName(N);
      if (!E) continue;
      Y = TreeView(E, "__type");
    } else if (TreeAttribute(Part, "type")) {
      // The header element is named after the part, and of the part's type.
      N = TreeView(Part, "name");
      const pugi::xml_node C = FindTypeNodeByName(ExtractLocalName(TreeView(Part, "type")));
      Y = !C ? PartTypeName(Part) : std::string(TreeView(C, IsComplexType(C) ? "__name" : "__type"));
    } else {
      continue;
    }
    if (AOutput && FindChildNode(AHeaderNode, "param", "name", N)) continue;
    AddParam(AHeaderNode, N, Y);
  }
}

// The Pascal type of a part whose type names no node of the tree: the
// built-in type of its namespace and local name.
std::string TWSDLHelper::PartTypeName(pugi::xml_node APart) {
  const std::string_view Type = TreeView(APart, "type");
  const std::string Prefix = ExtractPrefix(Type);
  std::string Namespace = LookupNamespaceUri(APart, Prefix);
  if (Prefix.empty() && Namespace.empty()) Namespace = XmlSchemaNamespace;
  return MapSchemaType(Namespace, ExtractLocalName(Type), false);
}

pugi::xml_node TWSDLHelper::TypedPartNode(pugi::xml_node APart, pugi::xml_node AParams, std::string& AName) {
  AName = ExtractLocalName(TreeView(APart, "type"));
  const pugi::xml_node C = FindTypeNodeByName(AName);
  // A built-in type (or one of a schema not loaded): the part's own name.
  if (!C) AddParam(AParams, TreeView(APart, "name"), PartTypeName(APart));
  return C;
}

void TWSDLHelper::ReadInputParts(pugi::xml_node AMessage, pugi::xml_node ABindingInput,
                                 pugi::xml_node ANode) {
  TInterfaceList Parts;
  FindNodes(AMessage, "part", Parts);
  for (pugi::xml_node P : Parts) {
    FMemory.Take(ParamBytes);
    std::string N, Y;
    pugi::xml_node C;
    if (TreeAttribute(P, "element")) {
      N = ExtractLocalName(TreeView(P, "element"));
      const pugi::xml_node E = FindElementByName(N);
      // An element the schemas do not declare still passes a value.
      Y = E ? TreeView(E, "__type") : "string";
      if (E) {
        C = FindComplexTypeByName(Y);
        if (C && ABindingInput && FindChildNode(ABindingInput, "header", "part", TreeView(C, "__name"))) {
          SetAttr(C, "__header", "true");
        }
      }
    } else if (TreeAttribute(P, "type")) {
      C = TypedPartNode(P, ANode, N);
      if (!C) continue;
    } else {
      continue;  // a part without element or type names nothing to pass
    }

    if (C && IsComplexType(C)) {
      pugi::xml_node Param = AddParam(ANode, N, TreeView(C, "__name"));
      if (TreeAttribute(C, "elementFormDefault")) SetAttr(Param, "form", TreeView(C, "elementFormDefault"));
      if (ChildCount(C) == 1) {
        const pugi::xml_node M = C.first_child();
        SetAttr(Param, "name", TreeView(M, "__name"));
        SetAttr(Param, "type", TreeView(M, "__type"));
        if (TreeAttribute(M, "form")) SetAttr(Param, "form", TreeView(M, "form"));
      }
    } else if (C) {
      AddParam(ANode, N, TreeView(C, "__type"));
    } else {
      AddParam(ANode, N, Y);
    }
  }
}

void TWSDLHelper::ReadOutputParts(pugi::xml_node AMessage, pugi::xml_node ANode) {
  TInterfaceList Parts;
  FindNodes(AMessage, "part", Parts);
  for (pugi::xml_node P : Parts) {
    FMemory.Take(ParamBytes);
    std::string N;
    pugi::xml_node C;
    if (TreeAttribute(P, "element")) {
      N = ExtractLocalName(TreeView(P, "element"));
      const pugi::xml_node E = FindElementByName(N);
      if (E) C = FindComplexTypeByName(ExtractLocalName(TreeView(E, "type")));
      // Without a class the result is the element's own type, or a string
      // when the schemas do not declare the element.
      if (!C) {
        AddParam(ANode, N, E ? TreeView(E, "__type") : "string");
        continue;
      }
      if (ChildCount(C) == 1) {
        const pugi::xml_node M = C.first_child();
        if (TreeAttribute(M, "maxOccurs") && MaxOccursValue(TreeView(M, "maxOccurs")) > 1) {
          SetAttr(C, "__array", "True");
        }
      }
    } else if (TreeAttribute(P, "type")) {
      C = TypedPartNode(P, ANode, N);
      if (!C) continue;
    } else {
      continue;  // a part without element or type names nothing to return
    }

    const bool UnwrapMember = ChildCount(C) == 1 && !IsComplexType(C);
    const std::string T(TreeView(UnwrapMember ? C.first_child() : C, "__name"));
    // A simple type is not declared: the result has the type it stands for.
    AddParam(ANode, T, IsComplexType(C) ? T : std::string(TreeView(C, "__type")));
  }
}

}  // namespace tessel
