// A tree node's inherited attributes read as if copied onto it first, each
// replaced in place by a later attribute of the same name.
#include <gtest/gtest.h>

#include "TestSupport.h"

namespace tessel {
namespace {

std::string Listed(pugi::xml_node N) {
  std::string R;
  ForEachTreeAttribute(N, [&](pugi::xml_attribute A) { R += std::string(A.name()) + "=" + A.value() + " "; });
  return R;
}

TEST(TreeAttributes, ReadAsCopiedThenReplacedInPlace) {
  const TInheritedAttributes Inherited({{"name", "Svc"}, {"xmlns:t", "urn:t"}, {"elementFormDefault", "qualified"}});
  pugi::xml_document D;
  pugi::xml_node N = D.append_child("element");
  Inherited.Mark(N);
  N.append_attribute("type").set_value("t:Item");
  N.append_attribute("name").set_value("item");  // replaces the inherited name where it stands
  N.append_attribute("__array").set_value("True");
  N.append_attribute("type").set_value("again");  // a second of one name keeps its place at the end

  EXPECT_EQ(Listed(N), "name=item xmlns:t=urn:t elementFormDefault=qualified type=t:Item __array=True type=again ");
  EXPECT_STREQ(TreeValue(N, "name"), "item");
  EXPECT_STREQ(TreeValue(N, "elementFormDefault"), "qualified");
  EXPECT_STREQ(TreeValue(N, "type"), "t:Item");
  EXPECT_FALSE(TreeAttribute(N, "maxOccurs"));
  EXPECT_EQ(TreeAttributeCount(N), 6u);
  EXPECT_STREQ(FindTreeAttributeIf(N, [](pugi::xml_attribute A) { return std::string_view(A.value()) == "urn:t"; })
                   .name(),
               "xmlns:t");

  // Looking among the attributes of one local name (letter case ignored)
  // finds what a look at every attribute finds.
  N.append_attribute("t:Name").set_value("qualified");
  N.append_attribute("NAME").set_value("upper");
  for (const char* Local : {"name", "type", "t", "xmlns", "__array"}) {
    std::string Named, All;
    ForEachTreeAttributeNamed(N, Local, [&](pugi::xml_attribute A) { Named += std::string(A.name()) + "=" + A.value() + " "; });
    ForEachTreeAttribute(N, [&](pugi::xml_attribute A) {
      if (SameText(LocalName(A.name()), Local)) All += std::string(A.name()) + "=" + A.value() + " ";
    });
    EXPECT_EQ(Named, All) << Local;
  }
  EXPECT_STREQ(FindTreeAttributeNamed(N, "name", [](pugi::xml_attribute A) {
                 return std::string_view(A.value()) == "upper";
               }).name(),
               "NAME");
  N.remove_attribute("t:Name");
  N.remove_attribute("NAME");

  // A copy reads the same, and expanded it shows what it reads.
  pugi::xml_document Other;
  pugi::xml_node Copy = Other.append_copy(N);
  EXPECT_EQ(Listed(Copy), Listed(N));
  ExpandTreeAttributes(Other);
  EXPECT_EQ(TreeText(Copy),
            R"(<element name="item" xmlns:t="urn:t" elementFormDefault="qualified" type="t:Item" __array="True" type="again"/>)");

  // A node without the mark is an ordinary node.
  pugi::xml_node Plain = D.append_child("plain");
  Plain.append_attribute("a").set_value("1");
  EXPECT_EQ(Listed(Plain), "a=1 ");
  EXPECT_STREQ(TreeValue(Plain, "a"), "1");
}

}  // namespace
}  // namespace tessel
