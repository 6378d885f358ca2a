#include "TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

namespace tessel {
namespace {

TEST(UnitWriter, SkeletonOfAnEmptySchemaByteForByte) {
  TempDir D;
  D.Write("Empty.xsd", R"(<schema xmlns="http://www.w3.org/2001/XMLSchema" targetNamespace="urn:e"/>)");
  const std::string Unit = [&] {
    TWorkingDirectory InD(D.Path());
    return ImportToText("Empty.xsd");
  }();
  EXPECT_EQ(Unit, CrLf(R"(// ************************************************************************ //
// Generated with ZovideDize WSDL Importer
// https://tessel-importer.org
// WSDL Address     :Empty.xsd
// Date Time        :1970-01-01 00:00:00
// Importer Version :1.01.118
// ************************************************************************ //
unit Empty;

interface
uses
  vtSOAPClient, vtNullable, vtAttribute;





implementation

uses SysUtils;


end.
)"));
}

TEST(UnitWriter, LocalTimeWithoutReproducibleAndAtomicFile) {
  TempDir D;
  const std::string Path = D.Write("Empty.xsd", R"(<schema xmlns="http://www.w3.org/2001/XMLSchema"/>)");
  TWSDLHelper H;
  H.LoadWSDL(Path);
  H.Combine();
  H.TransformSchemas();
  const std::string Target = (D.Path() / "out.pas").string();
  H.GeneratePasFile(Target);
  const std::string Unit = ReadFile(Target);
  const std::string Stamp = FormatTimeStamp("yyyy-mm-dd");
  EXPECT_NE(Unit.find("// Date Time        :" + Stamp + " "), std::string::npos) << Unit;
  EXPECT_EQ(Unit.find("\xEF\xBB\xBF"), std::string::npos);
  EXPECT_EQ(Lf(Unit).find('\r'), std::string::npos);
  EXPECT_EQ(std::count(Unit.begin(), Unit.end(), '\n'), std::count(Unit.begin(), Unit.end(), '\r'));
  // Only the unit and its source are left in the folder.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(D.Path()), {}), 2);
}

TEST(UnitWriter, TemplatesFillTheirSlots) {
  struct TCase {
    std::string_view Template;
    std::string_view Expected;
  } const Cases[] = {
      {"  $name$ = class($base$)\n", "  Order = class(Base)\r\n"},
      // Values are not read again for slots; a lone '$' is text.
      {"x := '$value$';\n", "x := '$base$';\r\n"},
      {"cost: 5 $\n", "cost: 5 $\r\n"},
      // A slot alone on its line stands for lines, or for none.
      {"begin\n$lines$\nend;\n", "begin\r\n  a;\r\n  b;\r\nend;\r\n"},
      {"begin\n$none$\nend;\n\n", "begin\r\nend;\r\n\r\n"},
      {"last line without a line end", "last line without a line end\r\n"},
  };
  for (const TCase& C : Cases) {
    TLineBuffer B;
    B.AddTemplate(C.Template, {{"name", "Order"}, {"base", "Base"}, {"value", "$base$"},
                               {"lines", "  a;\r\n  b;"}, {"none", ""}});
    EXPECT_EQ(B.Text(), C.Expected) << C.Template;
  }
  TLineBuffer B;
  EXPECT_THROW(B.AddTemplate("$unknown$", {}), std::logic_error);
}

// A new file takes the mode every new file takes (0666 less the umask); a
// file replaced keeps its own; a failed write leaves nothing behind.
TEST(UnitWriter, FilesWrittenWholeKeepModesAsOtherFilesDo) {
  TempDir D;
  const std::string New = (D.Path() / "new.pas").string();
  const std::string Old = D.Write("old.pas", "before");
  ::chmod(Old.c_str(), 0604);
  const mode_t Saved = ::umask(027);
  WriteFileAtomically(New, std::string_view("unit"));
  WriteFileAtomically(Old, std::string_view("after"));
  ::umask(Saved);
  auto Mode = [](const std::string& APath) {
    struct stat St {};
    ::stat(APath.c_str(), &St);
    return St.st_mode & 07777;
  };
  EXPECT_EQ(Mode(New), 0640u);
  EXPECT_EQ(Mode(Old), 0604u);
  EXPECT_EQ(ReadFile(Old), "after");
  {
    TAtomicFile File((D.Path() / "dropped.pas").string());
    File.Write("part of a unit");
    EXPECT_TRUE(std::filesystem::exists(File.TemporaryName()));
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(D.Path()), {}), 2);
}

// A symbolic link planted under the snapshot's name is left alone: the
// snapshot takes the next free name.
TEST(UnitWriter, DebugSnapshotsAreNewFiles) {
  TempDir D;
  const std::string Victim = D.Write("victim.txt", "keep");
  bool Made = false;
  {
    const TWorkingDirectory InD(D.Path());
    pugi::xml_document Doc;
    Doc.append_child("snapshot");
    std::string Stamp;
    for (int Try = 0; Try < 5; ++Try) {  // again if the clock moved on meanwhile
      Stamp = FormatTimeStamp("yyyymmddhhnnss");
      std::filesystem::create_symlink(Victim, "tessel_c" + Stamp + ".xml");
      SaveDebugSnapshot(Doc, "tessel_c");
      if (std::filesystem::exists("tessel_c" + Stamp + "-2.xml")) break;
    }
    Made = std::filesystem::is_regular_file("tessel_c" + Stamp + "-2.xml");
  }
  EXPECT_EQ(ReadFile(Victim), "keep");
  EXPECT_TRUE(Made);
}

TEST(UnitWriter, GuidsAreRandomOrNameBased) {
  const std::string A = NewGuidText(), B = NewGuidText();
  EXPECT_NE(A, B);
  EXPECT_EQ(A.size(), 38u);
  EXPECT_EQ(A[15], '4');  // version 4
  EXPECT_EQ(NameBasedGuidText("urn:x Port"), NameBasedGuidText("urn:x Port"));
  EXPECT_NE(NameBasedGuidText("urn:x Port"), NameBasedGuidText("urn:x Port2"));
  // As uuid5(NAMESPACE_URL, "http://www.example.com/") of Python's uuid module gives it.
  EXPECT_EQ(NameBasedGuidText("http://www.example.com/"), "{FCDE3C85-2270-590F-9E7C-EE003D65E0E2}");
}

}  // namespace
}  // namespace tessel
