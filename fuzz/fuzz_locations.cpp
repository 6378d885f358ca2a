// Arbitrary text through the location functions.
#include "WSDLHelper.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize) {
  const std::string Text(reinterpret_cast<const char*>(AData), ASize);
  // The text up to the first newline is the base location and the rest is the reference resolved
  // against it; with no newline the reference is empty.
  const auto Split = Text.find('\n');
  const std::string From = Split == std::string::npos ? Text : Text.substr(0, Split);
  const std::string Ref = Split == std::string::npos ? std::string() : Text.substr(Split + 1);
  (void)tessel::IsUrl(Text);
  (void)tessel::ExtractUrlName(Text);
  (void)tessel::BaseLocation(Text);
  (void)tessel::LocationExtension(Text);
  (void)tessel::RedactLocation(Text);
  (void)tessel::SplitUrlCredentials(Text);
  (void)tessel::UrlOrigin(Text);
  (void)tessel::ResolveReference(From, Ref);
  // ResolveRootLocation is only given locations that start with a slash.
  if (!From.empty() && From[0] == '/') (void)tessel::ResolveRootLocation(From);
  tessel::TWSDLHelper H;
  (void)H.GetUnitFileName(Text);
  // A redacted URL keeps no password in its user information.
  const std::string Shown = tessel::RedactLocation(Text);
  // The authority runs from after "://" to the first /, ? or # (or the end); a colon before its
  // last @ means a password survived redaction, so the run traps.
  if (const auto Sep = Shown.find("://"); Sep != std::string::npos) {
    const auto End = Shown.find_first_of("/?#", Sep + 3);
    const std::string Authority = Shown.substr(Sep + 3, End == std::string::npos ? End : End - Sep - 3);
    const auto At = Authority.rfind('@');
    if (At != std::string::npos && Authority.substr(0, At).find(':') != std::string::npos) {
      __builtin_trap();
    }
  }
  return 0;
}
