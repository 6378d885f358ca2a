// The services branch of the tree, and the SOAP version the unit speaks.
#include "WSDLHelper.h"

#include "TreeNodes.h"

#include <algorithm>
#include <cctype>

namespace tessel {

namespace {

// These URIs are compared both with the prefix declarations on the root and with the namespaces of
// address and binding elements.
constexpr std::string_view Soap11Namespace = "http://schemas.xmlsoap.org/wsdl/soap/";
constexpr std::string_view Soap12Namespace = "http://schemas.xmlsoap.org/wsdl/soap12/";

// An existing attribute is overwritten rather than appended a second time. The value is copied
// into a std::string because set_value needs a terminated string, and a string_view need not end
// in one.
void SetAttr(pugi::xml_node ANode, const char* AName, std::string_view AValue) {
  const std::string Value(AValue);
  pugi::xml_attribute A = ANode.attribute(AName);
  if (!A) A = ANode.append_attribute(AName);
  A.set_value(Value.c_str());
}

// What the branch of one operation of a port takes, about, and one of its
// parameters.
constexpr std::uint64_t OperationBytes = 512;
// ParamBytes is charged once per message part in ReadInputParts and ReadOutputParts, and
// OperationBytes once per operation in TransformOperations.
constexpr std::uint64_t ParamBytes = 128;

// Only the local name is compared, so xs:complexType and complexType both count.
bool IsComplexType(pugi::xml_node ANode) { return LocalName(ANode.name()) == "complexType"; }

// The SOAP version of an address element, by the namespace its prefix is bound to.
TSoapProtocolVersion AddressVersion(pugi::xml_node AAddress) {
  // An unprefixed name is looked up through the default namespace, which is the empty prefix. Any
  // other namespace, such as an HTTP address's, gives spvNone.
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
  // The first child binding element in a SOAP namespace decides. For example, a wsdl:binding
  // holding a soap12:binding yields spvSoap12, and binding children in other namespaces are
  // skipped.
  for (pugi::xml_node C = ABinding.first_child(); C; C = C.next_sibling()) {
    if (C.type() != pugi::node_element || LocalName(C.name()) != "binding") continue;
    if (const TSoapProtocolVersion V = AddressVersion(C); V != spvNone) return V;
  }
  return spvNone;
}

// The version spoken when AVersions are offered: the user's choice (else
// SOAP 1.1) when both are.
TSoapProtocolVersion ChooseVersion(TSoapProtocolVersions AVersions, TSoapProtocolVersion AUser) {
  // If both versions are offered and the user chose spvSoap12, the result is spvSoap12; with no
  // user choice it is spvSoap11. When only one version is offered, that one is returned whatever
  // the user chose.
  const bool Has11 = AVersions & SoapVersionBit(spvSoap11);
  const bool Has12 = AVersions & SoapVersionBit(spvSoap12);
  if (Has11 && Has12) return AUser != spvNone ? AUser : spvSoap11;
  if (Has11) return spvSoap11;
  if (Has12) return spvSoap12;
  return spvNone;
}

// AQName, written at AAt, as {namespace}local when its prefix is declared.
std::string QNameText(pugi::xml_node AAt, std::string_view AQName) {
  // With tns bound to "urn:x", "tns:Svc" gives "{urn:x}Svc". An unbound prefix returns the text
  // unchanged, and an unprefixed name uses the default namespace.
  const auto Colon = AQName.find(':');
  const std::string_view Prefix = Colon == std::string_view::npos ? "" : AQName.substr(0, Colon);
  const std::string Uri = LookupNamespaceUri(AAt, Prefix);
  if (Uri.empty()) return std::string(AQName);
  return "{" + Uri + "}" + std::string(LocalName(AQName));
}

// Which SOAP versions an address child of APort is written in.
TSoapProtocolVersions AddressVersions(pugi::xml_node APort) {
  // The result is a bit set, so a port with both a soap and a soap12 address yields both bits.
  TSoapProtocolVersions Used = 0;
  for (pugi::xml_node C = APort.first_child(); C; C = C.next_sibling()) {
    if (C.type() != pugi::node_element || LocalName(C.name()) != "address") continue;
    if (const TSoapProtocolVersion V = AddressVersion(C); V != spvNone) Used |= SoapVersionBit(V);
  }
  return Used;
}

// The first port of any service with an address of a SOAP namespace.
pugi::xml_node FirstSoapPort(pugi::xml_node ARoot) {
  // Only service children of the root and their port children are searched. The result is a null
  // node when no port has a SOAP address.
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
  // For example, a description with port types but no SOAP binding gives Bound 0, ChooseVersion
  // returns spvNone, and the result is spvSoap11. One with neither bindings nor port types gives
  // spvNone.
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

// All detected state is cleared first, so a repeated call never mixes old and new results. A
// missing document, or a root that is not definitions, leaves everything cleared.
void TWSDLHelper::DetectSoapVersions() {
  FSelectedSoapVersion = spvNone;
  FSupportedSoapVersions = 0;
  FSoap11Pre.clear();
  FSoap12Pre.clear();
  FUnit.SoapFromAddress = false;

  const pugi::xml_node Root = FCombineXML ? FCombineXML->document_element() : pugi::xml_node();
  if (!Root || LocalName(Root.name()) != "definitions") return;

  // The prefix comes from the declaring attribute, for example "soap" from xmlns:soap. PortAddress
  // later matches address element prefixes against it. If one URI is bound to two prefixes, the
  // later attribute's prefix is kept.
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
  // When the root declares SOAP namespaces, only versions both declared there and used by the
  // first SOAP port remain. For example, if both are declared but the port has only a soap12
  // address, just the SOAP 1.2 bit is left.
  FSupportedSoapVersions = FUnit.SoapFromAddress ? Used : FSupportedSoapVersions & Used;
  FSelectedSoapVersion = ChooseVersion(FSupportedSoapVersions, FUserSoapVersion);
  // No service offers a SOAP port: the interfaces come from the bindings,
  // or from the port types alone, and speak their version.
  if (FSelectedSoapVersion == spvNone) FSelectedSoapVersion = UnboundVersion(Root, FUserSoapVersion);
}

// Without a combined document this returns false.
bool TWSDLHelper::HasSoapPort() const {
  return FCombineXML && FirstSoapPort(FCombineXML->document_element());
}

std::string TWSDLHelper::NoInterfaceError() {
  const pugi::xml_node Root = FCombineXML ? FCombineXML->document_element() : pugi::xml_node();
  // The message names the document through PositionOf applied to the root, and the root may be
  // null when there is no document.
  return PositionOf(Root).Document +
         ": Soap Version Error: no port of a service has a SOAP 1.1 or 1.2 address, and the "
         "description has no SOAP binding and no port type to make an interface of";
}

void TWSDLHelper::TransformServices(TLineBuffer&, TLineBuffer&, TLineBuffer&, TLineBuffer&) {
  // Detection runs only when no version has been chosen yet. XSD input is then forced to SOAP 1.1,
  // and an unresolved version stops the transform with NoInterfaceError.
  if (FSelectedSoapVersion == spvNone) DetectSoapVersions();
  if (FFileType == ftXSD) FSelectedSoapVersion = spvSoap11;
  if (FSelectedSoapVersion == spvNone) throw Exception(NoInterfaceError());

  const pugi::xml_node Root = FCombineXML ? FCombineXML->document_element() : pugi::xml_node();
  // A fresh services branch is appended under the tree root on each call.
  pugi::xml_node Services = TreeRoot().append_child("services");
  SetAttr(Services, "__hidden", "true");
  SetAttr(Services, "targetNamespace", TreeView(Root, "targetNamespace"));
  // From here on only annotations change, never a name the searches read.
  const TLookupScope Lookups(*this);

  TInterfaceList ServiceElements;
  FindNodes(Root, "service", ServiceElements);
  // LeaveOut fills this only once, so it holds the first port or binding left out, with its
  // position.
  std::string Problem;  // why the first port left out was
  bool Built = false;
  for (pugi::xml_node S : ServiceElements) {
    pugi::xml_node Node = Services.append_child("service");
    SetAttr(Node, "name", TreeView(S, "name"));
    SetAttr(Node, "__name", TreeView(S, "name"));
    SetAttr(Node, "__hidden", "true");
    TransformService(S, Node, &Problem);
    // Built turns true once any service ends up with at least one port node.
    Built = Built || Node.child("port");
  }
  // Without a SOAP port, or when each one was left out: the bindings' or
  // port types' interfaces.
  if (!Built && FFileType == ftWSDL && (!Problem.empty() || !HasSoapPort())) {
    // Each unbound interface gets its own nameless hidden service holding one port with an empty
    // location. The binding name is empty when the interface comes from a port type alone.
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
  // The first recorded problem is thrown only when no port at all was built.
  if (!Built && !Problem.empty()) throw Exception(Problem);
}

// When the SOAP version came from the addresses, an address is matched by its namespace. Otherwise
// it is matched by its literal prefix against the root's declared one. For example, with
// xmlns:soap12 on the root and SOAP 1.2 selected, "soap12:address" is used and "soap:address" is
// not.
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
  // The binding is found by local name alone; the prefix of the port's binding reference is
  // ignored.
  R.Binding = FindStableChildNode(Root, "binding", "name", ExtractLocalName(BindingRef));
  if (!R.Binding) {
    R.ProblemAt = APort;
    R.Problem = "Binding not found: " + QNameText(APort, BindingRef);
    return R;
  }
  // The port type name is taken before the transport check, so it is set even when later checks
  // fail.
  R.PortTypeName = ExtractLocalName(TreeView(R.Binding, "type"));
  // Each of the three failures sets ProblemAt, the node the warning points at, together with a
  // message.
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
  // The lookup is by local name under the root. AProblem may be null when the caller wants no
  // message.
  const pugi::xml_node PortType = FindStableChildNode(FCombineXML->document_element(), "portType",
                                                      "name", ExtractLocalName(Type));
  if (!PortType && AProblem) {
    *AProblem = "Port type not found :" +
                (Type.empty() ? "(binding " + DeclaredQName(ABinding) + " names none)"
                              : QNameText(ABinding, Type));
  }
  return PortType;
}

// The namespace is the parent's targetNamespace. A binding "B" under definitions with
// targetNamespace "urn:x" gives "{urn:x}B"; without a namespace, just "B".
std::string TWSDLHelper::DeclaredQName(pugi::xml_node ADeclaration) {
  const std::string_view Namespace = TreeView(ADeclaration.parent(), "targetNamespace");
  const std::string_view Name = TreeView(ADeclaration, "name");
  if (Namespace.empty()) return std::string(Name);
  return "{" + std::string(Namespace) + "}" + std::string(Name);
}

void TWSDLHelper::LeaveOut(pugi::xml_node AAt, const std::string& AProblem,
                           std::string_view AConsequence, std::string* AFirst) {
  // Only the first problem reaches AFirst, which may be null, but every call still warns with its
  // consequence.
  if (AFirst && AFirst->empty()) *AFirst = PositionText(AAt) + ": " + AProblem;
  Warn(AAt, AProblem + "; " + std::string(AConsequence));
}

const char* TWSDLHelper::ElementFormOfPorts() const {
  const TCombinedSummary& Schemas = CombinedSummary();
  // The majority of the combined schemas decides. A tie, such as 2 against 2, gives "unqualified".
  return Schemas.Qualified > Schemas.Unqualified ? "qualified" : "unqualified";
}

// A port without an address of the selected version is skipped silently. One whose binding or port
// type fails to resolve is warned about, recorded in AProblem and left out.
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
    // Only the local name of the binding reference is written.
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
  // The binding's operations are indexed once per port, so each operation's lookup in
  // BindingOperationOf does not rescan the binding.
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
    // Only bindings of the chosen version yield interfaces. A binding whose port type cannot be
    // found is dropped, with a warning when AWarn is set.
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

  // Port types are used only when no binding yielded an interface, including when every SOAP
  // binding's port type was missing.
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
  // Interfaces made from port types alone, with no SOAP binding to give a version, speak SOAP 1.1.
  if (!R.empty() && Version == spvNone) FSelectedSoapVersion = spvSoap11;
  return R;
}

pugi::xml_node TWSDLHelper::FindMessage(pugi::xml_node AReference) const {
  // The message attribute of input or output is used; otherwise the name attribute. Its local name
  // is looked up among the root's message children.
  const pugi::xml_attribute Message = TreeAttribute(AReference, "message");
  const std::string Name =
      ExtractLocalName(Message ? Message.value() : TreeAttribute(AReference, "name").value());
  return FindStableChildNode(FCombineXML->document_element(), "message", "name", Name);
}

namespace {

// This is the name attribute of the first input or output child. It is empty when that child is
// absent or unnamed.
std::string_view MessageName(pugi::xml_node AOperation, std::string_view AChild) {
  for (pugi::xml_node C = AOperation.first_child(); C; C = C.next_sibling()) {
    if (C.type() == pugi::node_element && LocalName(C.name()) == AChild) return TreeView(C, "name");
  }
  return {};
}

}  // namespace

namespace {

// The parts are joined with newlines. Operation "Get" with input "GetIn" and no output gives
// SameTextKey("Get") followed by "\nGetIn\n".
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
    // emplace keeps the first binding operation when two share a key.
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
  // The first operation of the name is returned when it is missing or compatible. Compatible means
  // each of its own input and output names is empty or equal to AOperation's.
  if (!First || Matches(First)) return First;
  // Otherwise the exact pair is tried, then the input alone, then the output alone. For In "A" and
  // Out "B", the keys are (A,B), (A,""), then ("",B). If none matches, the incompatible first
  // operation is still returned.
  for (const auto& [I, O] : {std::pair(In, Out), std::pair(In, std::string_view()),
                             std::pair(std::string_view(), Out)}) {
    const auto It = ABinding.ByNames.find(OverloadKey(Name, I, O));
    if (It != ABinding.ByNames.end()) return It->second;
  }
  return First;
}

namespace {


// The soap:body, soap:header and mime:content elements of a binding's input
// or output: its own children, or those of the MIME parts it is made of.
template <typename Visit>
void ForEachBindingChild(pugi::xml_node ABindingMessage, Visit AVisit) {
  // A multipartRelated child is replaced by the element children of its part children, and every
  // other element child is visited itself. The visitor receives the local name.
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
  // The text is split on any whitespace, so leading, trailing or repeated spaces produce no empty
  // words. For example, " a  b " gives {"a","b"}.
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

  // With a listed body, the body list wins, then headers, then attachments, and any other part is
  // unsent. Without a list, a part is body unless a header or content binds it. For example, with
  // parts="a" and a header binding "b", "a" is body, "b" is header and "c" is unsent.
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
    // Only the first soap:body carrying a parts attribute sets the list. A header counts only when
    // its message's local name matches this message's name by SameText.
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
  // This reads the xmlns or xmlns:prefix attribute of ANode itself through TreeView, not the
  // declarations of its ancestors.
  const std::string Name = APrefix.empty() ? std::string("xmlns") : "xmlns:" + std::string(APrefix);
  return std::string(TreeView(ANode, Name.c_str()));
}

}  // namespace

void TWSDLHelper::TransformOperation(pugi::xml_node AOperation, const TBindingOperations& ABinding,
                                     pugi::xml_node ANode) {
  const std::string_view Name = TreeView(AOperation, "name");
  SetAttr(ANode, "name", Name);
  // The binding operation may be null when the binding has no matching operation; then the SOAP
  // operation is null too.
  const pugi::xml_node BindingOperation = BindingOperationOf(ABinding, AOperation);
  const pugi::xml_node SoapOperation =
      BindingOperation ? FindChildNode(BindingOperation, "operation", "", "") : pugi::xml_node();
  SetAttr(ANode, "soapAction", TreeView(SoapOperation, "soapAction"));
  // The operation's style, else its binding's; document when neither says.
  std::string_view Style = TreeView(SoapOperation, "style");
  if (Style.empty()) Style = TreeView(FindChildNode(ABinding.Binding, "binding", "", ""), "style");

  // One header node is shared, so headers bound by the input and by the output are gathered in it.
  const pugi::xml_node Header = ANode.append_child("header");
  auto BindingChild = [&](std::string_view AName) {
    return BindingOperation ? FindChildNode(BindingOperation, AName, "", "") : pugi::xml_node();
  };
  // InputNode stays null when the operation has no input, and ReadOutputParts then finds no input
  // parameter to mark var.
  pugi::xml_node InputNode;
  if (const pugi::xml_node Input = FindChildNode(AOperation, "input", "", "")) {
    const pugi::xml_node BindingInput = BindingChild("input");
    InputNode = ANode.append_child("input");
    ReadHeaders(BindingInput, Header, false);
    // The rpc flag is true only for a style of exactly "rpc"; any other style is read as document.
    ReadInputParts({FindMessage(Input), BindingInput, Name, Style == "rpc"}, InputNode);
  }
  if (const pugi::xml_node Output = FindChildNode(AOperation, "output", "", "")) {
    const pugi::xml_node BindingOutput = BindingChild("output");
    const pugi::xml_node OutputNode = ANode.append_child("output");
    ReadHeaders(BindingOutput, Header, true);
    ReadOutputParts({FindMessage(Output), BindingOutput, Name, Style == "rpc"}, OutputNode, InputNode);
  }
}

// Each failed lookup, whether message, part, element or an untyped part, drops just that header
// without a warning.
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
    // For the output, a header whose name the input already added is not repeated.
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
  // An unprefixed type with no default namespace is read as XML Schema. For example, type="string"
  // maps as XmlSchemaNamespace plus "string".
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
  // A complex type is named by its __name and a simple type by its __type.
  auto TypeOf = [](pugi::xml_node N) {
    return TreeView(N, LocalName(N.name()) == "complexType" ? "__name" : "__type");
  };

