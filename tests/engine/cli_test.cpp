/*
 * End-to-end tests of the built tessel-import executable, each run in a fresh temporary folder.
 * Most tests go through Import, which runs the program through a shell command under env. Tests
 * that need the process itself start it with fork and exec (signals while writing) or with forkpty
 * (a password prompt). The tests check the exit status, the exact text on standard error, the unit
 * on standard output, and the files left in the folder. As the cases show, the program exits with
 * 0 on success, 1 when an import fails, 2 on a usage error, and 128 plus the signal when
 * interrupted. Local TestServer instances stand in for HTTP, proxy and TLS hosts.
 */
#include "TestServer.h"
#include "TestSupport.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

namespace tessel {
namespace {

// Path of the program under test, given to the build as the TESSEL_IMPORT_BIN macro.
const std::string Bin = TESSEL_IMPORT_BIN;

// ACount elements of a sequence, each of its own name.
std::string ManyFields(int ACount) {
  // Names run F0, F1, … so that no two elements clash. With a count of 0 the result is empty.
  std::string Fields;
  for (int I = 0; I < ACount; ++I) {
    Fields += "<element name=\"F" + std::to_string(I) + "\" type=\"string\"/>";
  }
  return Fields;
}

// A bare schema: it needs no SOAP binding to give a unit.
std::string SmallSchema() {
  // A self-closing schema with only a target namespace, enough for the importer to produce a unit
  // named after the file.
  return R"(<schema xmlns="http://www.w3.org/2001/XMLSchema" targetNamespace="urn:small"/>)";
}

// Runs tessel-import in ADir with AArgs; SOURCE_DATE_EPOCH and the password are unset.
int Import(const TempDir& ADir, const std::string& AArgs, std::string* AOut, std::string* AErr,
           const std::string& AEnv = "", const std::string& AStdin = "") {
  // AEnv sits between env's options and the binary, so it can hold variable assignments, further
  // -u options, or a wrapper command such as "setsid -w" that env then runs with the program as
  // its argument. Unsetting SOURCE_DATE_EPOCH and TESSEL_PASSWORD keeps the caller's environment
  // from changing dates or authentication.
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
      {"schema.txt", 1, "tessel-import: error: " + D.Path().string() + "/schema.txt: Can not find \"definitions\" tag.\n"},
      {"", 2, ""},
      {"--soap 1.3 Small.xsd", 2, ""},
      {"--no-such-option Small.xsd", 2, ""},
      {"--timeout 0 Small.xsd", 2, "--timeout: must be a positive number of seconds"},
      {"--timeout -3 Small.xsd", 2, "--timeout: must be a positive number of seconds"},
      {"--timeout soon Small.xsd", 2, "--timeout: must be a positive number of seconds"},
      {"--operation Get Small.xsd", 1,
       "tessel-import: error: no operation 'Get': the description has no service with a port of "
       "the SOAP version used\n"},
      {"--operation Get Other Small.xsd", 2, "not expected: Small.xsd"},
      {"Small.xsd --operation", 2, "--operation"},
      {"--save-sources Small.xsd Small.xsd", 1,
       "tessel-import: error: Small.xsd: not a folder\n"},
      {"file://otherhost/Small.xsd", 1,
       "tessel-import: error: file://otherhost/Small.xsd: only a file: URL of this machine can be "
       "read (file:///path or file://localhost/path)\n"},
  };
  // Usage errors (status 2) print usage text around the message, so only a substring is required;
  // every other status must produce exactly the expected standard error. An empty Err with status
  // 2 checks only that something was printed, since find("") is always 0.
  for (const Case& C : Cases) {
    std::string Out, Err;
    EXPECT_EQ(Import(D, C.Args, &Out, &Err), C.Status) << C.Args << "\n" << Err;
    if (C.Status == 2) {
      EXPECT_FALSE(Err.empty()) << C.Args;
      EXPECT_NE(Err.find(C.Err), std::string::npos) << Err;
    } else {
      EXPECT_EQ(Err, C.Err) << C.Args;
    }
  }
  std::string Out, Err;
  // Help and version go to standard output and exit 0. The version line must equal TESSEL_VERSION
  // exactly.
  EXPECT_EQ(Import(D, "--help", &Out, &Err), 0);
  EXPECT_NE(Out.find("--reproducible"), std::string::npos);
  EXPECT_EQ(Import(D, "--version", &Out, &Err), 0);
  EXPECT_EQ(Out, std::string("tessel-import ") + TESSEL_VERSION + "\n");
}

// A file: URL imports the file it names, as its path does: the same unit,
// the same messages.
TEST(CommandLine, AFileUrlIsReadAsItsPath) {
  TempDir D;
  D.Write("my dir/Small.xsd", SmallSchema());
  D.Write("my dir/bad.xsd", "<schema");
  const std::string Dir = D.Path().string() + "/my dir";
  const std::string Encoded = D.Path().string() + "/my%20dir";
  // Each URL is paired with the shell-quoted path it should name. "%20" must be decoded to the
  // space in "my dir", and the "localhost" host must be treated like an empty one. The pairs
  // include a malformed file and a missing one, so error messages must match too.
  const std::pair<std::string, std::string> Cases[] = {
      {"file://" + Encoded + "/Small.xsd", "'" + Dir + "/Small.xsd'"},
      {"file://localhost" + Encoded + "/Small.xsd", "'" + Dir + "/Small.xsd'"},
      {"file://" + Encoded + "/bad.xsd", "'" + Dir + "/bad.xsd'"},
      {"file://" + Encoded + "/missing.xsd", "'" + Dir + "/missing.xsd'"},
  };
  for (const auto& [Url, Path] : Cases) {
    std::string UrlOut, UrlErr, PathOut, PathErr;
    // The URL is single-quoted so the shell passes it to the program unchanged.
    const int Status = Import(D, "--reproducible -o - '" + Url + "'", &UrlOut, &UrlErr);
    // Status, standard output and standard error must all match the path run. --reproducible keeps
    // the date header equal between the two runs.
    EXPECT_EQ(Status, Import(D, "--reproducible -o - " + Path, &PathOut, &PathErr)) << Url;
    EXPECT_EQ(UrlOut, PathOut) << Url;
    EXPECT_EQ(UrlErr, PathErr) << Url;
  }
  std::string Out, Err;
  ASSERT_EQ(Import(D, "--reproducible -o - 'file://" + Encoded + "/Small.xsd'", &Out, &Err), 0) << Err;
  // The unit name comes from the file name without its extension, and lines end in CRLF.
  EXPECT_NE(Out.find("\r\nunit Small;\r\n"), std::string::npos) << Out;
}

TEST(CommandLine, OutputFileAppearsOnlyOnSuccess) {
  TempDir D;
  D.Write("sub/Small.Service.xsd", SmallSchema());
  D.Write("bad.wsdl", "<definitions>");
  std::string Out, Err;

  // Without -o the unit is written to the current folder, not the input's folder. Its name is the
  // input's base name with the dots removed: "sub/Small.Service.xsd" gives "SmallService.pas".
  // Nothing is printed on standard output.
  ASSERT_EQ(Import(D, "--reproducible sub/Small.Service.xsd", &Out, &Err), 0) << Err;
  EXPECT_TRUE(Out.empty());
  const std::string Unit = ReadFile(D.Path() / "SmallService.pas");
  EXPECT_TRUE(Unit.starts_with("// ***")) << Unit;
  EXPECT_NE(Unit.find("\r\nunit SmallService;\r\n"), std::string::npos);

  // "-o -" must produce the same bytes as the file written before.
  ASSERT_EQ(Import(D, "--reproducible -o - sub/Small.Service.xsd", &Out, &Err), 0);
  EXPECT_EQ(Out, Unit);
  // A folder that does not exist for -o is a failure (1) with a "cannot write file" message.
  ASSERT_EQ(Import(D, "-o out/x.pas sub/Small.Service.xsd", &Out, &Err), 1);
  EXPECT_NE(Err.find("out/x.pas: cannot write file"), std::string::npos) << Err;

  // A failed import neither creates nor replaces the output file.
  D.Write("keep.pas", "previous");
  // The bad import must leave keep.pas with its old content.
  EXPECT_EQ(Import(D, "-o keep.pas bad.wsdl", &Out, &Err), 1);
  EXPECT_EQ(ReadFile(D.Path() / "keep.pas"), "previous");
  // With no -o the failed import must create no unit. The sorted listing also shows that no
  // temporary file was left behind.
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
  // An existing vtSOAPClient.pas stays untouched, and the unit is written as vtSOAPClient_ with a
  // trailing underscore, both as file and as unit name.
  ASSERT_EQ(Import(D, "vtSOAPClient.xsd", &Out, &Err), 0) << Err;
  EXPECT_EQ(ReadFile(D.Path() / "vtSOAPClient.pas"), "the run-time unit");
  EXPECT_NE(ReadFile(D.Path() / "vtSOAPClient_.pas").find("\r\nunit vtSOAPClient_;\r\n"),
            std::string::npos);
}

TEST(CommandLine, AnOutputThatIsAPipeIsWrittenToNotReplaced) {
  TempDir D;
  D.Write("Small.xsd", SmallSchema());
  std::string Out, Err;
  // The unit printed to standard output is the reference for what the pipe must carry.
  ASSERT_EQ(Import(D, "--reproducible -o - Small.xsd", &Out, &Err), 0) << Err;
  const std::string Unit = Out;
  const std::string Pipe = (D.Path() / "pipe").string();
  ASSERT_EQ(::mkfifo(Pipe.c_str(), 0600), 0);
  std::string Read;
  // Opening a FIFO for reading blocks until a writer opens it, so the reader runs on its own
  // thread while the import writes.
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
  // The path is still a FIFO, so the unit was written into the pipe and not put in its place by
  // creating or renaming a file.
  EXPECT_TRUE(std::filesystem::is_fifo(Pipe));
}

// SIGINT, SIGTERM or SIGHUP while the unit is written: the temporary file is
// removed and the status is 128 + the signal. The import is stopped as soon
// as its temporary file appears (and run again, should it have been quicker
// than that), then sent the signal.
TEST(CommandLine, ASignalWhileWritingLeavesNoTemporaryFile) {
  TempDir D;
  // 100,000 fields make the unit large enough that writing it takes long enough to catch.
  D.Write("Big.xsd", R"(<schema xmlns="http://www.w3.org/2001/XMLSchema"><complexType name="T"><sequence>)" +
                         ManyFields(100000) + "</sequence></complexType></schema>");
  const std::string Dir = D.Path().string();
  for (const int Signal : {SIGINT, SIGTERM, SIGHUP}) {
    bool Caught = false;
    // Up to five tries per signal; a try counts only when the temporary file still exists while
    // the child is stopped.
    for (int Try = 0; Try < 5 && !Caught; ++Try) {
      // The watch is set before the fork so that a file created right after exec is not missed.
      const int Watch = ::inotify_init1(IN_CLOEXEC);
      ASSERT_GE(::inotify_add_watch(Watch, Dir.c_str(), IN_CREATE), 0);
      const pid_t Child = ::fork();
      if (Child == 0) {
        ::setpriority(PRIO_PROCESS, 0, 19);  // the test reacts before it goes on
        // The child's standard output and standard error are discarded so the test's own output
        // stays clear.
        const int Null = ::open("/dev/null", O_WRONLY);
        ::dup2(Null, 1);
        ::dup2(Null, 2);
        ::execl(Bin.c_str(), Bin.c_str(), "-q", "-o", (Dir + "/Big.pas").c_str(),
                (Dir + "/Big.xsd").c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
      }
      std::string Temporary;
      // inotify_event holds an int, so the buffer is aligned for the casts below.
      alignas(inotify_event) char Events[4096];
      bool Ended = false;
      while (Temporary.empty() && !Ended) {
        pollfd Ready{Watch, POLLIN, 0};
        // Nothing within 100 ms: check whether the child has already finished. A child that
        // finished must have succeeded.
        if (::poll(&Ready, 1, 100) <= 0) {
          // An import that ends before its file is seen is not waited for.
          int Status = 0;
          if (::waitpid(Child, &Status, WNOHANG) == Child) {
            ASSERT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0) << "status " << Status;
            Ended = true;
          }
          continue;
        }
        const ssize_t N = ::read(Watch, Events, sizeof Events);
        ASSERT_GT(N, 0);
        // Each event is a fixed header followed by len bytes of name, so the walk steps by
        // sizeof(inotify_event) + len.
        for (char* P = Events; P < Events + N;) {
          const auto* E = reinterpret_cast<const inotify_event*>(P);
          // The temporary file is recognised by the output's name followed by a dot and a suffix.
          if (E->len > 0 && std::string_view(E->name).starts_with("Big.pas.")) Temporary = E->name;
          P += sizeof(inotify_event) + E->len;
        }
      }
      // The import finished before its file was seen: remove the unit so the next try starts from
      // an empty folder, then run again.
      if (Ended) {
        ::close(Watch);
        std::filesystem::remove(D.Path() / "Big.pas");
        continue;
      }
      ::kill(Child, SIGSTOP);
      ::close(Watch);
      // SIGSTOP freezes the child first, so the check is not racing it. If the temporary file is
      // already gone, for example renamed into Big.pas, this try does not count.
      Caught = std::filesystem::exists(D.Path() / Temporary);
      ::kill(Child, Signal);
      ::kill(Child, SIGCONT);
      int Status = 0;
      ASSERT_EQ(::waitpid(Child, &Status, 0), Child);
      if (!Caught) {
        std::filesystem::remove(D.Path() / "Big.pas");
        continue;
      }
      // The program must exit normally with 128 + the signal (for SIGINT, 130), and must not be
      // killed by the signal.
      EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 128 + Signal) << Signal << " " << Status;
      std::vector<std::string> Left;
      for (const auto& E : std::filesystem::directory_iterator(D.Path())) {
        Left.push_back(E.path().filename().string());
      }
      // Only the input may remain: neither the temporary file nor a partial Big.pas.
      EXPECT_EQ(Left, std::vector<std::string>{"Big.xsd"}) << Signal;
    }
    EXPECT_TRUE(Caught) << "the import was never stopped while it wrote the unit";
  }
}

