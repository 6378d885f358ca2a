// Reading bytes into documents, writing documents out, and namespace lookups.
#include "XmlText.h"

#include "Encodings.h"
#include "Exceptions.h"
#include "Positions.h"
#include "TextCompare.h"
#include "Utils.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <sstream>
#include <vector>

namespace tessel {

// As a fragment: text beside the root element is kept, so that it can be
// refused (the parser would drop it without a word otherwise).
const unsigned int XmlParseOptions =
    pugi::parse_default | pugi::parse_comments | pugi::parse_pi | pugi::parse_fragment;

namespace {

// The ASCII characters of the start of a document, whatever its code unit
// width: enough to read the XML declaration behind a byte order mark.
std::string AsciiPrefix(std::string_view B, std::size_t AUnit) {
  std::string R;
  for (std::size_t I = 0; I + AUnit <= B.size() && R.size() < 256; I += AUnit) {
    char C = 0;
    for (std::size_t K = 0; K < AUnit; ++K) C = static_cast<char>(C | B[I + K]);
    if (static_cast<unsigned char>(C) < 0x80 && C != 0) R.push_back(C);
  }
  return R;
}

// A byte order mark and an XML declaration that name different encodings.
void CheckBomAgainstDeclaration(std::string_view B, const std::string& ADocName) {
  const std::string Bom = BomEncoding(B);
  if (Bom.empty()) return;
  const std::size_t Unit = Bom == "UTF-8" ? 1 : Bom == "UTF-16" ? 2 : 4;
  std::string Text = AsciiPrefix(B.substr(Bom == "UTF-8" ? 3 : Unit), Unit);
  const std::string Declared = UpperAscii(DeclaredEncoding(Text));
  if (Declared.empty()) return;
  const bool Agrees = Declared == Bom || Declared.starts_with(Bom + "LE") ||
                      Declared.starts_with(Bom + "BE") || (Bom == "UTF-8" && Declared == "UTF8");
  if (!Agrees) {
    throw Exception(ADocName + ": the byte order mark says " + Bom +
                    " but the XML declaration says " + Declared);
  }
}

bool IsLatin1(std::string_view AName) {
  return AName == "ISO-8859-1" || AName == "LATIN1" || AName == "ISO8859-1" || AName == "LATIN-1";
}

// A character reference at AAt ("&#...;"): its code point (at most 0x110000),
// or -1 when the text there is no character reference.
long CharacterReferenceAt(std::string_view AText, std::size_t AAt, std::size_t& AEnd) {
  std::size_t I = AAt + 2;
  const bool Hex = I < AText.size() && AText[I] == 'x';
  if (Hex) ++I;
  long Code = 0;
  const std::size_t First = I;
  for (; I < AText.size(); ++I) {
    const char C = AText[I];
    int Digit = -1;
    if (C >= '0' && C <= '9') Digit = C - '0';
    if (Hex && C >= 'a' && C <= 'f') Digit = C - 'a' + 10;
    if (Hex && C >= 'A' && C <= 'F') Digit = C - 'A' + 10;
    if (Digit < 0) break;
    Code = std::min<long>(Code * (Hex ? 16 : 10) + Digit, 0x110000);
  }
  if (I == First || I >= AText.size() || AText[I] != ';') return -1;
  AEnd = I + 1;
  return Code;
}

bool IsUnicodeScalar(long ACode) { return ACode <= 0x10FFFF && (ACode < 0xD800 || ACode > 0xDFFF); }

// Refuses a character reference to a surrogate or to a code point beyond
// U+10FFFF: the parser would write bytes that are no UTF-8. References in
// comments, CDATA sections, processing instructions and the DOCTYPE are text.
void CheckCharacterReferences(std::string_view AText, const std::string& ADocName) {
  std::size_t End = 0;
  bool Suspect = false;
  for (std::size_t P = AText.find("&#"); P != std::string_view::npos && !Suspect;
       P = AText.find("&#", P + 2)) {
    const long Code = CharacterReferenceAt(AText, P, End);
    Suspect = Code >= 0 && !IsUnicodeScalar(Code);
  }
  if (!Suspect) return;
  std::size_t I = 0;
  while (I < AText.size()) {
    const std::size_t P = AText.find_first_of("&<", I);
    if (P == std::string_view::npos) return;
    const std::string_view Rest = AText.substr(P);
    std::string_view Close;
    if (Rest.starts_with("<!--")) {
      Close = "-->";
    } else if (Rest.starts_with("<![CDATA[")) {
      Close = "]]>";
    } else if (Rest.starts_with("<?")) {
      Close = "?>";
    } else if (Rest.starts_with("<!DOCTYPE")) {
      const std::size_t Gt = Rest.find('>'), Open = Rest.find('[');
      Close = Open < Gt ? "]>" : ">";
    }
    if (!Close.empty()) {
      const std::size_t C = AText.find(Close, P + 2);
      if (C == std::string_view::npos) return;
      I = C + Close.size();
      continue;
    }
    I = P + 1;
    if (AText[P] != '&') continue;
    const long Code = CharacterReferenceAt(AText, P, End);
    if (Code < 0 || IsUnicodeScalar(Code)) continue;
    std::size_t Line = 0, Column = 0;
    LineAndColumn(AText, P, Line, Column);
    throw Exception(ADocName + ":" + std::to_string(Line) + ":" + std::to_string(Column) +
                    ": the character reference '" + std::string(AText.substr(P, End - P)) +
                    "' names no Unicode character");
  }
}

// Checks what the bytes declare and are; gives the encoding to parse them as
// and, in AText, the text to parse (AConverted when they had to be converted).
// What is parsed as UTF-8 is valid UTF-8, and stays so once parsed.
pugi::xml_encoding PrepareXmlText(std::string_view ABytes, const std::string& ADocName,
                                  std::string& AConverted, std::string_view& AText) {
  pugi::xml_encoding Encoding = pugi::encoding_utf8;
  AText = ABytes;
  CheckBomAgainstDeclaration(ABytes, ADocName);
  const std::string From = NonUtf8Encoding(ABytes);
  if (IsLatin1(From)) {
    Encoding = pugi::encoding_latin1;
  } else if (!From.empty()) {
    if (WideEncoding(ABytes).empty() && (From.starts_with("UTF-16") || From.starts_with("UTF-32"))) {
      throw Exception(ADocName + ": the document declares " + From +
                      " but its bytes are not in that encoding");
    }
    AConverted = ConvertToUtf8(ABytes, From, ADocName);
    AText = AConverted;
  }
  if (Encoding == pugi::encoding_utf8) {
    if (const std::size_t Bad = InvalidUtf8At(AText); Bad != std::string_view::npos) {
      std::size_t Line = 0, Column = 0;
      LineAndColumn(AText, Bad, Line, Column);
      throw Exception(ADocName + ":" + std::to_string(Line) + ":" + std::to_string(Column) +
                      ": bytes that are not valid UTF-8 (is the declared encoding right?)");
    }
  }
  if (const void* Nul = std::memchr(AText.data(), 0, AText.size())) {
    std::size_t Line = 0, Column = 0;
    LineAndColumn(AText, static_cast<const char*>(Nul) - AText.data(), Line, Column);
    throw Exception(ADocName + ":" + std::to_string(Line) + ":" + std::to_string(Column) +
                    ": XML syntax error: the character U+0000 is not allowed in XML");
  }
  CheckCharacterReferences(AText, ADocName);
  return Encoding;
}

// What makes a parsed document not well-formed where the parser lets it
// pass: no root element, text or a second element beside the root, an
// attribute given twice. The offset is where it is (AText's size for a
// missing root); nullopt when there is nothing.
struct TMalformed {
  std::size_t Offset;
  std::string What;
};

// The name of an attribute of AElement that another has too; nullptr when
// each has its own. AMany is room for the names of an element with many.
const char* RepeatedAttribute(pugi::xml_node AElement, std::vector<std::string_view>& AMany) {
  // Most elements have a few attributes: compared pair by pair; sorted when many.
  constexpr std::size_t Few = 8;
  const char* Names[Few];
  std::size_t Count = 0;
  pugi::xml_attribute A = AElement.first_attribute();
  for (; A && Count < Few; A = A.next_attribute(), ++Count) {
    const char* Name = A.name();
    for (std::size_t I = 0; I < Count; ++I) {
      if (Names[I][0] == Name[0] && std::strcmp(Names[I], Name) == 0) return Name;
    }
    Names[Count] = Name;
  }
  if (!A) return nullptr;
  AMany.assign(Names, Names + Few);
  for (; A; A = A.next_attribute()) AMany.emplace_back(A.name());
  std::sort(AMany.begin(), AMany.end());
  const auto Same = std::adjacent_find(AMany.begin(), AMany.end());
  return Same == AMany.end() ? nullptr : Same->data();
}

// Also throws when elements are nested deeper than AMaxDepth levels (0: no limit).
std::optional<TMalformed> Malformed(const pugi::xml_document& ADoc, std::size_t ATextSize,
                                    std::size_t AMaxDepth, const std::string& ADocName) {
  pugi::xml_node Root;
  for (pugi::xml_node N = ADoc.first_child(); N; N = N.next_sibling()) {
    if (N.type() == pugi::node_pcdata || N.type() == pugi::node_cdata) {
      if (!ADoc.document_element()) break;
      const std::string_view Text = N.value();
      const std::size_t Blanks = std::min(Text.find_first_not_of(" \t\r\n"), Text.size());
      return TMalformed{static_cast<std::size_t>(N.offset_debug()) + Blanks,
                        "text outside the root element"};
    }
    if (N.type() != pugi::node_element) continue;
    if (Root) {
      return TMalformed{static_cast<std::size_t>(N.offset_debug()) - 1, "a second root element"};
    }
    Root = N;
  }
  if (!Root) return TMalformed{ATextSize, "No document element found"};
  // Every node below the root, without recursion (a deeply nested document
  // cannot exhaust the stack).
  std::size_t Depth = 1;
  std::vector<std::string_view> Names;
  for (pugi::xml_node N = Root;;) {
    if (N.type() == pugi::node_element) {
      if (AMaxDepth != 0 && Depth > AMaxDepth) {
        throw Exception(ADocName + ": elements are nested deeper than " + std::to_string(AMaxDepth) +
                        " levels");
      }
      if (const char* Name = RepeatedAttribute(N, Names)) {
        return TMalformed{static_cast<std::size_t>(N.offset_debug()) - 1,
                          "the attribute '" + std::string(Name) + "' is given twice"};
      }
    }
    if (const pugi::xml_node Child = N.first_child()) {
      N = Child;
      ++Depth;
      continue;
    }
    pugi::xml_node Next;
    while (N != Root && !(Next = N.next_sibling())) {
      N = N.parent();
      --Depth;
    }
    if (N == Root) return std::nullopt;
    N = Next;
  }
}

[[noreturn]] void ThrowSyntaxError(std::string_view AText, std::size_t AOffset, std::string_view AWhat,
                                   const std::string& ADocName) {
  std::size_t Line = 0, Column = 0;
  LineAndColumn(AText, AOffset, Line, Column);
  throw Exception(ADocName + ":" + std::to_string(Line) + ":" + std::to_string(Column) +
                  ": XML syntax error: " + std::string(AWhat));
}

// Parses a copy of AText (prepared by PrepareXmlText); a syntax error is
// placed in it.
void LoadPreparedText(pugi::xml_document& ADoc, std::string_view Text, pugi::xml_encoding Encoding,
                      const std::string& ADocName, std::size_t AMaxDepth) {
  const pugi::xml_parse_result R =
      ADoc.load_buffer(Text.data(), Text.size(), XmlParseOptions, Encoding);
  if (R) {
    const std::optional<TMalformed> Bad = Malformed(ADoc, Text.size(), AMaxDepth, ADocName);
    if (!Bad) return;
    ADoc.reset();
    ThrowSyntaxError(Text, Bad->Offset, Bad->What, ADocName);
  }
  ADoc.reset();
  ThrowSyntaxError(Text, static_cast<std::size_t>(R.offset), R.description(), ADocName);
}

}  // namespace

void ParseXmlBuffer(pugi::xml_document& ADoc, TDocumentBytes&& ABytes, const std::string& ADocName,
                    const std::function<std::string()>& ABytesAgain, std::size_t AMaxDepth) {
  std::string Converted;
  std::string_view Text;
  const pugi::xml_encoding Encoding = PrepareXmlText(ABytes.View(), ADocName, Converted, Text);
  // Only a block of UTF-8 as read is parsed where it stands.
  if (Encoding != pugi::encoding_utf8 || !ABytes.Data || Text.data() != ABytes.Data.get()) {
    LoadPreparedText(ADoc, Text, Encoding, ADocName, AMaxDepth);
    return;
  }
  const std::size_t Size = ABytes.Size;
  if (ADoc.load_buffer_inplace_own(ABytes.Data.release(), Size, XmlParseOptions, Encoding) &&
      !Malformed(ADoc, Size, AMaxDepth, ADocName)) {
    return;
  }
  // The text was parsed in place: the error is placed in the bytes read again.
  ADoc.reset();
  ParseXmlBytes(ADoc, ABytesAgain(), ADocName, AMaxDepth);
}

void ParseXmlBytes(pugi::xml_document& ADoc, std::string_view ABytes, const std::string& ADocName,
                   std::size_t AMaxDepth) {
  std::string Converted;
  std::string_view Text;
  const pugi::xml_encoding Encoding = PrepareXmlText(ABytes, ADocName, Converted, Text);
  LoadPreparedText(ADoc, Text, Encoding, ADocName, AMaxDepth);
}

std::string XmlToText(const pugi::xml_node& ANode) {
  std::ostringstream Out;
  ANode.print(Out, "  ", pugi::format_default, pugi::encoding_utf8);
  return Out.str();
}

std::string_view LocalName(std::string_view AQName) {
  const auto Colon = AQName.find(':');
  return Colon == std::string_view::npos ? AQName : AQName.substr(Colon + 1);
}

std::string_view TrimXmlSpace(std::string_view S) {
  constexpr std::string_view Blanks = " \t\r\n";
  const auto First = S.find_first_not_of(Blanks);
  if (First == std::string_view::npos) return {};
  return S.substr(First, S.find_last_not_of(Blanks) - First + 1);
}

std::string LookupNamespaceUri(pugi::xml_node ANode, std::string_view APrefix) {
  if (APrefix == "xml") return "http://www.w3.org/XML/1998/namespace";
  const std::string Name = APrefix.empty() ? std::string("xmlns") : "xmlns:" + std::string(APrefix);
  for (pugi::xml_node N = ANode; N; N = N.parent()) {
    if (N.type() != pugi::node_element) continue;
    if (pugi::xml_attribute A = N.attribute(Name.c_str())) return A.value();
  }
  return {};
}

}  // namespace tessel
