// Reading bytes into documents, writing documents out, and namespace lookups.
#include "XmlText.h"

#include "Encodings.h"
#include "Positions.h"

#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <sstream>

namespace tessel {

const unsigned int XmlParseOptions =
    pugi::parse_default | pugi::parse_comments | pugi::parse_pi;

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

std::string ConvertToUtf8(std::string_view ABytes, const std::string& AEncoding,
                          const std::string& ADocName) {
  iconv_t Cd = iconv_open("UTF-8", AEncoding.c_str());
  if (Cd == reinterpret_cast<iconv_t>(-1)) {
    throw Exception(ADocName + ": unsupported encoding '" + AEncoding + "'");
  }
  std::string Out;
  Out.resize(ABytes.size() * 4 + 16);
  char* In = const_cast<char*>(ABytes.data());
  std::size_t InLeft = ABytes.size();
  char* OutPtr = Out.data();
  std::size_t OutLeft = Out.size();
  const std::size_t Rc = iconv(Cd, &In, &InLeft, &OutPtr, &OutLeft);
  const int Err = errno;
  iconv_close(Cd);
  if (Rc == static_cast<std::size_t>(-1)) {
    const std::size_t At = ABytes.size() - InLeft;
    throw Exception(ADocName + ": bytes that are not valid " + AEncoding + " at offset " +
                    std::to_string(At) + (Err == EILSEQ ? "" : " (incomplete sequence)"));
  }
  Out.resize(Out.size() - OutLeft);
  return Out;
}

// Checks what the bytes declare and are; gives the encoding to parse them as
// and, in AText, the text to parse (AConverted when they had to be converted).
pugi::xml_encoding PrepareXmlText(std::string_view ABytes, const std::string& ADocName,
                                  std::string& AConverted, std::string_view& AText) {
  pugi::xml_encoding Encoding = pugi::encoding_auto;
  AText = ABytes;
  CheckBomAgainstDeclaration(ABytes, ADocName);
  if (!HasUnicodeSignature(ABytes)) {
    const std::string Declared = UpperAscii(DeclaredEncoding(ABytes));
    if (Declared.empty() || Declared == "UTF-8" || Declared == "UTF8" || Declared == "US-ASCII" ||
        Declared == "ASCII") {
      Encoding = pugi::encoding_utf8;
    } else if (Declared == "ISO-8859-1" || Declared == "LATIN1" || Declared == "ISO8859-1" ||
               Declared == "LATIN-1") {
      Encoding = pugi::encoding_latin1;
    } else if (Declared.starts_with("UTF-16") || Declared.starts_with("UTF-32")) {
      throw Exception(ADocName + ": the document declares " + Declared +
                      " but its bytes are not in that encoding");
    } else {
      AConverted = ConvertToUtf8(ABytes, Declared, ADocName);
      AText = AConverted;
      Encoding = pugi::encoding_utf8;
    }
  }
  if (Encoding == pugi::encoding_utf8) {
    if (const std::size_t Bad = InvalidUtf8At(AText); Bad != std::string_view::npos) {
      std::size_t Line = 0, Column = 0;
      LineAndColumn(AText, Bad, Line, Column);
      throw Exception(ADocName + ":" + std::to_string(Line) + ":" + std::to_string(Column) +
                      ": bytes that are not valid UTF-8 (is the declared encoding right?)");
    }
  }
  return Encoding;
}

// Parses a copy of AText (prepared by PrepareXmlText); a syntax error is
// placed in it.
void LoadPreparedText(pugi::xml_document& ADoc, std::string_view Text, pugi::xml_encoding Encoding,
                      const std::string& ADocName) {
  const pugi::xml_parse_result R =
      ADoc.load_buffer(Text.data(), Text.size(), XmlParseOptions, Encoding);
  if (R) return;
  std::size_t Line = 0, Column = 0;
  LineAndColumn(Text, static_cast<std::size_t>(R.offset), Line, Column);
  ADoc.reset();
  throw Exception(ADocName + ":" + std::to_string(Line) + ":" + std::to_string(Column) +
                  ": XML syntax error: " + R.description());
}

}  // namespace

void ParseXmlBuffer(pugi::xml_document& ADoc, TDocumentBytes&& ABytes, const std::string& ADocName,
                    const std::function<std::string()>& ABytesAgain) {
  std::string Converted;
  std::string_view Text;
  const pugi::xml_encoding Encoding = PrepareXmlText(ABytes.View(), ADocName, Converted, Text);
  // Only a block of UTF-8 as read is parsed where it stands.
  if (Encoding != pugi::encoding_utf8 || !ABytes.Data || Text.data() != ABytes.Data.get()) {
    LoadPreparedText(ADoc, Text, Encoding, ADocName);
    return;
  }
  const std::size_t Size = ABytes.Size;
  if (ADoc.load_buffer_inplace_own(ABytes.Data.release(), Size, XmlParseOptions, Encoding)) return;
  // The text was parsed in place: the error is placed in the bytes read again.
  ADoc.reset();
  ParseXmlBytes(ADoc, ABytesAgain(), ADocName);
}

void ParseXmlBytes(pugi::xml_document& ADoc, std::string_view ABytes, const std::string& ADocName) {
  std::string Converted;
  std::string_view Text;
  const pugi::xml_encoding Encoding = PrepareXmlText(ABytes, ADocName, Converted, Text);
  LoadPreparedText(ADoc, Text, Encoding, ADocName);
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
