// Text from the input as one line of plain text: what a terminal or a list
// shows as it stands, everything else escaped.
#include "PrintableText.h"

#include "Encodings.h"
#include "Exceptions.h"

#include <algorithm>
#include <cstdio>

namespace tessel {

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
    } else if (Code < 0xA0 || Code == 0x2028 || Code == 0x2029 ||
               (Code >= 0x202A && Code <= 0x202E) || (Code >= 0x2066 && Code <= 0x2069)) {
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
