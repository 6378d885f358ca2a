/*
 * Runs the Python test server as a child process: its stdin and stdout are pipes, the first line
 * it writes is the port it listens on, and closing its stdin is the first step of stopping it. The
 * constructor and Stop share FPid and FStdin, and Stop resets both, so a second call, or the
 * destructor after a failed start, has nothing left to do. Also provides a free loopback port and
 * a self-signed certificate made with openssl.
 */
#include "TestServer.h"

#include "TestSupport.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <thread>
#include <vector>

// Handed to posix_spawnp, so the child gets this process's environment after the constructor has
// cleared the proxy variables.
extern char** environ;

namespace tessel {

namespace {

// Bounds the wait for the port line; StopTimeout bounds the wait after SIGTERM.
constexpr auto StartTimeout = std::chrono::seconds(20);
constexpr auto StopTimeout = std::chrono::seconds(3);

std::string ServerScript() { return std::string(TESSEL_TESTS_DIR) + "/support/http_server.py"; }

// TESSEL_PYTHON when set; else the system's interpreter (the script needs
// only the standard library, and version-manager shims take seconds to
// start); else python3 from the PATH.
std::string PythonInterpreter() {
  // An empty TESSEL_PYTHON counts as unset.
  if (const char* Chosen = std::getenv("TESSEL_PYTHON"); Chosen && *Chosen) return Chosen;
  if (::access("/usr/bin/python3", X_OK) == 0) return "/usr/bin/python3";
  return "python3";
}

// Reads the first line the child writes, waiting at most until ADeadline.
std::string ReadFirstLine(int AFd, std::chrono::steady_clock::time_point ADeadline) {
  // Reads one byte at a time, so nothing after the newline is taken from the pipe. The poll
  // timeout is recomputed from the deadline on each pass, so EINTR and timeouts lead back to the
  // deadline check, which throws.
  std::string Line;
  while (true) {
    const auto Left = std::chrono::duration_cast<std::chrono::milliseconds>(
        ADeadline - std::chrono::steady_clock::now());
    if (Left.count() <= 0) throw std::runtime_error("the test server did not start in time");
    pollfd P{AFd, POLLIN, 0};
    const int Ready = ::poll(&P, 1, static_cast<int>(Left.count()));
    if (Ready < 0 && errno == EINTR) continue;
    if (Ready <= 0) continue;
    char C = 0;
    const ssize_t N = ::read(AFd, &C, 1);
    if (N < 0 && errno == EINTR) continue;
    // A read of 0 is end of file: the child closed its stdout, usually by ending.
    if (N <= 0) throw std::runtime_error("the test server ended before it listened");
    if (C == '\n') return Line;
    Line.push_back(C);
  }
}

bool WaitForExit(pid_t APid, std::chrono::steady_clock::duration ATimeout) {
  const auto Deadline = std::chrono::steady_clock::now() + ATimeout;
  while (std::chrono::steady_clock::now() < Deadline) {
    int Status = 0;
    const pid_t R = ::waitpid(APid, &Status, WNOHANG);
    // ECHILD means the child was already reaped, which counts as having ended.
    if (R == APid || (R < 0 && errno == ECHILD)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

}  // namespace

// Binding to port 0 lets the kernel choose a port, and getsockname reads the choice back; the
// socket is closed before either failure is reported.
int UnusedLoopbackPort() {
  const int Socket = ::socket(AF_INET, SOCK_STREAM, 0);
  if (Socket < 0) throw std::runtime_error("cannot open a socket");
  sockaddr_in Address{};
  Address.sin_family = AF_INET;
  Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  Address.sin_port = 0;
  socklen_t Length = sizeof Address;
  const bool Bound = ::bind(Socket, reinterpret_cast<sockaddr*>(&Address), sizeof Address) == 0 &&
                     ::getsockname(Socket, reinterpret_cast<sockaddr*>(&Address), &Length) == 0;
  ::close(Socket);
  if (!Bound) throw std::runtime_error("cannot bind a socket to 127.0.0.1");
  return ntohs(Address.sin_port);
}

TTestCertificate MakeTestCertificate(const std::filesystem::path& ADir, const std::string& AName,
                                     const std::string& ASubjectAltNames) {
  TTestCertificate C;
  C.CertFile = (ADir / (AName + ".crt")).string();
  C.KeyFile = (ADir / (AName + ".key")).string();
  // -nodes leaves the key unencrypted, and CA:TRUE lets a client be given the certificate as its
  // own trusted CA; paths and names are wrapped in single quotes for the shell.
  const std::string Command =
      "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2"
      " -subj '/CN=" + AName + "' -addext 'subjectAltName=" + ASubjectAltNames + "'"
      " -addext 'basicConstraints=critical,CA:TRUE'"
      " -keyout '" + C.KeyFile + "' -out '" + C.CertFile + "'";
  std::string Err;
  if (RunCommand(Command, nullptr, &Err) != 0) {
    throw std::runtime_error("openssl could not create the test certificate: " + Err);
  }
  return C;
}

TestServer::TestServer(Options AOptions) : FOptions(std::move(AOptions)) {
  // Requests to the test servers never go through a proxy that the
  // environment names, nor does no_proxy exempt them from the tests' own.
  for (const char* Name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY",
                           "no_proxy", "NO_PROXY"}) {
    ::unsetenv(Name);
  }
  // In is the child's stdin and Out its stdout; O_CLOEXEC keeps the parent's ends out of the
  // child, whose only copies are the descriptors dup2 makes, and those do not carry the flag.
  int In[2], Out[2];
  if (::pipe2(In, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  if (::pipe2(Out, O_CLOEXEC) != 0) {
    ::close(In[0]);
    ::close(In[1]);
    throw std::runtime_error("pipe failed");
  }
  const std::string Python = PythonInterpreter();
  std::vector<std::string> Args = {Python, ServerScript(), "--root", FOptions.Root,
                                   "--host", FOptions.Host};
  if (!FOptions.Certificate.CertFile.empty()) {
    Args.insert(Args.end(), {"--cert", FOptions.Certificate.CertFile, "--key",
                             FOptions.Certificate.KeyFile});
  }
  if (FOptions.ProxyAuth) Args.push_back("--proxy-auth");
  std::vector<char*> Argv;
  // Argv points into the strings of Args, so Args must outlive the spawn call.
  for (std::string& A : Args) Argv.push_back(A.data());
  Argv.push_back(nullptr);

  posix_spawn_file_actions_t Actions;
  posix_spawn_file_actions_init(&Actions);
  posix_spawn_file_actions_adddup2(&Actions, In[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&Actions, Out[1], STDOUT_FILENO);
  // posix_spawnp searches PATH when Python is the bare name "python3".
  const int Spawned = ::posix_spawnp(&FPid, Python.c_str(), &Actions, nullptr, Argv.data(), environ);
  posix_spawn_file_actions_destroy(&Actions);
  ::close(In[0]);
  ::close(Out[1]);
  // The parent's copies of the child's ends are closed above, so reads on Out[0] hit end of file
  // once the child ends.
  FStdin = In[1];
  // posix_spawnp returns an error number rather than setting errno.
  if (Spawned != 0) {
    // With FPid at -1, Stop only closes the pipe.
    FPid = -1;
    ::close(Out[0]);
    Stop();
    throw std::runtime_error(Python + " could not be started: " + std::strerror(Spawned));
  }
  try {
    const std::string Line = ReadFirstLine(Out[0], std::chrono::steady_clock::now() + StartTimeout);
    // A port line "8123" gives 8123; a line that is not a number makes stoi throw, which lands in
    // the catch as well.
    FPort = std::stoi(Line);
  } catch (...) {
    ::close(Out[0]);
    // The destructor does not run when a constructor throws, so the child is stopped here.
    Stop();
    throw;
  }
  ::close(Out[0]);
}

TestServer::~TestServer() { Stop(); }

void TestServer::Stop() {
  if (FStdin >= 0) {
    ::close(FStdin);
    FStdin = -1;
  }
  if (FPid <= 0) return;
  // Waits 200 ms after stdin closes, then sends SIGTERM and waits StopTimeout; a child that is
  // still running gets SIGKILL and a blocking waitpid that reaps it.
  if (!WaitForExit(FPid, std::chrono::milliseconds(200))) {
    ::kill(FPid, SIGTERM);
    if (!WaitForExit(FPid, StopTimeout)) {
      ::kill(FPid, SIGKILL);
      ::waitpid(FPid, nullptr, 0);
    }
  }
  FPid = -1;
}

std::string TestServer::Url(std::string_view APath) const {
  const char* Scheme = FOptions.Certificate.CertFile.empty() ? "http://" : "https://";
  return Scheme + FOptions.Host + ":" + std::to_string(FPort) + std::string(APath);
}

}  // namespace tessel
