// quorvel-cli's word classes as a whole process: --ranks from a SCOWL
// folder or a frequency file, pack --ranks, --common, --ranked,
// --show-class and phrases --best, the errors of lists without classes and
// of bad sources, and the classes the built Full.Dic carries.

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/word_classes.h"
#include "tests/support/cli_process.h"
#include "tests/support/test_backend.h"

namespace quorvel {
namespace {

using testing::TCliEnd;
using testing::TTempDir;

// Runs the command-line tool once to its end and hands back its exit code and what it wrote, which
// the tests compare as exact text. Most tests build on the small lists that ClassesTest writes to
// a temporary folder. Some pack those lists first and search the packed file afterwards, so the
// pack run has to succeed before the later runs mean anything. The last test reads the built
// dictionary instead and checks only how many words each class holds.
TCliEnd RunCli(const TTempDir& dir, const std::vector<std::string>& args) {
  return testing::TCliProcess(QUORVEL_CLI_PATH, dir, args, {}).Wait();
}

// A plain list, and a SCOWL folder and a frequency file that rank its words.
class ClassesTest : public ::testing::Test {
 protected:
  // The number that ends a SCOWL file's name decides the class: the tests expect 10 to give 1, 20
  // to give 2, 35 to give 3, 50 to give 4 and 80 to give 7. The expected outputs below depend on
  // these files, so a word moved here changes several tests.
  ClassesTest() {
    std::filesystem::create_directory(dir.Path() / "scowl");
    dir.Write("scowl/english-words.10", "listen\nsilent\n");
    // "Silent" is also in the .10 file and is expected to keep class 1, so the lowest class wins
    // when a word is listed twice. The capital letter here and in "Tinsel" must not keep the word
    // from matching the lowercase plain list.
    dir.Write("scowl/american-words.20", "Silent\ninlets\n");
    dir.Write("scowl/english-upper.35", "Tinsel\n");
    dir.Write("scowl/british-words.80", "enlist\nelints\n");
    dir.Write("scowl/canadian-words.50", "thy\n");
    scowl = dir.File("scowl");
    // Ranks the same words differently from the folder, so an answer shows which source was used:
    // tinsel is class 1 here and class 3 there.
    counts = dir.Write("counts.txt", "the 900\nlisten 800\ntinsel 700\nsilent 1\n");
    // "the" and "tho" are in no SCOWL file above, which gives them class 8, the class of unranked
    // words.
    plain = dir.Write("plain.txt", "listen silent enlist inlets tinsel elints the thy tho");
  }
  TTempDir dir;
  std::string scowl, counts, plain;
};

TEST_F(ClassesTest, RanksGiveThePlainListClassesThatPackWritesIntoTheMarks) {
  // Ordered by class and alphabetically within one: ELINTS comes before ENLIST because both are 7.
  const std::string ranked = "LISTEN\t1\nSILENT\t1\nINLETS\t2\nTINSEL\t3\nELINTS\t7\nENLIST\t7\n";
  const TCliEnd fromScowl =
      RunCli(dir, {"anagram", "-d", plain, "--ranks", scowl, "--ranked", "--show-class", "listen"});
  EXPECT_EQ(fromScowl.exitCode, 0) << fromScowl.err;
  EXPECT_EQ(fromScowl.out, ranked);

  const std::string packed = dir.File("ranked.dic");
  const TCliEnd pack = RunCli(dir, {"pack", "--ranks", scowl, plain, packed});
  // Stops the test on failure, since every later run reads the packed file.
  ASSERT_EQ(pack.exitCode, 0) << pack.err;
  EXPECT_EQ(RunCli(dir, {"anagram", "-d", packed, "--ranked", "--show-class", "listen"}).out,
            ranked);
  // The marks change no word: without the new options the answers are as before.
  EXPECT_EQ(RunCli(dir, {"anagram", "-d", packed, "listen"}).out,
            RunCli(dir, {"anagram", "-d", plain, "listen"}).out);
  EXPECT_EQ(RunCli(dir, {"words", "-d", packed}).out, RunCli(dir, {"words", "-d", plain}).out);
  // --ranks given for a list that carries classes wins.
  EXPECT_EQ(RunCli(dir, {"anagram", "-d", packed, "--ranks", counts, "--ranked", "--show-class",
                         "listen"})
                .out,
            "LISTEN\t1\nSILENT\t1\nTINSEL\t1\nELINTS\t8\nENLIST\t8\nINLETS\t8\n");
  // The limit includes its own class: inlets at 2 stays, while "the" at 8 and tinsel at 3 drop
  // out. Both would be class 1 by the counts file, so this also shows that the --ranks run before
  // it left the packed classes alone.
  EXPECT_EQ(RunCli(dir, {"match", "-d", packed, "--common", "2", "*e*"}).out,
            "INLETS\nLISTEN\nSILENT\n");
}

TEST_F(ClassesTest, EverySearchTakesCommonAndRanked) {
  const std::string packed = dir.File("ranked.dic");
  ASSERT_EQ(RunCli(dir, {"pack", "--ranks", scowl, plain, packed}).exitCode, 0);
  // Without --ranked the answers stay alphabetical even under --common, as in the rack case with
  // INLETS first. With several subjects the answers stay grouped in the order given, THX before
  // THA. The ladder case prints THO although its class 8 is over the limit of 4, so the limit does
  // not bar the words the user gives as ends.
  const struct {
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      {{"variants", "--common", "4", "the"}, "THY\n"},
      {{"variants", "--ranked", "--show-class", "the"}, "THY\t4\nTHO\t8\n"},
      {{"variants", "--ranked", "thx", "tha"},
       "THX\tTHY\nTHX\tTHE\nTHX\tTHO\nTHA\tTHY\nTHA\tTHE\n"
       "THA\tTHO\n"},
      {{"rack", "--ranked", "--min", "6", "listen"},
       "LISTEN\nSILENT\nINLETS\nTINSEL\nELINTS\n"
       "ENLIST\n"},
      {{"rack", "--common", "2", "--min", "6", "listen"}, "INLETS\nLISTEN\nSILENT\n"},
      {{"words", "--common", "1"}, "listen\nsilent\n"},
      {{"words", "--ranked", "--show-class", "--first", "t"},
       "tinsel\t3\nthy\t4\nthe\t8\ntho\t8\n"},
      {{"match", "--ranked", "--show-class", "?n*"}, "INLETS\t2\nENLIST\t7\n"},
      {{"phrases", "--best", "2", "the silent"}, "LISTEN THE\nSILENT THE\n"},
      {{"ladder", "--common", "4", "tho", "thy"}, "THO\nTHY\n"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.args;
    // Goes in after the command name, which has to stay the first argument.
    args.insert(args.begin() + 1, {"-d", packed});
    std::string line;
    for (const std::string& arg : args) line += arg + " ";
    SCOPED_TRACE(line);
    const TCliEnd end = RunCli(dir, args);
    EXPECT_EQ(end.exitCode, 0) << end.err;
    EXPECT_EQ(end.out, c.out);
  }
}

// A pangram uses every letter of the rack at least once. TACK is unranked, class 8, yet comes
// before TACT of class 1 because it holds t, a, c and k while TACT lacks the k. Cattail is left
// out for its i and l, which reuse cannot supply.
TEST_F(ClassesTest, RackReuseRankedListsPangramsFirst) {
  const std::string list = dir.Write("bee.txt", "cat act tact attack tack cattail");
  const std::string ranks = dir.Write("bee-counts.txt", "tact 9\nact 8\ncat 7\nattack 1\n");
  EXPECT_EQ(RunCli(dir, {"rack", "-d", list, "--ranks", ranks, "--reuse", "--ranked", "--min", "3",
                         "--show-class", "tack"})
                .out,
            "ATTACK\t1\nTACK\t8\nTACT\t1\nACT\t1\nCAT\t1\n");
}

TEST_F(ClassesTest, ListWithoutClassesIsAUsageErrorNamingRanks) {
  const auto needs = [](const std::string& command, const std::string& option) {
    return "quorvel-cli: " + command + ": " + option +
           " needs word classes, which this dictionary does not carry; give them with --ranks "
           "SOURCE (a SCOWL folder or a file of word counts)\nquorvel-cli: see 'quorvel-cli " +
           command + " --help'\n";
  };
  const auto usage = [](const std::string& command, const std::string& text) {
    return "quorvel-cli: " + command + ": " + text + "\nquorvel-cli: see 'quorvel-cli " + command +
           " --help'\n";
  };
  // Each row needs at least four arguments, because the trace below reads args[3].
  const struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"anagram", "-d", plain, "--ranked", "listen"}, needs("anagram", "--ranked")},
      {{"ladder", "-d", plain, "--common", "2", "the", "tho"}, needs("ladder", "--common")},
      {{"phrases", "-d", plain, "--best", "3", "the"}, needs("phrases", "--best")},
      {{"phrases", "-d", plain, "--ranked", "the"}, needs("phrases", "--ranked")},
      {{"match", "-d", plain, "--show-class", "t*"}, usage("match", "--show-class needs --ranked")},
      {{"phrases", "-d", plain, "--count", "--best", "2", "the"},
       usage("phrases", "--best cannot go with --count")},
      {{"pack", "--ranks", scowl, plain, dir.File("out.TXT")},
       usage("pack", "--ranks writes classes into a packed OUTPUT; a .txt list carries none")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.front() + " " + c.args[3]);
    const TCliEnd end = RunCli(dir, c.args);
    // Wrong usage exits with 2, whereas a source that cannot be read exits with 1 in the next
    // test.
    EXPECT_EQ(end.exitCode, 2);
    EXPECT_EQ(end.out, "");
    EXPECT_EQ(end.err, c.err);
  }
}

