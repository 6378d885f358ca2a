/*
 * Checks the generator that turns an annotated schema tree into Pascal unit text. It covers the
 * string-literal and maxOccurs helpers, type declarations with their destructors and
 * AfterConstruction bodies, and service interfaces with their factory functions. Generator parses
 * a tree text straight into the helper's document, skipping schema reading. It then calls type or
 * service generation, which writes into four line buffers for the interface, implementation,
 * initialization and finalization sections. Expectations are written with plain line feeds and
 * compared after Lf, and interface GUIDs are masked so the text stays fixed.
 */
#include "PascalText.h"
#include "TestSupport.h"
#include "TreeNodes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <regex>

namespace tessel {
namespace {

struct Generator {
  TWSDLHelper H;
  // A is built from H, so H must stay declared before it, because members are initialized in
  // declaration order.
  TWSDLHelperTestAccess A{H};
  TLineBuffer Interface, Implementation, Initialization, Finalization;

  explicit Generator(const std::string& ATree) {
    // A fresh document replaces whatever the helper held before the tree text is parsed into it.
    A.DelphiXMLField() = std::make_unique<pugi::xml_document>();
    ParseXmlBytes(*A.DelphiXMLField(), ATree, "tree.xml");
    A.TargetNamespace() = "urn:t";
  }
  pugi::xml_node Root() const { return H.DelphiXML()->document_element(); }
  void Types() { A.GenerateTypeDeclarations(Interface, Implementation, Initialization, Finalization); }
  void Services() {
    A.GenerateServiceInterfaces(Interface, Implementation, Initialization, Finalization);
  }
};

TEST(PascalText, StringLiteralsAndMaxOccurs) {
  // The result is the inside of a quoted literal, and a quote is doubled. A control character
  // below 32 closes the quote, becomes #nn and reopens it, so "a\r\nb" gives a'#13#10'b. A code at
  // either end leaves a bare quote there. DEL and UTF-8 letters pass through unchanged.
  const std::pair<const char*, const char*> Literals[] = {
      {"plain", "plain"},   {"it's", "it''s"},         {"a\r\nb", "a'#13#10'b"},
      {"\tx", "'#9'x"},     {"x\n", "x'#10'"},         {"''", "''''"},
      {"", ""},             {"\x1f\x7f", "'#31'\x7f"}, {"ünï", "ünï"},
  };
  for (const auto& [In, Out] : Literals) EXPECT_EQ(PascalStringText(In), Out) << In;

  // Literals of at most 255 characters (a doubled quote, a #nn and each byte
  // of UTF-8 one), joined by "+", never within a character.
  const std::string A254(254, 'a'), B(10, 'b');
  // After 254 a's, one more a fills the 255 limit exactly, and the 256th character opens a new
  // literal after '+'. A doubled quote counts as one, so it ends the first literal. Between #13
  // and #10 the join is a bare +, as both sit outside quotes. The two-byte é does not fit after
  // 254 bytes and moves whole to the next literal, but it fits after 253.
  const std::pair<std::string, std::string> Long[] = {
      {A254 + "a", A254 + "a"},
      {A254 + "a" + B, A254 + "a'+'" + B},
      {A254 + "'" + B, A254 + "'''+'" + B},
      {A254 + "\r\n" + B, A254 + "'#13+#10'" + B},
      {A254 + "\u00e9" + B, A254 + "'+'\u00e9" + B},
      {A254.substr(1) + "\u00e9" + B, A254.substr(1) + "\u00e9'+'" + B},
  };
  for (const auto& [In, Out] : Long) EXPECT_EQ(PascalStringText(In), Out) << In;

  // A plain decimal with an optional sign is read as is, negatives included. Empty text,
  // "unbounded", any space and a value past the int range all give 2.
  const std::pair<const char*, int> Occurs[] = {
      {"0", 0},  {"1", 1},      {"5", 5},  {"+3", 3},           {"-1", -1},
      {"", 2},   {"unbounded", 2}, {" 4", 2}, {"4 ", 2}, {"99999999999999999999", 2},
  };
  for (const auto& [In, Out] : Occurs) EXPECT_EQ(MaxOccursValue(In), Out) << In;
}

// A tree as finalization leaves it, fed straight to the generator. It has array types whose item
// name matches or differs from the item type, and a top-level element. Its classes have object,
// array, nillable, foreign-namespace and unqualified fields and fixed attributes of several types.
// There is also a text-node class and a hidden services node.
const char* const TypeTree = R"(<ROOT>
<complexType name="ArrayOfItem" __name="ArrayOfItem" __type="" __array="True">
  <element name="Item" type="tns:Item" maxOccurs="unbounded" __name="Item" __type="item"/>
</complexType>
<element name="product" type="Item" __name="product" __type="Item" __isobject="True"/>
<complexType name="Products" __name="Products" __type="" __array="True">
  <element name="product" type="tns:Item" maxOccurs="unbounded" __name="product" __type="Item"/>
</complexType>
<complexType name="Codes" __name="Codes" __type="" __array="True">
  <element name="code" type="xs:string" maxOccurs="unbounded" __name="code" __type="string"/>
</complexType>
<complexType name="Numbers" __name="Numbers" __type="" __array="True">
  <element name="Integer" type="xs:int" maxOccurs="unbounded" __name="Integer" __type="integer"/>
</complexType>
<complexType name="Item" __name="Item" __type="">
  <element name="id" type="xs:int" maxOccurs="1" targetNamespace="urn:t" elementFormDefault="qualified" __name="id" __type="integer"/>
  <element name="type" type="xs:string" maxOccurs="0" targetNamespace="urn:t" elementFormDefault="qualified" __name="type_" __type="string"/>
  <attribute name="lang" fixed="en" __name="lang" __type="string"/>
</complexType>
<complexType name="Base" __name="Base" __type="">
  <element name="note" targetNamespace="urn:t" __name="note" __type="Item" __isobject="True"/>
</complexType>
<complexType name="my.Order" base="tns:Base" __base="Base" __header="true" __name="myOrder" __type="">
  <element name="Note" targetNamespace="urn:t" __name="Note" __type="Item" __isobject="True" __fieldexists="true"/>
  <element name="items" maxOccurs="unbounded" targetNamespace="urn:t" __name="items" __type="Item" __isobject="True"/>
  <element name="list" targetNamespace="urn:t" __name="list" __type="ArrayOfItem" __arraytype="True" __isobject="True"/>
  <element name="owner" targetNamespace="urn:t" __name="owner" __type="Item" __isobject="True"/>
  <element name="when" nillable="TRUE" targetNamespace="urn:t" __name="when" __type="Nullable&lt;DateTime&gt;"/>
  <element name="ext" nillable="true" targetNamespace="urn:o'ther" elementFormDefault="qualified" __name="ext" __type="string"/>
  <element name="local" form="unqualified" targetNamespace="urn:t" elementFormDefault="qualified" __name="local" __type="string"/>
  <group name="g" __name="g"/>
  <attribute name="count" fixed="3" __name="count" __type="integer"/>
  <attribute name="hack" fixed="0);Halt;//" __name="hack" __type="integer"/>
  <attribute name="text" fixed="it's" __name="text" __type="String"/>
  <attribute name="opt" fixed="abc" __name="opt" __type="Nullable&lt;String&gt;"/>
  <attribute name="flag" fixed="TRUE" __name="flag" __type="Boolean"/>
  <attribute name="rate" fixed="-1.5e3" __name="rate" __type="Double"/>
</complexType>
<complexType name="Price" __name="Price" __type="">
  <attribute name="Value" type="xs:decimal" __textnode="Value" fixed="1" __name="Value" __type="Extended"/>
  <attribute name="currency" __name="currency" __type="string"/>
</complexType>
<complexType name="Mixed" __name="Mixed" __type="">
  <element name="tags" maxOccurs="5" targetNamespace="urn:t" __name="tags" __type="string"/>
  <element name="owner" targetNamespace="urn:t" __name="owner" __type="Item" __isobject="True"/>
</complexType>
<simpleType name="Color" __name="Color" __type="string"/>
<services __hidden="true"><service name="S"/></services>
</ROOT>)";

TEST(TypeDeclarations, ClassesArraysAndBodies) {
  Generator G(TypeTree);
  // A line break inside a fixed value stays inside the string literal.
  G.Root().find_child_by_attribute("complexType", "name", "my.Order")
      .find_child_by_attribute("attribute", "name", "text").attribute("fixed").set_value("it's\nok");
  G.Types();
  // Single fields that keep their name in urn:t, like id and owner, get no attribute. Repeating,
  // array-type and renamed fields get XmlElementAttribute, nillable adds True, and another
  // namespace adds sfQualified and that namespace with its quote doubled. form unqualified adds
  // False,sfUnqualified. Note, marked __fieldexists, is not redeclared, the group gives nothing,
  // and Item's maxOccurs 0 field stays a plain field.
  EXPECT_EQ(Lf(G.Interface.Text()), R"(type
  item = class;
  ArrayOfItem = array of item;
  [XMLElementAttribute('product')]
  Products = array of Item;
  code = string;
  Codes = array of string;
  Numbers = array of integer;
  Base = class;
  myOrder = class;
  Price = class;
  Mixed = class;

  Item = class
    id: integer;
    [XmlElementAttribute('type')]
    type_: string;
    [XmlAttributeAttribute('lang')]
    lang: string;
    procedure AfterConstruction; override;
  end;

  Base = class
    note: Item;
    destructor Destroy; override;
  end;

  [XmlTypeAttribute('my.Order')]
  [MessageHeaderAttribute]
  myOrder = class(Base)
    [XmlElementAttribute('items')]
    items: array of Item;
    [XmlElementAttribute('list')]
    list: ArrayOfItem;
    owner: Item;
    [XmlElementAttribute('when',True)]
    when: Nullable<DateTime>;
    [XmlElementAttribute('ext',True,sfQualified,'urn:o''ther')]
    ext: string;
    [XmlElementAttribute('local',False,sfUnqualified)]
    local: string;
    [XmlAttributeAttribute('count')]
    count: integer;
    [XmlAttributeAttribute('hack')]
    hack: integer;
    [XmlAttributeAttribute('text')]
    text: String;
    [XmlAttributeAttribute('opt')]
    opt: Nullable<String>;
    [XmlAttributeAttribute('flag')]
    flag: Boolean;
    [XmlAttributeAttribute('rate')]
    rate: Double;
    procedure AfterConstruction; override;
    destructor Destroy; override;
  end;

  Price = class
    [XmlTextAttribute]
    Value: Extended;
    [XmlAttributeAttribute('currency')]
    currency: string;
  end;

  Mixed = class
    [XmlElementAttribute('tags')]
    tags: array of string;
    owner: Item;
    destructor Destroy; override;
  end;

)");
  // AfterConstruction appears only for classes with fixed attributes. It assigns each value except
  // Price's text-node value, and writes a comment where the value does not read as the field's
  // type, as with hack. Destroy appears for classes with object or array fields. It frees each
  // object, frees every item of an array of objects before emptying it, and only empties an array
  // of strings.
  EXPECT_EQ(Lf(G.Implementation.Text()), R"(procedure Item.AfterConstruction;
begin
  inherited;
  lang:= 'en';
end;

{ Base }
destructor Base.Destroy;
begin
  FreeAndNil(note);
  inherited;
end;

{ myOrder }
destructor myOrder.Destroy;
var
  I: Integer;
begin
  FreeAndNil(Note);
  for I:= 0 to High(items) do items[I].Free; 
  SetLength(items,0);
  for I:= 0 to High(list) do list[I].Free; 
  SetLength(list,0);
  FreeAndNil(owner);
  inherited;
end;

procedure myOrder.AfterConstruction;
begin
  inherited;
  count:= 3;
  // hack: the fixed value 0);Halt;// is no value of type integer
  text:= 'it''s'#10'ok';
  opt:= 'abc';
  flag:= TRUE;
  rate:= -1.5e3;
end;

{ Mixed }
destructor Mixed.Destroy;
var
  I: Integer;
begin
  SetLength(tags,0);
  FreeAndNil(owner);
  inherited;
end;

)");
  // Type declarations write nothing to the initialization and finalization sections.
  EXPECT_TRUE(G.Initialization.Empty());
  EXPECT_TRUE(G.Finalization.Empty());
  // Repeating fields are marked in the tree; plain and inherited ones are not.
  const pugi::xml_node Order = G.Root().find_child_by_attribute("complexType", "name", "my.Order");
  // items, with maxOccurs unbounded, gets __array. Note has no maxOccurs and Item's id has
  // maxOccurs 1, so neither does.
  EXPECT_STREQ(Order.find_child_by_attribute("element", "name", "items").attribute("__array").value(), "True");
  EXPECT_FALSE(Order.find_child_by_attribute("element", "name", "Note").attribute("__array"));
  EXPECT_FALSE(G.Root().find_child_by_attribute("complexType", "name", "Item").first_child().attribute("__array"));
}

// Many types are declared in runs, each into text of its own; the unit and the tree must
// be what one run in order gives, whatever the runs' size. The types refer
// across runs: array items declared before their classes, an item type named
// again in other letter case, the same item name in many wrappers.
TEST(TypeDeclarations, RunsSideBySideGiveTheUnitOfOneRun) {
  // Each of the 150 copies adds three types. The first is an array whose item type points 37
  // copies ahead, wrapping around, and alternates Item and ITEM. The second is a string array
  // whose item name is CODE every third copy and Code otherwise. The third is a class whose tags
  // repeat except every fourth copy.
  std::string Tree = "<ROOT>";
  const int Copies = 150;
  for (int I = 0; I < Copies; ++I) {
    const std::string N = std::to_string(I), Next = std::to_string((I + 37) % Copies);
    Tree += "<complexType name=\"ArrayOfItem" + N + "\" __name=\"ArrayOfItem" + N +
            "\" __type=\"\" __array=\"True\"><element name=\"Item\" maxOccurs=\"unbounded\" "
            "__name=\"Item" + N + "\" __type=\"" + (I % 2 ? "ITEM" : "Item") + Next + "\"/></complexType>";
    Tree += "<complexType name=\"Codes" + N + "\" __name=\"Codes" + N +
            "\" __type=\"\" __array=\"True\"><element name=\"code\" maxOccurs=\"unbounded\" "
            "__name=\"" + (I % 3 ? "Code" : "CODE") + "\" __type=\"string\"/></complexType>";
    Tree += "<complexType name=\"Item" + N + "\" __name=\"Item" + N + "\" __type=\"\">"
            "<element name=\"tags\" maxOccurs=\"" + (I % 4 ? "5" : "1") +
            "\" targetNamespace=\"urn:t\" __name=\"tags\" __type=\"string\"/>"
            "<element name=\"next\" targetNamespace=\"urn:t\" __name=\"next\" __type=\"Item" + Next +
            "\" __isobject=\"True\"/>"
            "<attribute name=\"lang\" fixed=\"en\" __name=\"lang\" __type=\"string\"/></complexType>";
  }
  Tree += "</ROOT>";

  auto Generate = [&](std::size_t ATypesPerRun) {
    Generator G(Tree);
    G.A.TypesPerRun() = ATypesPerRun;
    G.Types();
    return std::array<std::string, 3>{G.Interface.Text(), G.Implementation.Text(), XmlToText(G.Root())};
  };
  // A run size of a million holds all 450 types, so this is the single-run reference.
  const auto OneRun = Generate(1000000);
  // "type"; per copy a class, an item attribute and two array lines, one
  // "CODE = string;" in all; a blank; each class in ten lines, nine for the
  // one in four whose tags do not repeat.
  EXPECT_EQ(std::count(OneRun[0].begin(), OneRun[0].end(), '\n'),
            1 + (4 * Copies + 1) + 1 + (10 * Copies - (Copies + 3) / 4));
  // A run of 1 puts each type alone; 7 and 64 leave a short last run, since 450 types divide
  // evenly by neither.
  for (const std::size_t PerRun : {1, 7, 64}) {
    const auto Runs = Generate(PerRun);
    EXPECT_EQ(Runs[0], OneRun[0]) << PerRun;
    EXPECT_EQ(Runs[1], OneRun[1]) << PerRun;
    // The tree is compared too, because generation writes marks such as __array into it.
    EXPECT_EQ(Runs[2], OneRun[2]) << PerRun;
  }
}

// With no complex or simple type, not even the "type" keyword is written.
TEST(TypeDeclarations, EmptyTreeWritesNoTypeSection) {
  Generator G("<ROOT><element name=\"e\" __name=\"e\" __type=\"string\"/></ROOT>");
  G.Types();
  EXPECT_EQ(G.Interface.Text(), "");
  EXPECT_TRUE(G.Implementation.Empty());
}

TEST(TypeDeclarations, DebugSnapshotOnlyInDebugMode) {
  TempDir Dir;
  {
    // The working directory changes only inside this block, so the listing below reads the
    // temporary directory by its path.
    TWorkingDirectory InDir(Dir.Path());
    for (const bool Debug : {false, true}) {
      Generator G(R"(<ROOT><services __hidden="true"/></ROOT>)");
      G.H.SetDebugMode(Debug);
      G.Types();
    }
  }
  std::vector<std::string> Files;
  for (const auto& E : std::filesystem::directory_iterator(Dir.Path())) {
    Files.push_back(E.path().filename().string());
  }
  // Only the debug run writes a file: one snapshot named tessel_d, fourteen digits and .xml,
  // holding the tree's services node.
  ASSERT_EQ(Files.size(), 1u);
  EXPECT_TRUE(std::regex_match(Files[0], std::regex(R"(tessel_d[0-9]{14}\.xml)"))) << Files[0];
  EXPECT_NE(ReadFile(Dir.Path() / Files[0]).find("<services"), std::string::npos);
}

// Shop has two ports and only the first yields an interface, while Empty has no port and yields
// none. Odd's actions each differ, Quiet has one empty action, and the second services node is
// never read.
const char* const ServiceTree = R"(<ROOT>
<services __hidden="true" targetNamespace="urn:t">
  <service name="Shop" __name="Shop" __hidden="true">
    <port name="ShopSoap" location="set below" binding="ShopBinding" elementFormDefault="qualified" type="PT">
      <operation name="GetA" soapAction="urn:t/GetA">
        <header><param name="Auth" type="TAuth"/><param name="Trace" type="TTrace"/></header>
        <input><param name="id" type="integer" form="qualified"/><param name="q" type="string"/></input>
        <output><param name="GetAResult" type="string"/><param name="extra" type="integer"/></output>
      </operation>
      <operation name="Ping" soapAction="urn:t/Ping"><header/></operation>
      <operation name="Put" soapAction="urn:t/Put">
        <header><param name="Auth" type="TAuth"/></header>
        <input><param name="x" type="string" form="Unqualified"/></input><output/>
      </operation>
    </port>
    <port name="Second" location="http://h/2" binding="B2" elementFormDefault="qualified" type="PT"/>
  </service>
  <service name="Empty" __name="Empty" __hidden="true"/>
  <service name="Odd" __name="Odd" __hidden="true">
    <port name="OddPort" location="x" binding="b" elementFormDefault="unqualified" type="PT">
      <operation name="A" soapAction="urn:x/A"><header/><input/></operation>
      <operation name="B" soapAction="other"><header/></operation>
      <operation name="C" soapAction=""><header/></operation>
    </port>
  </service>
  <service name="Quiet" __name="Quiet" __hidden="true">
    <port name="QuietPort" location="y" binding="q" elementFormDefault="unqualified" type="PT">
      <operation name="Q" soapAction=""><header/></operation>
    </port>
  </service>
</services>
<services __hidden="true"><service name="Later"><port name="NotRead"/></service></services>
</ROOT>)";