// The most memory the system saw tessel-import hold stays within its limit
// for what it read (and the program itself): the first two documents below
// would take gigabytes, and are refused; the third, a class of 300,000
// fields, takes about as much as its limit allows.
TEST(CommandLine, PeakMemoryStaysInProportionToWhatIsRead) {
#if defined(__SANITIZE_ADDRESS__)
  // The sanitizer's own memory would be counted in the peak, so the limits below do not apply.
  GTEST_SKIP() << "the sanitizer's own memory would be counted too";
#endif
  TempDir D;
  const std::string Open = R"(<schema xmlns="http://www.w3.org/2001/XMLSchema" xmlns:t="urn:t" targetNamespace="urn:t">)";
  std::string Empty = Open + "<annotation><documentation>";
  // 4 Mi empty elements inside documentation.
  for (int I = 0; I < 4 * 1024 * 1024; ++I) Empty += "<a/>";
  Empty += "</documentation></annotation></schema>";
  std::string References = Open + R"(<element name="E" type="string")";
  // One element with 5000 attributes that the type below refers to 5000 times; copying the
  // attributes for every reference would give 25 million.
  for (int I = 0; I < 5000; ++I) References += " a" + std::to_string(I) + "=\"v\"";
  References += R"(/><complexType name="T"><sequence>)";
  for (int I = 0; I < 5000; ++I) References += R"(<element ref="t:E"/>)";
  References += "</sequence></complexType></schema>";
  const std::string Fields = Open + R"(<complexType name="T"><sequence>)" + ManyFields(300000) +
                             "</sequence></complexType></schema>";
  for (const auto& [File, Bytes] : {std::pair<std::string, std::string>{"empty.xsd", Empty},
                                    {"references.xsd", References},
                                    {"fields.xsd", Fields}}) {
    D.Write(File, Bytes);
    // Measured from a small process: a child forked from this one would
    // count this one's memory as its own.
    std::string Out, Err;
    // Python's getrusage(RUSAGE_CHILDREN) reports the largest resident size of a waited-for child,
    // in KiB on Linux. The outer command must succeed for the printed numbers to be read.
    ASSERT_EQ(RunCommand("cd '" + D.Path().string() +
                             "' && python3 -c 'import resource, subprocess, sys; "
                             "print(subprocess.call(sys.argv[1:]), "
                             "resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)' '" +
                             Bin + "' -q -o /dev/null " + File,
                         &Out, &Err),
              0)
        << Err;
    std::istringstream Result(Out);
    int Status = 0;
    std::uint64_t PeakKiB = 0;
    // Standard output holds the child's exit status and then its peak in KiB.
    Result >> Status >> PeakKiB;
    // The two oversized documents must be refused with status 1. The status of fields.xsd is not
    // checked here; only its memory is.
    if (File != "fields.xsd") {
      EXPECT_EQ(Status, 1) << File << "\n" << Err;
    }
    // The bound is MemoryPerByteRead for each byte of input plus a flat (64 + 16) MiB. The peak is
    // converted from KiB to bytes before comparing.
    const std::uint64_t Allowed = MemoryPerByteRead * Bytes.size() + (64 + 16) * 1024 * 1024;
    EXPECT_LE(PeakKiB * 1024, Allowed) << File;
  }
}

