// tessel-import: the command line. Writes the unit for one service description.
#include "Heap.h"
#include "SourceArchive.h"
#include "TerminalPassword.h"
#include "PrintableText.h"
#include "WSDLHelper.h"

#include <CLI/CLI.hpp>

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

namespace {

struct Options {
  std::string Location;
  std::string Output;
  std::string Soap = "auto";
  std::string User;
  bool PasswordStdin = false;
  bool Debug = false;
  std::string CaFile;
  bool Insecure = false;
  std::string Proxy;
  std::string ProxyCaFile;
  bool ProxyInsecure = false;
  long Timeout = 0;
  bool Reproducible = false;
  bool Verbose = false;
  bool Quiet = false;
  bool WarningsAsErrors = false;
  std::vector<std::string> Operations;
  std::string SaveSources;
  bool Force = false;
  bool FullContent = false;
};

constexpr int ExitFailure = 1;
constexpr int ExitUsage = 2;
// From this many bytes read, an import is large enough for large pages all
// over the heap; from the smaller figure, for part of it.
constexpr std::size_t LargeImportBytes = 1536 * 1024;
constexpr std::size_t SomeImportBytes = 64 * 1024;

[[noreturn]] void Fail(const std::string& AMessage, int ACode = ExitFailure) {
  std::cerr << "tessel-import: error: " << tessel::PrintableText(AMessage) << "\n";
  std::exit(ACode);
}

// The unit is written: the process ends here, and the import's tree,
// documents and indexes go with it instead of being taken apart one
// allocation at a time.
[[noreturn]] void Succeed() { std::exit(0); }

// A -v line on standard error: AText, AMilliseconds to a tenth, ASuffix.
void PrintTimed(std::string_view AText, double AMilliseconds, std::string_view ASuffix) {
  std::ostringstream Line;
  Line.setf(std::ios::fixed);
  Line.precision(1);
  Line << "tessel-import: " << AText << AMilliseconds << ASuffix << "\n";
  std::cerr << Line.str();
}

tessel::TSoapProtocolVersion SoapVersion(const std::string& AText) {
  if (AText == "1.1") return tessel::spvSoap11;
  if (AText == "1.2") return tessel::spvSoap12;
  return tessel::spvNone;
}

std::string ReadPasswordLine() {
  std::string Line;
  std::getline(std::cin, Line);
  if (!Line.empty() && Line.back() == '\r') Line.pop_back();
  return Line;
}

// SOURCE_DATE_EPOCH when set (it also switches reproducible output on).
bool SourceDateEpoch(std::int64_t& AEpoch) {
  const char* Text = std::getenv("SOURCE_DATE_EPOCH");
  if (!Text) return false;
  char* End = nullptr;
  errno = 0;
  const long long V = std::strtoll(Text, &End, 10);
  if (*Text == '\0' || *End != '\0' || errno != 0 || V < 0) {
    Fail("SOURCE_DATE_EPOCH must be a whole number of seconds since 1970", ExitUsage);
  }
  AEpoch = V;
  return true;
}

// ASources, when given, keeps every document read.
void Configure(tessel::TWSDLHelper& H, const Options& O, tessel::TSourceArchive* ASources) {
  H.SetDebugMode(O.Debug);
  H.SetFullContent(O.FullContent);
  H.SetUserSoapVersion(SoapVersion(O.Soap));
  if (!O.User.empty()) {
    H.SetUsername(O.User);
    std::string Password;
    if (O.PasswordStdin) {
      Password = ReadPasswordLine();
    } else if (const char* P = std::getenv("TESSEL_PASSWORD")) {
      Password = P;
    } else if (!tessel::ReadPasswordFromTerminal("Password for " + O.User + ": ", Password)) {
      Fail("no password for " + O.User +
               ": set TESSEL_PASSWORD, or give it on standard input with --password-stdin",
           ExitUsage);
    }
    H.SetPassword(std::move(Password));
  }
  tessel::TRetrievalSettings& R = H.Retrieval();
  R.CaFile = O.CaFile;
  R.Insecure = O.Insecure;
  R.Proxy = O.Proxy;
  R.ProxyCaFile = O.ProxyCaFile;
  R.ProxyInsecure = O.ProxyInsecure;
  if (const char* P = std::getenv("TESSEL_PROXY_PASSWORD")) R.ProxyPassword = P;
  if (O.Timeout > 0) R.TimeoutSeconds = O.Timeout;
  std::int64_t Epoch = 0;
  const bool FromEnvironment = SourceDateEpoch(Epoch);
  if (O.Reproducible || FromEnvironment) H.SetReproducible(true, Epoch);
  // A large import (its tree and unit take several times what it reads)
  // gains more time from large pages than they cost in memory. Decided before
  // a large file is read, so that it is read into them.
  struct TLargePages {
    std::uint64_t Read = 0;
    bool On = false;
    void Expect(std::uint64_t AMore) {
      const std::uint64_t Bytes = Read + AMore;
      if (On || Bytes < SomeImportBytes) return;
      if (Bytes >= LargeImportBytes) {
        On = true;
        tessel::UseLargePagesForHeap();
      } else {
        // A smaller import: large pages for about what it will take, as far
        // as read so far, and no further. Memory is counted in whole large
        // pages, and the last one would be mostly empty.
        tessel::UseLargePagesForHeap(static_cast<std::size_t>(4 * Bytes));
      }
    }
  };
  auto Pages = std::make_shared<TLargePages>();
  H.OnDocumentSize = [Pages](std::uint64_t ABytes) { Pages->Expect(ABytes); };
  H.OnDocumentLoaded = [Verbose = O.Verbose, Pages, ASources](const tessel::TDocumentLoaded& D) {
    if (ASources) ASources->Add(D);
    Pages->Read += D.Bytes;
    Pages->Expect(0);  // a download's size is known once it is read
    if (Verbose) {
      PrintTimed(D.Location + " (" + std::to_string(D.Bytes) + " bytes, ", D.Milliseconds, " ms)");
    }
  };
  if (O.Verbose) {
    H.OnKnownNamespace = [](const std::string& ALocation, const std::string&) {
      std::cerr << "tessel-import: " + ALocation + " (known namespace, not fetched)\n";
    };
  }
}

// ---- interrupted while the unit is written ----
// SIGINT, SIGTERM and SIGHUP end the program with 128 + the signal's number,
// and remove the temporary file the unit is being written to, if there is one.
std::atomic<const char*> GTemporaryFile{nullptr};

extern "C" void OnTerminatingSignal(int ASignal) {
  if (const char* Name = GTemporaryFile.load()) ::unlink(Name);
  ::_exit(128 + ASignal);
}

constexpr int TerminatingSignals[] = {SIGINT, SIGTERM, SIGHUP};

void HandleTerminatingSignals() {
  for (const int S : TerminatingSignals) {
    struct sigaction Old {};
    ::sigaction(S, nullptr, &Old);
    if (Old.sa_handler == SIG_IGN) continue;  // as the caller wanted (nohup)
    struct sigaction New {};
    New.sa_handler = OnTerminatingSignal;
    ::sigemptyset(&New.sa_mask);
    for (const int T : TerminatingSignals) ::sigaddset(&New.sa_mask, T);
    ::sigaction(S, &New, nullptr);
  }
}

// Holds the terminating signals back while it lives: the temporary file is
// made and its name recorded before a signal can ask for it.
class TSignalsHeldBack {
 public:
  TSignalsHeldBack() {
    sigset_t Set;
    ::sigemptyset(&Set);
    for (const int S : TerminatingSignals) ::sigaddset(&Set, S);
    ::sigprocmask(SIG_BLOCK, &Set, &FOld);
  }
  ~TSignalsHeldBack() { ::sigprocmask(SIG_SETMASK, &FOld, nullptr); }
  TSignalsHeldBack(const TSignalsHeldBack&) = delete;
  TSignalsHeldBack& operator=(const TSignalsHeldBack&) = delete;

