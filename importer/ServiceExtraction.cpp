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

// Which SOAP versions an address child of APort is written in.
TSoapProtocolVersions AddressVersions(pugi::xml_node APort) {
  TSoapProtocolVersions Used = 0;
  for (pugi::xml_node C = APort.first_child(); C; C = C.next_sibling()) {
    if (C.type() != pugi::node_element || LocalName(C.name()) != "address") continue;
    if (const TSoapProtocolVersion V = AddressVersion(C); V != spvNone) Used |= SoapVersionBit(V);
  }
  return Used;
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

  const pugi::xml_node Service = FindChildNode(Root, "service", "", "");
  const pugi::xml_node Port = Service ? FindChildNode(Service, "port", "", "") : pugi::xml_node();
  const TSoapProtocolVersions Used = Port ? AddressVersions(Port) : TSoapProtocolVersions{0};
  // Declared below the root (on the binding, the service or the address):
  // the address's own namespace tells the version.
  FUnit.SoapFromAddress = FSupportedSoapVersions == 0;
  FSupportedSoapVersions = FUnit.SoapFromAddress ? Used : FSupportedSoapVersions & Used;

  const bool Has11 = FSupportedSoapVersions & SoapVersionBit(spvSoap11);
  const bool Has12 = FSupportedSoapVersions & SoapVersionBit(spvSoap12);
  if (Has11 && Has12) {
    FSelectedSoapVersion = FUserSoapVersion != spvNone ? FUserSoapVersion : spvSoap11;
  } else if (Has11) {
    FSelectedSoapVersion = spvSoap11;
  } else if (Has12) {
    FSelectedSoapVersion = spvSoap12;
  }
}

void TWSDLHelper::TransformServices(TLineBuffer&, TLineBuffer&, TLineBuffer&, TLineBuffer&) {
  if (FSelectedSoapVersion == spvNone) DetectSoapVersions();
  if (FFileType == ftXSD) FSelectedSoapVersion = spvSoap11;
  if (FSelectedSoapVersion == spvNone) throw Exception("Soap Version Error");

  const pugi::xml_node Root = FCombineXML ? FCombineXML->document_element() : pugi::xml_node();
  pugi::xml_node Services = TreeRoot().append_child("services");
  SetAttr(Services, "__hidden", "true");
  SetAttr(Services, "targetNamespace", TreeView(Root, "targetNamespace"));
  // From here on only annotations change, never a name the searches read.
  const TLookupScope Lookups(*this);

  TInterfaceList ServiceElements;
  FindNodes(Root, "service", ServiceElements);
  for (pugi::xml_node S : ServiceElements) {
    pugi::xml_node Node = Services.append_child("service");
    SetAttr(Node, "name", TreeView(S, "name"));
    SetAttr(Node, "__name", TreeView(S, "name"));
    SetAttr(Node, "__hidden", "true");
    TransformService(S, Node);
  }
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
  const std::string BindingName = ExtractLocalName(TreeView(APort, "binding"));
  TPortBinding R;
  R.Binding = FindStableChildNode(Root, "binding", "name", BindingName);
  if (!R.Binding) throw Exception(Fmt("Binding not found: %s", {BindingName}));
  R.PortTypeName = ExtractLocalName(TreeView(R.Binding, "type"));
  if (!FindChildNode(R.Binding, "binding", "", "")) {
    throw Exception(Fmt("Can not detected transport for binding: %s ", {BindingName}));
  }
  R.PortType = FindStableChildNode(Root, "portType", "name", R.PortTypeName);
  if (!R.PortType) throw Exception(Fmt("Port type not found :%s", {R.PortTypeName}));
  return R;
}

void TWSDLHelper::TransformService(pugi::xml_node AService, pugi::xml_node ANode) {
  const TCombinedSummary& Schemas = CombinedSummary();
  const char* const ElementForm =
      Schemas.Qualified > Schemas.Unqualified ? "qualified" : "unqualified";

  TInterfaceList Ports;
  FindNodes(AService, "port", Ports);
  for (pugi::xml_node Port : Ports) {
    const pugi::xml_node Address = PortAddress(Port);
    if (!Address) continue;

    pugi::xml_node PortNode = ANode.append_child("port");
    SetAttr(PortNode, "name", TreeView(Port, "name"));
    SetAttr(PortNode, "location", TreeView(Address, "location"));
    SetAttr(PortNode, "binding", ExtractLocalName(TreeView(Port, "binding")));
    SetAttr(PortNode, "elementFormDefault", ElementForm);

    const TPortBinding Resolved = ResolvePortBinding(Port);
    SetAttr(PortNode, "type", Resolved.PortTypeName);
    TInterfaceList Operations;
    FindNodes(Resolved.PortType, "operation", Operations);
    for (pugi::xml_node Operation : Operations) {
      FMemory.Take(OperationBytes);
      TransformOperation(Operation, Resolved.Binding, PortNode.append_child("operation"));
    }
  }
}

pugi::xml_node TWSDLHelper::FindMessage(pugi::xml_node AReference) const {
  const pugi::xml_attribute Message = TreeAttribute(AReference, "message");
  const std::string Name =
      ExtractLocalName(Message ? Message.value() : TreeAttribute(AReference, "name").value());
  return FindStableChildNode(FCombineXML->document_element(), "message", "name", Name);
}

void TWSDLHelper::TransformOperation(pugi::xml_node AOperation, pugi::xml_node ABinding,
                                     pugi::xml_node ANode) {
  const std::string_view Name = TreeView(AOperation, "name");
  SetAttr(ANode, "name", Name);
  const pugi::xml_node BindingOperation = FindStableChildNode(ABinding, "operation", "name", Name);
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

void TWSDLHelper::ReadHeaders(pugi::xml_node ABindingMessage, pugi::xml_node AHeaderNode,
                              bool AOutput) {
  const pugi::xml_node Root = FCombineXML->document_element();
  for (pugi::xml_node H = ABindingMessage.first_child(); H; H = H.next_sibling()) {
    if (LocalName(H.name()) != "header" || !TreeAttribute(H, "message")) continue;
    const pugi::xml_node Message =
        FindStableChildNode(Root, "message", "name", ExtractLocalName(TreeView(H, "message")));
    if (!Message) continue;
    const pugi::xml_node Part =
        FindChildNode(Message, "part", "name", ExtractLocalName(TreeView(H, "part")));
    if (!Part || !TreeAttribute(Part, "element")) continue;
    const std::string N = ExtractLocalName(TreeView(Part, "element"));
    const pugi::xml_node E = FindElementByName(N);
    if (!E) continue;
    if (AOutput && FindChildNode(AHeaderNode, "param", "name", N)) continue;
    AddParam(AHeaderNode, N, TreeView(E, "__type"));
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
