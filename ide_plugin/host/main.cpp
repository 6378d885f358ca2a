// tessel-ide-host: plays the IDE for a wizard library. It loads the library,
// calls its entry, lists the gallery, runs a wizard and receives the modules
// it creates; on exit it calls the library's terminate procedure.
#include "DialogAnswerer.h"
#include "HostWindow.h"
#include "IDEServices.h"
#include "WizardLibrary.h"

#include <CLI/CLI.hpp>
#include <QApplication>
#include <QDir>
#include <QSaveFile>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

using namespace tessel::host;

namespace {

// The optional fields tell an option that was not given apart from one given as an empty string;
// SourceReads of 1 means DeliverModules makes no extra reads.
struct TOptions {
  std::string Library;
  std::string Ide = "10.2";
  bool List = false;
  std::string Run;
  std::string Answer;
  std::optional<std::string> Location, Username, Password, Proxy;
  std::string Soap;
  std::optional<std::vector<std::string>> Operations;
  std::string OutputDir;
  bool Print = false;
  int SourceReads = 1;
};

// Compares without case and with dots equal to underscores, e.g. "10.2" matches "10_2" and "xe8"
// matches "XE8"; the arguments are taken by value so the folding changes copies.
bool SameName(std::string A, std::string B) {
  auto Fold = [](std::string& S) {
    for (char& C : S) C = C == '.' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(C)));
  };
  Fold(A);
  Fold(B);
  return A == B;
}

// Accepts either the version's Name or its DisplayName; the first match in table order wins.
const ToolsAPI::TIDEVersion* FindIdeVersion(const std::string& AName) {
  for (const ToolsAPI::TIDEVersion& V : ToolsAPI::IDEVersions) {
    if (SameName(AName, V.Name) || SameName(AName, V.DisplayName)) return &V;
  }
  return nullptr;
}

std::string YesNo(bool AValue) { return AValue ? "yes" : "no"; }
std::string Quoted(const std::string& S) { return "\"" + S + "\""; }

// The wizard library built for AVersion, from the folder the package installs
// the libraries into (relative to this program's own folder), or from the
// build tree, where they lie one folder above the host.
std::string DefaultLibrary(const ToolsAPI::TIDEVersion& AVersion) {
  namespace fs = std::filesystem;
  const std::string Name = std::string("VTSOAPDllWizard_") + AVersion.Name + ".so";
  std::error_code Error;
  // Resolves the links to the running program; on failure Error is set and the path is empty, so
  // both candidates below become relative paths.
  const fs::path Bin = fs::canonical("/proc/self/exe", Error).parent_path();
  const fs::path Installed = (Bin / TESSEL_PLUGIN_DIR_FROM_BIN / Name).lexically_normal();
  const fs::path Built = Bin.parent_path() / Name;
  // The build-tree copy is chosen only when the installed one is missing and it exists; otherwise
  // the installed path is returned even if missing, so the load error names it.
  if (!fs::exists(Installed, Error) && fs::exists(Built, Error)) return Built.string();
  return Installed.string();
}

void PrintGalleryItem(const TGalleryItem& G) {
  std::cout << "Wizard " << G.Index << ": " << G.IDString << "\n"
            << "  Name: " << G.Name << "\n"
            << "  State: " << (G.Enabled ? "enabled" : "disabled") << (G.Checked ? ", checked" : "")
            << "\n";
  // Wizards that offer no gallery texts print only their ID, name and state.
  if (!G.Repository) return;
  std::cout << "  Page: " << G.Page << "\n"
            << "  Author: " << G.Author << "\n"
            << "  Comment: " << G.Comment << "\n";
  if (G.Icon.isNull()) {
    std::cout << "  Icon: none\n";
  } else {
    std::cout << "  Icon: " << G.IconName << ", " << G.Icon.width() << "x" << G.Icon.height()
              << ", " << G.IconBitsPerPixel << " bits per pixel\n";
  }
  std::cout << "  Category: " << (G.HasCategory ? G.Category : "(none)") << "\n"
            << "  Project wizard: " << YesNo(G.ProjectWizard) << "\n"
            << "  Visible: " << YesNo(G.Visible) << "\n";
}