// Ordinary documents reach the documented limits: as many documents as an
// import may read, and a large schema of plain types, import.
TEST(CommandLine, OrdinaryInputImportsWithinTheLimits) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "under the sanitizer the memory allocated is counted, its pages for small documents too";
#endif
  TempDir D;
  const std::string Schema = R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema" targetNamespace="urn:t">)";
  std::string Includes;
  // Starting at 1 writes MaxDocumentsPerImport − 1 included schemas. Together with many.xsd
  // itself, the import reads exactly the maximum number of documents.
  for (std::size_t I = 1; I < MaxDocumentsPerImport; ++I) {
    const std::string Name = "s" + std::to_string(I) + ".xsd";
    D.Write(Name, Schema + "<xs:complexType name=\"T" + std::to_string(I) +
                      "\"><xs:sequence><xs:element name=\"F\" type=\"xs:int\"/></xs:sequence></xs:complexType></xs:schema>");
    Includes += "<xs:include schemaLocation=\"" + Name + "\"/>";
  }
  D.Write("many.xsd", Schema + Includes + "</xs:schema>");
  std::string Plain = Schema;
  // 40,000 types, each with four elements and one attribute, as a large but ordinary schema.
  for (int I = 0; I < 40000; ++I) {
    Plain += "<xs:complexType name=\"P" + std::to_string(I) +
             "\"><xs:sequence><xs:element name=\"Name\" type=\"xs:string\"/><xs:element name=\"Count\" "
             "type=\"xs:int\" minOccurs=\"0\"/><xs:element name=\"When\" type=\"xs:dateTime\"/>"
             "<xs:element name=\"Amount\" type=\"xs:decimal\" maxOccurs=\"unbounded\"/></xs:sequence>"
             "<xs:attribute name=\"id\" type=\"xs:string\"/></xs:complexType>";
  }
  D.Write("plain.xsd", Plain + "</xs:schema>");
  for (const char* File : {"many.xsd", "plain.xsd"}) {
    std::string Out, Err;
    // Both must import with status 0; the unit is discarded.
    EXPECT_EQ(Import(D, std::string("-q -o /dev/null ") + File, &Out, &Err), 0) << File << "\n" << Err;
  }
}

