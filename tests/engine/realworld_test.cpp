// Service descriptions as real services publish them: descriptions imported
// by descriptions, SOAP namespaces declared below the root, and the warnings
// for what a unit leaves out.
#include "TestServer.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace tessel {
namespace {

// Path of the import command, run through a shell in the command-line test; it is quoted there in
// single quotes.
const std::string Bin = TESSEL_IMPORT_BIN;

std::string Definitions(std::string_view AAttributes, std::string_view ABody) {
  return std::string(R"(<?xml version="1.0"?>
<wsdl:definitions xmlns:wsdl="http://schemas.xmlsoap.org/wsdl/" )") +
         std::string(AAttributes) + ">\n" + std::string(ABody) + "\n</wsdl:definitions>\n";
}

// A root with the binding and the service only.
std::string BindingAndService(std::string_view AImport) {
  // The binding's type c:Quotes is in urn:contract, which nothing here declares, so a unit comes
  // out only if AImport brings the port type in. AImport goes first so that the wsdl:import is the
  // root's first child.
  return Definitions(
      R"(xmlns:soap="http://schemas.xmlsoap.org/wsdl/soap/" xmlns:tns="urn:root" xmlns:c="urn:contract" targetNamespace="urn:root")",
      std::string(AImport) + R"(
  <wsdl:binding name="B" type="c:Quotes">
    <soap:binding transport="http://schemas.xmlsoap.org/soap/http"/>
    <wsdl:operation name="Quote"><soap:operation soapAction="urn:contract/Quote"/></wsdl:operation>
  </wsdl:binding>
  <wsdl:service name="QuoteService">
    <wsdl:port name="QuotePort" binding="tns:B"><soap:address location="http://h/q"/></wsdl:port>
  </wsdl:service>)");
}

// Messages and types whose prefixes are declared on this document's root only.
std::string MessagesAndTypes(std::string_view AImport) {
  // The xsd and tns prefixes are declared on this root only, so copies of the types and messages
  // merged into another root must carry those declarations with them. The chain test checks this.
  return Definitions(
      R"(xmlns:xsd="http://www.w3.org/2001/XMLSchema" xmlns:tns="urn:contract" targetNamespace="urn:contract")",
      std::string(AImport) + R"(
  <wsdl:types>
    <xsd:schema targetNamespace="urn:contract" elementFormDefault="qualified">
      <xsd:element name="Quote"><xsd:complexType><xsd:sequence>
        <xsd:element name="Symbol" type="xsd:string"/>
      </xsd:sequence></xsd:complexType></xsd:element>
      <xsd:element name="QuoteResponse"><xsd:complexType><xsd:sequence>
        <xsd:element name="Price" type="xsd:double"/>
        <xsd:element name="Time" type="xsd:dateTime"/>
      </xsd:sequence></xsd:complexType></xsd:element>
    </xsd:schema>
  </wsdl:types>
  <wsdl:message name="QuoteIn"><wsdl:part name="p" element="tns:Quote"/></wsdl:message>
  <wsdl:message name="QuoteOut"><wsdl:part name="p" element="tns:QuoteResponse"/></wsdl:message>)");
}

// Its messages tns:QuoteIn and tns:QuoteOut come from MessagesAndTypes, so this document is
// complete only together with that one.
std::string PortType(std::string_view AImport) {
  return Definitions(R"(xmlns:tns="urn:contract" targetNamespace="urn:contract")",
                     std::string(AImport) + R"(
  <wsdl:portType name="Quotes">
    <wsdl:operation name="Quote">
      <wsdl:input message="tns:QuoteIn"/><wsdl:output message="tns:QuoteOut"/>
    </wsdl:operation>
  </wsdl:portType>)");
}

// The two leading spaces put the import at column 3. ALocation is relative and is resolved against
// the importing document, not the root: 'c.wsdl' in parts/b.wsdl means parts/c.wsdl.
std::string Import(std::string_view ALocation) {
  return std::string(R"(  <wsdl:import namespace="urn:contract" location=")") +
         std::string(ALocation) + "\"/>";
}

// One entry per child of the combined root: the element name, plus '=NAME' when it has a name
// attribute. pugixml gives an empty value for a missing attribute, so unnamed elements show only
// their tag.
std::vector<std::string> RootChildren(const TWSDLHelper& H) {
  std::vector<std::string> R;
  for (pugi::xml_node C : H.CombineXML()->document_element().children()) {
    R.push_back(C.name() + std::string(C.attribute("name") ? "=" : "") + C.attribute("name").value());
  }
  return R;
}

// LoadWSDL must already have run. Combine has to come before TransformSchemas, and both before the
// unit is written.
std::string Unit(TWSDLHelper& H) {
  H.Combine();
  H.TransformSchemas();
  std::ostringstream S;
  H.GeneratePasStream(S);
  return Lf(S.str());
}

// a imports parts/b, b imports c beside it, and c imports ../a, which closes the cycle back to the
// root.
TEST(DescriptionImports, AChainOfThreeWithACycleMergesEachDescriptionOnceInLoadOrder) {
  TempDir D;
  D.Write("a.wsdl", BindingAndService(Import("parts/b.wsdl")));
  D.Write("parts/b.wsdl", PortType(Import("c.wsdl")));
  D.Write("parts/c.wsdl", MessagesAndTypes(Import("../a.wsdl")));

  TWSDLHelper H;
  H.SetReproducible(true);
  H.LoadWSDL((D.Path() / "a.wsdl").string());
  // Three documents and not four: reaching a.wsdl again through c adds no second entry, so each
  // description is merged once.
  ASSERT_EQ(H.UriList().size(), 3u);
  const std::string Text = Unit(H);
  EXPECT_EQ(RootChildren(H),
            (std::vector<std::string>{"wsdl:import", "wsdl:types", "wsdl:message=QuoteIn",
                                      "wsdl:message=QuoteOut", "wsdl:portType=Quotes",
                                      "wsdl:binding=B", "wsdl:service=QuoteService"}));
  // The copies declare what their prefixes meant where they came from.
  const pugi::xml_node Root = H.CombineXML()->document_element();
  // Without its own declaration, tns in the copied message would resolve to the root's urn:root
  // and miss the messages' namespace.
  EXPECT_STREQ(Root.child("wsdl:message").attribute("xmlns:tns").value(), "urn:contract");
  // a.wsdl never declares xsd, so the copied schema needs the declaration from parts/c.wsdl to
  // read its types.
  EXPECT_STREQ(Root.child("wsdl:types").first_child().attribute("xmlns:xsd").value(),
               "http://www.w3.org/2001/XMLSchema");
  EXPECT_STREQ(Root.child("wsdl:portType").attribute("xmlns:tns").value(), "urn:contract");
  // wsdl is bound to the same namespace on the root, so no redundant declaration is added to the
  // copy.
  EXPECT_FALSE(Root.child("wsdl:portType").attribute("xmlns:wsdl"));  // the same where it stands
  // xsd:double is written as Double and xsd:dateTime as TDateTime.
  EXPECT_NE(Text.find("    Price: Double;\n    Time: TDateTime;\n"), std::string::npos) << Text;
  // The request wrapper Quote has the single member Symbol, so it is unwrapped into a parameter.
  // The response wrapper stays a class.
  EXPECT_NE(Text.find("    function Quote(Symbol: string): QuoteResponseField; stdcall;"),
            std::string::npos)
      << Text;
  // A cycle of imports is not something to warn about.
  EXPECT_TRUE(H.Warnings().empty());
}

// Each element goes after the last of its kind, else after the last of a kind
// that comes before it, in a root whose own order is mixed.
TEST(DescriptionImports, MergedElementsFollowTheLastOfTheirKind) {
  // Worked order. types has no kind in the root, so it follows the kind before it, the import. I1
  // follows R2, the last message, and I2 follows I1. PT finds no portType and follows I2, the last
  // message. S2 follows S, and B2 follows B, ahead of R2.
  TempDir D;
  D.Write("a.wsdl", Definitions("", Import("b.wsdl") + R"(<wsdl:message name="R1"/>
    <wsdl:binding name="B"/><wsdl:message name="R2"/><wsdl:service name="S"/>)"));
  // The imported order (service before binding) is not kept. Each element is placed only by the
  // root's own last element of its kind.
  D.Write("b.wsdl", Definitions("", R"(<wsdl:types><xs:schema xmlns:xs="urn:xs"/></wsdl:types>
    <wsdl:message name="I1"/><wsdl:portType name="PT"/><wsdl:message name="I2"/>
    <wsdl:service name="S2"/><wsdl:binding name="B2"/>)"));
  TWSDLHelper H;
  H.LoadWSDL((D.Path() / "a.wsdl").string());
  H.Combine();
  EXPECT_EQ(RootChildren(H),
            (std::vector<std::string>{"wsdl:import", "wsdl:types", "wsdl:message=R1",
                                      "wsdl:binding=B", "wsdl:binding=B2", "wsdl:message=R2",
                                      "wsdl:message=I1", "wsdl:message=I2", "wsdl:portType=PT",
                                      "wsdl:service=S", "wsdl:service=S2"}));
}

// types.wsdl lies under svc/contract/, and its relative 'porttype.wsdl' must resolve against that
// URL, not against root.wsdl's svc/.
TEST(DescriptionImports, AnImportOverHttpResolvesAgainstTheImportingDescription) {
  TempDir D;
  D.Write("svc/root.wsdl", BindingAndService(Import("contract/types.wsdl")));
  D.Write("svc/contract/types.wsdl", MessagesAndTypes(Import("porttype.wsdl")));
  D.Write("svc/contract/porttype.wsdl", PortType(""));
  // Serves the temporary directory over HTTP on the loopback address, so relative imports are
  // resolved as URLs and not as file paths.
  TestServer Server(TestServer::Options{D.Path().string(), "127.0.0.1", {}});

  TWSDLHelper H;
  H.LoadWSDL(Server.Url("/svc/root.wsdl"));
  const std::string Text = Unit(H);
  // The last document read is the one imported by the imported description, at its own directory's
  // URL.
  EXPECT_EQ(H.UriList().back()->URI, Server.Url("/svc/contract/porttype.wsdl"));
  EXPECT_NE(Text.find("    function Quote(Symbol: string): QuoteResponseField; stdcall;"),
            std::string::npos)
      << Text;
}

TEST(DescriptionImports, AMissingImportedDescriptionIsAnErrorNamingIt) {
  TempDir D;
  D.Write("root.wsdl", BindingAndService(Import("gone.wsdl")));
  TWSDLHelper H;
  try {
    H.LoadWSDL((D.Path() / "root.wsdl").string());
    // LoadWSDL must throw. Getting here means it accepted a missing import.
    FAIL() << "no error";
  } catch (const Exception& E) {
    EXPECT_EQ(std::string(E.what()), (D.Path() / "gone.wsdl").string() +
                                         ": file not found (imported by " +
                                         (D.Path() / "root.wsdl").string() + ":3:3)");
  }
}

// Each s: element is read in the namespace bound where it stands. The service declares s as SOAP
// 1.2, but P11's address redeclares s as SOAP 1.1. Other12 uses a different prefix x bound to SOAP
// 1.2.
TEST(SoapNamespaces, DeclaredOnTheBindingAndPortTheAddressNamespaceDecides) {
  TempDir D;
  D.Write("svc.wsdl", Definitions(R"(xmlns:tns="urn:root" targetNamespace="urn:root")", R"(
  <wsdl:types><xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema" targetNamespace="urn:root">
    <xs:element name="Ping"><xs:complexType><xs:sequence>
      <xs:element name="Text" type="xs:string"/>
    </xs:sequence></xs:complexType></xs:element>
  </xs:schema></wsdl:types>
  <wsdl:message name="PingIn"><wsdl:part name="p" element="tns:Ping"/></wsdl:message>
  <wsdl:portType name="PT"><wsdl:operation name="Ping"><wsdl:input message="tns:PingIn"/></wsdl:operation></wsdl:portType>
  <wsdl:binding name="B12" type="tns:PT" xmlns:s="http://schemas.xmlsoap.org/wsdl/soap12/">
    <s:binding transport="http://schemas.xmlsoap.org/soap/http"/>
  </wsdl:binding>
  <wsdl:binding name="B11" type="tns:PT" xmlns:s="http://schemas.xmlsoap.org/wsdl/soap/">
    <s:binding transport="http://schemas.xmlsoap.org/soap/http"/>
  </wsdl:binding>
  <wsdl:service name="S" xmlns:s="http://schemas.xmlsoap.org/wsdl/soap12/">
    <wsdl:port name="P12" binding="tns:B12"><s:address location="http://h/12"/></wsdl:port>
    <wsdl:port name="P11" binding="tns:B11">
      <s:address xmlns:s="http://schemas.xmlsoap.org/wsdl/soap/" location="http://h/11"/>
    </wsdl:port>
    <wsdl:port name="Other12" binding="tns:B12">
      <x:address xmlns:x="http://schemas.xmlsoap.org/wsdl/soap12/" location="http://h/x"/>
    </wsdl:port>
  </wsdl:service>)"));

  TWSDLHelper H;
  H.LoadWSDL((D.Path() / "svc.wsdl").string());
  const std::string Text = Unit(H);
  // Two ports have SOAP 1.2 addresses and one has a SOAP 1.1 address. SOAP 1.2 is the version
  // chosen.
  EXPECT_EQ(H.SelectedSoapVersion(), spvSoap12);
  std::vector<std::string> Ports;
  // Reads the ports kept in the intermediate tree under services/service.
  for (pugi::xml_node P : H.DelphiXML()->document_element().child("services").child("service").children("port")) {
    Ports.push_back(P.attribute("name").value());
  }
  // P11 is left out, although the s prefix on its enclosing service means SOAP 1.2: its address's
  // own namespace decides.
  EXPECT_EQ(Ports, (std::vector<std::string>{"P12", "Other12"}));
  // The getter function is named after the first port kept.
  EXPECT_NE(Text.find("function GetP12("), std::string::npos) << Text;
}

// Every kind of warning, with its exact text and position.
TEST(Warnings, OneWarningPerConstructLeftOutWithItsPosition) {
  TempDir D;
  const std::string Schema = R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:tns="urn:t" targetNamespace="urn:t">
  <xs:redefine schemaLocation="base.xsd"><xs:group name="Base"><xs:sequence><xs:group ref="tns:Base"/></xs:sequence></xs:group></xs:redefine>
  <xs:element name="Payment" type="xs:string"/>
  <xs:element name="Card" type="xs:string" substitutionGroup="tns:Payment"/>
  <xs:simpleType name="Codes"><xs:list itemType="xs:int"/></xs:simpleType>
  <xs:simpleType name="Either"><xs:union memberTypes="xs:int xs:date"/></xs:simpleType>
  <xs:group name="G"><xs:choice><xs:element name="A" type="xs:int"/></xs:choice></xs:group>
  <xs:complexType name="Order">
    <xs:sequence>
      <xs:element name="Pay">
        <xs:complexType><xs:choice>
          <xs:element name="Card" type="xs:string"/>
          <xs:element name="Invoice" type="xs:string"/>
        </xs:choice></xs:complexType>
      </xs:element>
      <xs:sequence><xs:element name="X" type="xs:int"/><xs:element name="Y" type="xs:int"/><xs:element name="Z" type="xs:int"/></xs:sequence>
      <xs:element ref="tns:Missing"/>
      <xs:group ref="tns:NoGroup"/>
      <xs:any/>
    </xs:sequence>
    <xs:attributeGroup ref="tns:NoAttributes"/>
    <xs:anyAttribute/>
  </xs:complexType>
  <xs:complexType name="Special"><xs:complexContent><xs:extension base="tns:Order">
    <xs:choice/>
  </xs:extension></xs:complexContent></xs:complexType>
</xs:schema>
)";
  D.Write("types/orders.xsd", Schema);
  D.Write("types/base.xsd", R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema" targetNamespace="urn:t">
  <xs:group name="Base"><xs:sequence><xs:element name="B" type="xs:int"/></xs:sequence></xs:group>
</xs:schema>
)");
  D.Write("svc.wsdl", Definitions(R"(xmlns:xs="http://www.w3.org/2001/XMLSchema")", R"(
  <wsdl:import namespace="urn:nowhere"/>
  <wsdl:import namespace="urn:page" location="page.html"/>
  <wsdl:types><xs:schema><xs:import namespace="urn:t" schemaLocation="types/orders.xsd"/></xs:schema></wsdl:types>)"));
  // Imported as a description, yet its root is neither definitions nor schema. It still yields one
  // warning at 1:1.
  D.Write("page.html", "<html><body>Not here</body></html>");

  TWSDLHelper H;
  H.LoadWSDL((D.Path() / "svc.wsdl").string());
  H.Combine();
  H.TransformSchemas();
  const std::string Svc = (D.Path() / "svc.wsdl").string();
  const std::string Orders = (D.Path() / "types/orders.xsd").string();
  const std::string Page = (D.Path() / "page.html").string();
  std::vector<std::string> Texts;
  for (const TWarning& W : H.Warnings()) Texts.push_back(W.ToString());
  // The expected order: the description's warning, then the page's, then the schema's in document
  // order.
  EXPECT_EQ(Texts, (std::vector<std::string>{
      Svc + ":4:3: warning: wsdl:import of 'urn:nowhere' without a location skipped; nothing is read for it",
      Page + ":1:1: warning: document imported as a service description is neither definitions nor schema; nothing of it is in the unit",
      Orders + ":4:3: warning: substitution group of 'tns:Payment' skipped; element 'Card' is not accepted in its place",
      Orders + ":5:31: warning: xs:list skipped; simple type 'Codes' is written as string",
      Orders + ":6:32: warning: xs:union skipped; simple type 'Either' is written as string",
      Orders + ":7:22: warning: xs:choice skipped; its element 'A' is not a field of group 'G'; --full-content declares them",
      Orders + ":11:25: warning: xs:choice skipped; its elements 'Card' and 'Invoice' are not fields of class OrderPayField; --full-content declares them",
      Orders + ":16:7: warning: xs:sequence skipped; its elements 'X', 'Y' and 'Z' are not fields of class Order; --full-content declares them",
      Orders + ":17:7: warning: xs:element reference 'tns:Missing' resolves to nothing; field 'Missing' of class Order is declared as string",
      Orders + ":18:7: warning: xs:group reference 'tns:NoGroup' resolves to nothing; its members are not fields of class Order",
      Orders + ":19:7: warning: xs:any skipped; class Order has no field for the elements it allows",
      Orders + ":21:5: warning: xs:attributeGroup reference 'tns:NoAttributes' resolves to nothing; its attributes are not fields of class Order",
      Orders + ":22:5: warning: xs:anyAttribute skipped; class Order has no field for the attributes it allows",
      Orders + ":25:5: warning: xs:choice skipped; its content is not part of class Special",
  }));
  // The class a warning names, for a front end that shows it in the unit.
  std::vector<std::string> Classes;
  // ClassName is empty for imports, substitution groups, simple types and groups. It is set only
  // where a class of the unit holds the left-out content, such as OrderPayField for the anonymous
  // type of element Pay.
  for (const TWarning& W : H.Warnings()) Classes.push_back(W.ClassName);
  EXPECT_EQ(Classes, (std::vector<std::string>{"", "", "", "", "", "", "OrderPayField", "Order", "Order",
                                               "Order", "Order", "Order", "Order", "Special"}));
}

// A redefinition the unit cannot carry out is warned about, and the type it
// names stays as first defined; a redefine of another namespace's document
// brings nothing in. (What can be carried out: golden case redefine.)
TEST(Warnings, RedefinitionsThatCannotBeCarriedOut) {
  // Item is redefined as a restriction of anyType, so it does not derive from the Item it
  // redefines. Missing extends a type base.xsd never declares. other.xsd's targetNamespace
  // urn:other differs from urn:r.
  TempDir D;
  D.Write("base.xsd", R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema" targetNamespace="urn:r">
  <xs:complexType name="Item"><xs:sequence><xs:element name="sku" type="xs:string"/></xs:sequence></xs:complexType>
</xs:schema>)");
  D.Write("other.xsd", R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema" targetNamespace="urn:other"/>)");
  D.Write("shop.xsd", R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:r="urn:r" targetNamespace="urn:r">
  <xs:redefine schemaLocation="base.xsd">
    <xs:complexType name="Item"><xs:complexContent><xs:restriction base="xs:anyType"/></xs:complexContent></xs:complexType>
    <xs:complexType name="Missing"><xs:complexContent><xs:extension base="r:Missing"/></xs:complexContent></xs:complexType>
  </xs:redefine>
  <xs:redefine schemaLocation="other.xsd"/>
  <xs:complexType name="Cart"><xs:sequence><xs:element name="item" type="r:Item"/></xs:sequence></xs:complexType>
</xs:schema>)");
  TWSDLHelper H;
  // A bare schema can be the root document too, without a description.
  H.LoadWSDL((D.Path() / "shop.xsd").string());
  const std::string Text = Unit(H);
  const std::string Shop = (D.Path() / "shop.xsd").string();
  std::vector<std::string> Texts;
  for (const TWarning& W : H.Warnings()) Texts.push_back(W.ToString());
  EXPECT_EQ(Texts, (std::vector<std::string>{
      Shop + ":3:5: warning: redefined complex type 'Item' does not derive from the type it redefines; the type is kept as first defined",
      Shop + ":4:5: warning: redefined complex type 'Missing' is declared by no schema of 'base.xsd'; the redefinition is not in the unit",
      Shop + ":6:3: warning: xs:redefine of 'other.xsd' skipped; that document was not read for this namespace, and what the redefine declares is not in the unit",
  }));
  // Item keeps its first definition, from base.xsd, with its sku field.
  EXPECT_NE(Text.find("    sku: string;\n  end;"), std::string::npos) << Text;
}

// A simple type the unit writes as string names the fields declared with it,
// so that a front end can show them.
TEST(Warnings, ASimpleTypesWarningNamesTheFieldsOfThatType) {
  // Codes is used by two elements and an attribute of Order, and by Other.More. Count uses xs:int
  // and is not listed. Unused is declared but used by no field.
  TempDir D;
  D.Write("codes.xsd", R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:c="urn:c" targetNamespace="urn:c">
  <xs:simpleType name="Codes"><xs:list itemType="xs:int"/></xs:simpleType>
  <xs:simpleType name="Unused"><xs:union memberTypes="xs:int xs:date"/></xs:simpleType>
  <xs:complexType name="Order"><xs:sequence>
    <xs:element name="Lines" type="c:Codes"/>
    <xs:element name="type" type="c:Codes"/>
    <xs:element name="Count" type="xs:int"/>
  </xs:sequence><xs:attribute name="tags" type="c:Codes"/></xs:complexType>
  <xs:complexType name="Other"><xs:sequence><xs:element name="More" type="Codes"/></xs:sequence></xs:complexType>
</xs:schema>)");
  TWSDLHelper H;
  H.LoadWSDL((D.Path() / "codes.xsd").string());
  H.Combine();
  H.TransformSchemas();
  std::vector<std::string> Found;
  for (const TWarning& W : H.Warnings()) {
    std::string Line = W.SimpleType + ":";
    // Each field is ClassName.FieldName, as the unit names it.
    for (const TWarning::TField& F : W.Fields) Line += " " + F.ClassName + "." + F.FieldName;
    Found.push_back(Line);
  }
  // The element named type is listed as type_, because type is a reserved word in Pascal. Order's
  // elements come before its attribute tags, and Other's field comes last. Unused has no fields,
  // so its entry ends at the colon.
  EXPECT_EQ(Found, (std::vector<std::string>{"Codes: Order.Lines Order.type_ Order.tags Other.More", "Unused:"}));
}

// Each case loads a different root and expects exactly one warning, placed in the document that
// holds the construct.
TEST(Warnings, ABareSchemaAndADescriptionsOwnSchemaPointIntoTheirDocuments) {
  TempDir D;
  D.Write("bare.xsd", "<?xml version=\"1.0\"?>\n<!-- types -->\n<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">\n"
                      "  <xs:complexType name=\"T\"><xs:choice/></xs:complexType>\n</xs:schema>\n");
  D.Write("contract.wsdl", Definitions(R"(xmlns:xs="http://www.w3.org/2001/XMLSchema")",
                                       "<wsdl:types><xs:schema>\n<xs:complexType name=\"U\"><xs:sequence><xs:any/></xs:sequence></xs:complexType>\n</xs:schema></wsdl:types>"));
  D.Write("root.wsdl", Definitions("", "\n" + Import("contract.wsdl")));
  // A file read in several pieces, one of which ends just after a line feed.
  std::string Long = "<?xml version=\"1.0\"?>\n<!--\n";
  while (Long.size() + 64 <= 256 * 1024) Long += std::string(63, 'p') + "\n";
  // Fills with q so that a line feed is the 262144th byte, the last of the first 256 KiB. The 5000
  // CRLF lines after it each count as one line, because a carriage return followed by a line feed
  // is one line break.
  Long += std::string(256 * 1024 - Long.size() - 1, 'q') + "\n";
  for (int I = 0; I < 5000; ++I) Long += "padding\r\n";
  Long += "-->\n<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">\n"
          "  <xs:complexType name=\"T\"><xs:choice/></xs:complexType>\n</xs:schema>\n";
  D.Write("long.xsd", Long);
  // Columns count characters, not bytes: "É" is two bytes and one column.
  D.Write("accents.xsd", "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">\n"
                         "<!--\u00c9\u00c9\u00c9--><xs:complexType name=\"T\"><xs:choice/></xs:complexType>\n</xs:schema>\n");
  // The complexType line is followed by two line feeds, its own and the one ending </xs:schema>.
  // So its line number is the total number of line feeds minus one.
  const std::size_t LongLine = static_cast<std::size_t>(std::count(Long.begin(), Long.end(), '\n')) - 1;
  const struct {
    std::string Root, Expected;
  } Cases[] = {
      {"bare.xsd", "bare.xsd:4:28: warning: xs:choice skipped; its content is not part of class T"},
      {"root.wsdl", "contract.wsdl:4:39: warning: xs:any skipped; class U has no field for the elements it allows"},
      {"long.xsd", "long.xsd:" + std::to_string(LongLine) + ":28: warning: xs:choice skipped; its content is not part of class T"},
      {"accents.xsd", "accents.xsd:2:36: warning: xs:choice skipped; its content is not part of class T"},
  };
  // Fresh helper per case, so warnings from one root never show up in the next.
  for (const auto& C : Cases) {
    TWSDLHelper H;
    H.LoadWSDL((D.Path() / C.Root).string());
    H.Combine();
    H.TransformSchemas();
    // Exactly one warning per root: neither the import nor the comments add any.
    ASSERT_EQ(H.Warnings().size(), 1u) << C.Root;
    // ToString prints the full document path, so the expected relative name gets the temporary
    // directory prepended.
    EXPECT_EQ(H.Warnings()[0].ToString(), (D.Path() / C.Expected).string()) << C.Root;
  }
}

// The command writes w.pas beside w.xsd in the working directory, and prints warnings on standard
// error in the same form as ToString.
TEST(Warnings, TheCommandLinePrintsThemOrFailsOnThem) {
  TempDir D;
  D.Write("w.xsd", R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema"><xs:complexType name="T"><xs:choice/></xs:complexType></xs:schema>)");
  const std::string Warning =
      (D.Path() / "w.xsd").string() + ":1:81: warning: xs:choice skipped; its content is not part of class T\n";
  const struct {
    std::string Args;
    int Status;
    std::string Err;
    bool Written;
  } Cases[] = {
      {"", 0, Warning, true},
      {"-q", 0, "", true},
      {"--warnings-as-errors", 1, Warning + "tessel-import: error: 1 warning and --warnings-as-errors: no unit written\n", false},
      {"-q --warnings-as-errors", 1, "tessel-import: error: 1 warning and --warnings-as-errors: no unit written\n", false},
  };
  for (const auto& C : Cases) {
    // Removed before each run, so the existence check sees only this run's output.
    std::filesystem::remove(D.Path() / "w.pas");
    std::string Err;
    // Runs in the temporary directory, so w.xsd and w.pas are relative to it. Only standard error
    // is captured, into Err.
    const int Status = RunCommand("cd '" + D.Path().string() + "' && '" + Bin + "' " + C.Args + " w.xsd",
                                  nullptr, &Err);
    EXPECT_EQ(Status, C.Status) << C.Args;
    EXPECT_EQ(Err, C.Err) << C.Args;
    EXPECT_EQ(std::filesystem::exists(D.Path() / "w.pas"), C.Written) << C.Args;
  }
}

// NetSuite's messages refer to the global elements of its core schema, which
// another document of the import declares (checked where the shared corpus is).
TEST(SharedCorpus, NetSuiteSessionResponseStatusIsDeclaredWithItsClass) {
  // A description from the shared corpus. Its messages refer to global elements of a core schema
  // that another imported document declares.
  const std::filesystem::path Wsdl =
      std::filesystem::path(TESSEL_SOURCE_DIR) / "../shared/corpus/netsuite/netsuite.wsdl";
  // Skipped and not failed when the corpus is not checked out beside the source tree.
  if (!std::filesystem::exists(Wsdl)) GTEST_SKIP() << "no shared corpus at " << Wsdl;
  const std::string Unit = Lf(ImportToText(Wsdl.string()));
  const auto Class = Unit.find("\n  SessionResponse = class\n");
  ASSERT_NE(Class, std::string::npos);
  // Takes the class from its header up to, but not including, the first '  end;' after it. Each
  // field is expected with the namespace of the element it references: status and wsRoleList are
  // in the core schema's namespace, and userId is in the messages namespace.
  EXPECT_EQ(Unit.substr(Class, Unit.find("  end;", Class) - Class),
            "\n  SessionResponse = class\n"
            "    [XmlElementAttribute('status',False,sfQualified,'urn:core_2023_2.platform.webservices.netsuite.com')]\n"
            "    status: Status;\n"
            "    [XmlElementAttribute('userId',False,sfQualified,'urn:messages_2023_2.platform.webservices.netsuite.com')]\n"
            "    userId: RecordRef;\n"
            "    [XmlElementAttribute('wsRoleList',False,sfQualified,'urn:core_2023_2.platform.webservices.netsuite.com')]\n"
            "    wsRoleList: WsRoleList;\n"
            "    destructor Destroy; override;\n");
  // The referenced element's type Status is declared as a class of its own.
  EXPECT_NE(Unit.find("\n  Status = class\n"), std::string::npos);
}

}  // namespace
}  // namespace tessel
