// Text from the input as one line of plain text: what a terminal or a list
// shows as it stands, everything else escaped.
#include "PrintableText.h"

#include "Encodings.h"
#include "Exceptions.h"

#include <utf8proc.h>

#include <algorithm>
#include <cstdio>

namespace tessel {

namespace {

// A character that shows as nothing, or changes how the text around it
// shows: formatting (bidi controls, zero-width spaces and joiners, soft
// hyphens), line and paragraph separators, and the rest Unicode calls
// default ignorable.
bool IsInvisible(long ACode) {
  const auto Code = static_cast<utf8proc_int32_t>(ACode);
  switch (utf8proc_category(Code)) {
    case UTF8PROC_CATEGORY_CC:
    case UTF8PROC_CATEGORY_CF:
    case UTF8PROC_CATEGORY_ZL:
    case UTF8PROC_CATEGORY_ZP:
    case UTF8PROC_CATEGORY_CS:
      return true;
    default:
      return utf8proc_get_property(Code)->ignorable;
  }
}

}  // namespace

Exception::Exception(const std::string& AMessage) : std::runtime_error(PrintableText(AMessage)) {}

std::string PrintableText(std::string_view AText) {
  const auto Plain = [](char C) { return C >= 0x20 && C < 0x7F; };
  if (std::all_of(AText.begin(), AText.end(), Plain)) return std::string(AText);
  std::string R;
  R.reserve(AText.size() + 8);
  char Escape[8];
  for (std::size_t I = 0; I < AText.size();) {
    const char C = AText[I];
    if (Plain(C)) {
      R.push_back(C);
      ++I;
      continue;
    }
    std::size_t Length = 1;
    const long Code = static_cast<unsigned char>(C) < 0x80 ? C : DecodeCharacter(AText, I, Length);
    if (Code == '\n' || Code == '\r' || Code == '\t') {
      R += Code == '\n' ? "\\n" : Code == '\r' ? "\\r" : "\\t";
    } else if (Code < 0) {
      std::snprintf(Escape, sizeof Escape, "\\x%02x", static_cast<unsigned char>(C));
      R += Escape;
    } else if (Code < 0xA0 || IsInvisible(Code)) {
      std::snprintf(Escape, sizeof Escape, Code < 0x80 ? "\\x%02lx" : "\\u%04lx", Code);
      R += Escape;
    } else {
      R.append(AText.substr(I, Length));
    }
    I += Length;
  }
  return R;
}

}  // namespace tessel