TEST(CommandLine, ReproducibleOutputAndVerboseLines) {
  TempDir D;
  D.Write("Small.xsd", SmallSchema());
  std::string A, B, Err;
  // SOURCE_DATE_EPOCH is read as seconds since the epoch: 86400 is one day, shown as 1970-01-02
  // 00:00:00.
  ASSERT_EQ(Import(D, "-o - Small.xsd", &A, &Err, "SOURCE_DATE_EPOCH=86400"), 0) << Err;
  EXPECT_NE(A.find("// Date Time        :1970-01-02 00:00:00\r\n"), std::string::npos);
  // --reproducible fixes the date at the epoch itself.
  ASSERT_EQ(Import(D, "-o - --reproducible Small.xsd", &B, &Err), 0);
  EXPECT_NE(B.find("// Date Time        :1970-01-01 00:00:00\r\n"), std::string::npos);
  // A SOURCE_DATE_EPOCH that is not a number is a usage error (2).
  EXPECT_EQ(Import(D, "-o - Small.xsd", &B, &Err, "SOURCE_DATE_EPOCH=yesterday"), 2);

  ASSERT_EQ(Import(D, "-v -o - Small.xsd", &A, &Err), 0);
  // The first verbose line names the input by full path with its size in bytes, for example "…
  // /Small.xsd (N bytes, …".
  EXPECT_TRUE(Err.starts_with("tessel-import: " + D.Path().string() + "/Small.xsd (" +
                              std::to_string(SmallSchema().size()) + " bytes, "))
      << Err;
  // Then the time of each stage.
  EXPECT_NE(Err.find(" ms)\ntessel-import: loaded in "), std::string::npos) << Err;
  // Each later stage gets a line of its own with its time, and the output ends with the last one's
  // " ms".
  for (const char* Stage : {"combined", "transformed", "generated"}) {
    EXPECT_NE(Err.find(std::string("\ntessel-import: ") + Stage + " in "), std::string::npos) << Err;
  }
  EXPECT_TRUE(Err.ends_with(" ms\n")) << Err;
}