// Counts the interface GUID lines into ACount, which must point to an int, and replaces each with
// ['GUID'] so the expectation does not depend on generated values. Only upper-case hex in the
// braced form matches.
std::string WithoutGuids(const std::string& AText, int* ACount) {
  static const std::regex Guid(R"(\['\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\}'\])");
  *ACount = static_cast<int>(std::distance(
      std::sregex_iterator(AText.begin(), AText.end(), Guid), std::sregex_iterator()));
  return std::regex_replace(AText, Guid, "['GUID']");
}

TEST(ServiceInterfaces, InterfacesAndFactories) {
  Generator G(ServiceTree);
  // The location gets quotes and a CR LF. The interface comment shows the line break as two
  // spaces, and the factory's defURL escapes both.
  G.Root().child("services").child("service").child("port").attribute("location").set_value(
      "http://h/shop?a='1'\r\nx");
  G.H.SetSelectedSoapVersion(spvSoap12);
  // Every factory registers these namespaces in this order, with the quote of urn:b'x doubled.
  G.A.NamespaceList().Append("urn:a", "ns1");
  G.A.NamespaceList().Append("urn:b'x", "ns2");
  // Text already in the implementation buffer ends up after the factories, so they are inserted
  // ahead of it.
  G.Implementation.Add("{ from the type declarations }");
  G.Services();

  // In the expected interface, GetA's header attributes come out as Trace then Auth, the reverse
  // of the tree, and one property pair is written per distinct header. GetAResult becomes the
  // return type and extra is dropped. A param without form, or with form Unqualified, gets
  // XmlFormAttribute(sfUnqualified), while the qualified id gets none.
  int Guids = 0;
  // Without type declarations before them, the interfaces open the type section.
  EXPECT_EQ(Lf(WithoutGuids(G.Interface.Text(), &Guids)), R"(type

  // ************************************************************************ //
  // Namespace : urn:t
  // binding   : ShopBinding
  // service   : Shop
  // port      : ShopSoap
  // URL       : http://h/shop?a='1'  x
  // ************************************************************************ //
  ShopSoap = interface(IInvokable)
  ['GUID']
    [SoapHeaderAttribute('Trace','TTrace')]
    [SoapHeaderAttribute('Auth','TAuth')]
    function GetA(id: integer; [XmlFormAttribute(sfUnqualified)] q: string): string; stdcall;
    procedure Ping; stdcall;
    [SoapHeaderAttribute('Auth','TAuth')]
    procedure Put([XmlFormAttribute(sfUnqualified)] x: string); stdcall;
    function GetHeader_Auth : TAuth; stdcall;
    procedure SetHeader_Auth(Value : TAuth); stdcall;
    property Auth: TAuth read GetHeader_Auth write SetHeader_Auth;
    function GetHeader_Trace : TTrace; stdcall;
    procedure SetHeader_Trace(Value : TTrace); stdcall;
    property Trace: TTrace read GetHeader_Trace write SetHeader_Trace;
  end;
  // ************************************************************************ //
  // Namespace : urn:t
  // binding   : b
  // service   : Odd
  // port      : OddPort
  // URL       : x
  // ************************************************************************ //
  OddPort = interface(IInvokable)
  ['GUID']
    procedure A; stdcall;
    procedure B; stdcall;
    procedure C; stdcall;
  end;
  // ************************************************************************ //
  // Namespace : urn:t
  // binding   : q
  // service   : Quiet
  // port      : QuietPort
  // URL       : y
  // ************************************************************************ //
  QuietPort = interface(IInvokable)
  ['GUID']
    procedure Q; stdcall;
  end;

function GetShopSoap(Addr: string; VTSERVICE: TvtService): ShopSoap;
function GetOddPort(Addr: string; VTSERVICE: TvtService): OddPort;
function GetQuietPort(Addr: string; VTSERVICE: TvtService): QuietPort;

)");
  // One GUID per interface: Shop's first port, Odd and Quiet, with none for Empty.
  EXPECT_EQ(Guids, 3);

  // %P, %U, %S, %F and %A stand for the port, URL, service, element form and action lines, and
  // Fill fills them in.
  const std::string Factory = R"(function Get%P(Addr: string; VTSERVICE: TvtService): %P;
const
  defURL  = '%U';
  defSvc  = '%S';
  defPrt  = '%P';
  defNS   = 'urn:t';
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
  Service.ElementForm:=%F;
  Service.Options:= Service.Options + [oUseSOAP12];
  Service.WSAddressing.Enabled:=False;
  Service.RegisterNamespace('urn:a','ns1');
  Service.RegisterNamespace('urn:b''x','ns2');
  Service.RegisterInterface( TypeInfo(%P), defNS);
%A
  Result := (Service as %P);
end;

)";
  // Each key is replaced everywhere, and replacing two characters holds because every key is two
  // long. The search resumes after the inserted value, so inserted text is not searched again for
  // the same key. %A goes last, so its %OperationName% lines meet no later key.
  auto Fill = [&](std::string P, std::string U, std::string S, std::string F, std::string Actions) {
    std::string R = Factory;
    const std::vector<std::pair<std::string, std::string>> Values = {
        {"%P", P}, {"%U", U}, {"%S", S}, {"%F", F}, {"%A", Actions}};
    for (const auto& [Key, Value] : Values) {
      for (auto At = R.find(Key); At != std::string::npos; At = R.find(Key, At + Value.size())) {
        R.replace(At, 2, Value);
      }
    }
    return R;
  };
  const std::string Expected =
      Fill("ShopSoap", R"(http://h/shop?a=''1'''#13#10'x)", "Shop", "sfQualified",
           "  Service.RegisterSoapAction('%OperationName%','urn:t/%OperationName%');\n"
           "  Service.RegisterSoapHeaderMethod('Auth'); \n"
           "  Service.RegisterSoapHeaderMethod('Trace'); \n") +
      // Each its own action, as the binding says: an empty one too.
      Fill("OddPort", "x", "Odd", "sfUnqualified",
           "  Service.RegisterSoapAction('A','urn:x/A');\n"
           "  Service.RegisterSoapAction('B','other');\n"
           "  Service.RegisterSoapAction('C','');\n") +
      Fill("QuietPort", "y", "Quiet", "sfUnqualified",
           "  Service.RegisterSoapAction('%OperationName%','');\n") +
      "{ from the type declarations }\n";
  EXPECT_EQ(Lf(G.Implementation.Text()), Expected);
}

