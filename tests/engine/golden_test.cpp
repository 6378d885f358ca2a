// Every folder of tests/golden holds input documents, the arguments of
// tessel-import (file "args") and the expected unit (or, for a failing import,
// the expected standard error, where the case's folder is left out of the
// documents' paths). scripts/regen-golden.sh rewrites them.
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace tessel {
namespace {

namespace fs = std::filesystem;

const fs::path GoldenDir = fs::path(TESSEL_TESTS_DIR) / "golden";

std::vector<std::string> GoldenCases() {
  std::vector<std::string> Cases;
  std::error_code Ec;
  for (const auto& E : fs::directory_iterator(GoldenDir, Ec)) {
    if (E.is_directory() && fs::exists(E.path() / "args")) {
      Cases.push_back(E.path().filename().string());
    }
  }
  std::sort(Cases.begin(), Cases.end());
  return Cases;
}

std::string FirstLine(const std::string& AText) {
  std::string Line = AText.substr(0, AText.find('\n'));
  while (!Line.empty() && (Line.back() == '\r' || Line.back() == ' ')) Line.pop_back();
  return Line;
}

std::string ReadableDiff(const std::string& AExpected, const std::string& AActual) {
  TempDir Dir;
  const std::string Expected = Dir.Write("expected", Lf(AExpected));
  const std::string Actual = Dir.Write("actual", Lf(AActual));
  std::string Diff;
  RunCommand("diff -u '" + Expected + "' '" + Actual + "'", &Diff);
  return Diff.empty() ? "(the texts differ in their line ends only)" : Diff;
}

class Golden : public testing::TestWithParam<std::string> {};

TEST_P(Golden, ImportGivesExpectedBytes) {
  const fs::path Dir = GoldenDir / GetParam();
  const std::string Args = FirstLine(ReadFile(Dir / "args"));
  std::string Out, Err;
  const int Status = RunCommand("cd '" + Dir.string() + "' && env -u SOURCE_DATE_EPOCH '" +
                                    TESSEL_IMPORT_BIN + "' --reproducible -o - " + Args,
                                &Out, &Err);
  if (fs::exists(Dir / "expected.err")) {
    EXPECT_EQ(Status, 1) << Err;
    // Documents are named by their full paths: the case's own folder is left out.
    const std::string Folder = fs::canonical(Dir).string() + "/";
    for (auto At = Err.find(Folder); At != std::string::npos; At = Err.find(Folder, At)) {
      Err.erase(At, Folder.size());
    }
    EXPECT_EQ(Err, ReadFile(Dir / "expected.err"));
    EXPECT_EQ(Out, "");
    return;
  }
  ASSERT_EQ(Status, 0) << Err;
  const std::string Expected = ReadFile(Dir / "expected.pas");
  if (Out != Expected) {
    ADD_FAILURE() << GetParam() << ": the unit differs from expected.pas "
                  << "(scripts/regen-golden.sh rewrites it):\n"
                  << ReadableDiff(Expected, Out);
  }
}

std::string CaseName(const testing::TestParamInfo<std::string>& AInfo) {
  std::string Name = AInfo.param;
  for (char& C : Name) {
    if (!std::isalnum(static_cast<unsigned char>(C))) C = '_';
  }
  return Name;
}

INSTANTIATE_TEST_SUITE_P(Cases, Golden, testing::ValuesIn(GoldenCases()), CaseName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(Golden);

}  // namespace
}  // namespace tessel
