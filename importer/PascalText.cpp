// Text as it stands in the unit's Pascal source.
#include "PascalText.h"

#include "TextCompare.h"
#include "Utils.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <regex>

namespace tessel {

std::string CommentText(std::string_view AText) {
  std::string R(AText);
  for (char& C : R) {
    if (static_cast<unsigned char>(C) < 32 || C == 127) C = ' ';
  }
  return R;
}


// Bytes are scanned one at a time, so every byte from 128 up passes unchanged; only C0 controls
// and DEL become blanks.
std::string PascalStringText(std::string_view AText) {
  // A text with no quote, no control code and at most MaxLiteralLength bytes needs no change: its
  // byte count bounds its element count, so it fits one literal.
  const bool Plain = AText.size() <= MaxLiteralLength &&
                     std::none_of(AText.begin(), AText.end(), [](char Ch) {
                       return Ch == '\'' || static_cast<unsigned char>(Ch) < 32;
                     });
  if (Plain) return std::string(AText);
  std::string R;
  R.reserve(AText.size());
  bool InCodes = false;
  std::size_t Elements = 0;  // of the literal being written
  std::size_t Within = 0;    // bytes left of the UTF-8 character begun
  for (const char Ch : AText) {
    const auto Code = static_cast<unsigned char>(Ch);
    // Each continuation byte is counted as one element, because MaxLiteralLength counts UTF-8
    // bytes. The split test below runs only at lead bytes, so a character is never cut.
    if (Within > 0 && (Code & 0xC0) == 0x80) {
      --Within;
      R.push_back(Ch);
      ++Elements;
      continue;
    }
    // The lead byte gives the whole sequence's length: 0xE2 gives 3, so with 254 elements written,
    // 257 > 255 starts a new literal before the character.
    const std::size_t Length = Code >= 0xF0 ? 4 : Code >= 0xE0 ? 3 : Code >= 0xC0 ? 2 : 1;
    // A literal holds at most MaxLiteralLength characters; the next is joined by "+".
    if (Elements + Length > MaxLiteralLength) {
      // Between #nn codes no quote is open, so a bare "+" joins; otherwise the open literal is
      // closed and reopened around it.
      R += InCodes ? "+" : "'+'";
      Elements = 0;
    }
    Within = Length - 1;
    ++Elements;
    if (Code < 32) {
      if (!InCodes) R.push_back('\'');
      R += '#' + std::to_string(Code);
      InCodes = true;
      continue;
    }
    if (InCodes) R.push_back('\'');
    InCodes = false;
    R.push_back(Ch);
    if (Ch == '\'') R.push_back('\'');
  }
  // Closing here lets the caller's closing quote pair up: "a\n" gives a'#10', which reads 'a'#10''
  // between the caller's quotes.
  if (InCodes) R.push_back('\'');
  return R;
}


std::optional<std::string> FixedValueText(std::string_view AValue, std::string_view AType) {
  static const std::regex Integer(R"([+-]?[0-9]+)");
  static const std::regex Number(R"([+-]?[0-9]+(\.[0-9]+)?([eE][+-]?[0-9]+)?)");
  std::string_view Type = AType;
  // Nullable<X> takes the same literals as X.
  if (StartsWithText(Type, "Nullable<") && Type.ends_with(">")) {
    Type = Type.substr(9, Type.size() - 10);
  }
  const std::string Value(AValue);
  auto IsOneOf = [&](std::initializer_list<std::string_view> ANames) {
    for (const std::string_view N : ANames) {
      if (SameText(Type, N)) return true;
    }
    return false;
  };
  if (IsOneOf({"string"})) {
    std::string Quoted(1, '\'');
    Quoted += PascalStringText(AValue);
    Quoted += '\'';
    return Quoted;
  }
  // True and False are accepted in any case and returned as written.
  if (IsOneOf({"Boolean"}) && (SameText(AValue, "True") || SameText(AValue, "False"))) {
    return Value;
  }
  struct TRange {
    std::string_view Type;
    long long Min, Max;
  };
  static constexpr TRange IntegerRanges[] = {
      {"integer", -2147483648ll, 2147483647ll}, {"Int64", INT64_MIN, INT64_MAX},
      {"Byte", 0, 255}, {"ShortInt", -128, 127}, {"Word", 0, 65535}, {"Cardinal", 0, 4294967295ll}};
  for (const TRange& R : IntegerRanges) {
    if (!SameText(Type, R.Type) || !std::regex_match(Value, Integer)) continue;
    // from_chars takes no leading '+'. "+300" for Byte parses to 300, which is above 255, so
    // nothing is returned. "+200" is returned with its sign, and an Int64 overflow gives an error
    // code.
    const char* First = Value.data() + (Value[0] == '+' ? 1 : 0);
    long long N = 0;
    const auto [End, Ec] = std::from_chars(First, Value.data() + Value.size(), N);
    if (Ec != std::errc() || N < R.Min || N > R.Max) return std::nullopt;  // out of its range
    return Value;
  }
  // The pattern needs digits on both sides of a point, so "1." and ".5" give nothing.
  if (IsOneOf({"Double", "Single", "Extended"}) && std::regex_match(Value, Number)) {
    double N = 0;
    const char* First = Value.data() + (Value[0] == '+' ? 1 : 0);
    const auto [End, Ec] = std::from_chars(First, Value.data() + Value.size(), N);
    // Extended is a Double on 64-bit targets.
    const double Max = IsOneOf({"Single"}) ? 3.40282346638528859811704183484516925e+38 : DBL_MAX;
    if (Ec != std::errc() || std::fabs(N) > Max) return std::nullopt;
    return Value;
  }
  return std::nullopt;
}

}  // namespace tessel