void PrintModule(const TNewModule& M) {
  std::cout << "Module created: " << M.FileName << "\n"
            << "  Creator type: " << M.CreatorType << "\n"
            << "  Existing: " << YesNo(M.Existing) << "\n"
            << "  File system: " << Quoted(M.FileSystem) << "\n"
            << "  Owner: " << (M.HasOwner ? "a module" : "none") << "\n"
            << "  Unnamed: " << YesNo(M.Unnamed) << "\n"
            << "  Ancestor: " << Quoted(M.AncestorName) << "\n"
            << "  Implementation file: " << Quoted(M.ImplFileName) << "\n"
            << "  Interface file: " << Quoted(M.IntfFileName) << "\n"
            << "  Form: " << Quoted(M.FormName) << "\n"
            << "  Main form: " << YesNo(M.MainForm) << "\n"
            << "  Show form: " << YesNo(M.ShowForm) << "\n"
            << "  Show source: " << YesNo(M.ShowSource) << "\n"
            << "  Form file: " << (M.HasFormFile ? "yes" : "none") << "\n"
            << "  Interface source: " << (M.HasIntfSource ? "yes" : "none") << "\n"
            << "  Source age: " << M.Age << "\n"
            << "  Source: " << M.Source.size() << " bytes\n";
}

// Writes the bytes whole or not at all.
void WriteModuleFile(const QString& APath, const std::string& ABytes) {
  // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed write
  // leaves any existing file untouched.
  QSaveFile File(APath);
  if (!File.open(QIODevice::WriteOnly) ||
      File.write(ABytes.data(), static_cast<qint64>(ABytes.size())) !=
          static_cast<qint64>(ABytes.size()) ||
      !File.commit()) {
    throw std::runtime_error("Cannot write " + APath.toStdString() + ": " +
                             File.errorString().toStdString());
  }
  std::cout << "  Written: " << APath.toStdString() << "\n";
}

void Report(const std::string& AMessage) {
  // Flushing first keeps the error after earlier output when both streams reach the same terminal.
  std::cout.flush();
  std::cerr << "tessel-ide-host: error: " << AMessage << std::endl;
}

// Runs one wizard and reports its modules; true when nothing failed.
bool RunWizard(TIDEServices& AServices, const TOptions& O, std::vector<TNewModule>& AModules) {
  const int Index = AServices.FindWizard(O.Run);
  if (Index < 0) {
    Report("No wizard with the ID \"" + O.Run + "\" is loaded.");
    return false;
  }
  // Without --answer no answerer runs and the dialog waits for a user.
  std::optional<TDialogAnswerer> Answerer;
  if (!O.Answer.empty()) {
    TDialogAnswer A;
    // --answer is restricted to ok or cancel, so anything but "ok" means cancel.
    A.Accept = O.Answer == "ok";
    // Keeps absence as absence, so the answerer can tell a field that was not given from one given
    // empty.
    auto Q = [](const std::optional<std::string>& S) -> std::optional<QString> {
      if (!S) return std::nullopt;
      return QString::fromStdString(*S);
    };
    A.Location = Q(O.Location);
    A.Username = Q(O.Username);
    A.Password = Q(O.Password);
    A.Proxy = Q(O.Proxy);
    A.Soap = QString::fromStdString(O.Soap);
    if (O.Operations) {
      A.Operations.emplace();
      for (const std::string& Name : *O.Operations) *A.Operations << QString::fromStdString(Name);
    }
    Answerer.emplace(A);
    // Started before Execute, because the dialog it answers appears while the wizard runs.
    Answerer->Start();
  }
  // The callbacks capture AModules by reference; they are cleared below before this function
  // returns, whether or not Execute threw.
  AServices.OnModuleCreated = [&](TNewModule& M) {
    PrintModule(M);
    // The copy keeps the source file object, which DeliverModules reads again later.
    AModules.push_back(M);
  };
  AServices.OnMessage = [](const TMessage& AMessage) {
    std::cout << "Message: " << AMessage.ToString() << "\n";
  };
  bool Ok = true;
  const ToolsAPI::TInterfacePtr<ToolsAPI::IOTAWizard> Wizard = AServices.Wizard(Index);
  std::cout << "Running wizard " << Index << ": " << Wizard->GetName() << std::endl;
  try {
    // Only std::exception is caught here; anything else propagates out of RunWizard.
    Wizard->Execute();
  } catch (const std::exception& E) {
    Report(E.what());
    Ok = false;
  }
  AServices.OnModuleCreated = nullptr;
  AServices.OnMessage = nullptr;
  if (Answerer) {
    // The answerer's error is checked only after it stops, once Execute has returned.
    Answerer->Stop();
    if (!Answerer->Error().isEmpty()) {
      Report("Answering the dialog: " + Answerer->Error().toStdString());
      Ok = false;
    }
  }
  std::cout << "Modules created: " << AModules.size() << std::endl;
  return Ok;
}

