#include "TestSupport.h"

#include <gtest/gtest.h>

namespace tessel {
namespace {

TEST(Identifiers, MakeValidIdentifierFollowsTheReservedWordList) {
  TWSDLHelper H;
  TWSDLHelperTestAccess A{H};
  const std::pair<const char*, const char*> Cases[] = {
      {"type", "type_"},     {"Type", "Type"},   {"begin", "begin_"}, {"string", "string_"},
      {"my.type", "mytype"}, {"a.b.c", "abc"},   {"ver.2", "ver2"},   {"end-file", "end-file_"},
      {"end-x", "end-x"},    {"", ""},           {"do", "do_"},       {"d", "d"},
      {"true", "true_"},     {"result", "result"}, {"in.line", "inline_"},
  };
  for (const auto& [In, Out] : Cases) EXPECT_EQ(A.MakeValidIdentifier(In), Out) << In;
}

}  // namespace
}  // namespace tessel
