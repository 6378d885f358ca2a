// Each wizard library loaded into the real host, its dialog answered offscreen.
#include "TestServer.h"
#include "TestSupport.h"
#include "ToolsAPI/PackageInfo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>

namespace tessel {
namespace {

namespace fs = std::filesystem;
using ToolsAPI::TIDEVersion;

// Both paths come from build-time macros.
const std::string Weather = std::string(TESSEL_SOURCE_DIR) + "/examples/weather/WeatherService.wsdl";
const std::string TwoVersions = std::string(TESSEL_PLUGIN_FIXTURES) + "/TwoVersions.wsdl";

// Wraps S in single quotes for the shell, turning each ' into '\'' (close, escaped quote, reopen):
// it's becomes 'it'\''s'.
std::string Quote(const std::string& S) {
  std::string R = "'";
  for (char C : S) R += C == '\'' ? std::string("'\\''") : std::string(1, C);
  return R + "'";
}

// One library file per IDE version, named by the version's Name.
std::string Library(const TIDEVersion& V) {
  return std::string(TESSEL_WIZARD_DIR) + "/VTSOAPDllWizard_" + V.Name + ".so";
}

struct THostRun {
  // -1 stays only if RunCommand does not set a status.
  int Status = -1;
  std::string Out;
  std::string Err;
};

// The host runs as a child process on the offscreen Qt platform, so no display is needed; AArgs is
// inserted unquoted, so callers quote their own values.
THostRun Host(const TIDEVersion& AIde, const std::string& ALibrary, const std::string& AArgs) {
  THostRun R;
  R.Status = RunCommand("env QT_QPA_PLATFORM=offscreen " + Quote(TESSEL_IDE_HOST) + " --ide " +
                            Quote(AIde.Name) + " " + AArgs + " " + Quote(ALibrary),
                        &R.Out, &R.Err);
  return R;
}

// Runs the wizard with the dialog answered; modules go to ADir.
THostRun RunWizard(const TIDEVersion& V, const TempDir& ADir, const std::string& AAnswerArgs) {
  // The wizard is run by its ID, and its modules are written into ADir.
  return Host(V, Library(V),
              "--run ZOVIDEDIZE.Wizard --output-dir " + Quote(ADir.Path().string()) + " " +
                  AAnswerArgs);
}

// The unit as the engine writes it for that location and SOAP choice.
std::string Reference(const std::string& ALocation, TSoapProtocolVersion AVersion = spvNone) {
  // The engine is run in-process with the same steps (load, SOAP version, combine, transform,
  // generate); the wizard's unit must equal this text.
  TWSDLHelper H;
  H.LoadWSDL(ALocation);
  H.SetUserSoapVersion(AVersion);
  H.Combine();
  H.TransformSchemas();
  std::ostringstream S;
  H.GeneratePasStream(S);
  return S.str();
}

// The generation time and the interface GUIDs differ from run to run.
std::string Masked(const std::string& AUnit) {
  // The rest of the date line and every braced GUID are replaced by placeholders, so two
  // generations of the same unit compare equal.
  static const std::regex Date("// Date Time        :[^\r\n]*");
  static const std::regex Guid(
      R"(\{[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}\})");
  return std::regex_replace(std::regex_replace(AUnit, Date, "// Date Time        :<date>"), Guid,
                            "{<guid>}");
}

std::size_t Count(const std::string& AText, const std::string& APart) {
  std::size_t N = 0;
  // Searching again from P + 1 counts overlapping matches: "aa" in "aaa" counts 2.
  for (std::size_t P = AText.find(APart); P != std::string::npos; P = AText.find(APart, P + 1)) ++N;
  return N;
}

std::vector<std::string> Files(const TempDir& ADir) {
  std::vector<std::string> R;
  for (const auto& E : fs::directory_iterator(ADir.Path())) R.push_back(E.path().filename().string());
  // Sorted, so the comparison does not depend on the directory's order.
  std::sort(R.begin(), R.end());
  return R;
}

// The host's last lines once the library has removed its own wizard on unloading.
const std::string UnloadedCleanly =
    "Unloaded: wizard 0 (ZOVIDEDIZE.Wizard) removed by the library\nWizards left: 0\n";

// Each test below runs once for each IDE version.
class WizardLibrary : public ::testing::TestWithParam<TIDEVersion> {};

TEST_P(WizardLibrary, GalleryListsTheWizardWithItsIcon) {
  const TIDEVersion& V = GetParam();
  const THostRun R = Host(V, Library(V), "--list");
  ASSERT_EQ(R.Status, 0) << R.Err;
  // Only the builds up to XE5 carry a version resource.
  const bool VersionResource = V.PackageVersion <= 190;
  // rfind with start 0 equal to 0 is a starts-with test.
  EXPECT_EQ(R.Out.rfind("Loaded " + Library(V) + " into IDE " + V.DisplayName +
                            (VersionResource ? " (file version 1.0.0.0)\n" : "\n"),
                        0),
            0u)
      << R.Out;
  EXPECT_NE(R.Out.find("Wizard 0: ZOVIDEDIZE.Wizard\n"
                       "  Name: ZovideDize Wizard\n"
                       "  State: enabled\n"
                       "  Page: Vantor\n"
                       "  Author: VANTOR Software\n"
                       "  Comment: VANTOR Software, Wsdl import wizard\n"
                       "  Icon: ZIVUDEVODEZI, 32x32, 32 bits per pixel\n"
                       "  Category: (none)\n"
                       "  Project wizard: yes\n"
                       "  Visible: yes\n"),
            std::string::npos)
      << R.Out;
  // The wizard must be listed exactly once.
  EXPECT_EQ(Count(R.Out, "Wizard 0:"), 1u);
  EXPECT_NE(R.Out.find(UnloadedCleanly), std::string::npos) << R.Out;
}

TEST_P(WizardLibrary, RunCreatesOneModuleWithTheGeneratedUnit) {
  TempDir D;
  // Blanks around the typed location are not part of it.
  const THostRun R = RunWizard(GetParam(), D, "--answer ok --source-reads 2 --location " +
                                                  Quote("  " + Weather + " \t"));
  ASSERT_EQ(R.Status, 0) << R.Err;
  EXPECT_NE(R.Out.find("Module created: WeatherService.pas\n"
                       "  Creator type: Unit\n"
                       "  Existing: no\n"
                       "  File system: \"\"\n"
                       "  Owner: none\n"
                       "  Unnamed: yes\n"
                       "  Ancestor: \"\"\n"
                       "  Implementation file: \"WeatherService.pas\"\n"
                       "  Interface file: \"\"\n"
                       "  Form: \"\"\n"
                       "  Main form: no\n"
                       "  Show form: no\n"
                       "  Show source: yes\n"
                       "  Form file: none\n"
                       "  Interface source: none\n"
                       "  Source age: -1\n"),
            std::string::npos)
      << R.Out;
  EXPECT_NE(R.Out.find("Modules created: 1\n"), std::string::npos) << R.Out;
  // The creator is made exactly once per run.
  EXPECT_EQ(Count(R.Err, "TVTSOAPModuleCreator.Create\n"), 1u) << R.Err;
  EXPECT_NE(R.Out.find(UnloadedCleanly), std::string::npos) << R.Out;

  // The second read happens after the wizard released its creator.
  ASSERT_EQ(Files(D), (std::vector<std::string>{"WeatherService.pas", "WeatherService.pas.read2"}));
  const std::string Expected = Masked(Reference(Weather));
  // The reference must hold the unit line with CRLF ends before it is used as the expected text.
  ASSERT_NE(Expected.find("unit WeatherService;\r\n"), std::string::npos);
  EXPECT_EQ(Masked(ReadFile(D.Path() / "WeatherService.pas")), Expected);
  EXPECT_EQ(Masked(ReadFile(D.Path() / "WeatherService.pas.read2")), Expected);
}

TEST_P(WizardLibrary, CancelCreatesNothing) {
  TempDir D;
  const THostRun R = RunWizard(GetParam(), D, "--answer cancel --location " + Quote(Weather));
  ASSERT_EQ(R.Status, 0) << R.Err;
  EXPECT_NE(R.Out.find("Modules created: 0\n"), std::string::npos) << R.Out;
  EXPECT_EQ(Count(R.Err, "TVTSOAPModuleCreator.Create"), 0u) << R.Err;
  EXPECT_TRUE(Files(D).empty());
  EXPECT_NE(R.Out.find(UnloadedCleanly), std::string::npos) << R.Out;
}

// A path that does not exist and a truncated document: both end with status 1 and an error that
// names the location.
TEST_P(WizardLibrary, LocationThatCannotBeLoadedIsReportedAndCreatesNothing) {
  TempDir In;
  const std::string Broken = In.Write("broken.wsdl", "<definitions><types>");
  for (const std::string& Location : {(In.Path() / "missing.wsdl").string(), Broken}) {
    SCOPED_TRACE(Location);
    TempDir D;
    const THostRun R = RunWizard(GetParam(), D, "--answer ok --location " + Quote(Location));
    EXPECT_EQ(R.Status, 1);
    EXPECT_NE(R.Err.find("tessel-ide-host: error: "), std::string::npos) << R.Err;
    // The creator is still made once before the failure is reported.
    EXPECT_EQ(Count(R.Err, "TVTSOAPModuleCreator.Create\n"), 1u) << R.Err;
    EXPECT_NE(R.Err.find(Location), std::string::npos) << R.Err;
    EXPECT_NE(R.Out.find("Modules created: 0\n"), std::string::npos) << R.Out;
    EXPECT_TRUE(Files(D).empty());
    EXPECT_NE(R.Out.find(UnloadedCleanly), std::string::npos) << R.Out;
  }
}

TEST_P(WizardLibrary, AnotherIdeVersionRefusesIt) {
  const TIDEVersion& Own = GetParam();
  // Every other version's host is tried with this version's library; each must refuse it, naming
  // the missing rtl package with this version's package number.
  for (const TIDEVersion& Other : ToolsAPI::IDEVersions) {
    if (std::string(Other.Name) == Own.Name) continue;
    SCOPED_TRACE(Other.Name);
    const THostRun R = Host(Other, Library(Own), "--list");
    EXPECT_EQ(R.Status, 1);
    EXPECT_NE(R.Err.find("tessel-ide-host: error: Cannot load wizard library \"" + Library(Own) +
                         "\": it is built for IDE " + Own.DisplayName + " and this is IDE " +
                         Other.DisplayName + ". Run-time packages not found: rtl" +
                         std::to_string(Own.PackageVersion)),
              std::string::npos)
        << R.Err;
    EXPECT_EQ(R.Out.find("Wizard 0"), std::string::npos) << R.Out;
  }
}

// Test names come from each version's Name.
INSTANTIATE_TEST_SUITE_P(EveryIdeVersion, WizardLibrary, ::testing::ValuesIn(ToolsAPI::IDEVersions),
                         [](const auto& AInfo) { return std::string(AInfo.param.Name); });

// The last entry of IDEVersions.
const TIDEVersion& Newest() { return ToolsAPI::IDEVersions.back(); }

TEST(WizardRun, SoapVersionChosenInTheDialogReachesTheImporter) {
  struct Case {
    const char* Choice;
    TSoapProtocolVersion Version;
    // "auto" maps to spvNone and gets the same address as 1.1 for this document; only 1.2 picks
    // the second address.
    const char* Address;
  } Cases[] = {
      {"auto", spvNone, "http://example.com/clock/v1"},
      {"1.1", spvSoap11, "http://example.com/clock/v1"},
      {"1.2", spvSoap12, "http://example.com/clock/v2"},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Choice);
    TempDir D;
    const THostRun R = RunWizard(Newest(), D,
                                 "--answer ok --soap " + std::string(C.Choice) + " --location " +
                                     Quote(TwoVersions));
    ASSERT_EQ(R.Status, 0) << R.Err;
    const std::string Unit = ReadFile(D.Path() / "TwoVersions.pas");
    EXPECT_EQ(Masked(Unit), Masked(Reference(TwoVersions, C.Version)));
    EXPECT_NE(Unit.find(std::string("  defURL  = '") + C.Address + "';"), std::string::npos);
  }
}

TEST(WizardRun, OperationsCheckedInTheDialogAreTheUnitsOperations) {
  const std::string Shop = std::string(TESSEL_SOURCE_DIR) + "/tests/golden/operation-subset/shop.wsdl";
  TempDir D;
  // Only the two checked operations are kept, so GetOrder must be absent from the unit.
  const THostRun R = RunWizard(Newest(), D, "--answer ok --operations PlaceOrder,Ping --location " + Quote(Shop));
  ASSERT_EQ(R.Status, 0) << R.Err;
  TWSDLHelper H;
  H.LoadWSDL(Shop);
  H.Combine();
  H.TransformSchemas();
  // The reference sets the operations after the schemas are transformed, matching what the wizard
  // is expected to produce.
  H.SetOperations({"PlaceOrder", "Ping"});
  const std::string Unit = ReadFile(D.Path() / "shop.pas");
  EXPECT_EQ(Masked(Unit), Masked(H.GeneratePasText()));
  EXPECT_EQ(Unit.find("GetOrder"), std::string::npos);
  EXPECT_NE(Unit.find("PlaceOrder("), std::string::npos);
}

// An HTML page has no definitions element, so the error names the two kinds of document that are
// read.
TEST(WizardRun, ADocumentThatIsNoServiceDescriptionIsNamedWithWhatWasExpected) {
  TempDir D;
  const std::string Page = D.Write("page.xml", "<html><body/></html>");
  const THostRun R = RunWizard(Newest(), D, "--answer ok --location " + Quote(Page));
  EXPECT_EQ(R.Status, 1);
  EXPECT_NE(R.Err.find("tessel-ide-host: error: " + Page +
                       ": Can not find \"definitions\" tag. A WSDL 1.1 service description or an XML "
                       "Schema was expected.\n"),
            std::string::npos)
      << R.Err;
  EXPECT_NE(R.Out.find("Modules created: 0\n"), std::string::npos) << R.Out;
}

TEST(WizardRun, TypedCredentialsAreUsedForTheDownload) {
  TestServer::Options Options;
  Options.Root = std::string(TESSEL_SOURCE_DIR) + "/examples/weather";
  TestServer Server(Options);
  const std::string Url = Server.Url("/auth/basic/WeatherService.wsdl");
  {
    TempDir D;
    const THostRun R =
        RunWizard(Newest(), D, "--answer ok --username alice --password s3cret --location " + Quote(Url));
    ASSERT_EQ(R.Status, 0) << R.Err;
    EXPECT_EQ(Files(D), std::vector<std::string>{"WeatherService.pas"});
    // The password must not be echoed to standard error.
    EXPECT_EQ(R.Err.find("s3cret"), std::string::npos) << R.Err;
  }
  {
    TempDir D;
    const THostRun R =
        RunWizard(Newest(), D, "--answer ok --username alice --password wrong --location " + Quote(Url));
    EXPECT_EQ(R.Status, 1);
    EXPECT_NE(R.Err.find("401"), std::string::npos) << R.Err;
    EXPECT_TRUE(Files(D).empty());
  }
}

TEST(WizardRun, WarningsAreReportedWithTheNewModule) {
  TempDir D;
  const std::string Schema = D.Write(
      "choice.xsd",
      R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema"><xs:complexType name="T"><xs:choice/></xs:complexType></xs:schema>)");
  const THostRun R = RunWizard(Newest(), D, "--answer ok --location " + Quote(Schema));
  ASSERT_EQ(R.Status, 0) << R.Err;
  const std::size_t Module = R.Out.find("Module created: choice.pas\n");
  const std::size_t Message = R.Out.find(
      "Message: " + Schema + ":1:81: warning: xs:choice skipped; its content is not part of class T\n");
  ASSERT_NE(Module, std::string::npos) << R.Out;
  ASSERT_NE(Message, std::string::npos) << R.Out;
  // The warning is printed after the module line and before the total.
  EXPECT_LT(Module, Message);
  EXPECT_LT(Message, R.Out.find("Modules created: 1\n"));
}

TEST(Host, RefusesWhatIsNotAWizardLibrary) {
  TempDir D;
  // A file that does not exist and a text file with a library's name must both be refused with
  // nothing on standard output.
  const std::string Text = D.Write("notes.so", "not a library");
  for (const std::string& Path : {(D.Path() / "missing.so").string(), Text}) {
    SCOPED_TRACE(Path);
    const THostRun R = Host(Newest(), Path, "--list");
    EXPECT_EQ(R.Status, 1);
    EXPECT_NE(R.Err.find("tessel-ide-host: error: Cannot load wizard library \"" + Path + "\": "),
              std::string::npos)
        << R.Err;
    EXPECT_EQ(R.Out, "");
  }
}

// Without a library named, the host loads the one of its IDE version: here
// from the build tree, from the installed folder in a package (tested with
// the package).
TEST(Host, LoadsTheLibraryOfItsIdeVersionWhenNoneIsNamed) {
  // The first and newest versions; no library is named on the command line.
  for (const TIDEVersion& V : {ToolsAPI::IDEVersions.front(), Newest()}) {
    SCOPED_TRACE(V.Name);
    std::string Out, Err;
    const int Status = RunCommand("env QT_QPA_PLATFORM=offscreen " + Quote(TESSEL_IDE_HOST) +
                                      " --ide " + Quote(V.Name) + " --list",
                                  &Out, &Err);
    EXPECT_EQ(Status, 0) << Err;
    const std::string Loaded =
        "Loaded " + fs::canonical(Library(V)).string() + " into IDE " + V.DisplayName;
    EXPECT_EQ(Out.rfind(Loaded, 0), 0u) << Out;
  }
}

}  // namespace
}  // namespace tessel