// Shows or writes each module; later source reads happen now, after the
// wizard has finished with its creator.
bool DeliverModules(std::vector<TNewModule>& AModules, const TOptions& O) {
  bool Ok = true;
  // With an empty OutputDir nothing is written; the path below is still built.
  const QDir Dir(QString::fromStdString(O.OutputDir));
  for (TNewModule& M : AModules) {
    try {
      if (O.Print) std::cout << M.Source;
      const QString Path = Dir.filePath(QString::fromStdString(M.FileName));
      if (!O.OutputDir.empty()) WriteModuleFile(Path, M.Source);
      // Reads 2 to SourceReads; e.g. --source-reads 3 makes two more reads, written as NAME.read2
      // and NAME.read3.
      for (int Read = 2; Read <= O.SourceReads; ++Read) {
        const std::string Again = M.File->GetSource();
        std::cout << "Source read " << Read << ": " << Again.size() << " bytes\n";
        if (!O.OutputDir.empty()) WriteModuleFile(Path + QStringLiteral(".read%1").arg(Read), Again);
      }
    } catch (const std::exception& E) {
      Report(E.what());
      Ok = false;
    }
    // Drops the file object in every case, before the library is unloaded.
    M.File.reset();
  }
  return Ok;
}

int RunBatch(TIDEServices& AServices, const TOptions& O) {
  bool Ok = true;
  // --list and --run combine: the gallery is printed first, then the wizard runs.
  if (O.List) {
    for (const TGalleryItem& G : AServices.Gallery()) PrintGalleryItem(G);
  }
  if (!O.Run.empty()) {
    std::vector<TNewModule> Modules;
    // The call comes before "&& Ok", so it runs even after an earlier failure.
    Ok = RunWizard(AServices, O, Modules) && Ok;
    Ok = DeliverModules(Modules, O) && Ok;
  }
  return Ok ? 0 : 1;
}