  // Element path: the qualified lookup falls back to the first element of the local name. Type
  // stays "string" when the element is undeclared or untyped.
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
    // An anonymous type wins. Otherwise the named type is resolved through the element's own
    // namespace declarations, and types of a schema namespace get no node because they are built
    // in.
    R.Node = AnonymousTypeOf(R.Element);
    if (!R.Node) {
      const std::string_view Type = TreeView(R.Element, "type");
      const std::string Prefix = ExtractPrefix(Type);
      const std::string Namespace = TreeNamespaceUri(R.Element, Prefix);
      const std::string TypeLocal = ExtractLocalName(Type);
      R.Node = IsSchemaNamespace(Namespace) ? pugi::xml_node() : TypeNode(Namespace, TypeLocal);
      // anyType in a schema namespace or in no namespace marks the part untyped, since a string
      // cannot carry its content whole.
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
  // A part with neither element nor type passes a string and is reported as untyped.
  R.Type = "string";
  R.Untyped = "has no type";
  return R;
}

bool TWSDLHelper::Unwraps(const TMessageRead& ARead, pugi::xml_node APart, const TPartType& AType) {
  // Only a wrapper named as the operation is: the run-time writes the
  // wrapper element of an unwrapped call under the method's name.
  const pugi::xml_node C = AType.Node;
  // Unwrapping needs document style, an element part and a complex type. The element's name must
  // equal the operation's, and the operation name must already be a valid identifier.
  if (ARead.Rpc || !AType.Element || !C || !IsComplexType(C) ||
      TreeView(AType.Element, "name") != ARead.Operation ||
      ValidIdentifier(ARead.Operation) != ARead.Operation) {
    return false;
  }
  const pugi::xml_node M = C.first_child();
  // The type must hold exactly one child, and that child must be an element.
  if (!M || M.next_sibling() || LocalName(M.name()) != "element") return false;
  // Inherited members are the wrapper's as much as its own.
  const std::string_view Base = TreeView(C, "base");
  // A base counts only when it resolves or names a complex type of the tree, so a base of a
  // built-in type does not prevent unwrapping.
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
  // Only a complex type carrying elementFormDefault sets the form; otherwise the parameter gets no
  // form.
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
    // The check runs before roles are applied, so a header part's complex type is also marked. It
    // needs the binding input to have a header child whose part equals the type's __name.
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
      // A member whose MaxOccursValue is above one becomes an array parameter of its type.
      if (TreeAttribute(M, "maxOccurs") && MaxOccursValue(TreeView(M, "maxOccurs")) > 1) {
        Type = "array of " + Type;
      }
      Param = AddParam(ANode, TreeView(M, "name"), Type);
      SetForm(Param, T.Node);
      // The member's own form overrides the type's elementFormDefault that SetForm wrote just
      // before.
      if (TreeAttribute(M, "form")) SetAttr(Param, "form", TreeView(M, "form"));
    } else {
      // In rpc style each part is an accessor named after it; in document
      // style an element part is that element.
      const std::string Element = ExtractLocalName(TreeView(P, "element"));
      Param = AddParam(ANode, !ARead.Rpc && !Element.empty() ? Element : std::string(PartName), T.Type);
      SetForm(Param, T.Node);
    }
    // The part attribute records which message part a parameter came from; ReadOutputParts matches
    // input parameters by it.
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
    // Unlike the input side, the type is worked out only for body parts.
    const TPartType T = PartType(P);
    if (!T.Untyped.empty()) {
      WarnForOperation(P, ARead.Operation,
                       "part '" + std::string(PartName) + "' " + T.Untyped + "; it is returned as " + T.Type);
    }
    // A response wrapper whose only member repeats is an array of it; one
    // whose base declares content too stays a class of its base.
    const pugi::xml_node C = T.Node;
    // __array is set on the tree's type node itself, so every use of that type sees it.
    if (T.Element && C && IsComplexType(C) && HasOneChild(C) && !InheritsContent(C)) {
      const pugi::xml_node M = C.first_child();
      if (TreeAttribute(M, "maxOccurs") && MaxOccursValue(TreeView(M, "maxOccurs")) > 1) {
        SetAttr(C, "__array", "True");
      }
    }
    const std::string Element = ExtractLocalName(TreeView(P, "element"));
    const std::string Name = !ARead.Rpc && !Element.empty() ? Element : std::string(PartName);
    // The first body part added becomes the result and gets no mode.
    const bool Result = !ANode.first_child();
    const pugi::xml_node Param = AddParam(ANode, Name, T.Type);
    SetForm(Param, C);
    SetAttr(Param, "part", PartName);
    if (Result) continue;
    // Any part after the first is an out parameter; one the input passes
    // too (same part, same type) is a var parameter.
    SetAttr(Param, "mode", "out");
    // Each later part is marked var together with the first input parameter of the same part, name
    // and type that has no mode yet. For example, an input part "count" of Integer and a second
    // output part "count" of Integer both become var. A null AInput has no children, so nothing
    // matches.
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
