#include "TreeFixture.h"

#include <gtest/gtest.h>

namespace tessel {
namespace {

struct TFormCase {
  const char* Form;
  const char* Body;
  const char* Tree;
};

// One row per common schema form.
TEST(Transformation, CommonSchemaForms) {
  const TFormCase Cases[] = {
      {"sequence of elements",
       R"(<xs:complexType name="Order"><xs:sequence>
            <xs:element name="id" type="xs:int"/>
            <xs:element name="item" type="xs:string" maxOccurs="unbounded"/>
          </xs:sequence></xs:complexType>)",
       R"(<complexType name="Order" __name="Order" __type="">)"
       R"(<element name="id" type="xs:int" __name="id" __type="integer"/>)"
       R"(<element name="item" type="xs:string" maxOccurs="unbounded" __name="item" __type="string"/>)"
       R"(</complexType>)"},
      {"complex-content extension, base declared later",
       R"(<xs:complexType name="Derived"><xs:complexContent><xs:extension base="tns:Base">
            <xs:sequence><xs:element name="Id" type="xs:int"/><xs:element name="extra" type="xs:string"/></xs:sequence>
          </xs:extension></xs:complexContent></xs:complexType>
          <xs:complexType name="Base"><xs:sequence><xs:element name="id" type="xs:int"/></xs:sequence></xs:complexType>)",
       R"(<complexType name="Base" __name="Base" __type="">)"
       R"(<element name="id" type="xs:int" __name="id" __type="integer"/></complexType>)"
       R"(<complexType name="Derived" base="Base" __basefrom="extension" __name="Derived" __type="" __base="Base">)"
       R"(<element name="Id" type="xs:int" __name="Id" __type="integer" __fieldexists="true"/>)"
       R"(<element name="extra" type="xs:string" __name="extra" __type="string"/></complexType>)"},
      {"simple-content extension",
       R"(<xs:complexType name="Price"><xs:simpleContent><xs:extension base="xs:decimal">
            <xs:attribute name="currency" type="xs:string"/>
          </xs:extension></xs:simpleContent></xs:complexType>)",
       R"(<complexType name="Price" __name="Price" __type="">)"
       R"(<attribute name="Value" type="xs:decimal" __textnode="Value" __name="Value" __type="Extended"/>)"
       R"(<attribute name="currency" type="xs:string" __name="currency" __type="string"/></complexType>)"},
      {"simple type restriction",
       R"(<xs:simpleType name="Color"><xs:restriction base="xs:string">
            <xs:enumeration value="red"/><xs:enumeration value="blue"/>
          </xs:restriction></xs:simpleType>)",
       R"(<simpleType name="Color" base="xs:string" __basefrom="restriction" __name="Color" __type="string"/>)"},
      {"element with an anonymous complex type",
       R"(<xs:element name="GetQuote"><xs:complexType><xs:sequence>
            <xs:element name="symbol" type="xs:string"/>
          </xs:sequence></xs:complexType></xs:element>)",
       R"(<element name="GetQuote" type="GetQuoteField" __name="GetQuote" __type="GetQuoteField" __isobject="True"/>)"
       R"(<complexType name="GetQuoteField" __name="GetQuoteField" __type="">)"
       R"(<element name="symbol" type="xs:string" __name="symbol" __type="string"/></complexType>)"},
      {"element of a named complex type",
       R"(<xs:complexType name="Order"/><xs:element name="order" type="tns:Order"/>)",
       R"(<complexType name="Order" __name="Order" __type=""/>)"
       R"(<element name="order" type="tns:Order" __name="order" __type="Order" __isobject="True"/>)"},
      {"attribute group referenced later",
       R"(<xs:attributeGroup name="AG"><xs:attribute name="lang" type="xs:language"/></xs:attributeGroup>
          <xs:complexType name="T"><xs:attributeGroup ref="AG"/></xs:complexType>)",
       R"(<attributeGroup name="AG" __name="AG" __type="string">)"
       R"(<attribute name="lang" type="xs:language"/></attributeGroup>)"
       R"(<complexType name="T" ref="AG" __name="T" __type="">)"
       R"(<attribute name="lang" type="xs:language" __name="lang" __type="string"/></complexType>)"},
      {"model group referenced from a sequence",
       R"(<xs:group name="G"><xs:sequence><xs:element name="g" type="xs:int"/></xs:sequence></xs:group>
          <xs:complexType name="T"><xs:sequence>
            <xs:element name="a" type="xs:string"/><xs:group ref="tns:G"/><xs:element name="z" type="xs:string"/>
          </xs:sequence></xs:complexType>)",
       R"(<group __groupname="G" __name="" __type="string"><element name="g" type="xs:int"/></group>)"
       R"(<complexType name="T" ref="tns:G" __name="T" __type="">)"
       R"(<element name="a" type="xs:string" __name="a" __type="string"/>)"
       R"(<element name="g" type="xs:int" __name="g" __type="integer"/>)"
       R"(<element name="z" type="xs:string" __name="z" __type="string"/></complexType>)"},
  };
  for (const TFormCase& C : Cases) {
    TempDir D;
    TWSDLHelper Local;
    EXPECT_EQ(ShortTree(BuildTree(Local, D, Schema(C.Body))), C.Tree) << C.Form;
  }
}