TEST(ServiceInterfaces, NoServicesAndVersionCheck) {
  Generator G("<ROOT><services __hidden=\"true\"/></ROOT>");
  G.H.SetSelectedSoapVersion(spvSoap11);
  G.Services();
  // Nothing declared: the empty line after the forward declarations, and the
  // two around the factory headings.
  EXPECT_EQ(G.Interface.Text(), "\r\n\r\n\r\n");
  // With no service there are no factories either.
  EXPECT_TRUE(G.Implementation.Empty());

  // Without a selected version, detection runs; a tree without a service
  // description behind it has none.
  Generator NoVersion("<ROOT/>");
  // The URI opens the error message.
  NoVersion.A.WsdlUri() = "service.wsdl";
  try {
    NoVersion.Services();
    // Reached only when no exception is thrown.
    ADD_FAILURE() << "no error";
  } catch (const Exception& E) {
    EXPECT_STREQ(E.what(), "service.wsdl: Soap Version Error: no port of a service has a SOAP 1.1 "
                           "or 1.2 address, and the description has no SOAP binding and no port "
                           "type to make an interface of");
  }
}

TEST(ServiceInterfaces, SoapElevenAndSharedEmptyActionList) {
  // A services node with neither __hidden nor targetNamespace, and a port with no operations,
  // still gets a factory.
  Generator G(R"(<ROOT><services><service name="S"><port name="P" location="l" elementFormDefault="qualified"/></service></services></ROOT>)");
  G.H.SetSelectedSoapVersion(spvSoap11);
  G.Services();
  const std::string Text = G.Implementation.Text();
  // Under SOAP 1.1 the factory leaves oUseSOAP12 out of the options.
  EXPECT_EQ(Text.find("oUseSOAP12"), std::string::npos);
  // With no operation, the shared template line registers an empty action.
  EXPECT_NE(Text.find("\r\n  Service.RegisterSoapAction('%OperationName%','');\r\n"), std::string::npos);
}

}  // namespace
}  // namespace tessel
