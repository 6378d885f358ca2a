/*
 * Checks how TWSDLHelper reads a root document and every document it imports or includes. It
 * covers the order documents are listed in UriList, how element and attribute references are
 * resolved, how Combine merges schemas, which encodings are detected, and the message each failure
 * gives. Most tests write documents into a TMemoryDir and hand it to the helper with Serve before
 * LoadWSDL. Tests that need a real FIFO, a working directory or a snapshot file use TempDir
 * instead. The calls always run in the order LoadWSDL, Combine, then TransformSchemas and
 * generation.
 */
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

namespace tessel {
namespace {

std::string Wsdl(std::string_view ATypes) {
  return std::string(R"(<?xml version="1.0"?>
<wsdl:definitions xmlns:wsdl="http://schemas.xmlsoap.org/wsdl/" xmlns:xs="http://www.w3.org/2001/XMLSchema" targetNamespace="urn:wsdl">
<wsdl:types>)") + std::string(ATypes) + "</wsdl:types></wsdl:definitions>";
}

// Declares the xs prefix and the target namespace only. The opening tag for "urn:a" is 79
// characters, so the first thing in ABody sits at column 80 of its line.
std::string Schema(std::string_view ATns, std::string_view ABody) {
  return std::string(R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema" targetNamespace=")") +
         std::string(ATns) + "\">" + std::string(ABody) + "</xs:schema>";
}

// Strips ADir plus a slash so expectations can be written as relative paths. URIs outside ADir are
// kept whole, and the order of UriList is preserved.
std::vector<std::string> LoadedUris(const TWSDLHelper& H, const std::filesystem::path& ADir) {
  std::vector<std::string> R;
  const std::string Prefix = ADir.string() + "/";
  for (const auto& Info : H.UriList()) {
    std::string U = Info->URI;
    if (U.starts_with(Prefix)) U.erase(0, Prefix.size());
    R.push_back(U);
  }
  return R;
}

// The targetNamespace of every schema under the combined document's types element.
std::vector<std::string> CombinedSchemas(const TWSDLHelper& H) {
  std::vector<std::string> R;
  // A schema without targetNamespace gives "", since a missing pugixml attribute has an empty
  // value.
  for (pugi::xml_node S : H.CombinedSchemas()) R.push_back(S.attribute("targetNamespace").value());
  return R;
}

// sub\b.xsd, written with a backslash, must still reach shared/sub/b.xsd. b reaches d through
// ../../svc/d.xsd before the root's own import of d.xsd is followed. c's include of b finds b
// already loaded.
TEST(Loading, ImportsAndIncludesAcrossFoldersAreLoadedOnceInPreOrder) {
  TMemoryDir D;
  D.Write("svc/root.wsdl",
          Wsdl(Schema("urn:root", R"(<xs:import namespace="urn:a" schemaLocation="../shared/a.xsd"/>
                                     <xs:import namespace="urn:d" schemaLocation="d.xsd"/>
                                     <xs:import namespace="urn:nowhere"/>)")));
  D.Write("shared/a.xsd", Schema("urn:a", R"(<xs:include schemaLocation="sub\b.xsd"/>)"));
  D.Write("shared/sub/b.xsd", Schema("urn:a", R"(<xs:import namespace="urn:c" schemaLocation="../c.xsd"/>
                                                 <xs:import namespace="urn:d" schemaLocation="../../svc/d.xsd"/>)"));
  D.Write("shared/c.xsd", Schema("urn:c", R"(<xs:include schemaLocation="sub/b.xsd"/>)"));
  D.Write("svc/d.xsd", Schema("urn:d", ""));

  TWSDLHelper H;
  D.Serve(H);
  H.LoadWSDL((D.Path() / "svc/root.wsdl").string());
  // Pre-order: each document is listed when first reached, and any later route to it adds nothing.
  EXPECT_EQ(LoadedUris(H, D.Path()),
            (std::vector<std::string>{"svc/root.wsdl", "shared/a.xsd", "shared/sub/b.xsd",
                                      "shared/c.xsd", "svc/d.xsd"}));
  const TURIInfo& Root = *H.UriList()[0];
  EXPECT_EQ(Root.SchemaNodes.size(), 1u);
  // The root holds one schema node, and all three of its import elements are recorded, including
  // the one without a location.
  EXPECT_EQ(Root.ImportNodes.size(), 3u);  // the one without a location is recorded too
  EXPECT_EQ(Root.ImportSchema.size(), 3u);

  H.Combine();
  // Depth first, a document after the documents it imports: c reaches b again
  // through the cycle, so b lands before c; d is copied once, where b reached it.
  EXPECT_EQ(CombinedSchemas(H), (std::vector<std::string>{"urn:root", "urn:a", "urn:c", "urn:d",
                                                          "urn:a"}));
  // Combine empties each document's ImportNodes.
  for (const auto& Info : H.UriList()) EXPECT_TRUE(Info->ImportNodes.empty()) << Info->URI;
}

// The same import is run twice, once keeping and once releasing the imported documents. The
// generated unit and its warnings must be identical, so releasing documents must not change
// anything the transformation still reads.
TEST(Loading, ImportedDocumentsLetGoDuringTheTransformationGiveTheSameUnit) {
  TMemoryDir D;
  D.Write("root.xsd", Schema("urn:root", R"(<xs:import namespace="urn:a" schemaLocation="a.xsd"/>
      <xs:element name="Get" type="a:Order" xmlns:a="urn:a"/>)"));
  D.Write("a.xsd", Schema("urn:a", R"(<xs:include schemaLocation="b.xsd"/>
      <xs:complexType name="Order"><xs:sequence><xs:element name="Line" type="tns:Line" maxOccurs="9"/>
        <xs:choice><xs:element name="x" type="xs:string"/></xs:choice></xs:sequence></xs:complexType>)"));
  D.Write("b.xsd", Schema("urn:a", R"(<xs:complexType name="Line"><xs:attribute name="n" type="xs:int"/></xs:complexType>)"));
  // Both flags are set before LoadWSDL so they apply for the whole run.
  auto Import = [&](bool ARelease, TWSDLHelper& H) {
    H.SetReproducible(true);
    H.SetReleaseImportedDocuments(ARelease);
    H.LoadWSDL((D.Path() / "root.xsd").string());
    H.Combine();
    H.TransformSchemas();
    std::string Text = H.GeneratePasText();
    for (const TWarning& W : H.Warnings()) Text += W.ToString() + "\n";
    return Text;
  };
  TWSDLHelper Kept, Released;
  D.Serve(Kept);
  D.Serve(Released);
  const std::string Expected = Import(false, Kept);
  EXPECT_NE(Expected.find("a.xsd:3:"), std::string::npos) << Expected;  // the skipped choice
  EXPECT_EQ(Import(true, Released), Expected);
  ASSERT_EQ(Released.UriList().size(), 3u);
  // Only the root's document survives the release; entries 1 and 2, a.xsd and b.xsd, are left
  // without one.
  EXPECT_TRUE(Released.UriList()[0]->XmlDoc);
  EXPECT_FALSE(Released.UriList()[1]->XmlDoc);
  EXPECT_FALSE(Released.UriList()[2]->XmlDoc);
}

TEST(Loading, ADocumentReferringBackToTheRootAppendsTheRootItself) {
  TMemoryDir D;
  D.Write("a.xsd", Schema("urn:a", R"(<xs:include schemaLocation="b.xsd"/>)"));
  D.Write("b.xsd", Schema("urn:b", R"(<xs:include schemaLocation="a.xsd"/>)"));
  TWSDLHelper H;
  D.Serve(H);
  H.LoadWSDL((D.Path() / "a.xsd").string());
  // b's include of a.xsd finds the root already loaded, so only two documents are listed.
  ASSERT_EQ(H.UriList().size(), 2u);
  H.Combine();
  std::vector<std::string> Names;
  for (pugi::xml_node C : H.CombinedSchemas()) Names.push_back(C.name());
  // The wrapped root's own schema, then a copy of the wrapper (reached from b
  // before b itself is appended), then b.
  EXPECT_EQ(Names, (std::vector<std::string>{"xs:schema", "definitions", "xs:schema"}));
}

// A reference to a global element in the same schema is replaced by that element's attributes. The
// reference's own attributes come first and ref itself is dropped.
TEST(Loading, ElementReferencesTakeTheGlobalElementsAttributes) {
  TMemoryDir D;
  const std::string Path = D.Write("svc.wsdl", Wsdl(Schema("urn:t", R"(
    <xs:element name="Order" type="tns:OrderType" nillable="true"/>
    <xs:element name="Inline"><xs:complexType/></xs:element>
    <xs:complexType name="Holder"><xs:sequence>
      <xs:element ref="tns:Order" minOccurs="0"/>
      <xs:element ref="tns:ORDER"/>
      <xs:element ref="tns:Inline"/>
      <xs:element ref="tns:Other"/>
      <xs:element ref="tns:Order"><xs:annotation/></xs:element>
    </xs:sequence></xs:complexType>)") + Schema("urn:u", R"(<xs:element ref="tns:Order"/>)")));
  // The ORDER reference resolves to Order, so names are matched without regard to letter case.
  // Inline copies only its name, not its child type. The unknown Other stays as written, and an
  // annotation inside a reference does not stop it from being resolved.
  TWSDLHelper H;
  D.Serve(H);
  H.LoadWSDL(Path);
  // The path runs from the definitions element through wsdl:types to the first schema, then to its
  // complexType Holder and that type's sequence.
  pugi::xml_node Schemas = H.UriList()[0]->XmlDoc->document_element().child("wsdl:types");
  pugi::xml_node Seq = Schemas.first_child().child("xs:complexType").child("xs:sequence");
  std::vector<std::string> Members;
  for (pugi::xml_node E : Seq.children()) {
    std::string Attrs;
    for (pugi::xml_attribute A : E.attributes()) Attrs += std::string(A.name()) + "=" + A.value() + " ";
    Members.push_back(Attrs);
  }
  EXPECT_EQ(Members, (std::vector<std::string>{
                         "minOccurs=0 name=Order type=tns:OrderType nillable=true ",
                         "name=Order type=tns:OrderType nillable=true ",
                         "name=Inline ",
                         "ref=tns:Other ",
                         "name=Order type=tns:OrderType nillable=true ",  // an annotation is no content
                     }));
  // Elements of another schema are not searched.
  EXPECT_STREQ(Schemas.last_child().first_child().attribute("ref").value(), "tns:Order");
}

// A reference is resolved by namespace and local name once every document is
// in; what names no declaration of a loaded namespace stays as written.
TEST(Loading, ReferencesResolveAcrossSchemasByNamespace) {
  // Each case gets fresh documents. o.xsd binds i to urn:o while t.xsd binds i to urn:other, so a
  // copied type "i:ItemType" only keeps its meaning because xmlns:i=urn:o is copied with it. The
  // Holder case shows that the namespace of o:, not the local schema, chooses between the two
  // Holders. xml:lang resolves with no schema loaded for its namespace.
  struct TCase {
    const char* Form;
    const char* Member;  // the reference
    const char* After;   // its attributes once loaded
  } const Cases[] = {
      {"element of another schema: its namespace, qualified, its type's prefix declared",
       R"(<xs:element ref="o:Item" minOccurs="0"/>)",
       "minOccurs=0 name=Item type=i:ItemType xmlns:i=urn:o targetNamespace=urn:o form=qualified "},
      {"element of another namespace before one of the same name here",
       R"(<xs:element ref="o:Holder"/>)",
       "name=Holder type=xs:int targetNamespace=urn:o form=qualified "},
      {"prefix declared on the reference itself", R"(<xs:element ref="q:Item" xmlns:q="urn:o"/>)",
       "xmlns:q=urn:o name=Item type=i:ItemType xmlns:i=urn:o targetNamespace=urn:o form=qualified "},
      {"attribute of another schema: qualified in its namespace", R"(<xs:attribute ref="o:stamp"/>)",
       "name=stamp type=xs:dateTime targetNamespace=urn:o form=qualified "},
      {"attribute of the XML namespace", R"(<xs:attribute ref="xml:lang"/>)",
       "name=lang type=string targetNamespace=http://www.w3.org/XML/1998/namespace form=qualified "},
      {"namespace no schema declares", R"(<xs:element ref="n:Item" xmlns:n="urn:none"/>)",
       "ref=n:Item xmlns:n=urn:none "},
      {"prefix declared nowhere", R"(<xs:element ref="x:Item"/>)", "ref=x:Item "},
      {"a group is no element", R"(<xs:group ref="t:Local"/>)", "ref=t:Local "},
  };
  for (const TCase& C : Cases) {
    TMemoryDir D;
    D.Write("o.xsd", R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:i="urn:o" targetNamespace="urn:o">
        <xs:element name="Item" type="i:ItemType"/><xs:complexType name="ItemType"/>
        <xs:element name="Holder" type="xs:int"/><xs:attribute name="stamp" type="xs:dateTime"/></xs:schema>)");
    const std::string Path = D.Write(
        "t.xsd", std::string(R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:t="urn:t" xmlns:o="urn:o" xmlns:i="urn:other" targetNamespace="urn:t">
          <xs:import namespace="urn:o" schemaLocation="o.xsd"/>
          <xs:element name="Local" type="xs:string"/>
          <xs:element name="Holder" type="xs:string"/>
          <xs:complexType name="T"><xs:sequence>)") +
                     C.Member + "</xs:sequence></xs:complexType></xs:schema>");
    TWSDLHelper H;
    D.Serve(H);
    H.LoadWSDL(Path);
    // SchemaNodes[0] is t.xsd's schema. Below it sit the complexType, its sequence, and the one
    // member under test.
    const pugi::xml_node Member =
        H.UriList()[0]->SchemaNodes[0].child("xs:complexType").first_child().first_child();
    std::string Attrs;
    for (pugi::xml_attribute A : Member.attributes()) Attrs += std::string(A.name()) + "=" + A.value() + " ";
    EXPECT_EQ(Attrs, C.After) << C.Form;
  }
}

// A reference resolved at the top level names its element: later references
// find the first element of that name, in document order. Many attributes are
// copied as few are: the reference's own stay, a name is copied once.
TEST(Loading, ElementReferencesSeeNamesGivenByEarlierOnes) {
  // Many is declared with a dup attribute and 300 numbered ones, including a5.
  std::string Many = R"(<xs:element name="Many" dup="first")";
  for (int I = 0; I < 300; ++I) Many += " a" + std::to_string(I) + "=\"" + std::to_string(I) + "\"";
  Many += "/>";
  TempDir D;
  const std::string Path = D.Write("svc.wsdl", Wsdl(Schema("urn:t", R"(
    <xs:element ref="tns:B" form="first"/>
    <xs:element name="B" type="x"/>
    <xs:complexType name="H"><xs:sequence>
      <xs:element ref="tns:b"/>
      <xs:element ref="tns:Many" a5="own"/>
    </xs:sequence></xs:complexType>)" + Many)));
  TWSDLHelper H;
  H.LoadWSDL(Path);
  // This test reads from disk without Serve. The first child of the definitions element is
  // wsdl:types, and its first child is the schema.
  const pugi::xml_node Schema = H.UriList()[0]->XmlDoc->document_element().first_child().first_child();
  const pugi::xml_node Seq = Schema.child("xs:complexType").child("xs:sequence");
  auto Attrs = [](pugi::xml_node E) {
    std::string R;
    for (pugi::xml_attribute A : E.attributes()) R += std::string(A.name()) + "=" + A.value() + " ";
    return R;
  };
  // The top-level reference comes before B is declared and still resolves, keeping its own form.
  // tns:b then finds the first element named B in document order, which is now that resolved
  // reference, so it also gets form=first.
  EXPECT_EQ(Attrs(Schema.first_child()), "form=first name=B type=x ");
  EXPECT_EQ(Attrs(Seq.first_child()), "form=first name=B type=x ");
  // The reference's own a5 comes first and name is copied once. Every other attribute of Many
  // follows in order, with a5 skipped.
  std::string Expected = "a5=own name=Many dup=first ";
  for (int I = 0; I < 300; ++I) {
    if (I != 5) Expected += "a" + std::to_string(I) + "=" + std::to_string(I) + " ";
  }
  EXPECT_EQ(Attrs(Seq.last_child()), Expected);
}

// The extension is upper case, and the XML declaration and comment before the root are dropped.
// The bare schema is wrapped in definitions and types, and its non-ASCII namespace and name come
// through as UTF-8.
TEST(Loading, BareSchemaIsWrappedAndKeepsItsCharacters) {
  TMemoryDir D;
  const std::string Path = D.Write("Types.XSD", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- c -->\n" +
                                                    Schema("urn:ü", R"(<xs:element name="Größe" type="xs:string"/>)"));
  TWSDLHelper H;
  D.Serve(H);
  H.LoadWSDL(Path);
  H.Combine();
  EXPECT_EQ(TreeText(H.CombineXML()->document_element()),
            "<definitions><types><xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
            "targetNamespace=\"urn:ü\"><xs:element name=\"Größe\" type=\"xs:string\"/>"
            "</xs:schema></types></definitions>");
}

TEST(Loading, EncodingsAreDetected) {
  TMemoryDir D;
  const std::string Body = "<definitions name=\"caf\xE9\"/>";
  // The same byte 0xE9 must come out as its two-byte UTF-8 form when declared ISO-8859-1.
  const std::string Latin1 = D.Write("l.wsdl", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + Body);
  // Little-endian UTF-16 is recognized from the byte order mark alone, with no XML declaration.
  std::string Utf16 = "\xFF\xFE";
  for (char C : std::string("<definitions name=\"x\"/>")) Utf16 += std::string{C, '\0'};
  const std::string U16 = D.Write("u.wsdl", Utf16);
  const std::string Cp = D.Write("w.wsdl", "<?xml version=\"1.0\" encoding=\"windows-1252\"?>"
                                           "<definitions name=\"\x80\"/>");
  const std::string Bad = D.Write("b.wsdl", "<?xml version=\"1.0\" encoding=\"x-made-up\"?><definitions/>");

  auto Name = [&D](const std::string& P) {
    TWSDLHelper H;
    D.Serve(H);
    H.LoadWSDL(P);
    return std::string(H.UriList()[0]->XmlDoc->document_element().attribute("name").value());
  };
  EXPECT_EQ(Name(Latin1), "caf\xC3\xA9");
  EXPECT_EQ(Name(U16), "x");
  EXPECT_EQ(Name(Cp), "\xE2\x82\xAC");
  TWSDLHelper H;
  D.Serve(H);
  try {
    H.LoadWSDL(Bad);
    FAIL();
  } catch (const Exception& E) {
    // The made-up encoding name is reported in upper case, not as written in the document.
    EXPECT_EQ(std::string(E.what()), Bad + ": unsupported encoding 'X-MADE-UP'");
  }
}

// Each case names the document that failed. A document reached by import also names the importer's
// line and column. In the Wsdl wrapper, the 12-character types tag and the 79-character schema tag
// put the import at 3:92.
TEST(Loading, FailuresNameTheDocument) {
  TempDir D;
  const std::string Dir = D.Path().string();
  D.Write("broken.wsdl", "<definitions>\n  <types>\n</definitions>");
  D.Write("imp.wsdl", Wsdl(Schema("urn:a", R"(<xs:import schemaLocation="missing.xsd"/>)")));
  D.Write("empty.wsdl", Wsdl(Schema("urn:a", R"(<xs:import schemaLocation=""/>)")));
  D.Write("html.wsdl", "<html><body/></html>");
  D.Write("wsdl20.wsdl", R"(<w:description xmlns:w="http://www.w3.org/ns/wsdl" targetNamespace="urn:a"/>)");
  D.Write("nothing.wsdl", "");
  // Neither is opened: a FIFO without a writer would block the import for ever.
  ASSERT_EQ(::mkfifo((D.Path() / "fifo.xsd").c_str(), 0600), 0);
  D.Write("fifo.wsdl", Wsdl(Schema("urn:a", R"(<xs:import schemaLocation="fifo.xsd"/>)")));
  D.Write("dev.wsdl", Wsdl(Schema("urn:a", R"(<xs:include schemaLocation="/dev/zero"/>)")));
  D.Write("entity.xsd", "<!DOCTYPE s [<!ENTITY loc \"b.xsd\">]>\n" +
                            Schema("urn:a", R"(<xs:import schemaLocation="x/&loc;"/>)"));
  D.Write("host.wsdl", Wsdl(Schema("urn:a", R"(<xs:import schemaLocation="file://h/a.xsd"/>)")));
  // missing.wsdl is never written. An empty location resolves to the importer's own folder and is
  // refused as a folder. /dev/zero lies outside D, so it is reported as given. entity.xsd is
  // refused at 2:80 because its location would need an entity expanded.
  const std::pair<const char*, std::string> Cases[] = {
      {"fifo.xsd", Dir + "/fifo.xsd: is not a regular file"},
      {"fifo.wsdl", Dir + "/fifo.xsd: is not a regular file (imported by " + Dir + "/fifo.wsdl:3:92)"},
      {"dev.wsdl", "/dev/zero: is not a regular file (imported by " + Dir + "/dev.wsdl:3:92)"},
      {"missing.wsdl", Dir + "/missing.wsdl: file not found"},
      {"broken.wsdl", Dir + "/broken.wsdl:3:3: XML syntax error: Start-end tags mismatch"},
      {"imp.wsdl", Dir + "/missing.xsd: file not found (imported by " + Dir + "/imp.wsdl:3:92)"},
      {"empty.wsdl", Dir + "/: is a folder, not a document (imported by " + Dir + "/empty.wsdl:3:92)"},
      {"nothing.wsdl", Dir + "/nothing.wsdl:1:1: XML syntax error: No document element found"},
      {"entity.xsd", Dir + "/entity.xsd:2:80: the location 'x/&loc;' holds the entity reference '&loc;', which is not expanded"},
      {"html.wsdl", Dir + "/html.wsdl: Can not find \"definitions\" tag."},
      {"wsdl20.wsdl", Dir + "/wsdl20.wsdl: WSDL 2.0 descriptions are not supported (found the WSDL 2.0 namespace)"},
      {"host.wsdl", "file://h/a.xsd: only a file: URL of this machine can be read (file:///path or "
                    "file://localhost/path) (imported by " + Dir + "/host.wsdl:3:92)"},
  };
  // A fresh helper for each case, so no earlier load affects the next.
  for (const auto& [File, Message] : Cases) {
    TWSDLHelper H;
    try {
      H.LoadWSDL(Dir + "/" + File);
      H.Combine();
      ADD_FAILURE() << File << " loaded";
    } catch (const Exception& E) {
      EXPECT_EQ(std::string(E.what()), Message) << File;
      // The one failure a front end adds advice to is told by its type.
      EXPECT_EQ(dynamic_cast<const ENotADescription*>(&E) != nullptr, std::string_view(File) == "html.wsdl")
          << File;
    }
  }
}

// The root and the documents it refers to may be named by file: URLs; each is
// read, listed and shown as the path it names.
TEST(Loading, FileUrlsAreReadAsPaths) {
  TempDir D;
  const std::string Encoded = D.Path().string() + "/my%20svc";
  D.Write("my svc/svc.wsdl", Wsdl(Schema("urn:a", R"(<xs:include schemaLocation="t.xsd"/>
      <xs:import namespace="urn:b" schemaLocation="file://localhost)" + Encoded + R"(/b%20c.xsd"/>)")));
  D.Write("my svc/t.xsd", Schema("urn:a", ""));
  D.Write("my svc/b c.xsd", Schema("urn:b", ""));
  TWSDLHelper H;
  EXPECT_NO_THROW(H.LoadWSDL("file://" + Encoded + "/svc.wsdl"));
  // UriList holds the decoded paths, not the URLs.
  EXPECT_EQ(LoadedUris(H, D.Path()),
            (std::vector<std::string>{"my svc/svc.wsdl", "my svc/t.xsd", "my svc/b c.xsd"}));
  // The unit's file name comes from the root's base name without its extension.
  EXPECT_EQ(H.GetUnitFileName(""), "svc");
}

// The relative root is resolved against D while the working directory is set there. The URIs
// checked after the block are absolute, so LoadedUris can strip D's path from them.
TEST(Loading, RelativeRootIsTakenAgainstTheWorkingDirectory) {
  TempDir D;
  D.Write("wsdl/svc.wsdl", Wsdl(Schema("urn:a", R"(<xs:include schemaLocation="t.xsd"/>)")));
  D.Write("wsdl/t.xsd", Schema("urn:a", ""));
  TWSDLHelper H;
  {
    TWorkingDirectory InD(D.Path());
    EXPECT_NO_THROW(H.LoadWSDL("wsdl/svc.wsdl"));
  }
  EXPECT_EQ(LoadedUris(H, D.Path()), (std::vector<std::string>{"wsdl/svc.wsdl", "wsdl/t.xsd"}));
  EXPECT_EQ(H.GetUnitFileName(""), "svc");
}

TEST(Loading, DebugSnapshotHoldsTheRootOnly) {
  TempDir D;
  D.Write("svc.wsdl", Wsdl(Schema("urn:a", R"(<xs:import schemaLocation="t.xsd"/>)")));
  D.Write("t.xsd", Schema("urn:t", ""));
  // Lists the files in D whose names begin with tessel_c, the prefix of the debug snapshot.
  auto Snapshots = [&] {
    std::vector<std::string> R;
    for (const auto& E : std::filesystem::directory_iterator(D.Path())) {
      if (E.path().filename().string().starts_with("tessel_c")) R.push_back(E.path().string());
    }
    return R;
  };
  {
    TWorkingDirectory InD(D.Path());
    {
      // Without debug mode a full load and combine, ending with the helper's destruction, leaves
      // no snapshot behind.
      TWSDLHelper H;
      H.LoadWSDL("svc.wsdl");
      H.Combine();
    }
    EXPECT_TRUE(Snapshots().empty());
    TWSDLHelper H;
    H.SetDebugMode(true);
    H.LoadWSDL("svc.wsdl");
    H.Combine();
  }
  const auto Files = Snapshots();
  ASSERT_EQ(Files.size(), 1u);
  const std::string Name = std::filesystem::path(Files[0]).filename().string();
  // Only the name's length is compared, against a sample name of the same form.
  EXPECT_EQ(Name.size(), std::string("tessel_c20261213102600.xml").size());
  const std::string Text = ReadFile(Files[0]);
  // The snapshot holds the root's schema but not the imported urn:t schema.
  EXPECT_NE(Text.find("targetNamespace=\"urn:a\""), std::string::npos);
  EXPECT_EQ(Text.find("targetNamespace=\"urn:t\""), std::string::npos);
}

}  // namespace
}  // namespace tessel
