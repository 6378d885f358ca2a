// Interface GUIDs: random ones, or ones derived from a name (version 5).
#include "Guids.h"

#include <nettle/sha1.h>
#include <sys/random.h>

#include <array>
#include <cstdint>
#include <cstdio>

namespace tessel {

namespace {

// Formats the 16 bytes as 32 uppercase hex digits in groups of 8-4-4-4-12 inside braces, which is
// 38 characters plus the terminator, so Out[40] always has room.
std::string GuidText(const std::array<unsigned char, 16>& B) {
  char Out[40];
  std::snprintf(Out, sizeof Out,
                "{%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X}", B[0], B[1],
                B[2], B[3], B[4], B[5], B[6], B[7], B[8], B[9], B[10], B[11], B[12], B[13], B[14],
                B[15]);
  return Out;
}

}  // namespace

std::string NewGuidText() {
  std::array<unsigned char, 16> B{};
  std::size_t Got = 0;
  // getrandom may return fewer bytes than asked, so the loop keeps going until all 16 are filled;
  // a call that fails or returns nothing is simply tried again.
  while (Got < B.size()) {
    const ssize_t N = getrandom(B.data() + Got, B.size() - Got, 0);
    if (N > 0) Got += static_cast<std::size_t>(N);
  }
  // These two lines set the high four bits of byte 6 to 4 and the top two bits of byte 8 to binary
  // 10. For example, B[6] = 0xA7 becomes 0x47 and B[8] = 0xFF becomes 0xBF.
  B[6] = static_cast<unsigned char>((B[6] & 0x0F) | 0x40);
  B[8] = static_cast<unsigned char>((B[8] & 0x3F) | 0x80);
  return GuidText(B);
}

std::string NameBasedGuidText(std::string_view AName) {
  // The URL namespace of RFC 4122, 6ba7b811-9dad-11d1-80b4-00c04fd430c8.
  static const unsigned char UrlNamespace[16] = {0x6b, 0xa7, 0xb8, 0x11, 0x9d, 0xad, 0x11, 0xd1,
                                                 0x80, 0xb4, 0x00, 0xc0, 0x4f, 0xd4, 0x30, 0xc8};
  // The namespace bytes are hashed first and then the name's bytes, so the same AName always
  // yields the same GUID text.
  sha1_ctx Ctx;
  sha1_init(&Ctx);
  sha1_update(&Ctx, sizeof UrlNamespace, UrlNamespace);
  sha1_update(&Ctx, AName.size(), reinterpret_cast<const std::uint8_t*>(AName.data()));
  std::array<unsigned char, 16> B{};
  sha1_digest(&Ctx, B.size(), B.data());  // the first 16 bytes of the hash
  // Byte 6 gets 5 as its high nibble here, and byte 8 gets the same variant bits as in
  // NewGuidText.
  B[6] = static_cast<unsigned char>((B[6] & 0x0F) | 0x50);
  B[8] = static_cast<unsigned char>((B[8] & 0x3F) | 0x80);
  return GuidText(B);
}

}  // namespace tessel
