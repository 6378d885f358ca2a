/*
 * Feeds broken, oversized and adversarial documents through TWSDLHelper and checks each one. A
 * document is either refused with a message naming the file, and often the line and column, or
 * carried through intact. Most tests write their cases into one TempDir and compare the single
 * string LoadError returns, so each expected message begins with that folder's absolute path. The
 * last test checks PrintableText on its own; it is the escaping that document text gets when it
 * shows in a message.
 */
#include "PrintableText.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace tessel {
namespace {

// Runs load, combine and transform in the order an import needs them. The first stage that throws
// ends the rest, so the result is the first failure only. A document that passes all three yields
// "(no error)".
std::string LoadError(const std::string& APath) {
  TWSDLHelper H;
  try {
    H.LoadWSDL(APath);
    H.Combine();
    H.TransformSchemas();
  } catch (const Exception& E) {
    return E.what();
  }
  return "(no error)";
}

// Cases share one folder and are loaded one at a time. deep.xsd never closes its 100000 tags
// (300000 bytes), so the parser reports a mismatch at its end. deep2.xsd is well formed, with 1200
// balanced levels, and only the depth limit of 1000 refuses it.
TEST(HostileInput, BrokenDocumentsGiveTheirMessages) {
  TempDir D;
  const std::string Dir = D.Path().string() + "/";
  const std::string Schema = R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema"/>)";
  std::string Deep;
  for (int I = 0; I < 100000; ++I) Deep += "<a>";
  // The file written into the folder, its exact bytes, and the message LoadError must return. In
  // dupmany.xsd, a7 repeats after twenty distinct attributes and is still caught. comments.xsd
  // shows that comments, a processing instruction and blank space outside the root are accepted.
  const struct {
    const char* File;
    std::string Bytes;
    std::string Message;
  } Cases[] = {
      {"text.wsdl", "this is not XML", Dir + "text.wsdl:1:16: XML syntax error: No document element found"},
      {"trunc.wsdl", "<definitions><types><schema", Dir + "trunc.wsdl:1:27: XML syntax error: Error parsing start element tag"},
      {"deep.xsd", Deep, Dir + "deep.xsd:1:300000: XML syntax error: Start-end tags mismatch"},
      {"deep2.xsd", "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">" +
                        [] { std::string S; for (int I = 0; I < 1200; ++I) S += "<a>"; for (int I = 0; I < 1200; ++I) S += "</a>"; return S; }() +
                        "</xs:schema>",
       Dir + "deep2.xsd: elements are nested deeper than 1000 levels"},
      {"enc.wsdl", "<?xml version=\"1.0\" encoding=\"EBCDIC-NONSENSE\"?><definitions/>",
       Dir + "enc.wsdl: unsupported encoding 'EBCDIC-NONSENSE'"},
      {"bom.wsdl", "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-16\"?><definitions/>",
       Dir + "bom.wsdl: the byte order mark says UTF-8 but the XML declaration says UTF-16"},
      {"u16.wsdl", "<?xml version=\"1.0\" encoding=\"UTF-16\"?><definitions/>",
       Dir + "u16.wsdl: the document declares UTF-16 but its bytes are not in that encoding"},
      {"latin.wsdl", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><definitions name=\"caf\xE9\"/>",
       Dir + "latin.wsdl:1:61: bytes that are not valid UTF-8 (is the declared encoding right?)"},
      // Not well-formed, though the parser alone lets it pass.
      {"nul.xsd", Schema + "\n" + std::string(3, '\0') + "junk",
       Dir + "nul.xsd:2:1: XML syntax error: the character U+0000 is not allowed in XML"},
      {"nul2.xsd", "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">" + std::string(1, '\0') + "</xs:schema>",
       Dir + "nul2.xsd:1:56: XML syntax error: the character U+0000 is not allowed in XML"},
      {"second.xsd", Schema + "\n  " + Schema,
       Dir + "second.xsd:2:3: XML syntax error: a second root element"},
      {"after.xsd", Schema + "\n<!-- fine -->\ntext",
       Dir + "after.xsd:3:1: XML syntax error: text outside the root element"},
      {"before.xsd", "<?xml version=\"1.0\"?>\n]]>" + Schema,
       Dir + "before.xsd:2:1: XML syntax error: text outside the root element"},
      {"dup.xsd", "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">\n <xs:element name=\"a\" type=\"b\" name=\"c\"/></xs:schema>",
       Dir + "dup.xsd:2:2: XML syntax error: the attribute 'name' is given twice"},
      {"dupmany.xsd", "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"" +
                          [] { std::string S; for (int I = 0; I < 20; ++I) S += " a" + std::to_string(I) + "=\"\""; return S; }() +
                          " a7=\"\"/>",
       Dir + "dupmany.xsd:1:1: XML syntax error: the attribute 'a7' is given twice"},
      {"comments.xsd", "<!-- a -->\n<?pi x?>\n" + Schema + "\n<!-- b -->\n  \n", "(no error)"},
  };
  for (const auto& C : Cases) {
    D.Write(C.File, C.Bytes);
    // The file name is streamed so a failing case can be told apart when messages look alike.
    EXPECT_EQ(LoadError(Dir + C.File), C.Message) << C.File;
  }
}

// Widens each byte to two, with the zero byte second when ALittle and first otherwise. For
// example, "a" gives "a\0" little-endian and "\0a" big-endian. It is only right for ASCII input,
// and no byte order mark is added; callers prepend one when a case needs it.
std::string Utf16(std::string_view AAscii, bool ALittle) {
  std::string R;
  for (const char C : AAscii) R += ALittle ? std::string{C, '\0'} : std::string{'\0', C};
  return R;
}

// Whatever bytes and references a document holds, what is parsed is valid
// UTF-8: or the document is refused, naming the place.
TEST(HostileInput, TheUnitIsAlwaysValidUtf8) {
  // Open is 55 characters and the complexType prefix adds 22 more, so a name's first character
  // sits at column 78. A reference placed after "a" starts at 79. In huge.xsd the first reference
  // is 26 columns wide, which puts the second at 78 + 26 = 104. Its 17 hex digits are more than 64
  // bits hold, yet it still gets the same refusal as a surrogate or U+110000.
  TempDir D;
  const std::string Dir = D.Path().string() + "/";
  const std::string Open = R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema">)";
  auto Type = [&](std::string_view AName) {
    return Open + "<xs:complexType name=\"" + std::string(AName) + "\"/></xs:schema>";
  };
  // In utf16.xsd the pair inserted at byte 160 of the encoded text is a lone high surrogate when
  // read little-endian. The reported offset 162 counts the two byte order mark bytes prepended
  // before it.
  const struct {
    const char* File;
    std::string Bytes;
    std::string Message;
  } Cases[] = {
      {"surrogate.xsd", Type("a&#xD800;"), Dir + "surrogate.xsd:1:79: the character reference '&#xD800;' names no Unicode character"},
      {"beyond.xsd", Type("a&#1114112;"), Dir + "beyond.xsd:1:79: the character reference '&#1114112;' names no Unicode character"},
      {"huge.xsd", Type("&#x0000000000000000000041;&#x99999999999999999;"), Dir + "huge.xsd:1:104: the character reference '&#x99999999999999999;' names no Unicode character"},
      {"bom.xsd", "\xEF\xBB\xBF" + Type("a\xFF"), Dir + "bom.xsd:1:80: bytes that are not valid UTF-8 (is the declared encoding right?)"},
      {"utf16.xsd", "\xFF\xFE" + Utf16(Type("a"), true).insert(160, std::string("\x00\xD8", 2)), Dir + "utf16.xsd: bytes that are not valid UTF-16LE at offset 162"},
      // References that are text: not decoded, nothing to refuse.
      {"comment.xsd", Open + "<!-- &#xD800; --><![CDATA[&#xDFFF;]]><?pi &#x110000;?><xs:complexType name=\"&#x41;\"/></xs:schema>", "(no error)"},
      {"utf16be.xsd", Utf16(Type("&#xE9;"), false), "(no error)"},
  };
  for (const auto& C : Cases) {
    D.Write(C.File, C.Bytes);
    EXPECT_EQ(LoadError(Dir + C.File), C.Message) << C.File;
  }
  // The big-endian case has no byte order mark. Its &#xE9; must reach the unit as a class named by
  // that character in UTF-8, indented two spaces with a CRLF line end, which shows the reference
  // was decoded rather than dropped.
  EXPECT_NE(ImportToText(Dir + "utf16be.xsd").find("  \xC3\xA9 = class\r\n"), std::string::npos);
}

// One entity points at a real file on disk holding a marker text, and the other would expand to
// eight 'a' characters. The check runs all three stages and then searches the serialized combined
// tree, so neither replacement text may appear anywhere in what is built.
TEST(HostileInput, EntitiesAndDoctypesAreNeverExpandedOrFetched) {
  TempDir D;
  const std::string Secret = D.Write("secret.txt", "TOPSECRET");
  const std::string Path = D.Write("x.xsd", "<!DOCTYPE s [<!ENTITY e SYSTEM \"file://" + Secret +
                                                "\"><!ENTITY big \"aaaaaaaa\">]>"
                                                "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">"
                                                "<xs:element name=\"&e;&big;\" type=\"xs:string\"/></xs:schema>");
  TWSDLHelper H;
  H.LoadWSDL(Path);
  H.Combine();
  H.TransformSchemas();
  const std::string Text = TreeText(H.CombinedCopy()->document_element());
  EXPECT_EQ(Text.find("TOPSECRET"), std::string::npos);
  EXPECT_EQ(Text.find("aaaaaaaa"), std::string::npos);
}

// Each c<i> imports c<i+1 mod 5> and includes itself. Exactly five entries in UriList means every
// document is loaded once however often it is reached, and Combine must then finish over the same
// cycle.
TEST(HostileInput, ImportGraphs) {
  TempDir D;
  auto Schema = [](const std::string& ABody) {
    return R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema">)" + ABody + "</xs:schema>";
  };
  // A cycle through five documents, and a schema importing itself.
  for (int I = 0; I < 5; ++I) {
    D.Write("c" + std::to_string(I) + ".xsd",
            Schema("<xs:import schemaLocation=\"c" + std::to_string((I + 1) % 5) +
                   ".xsd\"/><xs:include schemaLocation=\"c" + std::to_string(I) + ".xsd\"/>"));
  }
  TWSDLHelper H;
  H.LoadWSDL((D.Path() / "c0.xsd").string());
  EXPECT_EQ(H.UriList().size(), 5u);
  H.Combine();

  // Thousands of imports end at the document limit (documents of a few
  // bytes each would end at the memory limit first).
  std::string Many;
  // The 4000-byte comment pads each imported document so the document count limit, not the memory
  // limit, ends the load.
  const std::string Text = "<!--" + std::string(4000, 'x') + "-->";
  // many.xsd is the first document and m1 to m(Max-1) bring the count to Max, so mMax is the one
  // that goes past the limit. The message names it. Only the start is compared, because the column
  // after ":1:" depends on where its import element sits in many.xsd.
  for (std::size_t I = 1; I <= MaxDocumentsPerImport; ++I) {
    const std::string Name = "m" + std::to_string(I) + ".xsd";
    Many += "<xs:import schemaLocation=\"" + Name + "\"/>";
    D.Write(Name, Schema(Text));
  }
  D.Write("many.xsd", Schema(Many));
  const std::string ManyPath = (D.Path() / "many.xsd").string();
  const std::string Message = LoadError(ManyPath);
  EXPECT_TRUE(Message.starts_with((D.Path() / ("m" + std::to_string(MaxDocumentsPerImport) + ".xsd")).string() +
                                  ": the import reaches more than " +
                                  std::to_string(MaxDocumentsPerImport) + " documents (imported by " +
                                  ManyPath + ":1:"))
      << Message;
}

// What an import builds is counted against what it reads: a document that
// would make far more than it holds is refused, naming the document and the
// limit, before it takes the memory.
TEST(HostileInput, WhatAnImportBuildsStaysInProportionToWhatItReads) {
  // Both documents are small to read but large to build, and each must be refused before the
  // memory is taken.
  TempDir D;
  const std::string Open = R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:t="urn:t" targetNamespace="urn:t">)";
  std::string Empty = Open + "<xs:annotation><xs:documentation>";
  // Each 4-byte empty element becomes a node of about 64 bytes, which is four times the allowed
  // ratio of 16.
  for (int I = 0; I < 1000000; ++I) Empty += "<a/>";  // a node of 64 bytes per 4 bytes
  Empty += "</xs:documentation></xs:annotation></xs:schema>";
  std::string Target = Open + "<xs:element name=\"E\" type=\"xs:string\"";
  for (int I = 0; I < 2000; ++I) Target += " a" + std::to_string(I) + "=\"v\"";
  Target += "/><xs:complexType name=\"T\"><xs:sequence>";
  // Each of the 2000 references copies the global element's 2000 attributes, about four million
  // attributes in all from a document of a few tens of kilobytes.
  for (int I = 0; I < 2000; ++I) Target += "<xs:element ref=\"t:E\"/>";  // each copies them all
  Target += "</xs:sequence></xs:complexType></xs:schema>";
  for (const auto& [File, Bytes] : {std::pair<std::string, std::string>{"empty.xsd", Empty},
                                    {"references.xsd", Target}}) {
    const std::string Path = D.Write(File, Bytes);
    // The limit is MemoryPerByteRead times the bytes read plus 64 MiB. The message rounds it to
    // whole MB by adding half a MB before dividing; a limit of 64.6 MiB, for example, shows as 65.
    const std::uint64_t Limit = MemoryPerByteRead * Bytes.size() + 64 * 1024 * 1024;
    EXPECT_EQ(LoadError(Path), Path + ": the import would take more than " +
                                   std::to_string((Limit + 512 * 1024) / (1024 * 1024)) +
                                   " MB of memory, the limit for the " +
                                   std::to_string(Bytes.size()) +
                                   " bytes it has read (16 times what it reads, plus 64 MB)");
  }
  // An imported document's refusal names who imported it, as any failure of it does.
  const std::string Importer =
      D.Write("importer.xsd", Open + "<xs:import namespace=\"urn:t\" schemaLocation=\"empty.xsd\"/></xs:schema>");
  const std::string Message = LoadError(Importer);
  EXPECT_TRUE(Message.starts_with(D.Path().string() + "/empty.xsd: the import would take more than "))
      << Message;
  EXPECT_TRUE(Message.ends_with(" (imported by " + Importer + ":1:96)")) << Message;
}

