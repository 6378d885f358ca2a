// Which encoding a document's bytes are in: byte order marks, the XML
// declaration, and the text the parser sees.
#include "Encodings.h"

#include "Exceptions.h"
#include "TextCompare.h"
#include "Utils.h"

#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace tessel {

// Only a document starting with "<?xml" is read, up to "?>" or its end. The value lies between the
// first quote after "encoding" and the next quote of the same kind, so encoding='ISO-8859-1' gives
// ISO-8859-1.
std::string DeclaredEncoding(std::string_view B) {
  if (!B.starts_with("<?xml")) return {};
  const auto End = B.find("?>");
  const std::string_view Decl = B.substr(0, End);
  const auto Key = Decl.find("encoding");
  if (Key == std::string_view::npos) return {};
  auto Pos = Decl.find_first_of("\"'", Key);
  if (Pos == std::string_view::npos) return {};
  const char Quote = Decl[Pos];
  const auto Close = Decl.find(Quote, Pos + 1);
  if (Close == std::string_view::npos) return {};
  return std::string(Decl.substr(Pos + 1, Close - Pos - 1));
}

std::string BomEncoding(std::string_view B) {
  // Past the end, 0x100 is returned, which equals no byte, so short input never matches a mark.
  auto At = [&](std::size_t I) { return I < B.size() ? static_cast<unsigned char>(B[I]) : 0x100u; };
  if (At(0) == 0xEF && At(1) == 0xBB && At(2) == 0xBF) return "UTF-8";
  // The UTF-32 marks are tested first because FF FE 00 00 also begins with the UTF-16 mark FF FE.
  if (At(0) == 0 && At(1) == 0 && At(2) == 0xFE && At(3) == 0xFF) return "UTF-32";
  if (At(0) == 0xFF && At(1) == 0xFE && At(2) == 0 && At(3) == 0) return "UTF-32";
  if ((At(0) == 0xFE && At(1) == 0xFF) || (At(0) == 0xFF && At(1) == 0xFE)) return "UTF-16";
  return {};
}

// A byte order mark stays in the converted text, as U+FEFF.
std::string WideEncoding(std::string_view B) {
  auto Starts = [&](std::string_view P) { return B.starts_with(P); };
  using namespace std::string_view_literals;
  // Without a mark, the zeros around the first "<" (0x3C) give width and byte order. The four-byte
  // patterns come first because they begin with the two-byte ones.
  if (Starts("\xFF\xFE\x00\x00"sv) || Starts("\x3C\x00\x00\x00"sv)) return "UTF-32LE";
  if (Starts("\x00\x00\xFE\xFF"sv) || Starts("\x00\x00\x00\x3C"sv)) return "UTF-32BE";
  if (Starts("\xFF\xFE"sv) || Starts("\x3C\x00"sv)) return "UTF-16LE";
  if (Starts("\xFE\xFF"sv) || Starts("\x00\x3C"sv)) return "UTF-16BE";
  return {};
}

std::string NonUtf8Encoding(std::string_view ABytes) {
  // A UTF-8 mark decides the encoding before the declaration is read.
  if (ABytes.starts_with("\xEF\xBB\xBF")) return {};
  if (std::string Wide = WideEncoding(ABytes); !Wide.empty()) return Wide;
  // The declared name is compared in upper case, so "utf-8" counts as UTF-8 and "iso-8859-1" comes
  // back as "ISO-8859-1".
  const std::string Declared = UpperAscii(DeclaredEncoding(ABytes));
  if (Declared == "UTF-8" || Declared == "UTF8" || Declared == "US-ASCII" || Declared == "ASCII") {
    return {};
  }
  return Declared;
}

