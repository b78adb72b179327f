// Many saves of one file at once: twenty quorvel-cli packs to one target and
// twenty Dic.ini writers of twenty keys. Each round starts its processes
// together and checks the file they leave; rounds repeat until a round
// count or a time budget runs out, so the test stays bounded on a busy
// machine.

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/errors.h"
#include "platform/ini_file.h"
#include "tests/support/test_backend.h"

extern char** environ;

namespace quorvel {
namespace {

using testing::ReadAll;
using testing::TTempDir;
namespace fs = std::filesystem;

constexpr int kWriters = 20;
constexpr int kMostRounds = 100;
constexpr auto kBudget = std::chrono::seconds(20);

std::set<std::string> FolderNames(const TTempDir& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir.Path())) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// The exit code of `pid`, or 128 + the signal that ended it.
int WaitFor(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(ConcurrentSaves, PacksToOneTargetEachLeaveOneCompleteOutput) {
  TTempDir dir;
  // Inputs of different words and sizes, so that any mix of two outputs or
  // a cut one shows.
  std::vector<std::string> inputs, outputs;
  for (int i = 0; i < kWriters; ++i) {
    std::string text, packed;
    const std::string stem(1, static_cast<char>('a' + i));
    for (int n = 0; n < 500 + 37 * i; ++n) {
      std::string word = stem;
      for (int m = n; m > 0; m /= 26) word += static_cast<char>('a' + m % 26);
      text += word + "\n";
    }
    inputs.push_back(dir.Write("in" + std::to_string(i) + ".txt", text));
  }
  // Each input's output, packed one at a time.
  for (int i = 0; i < kWriters; ++i) {
    const std::string single = dir.File("single.dic");
    const char* argv[] = {QUORVEL_CLI_PATH,  "pack",         "--force",
                          inputs[i].c_str(), single.c_str(), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(
        posix_spawn(&pid, QUORVEL_CLI_PATH, nullptr, nullptr, const_cast<char**>(argv), environ),
        0);
    ASSERT_EQ(WaitFor(pid), 0);
    outputs.push_back(ReadAll(single));
    fs::remove(single);
  }
  const std::set<std::string> expectedOutputs(outputs.begin(), outputs.end());
  ASSERT_EQ(expectedOutputs.size(), outputs.size());

  const std::string target = dir.File("OUT.dic");
  const std::string errPath = dir.File("errors");
  std::set<std::string> names = FolderNames(dir);
  names.insert("OUT.dic");
  names.insert("errors");
  const auto start = std::chrono::steady_clock::now();
  int rounds = 0;
  for (; rounds < kMostRounds && std::chrono::steady_clock::now() - start < kBudget; ++rounds) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                     0644);
    std::vector<pid_t> pids;
    for (int i = 0; i < kWriters; ++i) {
      const char* argv[] = {QUORVEL_CLI_PATH,  "pack",         "--force",
                            inputs[i].c_str(), target.c_str(), nullptr};
      pid_t pid = 0;
      if (posix_spawn(&pid, QUORVEL_CLI_PATH, &actions, nullptr, const_cast<char**>(argv),
                      environ) == 0) {
        pids.push_back(pid);
      }
    }
    posix_spawn_file_actions_destroy(&actions);
    int failures = 0;
    for (const pid_t pid : pids) failures += WaitFor(pid) != 0;
    ASSERT_EQ(pids.size(), std::size_t{kWriters});
    ASSERT_EQ(failures, 0) << "round " << rounds << ":\n" << ReadAll(errPath);
    ASSERT_TRUE(expectedOutputs.count(ReadAll(target))) << "round " << rounds;
    ASSERT_EQ(FolderNames(dir), names) << "round " << rounds;
  }
  EXPECT_GE(rounds, 1);
}

// Twenty processes, each setting a key of its own in one Dic.ini that also
// holds a comment and a key of someone else's: the file keeps them all.
TEST(ConcurrentSaves, DicIniWritersEachKeepTheirKey) {
  TTempDir dir;
  const std::string path = dir.File("Dic.ini");
  const auto start = std::chrono::steady_clock::now();
  int rounds = 0;
  for (; rounds < kMostRounds && std::chrono::steady_clock::now() - start < kBudget / 2; ++rounds) {
    // Every other round starts with no file, so that the writers also race
    // to create it.
    const bool fresh = rounds % 2 == 1;
    if (fresh) {
      fs::remove(path);
    } else {
      dir.Write("Dic.ini", "; mine\r\n[Files]\r\nLarge Dictionary=/keep\r\n");
    }
    int go[2];
    ASSERT_EQ(::pipe(go), 0);
    std::vector<pid_t> pids;
    for (int i = 0; i < kWriters; ++i) {
      const pid_t pid = ::fork();
      if (pid == 0) {
        ::close(go[1]);
        char byte;
        [[maybe_unused]] const ssize_t ignored = ::read(go[0], &byte, 1);  // all start at once
        try {
          TIniFile ini(path);
          ini.WriteString(i % 2 ? "Files" : "Other", "Key " + std::to_string(i),
                          "value " + std::to_string(i));
        } catch (const Exception&) {
          ::_exit(1);
        }
        ::_exit(0);
      }
      if (pid > 0) pids.push_back(pid);
    }
    ::close(go[0]);
    ::close(go[1]);
    std::vector<int> written;
    for (int i = 0; i < static_cast<int>(pids.size()); ++i) {
      if (WaitFor(pids[i]) == 0) written.push_back(i);
    }
    ASSERT_EQ(pids.size(), std::size_t{kWriters});
    EXPECT_EQ(written.size(), std::size_t{kWriters}) << "round " << rounds;
    TIniFile ini(path);
    for (const int i : written) {
      ASSERT_EQ(ini.ReadString(i % 2 ? "Files" : "Other", "Key " + std::to_string(i), "missing"),
                "value " + std::to_string(i))
          << "round " << rounds << ":\n"
          << ReadAll(path);
    }
    if (!fresh) {
      EXPECT_EQ(ini.ReadString("Files", "Large Dictionary", ""), "/keep");
      EXPECT_TRUE(ReadAll(path).starts_with("; mine\r\n"));
    }
    ASSERT_EQ(FolderNames(dir), std::set<std::string>{"Dic.ini"}) << "round " << rounds;
  }
  EXPECT_GE(rounds, 1);
}

}  // namespace
}  // namespace quorvel
