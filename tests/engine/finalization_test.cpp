/*
 * Checks the annotations the schema tree gets when it is finalized: member names and
 * target-language types, array types and the fields that use them, base classes moved ahead of
 * derived ones, and members that repeat one of a direct base. Each test turns a schema text from
 * Schema into the annotated tree, either through BuildTree or the TreeTest fixture. It then
 * compares a short text rendering or single attributes. Loops make a fresh TempDir and TWSDLHelper
 * per case, so no tree state carries from one case to the next.
 */
#include "TreeFixture.h"

namespace tessel {
namespace {

TEST_F(TreeTest, NamesAndTypesOfMembers) {
  // The expected rendering shows "type" and "begin" gaining a trailing underscore and "my.type"
  // losing its dot in __name. A nillable xs:int gets Nullable<Integer>, and a member of complex
  // type Item gets __type Item and __isobject. The simple type Code and the unknown o:Unknown both
  // map to string, and complex types carry an empty __type. The "<" of Nullable is escaped as &lt;
  // in the rendering.
  EXPECT_EQ(ShortOf(R"(<xs:complexType name="type"/><xs:complexType name="my.type"/>
      <xs:simpleType name="Code"><xs:restriction base="xs:int"/></xs:simpleType>
      <xs:complexType name="Item"/>
      <xs:complexType name="T"><xs:sequence>
        <xs:element name="n" type="xs:int" nillable="TRUE"/>
        <xs:element name="item" type="tns:Item"/>
        <xs:element name="code" type="tns:Code"/>
        <xs:element name="other" type="o:Unknown"/>
      </xs:sequence><xs:attribute name="begin" type="xs:dateTime"/></xs:complexType>
      <xs:element name="code" type="tns:Code"/>)"),
            R"(<complexType name="type" __name="type_" __type=""/>)"
            R"(<complexType name="my.type" __name="mytype" __type=""/>)"
            R"(<simpleType name="Code" base="xs:int" __basefrom="restriction" __name="Code" __type="string"/>)"
            R"(<complexType name="Item" __name="Item" __type=""/>)"
            R"(<complexType name="T" __name="T" __type="">)"
            R"(<element name="n" type="xs:int" nillable="TRUE" __name="n" __type="Nullable&lt;Integer>"/>)"
            R"(<element name="item" type="tns:Item" __name="item" __type="Item" __isobject="True"/>)"
            R"(<element name="code" type="tns:Code" __name="code" __type="string"/>)"
            R"(<element name="other" type="o:Unknown" __name="other" __type="string"/>)"
            R"(<attribute name="begin" type="xs:dateTime" __name="begin_" __type="TDateTime"/></complexType>)"
            R"(<element name="code" type="tns:Code" __name="code" __type="string"/>)");
}

// The first top-level node of a name decides; an element stands for the
// complex type its type names, whatever the prefix.
TEST(Finalization, AnElementDeclaredFirstStandsForTheComplexTypeOfItsType) {
  const char* const Element = R"(<xs:element name="Order" type="tns:Order"/>)";
  const char* const Type = R"(<xs:complexType name="Order"/>)";
  const char* const Holder =
      R"(<xs:complexType name="H"><xs:sequence><xs:element name="o" type="tns:Order"/></xs:sequence></xs:complexType>)";
  // Both orders of the element and the type are tried, with the holder last each time, and both
  // must give H's member the same annotation.
  for (const std::string& Body : {std::string(Element) + Type + Holder, std::string(Type) + Element + Holder}) {
    TempDir D;
    TWSDLHelper Local;
    BuildTree(Local, D, Schema(Body));
    EXPECT_EQ(Short(TWSDLHelperTestAccess{Local}.FindComplexTypeByName("H").first_child()),
              R"(<element name="o" type="tns:Order" __name="o" __type="Order" __isobject="True"/>)");
  }
}

struct TArrayCase {
  const char* Member;  // the single member of the candidate array type
  // Whether Arr is expected to get __array and User's field items to get __arraytype.
  bool Array;
};

// A complex type is an array type when its only member has "base" and a
// "maxOccurs" above 1, a text that is no number counting as 2.
TEST(Finalization, ArrayTypes) {
  // Worked cases: "unbounded", "5", "+3", a count past the int range and an empty text all make an
  // array. "1" and "-4" do not, nor does a member lacking base or maxOccurs, nor a repeating
  // member with a second member beside it.
  const TArrayCase Cases[] = {
      {R"(<xs:element name="i" type="tns:Item" base="x" maxOccurs="unbounded"/>)", true},
      {R"(<xs:element name="i" type="tns:Item" base="x" maxOccurs="5"/>)", true},
      {R"(<xs:element name="i" type="tns:Item" base="x" maxOccurs="+3"/>)", true},
      {R"(<xs:element name="i" type="tns:Item" base="x" maxOccurs="99999999999"/>)", true},
      {R"(<xs:element name="i" type="tns:Item" base="x" maxOccurs=""/>)", true},
      {R"(<xs:element name="i" type="tns:Item" base="x" maxOccurs="1"/>)", false},
      {R"(<xs:element name="i" type="tns:Item" base="x" maxOccurs="-4"/>)", false},
      {R"(<xs:element name="i" type="tns:Item" maxOccurs="unbounded"/>)", false},
      {R"(<xs:element name="i" type="tns:Item" base="x"/>)", false},
      {R"(<xs:element name="i" type="tns:Item" base="x" maxOccurs="unbounded"/><xs:element name="j" type="xs:int"/>)", false},
  };
  for (const TArrayCase& C : Cases) {
    TempDir D;
    TWSDLHelper Local;
    // Item comes first, then Arr with the case's member, then User, whose field items names Arr
    // and so is annotated after Arr.
    BuildTree(Local, D,
              Schema(std::string(R"(<xs:complexType name="Item"/><xs:complexType name="Arr"><xs:sequence>)") +
                     C.Member +
                     R"(</xs:sequence></xs:complexType><xs:complexType name="User"><xs:sequence>)"
                     R"(<xs:element name="items" type="tns:Arr"/></xs:sequence></xs:complexType>)"));
    TWSDLHelperTestAccess A{Local};
    EXPECT_EQ(bool(A.FindComplexTypeByName("Arr").attribute("__array")), C.Array) << C.Member;
    const pugi::xml_node Items = A.FindComplexTypeByName("User").first_child();
    EXPECT_EQ(bool(Items.attribute("__arraytype")), C.Array) << C.Member;
    // items names a complex type, so it is an object whether or not Arr became an array type.
    EXPECT_TRUE(Items.attribute("__isobject")) << C.Member;
  }
}

// A field whose array type stands later was annotated before the type became
// an array type; an array of simple values is no object.
TEST_F(TreeTest, ArrayTypeFieldsDependOnTheOrderOfTypes) {
  // Late's only member is an xs:int with base and maxOccurs 9, so Late becomes an array of simple
  // values. Early, declared before it, still saw a plain class and gets __isobject, while After
  // gets __arraytype and no __isobject.
  Build(Schema(R"(<xs:complexType name="Early"><xs:sequence><xs:element name="a" type="tns:Late"/></xs:sequence></xs:complexType>
      <xs:complexType name="Late"><xs:sequence><xs:element name="v" type="xs:int" base="x" maxOccurs="9"/></xs:sequence></xs:complexType>
      <xs:complexType name="After"><xs:sequence><xs:element name="a" type="tns:Late"/></xs:sequence></xs:complexType>)"));
  EXPECT_EQ(Short(A.FindComplexTypeByName("Early").first_child()),
            R"(<element name="a" type="tns:Late" __name="a" __type="Late" __isobject="True"/>)");
  EXPECT_EQ(Short(A.FindComplexTypeByName("After").first_child()),
            R"(<element name="a" type="tns:Late" __name="a" __type="Late" __arraytype="True"/>)");
}

// Joins the name attributes of the root's children in document order, each followed by a space; a
// root with no children gives the empty string.
std::string Order(pugi::xml_node ARoot) {
  std::string Names;
  for (pugi::xml_node C : ARoot.children()) Names += std::string(C.attribute("name").value()) + " ";
  return Names;
}

// Cases in turn: the chain C to B to A is put base first, with the unrelated X kept after it. Two
// types sharing one base keep their own order after it. A two-type cycle and a self-base stay in
// document order, and a restriction's base moves ahead as well.
TEST(Finalization, BasesComeFirst) {
  const std::pair<const char*, const char*> Cases[] = {
      {R"(<xs:complexType name="C"><xs:complexContent><xs:extension base="tns:B"/></xs:complexContent></xs:complexType>
          <xs:element name="X" type="xs:int"/>
          <xs:complexType name="B"><xs:complexContent><xs:extension base="tns:A"/></xs:complexContent></xs:complexType>
          <xs:complexType name="A"/>)",
       "A B C X "},
      {R"(<xs:complexType name="D1"><xs:complexContent><xs:extension base="tns:A"/></xs:complexContent></xs:complexType>
          <xs:complexType name="D2"><xs:complexContent><xs:extension base="tns:A"/></xs:complexContent></xs:complexType>
          <xs:complexType name="A"/>)",
       "A D1 D2 "},
      {R"(<xs:complexType name="A"><xs:complexContent><xs:extension base="tns:B"/></xs:complexContent></xs:complexType>
          <xs:complexType name="B"><xs:complexContent><xs:extension base="tns:A"/></xs:complexContent></xs:complexType>
          <xs:complexType name="Z"/>)",
       "A B Z "},
      {R"(<xs:complexType name="A"><xs:complexContent><xs:extension base="tns:A"/></xs:complexContent></xs:complexType>)",
       "A "},
      // A class cannot derive from one declared after it: a restriction's base too.
      {R"(<xs:complexType name="R"><xs:complexContent><xs:restriction base="tns:S"/></xs:complexContent></xs:complexType>
          <xs:complexType name="S"/>)",
       "S R "},
  };
  for (const auto& [Body, Names] : Cases) {
    TempDir D;
    TWSDLHelper Local;
    EXPECT_EQ(Order(BuildTree(Local, D, Schema(Body))), Names) << Body;
  }
}