std::string ConvertToUtf8(std::string_view ABytes, const std::string& AEncoding,
                          const std::string& ADocName) {
  iconv_t Cd = iconv_open("UTF-8", AEncoding.c_str());
  if (Cd == reinterpret_cast<iconv_t>(-1)) {
    throw Exception(ADocName + ": unsupported encoding '" + AEncoding + "'");
  }
  std::string Out;
  // The buffer starts at one and a half times the input plus 16, so 100 bytes get 166.
  Out.resize(ABytes.size() + ABytes.size() / 2 + 16);
  char* In = const_cast<char*>(ABytes.data());
  std::size_t InLeft = ABytes.size();
  std::size_t Done = 0;
  std::size_t Rc = 0;
  int Err = 0;
  for (;;) {
    char* OutPtr = Out.data() + Done;
    std::size_t OutLeft = Out.size() - Done;
    Rc = iconv(Cd, &In, &InLeft, &OutPtr, &OutLeft);
    Err = errno;
    Done = Out.size() - OutLeft;
    // Only E2BIG grows the buffer and resumes; OutPtr is rebuilt from Done each round because
    // resizing may move the buffer.
    if (Rc != static_cast<std::size_t>(-1) || Err != E2BIG) break;
    Out.resize(Out.size() + Out.size() / 2 + 16);  // grows with what it takes, no more
  }
  iconv_close(Cd);
  if (Rc == static_cast<std::size_t>(-1)) {
    // This is where iconv stopped. Errors other than EILSEQ, such as input ending mid-character,
    // get the "incomplete sequence" note.
    const std::size_t At = ABytes.size() - InLeft;
    throw Exception(ADocName + ": bytes that are not valid " + AEncoding + " at offset " +
                    std::to_string(At) + (Err == EILSEQ ? "" : " (incomplete sequence)"));
  }
  Out.resize(Done);
  return Out;
}

// When conversion fails, the raw bytes come back and AOut is untouched. After a conversion the
// view points into AOut, which must outlive it.
std::string_view ParsedText(std::string_view ABytes, std::string& AOut) {
  const std::string From = NonUtf8Encoding(ABytes);
  if (From.empty()) return ABytes;
  try {
    AOut = ConvertToUtf8(ABytes, From, {});
  } catch (const Exception&) {
    return ABytes;
  }
  return AOut;
}

long DecodeCharacter(std::string_view AText, std::size_t APos, std::size_t& ALength) {
  const auto Byte = [&](std::size_t I) { return static_cast<unsigned char>(AText[I]); };
  const unsigned char B0 = Byte(APos);
  ALength = 1;
  std::size_t Count = 0;
  long Code = 0;
  // Other lead bytes (continuation bytes, C0, C1, F5 to FF) yield -1 with ALength 1.
  if (B0 >= 0xC2 && B0 <= 0xDF) {
    Count = 1, Code = B0 & 0x1F;
  } else if (B0 >= 0xE0 && B0 <= 0xEF) {
    Count = 2, Code = B0 & 0x0F;
  } else if (B0 >= 0xF0 && B0 <= 0xF4) {
    Count = 3, Code = B0 & 0x07;
  } else {
    return -1;
  }
  // All Count continuation bytes must lie within AText.
  if (APos + Count >= AText.size()) return -1;
  for (std::size_t I = 1; I <= Count; ++I) {
    if ((Byte(APos + I) & 0xC0) != 0x80) return -1;
    Code = (Code << 6) | (Byte(APos + I) & 0x3F);
  }
  // Overlong forms, values above U+10FFFF and surrogates are rejected: E0 80 80 decodes to 0,
  // below the 0x800 a three-byte form needs.
  const long Smallest[] = {0, 0x80, 0x800, 0x10000};
  if (Code < Smallest[Count] || Code > 0x10FFFF || (Code >= 0xD800 && Code <= 0xDFFF)) return -1;
  ALength = Count + 1;
  return Code;
}

std::size_t InvalidUtf8At(std::string_view B) {
  std::size_t I = 0;
  while (I < B.size()) {
    if (static_cast<unsigned char>(B[I]) < 0x80) {
      ++I;
      // Runs of ASCII, eight bytes at a time.
      std::uint64_t Word = 0;
      // After an ASCII byte, eight-byte words with no high bit are skipped whole. A word with a
      // high bit falls back to single bytes from its start.
      while (I + sizeof Word <= B.size()) {
        std::memcpy(&Word, B.data() + I, sizeof Word);
        if (Word & 0x8080808080808080ull) break;
        I += sizeof Word;
      }
      continue;
    }
    std::size_t Length = 1;
    // The offset is the sequence's lead byte, even when a later byte is at fault.
    if (DecodeCharacter(B, I, Length) < 0) return I;
    I += Length;
  }
  return std::string_view::npos;
}

}  // namespace tessel
