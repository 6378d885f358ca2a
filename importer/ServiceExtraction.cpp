// The services branch of the tree, and the SOAP version the unit speaks.
#include "WSDLHelper.h"

#include <algorithm>
#include <cctype>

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

namespace {

// The soap:body, soap:header and mime:content elements of a binding's input
// or output: its own children, or those of the MIME parts it is made of.
template <typename Visit>
void ForEachBindingChild(pugi::xml_node ABindingMessage, Visit AVisit) {
  for (pugi::xml_node C = ABindingMessage.first_child(); C; C = C.next_sibling()) {
    if (C.type() != pugi::node_element) continue;
    if (LocalName(C.name()) != "multipartRelated") {
      AVisit(C, LocalName(C.name()));
      continue;
    }
    for (pugi::xml_node P = C.first_child(); P; P = P.next_sibling()) {
      if (P.type() != pugi::node_element || LocalName(P.name()) != "part") continue;
      for (pugi::xml_node D = P.first_child(); D; D = D.next_sibling()) {
        if (D.type() == pugi::node_element) AVisit(D, LocalName(D.name()));
      }
    }
  }
}

// The words of a soap:body's parts attribute.
std::vector<std::string> Words(std::string_view AText) {
  std::vector<std::string> R;
  std::size_t I = 0;
  while (I < AText.size()) {
    while (I < AText.size() && std::isspace(static_cast<unsigned char>(AText[I]))) ++I;
    const std::size_t Start = I;
    while (I < AText.size() && !std::isspace(static_cast<unsigned char>(AText[I]))) ++I;
    if (I > Start) R.emplace_back(AText.substr(Start, I - Start));
  }
  return R;
}

bool Contains(const std::vector<std::string>& AList, std::string_view AName) {
  return std::find(AList.begin(), AList.end(), AName) != AList.end();
}

// What a binding's input or output does with each part of its message.
enum TPartRole { prBody, prHeader, prAttachment, prUnsent };

struct TPartRoles {
  bool Listed = false;                   // the soap:body names its parts
  std::vector<std::string> Body;         // those
  std::vector<std::string> Headers;      // parts a soap:header of this message binds
  std::vector<std::string> Attachments;  // parts a mime:content binds

  TPartRole RoleOf(std::string_view APart) const {
    if (Listed) {
      if (Contains(Body, APart)) return prBody;
      if (Contains(Headers, APart)) return prHeader;
      return Contains(Attachments, APart) ? prAttachment : prUnsent;
    }
    if (Contains(Headers, APart)) return prHeader;
    return Contains(Attachments, APart) ? prAttachment : prBody;
  }
};

TPartRoles PartRoles(pugi::xml_node AMessage, pugi::xml_node ABindingMessage) {
  TPartRoles R;
  const std::string_view MessageName = TreeView(AMessage, "name");
  ForEachBindingChild(ABindingMessage, [&](pugi::xml_node C, std::string_view AKind) {
    if (AKind == "body" && !R.Listed && TreeAttribute(C, "parts")) {
      R.Listed = true;
      R.Body = Words(TreeView(C, "parts"));
    } else if (AKind == "header" && TreeAttribute(C, "part") &&
               SameText(LocalName(TreeView(C, "message")), MessageName)) {
      R.Headers.emplace_back(TreeView(C, "part"));
    } else if (AKind == "content" && TreeAttribute(C, "part")) {
      R.Attachments.emplace_back(TreeView(C, "part"));
    }
  });
  return R;
}

pugi::xml_node AddParam(pugi::xml_node AParent, std::string_view AName, std::string_view AType) {
  pugi::xml_node Param = AParent.append_child("param");
  SetAttr(Param, "name", AName);
  SetAttr(Param, "type", AType);
  return Param;
}

// Any content at all, which a string cannot carry whole.
bool IsUntypedName(std::string_view ALocal) { return ALocal == "anyType"; }

// The namespace the declarations of the tree node ANode bind APrefix to.
std::string TreeNamespaceUri(pugi::xml_node ANode, std::string_view APrefix) {
  const std::string Name = APrefix.empty() ? std::string("xmlns") : "xmlns:" + std::string(APrefix);
  return std::string(TreeView(ANode, Name.c_str()));
}

}  // namespace