TEST_F(TreeTest, EmptyTypesGiveAnEmptyRoot) {
  EXPECT_EQ(TreeText(Build("")), "<ROOT/>");
}

// Every node starts with the attributes of definitions, types and its own
// schema, in that order; its own attributes replace inherited ones in place.
TEST_F(TreeTest, NodesInheritTheAttributesOfTheirOwnSchema) {
  const pugi::xml_node Root = Build(
      R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:a="urn:a" targetNamespace="urn:one" elementFormDefault="qualified">
           <xs:complexType name="A"/></xs:schema>
         <xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema" targetNamespace="urn:two">
           <xs:group name="G"/></xs:schema>)",
      R"( name="Svc" xmlns:d="urn:d")");
  EXPECT_EQ(TreeText(Root.first_child()),
            R"(<complexType xmlns="http://schemas.xmlsoap.org/wsdl/" name="A" xmlns:d="urn:d" )"
            R"(xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:a="urn:a" targetNamespace="urn:one" )"
            R"(elementFormDefault="qualified" __name="A" __type=""/>)");
  EXPECT_EQ(TreeText(Root.last_child()),
            R"(<group xmlns="http://schemas.xmlsoap.org/wsdl/" name="Svc" xmlns:d="urn:d" )"
            R"(xmlns:xs="http://www.w3.org/2001/XMLSchema" targetNamespace="urn:two" )"
            R"(__groupname="G" __name="Svc" __type="string"/>)");
}

TEST_F(TreeTest, ImportedNamespacesAreDeclaredOnceWithUniquePrefixes) {
  Dir.Write("other.xsd", R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema"/>)");
  const std::string Types =
      Schema(R"(<xs:import namespace="urn:a:orders"/><xs:import namespace="urn:b:orderlines"/>)"
             R"(<xs:import namespace="urn:z:located" schemaLocation="other.xsd"/>)") +
      Schema(R"(<xs:import namespace="urn:a:orders"/><xs:import namespace="urn:c:ordinal"/>)"
             R"(<xs:import namespace="urn:d:"/>)");
  pugi::xml_node Root = Build(Types);
  Root.remove_children();
  EXPECT_EQ(TreeText(Root), R"(<ROOT xmlns:ord="urn:a:orders" xmlns:ord1="urn:b:orderlines" )"
                            R"(xmlns:ord2="urn:c:ordinal" xmlns="urn:d:"/>)");
  using E = TNameValueList::Entry;
  EXPECT_EQ(A.NamespaceList().Entries(),
            (std::vector<E>{{"urn:a:orders", "ord"}, {"urn:b:orderlines", "ord1"},
                            {"urn:c:ordinal", "ord2"}}));

  // A second run finds the prefixes taken by the entries of the first.
  H.TransformSchemas();
  EXPECT_EQ(H.DelphiXML()->document_element().first_attribute().name(), std::string("xmlns:ord3"));
  EXPECT_EQ(A.NamespaceList().Value("urn:a:orders"), "ord3");
}

