/*
 * Unit tests for the service-extraction step of TWSDLHelper. Each test builds a description as
 * text, and Fixture::Load parses it into the helper's combined document next to a schema-side
 * tree; TWSDLHelperTestAccess then reaches private state. A test then calls TransformServices
 * through Run, or DetectSoapVersions on its own, and checks the selected SOAP version, the
 * services node written into the tree, the warnings and the exception text. Load has to come
 * before either call, because it replaces both documents and the types node that extraction reads.
 */
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace tessel {
namespace {

constexpr const char* Soap11Ns = "http://schemas.xmlsoap.org/wsdl/soap/";
constexpr const char* Soap12Ns = "http://schemas.xmlsoap.org/wsdl/soap12/";

// A service description around AService; bindings B11 (SOAP 1.1) and B12
// (SOAP 1.2) both lead to port type PT with the operations of AOperations.
std::string Wsdl(const std::string& AService, const std::string& AOperations = "",
                 const std::string& AMessages = "", const std::string& ABindingOperations = "",
                 const std::string& ARootAttributes =
                     R"( xmlns:soap="http://schemas.xmlsoap.org/wsdl/soap/" xmlns:soap12="http://schemas.xmlsoap.org/wsdl/soap12/")",
                 const std::string& ATypes = R"(<types><schema targetNamespace="urn:t"/></types>)") {
  // The same ABindingOperations text goes into both B11 and B12, so the two bindings always
  // describe identical operations and differ only in the soap or soap12 binding element.
  // ARootAttributes must declare both prefixes, as the default does; a caller that replaces it
  // takes over that duty.
  return R"(<definitions xmlns="http://schemas.xmlsoap.org/wsdl/" xmlns:tns="urn:t" targetNamespace="urn:t")" +
         ARootAttributes + ">" + ATypes + AMessages + "<portType name=\"PT\">" + AOperations +
         "</portType>"
         R"(<binding name="B11" type="tns:PT"><soap:binding transport="http://schemas.xmlsoap.org/soap/http"/>)" +
         ABindingOperations +
         R"(</binding><binding name="B12" type="tns:PT"><soap12:binding transport="http://schemas.xmlsoap.org/soap/http"/>)" +
         ABindingOperations + "</binding>" + AService + "</definitions>";
}

// Port11 speaks SOAP 1.1 through B11, Port12 speaks SOAP 1.2 through B12, and PortBoth carries
// both kinds of address while its binding is the SOAP 1.1 one.
const std::string Port11 =
    R"(<port name="P11" binding="tns:B11"><soap:address location="http://h/11"/></port>)";
const std::string Port12 =
    R"(<port name="P12" binding="tns:B12"><soap12:address location="http://h/12"/></port>)";
const std::string PortBoth =
    R"(<port name="PBoth" binding="tns:B11"><soap:address location="http://h/a"/><soap12:address location="http://h/b"/></port>)";

// H is declared before A, and members are built in declaration order, so A is handed an H that is
// already constructed; swapping the two lines would give A an H that does not exist yet.
struct Fixture {
  TWSDLHelper H;
  TWSDLHelperTestAccess A{H};

  // Errors and warnings begin with this location, which is why the expected messages below start
  // with "test.wsdl".
  Fixture() { A.WsdlUri() = "test.wsdl"; }
  // Both documents are replaced on each call, so one Fixture can load several descriptions in
  // turn. Types becomes a null node when the root has no types child.
  void Load(const std::string& AWsdl, const std::string& ATree = "<ROOT/>") {
    A.CombineXMLField() = std::make_unique<pugi::xml_document>();
    ParseXmlBytes(*A.CombineXMLField(), AWsdl, "test.wsdl");
    A.Types() = A.CombineXMLField()->document_element().child("types");
    A.DelphiXMLField() = std::make_unique<pugi::xml_document>();
    ParseXmlBytes(*A.DelphiXMLField(), ATree, "tree.xml");
  }
  // The four line buffers are thrown away; these tests judge extraction only by the tree, the
  // selected version and the warnings.
  void Run() {
    TLineBuffer I, M, N, F;
    A.TransformServices(I, M, N, F);
  }
  pugi::xml_node Tree() const { return H.DelphiXML()->document_element(); }
  pugi::xml_node Services() const { return Tree().child("services"); }
  std::string ServicesText() const { return TreeText(Services()); }
  // Only Exception is caught. Any other exception type escapes and fails the test instead of being
  // turned into text.
  std::string ErrorOf(const std::string& AWsdl) {
    Load(AWsdl);
    try {
      Run();
    } catch (const Exception& E) {
      return E.what();
    }
    return "(no error)";
  }
};

TEST(ServiceExtraction, SoapVersionSelection) {
  struct Case {
    const char* What;
    std::string Ports;
    TSoapProtocolVersion User;
    TSoapProtocolVersion Selected;
    // pugixml gives "" for an attribute of a missing node, so an empty name here also stands for
    // no port kept at all.
    const char* FirstPort;  // name of the only port kept in the tree
  } Cases[] = {
      {"1.1 port first", Port11 + Port12, spvSoap12, spvSoap11, "P11"},
      {"1.2 port first", Port12 + Port11, spvSoap11, spvSoap12, "P12"},
      {"both addresses, no choice", PortBoth, spvNone, spvSoap11, "PBoth"},
      {"both addresses, user 1.2", PortBoth, spvSoap12, spvSoap12, ""},
      {"both addresses, user 1.1", PortBoth, spvSoap11, spvSoap11, "PBoth"},
  };
  // A fresh Fixture per case keeps the user's version choice and the tree of one case from
  // carrying into the next.
  for (const Case& C : Cases) {
    Fixture X;
    X.Load(Wsdl("<service name=\"S\">" + C.Ports + "</service>"));
    X.H.SetUserSoapVersion(C.User);
    X.Run();
    // When the service's first port names one version, that version wins over the user's choice,
    // as the first two cases show. The choice counts only for a port that carries both addresses.
    EXPECT_EQ(X.H.SelectedSoapVersion(), C.Selected) << C.What;
    const pugi::xml_node Service = X.Services().child("service");
    EXPECT_STREQ(Service.child("port").attribute("name").value(), C.FirstPort) << C.What;
    // Whatever is selected, at most one port stays in the service node.
    EXPECT_FALSE(Service.child("port").next_sibling("port")) << C.What;
  }
}

TEST(ServiceExtraction, DetectionReadsRootPrefixesAndFirstPort) {
  Fixture X;
  // The prefixes come from any root attribute; the default declaration gives "xmlns".
  X.Load(R"(<definitions xmlns="http://schemas.xmlsoap.org/wsdl/soap12/" xmlns:s="http://schemas.xmlsoap.org/wsdl/soap/" other="http://schemas.xmlsoap.org/wsdl/soap/">
      <service name="S"><port name="P" binding="B"><address xmlns="http://schemas.xmlsoap.org/wsdl/soap12/"/><s:address/></port></service></definitions>)");
  // Called directly, without Run, so only the detection state is inspected.
  X.A.DetectSoapVersions();
  // The SOAP 1.1 prefix is found on the plain attribute "other" even though that is no namespace
  // declaration; the attribute's name is what counts.
  EXPECT_EQ(X.A.Soap11Pre(), "other");
  EXPECT_EQ(X.A.Soap12Pre(), "xmlns");
  EXPECT_EQ(X.A.SupportedSoapVersions(), 6);
  // The first port carries both addresses and no version was chosen, so SOAP 1.1 is selected, as
  // in the PortBoth case above.
  EXPECT_EQ(X.H.SelectedSoapVersion(), spvSoap11);

  // The first port with a SOAP address counts: one without an address (or
  // with an HTTP one) before it says nothing.
  X.Load(Wsdl("<service name=\"S\"><port name=\"Plain\" binding=\"tns:B11\"/></service>"
              "<service name=\"T\">" + Port12 + Port11 + "</service>"));
  // Service S's port has no address and is passed over; the first port of T is the 1.2 one, so 1.2
  // is selected.
  X.A.DetectSoapVersions();
  EXPECT_EQ(X.A.SupportedSoapVersions(), 4);
  EXPECT_EQ(X.H.SelectedSoapVersion(), spvSoap12);

  // No SOAP port at all: the bindings' versions (the user's choice when
  // both), else SOAP 1.1 for port types alone, else none.
  X.Load(Wsdl(""));
  // Wsdl("") has no service but has both bindings, so the user's 1.2 is the one taken.
  X.H.SetUserSoapVersion(spvSoap12);
  X.A.DetectSoapVersions();
  EXPECT_EQ(X.H.SelectedSoapVersion(), spvSoap12);
  X.Load(R"(<definitions><portType name="PT"/></definitions>)");
  X.A.DetectSoapVersions();
  EXPECT_EQ(X.H.SelectedSoapVersion(), spvSoap11);
  // Neither a binding nor a port type: detection itself raises no error and leaves the version at
  // none.
  X.Load(R"(<definitions><message name="M"/></definitions>)");
  X.A.DetectSoapVersions();
  EXPECT_EQ(X.H.SelectedSoapVersion(), spvNone);
}

// A description whose services offer nothing to call, and that has no
// other SOAP binding or port type either: the first problem, naming the
// document and the missing declaration's qualified name.
TEST(ServiceExtraction, ErrorMessages) {
  // One Fixture serves every case, because ErrorOf reloads before each run.
  Fixture X;
  // Three cases below share this message: a port with only an HTTP address, a description with no
  // service at all, and a port under a schema root rather than definitions.
  const std::string NoSoap = "test.wsdl: Soap Version Error: no port of a service has a SOAP 1.1 or "
                             "1.2 address, and the description has no SOAP binding and no port type "
                             "to make an interface of";
  const std::string Http =
      R"(<service name="S"><port name="P" binding="tns:B"><http:address xmlns:http="http://schemas.xmlsoap.org/wsdl/http/" location="x"/></port></service>)";
  const std::string Root = R"(<definitions xmlns:soap="http://schemas.xmlsoap.org/wsdl/soap/" xmlns:t="urn:t" targetNamespace="urn:t">)";
  // Each message is compared in full, including the trailing space and the spacing around the
  // colon after "Port type not found". Any change to the helper's wording has to be made here too.
  const std::pair<std::string, std::string> Cases[] = {
      {Root + Http + "</definitions>", NoSoap},
      {Root + "<types/></definitions>", NoSoap},
      {"<schema><service name=\"S\">" + Port11 + "</service></schema>", NoSoap},
      {Root + R"(<service name="S"><port name="P" binding="t:Nope"><soap:address location="x"/></port></service></definitions>)",
       "test.wsdl: Binding not found: {urn:t}Nope"},
      {Root + R"(<binding name="B" type="t:PT"><operation name="x"/></binding>
         <service name="S"><port name="P" binding="t:B"><soap:address location="x"/></port></service></definitions>)",
       "test.wsdl: Can not detected transport for binding: {urn:t}B "},
      {Root + R"(<binding name="B" type="t:Missing"><soap:binding/></binding>
         <service name="S"><port name="P" binding="t:B"><soap:address location="x"/></port></service></definitions>)",
       "test.wsdl: Port type not found :{urn:t}Missing"},
      {Root + R"(<binding name="B"><soap:binding/></binding>
         <service name="S"><port name="P" binding="t:B"><soap:address location="x"/></port></service></definitions>)",
       "test.wsdl: Port type not found :(binding {urn:t}B names none)"},
  };
  for (const auto& [Description, Error] : Cases) {
    EXPECT_EQ(X.ErrorOf(Description), Error) << Description;
  }
}

