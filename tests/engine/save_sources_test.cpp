// tessel-import --save-sources against a description served over HTTP.
#include "SourceArchive.h"
#include "TestServer.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <sstream>

namespace tessel {
namespace {

namespace fs = std::filesystem;

const std::string Bin = TESSEL_IMPORT_BIN;

// A description behind Basic authentication whose schemas sit in other
// folders, name each other by relative, absolute and rooted locations, one
// of them through a redirect, and include each other in a cycle.
void WriteNestedDescription(const TempDir& AFiles, const std::string& ABaseXsd) {
  AFiles.Write("svc/Orders.svc?wsdl", R"(<?xml version="1.0" encoding="utf-8"?>
<definitions xmlns="http://schemas.xmlsoap.org/wsdl/" xmlns:soap="http://schemas.xmlsoap.org/wsdl/soap/"
    xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:o="urn:orders" targetNamespace="urn:orders">
  <types>
    <xs:schema targetNamespace="urn:orders">
      <xs:import namespace="urn:orders" schemaLocation="Orders.svc?xsd=xsd0"/>
    </xs:schema>
  </types>
  <message name="In"><part name="parameters" element="o:GetOrder"/></message>
  <message name="Out"><part name="parameters" element="o:GetOrderResponse"/></message>
  <portType name="OrdersPort"><operation name="GetOrder"><input message="o:In"/><output message="o:Out"/></operation></portType>
  <binding name="OrdersBinding" type="o:OrdersPort">
    <soap:binding transport="http://schemas.xmlsoap.org/soap/http"/>
    <operation name="GetOrder"><soap:operation soapAction="urn:orders#GetOrder"/></operation>
  </binding>
  <service name="Orders"><port name="OrdersSoap" binding="o:OrdersBinding"><soap:address location="http://example.com/orders"/></port></service>
</definitions>
)");
  AFiles.Write("svc/Orders.svc?xsd=xsd0", R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema"
    xmlns:o="urn:orders" xmlns:c="urn:common" xmlns:m="urn:moved" targetNamespace="urn:orders" elementFormDefault="qualified">
  <xs:include schemaLocation="types/inner.xsd"/>
  <xs:import namespace="urn:common" schemaLocation=")" + ABaseXsd + R"("/>
  <xs:import namespace="urn:moved" schemaLocation="/redirect?to=/auth/basic/moved/m.xsd"/>
  <xs:complexType name="Order">
    <xs:sequence>
      <xs:element name="Total" type="c:Money"/>
      <xs:element name="Line" type="o:Line" maxOccurs="unbounded"/>
      <xs:element name="Tag" type="m:Tag"/>
    </xs:sequence>
  </xs:complexType>
  <xs:element name="GetOrder"><xs:complexType><xs:sequence><xs:element name="Id" type="xs:int"/></xs:sequence></xs:complexType></xs:element>
  <xs:element name="GetOrderResponse"><xs:complexType><xs:sequence><xs:element name="Order" type="o:Order"/></xs:sequence></xs:complexType></xs:element>
</xs:schema>
)");
  AFiles.Write("svc/types/inner.xsd", R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema" targetNamespace="urn:orders">
  <xs:include schemaLocation="../Orders.svc?xsd=xsd0"/>
  <xs:complexType name="Line"><xs:sequence><xs:element name="Sku" type="xs:string"/></xs:sequence></xs:complexType>
</xs:schema>
)");
  AFiles.Write("common/base.xsd", R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema" targetNamespace="urn:common">
  <xs:complexType name="Money"><xs:sequence><xs:element name="Amount" type="xs:decimal"/></xs:sequence></xs:complexType>
</xs:schema>
)");
  AFiles.Write("moved/m.xsd", R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:m="urn:moved" targetNamespace="urn:moved">
  <xs:include schemaLocation='sub/m2.xsd'/>
  <xs:complexType name="Tag"><xs:sequence><xs:element name="Note" type="m:Note"/></xs:sequence></xs:complexType>
</xs:schema>
)");
  AFiles.Write("moved/sub/m2.xsd", R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema" targetNamespace="urn:moved">
  <xs:complexType name="Note"><xs:sequence><xs:element name="Text" type="xs:string"/></xs:sequence></xs:complexType>
</xs:schema>
)");
}

int Import(const std::string& AArgs, std::string* AOut, std::string* AErr, const std::string& AStdin = "") {
  return RunCommand("env -u SOURCE_DATE_EPOCH -u TESSEL_PASSWORD '" + Bin + "' --reproducible " + AArgs,
                    AOut, AErr, AStdin);
}

// The unit without its line naming the location read.
std::string WithoutAddress(const std::string& AUnit) {
  std::istringstream In(AUnit);
  std::string Line, R;
  while (std::getline(In, Line)) {
    if (!Line.starts_with("// WSDL Address")) R += Line + "\n";
  }
  return R;
}

std::vector<std::vector<std::string>> TsvRows(const std::string& AText) {
  std::vector<std::vector<std::string>> Rows;
  std::istringstream In(AText);
  std::string Line;
  while (std::getline(In, Line)) {
    std::vector<std::string>& Row = Rows.emplace_back();
    std::istringstream Fields(Line);
    std::string Field;
    while (std::getline(Fields, Field, '\t')) Row.push_back(Field);
  }
  return Rows;
}

TEST(SaveSources, OfflineCopyImportsToTheSameUnit) {
  TempDir Files, Work;
  auto Server = std::make_unique<TestServer>(TestServer::Options{Files.Path().string(), "127.0.0.1", {}});
  WriteNestedDescription(Files, Server->Url("/auth/basic/common/base.xsd"));
  const std::string Host = "127.0.0.1_" + std::to_string(Server->Port());
  const std::string Root = Server->Url("/auth/basic/svc/Orders.svc?wsdl");
  const std::string Dir = (Work.Path() / "copy").string();

  std::string Online, Err;
  ASSERT_EQ(Import("-u alice --password-stdin --save-sources '" + Dir + "' -o - '" + Root + "'", &Online, &Err,
                   "s3cret\n"),
            0)
      << Err;
  // A query is no part of a name: a hash of it is.
  const auto Q = [](std::string_view AQuery) { return Sha256Hex(AQuery).substr(0, 8); };
  const std::string SavedRoot = Dir + "/" + Host + "/auth/basic/svc/Orders.svc_" + Q("wsdl");
  EXPECT_EQ(Err, "tessel-import: 6 documents saved in " + Dir + "; the description is " + SavedRoot + "\n");

  // Each document, where it came from, its size and hash; no credentials.
  const auto Rows = TsvRows(ReadFile(fs::path(Dir) / "MANIFEST.tsv"));
  ASSERT_EQ(Rows.size(), 7u);
  EXPECT_EQ(Rows[0], (std::vector<std::string>{"location", "path", "bytes", "sha256"}));
  const std::vector<std::pair<std::string, std::string>> Expected = {
      {"/auth/basic/svc/Orders.svc?wsdl", "/auth/basic/svc/Orders.svc_" + Q("wsdl")},
      {"/auth/basic/svc/Orders.svc?xsd=xsd0", "/auth/basic/svc/Orders.svc_" + Q("xsd=xsd0")},
      {"/auth/basic/svc/types/inner.xsd", "/auth/basic/svc/types/inner.xsd"},
      {"/auth/basic/common/base.xsd", "/auth/basic/common/base.xsd"},
      {"/redirect?to=/auth/basic/moved/m.xsd", "/redirect." + Q("to=/auth/basic/moved/m.xsd")},
      {"/auth/basic/moved/sub/m2.xsd", "/auth/basic/moved/sub/m2.xsd"},
  };
  for (std::size_t I = 0; I < Expected.size(); ++I) {
    ASSERT_EQ(Rows[I + 1].size(), 4u);
    EXPECT_EQ(Rows[I + 1][0], Server->Url(Expected[I].first));
    EXPECT_EQ(Rows[I + 1][1], Host + Expected[I].second);
    const std::string Saved = ReadFile(fs::path(Dir) / Rows[I + 1][1]);
    EXPECT_EQ(Rows[I + 1][2], std::to_string(Saved.size()));
    EXPECT_EQ(Rows[I + 1][3], Sha256Hex(Saved));
  }
  std::string Found;
  EXPECT_NE(RunCommand("grep -rlE 'alice|s3cret' '" + Dir + "'", &Found), 0) << Found;
  EXPECT_NE(ReadFile(SavedRoot).find("schemaLocation=\"Orders.svc_" + Q("xsd=xsd0") + "\""), std::string::npos);

  // No server: the copy alone gives the same unit.
  Server.reset();
  std::string Offline;
  ASSERT_EQ(Import("-o - '" + SavedRoot + "'", &Offline, &Err), 0) << Err;
  EXPECT_EQ(WithoutAddress(Offline), WithoutAddress(Online));
  EXPECT_NE(Online.find("  Note = class"), std::string::npos);

  // The folder holds files now: written into only with --force.
  const std::string Before = ReadFile(fs::path(Dir) / "MANIFEST.tsv");
  EXPECT_EQ(Import("--save-sources '" + Dir + "' -o - '" + SavedRoot + "'", &Offline, &Err), 1);
  EXPECT_EQ(Err, "tessel-import: error: " + Dir +
                     ": the folder holds files already; --force writes into it all the same\n");
  EXPECT_EQ(ReadFile(fs::path(Dir) / "MANIFEST.tsv"), Before);
  // Nor ever into the folder the sources are in: the copy would replace them.
  EXPECT_EQ(Import("-q --force --save-sources '" + Dir + "' -o - '" + SavedRoot + "'", &Offline, &Err), 1);
  EXPECT_EQ(Err, "tessel-import: error: " + Dir + ": holds documents the import read (" + SavedRoot +
                     "); save the copy into another folder\n");
  EXPECT_EQ(ReadFile(fs::path(Dir) / "MANIFEST.tsv"), Before);
}

TEST(SaveSources, NothingIsSavedWhenTheImportFails) {
  TempDir Files, Work;
  TestServer Server(TestServer::Options{Files.Path().string(), "127.0.0.1", {}});
  Files.Write("a.xsd", R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema">
  <xs:include schemaLocation="missing.xsd"/></xs:schema>)");
  const std::string Dir = (Work.Path() / "copy").string();
  std::string Out, Err;
  EXPECT_EQ(Import("--save-sources '" + Dir + "' -o - '" + Server.Url("/a.xsd") + "'", &Out, &Err), 1);
  EXPECT_NE(Err.find("missing.xsd"), std::string::npos) << Err;
  EXPECT_FALSE(fs::exists(Dir));
}

// What is in a folder, its files with their text, and nothing beside it.
std::vector<std::string> Contents(const fs::path& ADir) {
  std::vector<std::string> R;
  if (!fs::exists(ADir)) return R;
  for (const auto& E : fs::recursive_directory_iterator(ADir)) {
    R.push_back(fs::relative(E.path(), ADir).string() + (E.is_regular_file() ? "=" + ReadFile(E.path()) : ""));
  }
  std::sort(R.begin(), R.end());
  return R;
}

const char* const OneSchema = R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema" targetNamespace="urn:s">
  <xs:complexType name="T"><xs:sequence><xs:element name="A" type="xs:string"/></xs:sequence></xs:complexType>
</xs:schema>
)";

// The copy and the unit appear together or not at all: a unit that cannot
// be written leaves no copy (and a copy replaced in part is put back).
TEST(SaveSources, TheCopyAppearsOnlyWithTheUnit) {
  TempDir Work;
  Work.Write("src/s.xsd", OneSchema);
  const fs::path Copy = Work.Path() / "copy";
  const fs::path Old = Work.Path() / "old";
  fs::create_directories(Old / "src");
  Work.Write("old/src/s.xsd", "old");
  Work.Write("old/MANIFEST.tsv", "old manifest");
  Work.Write("old/mine.txt", "mine");
  const std::vector<std::string> OldFiles = Contents(Old);
  const std::string Source = (Work.Path() / "src/s.xsd").string();
  std::string Out, Err;
  const std::pair<std::string, std::string> Failing[] = {
      {"-o /nonexistent/dir/u.pas", "/nonexistent/dir/u.pas: "},
      {"-o - >&-", "cannot write the unit to standard output"},
  };
  for (const auto& [Output, Message] : Failing) {
    for (const std::string& Into : {"--save-sources '" + Copy.string() + "'",
                                    "--force --save-sources '" + Old.string() + "'"}) {
      EXPECT_EQ(Import(Into + " " + Output + " '" + Source + "'", &Out, &Err), 1) << Output;
      EXPECT_NE(Err.find(Message), std::string::npos) << Err;
      EXPECT_FALSE(fs::exists(Copy)) << Output;
      EXPECT_EQ(Contents(Old), OldFiles) << Output;
    }
  }
  std::vector<std::string> Beside;
  for (const auto& E : fs::directory_iterator(Work.Path())) Beside.push_back(E.path().filename().string());
  std::sort(Beside.begin(), Beside.end());
  EXPECT_EQ(Beside, (std::vector<std::string>{"old", "src"}));

  // Written: one document, said so; the old folder's own file stays.
  ASSERT_EQ(Import("--force --save-sources '" + Old.string() + "' -o '" + (Work.Path() / "u.pas").string() +
                       "' '" + Source + "'",
                   &Out, &Err),
            0)
      << Err;
  EXPECT_EQ(Err, "tessel-import: 1 document saved in " + Old.string() + "; the description is " +
                     (Old / "s.xsd").string() + "\n");
  EXPECT_EQ(ReadFile(Old / "s.xsd"), OneSchema);
  EXPECT_EQ(ReadFile(Old / "src/s.xsd"), "old");
  EXPECT_EQ(ReadFile(Old / "mine.txt"), "mine");
}

// A terminating signal before the copy and the unit are in place leaves
// neither: the unit goes into a FIFO, which holds the import until the test
// has sent the signal.
TEST(SaveSources, ASignalBeforeTheEndLeavesNothing) {
  TempDir Work;
  // A unit larger than a pipe holds: its writing waits for the reader,
  // which reads only once the signal is sent.
  std::string Fields;
  for (int I = 0; I < 5000; ++I) Fields += "<xs:element name=\"F" + std::to_string(I) + "\" type=\"xs:string\"/>";
  Work.Write("src/s.xsd", R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema" targetNamespace="urn:s">
  <xs:complexType name="T"><xs:sequence>)" + Fields + "</xs:sequence></xs:complexType></xs:schema>");
  const fs::path Copy = Work.Path() / "copy";
  const std::string Fifo = (Work.Path() / "unit.fifo").string();
  ASSERT_EQ(::mkfifo(Fifo.c_str(), 0600), 0);
  const pid_t Child = ::fork();
  if (Child == 0) {
    const int Null = ::open("/dev/null", O_WRONLY);
    ::dup2(Null, 2);
    ::execl(Bin.c_str(), Bin.c_str(), "--save-sources", Copy.c_str(), "-o", Fifo.c_str(),
            (Work.Path() / "src/s.xsd").c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  // Opening the FIFO waits for the import to open it for the unit: by then
  // the copy is written, not yet in place, and the unit cannot be written
  // whole before the signal has come.
  const int Reader = ::open(Fifo.c_str(), O_RDONLY);
  ASSERT_GE(Reader, 0);
  ::kill(Child, SIGINT);
  char Buffer[4096];
  while (::read(Reader, Buffer, sizeof Buffer) > 0) {
  }
  ::close(Reader);
  int Status = 0;
  ASSERT_EQ(::waitpid(Child, &Status, 0), Child);
  EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 128 + SIGINT) << Status;
  EXPECT_FALSE(fs::exists(Copy));
  std::vector<std::string> Beside;
  for (const auto& E : fs::directory_iterator(Work.Path())) Beside.push_back(E.path().filename().string());
  std::sort(Beside.begin(), Beside.end());
  EXPECT_EQ(Beside, (std::vector<std::string>{"src", "unit.fifo"}));
}

// A copy in a folder whose path is long keeps every saved path under 4,096
// bytes (a long chain of folders flattened), and imports again.
TEST(SaveSources, LongPathsStayOpenable) {
  TempDir Work;
  std::string Deep = "src";
  for (int I = 0; I < 6; ++I) Deep += "/" + std::string(100, static_cast<char>('a' + I));
  Work.Write("src/root.xsd", R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema" targetNamespace="urn:s">
  <xs:include schemaLocation=")" + Deep.substr(4) + R"(/deep.xsd"/></xs:schema>
)");
  Work.Write(Deep + "/deep.xsd", OneSchema);
  fs::path Long = Work.Path();
  while (Long.string().size() < 3500) Long /= std::string(100, 'L');
  fs::create_directories(Long);
  const fs::path Copy = Long / "copy";
  const std::string Root = (Work.Path() / "src/root.xsd").string();
  std::string Online, Offline, Err;
  ASSERT_EQ(Import("--save-sources '" + Copy.string() + "' -o - '" + Root + "'", &Online, &Err), 0) << Err;
  bool Flattened = false;
  for (const auto& E : fs::recursive_directory_iterator(Copy)) {
    EXPECT_LT(E.path().string().size(), 4096u) << E.path();
    Flattened = Flattened || E.path().filename().string().starts_with("deep_");
  }
  EXPECT_TRUE(Flattened);
  ASSERT_EQ(Import("-o - '" + (Copy / "root.xsd").string() + "'", &Offline, &Err), 0) << Err;
  EXPECT_EQ(WithoutAddress(Offline), WithoutAddress(Online));
  EXPECT_NE(Online.find("  T = class"), std::string::npos);
}

}  // namespace
}  // namespace tessel