void TWSDLHelper::TransformOperation(pugi::xml_node AOperation, pugi::xml_node ABinding,
                                     pugi::xml_node ANode) {
  const std::string_view Name = TreeView(AOperation, "name");
  SetAttr(ANode, "name", Name);
  const pugi::xml_node BindingOperation = FindStableChildNode(ABinding, "operation", "name", Name);
  const pugi::xml_node SoapOperation =
      BindingOperation ? FindChildNode(BindingOperation, "operation", "", "") : pugi::xml_node();
  SetAttr(ANode, "soapAction", TreeView(SoapOperation, "soapAction"));
  // The operation's style, else its binding's; document when neither says.
  std::string_view Style = TreeView(SoapOperation, "style");
  if (Style.empty()) Style = TreeView(FindChildNode(ABinding, "binding", "", ""), "style");

  const pugi::xml_node Header = ANode.append_child("header");
  auto BindingChild = [&](std::string_view AName) {
    return BindingOperation ? FindChildNode(BindingOperation, AName, "", "") : pugi::xml_node();
  };
  pugi::xml_node InputNode;
  if (const pugi::xml_node Input = FindChildNode(AOperation, "input", "", "")) {
    const pugi::xml_node BindingInput = BindingChild("input");
    InputNode = ANode.append_child("input");
    ReadHeaders(BindingInput, Header, false);
    ReadInputParts({FindMessage(Input), BindingInput, Name, Style == "rpc"}, InputNode);
  }
  if (const pugi::xml_node Output = FindChildNode(AOperation, "output", "", "")) {
    const pugi::xml_node BindingOutput = BindingChild("output");
    const pugi::xml_node OutputNode = ANode.append_child("output");
    ReadHeaders(BindingOutput, Header, true);
    ReadOutputParts({FindMessage(Output), BindingOutput, Name, Style == "rpc"}, OutputNode, InputNode);
  }
}