 private:
  sigset_t FOld;
};

void WriteUnit(const std::string& ATarget, const tessel::TLineBuffer& AUnit) {
  std::string Temporary;
  struct TForget {
    ~TForget() { GTemporaryFile = nullptr; }
  } Forget;  // once the file is gone
  std::optional<TSignalsHeldBack> HeldBack(std::in_place);
  tessel::TAtomicFile File(ATarget);
  Temporary = File.TemporaryName();
  if (!Temporary.empty()) GTemporaryFile = Temporary.c_str();
  HeldBack.reset();
  AUnit.ForEachChunk([&](std::string_view AChunk) { File.Write(AChunk); });
  File.Commit();
}

void WriteToStandardOutput(const tessel::TLineBuffer& AUnit) {
  AUnit.ForEachChunk([](std::string_view AChunk) {
    std::cout.write(AChunk.data(), static_cast<std::streamsize>(AChunk.size()));
  });
  std::cout.flush();
  if (!std::cout) throw tessel::Exception("cannot write the unit to standard output");
}

bool TerminatingSignalPending() {
  sigset_t Pending;
  ::sigpending(&Pending);
  for (const int S : TerminatingSignals) {
    if (::sigismember(&Pending, S)) return true;
  }
  return false;
}

// The offline copy and the unit, all or nothing: the copy is written into a
// temporary folder, the unit into a temporary file, and both take their
// places only once both are whole; a failure, or a terminating signal until
// then, leaves every file as it was. Returns false when a signal came (the
// caller lets it end the program); ends the program itself on success.
bool SaveSourcesAndWriteUnit(const Options& O, const tessel::TSourceFolder& AFolder,
                             const tessel::TSourceArchive& ASources, const std::string& ATarget,
                             const tessel::TLineBuffer& AUnit) {
  AFolder.CheckHoldsNoSource(ASources);
  TSignalsHeldBack HeldBack;
  tessel::TStagedCopy Copy(AFolder, ASources);
  std::optional<tessel::TAtomicFile> File;
  if (ATarget == "-") {
    if (TerminatingSignalPending()) return false;
    WriteToStandardOutput(AUnit);
  } else {
    File.emplace(ATarget);
    AUnit.ForEachChunk([&](std::string_view AChunk) { File->Write(AChunk); });
  }
  if (TerminatingSignalPending()) return false;
  Copy.Commit();
  if (File) File->Commit();  // a failure here puts the copy's files back
  Copy.Finish();
  if (!O.Quiet) {
    const std::size_t N = Copy.Count();
    std::cerr << "tessel-import: " << N << (N == 1 ? " document" : " documents") << " saved in "
              << O.SaveSources << "; the description is "
              << (std::filesystem::path(O.SaveSources) / Copy.Root()).string() << "\n";
  }
  // Signals stay held: what came now finds the work done.
  Succeed();
}

int Run(const Options& O) {
  HandleTerminatingSignals();
  std::optional<tessel::TSourceFolder> SourceFolder;
  if (!O.SaveSources.empty()) SourceFolder.emplace(O.SaveSources, O.Force);
  tessel::TWSDLHelper H;
  tessel::TSourceArchive Sources;
  Configure(H, O, SourceFolder ? &Sources : nullptr);
  // With -v, the time each stage took.
  auto Start = std::chrono::steady_clock::now();
  auto Stage = [&](const char* AName) {
    if (!O.Verbose) return;
    const auto Now = std::chrono::steady_clock::now();
    const std::chrono::duration<double, std::milli> Took = Now - Start;
    Start = Now;
    PrintTimed(std::string(AName) + " in ", Took.count(), " ms");
  };
  H.LoadWSDL(O.Location);
  Stage("loaded");
  H.Combine();
  Stage("combined");
  if (!O.Operations.empty()) {
    // Names no operation has fail before the schemas are transformed.
    tessel::ChosenOperations(H.ListOperations(), O.Operations);
    H.SetOperations(O.Operations);
  }
  H.SetReleaseImportedDocuments(true);
  H.TransformSchemas();
  Stage("transformed");
  const tessel::TLineBuffer Unit = H.GeneratePasUnit();
  Stage("generated");
  if (!O.Quiet && !H.Warnings().empty()) {
    // In one piece: standard error writes every piece at once, and an import
    // can have hundreds of warnings.
    std::string Text;
    for (const tessel::TWarning& W : H.Warnings()) Text += W.ToString() + "\n";
    std::cerr << Text;
    std::cerr.flush();
  }
  if (O.WarningsAsErrors && !H.Warnings().empty()) {
    const std::size_t N = H.Warnings().size();
    Fail(std::to_string(N) + (N == 1 ? " warning" : " warnings") +
         " and --warnings-as-errors: no unit written");
  }

  std::string Target = O.Output;
  if (Target.empty()) {
    const std::string UnitName = H.GetUnitFileName("");
    if (UnitName.empty()) {
      Fail("no unit name can be derived from '" + H.DisplayUri() + "'; name the output with -o");
    }
    Target = UnitName + ".pas";
  }
  if (SourceFolder) {
    SaveSourcesAndWriteUnit(O, *SourceFolder, Sources, Target, Unit);
    // A terminating signal came before anything took its place: it ends the
    // program now that its signals are no longer held back.
    Fail("interrupted");
  }
  if (Target == "-") {
    WriteToStandardOutput(Unit);
    Succeed();
  }
  WriteUnit(Target, Unit);
  Succeed();
}

}  // namespace

