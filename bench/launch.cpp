// Runs one command and reports its wall time, CPU time and peak resident
// memory: launch REPORT_FILE PROGRAM [ARG...].
//
// The benchmark cannot take the peak from its own child: on Linux a process
// keeps the peak of the memory it had before exec, and a child of the Python
// script starts out sharing the script's memory. This small program's own
// memory is what the measured command starts from.
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <ctime>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: launch REPORT_FILE PROGRAM [ARG...]\n");
    return 2;
  }
  timespec Start{}, End{};
  clock_gettime(CLOCK_MONOTONIC, &Start);
  const pid_t Child = fork();
  if (Child < 0) return 2;
  if (Child == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    execvp(argv[2], argv + 2);
    _exit(127);
  }
  int Status = 0;
  rusage Usage{};
  if (wait4(Child, &Status, 0, &Usage) < 0) return 2;
  clock_gettime(CLOCK_MONOTONIC, &End);
  const double Wall = static_cast<double>(End.tv_sec - Start.tv_sec) +
                      static_cast<double>(End.tv_nsec - Start.tv_nsec) / 1e9;
  const double Cpu = static_cast<double>(Usage.ru_utime.tv_sec + Usage.ru_stime.tv_sec) +
                     static_cast<double>(Usage.ru_utime.tv_usec + Usage.ru_stime.tv_usec) / 1e6;
  const int Code = WIFEXITED(Status) ? WEXITSTATUS(Status) : 128 + WTERMSIG(Status);
  std::FILE* Report = std::fopen(argv[1], "w");
  if (!Report) return 2;
  std::fprintf(Report, "%d %.6f %.6f %ld\n", Code, Wall, Cpu, Usage.ru_maxrss);
  std::fclose(Report);
  return 0;
}
