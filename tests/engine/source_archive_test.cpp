#include "SourceArchive.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace tessel {
namespace {

namespace fs = std::filesystem;

TDocumentLoaded Read(const std::string& AIdentity, std::string_view AContent = "<schema/>",
                     const std::string& AFinal = "") {
  TDocumentLoaded D;
  D.Location = RedactLocation(AIdentity);
  D.Identity = AIdentity;
  D.FinalLocation = AFinal.empty() ? AIdentity : AFinal;
  D.Content = AContent;
  D.Bytes = AContent.size();
  return D;
}

std::string Q(std::string_view AQuery) { return Sha256Hex(AQuery).substr(0, 8); }

TEST(SourceArchive, SavedPathsMirrorLocationsSafelyAndUniquely) {
  const std::string LongName(300, 'x');
  struct Case {
    std::vector<std::string> Locations;
    std::vector<std::string> Paths;
  } Cases[] = {
      // A folder per host and port; a hash of the query in the name (never
      // the query: it may hold a secret), so that the unit named after the
      // copy keeps its name and only a bare schema ends in ".xsd".
      {{"http://example.com/svc/Orders.svc?singleWsdl", "http://example.com/svc/Orders.svc?xsd=xsd0",
        "http://example.com:8080/a/b/types.xsd", "https://example.com/ws?wsdl",
        "http://example.com/get?xsd", "http://example.com/dir/", "http://example.com/t.xsd?v=2"},
       {"example.com/svc/Orders.svc_" + Q("singleWsdl"), "example.com/svc/Orders.svc_" + Q("xsd=xsd0"),
        "example.com_8080/a/b/types.xsd", "example.com/ws." + Q("wsdl"), "example.com/get." + Q("xsd"),
        "example.com/dir/index", "example.com/t.xsd_" + Q("v=2")}},
      // A secret in the query makes no difference to the name: only where
      // two names would be one, a number tells them apart.
      {{"http://example.com/a.xsd?token=SECRET123&password=hunter2&v=1",
        "http://example.com/a.xsd?token=OTHER&password=x&v=1"},
       {"example.com/a.xsd_" + Q("token=***&password=***&v=1"),
        "example.com/a_2.xsd_" + Q("token=***&password=***&v=1")}},
      // No credentials in a path.
      {{"http://alice:s3cret@example.com/x.xsd"}, {"example.com/x.xsd"}},
      // Names that differ in letter case only, a file where a folder would
      // be, the manifest's name, names no file can have.
      {{"http://example.com/A.xsd", "http://example.com/a.xsd", "http://example.com/dir",
        "http://example.com/dir/x.xsd", "http://example.com/MANIFEST.tsv",
        "http://example.com/a%20b%3Cc%3E.xsd", "http://example.com/.../x/..%2F..%2Fy.xsd",
        "http://example.com/" + LongName + ".xsd"},
       {"example.com/A.xsd", "example.com/a_2.xsd", "example.com/dir", "x.xsd",
        "example.com/MANIFEST.tsv", "example.com/a_20b_3Cc_3E.xsd", "example.com/___/x/.._2F.._2Fy.xsd",
        "example.com/" + std::string(107, 'x') + "_" + Sha256Hex(LongName + ".xsd").substr(0, 8) + ".xsd"}},
      // Files below the deepest folder holding them all.
      {{"/srv/ws/svc/root.wsdl", "/srv/ws/common/t.xsd", "/srv/ws/svc/my file?.xsd",
        "/srv/ws/svc/Служба.xsd"},
       {"svc/root.wsdl", "common/t.xsd", "svc/my_file_.xsd", "svc/Служба.xsd"}},
      {{"/srv/ws/root.wsdl", "http://example.com/t.xsd"}, {"root.wsdl", "example.com/t.xsd"}},
  };
  for (const Case& C : Cases) {
    TSourceArchive A;
    for (const std::string& L : C.Locations) A.Add(Read(DocumentIdentity(L)));
    EXPECT_EQ(A.SavedPaths(), C.Paths) << C.Locations.front();
  }
}

TEST(SourceArchive, RewritesReferencesToSavedCopiesOnly) {
  const auto Target = [](std::string_view AValue) -> std::optional<std::string> {
    if (AValue == "http://example.com/a.xsd?x=1&y=2" || AValue == "b.xsd") return "../copy/b.xsd";
    return std::nullopt;
  };
  const std::string Schema =
      "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<!-- <import schemaLocation=\"b.xsd\"/> -->\n"
      "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">\n"
      "  <xs:import namespace='urn:a'\n     schemaLocation='http://example.com/a.xsd?x=1&amp;y=2'/>\n"
      "  <xs:include schemaLocation=\"b.xsd\" />\n"
      "  <xs:include schemaLocation=\"c.xsd\"/>\n"
      "  <xs:element name=\"e\" schemaLocation=\"b.xsd\"/>\n"
      "</xs:schema>\n";
  // Only the values change; everything else keeps its bytes.
  std::string Expected = Schema;
  Expected.replace(Expected.find("http://example.com/a.xsd?x=1&amp;y=2"), 36, "../copy/b.xsd");
  const auto At = Expected.find("\"b.xsd\" />");
  Expected.replace(At + 1, 5, "../copy/b.xsd");
  EXPECT_EQ(TSourceArchive::Rewritten(Schema, "s.xsd", Target), Expected);

  const std::string Description =
      "<definitions xmlns='http://schemas.xmlsoap.org/wsdl/'><import location='b.xsd'/></definitions>";
  EXPECT_EQ(TSourceArchive::Rewritten(Description, "d.wsdl", Target),
            "<definitions xmlns='http://schemas.xmlsoap.org/wsdl/'><import location='../copy/b.xsd'/></definitions>");

  // A document whose bytes cannot take the new text as it is is written
  // out again in UTF-8: UTF-16, and a single-byte encoding for a name in
  // other letters.
  const auto Wide = [](std::string_view AText) {
    std::string R = "\xFF\xFE";
    for (const char C : AText) R += std::string{C, '\0'};
    return R;
  };
  const auto Other = [](std::string_view AValue) -> std::optional<std::string> {
    if (AValue == "b.xsd") return "Служба.xsd";
    return std::nullopt;
  };
  for (const std::string& Bytes :
       {Wide("<?xml version=\"1.0\" encoding=\"UTF-16\"?><schema><include schemaLocation=\"b.xsd\"/></schema>"),
        std::string("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><schema a='\xE9'><include "
                    "schemaLocation=\"b.xsd\"/></schema>")}) {
    const std::string Out = TSourceArchive::Rewritten(Bytes, "w.xsd", Other);
    pugi::xml_document Doc;
    ParseXmlBytes(Doc, Out, "w.xsd");
    EXPECT_STREQ(Doc.document_element().child("include").attribute("schemaLocation").value(),
                 "Служба.xsd");
    EXPECT_NE(Out.find("UTF-8"), std::string::npos);
  }
  // Nothing to rewrite: the bytes as they were.
  const std::string Latin1 = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><schema a='\xE9'/>";
  EXPECT_EQ(TSourceArchive::Rewritten(Latin1, "l.xsd", Other), Latin1);
}

TEST(SourceArchive, SavesCopyAndManifestAndRefusesToOverwrite) {
  TempDir D;
  TSourceArchive A;
  const std::string Root =
      "<definitions xmlns='http://schemas.xmlsoap.org/wsdl/'><types><schema "
      "xmlns='http://www.w3.org/2001/XMLSchema'><import schemaLocation='../common/t.xsd'/>"
      "</schema></types></definitions>";
  const std::string Types = "<schema xmlns='http://www.w3.org/2001/XMLSchema'/>";
  A.Add(Read("http://u:pw@example.com/svc/Orders.svc?wsdl", Root, "http://example.com/svc/Orders.svc?wsdl"));
  A.Add(Read("http://example.com/common/t.xsd", Types));
  const std::string Dir = (D.Path() / "copy").string();
  const std::string RootPath = "example.com/svc/Orders.svc_" + Q("wsdl");
  EXPECT_EQ(A.Save(Dir, false), RootPath);

  const std::string SavedRoot = ReadFile(fs::path(Dir) / RootPath);
  EXPECT_NE(SavedRoot.find("schemaLocation='../common/t.xsd'"), std::string::npos) << SavedRoot;
  EXPECT_EQ(ReadFile(fs::path(Dir) / "example.com/common/t.xsd"), Types);
  EXPECT_EQ(ReadFile(fs::path(Dir) / "MANIFEST.tsv"),
            "location\tpath\tbytes\tsha256\n"
            "http://example.com/svc/Orders.svc?wsdl\t" + RootPath + "\t" +
                std::to_string(SavedRoot.size()) + "\t" + Sha256Hex(SavedRoot) +
                "\n"
                "http://example.com/common/t.xsd\texample.com/common/t.xsd\t" +
                std::to_string(Types.size()) + "\t" + Sha256Hex(Types) + "\n");
  EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");

  // A folder with files in it is written into only when asked to.
  EXPECT_THROW(A.Save(Dir, false), Exception);
  EXPECT_NO_THROW(A.Save(Dir, true));
  EXPECT_EQ(ReadFile(fs::path(Dir) / "example.com/common/t.xsd"), Types);
}

TEST(SourceArchive, NeverWritesOutsideItsFolder) {
  TempDir D;
  TSourceArchive A;
  A.Add(Read("http://example.com/svc/a.wsdl"));
  A.Add(Read("http://example.com/b.xsd"));
  fs::create_directories(D.Path() / "outside");
  fs::create_directories(D.Path() / "copy");
  // A link where a host's folder goes leads out of the copy's folder.
  fs::create_directory_symlink(D.Path() / "outside", D.Path() / "copy" / "example.com");
  EXPECT_THROW(
      {
        try {
          A.Save((D.Path() / "copy").string(), true);
        } catch (const Exception& E) {
          EXPECT_NE(std::string(E.what()).find("example.com: not a folder"), std::string::npos) << E.what();
          throw;
        }
      },
      Exception);
  EXPECT_TRUE(fs::is_empty(D.Path() / "outside"));

  // A failure halfway removes what was written: a folder stands where the
  // second document goes.
  TSourceArchive B;
  B.Add(Read("http://example.com/a.xsd"));
  B.Add(Read("http://example.com/b.xsd"));
  const fs::path Copy = D.Path() / "second";
  fs::create_directories(Copy / "example.com" / "b.xsd");
  EXPECT_THROW(B.Save(Copy.string(), true), Exception);
  EXPECT_FALSE(fs::exists(Copy / "example.com" / "a.xsd"));
  EXPECT_FALSE(fs::exists(Copy / "MANIFEST.tsv"));
}

// Names that would not be safe or portable as they came: Unicode in its
// composed form and told apart without regard to case, invisible, bidi and
// look-alike characters made '_', no device name of Windows.
TEST(SourceArchive, SavedNamesAreSafeAndPortable) {
  const std::pair<std::string, std::string> Cases[] = {
      {"\xC3\x89t\xC3\xA9.xsd", "\xC3\x89t\xC3\xA9.xsd"},        // Été.xsd
      {"\xC3\xA9t\xC3\xA9.xsd", "\xC3\xA9t\xC3\xA9_2.xsd"},      // été.xsd: Été.xsd but for case
      {"ne\xCC\x81.xsd", "n\xC3\xA9.xsd"},                        // NFD becomes NFC
      {"n\xC3\xA9.xsd", "n\xC3\xA9_2.xsd"},                       // and is then the same
      {"evil\xE2\x80\xAE" "dsx.exe", "evil_dsx.exe"},            // right-to-left override
      {"z.xsd\xE2\x80\x8B", "z.xsd_"},                           // zero-width space
      {"\xEF\xBC\x8E\xEF\xBC\x8E\xEF\xBC\x8F" "x.xsd", "___x.xsd"},  // full-width "../"
      {"\xE2\x88\x95" "etc\xE2\x88\x95" "x6.xsd", "_etc_x6.xsd"},    // division slashes
      {"\xE2\x92\x88" "x.xsd", "_x.xsd"},                        // "1." in one character
      {"a\xCC\xB8" "b.xsd", "a_b.xsd"},                          // a slash drawn over a letter
      {"CON", "_CON"}, {"aux.xsd", "_aux.xsd"}, {"nul", "_nul"}, {"com1.xsd", "_com1.xsd"},
      {"LPT9.tar.gz", "_LPT9.tar.gz"}, {"com0.xsd", "com0.xsd"}, {"console.xsd", "console.xsd"},
      {"dot.", "dot_"},
      {"\xD0\xA1\xD0\xBB\xD1\x83\xD0\xB6\xD0\xB1\xD0\xB0.xsd", "\xD0\xA1\xD0\xBB\xD1\x83\xD0\xB6\xD0\xB1\xD0\xB0.xsd"},
  };
  TSourceArchive A;
  std::vector<std::string> Expected;
  for (const auto& [Name, Saved] : Cases) {
    A.Add(Read(DocumentIdentity("http://example.com/" + Name)));
    Expected.push_back("example.com/" + Saved);
  }
  EXPECT_EQ(A.SavedPaths(), Expected);

  // The manifest names each location without its credentials and without
  // the values of query parameters that look secret.
  EXPECT_EQ(TSourceArchive::ManifestLocation(
                "http://u:pw@h/a?token=SECRET123&password=hunter2&v=1&apiKey=k&Session_Id=s&x"),
            "http://h/a?token=***&password=***&v=1&apiKey=***&Session_Id=***&x");
  EXPECT_EQ(TSourceArchive::ManifestLocation("/srv/a?token=x.xsd"), "/srv/a?token=x.xsd");

  // A chain of folders too long for a path becomes one folder.
  TSourceArchive Deep;
  std::string Path = "http://example.com";
  for (int I = 0; I < 40; ++I) Path += "/folder" + std::to_string(I);
  Deep.Add(Read(Path + "/a.xsd"));
  Deep.Add(Read(Path + "/b.xsd"));
  Deep.Add(Read("http://example.com/c.xsd"));
  const std::vector<std::string> Flat = Deep.SavedPaths(200);
  ASSERT_EQ(Flat.size(), 3u);
  EXPECT_TRUE(Flat[0].starts_with("deep_") && Flat[0].ends_with("/a.xsd")) << Flat[0];
  EXPECT_EQ(Flat[1], Flat[0].substr(0, Flat[0].size() - 5) + "b.xsd");
  EXPECT_EQ(Flat[2], "example.com/c.xsd");
}

// The copy's folder is looked at and opened once: refused when it is a
// symbolic link, and written into where it was even when another takes its
// place during the run.
TEST(SourceArchive, TheFolderIsOpenedOnce) {
  TempDir D;
  TSourceArchive A;
  A.Add(Read("http://example.com/a.xsd"));
  fs::create_directories(D.Path() / "outside");
  fs::create_directories(D.Path() / "real");
  fs::create_directory_symlink(D.Path() / "outside", D.Path() / "link");
  try {
    TSourceFolder Link((D.Path() / "link").string(), true);
    ADD_FAILURE() << "a symbolic link was taken";
  } catch (const Exception& E) {
    EXPECT_EQ(std::string(E.what()), (D.Path() / "link").string() + ": is a symbolic link; name the folder it leads to");
  }
  const TSourceFolder Folder((D.Path() / "real").string(), false);
  fs::rename(D.Path() / "real", D.Path() / "moved");
  fs::create_directory_symlink(D.Path() / "outside", D.Path() / "real");
  TStagedCopy Copy(Folder, A);
  Copy.Commit();
  Copy.Finish();
  EXPECT_TRUE(fs::is_empty(D.Path() / "outside"));
  EXPECT_TRUE(fs::exists(D.Path() / "moved/example.com/a.xsd"));
  std::vector<std::string> Left;
  for (const auto& E : fs::directory_iterator(D.Path() / "moved")) Left.push_back(E.path().filename().string());
  std::sort(Left.begin(), Left.end());
  EXPECT_EQ(Left, (std::vector<std::string>{"MANIFEST.tsv", "example.com"}));
}

// Into a folder that holds files already: what the copy replaces comes back
// when it cannot be finished, and everything else stays.
TEST(SourceArchive, AFailedCopyPutsBackWhatItReplaced) {
  TempDir D;
  const fs::path Dir = D.Path() / "copy";
  const auto Files = [&] {
    std::vector<std::string> R;
    for (const auto& E : fs::recursive_directory_iterator(Dir)) {
      R.push_back(fs::relative(E.path(), Dir).string() + (E.is_regular_file() ? "=" + ReadFile(E.path()) : ""));
    }
    std::sort(R.begin(), R.end());
    return R;
  };
  fs::create_directories(Dir / "example.com");
  std::ofstream(Dir / "example.com/a.xsd") << "old a";
  std::ofstream(Dir / "MANIFEST.tsv") << "old manifest";
  std::ofstream(Dir / "mine.txt") << "mine";
  const std::vector<std::string> Before = Files();
  TSourceArchive A;
  A.Add(Read("http://example.com/a.xsd", "<new/>"));
  A.Add(Read("http://example.com/sub/b.xsd", "<new/>"));
  {
    // Committed, then given up (the unit could not be written, say).
    const TSourceFolder Folder(Dir.string(), true);
    TStagedCopy Copy(Folder, A);
    Copy.Commit();
    EXPECT_EQ(ReadFile(Dir / "example.com/a.xsd"), "<new/>");
    Copy.Rollback();
  }
  EXPECT_EQ(Files(), Before);
  {
    const TSourceFolder Folder(Dir.string(), true);
    TStagedCopy Copy(Folder, A);
    Copy.Commit();
  }  // never finished
  EXPECT_EQ(Files(), Before);
  // A folder where the second file goes: the commit fails, the first comes back.
  fs::create_directories(Dir / "example.com/sub/b.xsd");
  const std::vector<std::string> WithFolder = Files();
  {
    const TSourceFolder Folder(Dir.string(), true);
    TStagedCopy Copy(Folder, A);
    EXPECT_THROW(Copy.Commit(), Exception);
    EXPECT_EQ(ReadFile(Dir / "example.com/a.xsd"), "old a");
  }
  EXPECT_EQ(Files(), WithFolder);
}

}  // namespace
}  // namespace tessel
