#include "TerminalPassword.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <iterator>

namespace tessel {

namespace {

// What a signal arriving while echo is off must put back.
int GTerminal = -1;
termios GSaved{};
constexpr int RestoredSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
struct sigaction GPrevious[std::size(RestoredSignals)];

void RestoreAndRaise(int ASignal) {
  ::tcsetattr(GTerminal, TCSAFLUSH, &GSaved);
  for (std::size_t I = 0; I < std::size(RestoredSignals); ++I) {
    // The signal is blocked while this runs: it reaches the previous action
    // as soon as this returns.
    if (RestoredSignals[I] == ASignal) ::sigaction(ASignal, &GPrevious[I], nullptr);
  }
  ::raise(ASignal);
}

void WriteAll(int AFd, const std::string& AText) {
  std::size_t Done = 0;
  while (Done < AText.size()) {
    const ssize_t N = ::write(AFd, AText.data() + Done, AText.size() - Done);
    if (N < 0 && errno == EINTR) continue;
    if (N <= 0) return;
    Done += static_cast<std::size_t>(N);
  }
}

}  // namespace

bool ReadPasswordFromTerminal(const std::string& APrompt, std::string& APassword) {
  const int Fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (Fd < 0) return false;
  termios Saved{};
  if (::tcgetattr(Fd, &Saved) != 0) {
    ::close(Fd);
    return false;
  }
  GTerminal = Fd;
  GSaved = Saved;
  struct sigaction Restore {};
  Restore.sa_handler = &RestoreAndRaise;
  ::sigemptyset(&Restore.sa_mask);
  for (std::size_t I = 0; I < std::size(RestoredSignals); ++I) {
    ::sigaction(RestoredSignals[I], &Restore, &GPrevious[I]);
  }
  termios Quiet = Saved;
  Quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
  // Echo goes off before the prompt shows: nothing typed after it is shown.
  ::tcsetattr(Fd, TCSAFLUSH, &Quiet);
  WriteAll(Fd, APrompt);
  APassword.clear();
  char C = 0;
  while (true) {
    const ssize_t N = ::read(Fd, &C, 1);
    if (N < 0 && errno == EINTR) continue;
    if (N <= 0 || C == '\n') break;
    APassword.push_back(C);
  }
  if (!APassword.empty() && APassword.back() == '\r') APassword.pop_back();
  ::tcsetattr(Fd, TCSAFLUSH, &Saved);
  WriteAll(Fd, "\n");
  for (std::size_t I = 0; I < std::size(RestoredSignals); ++I) {
    ::sigaction(RestoredSignals[I], &GPrevious[I], nullptr);
  }
  GTerminal = -1;
  ::close(Fd);
  return true;
}

}  // namespace tessel