// An 8 MiB fixed value must not throw, and it must reach the unit split into literals. No run of
// 256 x's may appear, yet rejoining every piece must give the whole value back.
TEST(HostileInput, HugeAttributeValuesAreCarriedThrough) {
  TempDir D;
  const std::string Big(8 * 1024 * 1024, 'x');
  const std::string Path = D.Write("big.xsd", R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema"><xs:complexType name="T"><xs:attribute name="a" type="xs:string" fixed=")" + Big + R"("/></xs:complexType></xs:schema>)");
  std::string Unit;
  ASSERT_NO_THROW(Unit = ImportToText(Path));
  // in literals of at most 255 characters, joined by "+"
  EXPECT_EQ(Unit.find(Big.substr(0, 256)), std::string::npos);
  std::string Joined;
  // Each pass appends the text up to the next "'+'" separator and then steps 3 characters past it.
  // The last piece runs to the end of the unit.
  for (std::size_t From = 0, At = 0; At != std::string::npos; From = At + 3) {
    At = Unit.find("'+'", From);
    Joined.append(Unit, From, At == std::string::npos ? std::string::npos : At - From);
  }
  EXPECT_NE(Joined.find(Big), std::string::npos);
}

// A text from a document shows in a message as it is, but for what shows
// as nothing or changes how the text around it shows.
TEST(HostileInput, InvisibleCharactersAreWrittenOut) {
  const std::pair<std::string, std::string> Cases[] = {
      {"a\xE2\x80\x8B" "b", "a\\u200bb"},                       // zero-width space
      {"evil\xE2\x80\xAE" "dsx.exe", "evil\\u202edsx.exe"},      // right-to-left override
      {"x\xE2\x81\xA6" "y\xE2\x81\xA9", "x\\u2066y\\u2069"},     // isolates
      {"so\xC2\xAD" "ft", "so\\u00adft"},                        // soft hyphen
      {"\xEF\xBB\xBF" "bom", "\\ufeffbom"},
      {"w\xE2\x81\xA0" "j", "w\\u2060j"},                        // word joiner
      {"\xD8\x9C" "alm", "\\u061calm"},                          // Arabic letter mark
      {"\xE3\x85\xA4" "filler", "\\u3164filler"},                // Hangul filler
      {"tag\xF3\xA0\x81\x81", "tag\\ue0041"},                    // a tag character
      {"line\xE2\x80\xA8" "break", "line\\u2028break"},
      {"\x1b[2J\n", "\\x1b[2J\\n"},
      {"caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC \xC2\xA0 \xE2\x80\xA6", "caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC \xC2\xA0 \xE2\x80\xA6"},
      {"bad\xFF", "bad\\xff"},
  };
  for (const auto& [In, Out] : Cases) EXPECT_EQ(PrintableText(In), Out) << Out;
}

}  // namespace
}  // namespace tessel
