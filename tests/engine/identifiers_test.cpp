#include "TestSupport.h"

#include <gtest/gtest.h>

#include <regex>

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

TEST(Identifiers, ListedWordsAndUniqueSuffixes) {
  const std::pair<const char*, bool> Listed[] = {
      {"type", true}, {"Type", false}, {"end-file", true},
      // hyphenated: listed where the parts are words standing in a row in the list
      {"file-end", false}, {"end-file-for", true}, {"absolute-and", true},
      {"new-true", true}, {"true-new", false}, {"on-out", true},
      {"inline-is", true}, {"end--file", false}, {"-end", false}, {"end-", false},
      {"-", false}, {"", false}, {"end-File", false}, {"type-unit-until-uses-var", true}};
  for (const auto& [In, Out] : Listed) EXPECT_EQ(IsListedWord(In), Out) << In;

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

TEST(Identifiers, LongNamesAreShortenedAlikeAndStayApart) {
  const std::string Long(300, 'a');
  const std::string Id = ValidIdentifier(Long);
  ASSERT_EQ(Id.size(), MaxIdentifierLength);
  EXPECT_EQ(Id.substr(0, 246), Long.substr(0, 246));
  EXPECT_TRUE(std::regex_match(Id.substr(246), std::regex("_[0-9A-F]{8}"))) << Id;
  EXPECT_EQ(ValidIdentifier(Long), Id);                   // the same at every use
  EXPECT_NE(ValidIdentifier(Long + "b"), Id);             // alike at first, apart after
  EXPECT_EQ(ValidIdentifier(std::string(255, 'a')), std::string(255, 'a'));
  // Cut between characters, never within one.
  std::string Wide = "a";
  for (int I = 0; I < 200; ++I) Wide += "\u00e9";  // two bytes each
  const std::string Short = ShortIdentifier(Wide, 101);
  EXPECT_EQ(Short.size(), 100u);
  EXPECT_EQ(Short.substr(0, 91), Wide.substr(0, 91));
  EXPECT_EQ(Short[91], '_');

  // A suffix that makes a name unique keeps it within the limit.
  TTakenNames Taken;
  const std::string Max(255, 'x');
  EXPECT_EQ(UniqueIdentifier(Max, Taken), Max);
  const std::string Second = UniqueIdentifier(Max, Taken);
  EXPECT_EQ(Second.size(), 255u);
  EXPECT_TRUE(Second.ends_with("2")) << Second;
}

TEST(Identifiers, NameScopesKeepNamesWithTheirPrefixesApart) {
  TNameScope Members;
  EXPECT_EQ(Members.Free("Run"), "Run");
  EXPECT_EQ(Members.Free("run"), "run2");
  EXPECT_EQ(Members.Free("SetHeader_Count"), "SetHeader_Count");
  // a header property takes a name whose accessors are free too
  EXPECT_EQ(Members.Free("Run", {"", "GetHeader_", "SetHeader_"}), "Run3");
  EXPECT_EQ(Members.Free("Count", {"", "GetHeader_", "SetHeader_"}), "Count2");
  EXPECT_TRUE(Members.Contains("getheader_count2"));
  EXPECT_EQ(Members.Free("", {""}), "Unnamed");
  // room for the longest prefix
  EXPECT_EQ(Members.Free(std::string(255, 'p'), {"", "Get"}).size(), 252u);
}

TEST(Identifiers, UnitNamesNameNoUnitTheUnitUses) {
  const std::pair<std::string, std::string> Cases[] = {
      {"Weather", "Weather"},       {"System", "System_"},     {"sysutils", "sysutils_"},
      {"vtSOAPClient", "vtSOAPClient_"}, {"VTNULLABLE", "VTNULLABLE_"}, {"vtAttribute", "vtAttribute_"},
      {"Systems", "Systems"},       {"", "Unnamed"},           {"...", "Unnamed"},
  };
  TWSDLHelper H;
  TWSDLHelperTestAccess A{H};
  for (const auto& [In, Out] : Cases) EXPECT_EQ(A.UnitIdentifier(In), Out) << In;
  // with room for ".pas" in a file name
  EXPECT_EQ(A.UnitIdentifier(std::string(300, 'u')).size(), 251u);
}

}  // namespace
}  // namespace tessel
