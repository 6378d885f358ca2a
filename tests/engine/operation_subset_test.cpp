#include "TestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <sstream>

namespace tessel {
namespace {

const std::string Shop = std::string(TESSEL_TESTS_DIR) + "/golden/operation-subset/shop.wsdl";

std::string Unit(const std::string& ALocation, std::vector<std::string> AOperations,
                 std::vector<TWarning>* AWarnings = nullptr) {
  TWSDLHelper H;
  H.SetReproducible(true, 0);
  H.LoadWSDL(ALocation);
  H.Combine();
  H.TransformSchemas();
  H.SetOperations(std::move(AOperations));
  const std::string Text = H.GeneratePasText();
  if (AWarnings) *AWarnings = H.Warnings();
  return Lf(Text);
}

// The declarations of a unit's interface section ("  X = class" or
// "= interface" up to "  end;", with the attribute lines above), by name.
std::map<std::string, std::string> Declarations(const std::string& AUnit) {
  std::map<std::string, std::string> R;
  const std::string Interface = AUnit.substr(0, AUnit.find("\nimplementation\n"));
  static const std::regex Head(R"(^  (\S+) = (class|interface)\b.*)");
  std::istringstream In(Interface);
  std::string Line, Block, Name;
  while (std::getline(In, Line)) {
    std::smatch M;
    if (Line.empty() || Line.starts_with("  //")) {
      Block.clear();
      continue;
    }
    if (std::regex_match(Line, M, Head) && !Line.ends_with(";")) Name = M[1];
    Block += Line + "\n";
    if (Line == "  end;") {
      R[Name] = Block;
      Block.clear();
    }
  }
  return R;
}

TEST(OperationSubset, ChosenNamesAndTheMessageForOthers) {
  const std::vector<TPortOperations> One = {{"ShopSoap", {"GetOrder", "getorder", "Ping"}}};
  const std::vector<TPortOperations> Two = {{"A", {"Get", "Put"}}, {"B", {"Put", "Delete"}}};
  // An exact name chooses that operation; otherwise its letter case is ignored.
  EXPECT_EQ(ChosenOperations(One, {"GetOrder"}), (std::set<std::string>{"GetOrder"}));
  EXPECT_EQ(ChosenOperations(One, {"GETORDER", "ping"}),
            (std::set<std::string>{"GetOrder", "getorder", "Ping"}));
  EXPECT_EQ(ChosenOperations(Two, {"Delete", "Put"}), (std::set<std::string>{"Delete", "Put"}));
  TPortOperations Many{"Big", {}};
  for (int I = 0; I < 10000; ++I) Many.Operations.push_back("op" + std::to_string(I));
  const std::pair<std::vector<TPortOperations>, std::string> Failures[] = {
      // At most twenty named.
      {{Many},
       "no operation 'Refund' in port Big; it has: op0, op1, op2, op3, op4, op5, op6, op7, op8, op9, "
       "op10, op11, op12, op13, op14, op15, op16, op17, op18, op19 \u2026 and 9980 more"},
      {One, "no operation 'Refund' in port ShopSoap; it has: GetOrder, getorder, Ping"},
      {Two, "no operation 'Refund' in ports A, B; they have: Get, Put, Delete"},
      {{{"Empty", {}}}, "no operation 'Refund' in port Empty; it has none"},
      {{}, "no operation 'Refund': the description has no service with a port of the SOAP version used"},
  };
  for (const auto& [Ports, Message] : Failures) {
    try {
      ChosenOperations(Ports, {"Refund"});
      ADD_FAILURE() << Message;
    } catch (const Exception& E) {
      EXPECT_EQ(E.what(), Message);
    }
  }
}

TEST(OperationSubset, DeclaresWhatTheOperationsReachAsTheWholeUnitDoes) {
  TWSDLHelper H;
  H.LoadWSDL(Shop);
  H.Combine();
  const std::vector<TPortOperations> Listed = H.ListOperations();
  ASSERT_EQ(Listed.size(), 1u);
  EXPECT_EQ(Listed[0].Port, "ShopSoap");
  EXPECT_EQ(Listed[0].Operations,
            (std::vector<std::string>{"GetOrder", "PlaceOrder", "CancelOrder", "ListProducts", "Ping"}));

  const std::string Whole = Unit(Shop, {});
  const auto All = Declarations(Whole);
  const struct {
    std::vector<std::string> Operations;
    std::vector<std::string> Declared;
  } Cases[] = {
      // A header's type; a base and every type derived from it, at any depth.
      {{"PlaceOrder"},
       {"Address", "AuthHeader", "CardPayment", "Customer", "GiftVoucher", "Order", "OrderLine",
        "PaymentMethod", "PlaceOrderResponseField", "ShopSoap", "VoucherPayment"}},
      // A type renamed for a clash keeps the name it has in the whole unit.
      {{"CancelOrder"}, {"CancelOrderField", "CancelOrderResponseField", "ShopSoap", "TICKET2"}},
      // An array type and its item's class.
      {{"ListProducts"}, {"Category", "ListProductsField", "Product", "ShopSoap"}},
  };
  for (const auto& C : Cases) {
    const std::string Text = Unit(Shop, C.Operations);
    const auto Some = Declarations(Text);
    std::vector<std::string> Names;
    for (const auto& [Name, Block] : Some) {
      Names.push_back(Name);
      // Everything but the interface reads as in the whole unit.
      if (Name != "ShopSoap") {
        EXPECT_EQ(Block, All.at(Name)) << Name;
      }
    }
    EXPECT_EQ(Names, C.Declared) << C.Operations[0];
    EXPECT_NE(Text.find(" " + C.Operations[0] + "("), std::string::npos);
    for (const std::string Other : {"GetOrder(", "Ping(", "AuditEntry", "Report"}) {
      if (C.Operations[0] + "(" != Other) {
        EXPECT_EQ(Text.find(Other), std::string::npos) << Other;
      }
    }
  }
  // The array type itself.
  EXPECT_NE(Unit(Shop, {"ListProducts"}).find("  ListProductsResponseField = array of Product;"),
            std::string::npos);
}

TEST(OperationSubset, InterfacesKeepTheirNamesAndOnlyThoseWithChosenOperationsAreDeclared) {
  TempDir D;
  // Two services whose ports share a name: the second interface is Port2 in
  // the whole unit, and stays Port2 when the first is left out.
  std::string Text = ReadFile(Shop);
  const std::string Service = Text.substr(Text.find("  <service"), Text.find("</service>") - Text.find("  <service") + 11);
  std::string Second = Service;
  Second.replace(Second.find("name=\"Shop\""), 11, "name=\"Shop2\"");
  Text.insert(Text.find("</definitions>"), Second + "\n");
  const std::string Location = D.Write("two.wsdl", Text);
  const std::string Whole = Unit(Location, {});
  EXPECT_NE(Whole.find("  ShopSoap2 = interface(IInvokable)"), std::string::npos);
  const std::string Some = Unit(Location, {"Ping"});
  EXPECT_NE(Some.find("  ShopSoap = interface(IInvokable)"), std::string::npos);
  EXPECT_NE(Some.find("  ShopSoap2 = interface(IInvokable)"), std::string::npos);

  // A description whose services differ: only those with a chosen operation.
  std::string Other = Second;
  Other.replace(Other.find("name=\"Shop2\""), 12, "name=\"Stock\"");
  Other.replace(Other.find("ShopBinding"), 11, "StockBinding");
  std::string Mixed = ReadFile(Shop);
  Mixed.insert(Mixed.find("  <service"),
               "  <portType name=\"StockPortType\"><operation name=\"Count\"/></portType>\n"
               "  <binding name=\"StockBinding\" type=\"tns:StockPortType\">\n"
               "    <soap:binding transport=\"http://schemas.xmlsoap.org/soap/http\"/>\n"
               "  </binding>\n");
  Mixed.insert(Mixed.find("</definitions>"), Other + "\n");
  const std::string MixedLocation = D.Write("mixed.wsdl", Mixed);
  const std::string Count = Unit(MixedLocation, {"Count"});
  EXPECT_EQ(Count.find("  ShopSoap = interface"), std::string::npos);
  EXPECT_EQ(Count.find("GetShopSoap("), std::string::npos);
  EXPECT_NE(Count.find("  ShopSoap2 = interface"), std::string::npos) << Count;
  EXPECT_NE(Count.find("    procedure Count; stdcall;"), std::string::npos);
}

TEST(OperationSubset, WarningsOfClassesLeftOutAreNotReported) {
  TempDir D;
  std::string Text = ReadFile(Shop);
  // Content the unit cannot declare, in a class only Ping reaches.
  Text.replace(Text.find("<xs:sequence><xs:element name=\"Id\" type=\"xs:string\"/></xs:sequence>"), 68,
               "<xs:sequence><xs:any/></xs:sequence>");
  const std::string Location = D.Write("warned.wsdl", Text);
  std::vector<TWarning> Warnings;
  Unit(Location, {}, &Warnings);
  ASSERT_FALSE(Warnings.empty());
  EXPECT_EQ(Warnings[0].ClassName, "Ticket");
  Unit(Location, {"GetOrder"}, &Warnings);
  EXPECT_TRUE(Warnings.empty());
  Unit(Location, {"Ping"}, &Warnings);
  EXPECT_FALSE(Warnings.empty());
}

}  // namespace
}  // namespace tessel