int main(int argc, char** argv) {
  tessel::PrepareHeapForImport();
  Options O;
  CLI::App App{
      "Writes an Object Pascal client unit for a SOAP service description (WSDL 1.1) or an XML "
      "Schema, following its schema imports from files or over HTTP/HTTPS.",
      "tessel-import"};
  App.set_version_flag("--version", std::string("tessel-import ") + TESSEL_VERSION);
  App.add_option("LOCATION", O.Location,
                 "File path, file: URL or http/https URL of the service description")
      ->required();
  App.add_option("-o,--output", O.Output,
                 "Where to write the unit (default: <unit name>.pas in the current folder; - for "
                 "standard output)");
  App.add_option("--soap", O.Soap, "SOAP version when the service offers both")
      ->check(CLI::IsMember({"auto", "1.1", "1.2"}));
  App.add_option("-u,--user", O.User, "User name for HTTP authentication");
  App.add_flag("--password-stdin", O.PasswordStdin,
               "Read the password from the first line of standard input (otherwise from the "
               "environment variable TESSEL_PASSWORD)");
  App.add_flag("--debug", O.Debug,
               "Write the tessel_c and tessel_d snapshots into the current folder");
  App.add_option("--cacert", O.CaFile,
                 "Trust the certificates of this CA file as well, besides the system's store, or "
                 "the one the environment names as for curl: CURL_CA_BUNDLE (a file), else "
                 "SSL_CERT_FILE (a file) and SSL_CERT_DIR (a folder of hashed certificates)")
      ->check(CLI::ExistingFile);
  App.add_flag("--insecure", O.Insecure, "Do not verify TLS certificates");
  App.add_option("--proxy", O.Proxy,
                 "Proxy URL (http://, https:// or socks5://[user@]host:port; default: the "
                 "environment's http_proxy, https_proxy, all_proxy and no_proxy); its password "
                 "from TESSEL_PROXY_PASSWORD");
  App.add_option("--proxy-cacert", O.ProxyCaFile,
                 "Trust the certificates of this CA file as well for an https:// proxy")
      ->check(CLI::ExistingFile);
  App.add_flag("--proxy-insecure", O.ProxyInsecure,
               "Do not verify the TLS certificate of an https:// proxy");
  App.add_option("--timeout", O.Timeout,
                 "Give up a download after this many seconds, and the whole import when its "
                 "documents are not all read this long after it started (default 300)")
      ->check(CLI::Validator(
          [](std::string& AText) -> std::string {
            char* End = nullptr;
            errno = 0;
            const long long V = std::strtoll(AText.c_str(), &End, 10);
            if (AText.empty() || *End != '\0' || V <= 0) return "must be a positive number of seconds";
            if (errno == ERANGE || V > tessel::MaxTimeoutSeconds) {
              AText = std::to_string(tessel::MaxTimeoutSeconds);
            }
            return {};
          },
          "SECONDS"));
  App.add_flag("--full-content", O.FullContent,
               "Declare all content as fields: the elements of choices and of nested sequences, "
               "and the particles of derived types, each as an optional field (the elements and "
               "types that messages name always declare theirs)");
  App.add_flag("--reproducible", O.Reproducible,
               "Same input, same bytes: date from SOURCE_DATE_EPOCH (0 when unset), name-based "
               "interface GUIDs (also on whenever SOURCE_DATE_EPOCH is set)");
  App.add_flag("-v,--verbose", O.Verbose,
               "Print each document loaded (and each import of a namespace whose schema is "
               "built in, which is not fetched), and the time each stage took, to standard error");
  App.add_flag("-q,--quiet", O.Quiet,
               "Do not print warnings (constructs the unit leaves out or cannot resolve)");
  App.add_flag("--warnings-as-errors", O.WarningsAsErrors,
               "Fail (exit status 1, no unit written) when there is any warning");
  std::vector<std::string> OperationList;
  App.add_option("--operation", O.Operations,
                 "Declare only this operation (repeatable) and the types it reaches")
      ->type_name("NAME")
      ->expected(1)
      ->allow_extra_args(false)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  App.add_option("--operations", OperationList,
                 "Declare only these operations, separated by commas, and the types they reach")
      ->type_name("NAME,...")
      ->delimiter(',')
      ->expected(1)
      ->allow_extra_args(false)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  App.add_option("--save-sources", O.SaveSources,
                 "Save every document read into this folder (a folder per host, references "
                 "rewritten to the saved copies, MANIFEST.tsv), for importing again offline; it "
                 "appears only with the unit, all or nothing (not a symbolic link, nor the folder "
                 "of the sources)")
      ->type_name("TEXT:DIR");
  App.add_flag("--force", O.Force,
               "Let --save-sources write into a folder that holds files (what it replaces is put "
               "back when the import cannot finish)");

  try {
    App.parse(argc, argv);
  } catch (const CLI::Success& E) {
    return App.exit(E);
  } catch (const CLI::ParseError& E) {
    App.exit(E);
    return ExitUsage;
  }

  O.Operations.insert(O.Operations.end(), OperationList.begin(), OperationList.end());
  std::erase(O.Operations, std::string());
  try {
    return Run(O);
  } catch (const std::bad_alloc&) {
    Fail("out of memory");
  } catch (const std::exception& E) {
    Fail(E.what());
  }
}
