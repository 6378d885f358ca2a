// Which encoding a document's bytes are in: byte order marks, the XML
// declaration, and the text the parser sees.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tessel {

// The encoding a byte order mark announces ("UTF-8", "UTF-16", "UTF-32"), or
// empty when there is none.
std::string BomEncoding(std::string_view B);
// The encoding named by the XML declaration of an ASCII-compatible document,
// as written; empty when none.
std::string DeclaredEncoding(std::string_view B);
// The encoding of a document in UTF-16 or UTF-32, as iconv names it, from its
// byte order mark or the zeros around its first "<"; empty for any other.
std::string WideEncoding(std::string_view B);
// The name iconv knows for the encoding the bytes are in (UTF-16 or UTF-32 by
// their byte order mark or zeros, else the one their XML declaration names),
// in upper case; empty for UTF-8 (with or without a byte order mark) and ASCII.
std::string NonUtf8Encoding(std::string_view B);
// ABytes, in AEncoding, as UTF-8; throws Exception naming ADocName when they
// are no valid text in AEncoding, or iconv does not know it.
std::string ConvertToUtf8(std::string_view ABytes, const std::string& AEncoding,
                          const std::string& ADocName);
// The bytes as the parser saw them, in UTF-8 (converted into AOut when they
// are in another encoding); the bytes themselves when they cannot be
// converted (positions are then approximate).
std::string_view ParsedText(std::string_view ABytes, std::string& AOut);

// Decodes the UTF-8 character at APos; ALength receives its length in bytes
// (1 for a byte that starts no well-formed character, which then yields -1).
long DecodeCharacter(std::string_view AText, std::size_t APos, std::size_t& ALength);
// Offset of the first byte that does not belong to a well-formed UTF-8
// sequence, or npos.
std::size_t InvalidUtf8At(std::string_view B);

}  // namespace tessel