TEST_F(ClassesTest, BadSourcesExitOneAndPackWritesNothing) {
  std::filesystem::create_directory(dir.Path() / "empty");
  const std::string bad = dir.Write("bad.txt", "the 1\nof\n");
  const struct {
    std::string source;
    std::string message;
  } cases[] = {
      {dir.File("missing"), dir.File("missing") + ": no such file or folder"},
      {dir.File("empty"),
       dir.File("empty") + " holds no SCOWL word list (such as english-words.10)"},
      {bad, bad + ":2: expected a word and its count, split by blanks or a tab"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    const TCliEnd search = RunCli(dir, {"anagram", "-d", plain, "--ranks", c.source, "listen"});
    EXPECT_EQ(search.exitCode, 1);
    EXPECT_EQ(search.out, "");
    EXPECT_EQ(search.err, "quorvel-cli: " + c.message + "\n");
    // All cases share this path, so a file left behind by one would fail the following ones too.
    const std::string output = dir.File("never.dic");
    const TCliEnd pack = RunCli(dir, {"pack", "--ranks", c.source, plain, output});
    EXPECT_EQ(pack.exitCode, 1);
    EXPECT_EQ(pack.err, "quorvel-cli: " + c.message + "\n");
    EXPECT_FALSE(std::filesystem::exists(output));
  }
}

TEST(CliClasses, BuiltFullDicCarriesTheClassesThatFrequencyFilesAreCutAt) {
  TTempDir dir;
  const TCliEnd end = RunCli(dir, {"words", "-d", QUORVEL_FULL_DIC, "--ranked", "--show-class"});
  ASSERT_EQ(end.exitCode, 0);
  std::map<int, std::size_t> perClass;
  std::istringstream lines(end.out);
  // Takes the class from the last character of the line, which works only while classes have one
  // digit and no line is empty.
  for (std::string line; std::getline(lines, line);) ++perClass[line.back() - '0'];
  std::size_t words = 0;
  for (std::size_t k = 0; k < kClassCuts.size(); ++k) {
    // The cuts are running totals: the first equals the words of class 1, the second those of
    // classes 1 and 2 together. The sum therefore carries over from one class to the next, and a
    // class without words adds 0.
    words += perClass[static_cast<int>(k + 1)];
    EXPECT_EQ(words, kClassCuts[k]) << "class " << k + 1;
  }
  EXPECT_GT(perClass[8], 0u);
}

}  // namespace
}  // namespace quorvel