// A member repeating one of the direct base (name in any letter case, same
// type) is marked; a moved base keeps its annotations.
TEST_F(TreeTest, InheritedFieldsAreMarked) {
  // D's ID matches B's id once letter case is ignored and both are xs:int, so it gets
  // __fieldexists. D's name is xs:int against B's xs:string and stays unmarked. deep repeats a
  // member of A, which is not D's direct base, so it is not marked either.
  Build(Schema(R"(<xs:complexType name="D"><xs:complexContent><xs:extension base="tns:B"><xs:sequence>
        <xs:element name="ID" type="xs:int"/><xs:element name="name" type="xs:int"/>
        <xs:element name="deep" type="xs:int"/>
      </xs:sequence></xs:extension></xs:complexContent></xs:complexType>
      <xs:complexType name="B"><xs:complexContent><xs:extension base="tns:A"><xs:sequence>
        <xs:element name="id" type="xs:int"/><xs:element name="name" type="xs:string"/>
      </xs:sequence></xs:extension></xs:complexContent></xs:complexType>
      <xs:complexType name="A"><xs:sequence><xs:element name="deep" type="xs:int"/></xs:sequence></xs:complexType>)"));
  // The whole-tree rendering also shows A, B, D in base-first order, with each base copied onto
  // its complex type without the tns: prefix and into __base.
  EXPECT_EQ(ShortTree(H.DelphiXML()->document_element()),
            R"(<complexType name="A" __name="A" __type="">)"
            R"(<element name="deep" type="xs:int" __name="deep" __type="integer"/></complexType>)"
            R"(<complexType name="B" base="A" __basefrom="extension" __name="B" __type="" __base="A">)"
            R"(<element name="id" type="xs:int" __name="id" __type="integer"/>)"
            R"(<element name="name" type="xs:string" __name="name" __type="string"/></complexType>)"
            R"(<complexType name="D" base="B" __basefrom="extension" __name="D" __type="" __base="B">)"
            R"(<element name="ID" type="xs:int" __name="ID" __type="integer" __fieldexists="true"/>)"
            R"(<element name="name" type="xs:int" __name="name" __type="integer"/>)"
            R"(<element name="deep" type="xs:int" __name="deep" __type="integer"/></complexType>)");
}

}  // namespace
}  // namespace tessel