// Where no service offers a SOAP port that can be called, the interfaces
// come from the SOAP bindings of the version spoken, else from the port
// types, without an address; ports left out are warned about.
TEST(ServiceExtraction, InterfacesWithoutAService) {
  struct Case {
    const char* What;
    std::string Description;
    TSoapProtocolVersion User;
    // Each entry is name/binding/type, joined by spaces. For port types alone the binding is
    // empty, which gives "PT//PT".
    const char* Ports;  // name, binding and type of each port node
    std::vector<std::string> Warnings;
  };
  // The only port names a binding that is not declared.
  const std::string Broken =
      R"(<service name="S"><port name="P" binding="tns:Nope"><soap:address location="x"/></port></service>)";
  // PT has only an HTTP binding and Other has none, and no SOAP prefix is declared, so the only
  // way left is to build interfaces from the port types.
  const std::string HttpOnly = R"(<definitions xmlns="http://schemas.xmlsoap.org/wsdl/" xmlns:tns="urn:t" targetNamespace="urn:t">)"
                               R"(<portType name="PT"/><portType name="Other"/>)"
                               R"(<binding name="H" type="tns:PT"><http:binding xmlns:http="http://schemas.xmlsoap.org/wsdl/http/"/></binding>)"
                               R"(</definitions>)";
  const Case Cases[] = {
      {"no service, both versions", Wsdl(""), spvNone, "B11/B11/PT", {}},
      {"no service, user's 1.2", Wsdl(""), spvSoap12, "B12/B12/PT", {}},
      {"the only port names no binding", Wsdl(Broken), spvNone, "B11/B11/PT",
       {"test.wsdl:0:0: warning: Binding not found: {urn:t}Nope; port P is left out"}},
      {"port types alone", HttpOnly, spvNone, "PT//PT Other//Other",
       {"test.wsdl:0:0: warning: port type {urn:t}PT has no SOAP binding: its interface follows the port "
        "type as document/literal, with no SOAP action and no address",
        "test.wsdl:0:0: warning: port type {urn:t}Other has no SOAP binding: its interface follows the "
        "port type as document/literal, with no SOAP action and no address"}},
  };
  for (const Case& C : Cases) {
    Fixture X;
    X.Load(C.Description);
    X.H.SetUserSoapVersion(C.User);
    X.Run();
    std::string Ports;
    for (pugi::xml_node S : X.Services().children("service")) {
      const pugi::xml_node P = S.child("port");
      // A service whose single port was left out keeps no port child, and it adds nothing to
      // Ports.
      if (!P) continue;  // the service whose port was left out
      // Interfaces built without a usable service get neither a service name nor an address.
      EXPECT_STREQ(S.attribute("name").value(), "") << C.What;
      EXPECT_STREQ(P.attribute("location").value(), "") << C.What;
      if (!Ports.empty()) Ports += " ";
      Ports += std::string(P.attribute("name").value()) + "/" + P.attribute("binding").value() + "/" +
               P.attribute("type").value();
    }
    EXPECT_EQ(Ports, C.Ports) << C.What;
    std::vector<std::string> Warnings;
    // Warnings with no position in the source print as 0:0.
    for (const TWarning& W : X.H.Warnings()) Warnings.push_back(W.ToString());
    EXPECT_EQ(Warnings, C.Warnings) << C.What;
  }

  // A port left out while another one works: that one's interface, and a warning.
  Fixture X;
  // Gone names a missing binding while P11 works: the service keeps P11, and Gone's loss leaves
  // exactly one warning.
  X.Load(Wsdl("<service name=\"S\">" +
              std::string(R"(<port name="Gone" binding="tns:Nope"><soap:address location="x"/></port>)") +
              Port11 + "</service>"));
  X.Run();
  EXPECT_STREQ(X.Services().child("service").child("port").attribute("name").value(), "P11");
  EXPECT_EQ(X.H.Warnings().size(), 1u);
}