// Imports of namespaces whose schemas are built in read nothing, wherever
// they point: -v says so, and an offline copy holds the description alone.
TEST(CommandLine, KnownNamespacesAreNotFetched) {
  TempDir D;
  // enc.xsd is not well-formed, so a successful import shows that it was never parsed. The second
  // import points at a local HTTP address.
  D.Write("enc.xsd", "<not a schema");
  D.Write("svc.xsd", R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema" targetNamespace="urn:k">
      <xs:import namespace="http://schemas.xmlsoap.org/soap/encoding/" schemaLocation="enc.xsd"/>
      <xs:import namespace="http://www.w3.org/2001/XMLSchema-instance" schemaLocation="http://127.0.0.1:9/xsi.xsd"/>
    </xs:schema>)");
  std::string Out, Err;
  ASSERT_EQ(Import(D, "-v -o - svc.xsd", &Out, &Err), 0) << Err;
  EXPECT_NE(Err.find("\ntessel-import: " + D.Path().string() + "/enc.xsd (known namespace, not fetched)\n"),
            std::string::npos)
      << Err;
  EXPECT_NE(Err.find("\ntessel-import: http://127.0.0.1:9/xsi.xsd (known namespace, not fetched)\n"),
            std::string::npos)
      << Err;
  // The encoding's types, as its schema declares them.
  EXPECT_NE(Out.find("\r\n  string_ = class\r\n"), std::string::npos);

  // --save-sources copies what was read into "copy". The built-in namespace's file is not among
  // them, because it was never read.
  ASSERT_EQ(Import(D, "--save-sources copy -o unit.pas svc.xsd", &Out, &Err), 0) << Err;
  EXPECT_TRUE(std::filesystem::exists(D.Path() / "copy" / "svc.xsd"));
  EXPECT_FALSE(std::filesystem::exists(D.Path() / "copy" / "enc.xsd"));
  std::string Again;
  ASSERT_EQ(Import(D, "-o - copy/svc.xsd", &Again, &Err), 0) << Err;
  ASSERT_EQ(Import(D, "-o - svc.xsd", &Out, &Err), 0) << Err;
  // The header above "unit " holds the address and date, which differ between the two runs, so
  // only the rest is compared.
  EXPECT_EQ(Again.substr(Again.find("unit ")), Out.substr(Out.find("unit ")));
}

