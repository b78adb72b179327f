// What the help, the manual and README.md show against what quorvel-cli
// does: every example of the table of searches and of README.md gives the
// output shown with the default dictionary, README.md's synopsis is the one
// the table makes, and the ways of asking for help and of mistyping a name.

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "search/search_table.h"
#include "tests/support/cli_process.h"

namespace quorvel {
namespace {

using testing::TTempDir;

// Each call makes a TTempDir of its own, so two runs share no files. The folder outlives the
// process, because Wait() returns before `dir` goes out of scope.
testing::TCliEnd RunCli(const std::vector<std::string>& args) {
  const TTempDir dir;
  return testing::TCliProcess(QUORVEL_CLI_PATH, dir, args).Wait();
}

// Runs `line`, a shell command that starts with "quorvel-cli COMMAND", with
// the built program on the default dictionary.
testing::TCliEnd RunShell(const std::string& line) {
  // The blank belongs to the prefix, so that program.size(), 12, is the index of the command's
  // first letter.
  const std::string program = "quorvel-cli ";
  EXPECT_TRUE(line.starts_with(program)) << line;
  // In "quorvel-cli match l?ck" this finds 17, the blank after "match". A line that ends with the
  // command gives npos, and the substr below would then throw, so an example needs at least one
  // argument.
  const std::size_t command = line.find(' ', program.size());
  // "-d" is an option of the command, not of the program, so it goes in right after the command.
  // What follows is copied as it stands, and the shell reads its quotes and pipes as it would for
  // a user.
  const std::string shell = std::string(QUORVEL_CLI_PATH) + " " +
                            line.substr(program.size(), command - program.size()) + " -d " +
                            QUORVEL_FULL_DIC + line.substr(command);
  const TTempDir dir;
  // The exit code is the shell's: for a pipeline, that of its last command.
  return testing::TCliProcess("/bin/sh", dir, {"-c", shell}).Wait();
}

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string, not
// an error; ReadmeBlock's check then fails.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(CliDocs, EveryExampleOfTheTableGivesItsOutput) {
  for (const TSearchSpec& search : Searches()) {
    for (const TSearchExample& example : search.examples) {
      SCOPED_TRACE(std::string(example.arguments));
      std::string expected;
      // The table holds lines without their ends, while the program ends the last line too. An
      // example without output expects an empty string.
      for (const std::string_view line : example.output) expected += std::string(line) + "\n";
      const testing::TCliEnd end = RunShell("quorvel-cli " + std::string(example.arguments));
      EXPECT_EQ(end.exitCode, 0) << end.err;
      EXPECT_EQ(end.out, expected);
    }
  }
}

// The lines of README.md's first block of `language` after `heading`.
std::vector<std::string> ReadmeBlock(const std::string& heading, const std::string& language) {
  const std::string readme = ReadFile(QUORVEL_SOURCE_DIR "/README.md");
  // The search for the fence starts at the heading, so earlier blocks are passed over; without the
  // heading it starts at npos and finds nothing. The line end after the language makes "sh" miss a
  // block marked "shell".
  const std::size_t at = readme.find("\n```" + language + "\n", readme.find(heading));
  EXPECT_NE(at, std::string::npos) << heading;
  // 5 counts the line end, the three backticks and the line end after the language: for "sh" the
  // text starts 7 bytes after `at`.
  const std::size_t from = at + language.size() + 5;
  std::istringstream block(readme.substr(from, readme.find("```", from) - from));
  std::vector<std::string> lines;
  for (std::string line; std::getline(block, line);) lines.push_back(line);
  return lines;
}

TEST(CliDocs, TheReadmesSynopsisIsTheTables) {
  std::string synopsis;
  for (const std::string& line : ReadmeBlock("## quorvel-cli", "sh")) synopsis += line + "\n";
  const testing::TCliEnd end = RunCli({"--synopsis"});
  EXPECT_EQ(end.exitCode, 0);
  EXPECT_EQ(synopsis, end.out) << "README.md's synopsis differs from what the table makes: put "
                                  "the output of 'quorvel-cli --synopsis' there";
}

// "→" in README.md's examples stands for a tab.
std::string WithTabs(std::string line) {
  // The arrow takes three bytes in UTF-8, hence the 3. The search may start over each time, since
  // the tab put in cannot match again.
  for (std::size_t at; (at = line.find("→")) != std::string::npos;) line.replace(at, 3, "\t");
  return line;
}

TEST(CliDocs, EveryExampleOfTheReadmeGivesItsOutput) {
  const std::vector<std::string> lines = ReadmeBlock("and with their output", "console");
  std::size_t examples = 0;
  // The loop has no step of its own: the inner loop moves `i` past the command and its output, to
  // the next "$ " or the end.
  for (std::size_t i = 0; i < lines.size();) {
    ASSERT_TRUE(lines[i].starts_with("$ ")) << lines[i];
    const std::string command = lines[i].substr(2);
    std::string expected;
    for (++i; i < lines.size() && !lines[i].starts_with("$ "); ++i) {
      expected += WithTabs(lines[i]) + "\n";
    }
    SCOPED_TRACE(command);
    const testing::TCliEnd end = RunShell(command);
    EXPECT_EQ(end.exitCode, 0) << end.err;
    EXPECT_EQ(end.out, expected);
    ++examples;
  }
  // A block that was found but holds few or no commands would otherwise pass without testing much.
  EXPECT_GE(examples, 10u);
}

TEST(CliDocs, HelpWithACommandIsThatCommandsHelp) {
  EXPECT_EQ(RunCli({"help"}).out, RunCli({"--help"}).out);
  const testing::TCliEnd rack = RunCli({"help", "rack"});
  EXPECT_EQ(rack.exitCode, 0);
  EXPECT_EQ(rack.out, RunCli({"rack", "--help"}).out);
  // The comparison above would also hold if both calls printed the same general help; this shows
  // that it is rack's own.
  EXPECT_NE(rack.out.find("Usage: quorvel-cli rack"), std::string::npos);
}

TEST(CliDocs, AMistypedNameGetsTheNearestOne) {
  // The last line of each message depends on where the mistake is: a mistyped command points to
  // the general help, also after "help", while a mistyped option points to the help of its
  // command.
  struct {
    std::vector<std::string> args;
    std::string err;
  } const cases[] = {
      {{"mtch", "l?ck"},
       "quorvel-cli: unknown command 'mtch'; did you mean 'match'?\n"
       "quorvel-cli: see 'quorvel-cli --help'\n"},
      {{"help", "anagarm"},
       "quorvel-cli: unknown command 'anagarm'; did you mean 'anagram'?\n"
       "quorvel-cli: see 'quorvel-cli --help'\n"},
      {{"match", "--wiht", "r", "l?ck"},
       "quorvel-cli: unknown option '--wiht'; did you mean '--with'?\n"
       "quorvel-cli: see 'quorvel-cli match --help'\n"},
      {{"rack", "--resue", "abc"},
       "quorvel-cli: unknown option '--resue'; did you mean '--reuse'?\n"
       "quorvel-cli: see 'quorvel-cli rack --help'\n"},
      // Nothing near: no guess.
      {{"zzzzzz"},
       "quorvel-cli: unknown command 'zzzzzz'\nquorvel-cli: see 'quorvel-cli --help'\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const testing::TCliEnd end = RunCli(c.args);
    EXPECT_EQ(end.exitCode, 2);
    EXPECT_EQ(end.out, "");
    EXPECT_EQ(end.err, c.err);
  }
}

// An empty dictionary is no failure: the exit code stays 0 and standard output stays empty, so the
// note on standard error is the only sign.
TEST(CliDocs, ADictionaryWithoutWordsIsSaid) {
  for (const char* command : {"variants", "anagram", "phrases"}) {
    SCOPED_TRACE(command);
    const testing::TCliEnd end = RunCli({command, "-d", "/dev/null", "lick"});
    EXPECT_EQ(end.exitCode, 0);
    EXPECT_EQ(end.out, "");
    EXPECT_EQ(end.err, "quorvel-cli: the dictionary /dev/null holds no words\n");
  }
}

}  // namespace
}  // namespace quorvel