void TWSDLHelper::ReadHeaders(pugi::xml_node ABindingMessage, pugi::xml_node AHeaderNode,
                              bool AOutput) {
  const pugi::xml_node Root = FCombineXML->document_element();
  ForEachBindingChild(ABindingMessage, [&](pugi::xml_node H, std::string_view AKind) {
    if (AKind != "header" || !TreeAttribute(H, "message")) return;
    const pugi::xml_node Message =
        FindStableChildNode(Root, "message", "name", ExtractLocalName(TreeView(H, "message")));
    if (!Message) return;
    const pugi::xml_node Part =
        FindChildNode(Message, "part", "name", ExtractLocalName(TreeView(H, "part")));
    if (!Part) return;
    // A header of an element is that element; one of a type is named after its part.
    std::string N, Type;
    if (TreeAttribute(Part, "element")) {
      N = ExtractLocalName(TreeView(Part, "element"));
      const pugi::xml_node E = FindElementByName(N);
      if (!E) return;
      Type = TreeView(E, "__type");
    } else if (TreeAttribute(Part, "type")) {
      N = TreeView(Part, "name");
      Type = PartType(Part).Type;
    } else {
      return;
    }
    if (AOutput && FindChildNode(AHeaderNode, "param", "name", N)) return;
    AddParam(AHeaderNode, N, Type);
  });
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

TWSDLHelper::TPartType TWSDLHelper::PartType(pugi::xml_node APart) const {
  TPartType R;
  // A type of the tree by namespace and name, else the first of that name.
  auto TypeNode = [&](const std::string& ANamespace, const std::string& ALocal) {
    pugi::xml_node N = FindQualifiedNode("complexType", ANamespace, ALocal);
    if (!N) N = FindQualifiedNode("simpleType", ANamespace, ALocal);
    if (!N) N = FindTypeNodeByName(ALocal);
    const std::string_view Kind = N ? LocalName(N.name()) : std::string_view();
    return Kind == "complexType" || Kind == "simpleType" ? N : pugi::xml_node();
  };
  auto TypeOf = [](pugi::xml_node N) {
    return TreeView(N, LocalName(N.name()) == "complexType" ? "__name" : "__type");
  };

  if (const std::string_view Element = TreeView(APart, "element"); !Element.empty()) {
    const std::string Local = ExtractLocalName(Element);
    R.Element = FindQualifiedNode("element", LookupNamespaceUri(APart, ExtractPrefix(Element)), Local);
    if (!R.Element) R.Element = FindElementByName(Local);
    R.Type = "string";  // an element the schemas do not declare still passes a value
    if (!R.Element) {
      R.Untyped = "names element '" + std::string(Element) + "', which none of the schemas read declares";
      return R;
    }
    if (FTree.UntypedElements.contains(R.Element.internal_object())) {
      R.Untyped = "names element '" + std::string(Element) + "', which has no type";
      return R;
    }
    R.Type = TreeView(R.Element, "__type");
    R.Node = AnonymousTypeOf(R.Element);
    if (!R.Node) {
      const std::string_view Type = TreeView(R.Element, "type");
      const std::string Prefix = ExtractPrefix(Type);
      const std::string Namespace = TreeNamespaceUri(R.Element, Prefix);
      const std::string TypeLocal = ExtractLocalName(Type);
      R.Node = IsSchemaNamespace(Namespace) ? pugi::xml_node() : TypeNode(Namespace, TypeLocal);
      if (!R.Node && IsUntypedName(TypeLocal) && (Namespace.empty() || IsSchemaNamespace(Namespace))) {
        R.Untyped = "names element '" + std::string(Element) + "', of type " + TypeLocal;
      }
    }
    if (R.Node) R.Type = TypeOf(R.Node);
    return R;
  }
  if (const std::string_view Type = TreeView(APart, "type"); !Type.empty()) {
    const std::string Prefix = ExtractPrefix(Type);
    const std::string Namespace = LookupNamespaceUri(APart, Prefix);
    const std::string Local = ExtractLocalName(Type);
    R.Type = PartTypeName(APart);
    R.Node = IsSchemaNamespace(Namespace) ? pugi::xml_node() : TypeNode(Namespace, Local);
    if (R.Node) {
      R.Type = TypeOf(R.Node);
    } else if (Namespace.empty() || IsSchemaNamespace(Namespace)) {
      // a built-in type, as PartTypeName takes it
      if (IsUntypedName(Local)) R.Untyped = "is of type " + Local;
    } else if (!IsSoapEncodingNamespace(Namespace)) {
      R.Untyped = "names type '" + std::string(Type) + "', which none of the schemas read declares";
    }
    return R;
  }
  R.Type = "string";
  R.Untyped = "has no type";
  return R;
}

bool TWSDLHelper::Unwraps(const TMessageRead& ARead, pugi::xml_node APart, const TPartType& AType) {
  // Only a wrapper named as the operation is: the run-time writes the
  // wrapper element of an unwrapped call under the method's name.
  const pugi::xml_node C = AType.Node;
  if (ARead.Rpc || !AType.Element || !C || !IsComplexType(C) ||
      TreeView(AType.Element, "name") != ARead.Operation ||
      ValidIdentifier(ARead.Operation) != ARead.Operation) {
    return false;
  }
  const pugi::xml_node M = C.first_child();
  if (!M || M.next_sibling() || LocalName(M.name()) != "element") return false;
  // Inherited members are the wrapper's as much as its own.
  const std::string_view Base = TreeView(C, "base");
  if (!Base.empty() && (ResolvedBase(C) || FindComplexTypeByName(ExtractLocalName(Base)))) return false;
  if (FTree.Incomplete.contains(C.internal_object()) || SameText(TreeView(C, "mixed"), "true")) {
    WarnForOperation(APart, ARead.Operation,
                     "element '" + std::string(TreeView(AType.Element, "name")) +
                         "' is passed whole, not as its one member '" +
                         std::string(TreeView(M, "name")) + "': class " +
                         std::string(TreeView(C, "__name")) + " leaves some of its content out");
    return false;
  }
  return true;
}

namespace {

// Where a part's parameter stands: the element's or type's form.
void SetForm(pugi::xml_node AParam, pugi::xml_node AType) {
  if (AType && IsComplexType(AType) && TreeAttribute(AType, "elementFormDefault")) {
    SetAttr(AParam, "form", TreeView(AType, "elementFormDefault"));
  }
}

}  // namespace

void TWSDLHelper::ReadInputParts(const TMessageRead& ARead, pugi::xml_node ANode) {
  const TPartRoles Roles = PartRoles(ARead.Message, ARead.BindingMessage);
  TInterfaceList Parts;
  FindNodes(ARead.Message, "part", Parts);
  for (pugi::xml_node P : Parts) {
    FMemory.Take(ParamBytes);
    const std::string_view PartName = TreeView(P, "name");
    const TPartType T = PartType(P);
    if (T.Element && T.Node && IsComplexType(T.Node) && ARead.BindingMessage &&
        FindChildNode(ARead.BindingMessage, "header", "part", TreeView(T.Node, "__name"))) {
      SetAttr(T.Node, "__header", "true");
    }
    const TPartRole Role = Roles.RoleOf(PartName);
    if (Role == prAttachment) {
      WarnForOperation(P, ARead.Operation,
                       "part '" + std::string(PartName) + "' is a MIME attachment; the unit does not send it");
    }
    if (Role != prBody) continue;  // a header goes as a SOAP header, and is declared as one
    if (!T.Untyped.empty()) {
      WarnForOperation(P, ARead.Operation,
                       "part '" + std::string(PartName) + "' " + T.Untyped + "; it is passed as " + T.Type);
    }

    pugi::xml_node Param;
    if (Unwraps(ARead, P, T)) {
      const pugi::xml_node M = T.Node.first_child();
      std::string Type(TreeView(M, "__type"));
      if (TreeAttribute(M, "maxOccurs") && MaxOccursValue(TreeView(M, "maxOccurs")) > 1) {
        Type = "array of " + Type;
      }
      Param = AddParam(ANode, TreeView(M, "name"), Type);
      SetForm(Param, T.Node);
      if (TreeAttribute(M, "form")) SetAttr(Param, "form", TreeView(M, "form"));
    } else {
      // In rpc style each part is an accessor named after it; in document
      // style an element part is that element.
      const std::string Element = ExtractLocalName(TreeView(P, "element"));
      Param = AddParam(ANode, !ARead.Rpc && !Element.empty() ? Element : std::string(PartName), T.Type);
      SetForm(Param, T.Node);
    }
    SetAttr(Param, "part", PartName);
  }
}

void TWSDLHelper::ReadOutputParts(const TMessageRead& ARead, pugi::xml_node ANode,
                                  pugi::xml_node AInput) {
  const TPartRoles Roles = PartRoles(ARead.Message, ARead.BindingMessage);
  TInterfaceList Parts;
  FindNodes(ARead.Message, "part", Parts);
  for (pugi::xml_node P : Parts) {
    FMemory.Take(ParamBytes);
    const std::string_view PartName = TreeView(P, "name");
    const TPartRole Role = Roles.RoleOf(PartName);
    if (Role == prAttachment) {
      WarnForOperation(P, ARead.Operation,
                       "part '" + std::string(PartName) +
                           "' is a MIME attachment; the unit does not receive it");
    }
    if (Role != prBody) continue;
    const TPartType T = PartType(P);
    if (!T.Untyped.empty()) {
      WarnForOperation(P, ARead.Operation,
                       "part '" + std::string(PartName) + "' " + T.Untyped + "; it is returned as " + T.Type);
    }
    // A response wrapper whose only member repeats is an array of it.
    const pugi::xml_node C = T.Node;
    if (T.Element && C && IsComplexType(C) && C.first_child() && !C.first_child().next_sibling()) {
      const pugi::xml_node M = C.first_child();
      if (TreeAttribute(M, "maxOccurs") && MaxOccursValue(TreeView(M, "maxOccurs")) > 1) {
        SetAttr(C, "__array", "True");
      }
    }
    const std::string Element = ExtractLocalName(TreeView(P, "element"));
    const std::string Name = !ARead.Rpc && !Element.empty() ? Element : std::string(PartName);
    const bool Result = !ANode.first_child();
    const pugi::xml_node Param = AddParam(ANode, Name, T.Type);
    SetForm(Param, C);
    SetAttr(Param, "part", PartName);
    if (Result) continue;
    // Any part after the first is an out parameter; one the input passes
    // too (same part, same type) is a var parameter.
    SetAttr(Param, "mode", "out");
    for (pugi::xml_node I = AInput.first_child(); I; I = I.next_sibling()) {
      if (TreeView(I, "part") == PartName && TreeView(I, "name") == Name && TreeView(I, "type") == T.Type &&
          !TreeAttribute(I, "mode")) {
        SetAttr(I, "mode", "var");
        SetAttr(Param, "mode", "var");
        break;
      }
    }
  }
}

}  // namespace tessel