TEST(ServiceExtraction, BareSchemaGivesEmptyServices) {
  Fixture X;
  X.Load("<definitions><types><schema/></types></definitions>");
  // The input is marked as a bare schema. The services node comes out hidden and empty with no
  // target namespace, while SOAP 1.1 is still the selected version.
  X.A.FileType() = ftXSD;
  X.Run();
  EXPECT_EQ(X.H.SelectedSoapVersion(), spvSoap11);
  EXPECT_EQ(X.ServicesText(), R"(<services __hidden="true" targetNamespace=""/>)");
}

TEST(ServiceExtraction, PortsFollowAddressPrefixAndElementFormMajority) {
  struct Case {
    const char* Schemas;
    const char* Form;
  } Cases[] = {
      {R"(<schema elementFormDefault="qualified"/><schema elementFormDefault="qualified"/><schema/>)",
       "qualified"},
      {R"(<schema elementFormDefault="qualified"/><schema elementFormDefault="unqualified"/>)",
       "unqualified"},
      {R"(<schema elementFormDefault="Qualified"/>)", "unqualified"},
      {"", "unqualified"},
  };
  // The element form follows the majority of the schemas' elementFormDefault values. Two
  // "qualified" against one without the attribute gives qualified; a one-to-one tie gives
  // unqualified; "Qualified" with a capital does not count as qualified; no schema at all gives
  // unqualified.
  for (const Case& C : Cases) {
    Fixture X;
    // The second port's address uses another prefix for the same namespace: skipped.
    X.Load(Wsdl(R"(<service name="S">)" + Port11 +
                    R"(<port name="Other" binding="tns:B11"><s2:address xmlns:s2="http://schemas.xmlsoap.org/wsdl/soap/" location="y"/></port></service>)",
                "", "", "",
                R"( xmlns:soap="http://schemas.xmlsoap.org/wsdl/soap/" xmlns:soap12="http://schemas.xmlsoap.org/wsdl/soap12/")",
                std::string("<types>") + C.Schemas + "</types>"));
    X.Run();
    // Only P11 appears: the Other port's address uses the prefix s2, not the prefix detected on
    // the root, so it is skipped.
    EXPECT_EQ(X.ServicesText(),
              std::string(R"(<services __hidden="true" targetNamespace="urn:t"><service name="S" __name="S" __hidden="true">)"
                          R"(<port name="P11" location="http://h/11" binding="B11" elementFormDefault=")") +
                  C.Form + R"(" type="PT"/></service></services>)")
        << C.Schemas;
  }
}

// The annotated tree of the schema side, as type finalization leaves it.
const char* const OperationTree = R"(<ROOT>
  <element name="Get" type="GetField" __name="Get" __type="GetField" __isobject="True"/>
  <complexType name="GetField" elementFormDefault="qualified" __name="GetField" __type="">
    <element name="city" type="xs:string" form="unqualified" __name="city" __type="string"/>
  </complexType>
  <element name="Pair" type="PairField" __name="Pair" __type="PairField" __isobject="True"/>
  <complexType name="PairField" elementFormDefault="qualified" __name="PairField" __type="">
    <element name="a" type="xs:string" __name="a" __type="string"/>
    <element name="b" type="xs:int" __name="b" __type="integer"/>
  </complexType>
  <element name="GetResponse" type="tns:GetResponseField" __name="GetResponse" __type="GetResponseField" __isobject="True"/>
  <complexType name="GetResponseField" __name="GetResponseField" __type="">
    <element name="item" type="xs:string" maxOccurs="unbounded" __name="item" __type="string"/>
  </complexType>
  <element name="Auth" type="Auth" __name="Auth" __type="Auth" __isobject="True"/>
  <complexType name="Auth" __name="Auth" __type="">
    <element name="user" type="xs:string" __name="user" __type="string"/>
  </complexType>
  <element name="Trace" type="Trace" __name="Trace" __type="Trace" __isobject="True"/>
  <complexType name="Trace" __name="Trace" __type=""><element name="id" __name="id" __type="string"/></complexType>
  <simpleType name="Code" __name="Code" __type="string"/>
  <element name="Flag" type="xs:boolean" nillable="true" __name="Flag" __type="Nullable&lt;Boolean&gt;"/>
</ROOT>)";