// A namespace written again in other letter case takes over the entry of the
// first: the prefix that entry had is free again, for the next import that
// wants it, and its declaration on ROOT is then replaced in place.
TEST_F(TreeTest, APrefixGivenUpIsTakenByTheNextImport) {
  pugi::xml_node Root = Build(Schema(
      R"(<xs:import namespace="urn:1:orders"/><xs:import namespace="urn:2:orders"/>)"
      R"(<xs:import namespace="urn:3:orders"/><xs:import namespace="URN:2:ORDERS"/>)"
      R"(<xs:import namespace="urn:4:orders"/><xs:import namespace="urn:5:orders"/>)"));
  Root.remove_children();
  EXPECT_EQ(TreeText(Root), R"(<ROOT xmlns:ord="urn:1:orders" xmlns:ord1="urn:4:orders" )"
                            R"(xmlns:ord2="urn:3:orders" xmlns:ORD="URN:2:ORDERS" )"
                            R"(xmlns:ord3="urn:5:orders"/>)");
  using E = TNameValueList::Entry;
  EXPECT_EQ(A.NamespaceList().Entries(),
            (std::vector<E>{{"urn:1:orders", "ord"}, {"urn:2:orders", "ORD"},
                            {"urn:3:orders", "ord2"}, {"urn:4:orders", "ord1"},
                            {"urn:5:orders", "ord3"}}));
}

// Each element is typed with the type declared inside it, whatever name
// that type shares with another.
TEST_F(TreeTest, AnonymousTypesFollowTheNodesAlreadyThere) {
  EXPECT_EQ(ShortOf(R"(<xs:element name="E"><xs:complexType/></xs:element>
      <xs:complexType name="Order"><xs:sequence>
        <xs:element name="line"><xs:complexType><xs:sequence>
          <xs:element name="part"><xs:complexType/></xs:element>
        </xs:sequence></xs:complexType></xs:element>
      </xs:sequence></xs:complexType>
      <xs:element name="E"><xs:complexType/></xs:element>)"),
            R"(<element name="E" type="EField" __name="E" __type="EField" __isobject="True"/>)"
            R"(<complexType name="EField" __name="EField" __type=""/>)"
            R"(<complexType name="Order" __name="Order" __type="">)"
            R"(<element name="line" type="OrderlineField" __name="line" __type="OrderlineField" __isobject="True"/></complexType>)"
            R"(<complexType name="OrderlineField" __name="OrderlineField" __type="">)"
            R"(<element name="part" type="OrderlineFieldpartField" __name="part" __type="OrderlineFieldpartField" __isobject="True"/></complexType>)"
            R"(<complexType name="OrderlineFieldpartField" __name="OrderlineFieldpartField" __type=""/>)"
            R"(<element name="E" type="EField" __name="E" __type="EField2" __isobject="True"/>)"
            R"(<complexType name="EField" __name="EField2" __type=""/>)");
}

TEST_F(TreeTest, ContentThatIsNotUnderstoodLeavesNoTrace) {
  EXPECT_EQ(ShortOf(R"(<xs:attribute name="lang" type="xs:string"/><xs:group><xs:sequence/></xs:group>
      <xs:complexType name="T"><xs:sequence>
        <xs:choice><xs:element name="c" type="xs:string"/></xs:choice>
        <xs:sequence><xs:element name="nested" type="xs:string"/></xs:sequence>
        <xs:any/><xs:restriction base="tns:R"/>
      </xs:sequence></xs:complexType>
      <xs:complexType name="Enc"><xs:complexContent><xs:restriction base="soapenc:Array">
        <xs:attribute ref="soapenc:arrayType" wsdl:arrayType="tns:Item[]"/>
      </xs:restriction></xs:complexContent></xs:complexType>
      <xs:element name="S"><xs:simpleType><xs:restriction base="xs:string"/></xs:simpleType></xs:element>)"),
            R"(<complexType name="T" base="tns:R" __basefrom="restriction" __name="T" __type="" __base="R"/>)"
            R"(<complexType name="Enc" base="soapenc:Array" __basefrom="restriction" __name="Enc" __type="" __base="Array_"/>)"
            R"(<element name="S" type="S" __name="S" __type="string"/>)");
}

