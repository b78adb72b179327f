// quorvel-cli run as a whole process for the tests: its standard streams
// caught in files of a temporary folder, which is also its current folder,
// and every wait bounded, so that a program that hangs fails its test
// instead of stopping the run.
#pragma once

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/test_backend.h"

namespace quorvel::testing {

// How a run ended and what it printed.
struct TCliEnd {
  int exitCode = -1;  // -1 when ended by a signal
  int signal = 0;
  std::string out;  // empty when stdout went to a file of the caller's
  std::string err;  // empty when stderr went to a descriptor of the caller's
};

// The standard streams of a run: stdin from `stdinFd` when one is given,
// else from `stdinPath`; stdout into `stdoutFd` or `stdoutPath` when one is
// given, else caught; stderr into `stderrFd` when one is given, else caught.
struct TCliStreams {
  int stdinFd = -1;
  std::string stdinPath = "/dev/null";
  int stdoutFd = -1;
  std::string stdoutPath;
  int stderrFd = -1;
};

class TCliProcess {
 public:
  // Starts `program` with `args` in `dir`.
  TCliProcess(const std::string& program, const TTempDir& dir, const std::vector<std::string>& args,
              const TCliStreams& streams = {})
      : outPath_(streams.stdoutPath.empty() ? dir.File(".stdout") : streams.stdoutPath),
        errPath_(dir.File(".stderr")),
        caught_(streams.stdoutPath.empty() && streams.stdoutFd < 0),
        errCaught_(streams.stderrFd < 0) {
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    const std::string folder = dir.Path().string();
    pid_ = ::fork();
    if (pid_ == 0) {
      // A fresh program's signals, as a terminal gives them, and no core
      // files from SIGQUIT.
      for (int signal = 1; signal < NSIG; ++signal) ::signal(signal, SIG_DFL);
      sigset_t none;
      sigemptyset(&none);
      ::sigprocmask(SIG_SETMASK, &none, nullptr);
      const rlimit noCore{0, 0};
      ::setrlimit(RLIMIT_CORE, &noCore);
      const int in =
          streams.stdinFd >= 0 ? streams.stdinFd : ::open(streams.stdinPath.c_str(), O_RDONLY);
      const int out = streams.stdoutFd >= 0
                          ? streams.stdoutFd
                          : ::open(outPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int err = streams.stderrFd >= 0
                          ? streams.stderrFd
                          : ::open(errPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (in < 0 || out < 0 || err < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 ||
          ::dup2(err, 2) < 0 || ::chdir(folder.c_str()) != 0) {
        ::_exit(126);
      }
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    if (pid_ < 0) ADD_FAILURE() << "cannot start " << program;
  }
  ~TCliProcess() {
    if (pid_ > 0) Wait();
  }
  TCliProcess(const TCliProcess&) = delete;
  TCliProcess& operator=(const TCliProcess&) = delete;

  pid_t Pid() const { return pid_; }

  // Waits for the end, at most `limit`; past that kills the program and
  // fails the test.
  TCliEnd Wait(std::chrono::milliseconds limit = std::chrono::seconds(30)) {
    TCliEnd end;
    if (pid_ <= 0) return end;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (::waitpid(pid_, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        ADD_FAILURE() << "quorvel-cli did not end within " << limit.count() << " ms";
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &status, 0);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    pid_ = -1;
    if (WIFEXITED(status)) end.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) end.signal = WTERMSIG(status);
    if (caught_) end.out = ReadAll(outPath_);
    if (errCaught_) end.err = ReadAll(errPath_);
    return end;
  }

 private:
  std::string outPath_;
  std::string errPath_;
  bool caught_;
  bool errCaught_;
  pid_t pid_ = -1;
};

}  // namespace quorvel::testing
