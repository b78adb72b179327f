// quorvel-cli as a whole process against files that make careless programs
// hang, read without end or leave files behind: pipes, devices, huge and
// endless files, and signals in the middle of a save. Every wait is bounded,
// so a program that hangs fails its test instead of stopping the run.

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/cli_process.h"
#include "tests/support/test_backend.h"

namespace quorvel {
namespace {

using namespace std::chrono_literals;
using testing::ReadAll;
using testing::TTempDir;
namespace fs = std::filesystem;

using TEnd = testing::TCliEnd;

// A running quorvel-cli in `dir`, with its standard input from `stdinFd`
// when one is given, else /dev/null.
class TCli : public testing::TCliProcess {
 public:
  TCli(const TTempDir& dir, const std::vector<std::string>& args, int stdinFd = -1,
       const std::string& program = QUORVEL_CLI_PATH)
      : TCliProcess(program, dir, args, {stdinFd, "/dev/null", -1, ""}) {}
};

TEnd RunCli(const TTempDir& dir, const std::vector<std::string>& args) {
  return TCli(dir, args).Wait();
}

// A folder that holds a copy of quorvel-cli, so that Dic.ini beside it is
// ours, and Full.Dic with the words "lick" and "lock".
class TProgramFolder : public TTempDir {
 public:
  TProgramFolder() : program(File("quorvel-cli")) {
    fs::copy_file(QUORVEL_CLI_PATH, program);
    Write("Full.Dic", "\x80lick\r\n\x81ock\r\n");
  }
  const std::string program;
};

TEnd RunProgram(const TProgramFolder& dir, const std::vector<std::string>& args) {
  return TCli(dir, args, -1, dir.program).Wait();
}

std::string NoWriter(const std::string& path) {
  return "quorvel-cli: Cannot open file \"" + path + "\". No process is writing to it\n";
}

TEST(CliFiles, PipeWithoutItsOtherEndIsNeverWaitedFor) {
  TProgramFolder dir;
  const std::string pipe = dir.File("pipe");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const std::string input = dir.Write("in.txt", "lick lock\n");
  const struct {
    const char* what;
    std::vector<std::string> args;
    int exitCode;
    std::string out;
    std::string err;
  } cases[] = {
      {"words from it", {"words", "-d", pipe}, 1, "", NoWriter(pipe)},
      {"variants from it", {"variants", "-d", pipe, "lick"}, 1, "", NoWriter(pipe)},
      {"pack from it", {"pack", pipe, "out.dic"}, 1, "", NoWriter(pipe)},
      {"pack into it",
       {"pack", "--force", input, pipe},
       1,
       "",
       "quorvel-cli: Cannot create file \"" + pipe + "\". No process is reading from it\n"},
  };
  for (const auto& c : cases) {
    const TEnd end = RunProgram(dir, c.args);
    EXPECT_EQ(end.exitCode, c.exitCode) << c.what;
    EXPECT_EQ(end.out, c.out) << c.what;
    EXPECT_EQ(end.err, c.err) << c.what;
  }
  EXPECT_FALSE(fs::exists(dir.File("out.dic")));
  EXPECT_TRUE(fs::is_fifo(pipe));

  // Named by Dic.ini, the pipe is a dictionary that cannot be read; in place
  // of Dic.ini, it is a configuration that cannot be read: the defaults.
  const std::string ini = dir.File("Dic.ini");
  const struct {
    const char* what;
    std::function<void()> makeIni;
    int exitCode;
    std::string out;
    std::string err;
  } iniCases[] = {
      {"Dic.ini names it",
       [&] { dir.Write("Dic.ini", "[Files]\nLarge Dictionary=" + pipe + "\n"); }, 1, "",
       NoWriter(pipe)},
      {"Dic.ini is one", [&] { ASSERT_EQ(::mkfifo(ini.c_str(), 0600), 0); }, 0, "LOCK\n", ""},
  };
  for (const auto& c : iniCases) {
    fs::remove(ini);
    c.makeIni();
    const TEnd end = RunProgram(dir, {"variants", "lick"});
    EXPECT_EQ(end.exitCode, c.exitCode) << c.what;
    EXPECT_EQ(end.out, c.out) << c.what;
    EXPECT_EQ(end.err, c.err) << c.what;
  }
}

TEST(CliFiles, PipeWithAWriterIsReadToItsEnd) {
  TTempDir dir;
  for (const auto delay : {0ms, 300ms}) {
    int ends[2];
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);  // the program gets the reading end only
    TCli cli(dir, {"words", "-d", "/dev/stdin"}, ends[0]);
    ::close(ends[0]);
    std::this_thread::sleep_for(delay);
    EXPECT_EQ(::write(ends[1], "lock lick\n", 10), 10);
    ::close(ends[1]);
    const TEnd end = cli.Wait();
    EXPECT_EQ(end.exitCode, 0) << delay.count() << " ms: " << end.err;
    EXPECT_EQ(end.out, "lick\nlock\n") << delay.count() << " ms";
  }
  const TEnd end = RunCli(dir, {"words", "-d", "/dev/null"});
  EXPECT_EQ(end.exitCode, 0) << end.err;
  EXPECT_EQ(end.out, "");
}

// Dic.ini of `size` bytes that names other.dic (holding "lice" and "lick").
std::string IniOfSize(std::size_t size) {
  std::string ini = "[Files]\nLarge Dictionary=other.dic\n";
  while (ini.size() < size) {
    ini += ";" + std::string(std::min<std::size_t>(size - ini.size(), 80) - 1, ' ');
    ini.back() = '\n';
  }
  return ini;
}

TEST(CliFiles, ReadsAreBounded) {
  TProgramFolder dir;
  dir.Write("other.dic", "\x80lice\r\n\x83k\r\n");
  const struct {
    const char* what;
    std::function<void()> makeIni;
    std::string out;
  } cases[] = {
      {"Dic.ini links to /dev/zero", [&] { fs::create_symlink("/dev/zero", dir.File("Dic.ini")); },
       "LOCK\n"},
      {"Dic.ini a byte over 1 MiB", [&] { dir.Write("Dic.ini", IniOfSize((1 << 20) + 1)); },
       "LOCK\n"},
      {"Dic.ini of 1 MiB", [&] { dir.Write("Dic.ini", IniOfSize(1 << 20)); }, "LICE\n"},
  };
  for (const auto& c : cases) {
    fs::remove(dir.File("Dic.ini"));
    c.makeIni();
    const TEnd end = RunProgram(dir, {"variants", "lick"});
    EXPECT_EQ(end.exitCode, 0) << c.what << ": " << end.err;
    EXPECT_EQ(end.out, c.out) << c.what;
  }

  const std::string sparse = dir.Write("sparse.dic", "");
  ASSERT_EQ(::truncate(sparse.c_str(), off_t(3) << 30), 0);
  const TEnd end = RunCli(dir, {"words", "-d", sparse});
  EXPECT_EQ(end.exitCode, 1);
  EXPECT_EQ(end.err, "quorvel-cli: Cannot read file \"" + sparse + "\". File too large\n");
}

std::set<std::string> Names(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

// Starts `pack --force input target` and stops it as soon as a file appears
// beside the target. Returns that file's name, or "" when it was gone again
// before the program stopped (the save was too quick; the program is then
// left to end).
std::string StopWhileSaving(TCli& cli, int watch, const std::string& folder,
                            const std::string& target) {
  pollfd ready{watch, POLLIN, 0};
  if (::poll(&ready, 1, 30000) != 1) {
    ADD_FAILURE() << "no file appeared beside the target";
    return "";
  }
  ::kill(cli.Pid(), SIGSTOP);
  int status = 0;
  ::waitpid(cli.Pid(), &status, WUNTRACED);
  char events[4096];
  while (::read(watch, events, sizeof events) > 0) {
  }
  std::set<std::string> names = Names(folder);
  names.erase(target);
  if (!WIFSTOPPED(status) || names.size() != 1) {
    ::kill(cli.Pid(), SIGCONT);
    return "";
  }
  return *names.begin();
}

// A packed dictionary of some 33 MB, so that its save takes long enough to
// be caught.
std::string LargePackedFile() {
  std::string line = "\x80" + std::string(30, 'q') + "\r\n";
  std::string file;
  file.reserve(line.size() << 20);
  for (int i = 0; i < (1 << 20); ++i) file += line;
  return file;
}

TEST(CliFiles, SignalDuringASaveRemovesItsTemporaryFile) {
  TTempDir dir;
  const std::string input = dir.Write("large.dic", LargePackedFile());
  const std::string small = dir.Write("small.txt", "lick lock\n");
  const std::string folder = dir.File("out");
  fs::create_directory(folder);
  const std::string target = folder + "/words.dic";
  const struct {
    int signal;
    bool leavesFile;  // only SIGKILL, which no program can catch
  } cases[] = {
      {SIGINT, false},  {SIGTERM, false}, {SIGHUP, false},
      {SIGQUIT, false}, {SIGPIPE, false}, {SIGKILL, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(strsignal(c.signal));
    std::ofstream(target) << "old";
    std::string temporary;
    for (int attempt = 0; attempt < 5 && temporary.empty(); ++attempt) {
      const int watch = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
      ASSERT_GE(watch, 0);
      ASSERT_GE(::inotify_add_watch(watch, folder.c_str(), IN_CREATE), 0);
      TCli cli(dir, {"pack", "--force", input, target});
      temporary = StopWhileSaving(cli, watch, folder, "words.dic");
      ::close(watch);
      if (temporary.empty()) {
        cli.Wait();
        std::ofstream(target) << "old";
        continue;
      }
      ::kill(cli.Pid(), c.signal);
      ::kill(cli.Pid(), SIGCONT);
      const TEnd end = cli.Wait();
      EXPECT_EQ(end.signal, c.signal) << end.err;
    }
    ASSERT_FALSE(temporary.empty()) << "the save was never caught while it wrote";
    std::set<std::string> expected{"words.dic"};
    if (c.leavesFile) expected.insert(temporary);
    EXPECT_EQ(Names(folder), expected);
    EXPECT_EQ(ReadAll(target), "old");

    // The next save of the same file clears up what a killed one left.
    const TEnd next = RunCli(dir, {"pack", "--force", small, target});
    EXPECT_EQ(next.exitCode, 0) << next.err;
    EXPECT_EQ(Names(folder), std::set<std::string>{"words.dic"});
    EXPECT_EQ(ReadAll(target), "\x80lick\r\n\x81ock\r\n");
  }
}

}  // namespace
}  // namespace quorvel