// An element reference to another schema takes the global element's
// attributes (resolved while loading) and its namespace; one declared nowhere
// (or later, with REF in capitals, which loading does not take) is left to
// the transformation.
TEST_F(TreeTest, ElementReferencesAcrossSchemas) {
  Build(R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema" targetNamespace="urn:one">
             <xs:element name="Item"><xs:complexType/></xs:element>
             <xs:complexType name="Plain"/><xs:element name="Typed" type="Plain"/></xs:schema>
           <xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:o="urn:one" targetNamespace="urn:two">
             <xs:complexType name="T"><xs:sequence>
               <xs:element ref="o:Item" minOccurs="0"/>
               <xs:element ref="o:Typed"/>
               <xs:element REF="o:Later"/>
             </xs:sequence></xs:complexType>
             <xs:element name="Later" type="xs:string"/></xs:schema>)");
  const pugi::xml_node T = A.FindComplexTypeByName("T");
  EXPECT_STREQ(TreeValue(T.first_child(), "targetNamespace"), "urn:one");
  EXPECT_EQ(Short(T.first_child()),
            R"(<element minOccurs="0" name="Item" form="qualified" type="Item" __name="Item" __type="ItemField" __isobject="True"/>)");
  EXPECT_EQ(Short(T.first_child().next_sibling()),
            R"(<element name="Typed" type="Plain" form="qualified" __name="Typed" __type="Plain" __isobject="True"/>)");
  EXPECT_EQ(Short(T.last_child()), R"(<element REF="Later" __name="Unnamed" __type="string"/>)");
}

struct TReferenceCase {
  const char* Form;
  const char* Body;
  const char* Type;  // the referencing complex type T as Short gives it
};

TEST(Transformation, GroupAndAttributeGroupReferences) {
  const char* const AG =
      R"(<xs:attributeGroup name="AG"><xs:attribute name="a" type="xs:int"/>)"
      R"(<xs:attribute name="b" type="xs:string"/><xs:attributeGroup ref="Other"/></xs:attributeGroup>)";
  const char* const G =
      R"(<xs:group name="G"><xs:sequence><xs:element name="g1" type="xs:int"/>)"
      R"(<xs:element name="g2" type="xs:string"/></xs:sequence></xs:group>)";
  const std::string Before = std::string(AG) + G;
  const TReferenceCase Cases[] = {
      {"attribute group before, unprefixed",
       R"(<xs:complexType name="T"><xs:attribute name="x" type="xs:int"/><xs:attributeGroup ref="AG"/></xs:complexType>)",
       R"(<complexType name="T" ref="AG" __name="T" __type="">)"
       R"(<attribute name="x" type="xs:int" __name="x" __type="integer"/>)"
       R"(<attribute name="a" type="xs:int" __name="a" __type="integer"/>)"
       R"(<attribute name="b" type="xs:string" __name="b" __type="string"/></complexType>)"},
      {"attribute group before, prefixed",
       R"(<xs:complexType name="T"><xs:attributeGroup ref="tns:AG"/></xs:complexType>)",
       R"(<complexType name="T" ref="tns:AG" __name="T" __type="">)"
       R"(<attribute name="a" type="xs:int" __name="a" __type="integer"/>)"
       R"(<attribute name="b" type="xs:string" __name="b" __type="string"/></complexType>)"},
      {"group before, unprefixed, inside a sequence",
       R"(<xs:complexType name="T"><xs:sequence><xs:element name="x" type="xs:int"/><xs:group ref="G"/>)"
       R"(<xs:element name="y" type="xs:int"/></xs:sequence></xs:complexType>)",
       R"(<complexType name="T" ref="G" __name="T" __type="">)"
       R"(<element name="x" type="xs:int" __name="x" __type="integer"/>)"
       R"(<element name="g1" type="xs:int" __name="g1" __type="integer"/>)"
       R"(<element name="g2" type="xs:string" __name="g2" __type="string"/>)"
       R"(<element name="y" type="xs:int" __name="y" __type="integer"/></complexType>)"},
      {"group before, prefixed, directly in the complex type",
       R"(<xs:complexType name="T"><xs:group ref="tns:G"/></xs:complexType>)",
       R"(<complexType name="T" ref="tns:G" __name="T" __type="">)"
       R"(<element name="g1" type="xs:int" __name="g1" __type="integer"/>)"
       R"(<element name="g2" type="xs:string" __name="g2" __type="string"/></complexType>)"},
  };
  for (const TReferenceCase& C : Cases) {
    TempDir D;
    TWSDLHelper Local;
    BuildTree(Local, D, Schema(Before + C.Body));
    EXPECT_EQ(Short(TWSDLHelperTestAccess{Local}.FindComplexTypeByName("T")), C.Type) << C.Form;
  }
  // Definitions placed after the reference give their members all the same,
  // where the reference stands.
  const std::pair<const char*, const char*> Later[] = {
      {R"(<xs:attribute name="x" type="xs:int"/><xs:attributeGroup ref="tns:AG"/><xs:attribute name="y" type="xs:int"/>)",
       "x a b y "},
      {R"(<xs:sequence><xs:element name="x" type="xs:int"/><xs:group ref="G"/></xs:sequence><xs:attribute name="y" type="xs:int"/>)",
       "x g1 g2 y "},
  };
  for (const auto& [Ref, Names] : Later) {
    TempDir D;
    TWSDLHelper Local;
    BuildTree(Local, D, Schema(std::string(R"(<xs:complexType name="T">)") + Ref + "</xs:complexType>" + Before));
    std::string Members;
    for (pugi::xml_node M : TWSDLHelperTestAccess{Local}.FindComplexTypeByName("T").children()) {
      Members += TreeValue(M, "__name") + std::string(" ");
    }
    EXPECT_EQ(Members, Names) << Ref;
    ASSERT_EQ(Local.Warnings().size(), 1u) << Ref;  // AG's own reference to Other
    EXPECT_NE(Local.Warnings()[0].Text.find("'Other' resolves to nothing"), std::string::npos);
  }
}