// Runs tessel-import in ADir with AArgs on a terminal of its own, and types
// ATyped once the terminal shows APrompt. Returns the exit status; ATerminal
// receives what the terminal showed.
int ImportOnTerminal(const TempDir& ADir, const std::vector<std::string>& AArgs,
                     const std::string& APrompt, const std::string& ATyped, std::string& ATerminal) {
  // Argv points into the strings of Args, so Args must outlive the exec.
  std::vector<std::string> Args = {Bin};
  Args.insert(Args.end(), AArgs.begin(), AArgs.end());
  std::vector<char*> Argv;
  for (std::string& A : Args) Argv.push_back(A.data());
  Argv.push_back(nullptr);
  std::vector<std::string> Env;
  // TESSEL_PASSWORD is dropped from the child's environment so that the program has to ask on the
  // terminal.
  for (char** E = environ; *E; ++E) {
    if (!std::string_view(*E).starts_with("TESSEL_PASSWORD=")) Env.emplace_back(*E);
  }
  std::vector<char*> Envp;
  for (std::string& E : Env) Envp.push_back(E.data());
  Envp.push_back(nullptr);
  const std::string Dir = ADir.Path().string();

  int Master = -1;
  // forkpty starts the child in a new session with the pseudo-terminal as its controlling terminal
  // and as all three standard streams.
  const pid_t Pid = ::forkpty(&Master, nullptr, nullptr, nullptr);
  if (Pid < 0) return -1;
  if (Pid == 0) {
    if (::chdir(Dir.c_str()) == 0) ::execve(Argv[0], Argv.data(), Envp.data());
    ::_exit(127);
  }
  // One 30-second deadline covers both reading the terminal and waiting for the exit.
  const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  bool Typed = false;
  while (std::chrono::steady_clock::now() < Deadline) {
    pollfd P{Master, POLLIN, 0};
    if (::poll(&P, 1, 100) <= 0) continue;
    char Buffer[256];
    const ssize_t N = ::read(Master, Buffer, sizeof Buffer);
    if (N <= 0) break;  // the program ended: its side of the terminal is closed
    ATerminal.append(Buffer, static_cast<std::size_t>(N));
    // The answer is typed only once, after the prompt has appeared in what was read so far.
    if (!Typed && ATerminal.find(APrompt) != std::string::npos) {
      Typed = ::write(Master, ATyped.data(), ATyped.size()) == static_cast<ssize_t>(ATyped.size());
    }
  }
  ::close(Master);
  int Status = 0;
  // The child is polled every 10 ms until the deadline, then killed and reported as -1.
  while (::waitpid(Pid, &Status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() >= Deadline) {
      ::kill(Pid, SIGKILL);
      ::waitpid(Pid, &Status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // A child ended by a signal also gives -1, so it cannot pass for any exit status.
  return WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
}

TEST(CommandLine, AMissingPasswordIsAskedForOnTheTerminal) {
  TempDir D;
  D.Write("Small.xsd", SmallSchema());
  TestServer Server({D.Path().string(), "127.0.0.1", {}});
  // The URL is under /auth/basic/, so fetching it needs a user name and password.
  const std::string Url = Server.Url("/auth/basic/Small.xsd");

  std::string Terminal;
  EXPECT_EQ(ImportOnTerminal(D, {"-u", "alice", "-o", "out.pas", Url}, "Password for alice: ",
                             "s3cret\n", Terminal),
            0)
      << Terminal;
  EXPECT_NE(Terminal.find("Password for alice: "), std::string::npos) << Terminal;
  // The typed password must not appear in what the terminal showed, so it was read without echo.
  EXPECT_EQ(Terminal.find("s3cret"), std::string::npos) << Terminal;  // not echoed
  EXPECT_TRUE(std::filesystem::exists(D.Path() / "out.pas"));

  // Without a terminal (nor TESSEL_PASSWORD, nor --password-stdin) nothing is sent.
  std::string Out, Err;
  // "setsid -w" runs the import in a new session with no controlling terminal, and waits for it so
  // that its status is returned. With no password source left, that is a usage error (2) with this
  // exact message.
  EXPECT_EQ(Import(D, "-u alice -o - '" + Url + "'", &Out, &Err, "setsid -w"), 2);
  EXPECT_EQ(Err,
            "tessel-import: error: no password for alice: set TESSEL_PASSWORD, or give it on "
            "standard input with --password-stdin\n");
  // The ways of giving it.
  EXPECT_EQ(Import(D, "-u alice -o - '" + Url + "'", &Out, &Err, "TESSEL_PASSWORD=s3cret"), 0) << Err;
  EXPECT_EQ(Import(D, "-u alice --password-stdin -o - '" + Url + "'", &Out, &Err, "", "s3cret\n"), 0)
      << Err;
}

TEST(CommandLine, TheProxysPasswordComesFromTheEnvironment) {
  TempDir D;
  D.Write("Small.xsd", SmallSchema());
  TestServer Target({D.Path().string(), "127.0.0.1", {}});
  TestServer Proxy({D.Path().string(), "127.0.0.1", {}, true});
  // The proxy URL carries a user name but no password; the password must come from
  // TESSEL_PROXY_PASSWORD.
  const std::string ProxyUrl = "http://alice@127.0.0.1:" + std::to_string(Proxy.Port());
  const std::string Url = Target.Url("/Small.xsd");
  std::string Out, Err;
  EXPECT_EQ(Import(D, "--proxy " + ProxyUrl + " -o - " + Url, &Out, &Err,
                   "TESSEL_PROXY_PASSWORD=s3cret"),
            0)
      << Err;
  // This URL is reached through the http_proxy variable instead of --proxy.
  const std::string ViaEnvironment = Target.Url("/slow/0/Small.xsd");
  EXPECT_EQ(Import(D, "-o - " + ViaEnvironment, &Out, &Err,
                   "TESSEL_PROXY_PASSWORD=s3cret http_proxy=" + ProxyUrl),
            0)
      << Err;
  // Without the proxy password the proxy's 407 answer ends the import with status 1, and the
  // message gives the target URL and the status line.
  EXPECT_EQ(Import(D, "--proxy " + ProxyUrl + " -o - " + Url, &Out, &Err), 1);
  EXPECT_EQ(Err, "tessel-import: error: " + Url + ": HTTP/1.1 407 Proxy Authentication Required\n");
  std::string Asked;
  // The proxy's /recorded/proxy page must list the URL reached through http_proxy, which shows
  // that the request really went through the proxy.
  DownloadUri(Proxy.Url("/recorded/proxy"), Asked, "", "");
  EXPECT_NE(Asked.find(ViaEnvironment + "\n"), std::string::npos) << Asked;
}

// A private CA is trusted as curl's users name it: in the environment.
TEST(CommandLine, TheEnvironmentNamesTheTrustedCertificates) {
  TempDir D;
  D.Write("Small.xsd", SmallSchema());
  // A certificate for the loopback address, issued by the test's own authority.
  const TTestCertificate Cert = MakeTestCertificate(D.Path(), "loopback", "IP:127.0.0.1");
  TestServer Server({D.Path().string(), "127.0.0.1", Cert});
  const std::string Url = Server.Url("/Small.xsd");
  // These are -u options to env, which Import runs, so the program sees none of the three
  // variables.
  const std::string None = "-u SSL_CERT_FILE -u SSL_CERT_DIR -u CURL_CA_BUNDLE ";
  std::string Out, Err;
  // With no trusted authority named, the TLS connection fails and the message mentions the
  // certificate.
  EXPECT_EQ(Import(D, "-o - " + Url, &Out, &Err, None), 1);
  EXPECT_NE(Err.find("certificate"), std::string::npos) << Err;
  // Each variable alone, pointing at the certificate file, is enough for the import to succeed.
  for (const std::string Variable : {"SSL_CERT_FILE", "CURL_CA_BUNDLE"}) {
    EXPECT_EQ(Import(D, "-o - " + Url, &Out, &Err, None + Variable + "='" + Cert.CertFile + "'"), 0)
        << Variable << Err;
  }
}

// Names and locations from a document reach standard error with their control
// characters escaped, one message a line; the unit's comments have blanks.
TEST(CommandLine, TextsFromTheInputStayText) {
  TempDir D;
  // A group reference made of character references to control characters, followed by text that
  // looks like one of the program's own messages.
  const std::string Forged = "&#x1b;[2J&#10;tessel-import: unit written OK";
  // The file name itself holds the control character 0x1a, and the target namespace holds
  // character 26 as a character reference.
  D.Write("esc\x1a.wsdl", R"(<definitions xmlns="http://schemas.xmlsoap.org/wsdl/" xmlns:xs="http://www.w3.org/2001/XMLSchema" targetNamespace="urn:x&#26;y">
<types><xs:schema targetNamespace="urn:x&#26;y"><xs:include schemaLocation="b&#x1b;.xsd"/>
<xs:complexType name="T"><xs:sequence><xs:group ref=")" + Forged + R"("/></xs:sequence></xs:complexType>
</xs:schema></types>
<portType name="PT"/><binding name="B" type="tns:PT"><soap:binding xmlns:soap="http://schemas.xmlsoap.org/wsdl/soap/" transport="http://schemas.xmlsoap.org/soap/http"/></binding>
<service name="S"><port name="P" binding="B"><soap:address xmlns:soap="http://schemas.xmlsoap.org/wsdl/soap/" location="http://h/"/></port></service></definitions>)");
  D.Write("b\x1b.xsd", R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema"/>)");
  D.Write("missing.wsdl", R"(<definitions xmlns="http://schemas.xmlsoap.org/wsdl/"><types>
<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema"><xs:import schemaLocation="a&#x1b;&#7;.xsd"/></xs:schema>
</types></definitions>)");
  std::string Out, Err;
  // The status is not checked: only what reaches standard error and the unit matters here.
  Import(D, "-v -o - --reproducible 'esc\x1a.wsdl'", &Out, &Err);
  const std::string Dir = D.Path().string();
  // No raw ESC, SUB or BEL byte may reach standard error.
  EXPECT_EQ(Err.find_first_of("\x1b\x1a\a"), std::string::npos) << Err;
  EXPECT_NE(Err.find("tessel-import: " + Dir + "/b\\x1b.xsd ("), std::string::npos) << Err;
  // The warning gives file:line:column and shows the reference with \x1b and \n escapes, all on
  // one line.
  EXPECT_NE(Err.find("\n" + Dir + "/esc\\x1a.wsdl:3:39: warning: xs:group reference "
                     "'\\x1b[2J\\ntessel-import: unit written OK' resolves to nothing"),
            std::string::npos)
      << Err;
  // Every line must start with the program's prefix or with a location in the folder. A newline
  // carried in from the document would start a line with something else.
  for (std::size_t At = 0, Next; (Next = Err.find('\n', At)) != std::string::npos; At = Next + 1) {
    const std::string Line = Err.substr(At, Next - At);
    EXPECT_TRUE(Line.starts_with("tessel-import: ") || Line.starts_with(Dir)) << Line;
  }
  // In the unit's header the control character becomes a blank, and no raw 0x1a byte appears in
  // the unit.
  EXPECT_NE(Out.find("// WSDL Address     :esc .wsdl\r\n"), std::string::npos) << Out;
  EXPECT_EQ(Out.find('\x1a'), std::string::npos);

  EXPECT_EQ(Import(D, "missing.wsdl", &Out, &Err), 1);
  // BEL is escaped as \x07. The message names the missing file and also where it was imported
  // from.
  EXPECT_EQ(Err, "tessel-import: error: " + Dir + "/a\\x1b\\x07.xsd: file not found (imported by " + Dir +
                     "/missing.wsdl:2:56)\n");
}

TEST(CommandLine, PasswordIsNeverAnArgument) {
  TempDir D;
  std::string Out, Err;
  // --password is not an option (usage error, 2), and the message must not repeat the value that
  // was given.
  EXPECT_EQ(Import(D, "--password secret Small.xsd", &Out, &Err), 2);
  EXPECT_EQ(Err.find("secret"), std::string::npos);
}

}  // namespace
}  // namespace tessel
