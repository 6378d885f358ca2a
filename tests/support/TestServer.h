// A real HTTP(S) server on a loopback address for the retrieval tests
// (tests/support/http_server.py run with python3).
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace tessel {

// A self-signed certificate (usable as its own CA) and its key.
struct TTestCertificate {
  std::string CertFile;
  std::string KeyFile;
};

// Creates a certificate for ASubjectAltNames (openssl's form, for example
// "IP:127.0.0.1,DNS:localhost") in ADir, named after AName.
TTestCertificate MakeTestCertificate(const std::filesystem::path& ADir, const std::string& AName,
                                     const std::string& ASubjectAltNames);

// A port on 127.0.0.1 that nothing listens on: the kernel picks a free one
// for a socket, which is closed again at once.
int UnusedLoopbackPort();

class TestServer {
 public:
  struct Options {
    std::string Root;               // folder whose files are served
    std::string Host = "127.0.0.1";
    TTestCertificate Certificate;   // TLS when CertFile is set
    bool ProxyAuth = false;         // as a proxy, ask for Basic authentication
  };

  // Starts the server and waits (a bounded time) until it listens; throws
  // std::runtime_error when it does not come up. Clears the environment's
  // proxy variables of this process.
  explicit TestServer(Options AOptions);
  // Stops the server: its input is closed, then SIGTERM, then SIGKILL, each
  // with a bounded wait.
  ~TestServer();
  TestServer(const TestServer&) = delete;
  TestServer& operator=(const TestServer&) = delete;

  int Port() const { return FPort; }
  // "http(s)://host:port" followed by APath.
  std::string Url(std::string_view APath = "/") const;

 private:
  void Stop();

  Options FOptions;
  pid_t FPid = -1;
  int FStdin = -1;
  int FPort = 0;
};

}  // namespace tessel