// Definitions that come back to themselves through references defined later
// end: what they hold is taken in once, with a warning.
TEST_F(TreeTest, ReferencesThatComeBackToTheirDefinitionEnd) {
  Build(Schema(R"(<xs:complexType name="T"><xs:sequence><xs:group ref="tns:A"/></xs:sequence>
                   <xs:attributeGroup ref="tns:AG"/></xs:complexType>
                 <xs:group name="A"><xs:sequence><xs:element name="a" type="xs:int"/><xs:group ref="tns:B"/></xs:sequence></xs:group>
                 <xs:group name="B"><xs:sequence><xs:group ref="tns:A"/><xs:element name="b" type="xs:int"/></xs:sequence></xs:group>
                 <xs:attributeGroup name="AG"><xs:attributeGroup ref="tns:AG"/><xs:attribute name="c" type="xs:int"/></xs:attributeGroup>)"));
  EXPECT_EQ(Short(A.FindComplexTypeByName("T")),
            R"(<complexType name="T" ref="tns:AG" __name="T" __type="">)"
            R"(<element name="a" type="xs:int" __name="a" __type="integer"/>)"
            R"(<element name="a" type="xs:int" __name="a2" __type="integer"/>)"
            R"(<element name="b" type="xs:int" __name="b" __type="integer"/>)"
            R"(<attribute name="c" type="xs:int" __name="c" __type="integer"/></complexType>)");
  // Each at the reference that comes back.
  std::vector<std::string> Texts;
  for (const TWarning& W : H.Warnings()) {
    Texts.push_back(std::to_string(W.Line) + ":" + std::to_string(W.Column) + " " + W.Text);
  }
  EXPECT_EQ(Texts, (std::vector<std::string>{
                       "3:86 group 'B' refers to itself; what it holds is taken in once",
                       "5:47 attribute group 'AG' refers to itself; what it holds is taken in once"}));
}

// With full content, the elements of a choice and of nested particles are
// optional, repeating where the particle repeats; an anonymous type of one of
// them keeps its own content as it is.
TEST_F(TreeTest, FullContentMembersAreOptional) {
  H.SetFullContent(true);
  EXPECT_EQ(ShortOf(R"(<xs:complexType name="T"><xs:sequence>
        <xs:element name="a" type="xs:int"/>
        <xs:choice maxOccurs="unbounded"><xs:element name="b" type="xs:int"/>
          <xs:sequence><xs:element name="c" type="xs:int" maxOccurs="3"/><xs:group ref="tns:G"/></xs:sequence>
          <xs:element name="d"><xs:complexType><xs:sequence><xs:element name="e" type="xs:int"/></xs:sequence></xs:complexType></xs:element>
        </xs:choice></xs:sequence></xs:complexType>
      <xs:group name="G"><xs:sequence><xs:element name="g" type="xs:int"/></xs:sequence></xs:group>
      <xs:complexType name="R"><xs:complexContent><xs:restriction base="tns:T">
        <xs:sequence><xs:element name="a" type="xs:int"/></xs:sequence>
      </xs:restriction></xs:complexContent></xs:complexType>)"),
            R"(<complexType name="T" ref="tns:G" __name="T" __type="">)"
            R"(<element name="a" type="xs:int" __name="a" __type="integer"/>)"
            R"(<element name="b" type="xs:int" minOccurs="0" maxOccurs="unbounded" __name="b" __type="integer"/>)"
            R"(<element name="c" type="xs:int" maxOccurs="3" minOccurs="0" __name="c" __type="integer"/>)"
            R"(<element name="g" type="xs:int" minOccurs="0" maxOccurs="unbounded" __name="g" __type="integer"/>)"
            R"(<element name="d" type="TdField" minOccurs="0" maxOccurs="unbounded" __name="d" __type="TdField" __isobject="True"/></complexType>)"
            R"(<complexType name="TdField" __name="TdField" __type="">)"
            R"(<element name="e" type="xs:int" __name="e" __type="integer"/></complexType>)"
            R"(<group __groupname="G" __name="" __type="string"><element name="g" type="xs:int"/></group>)"
            R"(<complexType name="R" base="tns:T" __basefrom="restriction" __name="R" __type="" __base="T">)"
            R"(<element name="a" type="xs:int" minOccurs="0" __name="a" __type="integer" __fieldexists="true"/></complexType>)");
}

TEST_F(TreeTest, GroupDefinitions) {
  EXPECT_EQ(ShortOf(R"(<xs:group name="G"><xs:sequence><xs:element name="a" type="xs:int"/>)"
                    R"(<xs:group ref="G"/></xs:sequence></xs:group>)"
                    R"(<xs:group name="H"><xs:all><xs:element name="b" type="xs:int"/></xs:all>)"
                    R"(<xs:choice><xs:element name="c" type="xs:int"/></xs:choice></xs:group>)"),
            R"(<group ref="G" __groupname="G" __name="" __type="string"><element name="a" type="xs:int"/></group>)"
            R"(<group __groupname="H" __name="" __type="string"><element name="b" type="xs:int"/></group>)");
}

// Each reference copies what the referenced definition already holds, so
// nested references could multiply without end.
TEST_F(TreeTest, GroupReferencesThatMultiplyWithoutLimitAreRefused) {
  std::string Body = R"(<xs:group name="G0"><xs:sequence><xs:element name="e" type="xs:int"/>)"
                     R"(<xs:element name="f" type="xs:int"/></xs:sequence></xs:group>)";
  for (int N = 1; N <= 24; ++N) {
    const std::string Prev = "G" + std::to_string(N - 1);
    Body += "<xs:group name=\"G" + std::to_string(N) + "\"><xs:sequence><xs:group ref=\"" + Prev +
            "\"/><xs:group ref=\"" + Prev + "\"/></xs:sequence></xs:group>";
  }
  try {
    Build(Schema(Body));
    FAIL() << "no error";
  } catch (const Exception& E) {
    // The number of members copied, or the memory the copies take, ends it.
    const std::string Message = E.what();
    const std::string Prefix = (Dir.Path() / "svc.wsdl").string() + ": ";
    EXPECT_TRUE(Message.starts_with(Prefix + "the import would take more than ") ||
                Message.starts_with(Prefix + "its schemas make the type tree too large (group references copy more than 200000 members)"))
        << Message;
  }
}

// Every node repeats the attributes of definitions, types and its schema.
TEST_F(TreeTest, SchemasThatWouldMakeATreeTooLargeAreRefused) {
  std::string Attributes;
  for (int N = 0; N < 4000; ++N) Attributes += " a" + std::to_string(N) + "=\"\"";
  std::string Body;
  for (int N = 0; N < 1100; ++N) Body += "<xs:complexType name=\"T" + std::to_string(N) + "\"/>";
  try {
    Build("<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"" + Attributes + ">" + Body +
          "</xs:schema>");
    FAIL() << "no error";
  } catch (const Exception& E) {
    // 4,000,000 and one for every 4 bytes read.
    const std::string Read = ReadFile(Dir.Path() / "svc.wsdl");
    EXPECT_EQ(std::string(E.what()), (Dir.Path() / "svc.wsdl").string() +
                                         ": its schemas make the type tree too large (more than " +
                                         std::to_string(4000000 + Read.size() / 4) + " attributes)");
  }
}

}  // namespace
}  // namespace tessel
