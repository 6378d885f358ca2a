/*
 * Implements the engine tests' helpers: a temporary folder that removes itself, whole-file
 * reading, the full import pipeline to text, XML printing, shell commands with captured output,
 * and line-ending conversion. RunCommand keeps its redirection files in a TempDir.
 */
#include "TestSupport.h"

#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <random>
#include <sstream>

namespace tessel {

TempDir::TempDir() {
  std::string Pattern = (std::filesystem::temp_directory_path() / "tessel-test-XXXXXX").string();
  // mkdtemp replaces the XXXXXX in place and creates the folder.
  if (!::mkdtemp(Pattern.data())) throw std::runtime_error("mkdtemp failed");
  FPath = Pattern;
}

TempDir::~TempDir() {
  // The error_code overload keeps the destructor from throwing.
  std::error_code Ec;
  std::filesystem::remove_all(FPath, Ec);
}

std::string TempDir::Write(const std::string& ARel, std::string_view AText) const {
  const std::filesystem::path P = FPath / ARel;
  std::filesystem::create_directories(P.parent_path());
  std::ofstream Out(P, std::ios::binary);
  Out.write(AText.data(), static_cast<std::streamsize>(AText.size()));
  return P.string();
}

std::string ReadFile(const std::filesystem::path& APath) {
  std::ifstream In(APath, std::ios::binary);
  std::ostringstream S;
  S << In.rdbuf();
  return S.str();
}

std::string ImportToText(const std::string& ALocation, bool AReproducible) {
  // The pipeline steps run in this order, each one working on what the step before it produced.
  TWSDLHelper H;
  H.SetReproducible(AReproducible, 0);
  H.LoadWSDL(ALocation);
  H.Combine();
  H.TransformSchemas();
  std::ostringstream Out;
  H.GeneratePasStream(Out);
  return Out.str();
}

std::string TreeText(const pugi::xml_node& ANode) {
  // The tree's nodes as they read: inherited attributes written out.
  pugi::xml_document Copy;
  if (ANode.type() == pugi::node_document) {
    for (pugi::xml_node C : ANode.children()) Copy.append_copy(C);
  } else {
    Copy.append_copy(ANode);
  }
  ExpandTreeAttributes(Copy);
  std::ostringstream Out;
  if (ANode.type() == pugi::node_document) {
    // format_raw adds no indentation or newlines, so fragments compare byte for byte.
    Copy.print(Out, "", pugi::format_raw);
  } else {
    Copy.first_child().print(Out, "", pugi::format_raw);
  }
  return Out.str();
}

namespace {
std::string Slurp(const std::string& APath) { return ReadFile(APath); }
}  // namespace

int RunCommand(const std::string& ACommand, std::string* AStdout, std::string* AStderr,
               const std::string& AStdin) {
  TempDir Dir;
  const std::string In = Dir.Write("stdin", AStdin);
  const std::string Out = (Dir.Path() / "stdout").string();
  const std::string Err = (Dir.Path() / "stderr").string();
  // The parentheses make the redirections apply to the whole command, even one that contains ; or
  // &&.
  const std::string Full = "(" + ACommand + ") <'" + In + "' >'" + Out + "' 2>'" + Err + "'";
  const int Status = std::system(Full.c_str());
  if (AStdout) *AStdout = Slurp(Out);
  if (AStderr) *AStderr = Slurp(Err);
  // A command ended by a signal gives -1.
  return WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
}

std::string Lf(std::string_view AText) {
  std::string R;
  for (std::size_t I = 0; I < AText.size(); ++I) {
    // A lone CR stays: "a\r\nb\r" becomes "a\nb\r".
    if (AText[I] == '\r' && I + 1 < AText.size() && AText[I + 1] == '\n') continue;
    R.push_back(AText[I]);
  }
  return R;
}

std::string CrLf(std::string_view AText) {
  std::string R;
  for (char C : AText) {
    // "a\nb" becomes "a\r\nb".
    if (C == '\n') R.push_back('\r');
    R.push_back(C);
  }
  return R;
}

}  // namespace tessel