// Unloads the library and checks that it took its wizards along.
bool UnloadLibrary(TIDEServices& AServices, TWizardLibrary& ALibrary) {
  // Names are read before Unload, since a removed wizard can no longer be looked up afterwards.
  const std::vector<int> Added = ALibrary.AddedWizards();
  std::vector<std::string> Names;
  for (int Index : Added) {
    const auto W = AServices.Wizard(Index);
    // "?" when the services no longer return a wizard for that index.
    Names.push_back(W ? W->GetIDString() : std::string("?"));
  }
  const std::vector<int> Left = ALibrary.Unload();
  for (std::size_t I = 0; I < Added.size(); ++I) {
    // An index missing from Left was gone before the host's own removal, i.e. the library removed
    // it.
    const bool Removed = std::find(Left.begin(), Left.end(), Added[I]) == Left.end();
    std::cout << "Unloaded: wizard " << Added[I] << " (" << Names[I] << ") "
              << (Removed ? "removed by the library" : "LEFT BEHIND") << "\n";
  }
  std::cout << "Wizards left: " << AServices.WizardIndexes().size() << std::endl;
  if (!Left.empty()) {
    Report("The library left " + std::to_string(Left.size()) + " wizard(s) behind when unloaded.");
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  TOptions O;
  CLI::App Cli{"Plays the IDE for a wizard library: loads it, lists its wizards and runs one.",
               "tessel-ide-host"};
  Cli.set_version_flag("--version", std::string("tessel-ide-host ") + TESSEL_VERSION);
  Cli.add_option("library", O.Library,
                 "The wizard library (.so) to load (default: the installed VTSOAPDllWizard_<IDE>.so "
                 "for the --ide version)");
  Cli.add_option("--ide", O.Ide, "The IDE version to play: XE2 ... XE8, XE10, 10.2 (default 10.2)");
  Cli.add_flag("--list", O.List, "Print the gallery of the loaded wizards");
  Cli.add_option("--run", O.Run, "Run the wizard with this ID string");
  Cli.add_option("--answer", O.Answer, "Answer the importer dialog: ok or cancel")
      ->check(CLI::IsMember({"ok", "cancel"}));
  Cli.add_option("--location", O.Location, "Location to type into the dialog");
  Cli.add_option("--username", O.Username, "User name to type into the dialog");
  Cli.add_option("--password", O.Password, "Password to type into the dialog");
  Cli.add_option("--proxy", O.Proxy, "Proxy to type into the dialog");
  Cli.add_option("--soap", O.Soap, "SOAP version to choose: auto, 1.1 or 1.2")
      ->check(CLI::IsMember({"auto", "1.1", "1.2"}));
  // Sets Operations only when the option is given; the comma delimiter splits "a,b" into two
  // names.
  Cli.add_option_function<std::vector<std::string>>(
         "--operations", [&O](const std::vector<std::string>& ANames) { O.Operations = ANames; },
         "Leave only these operations (separated by commas) checked on the dialog's operations page")
      ->delimiter(',');
  Cli.add_option("--output-dir", O.OutputDir, "Write each new module into this folder");
  Cli.add_flag("--print", O.Print, "Print each new module's source");
  Cli.add_option("--source-reads", O.SourceReads,
                 "Read each new module's source this many times; reads after the first happen "
                 "once the wizard has finished and are written as NAME.readN")
      ->check(CLI::PositiveNumber);
  try {
    Cli.parse(argc, argv);
  } catch (const CLI::ParseError& E) {
    // Prints the help, version or parse error and returns the matching exit code.
    return Cli.exit(E);
  }

  const ToolsAPI::TIDEVersion* Version = FindIdeVersion(O.Ide);
  if (!Version) {
    Report("Unknown IDE version \"" + O.Ide + "\"; use one of XE2, XE3, XE4, XE5, XE6, XE7, XE8, "
           "XE10, 10.2.");
    // Exit code 2 for an unknown version, apart from the 1 used for other failures.
    return 2;
  }
  // The default library depends on the chosen version, so it is resolved only after the version.
  if (O.Library.empty()) O.Library = DefaultLibrary(*Version);

  const bool Batch = O.List || !O.Run.empty();
  // Nothing is shown to anyone when no user answers the dialog: no display needed.
  if (Batch && (O.Run.empty() || !O.Answer.empty())) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The platform variable must be set before this constructor, which picks the platform.
  QApplication App(argc, argv);
  QApplication::setApplicationName(QStringLiteral("tessel-ide-host"));

  // Library is declared after Services, so its destructor, which may unload through the services
  // pointer, runs while Services still exists.
  auto Services = ToolsAPI::MakeInterfaced<TIDEServices>(*Version);
  TWizardLibrary Library;
  try {
    Library.Load(O.Library, *Services);
  } catch (const std::exception& E) {
    Report(E.what());
    return 1;
  }
  std::cout << "Loaded " << O.Library << " into IDE " << Version->DisplayName;
  // Non-null here, since a successful Load already rejected a missing record.
  if (const char* FileVersion = Library.PackageInfo()->FileVersion) {
    std::cout << " (file version " << FileVersion << ")";
  }
  std::cout << std::endl;

  int Status = 0;
  if (Batch) {
    Status = RunBatch(*Services, O);
  } else {
    THostWindow Window(*Services, QString::fromStdString(O.Library));
    Window.Connect();
    Window.show();
    Status = QApplication::exec();
    // Disconnected after the event loop ends and before the library goes away.
    Window.Disconnect();
  }
  // Runs on both paths; a wizard left behind turns a successful run into status 1.
  if (!UnloadLibrary(*Services, Library)) Status = 1;
  return Status;
}