// Messages for the operations below. GetIn has a wrapper part and a second element part. RpcIn has
// type parts, one of them without any type. AuthHeader supplies the header parts that the binding
// names.
const char* const OperationMessages = R"(
  <message name="GetIn"><documentation>first</documentation><part name="parameters" element="tns:Get"/><part name="auth" element="tns:Auth"/></message>
  <message name="GetOut"><part name="parameters" element="tns:GetResponse"/></message>
  <message name="PairIn"><part name="parameters" element="tns:Pair"/></message>
  <message name="RpcIn"><part name="city" type="xs:string"/><part name="code" type="tns:Code"/><part name="odd"/></message>
  <message name="RpcOut"><part name="Flag" type="tns:Flag"/></message>
  <message name="AuthHeader"><part name="Auth" element="tns:Auth"/><part name="Trace" element="tns:Trace"/></message>)";

TEST(ServiceExtraction, OperationsParamsAndHeaders) {
  Fixture X;
  // The binding operation is named "get" while the port type's is "Get", yet the expected output
  // gives Get its SOAP action. Rpc's input names no message, and Lost names a message that does
  // not exist.
  X.Load(Wsdl("<service name=\"S\">" + Port11 + "</service>",
              R"(<documentation>ops</documentation>
                 <operation name="Get"><input message="tns:GetIn"/><output message="tns:GetOut"/></operation>
                 <operation name="Pair"><input message="tns:PairIn"/></operation>
                 <operation name="Rpc"><input name="RpcIn"/><output message="tns:RpcOut"/></operation>
                 <operation name="Lost"><input message="tns:Nowhere"/></operation>)",
              OperationMessages,
              R"(<operation name="get"><soap:operation soapAction="urn:t/Get"/>
                   <input><soap:header message="tns:AuthHeader" part="auth"/><soap:header message="tns:AuthHeader" part="Missing"/><soap:body/></input>
                   <output><soap:header message="tns:AuthHeader" part="Auth"/><soap:header message="tns:AuthHeader" part="Trace"/></output></operation>
                 <operation name="Rpc"/>)"),
         OperationTree);
  // The tree passed to Load stands in for finalized schema types, which the parameters take their
  // type names and forms from.
  X.Run();
  // Get's wrapper is named as the operation and has one member: unwrapped.
  // Its other part is no header of this message, so a parameter too. Rpc's
  // binding states no style: document, its type parts named after the parts;
  // a part without a type is a string.
  const char* const Expected =
      R"(<port name="P11" location="http://h/11" binding="B11" elementFormDefault="unqualified" type="PT">)"
      R"(<operation name="Get" soapAction="urn:t/Get">)"
      R"(<header><param name="Auth" type="Auth"/><param name="Trace" type="Trace"/></header>)"
      R"(<input><param name="city" type="string" form="unqualified" part="parameters"/><param name="Auth" type="Auth" part="auth"/></input>)"
      R"(<output><param name="GetResponse" type="GetResponseField" part="parameters"/></output></operation>)"
      R"(<operation name="Pair" soapAction=""><header/>)"
      R"(<input><param name="Pair" type="PairField" form="qualified" part="parameters"/></input></operation>)"
      R"(<operation name="Rpc" soapAction=""><header/>)"
      R"(<input><param name="city" type="string" part="city"/><param name="code" type="string" part="code"/><param name="odd" type="string" part="odd"/></input>)"
      R"(<output><param name="Flag" type="string" part="Flag"/></output></operation>)"
      R"(<operation name="Lost" soapAction=""><header/><input/></operation></port>)";
  // Lost keeps an empty input because its message is missing. Pair has no output because its
  // port-type operation declares none.
  EXPECT_EQ(TreeText(X.Services().child("service").child("port")), Expected);

  // The input header's part names the class: it becomes a header type. The
  // response wrapper whose one member repeats becomes an array type.
  EXPECT_STREQ(X.Tree().find_child_by_attribute("complexType", "name", "Auth").attribute("__header").value(), "true");
  // Trace appears only in the output headers and is not marked.
  EXPECT_FALSE(X.Tree().find_child_by_attribute("complexType", "name", "Trace").attribute("__header"));
  // GetResponseField's single member "item" has maxOccurs="unbounded", so it is marked as an
  // array.
  EXPECT_STREQ(X.Tree().find_child_by_attribute("complexType", "name", "GetResponseField").attribute("__array").value(), "True");
  // GetField's single member does not repeat, so it is unwrapped into parameters rather than made
  // an array.
  EXPECT_FALSE(X.Tree().find_child_by_attribute("complexType", "name", "GetField").attribute("__array"));
}

}  // namespace
}  // namespace tessel
