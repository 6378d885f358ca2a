// Text as it stands in the unit's Pascal source: comments, string literals
// and the values assigned to fields.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tessel {

// Text for a "//" comment line: every character below 32 (line ends, and
// Ctrl-Z, which ends a source file for some compilers) and DEL becomes a blank.
std::string CommentText(std::string_view AText);

// Text for between the quotes of a Pascal string literal: each quote doubled,
// each character below 32 written as #nn outside the quotes ('a'#13#10'b'),
// and literals of at most MaxLiteralLength characters joined by "+".
std::string PascalStringText(std::string_view AText);
// The characters a string literal may hold (Delphi XE2 to 11: E2056), counted
// as the bytes of their UTF-8, a doubled quote and a #nn as one.
constexpr std::size_t MaxLiteralLength = 255;

// A fixed value as it may stand on the right of an assignment to a field of
// the Pascal type AType: a string literal for a string, a number or a Boolean
// as written where the type takes one; nothing when the value is no value of
// the type (the assignment would not compile).
std::optional<std::string> FixedValueText(std::string_view AValue, std::string_view AType);

}  // namespace tessel
