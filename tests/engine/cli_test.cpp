#include "TestSupport.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

namespace tessel {
namespace {

const std::string Bin = TESSEL_IMPORT_BIN;

// A bare schema: it needs no SOAP binding to give a unit.
std::string SmallSchema() {
  return R"(<schema xmlns="http://www.w3.org/2001/XMLSchema" targetNamespace="urn:small"/>)";
}

// Runs tessel-import in ADir with AArgs; SOURCE_DATE_EPOCH and the password are unset.
int Import(const TempDir& ADir, const std::string& AArgs, std::string* AOut, std::string* AErr,
           const std::string& AEnv = "", const std::string& AStdin = "") {
  return RunCommand("cd '" + ADir.Path().string() +
                        "' && env -u SOURCE_DATE_EPOCH -u TESSEL_PASSWORD " + AEnv + " '" + Bin +
                        "' " + AArgs,
                    AOut, AErr, AStdin);
}

TEST(CommandLine, ExitStatusesAndMessages) {
  TempDir D;
  D.Write("Small.xsd", SmallSchema());
  D.Write("broken.wsdl", "<definitions>");
  D.Write("schema.txt", "<schema/>");
  struct Case {
    const char* Args;
    int Status;
    std::string Err;
  } Cases[] = {
      {"Small.xsd -o -", 0, ""},
      {"missing.wsdl", 1, "tessel-import: error: " + D.Path().string() + "/missing.wsdl: file not found\n"},
      {"broken.wsdl", 1,
       "tessel-import: error: " + D.Path().string() +
           "/broken.wsdl:1:13: XML syntax error: Start-end tags mismatch\n"},
      {"schema.txt", 1, "tessel-import: error: Can not find \"definitions\" tag.\n"},
      {"", 2, ""},
      {"--soap 1.3 Small.xsd", 2, ""},
      {"--no-such-option Small.xsd", 2, ""},
      {"--timeout 0 Small.xsd", 2, ""},
  };
  for (const Case& C : Cases) {
    std::string Out, Err;
    EXPECT_EQ(Import(D, C.Args, &Out, &Err), C.Status) << C.Args << "\n" << Err;
    if (C.Status == 2) {
      EXPECT_FALSE(Err.empty()) << C.Args;
    } else {
      EXPECT_EQ(Err, C.Err) << C.Args;
    }
  }
  std::string Out, Err;
  EXPECT_EQ(Import(D, "--help", &Out, &Err), 0);
  EXPECT_NE(Out.find("--reproducible"), std::string::npos);
  EXPECT_EQ(Import(D, "--version", &Out, &Err), 0);
  EXPECT_EQ(Out, std::string("tessel-import ") + TESSEL_VERSION + "\n");
}

TEST(CommandLine, OutputFileAppearsOnlyOnSuccess) {
  TempDir D;
  D.Write("sub/Small.Service.xsd", SmallSchema());
  D.Write("bad.wsdl", "<definitions>");
  std::string Out, Err;

  ASSERT_EQ(Import(D, "--reproducible sub/Small.Service.xsd", &Out, &Err), 0) << Err;
  EXPECT_TRUE(Out.empty());
  const std::string Unit = ReadFile(D.Path() / "SmallService.pas");
  EXPECT_TRUE(Unit.starts_with("// ***")) << Unit;
  EXPECT_NE(Unit.find("\r\nunit SmallService;\r\n"), std::string::npos);

  ASSERT_EQ(Import(D, "--reproducible -o - sub/Small.Service.xsd", &Out, &Err), 0);
  EXPECT_EQ(Out, Unit);
  ASSERT_EQ(Import(D, "-o out/x.pas sub/Small.Service.xsd", &Out, &Err), 1);
  EXPECT_NE(Err.find("out/x.pas: cannot write file"), std::string::npos) << Err;

  // A failed import neither creates nor replaces the output file.
  D.Write("keep.pas", "previous");
  EXPECT_EQ(Import(D, "-o keep.pas bad.wsdl", &Out, &Err), 1);
  EXPECT_EQ(ReadFile(D.Path() / "keep.pas"), "previous");
  EXPECT_EQ(Import(D, "bad.wsdl", &Out, &Err), 1);
  std::vector<std::string> Left;
  for (const auto& E : std::filesystem::directory_iterator(D.Path())) {
    Left.push_back(E.path().filename().string());
  }
  std::sort(Left.begin(), Left.end());
  EXPECT_EQ(Left, (std::vector<std::string>{"SmallService.pas", "bad.wsdl", "keep.pas", "sub"}));
}

TEST(CommandLine, AUnitNamedLikeARunTimeUnitGetsAnotherFile) {
  TempDir D;
  D.Write("vtSOAPClient.xsd", SmallSchema());
  D.Write("vtSOAPClient.pas", "the run-time unit");
  std::string Out, Err;
  ASSERT_EQ(Import(D, "vtSOAPClient.xsd", &Out, &Err), 0) << Err;
  EXPECT_EQ(ReadFile(D.Path() / "vtSOAPClient.pas"), "the run-time unit");
  EXPECT_NE(ReadFile(D.Path() / "vtSOAPClient_.pas").find("\r\nunit vtSOAPClient_;\r\n"),
            std::string::npos);
}

TEST(CommandLine, AnOutputThatIsAPipeIsWrittenToNotReplaced) {
  TempDir D;
  D.Write("Small.xsd", SmallSchema());
  std::string Out, Err;
  ASSERT_EQ(Import(D, "--reproducible -o - Small.xsd", &Out, &Err), 0) << Err;
  const std::string Unit = Out;
  const std::string Pipe = (D.Path() / "pipe").string();
  ASSERT_EQ(::mkfifo(Pipe.c_str(), 0600), 0);
  std::string Read;
  std::thread Reader([&] {
    std::ifstream In(Pipe, std::ios::binary);
    Read.assign(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
  });
  const int Status = Import(D, "--reproducible -o pipe Small.xsd", &Out, &Err);
  // Should the import not have opened the pipe, the reader is let go here.
  const int Writer = ::open(Pipe.c_str(), O_WRONLY | O_NONBLOCK);
  if (Writer >= 0) ::close(Writer);
  Reader.join();
  EXPECT_EQ(Status, 0) << Err;
  EXPECT_EQ(Read, Unit);
  EXPECT_TRUE(std::filesystem::is_fifo(Pipe));
}

TEST(CommandLine, ReproducibleOutputAndVerboseLines) {
  TempDir D;
  D.Write("Small.xsd", SmallSchema());
  std::string A, B, Err;
  ASSERT_EQ(Import(D, "-o - Small.xsd", &A, &Err, "SOURCE_DATE_EPOCH=86400"), 0) << Err;
  EXPECT_NE(A.find("// Date Time        :1970-01-02 00:00:00\r\n"), std::string::npos);
  ASSERT_EQ(Import(D, "-o - --reproducible Small.xsd", &B, &Err), 0);
  EXPECT_NE(B.find("// Date Time        :1970-01-01 00:00:00\r\n"), std::string::npos);
  EXPECT_EQ(Import(D, "-o - Small.xsd", &B, &Err, "SOURCE_DATE_EPOCH=yesterday"), 2);

  ASSERT_EQ(Import(D, "-v -o - Small.xsd", &A, &Err), 0);
  EXPECT_TRUE(Err.starts_with("tessel-import: " + D.Path().string() + "/Small.xsd (" +
                              std::to_string(SmallSchema().size()) + " bytes, "))
      << Err;
  // Then the time of each stage.
  EXPECT_NE(Err.find(" ms)\ntessel-import: loaded in "), std::string::npos) << Err;
  for (const char* Stage : {"combined", "transformed", "generated"}) {
    EXPECT_NE(Err.find(std::string("\ntessel-import: ") + Stage + " in "), std::string::npos) << Err;
  }
  EXPECT_TRUE(Err.ends_with(" ms\n")) << Err;
}

TEST(CommandLine, PasswordIsNeverAnArgument) {
  TempDir D;
  std::string Out, Err;
  EXPECT_EQ(Import(D, "--password secret Small.xsd", &Out, &Err), 2);
  EXPECT_EQ(Err.find("secret"), std::string::npos);
}

}  // namespace
}  // namespace tessel
