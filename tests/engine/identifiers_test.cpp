#include "TestSupport.h"

#include <gtest/gtest.h>

namespace tessel {
namespace {

TEST(Identifiers, MakeValidIdentifierGivesIdentifiersThatCompile) {
  TWSDLHelper H;
  TWSDLHelperTestAccess A{H};
  const std::pair<const char*, const char*> Cases[] = {
      // words of the reserved word list, letter case significant
      {"type", "type_"}, {"begin", "begin_"}, {"string", "string_"}, {"do", "do_"},
      {"true", "true_"}, {"self", "self_"}, {"d", "d"}, {"result", "result"},
      // Delphi's reserved words in any letter case, and the visibility words
      {"Type", "Type_"}, {"END", "END_"}, {"Label", "Label_"}, {"Private", "Private_"},
      {"strict", "strict_"}, {"True", "True"}, {"Self", "Self"},
      // dots removed first, then the other characters
      {"my.type", "mytype"}, {"a.b.c", "abc"}, {"ver.2", "ver2"}, {"in.line", "inline_"},
      {"end-file", "end_file"}, {"end-x", "end_x"}, {"a b", "a_b"}, {"x:y", "x_y"},
      {"2nd", "_2nd"}, {".5", "_5"}, {"", ""},
      // non-ASCII letters stay; other non-ASCII characters and broken UTF-8 do not
      {"Größe", "Größe"}, {"Адрес", "Адрес"}, {"a\u2013b", "a_b"}, {"a\xff" "b", "a_b"},
  };
  for (const auto& [In, Out] : Cases) EXPECT_EQ(A.MakeValidIdentifier(In), Out) << In;
}

TEST(Identifiers, QuotedNamesKeepTheListedRulesAndSuffixesAreUnique) {
  const std::pair<const char*, const char*> Listed[] = {
      {"type", "type_"}, {"Type", "Type"}, {"end-file", "end-file_"}, {"my.type", "mytype"}};
  for (const auto& [In, Out] : Listed) EXPECT_EQ(ListedIdentifier(In), Out) << In;

  TTakenNames Taken;
  const char* const Names[] = {"Item", "item", "ITEM", "Item2", "Other"};
  const char* const Unique[] = {"Item", "item2", "ITEM3", "Item22", "Other"};
  for (std::size_t I = 0; I < std::size(Names); ++I) {
    EXPECT_EQ(UniqueIdentifier(Names[I], Taken), Unique[I]) << Names[I];
  }
  for (int I = 4; I < 1000; ++I) {
    if (I == 22) continue;  // Item22 is taken
    ASSERT_EQ(UniqueIdentifier("item", Taken), "item" + std::to_string(I));
  }

  // Exact names numbered from 1; a number given back is the next one handed out.
  TTakenNames Exact(false);
  std::vector<std::string> Got;
  for (const char* Name : {"ns", "ns", "NS", "ns", "ns1"}) Got.push_back(Exact.Unique(Name, 1));
  Exact.Erase("ns1");
  Exact.Erase("ns11");
  for (const char* Name : {"ns", "ns", "ns1"}) Got.push_back(Exact.Unique(Name, 1));
  EXPECT_EQ(Got, (std::vector<std::string>{"ns", "ns1", "NS", "ns2", "ns11", "ns1", "ns3", "ns11"}));
}

}  // namespace
}  // namespace tessel
