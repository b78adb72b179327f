// Runs the built quorvel-cli as a whole process, in a temporary folder, with
// stdin from /dev/null (so no terminal), and checks its output and exit code.

#include <algorithm>
#include <cctype>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include "engine/packed_entry.h"
#include "tests/support/cli_process.h"
#include "tests/support/test_backend.h"

namespace quorvel {
namespace {

using testing::ReadAll;
using testing::TTempDir;

// How one run ended. A signal is folded into exitCode as 128 plus its number, as shells do, so a
// test that expects 0, 1 or 2 also fails on a crash: SIGSEGV, 11, would show as 139.
struct TResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Where the program runs from and what its standard streams are.
struct TRunOptions {
  std::string program = QUORVEL_CLI_PATH;
  std::string stdinPath = "/dev/null";
  std::string stdoutPath;  // empty: caught in a file and returned
  // RunCli only hands the number on; the test that opened the descriptor keeps it and closes it.
  // -1 stands for unset, because 0 is a valid descriptor.
  int stdoutFd = -1;       // when set, stdout goes there instead
  int stderrFd = -1;       // when set, stderr goes there instead
};

// This and the next two functions change one field and leave the others at their defaults, so that
// a call to RunCli names only what is special about its run.
TRunOptions FromProgram(const std::string& program) {
  TRunOptions options;
  options.program = program;
  return options;
}
TRunOptions WithStdin(const std::string& path) {
  TRunOptions options;
  options.stdinPath = path;
  return options;
}
TRunOptions WithStdout(const std::string& path) {
  TRunOptions options;
  options.stdoutPath = path;
  return options;
}

// Runs the program with `args` in `dir`; stderr, and stdout unless it goes
// elsewhere, are caught in files there.
TResult RunCli(const TTempDir& dir, const std::vector<std::string>& args,
               const TRunOptions& options = {}) {
  testing::TCliStreams streams;
  streams.stdinPath = options.stdinPath;
  streams.stdoutFd = options.stdoutFd;
  streams.stdoutPath = options.stdoutPath;
  streams.stderrFd = options.stderrFd;
  // Wait() blocks until the program ends, and this thread reads nothing meanwhile. A test that
  // passes a pipe or a terminal in stdoutFd or stderrFd must therefore expect output small enough
  // for its buffer, or the program would block on writing and the run would hang.
  const testing::TCliEnd end = testing::TCliProcess(options.program, dir, args, streams).Wait();
  // end.signal is 0 when the program ended by itself, and only then is end.exitCode used.
  return {end.signal != 0 ? 128 + end.signal : end.exitCode, end.out, end.err};
}

// The packed file of `words` (which must be sorted), as the saver writes it.
std::string Packed(const std::vector<std::string>& words) {
  // `previous` starts empty, so the first entry holds its word in full.
  std::string file;
  std::string previous;
  for (const std::string& word : words) {
    // An entry is coded against the word before it: a byte of 0x80 plus the number of leading
    // letters they share, then the rest. "lick", "lock" gives "\x80lick" and "\x81ock", each ended
    // by CR LF. Words out of order would make entries that the saver would not write.
    file += EncodeEntry(previous, word, false, false, false) + "\r\n";
    previous = word;
  }
  return file;
}

// A small dictionary as the loader gets it from plain text: mixed case,
// punctuation, repeats and no order.
const char kPlainText[] =
    "Lick the LOCK; pick, sick!\n"
    "lice lack licks like milk lick\r\n"
    "black-block zebra apple\n";
// The words of kPlainText in lowercase, once each and in order, with "black-block" split in two,
// plus "lace", which that text lacks. Keep the list sorted: Packed needs it, and several tests
// compare output with it line by line.
const std::vector<std::string> kSortedWords{"apple", "black", "block", "lace", "lack",
                                            "lice",  "lick",  "licks", "like", "lock",
                                            "milk",  "pick",  "sick",  "the",  "zebra"};

// The end follows the last line too, and an empty list gives an empty string, which is what the
// program prints when it finds nothing.
std::string Lines(const std::vector<std::string>& lines, const char* end = "\n") {
  std::string text;
  for (const std::string& line : lines) text += line + end;
  return text;
}

TEST(Cli, VariantsListsCapitalsInDictionaryOrder) {
  TTempDir dir;
  // The plain text lacks "lace"; the packed file has it.
  const std::string plain = dir.Write("plain.txt", kPlainText);
  // The same words in the two formats: both must give the same answers, apart from those that
  // "lace" adds.
  const std::string packed = dir.Write("packed.dic", Packed(kSortedWords));
  // A variant has the base word's length and differs from it in one letter. For "lick", "lock"
  // differs in the second letter and is listed; "like" differs in two and "licks" is longer, so
  // neither is, nor is "lick" itself. Finding nothing is no error: "zzzz" expects exit code 0 and
  // no output at all.
  struct {
    std::string file;
    std::string word;
    std::string expected;
  } const cases[] = {
      {plain, "lick", "LACK\nLICE\nLOCK\nPICK\nSICK\n"},
      {plain, "LiCk", "LACK\nLICE\nLOCK\nPICK\nSICK\n"},
      {plain, "lack", "LICK\nLOCK\n"},
      {plain, "zzzz", ""},
      {plain, "lickss", ""},
      {packed, "lick", "LACK\nLICE\nLOCK\nPICK\nSICK\n"},
      {packed, "lice", "LACE\nLICK\nLIKE\n"},
      {packed, "blick", "BLACK\nBLOCK\n"},
      {packed, "q", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file + " " + c.word);
    const TResult result = RunCli(dir, {"variants", "-d", c.file, c.word});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, c.expected);
    EXPECT_EQ(result.err, "");
  }
}

TEST(Cli, MissingDictionaryIsReportedWithExitOne) {
  TTempDir dir;
  // The path is made with dir.File and nothing is written there. Exit code 1 stands for a file
  // that fails; a mistake in the command line gives 2.
  const TResult result = RunCli(dir, {"variants", "-d", dir.File("none.dic"), "lick"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "quorvel-cli: Dictionary file " + dir.File("none.dic") + " not found\n");
}

TEST(Cli, WithoutDictionaryOptionUsesTheConfiguredLargeDictionary) {
  TTempDir dir;
  // The program looks for Dic.ini and Full.Dic in its own folder. Running a copy from the
  // temporary folder lets the test decide what lies there, without touching the folder of the
  // build.
  const std::string program = dir.File("quorvel-cli");
  std::filesystem::copy_file(QUORVEL_CLI_PATH, program);

  // With neither file there, the default is Full.Dic beside the program, and the message gives its
  // full path.
  TResult result = RunCli(dir, {"variants", "lick"}, FromProgram(program));
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.err, "quorvel-cli: Dictionary file " + dir.File("Full.Dic") + " not found\n");
  EXPECT_FALSE(std::filesystem::exists(dir.File("Dic.ini"))) << "a failed lookup wrote Dic.ini";

  // The two dictionaries of this test give different answers for "lick": this one LOCK, the next
  // one LICE. The output thus tells which file was read.
  dir.Write("Full.Dic", Packed({"lick", "lock"}));
  result = RunCli(dir, {"variants", "lick"}, FromProgram(program));
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.out, "LOCK\n");

  // Full.Dic is still there, so LICE shows that the entry in Dic.ini takes precedence over it.
  const std::string other = dir.Write("other.dic", Packed({"lice", "lick"}));
  dir.Write("Dic.ini", "[Files]\nLarge Dictionary=" + other + "\n");
  result = RunCli(dir, {"variants", "lick"}, FromProgram(program));
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.out, "LICE\n");

  // A configured dictionary that is gone is an error that names it. The program does not fall back
  // to Full.Dic, which would answer LOCK here.
  std::filesystem::remove(other);
  result = RunCli(dir, {"variants", "lick"}, FromProgram(program));
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.err, "quorvel-cli: Dictionary file " + other + " not found\n");
}

TEST(Cli, UsageErrorsExitTwoWithTheirMessage) {
  TTempDir dir;
  // A real dictionary, so that where it is given the mistake in the arguments is the only thing
  // wrong with the command.
  const std::string dic = dir.Write("words.txt", "lick lock\n");
  const std::string range = "expected a number from 1 to 255, got ";
  const std::string notInPattern = "not a letter, '?', '*', '@', '#' or a set such as [abc]";
  // Limits are tried one step beyond the edge: 256 characters where 255 are allowed, 65 letters
  // where 64 are, and both 0 and 256 for a number from 1 to 255. Numbers must be plain decimal
  // digits, so "3abc", " 3" and "0x3" are refused rather than read in part, and the message quotes
  // the argument as it was typed.
  struct {
    std::vector<std::string> args;
    std::string message;  // the first line of stderr
  } const cases[] = {
      {{},
       "a command is required: variants, pack, words, ladder, match, anagram, rack, phrases, "
       "contains or check"},
      {{"bogus", "lick"}, "unknown command 'bogus'"},
      {{"--bogus", "variants", "lick"}, "unknown option '--bogus'"},
      {{"variants"}, "WORD is required"},
      {{"ladder", "lick", "lock", "-d", dic, "luck"}, "unexpected argument 'luck'"},
      {{"ladder", "-d", dic, "lick"}, "TO is required"},
      {{"ladder", "-d", dic, "lick", "locks"},
       "ladder: 'lick' and 'locks' differ in length (4 and 5 characters)"},
      {{"ladder", "-d", dic, "", ""}, "ladder: FROM and TO must not be empty"},
      {{"ladder", "-d", dic, std::string(256, 'a'), std::string(256, 'b')},
       "ladder: a word of 256 characters is longer than the 255 a ladder allows"},
      {{"variants", "-d", dic, std::string(256, 'a')},
       "variants: a word of 256 characters is longer than the 255 a search allows"},
      {{"variants", "-d", dic, "lick", std::string(300, 'a')},
       "variants: a word of 300 characters is longer than the 255 a search allows"},
      {{"match", "-d", dic, std::string(256, '?')},
       "match: a word of 256 characters is longer than the 255 a pattern allows"},
      {{"match", "-d", dic}, "PATTERN is required"},
      {{"match", "-d", dic, "l?ck", "l.ck"}, "match: '.' in pattern 'l.ck' is " + notInPattern},
      {{"match", "-d", dic, "caf\xE9"}, "match: '\\xE9' in pattern 'caf\xE9' is " + notInPattern},
      {{"match", "-d", dic, "a b"}, "match: ' ' in pattern 'a b' is " + notInPattern},
      {{"match", "-d", dic, ""}, "match: a pattern must not be empty"},
      {{"match", "-d", dic, "?[ab"},
       "match: the set '[ab' in pattern '?[ab' is not closed with ']'"},
      {{"match", "-d", dic, "[]?"}, "match: the set '[]' in pattern '[]?' holds no letter"},
      {{"match", "-d", dic, "[^a-z]"},
       "match: the set '[^a-z]' in pattern '[^a-z]' holds no letter"},
      {{"match", "-d", dic, "[e-a]"}, "match: the range 'e-a' in pattern '[e-a]' runs backwards"},
      {{"match", "-d", dic, "[a-]"},
       "match: '-' in pattern '[a-]' must stand between two letters of a set"},
      {{"match", "-d", dic, "[a1]"},
       "match: '1' in pattern '[a1]' is not a letter, which a set must hold"},
      {{"match", "-d", dic, "--with", "r?", "*"}, "match: --with: '?' in 'r?' is not a letter"},
      // What no word can answer is said, not left to look like no answer.
      {{"match", "-d", dic, "l?ck", "--with", "k", "--without", "K"},
       "match: 'k' is in both --with and --without, so no word matches"},
      {{"variants", "-d", dic, ""}, "variants: the base word must not be empty"},
      {{"variants", "-d", dic, "lick", ""}, "variants: the base word must not be empty"},
      {{"match", "-d", dic, "--without", "a-e", "*"},
       "match: --without: '-' in 'a-e' is not a letter"},
      {{"anagram", "-d", dic}, "LETTERS is required"},
      {{"anagram", "-d", dic, "lis ten"}, "anagram: ' ' in 'lis ten' is not a letter or '?'"},
      {{"anagram", "-d", dic, "ab", "a*"}, "anagram: '*' in 'a*' is not a letter or '?'"},
      {{"anagram", "-d", dic, ""}, "anagram: the letters must not be empty"},
      {{"anagram", "-d", dic, std::string(256, 'a')},
       "anagram: a word of 256 characters is longer than the 255 a word allows"},
      {{"rack", "-d", dic, "--min", "0", "abc"}, "--min: " + range + "0"},
      {{"rack", "-d", dic, "ab1"}, "rack: '1' in 'ab1' is not a letter or '?'"},
      {{"rack", "-d", dic, "--reuse", "ab?"},
       "rack: '?' in 'ab?' is not a letter (--reuse takes no blanks)"},
      {{"rack", "-d", dic, "--require", "c", "abc"}, "rack: --require needs --reuse"},
      {{"rack", "-d", dic, "--reuse", "--require", "x", "abc"},
       "rack: --require: 'x' is not one of abc"},
      {{"rack", "-d", dic, "--reuse", "--require", "c!", "abc"},
       "rack: --require: '!' in 'c!' is not a letter"},
      {{"phrases", "-d", dic}, "PHRASE is required"},
      {{"phrases", "-d", dic, "--", "-- !"}, "phrases: the phrase has no letters"},
      {{"phrases", "-d", dic, std::string(65, 'a')},
       "phrases: the phrase has 65 letters, more than 64"},
      {{"phrases", "-d", dic, "--with", "cat", "dog"},
       "phrases: the phrase lacks letters of the --with word 'cat'"},
      {{"phrases", "-d", dic, "--with", "c-t", "cat"},
       "phrases: the --with word 'c-t' is not made of letters alone"},
      {{"phrases", "-d", dic, "--words", "1", "--with", "a", "--with", "t", "cat"},
       "phrases: 2 --with words are more than --words 1"},
      {{"phrases", "-d", dic, "--distinct", "--with", "a", "--with", "A", "aab"},
       "phrases: the --with word 'A' is given twice, but --distinct uses a word once"},
      {{"phrases", "-d", dic, "--words", "0", "cat"},
       "--words: expected a number from 1 to 64, got 0"},
      {{"phrases", "-d", dic, "--min-length", "x", "cat"}, "--min-length: " + range + "x"},
      {{"variants", "-ab"},
       "unknown option '-ab'; to pass a word or file name that starts with '-', put '--' before "
       "it: quorvel-cli variants -- -ab"},
      {{"variants", "--bogus", "lick"},
       "unknown option '--bogus'; to pass a word or file name that starts with '-', put '--' "
       "before it: quorvel-cli variants -- --bogus"},
      {{"pack", dic}, "OUTPUT is required"},
      {{"words", "-d", dic, "--first", "1"}, "--first: expected one letter, got '1'"},
      {{"words", "-d", dic, "--last", "ab"}, "--last: expected one letter, got 'ab'"},
      {{"words", "-d", dic, "--min", "-1"}, "--min: " + range + "-1"},
      {{"words", "-d", dic, "--min", "-5"}, "--min: " + range + "-5"},
      {{"words", "-d", dic, "--min", "3abc"}, "--min: " + range + "3abc"},
      {{"words", "-d", dic, "--min", "0"}, "--min: " + range + "0"},
      {{"words", "-d", dic, "--min", "256"}, "--min: " + range + "256"},
      {{"words", "-d", dic, "--min", " 3"}, "--min: " + range + " 3"},
      {{"words", "-d", dic, "--min", "0x3"}, "--min: " + range + "0x3"},
      {{"words", "-d", dic, "--max", "-1"}, "--max: " + range + "-1"},
      {{"words", "-d", dic, "--max", "18446744073709551616"},
       "--max: " + range + "18446744073709551616"},
      {{"words", "-d", dic, "--max=x"}, "--max: " + range + "x"},
      {{"words", "-d", dic, "--max", ""}, "--max: " + range},
      // A reversed range would list nothing; it is a mistake in the command.
      {{"words", "-d", dic, "--first", "z", "--last", "a"},
       "words: the range is reversed: --first z comes after --last a"},
      {{"words", "-d", dic, "--first", "M", "--last", "l"},
       "words: the range is reversed: --first m comes after --last l"},
      {{"words", "-d", dic, "--min", "10", "--max", "5"},
       "words: the range is reversed: --min 10 is more than --max 5"},
      // What CLI11 finds wrong, in the program's words.
      {{"words", "-d", dic, "--first", "a", "--first", "b"}, "--first: given twice"},
      {{"words", "-d", dic, "--min", "1", "--min", "2", "--min", "3"}, "--min: given 3 times"},
      {{"variants", "-d", dic, "--dictionary", dic, "lick"}, "--dictionary: given twice"},
      {{"words", "-d", dic, "--first"}, "--first: expected one letter"},
      {{"words", "-d", dic, "--last="}, "--last: expected one letter"},
      {{"words", "-d", dic, "--max"}, "--max: expected a number from 1 to 255"},
      {{"words", "-d", dic, "--min="}, "--min: expected a number from 1 to 255"},
      {{"variants", "-d"}, "--dictionary: expected a file name"},
      {{"words", "--first", "--min", "3"}, "--first: expected one letter, got '--min'"},
      {{"pack", "--force=yes", dic, "out.dic"}, "--force: takes no value"},
      {{"pack", "-f=no", dic, "out.dic"},
       "unknown option '-=no'; to pass a word or file name that starts with '-', put '--' "
       "before it: quorvel-cli pack -- -=no"},
      {{"words", "-d", dic, "x"}, "unexpected argument 'x'"},
      {{"variants", "-x"},
       "unknown option '-x'; to pass a word or file name that starts with '-', put '--' before "
       "it: quorvel-cli variants -- -x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const TResult result = RunCli(dir, c.args);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.out, "");
    // Only the first line is compared here, without its line end; the second one is checked below.
    EXPECT_EQ(result.err.substr(0, result.err.find('\n')), "quorvel-cli: " + c.message);
    // A mistake in a command's line points to that command's help.
    const std::set<std::string> commands{"variants", "pack", "words",   "ladder",   "match",
                                         "anagram",  "rack", "phrases", "contains", "check"};
    // The help named depends on the first argument alone. {"variants", "-x"} points to "variants
    // --help", but {"--bogus", "variants", "lick"} to the general help, since its first argument
    // is no command. An empty argument list is tested first, because front() needs an element.
    const std::string help = !c.args.empty() && commands.contains(c.args.front())
                                 ? c.args.front() + " --help"
                                 : "--help";
    // The rest of standard error must be exactly this line, so nothing may follow the pointer to
    // the help.
    EXPECT_EQ(result.err.substr(result.err.find('\n') + 1),
              "quorvel-cli: see 'quorvel-cli " + help + "'\n");
  }
}

// A word that starts with '-' is searched for after '--'.
TEST(Cli, WordAfterDoubleDashMayStartWithDash) {
  TTempDir dir;
  const std::string dic = dir.Write("words.txt", "cab lick\n");
  // "-ab" and "cab" have the same length and differ only in the first character, so a dash counts
  // as a character like any other in a base word. Without "--" the same word is an unknown option,
  // as the usage errors above show.
  const TResult result = RunCli(dir, {"variants", "-d", dic, "--", "-ab"});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out, "CAB\n");
}

TEST(Cli, HelpListsCommandsOptionsAndExitCodes) {
  TTempDir dir;
  const TResult result = RunCli(dir, {"--help"});
  EXPECT_EQ(result.exitCode, 0);
  // Only fragments are looked for, so the help may be reworded or laid out anew as long as it
  // still names these commands, options and limits.
  for (const char* text :
       {"variants", "pack", "words", "ladder", "match", "--dictionary", "--force", "--first",
        "--last", "--min", "--max", "--version", "1 to 255", "Exit codes", "0 ", "1 ", "2 "}) {
    EXPECT_NE(result.out.find(text), std::string::npos) << text;
  }
}

TEST(Cli, VersionIsTheBuildsVersion) {
  TTempDir dir;
  const TResult result = RunCli(dir, {"--version"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.out, std::string("quorvel-cli ") + QUORVEL_VERSION + "\n");
  EXPECT_EQ(result.err, "");
}

// Help or a version that cannot be written is lost output like any other.
TEST(Cli, HelpAndVersionThatCannotBeWrittenExitOne) {
  TTempDir dir;
  for (const char* option : {"-h", "--help", "--version"}) {
    SCOPED_TRACE(option);
    // Every write to /dev/full fails with "No space left on device". Text as short as a version
    // may sit in a buffer until the program ends, so the failure may show only when that buffer is
    // flushed, and the exit code must still tell it.
    const TResult result = RunCli(dir, {option}, WithStdout("/dev/full"));
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "quorvel-cli: Cannot write standard output. No space left on device\n");
  }
}

// A command given its dictionary file never opens Dic.ini, so a Dic.ini that
// would block every read (a FIFO without a writer) cannot hang it.
TEST(Cli, CommandsGivenTheirFileNeverOpenDicIni) {
  TTempDir dir;
  // The copy makes the temporary folder the program's own, which is where it would look for
  // Dic.ini. Run from the build's folder, it would not meet the FIFO made below.
  const std::string program = dir.File("quorvel-cli");
  std::filesystem::copy_file(QUORVEL_CLI_PATH, program);
  ASSERT_EQ(mkfifo(dir.File("Dic.ini").c_str(), 0644), 0);
  const std::string dic = dir.Write("words.txt", "lick lock\n");
  struct {
    std::vector<std::string> args;
    std::string out;
  } const cases[] = {
      {{"variants", "-d", dic, "lick"}, "LOCK\n"},
      {{"words", "--dictionary", dic}, "lick\nlock\n"},
      {{"pack", dic, dir.File("out.txt")}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const TResult result = RunCli(dir, c.args, FromProgram(program));
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, c.out);
  }
  // The pack case prints nothing, so its result is checked here, in the file that it wrote.
  EXPECT_EQ(ReadAll(dir.File("out.txt")), "lick\r\nlock\r\n");
}

TEST(Cli, PackWritesWordListOrPackedFileByExtension) {
  TTempDir dir;
  const std::string input = dir.Write("source", kPlainText);
  // The words that the loader finds in kPlainText: the sorted list without "lace".
  std::vector<std::string> loaded = kSortedWords;
  loaded.erase(std::find(loaded.begin(), loaded.end(), "lace"));
  // The output's extension chooses the format. ".txt" in either case gives a word list with CR LF
  // ends; anything else gives a packed file. Only the last extension counts, so "out.txt.bak" is
  // packed. The names are relative and the files turn up in `dir`, since the program runs there.
  struct {
    std::string output;
    std::string expected;
  } const cases[] = {
      {"out.txt", Lines(loaded, "\r\n")},
      {"OUT.TXT", Lines(loaded, "\r\n")},
      {"out.dic", Packed(loaded)},
      {"out.txt.bak", Packed(loaded)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.output);
    const TResult result = RunCli(dir, {"pack", input, c.output});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(ReadAll(dir.File(c.output)), c.expected);
  }
}

TEST(Cli, PackedFileReadsBackLineForLine) {
  TTempDir dir;
  // Reading and saving a packed file must give the same bytes. A word lost, reordered or coded
  // with another count of shared letters would show as a difference.
  const std::string packed = Packed(kSortedWords);
  const std::string input = dir.Write("in.dic", packed);
  const TResult result = RunCli(dir, {"pack", input, "copy.dic"});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(ReadAll(dir.File("copy.dic")), packed);
}

TEST(Cli, PackOverExistingFileNeedsForceWithoutTerminal) {
  TTempDir dir;
  const std::string input = dir.Write("in.txt", "lock lick\n");
  const std::string output = dir.Write("out.txt", "keep me\n");

  // Standard input is /dev/null here, so there is nobody to ask: the program refuses, names the
  // option that would allow it and leaves the old file as it was.
  TResult result = RunCli(dir, {"pack", input, output});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.err.find("--force"), std::string::npos) << result.err;
  EXPECT_EQ(ReadAll(output), "keep me\n");

  // With --force there is neither a question nor a message, and the list comes out sorted.
  result = RunCli(dir, {"pack", "--force", input, output});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(ReadAll(output), "lick\r\nlock\r\n");
}

// A pseudo-terminal whose input already holds what the user typed.
class TTypedTerminal {
 public:
  // `typed` is written to the master side before any program runs. It waits in the terminal until
  // the program opens the slave by Path() and reads it as if it came from a keyboard. A failure
  // throws, which ends the test instead of leaving the program to wait for an answer.
  explicit TTypedTerminal(const std::string& typed) {
    // O_NOCTTY keeps the new terminal from becoming the controlling terminal of the test process.
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    // The slave can be opened only after grantpt and unlockpt, in this order.
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) {
      throw std::runtime_error("no pseudo-terminal");
    }
    if (write(master_, typed.data(), typed.size()) != static_cast<ssize_t>(typed.size())) {
      throw std::runtime_error("cannot type into the pseudo-terminal");
    }
  }
  // Closing the master hangs up the slave, so the object has to live until the program has ended.
  ~TTypedTerminal() { close(master_); }
  TTypedTerminal(const TTypedTerminal&) = delete;
  TTypedTerminal& operator=(const TTypedTerminal&) = delete;

  // ptsname returns a buffer that the next call may overwrite; the conversion to std::string
  // copies it at once.
  std::string Path() const { return ptsname(master_); }

 private:
  int master_ = -1;
};

TEST(Cli, PackOverExistingFileAsksOnATerminal) {
  TTempDir dir;
  const std::string input = dir.Write("in.txt", "lock lick\n");
  const std::string output = dir.Write("out.txt", "keep me\n");

  // The terminal is a temporary, but it lives until the end of the whole statement, and by then
  // RunCli has waited for the program. Its path kept in a variable for a later statement would
  // name a terminal already closed.
  TResult result = RunCli(dir, {"pack", input, output}, WithStdin(TTypedTerminal("n\n").Path()));
  EXPECT_EQ(result.exitCode, 1);
  // The question ends without a line end, because the Enter that the user types moves the cursor.
  // That echo goes to the terminal, not to standard error, so the two messages stand on one line
  // here.
  EXPECT_EQ(result.err,
            "Overwrite " + output + "? [y/N] quorvel-cli: " + output + " was not overwritten\n");
  EXPECT_EQ(ReadAll(output), "keep me\n");

  // After "y" the question is the only text on standard error, and the new list replaces the old
  // file.
  result = RunCli(dir, {"pack", input, output}, WithStdin(TTypedTerminal("y\n").Path()));
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.err, "Overwrite " + output + "? [y/N] ");
  EXPECT_EQ(ReadAll(output), "lick\r\nlock\r\n");
}

TEST(Cli, FileErrorsExitOneWithTheirMessage) {
  TTempDir dir;
  const std::string input = dir.Write("in.txt", "lock lick\n");

  // The folder of the output does not exist. Only the program's prefix and the path are checked,
  // not the words that give the reason.
  TResult result = RunCli(dir, {"pack", input, dir.File("no-such-folder/out.dic")});
  EXPECT_EQ(result.exitCode, 1);
  // rfind with position 0 can match only at the start, so this asks whether the message begins
  // with the prefix.
  EXPECT_EQ(result.err.rfind("quorvel-cli: ", 0), 0u) << result.err;
  EXPECT_NE(result.err.find("no-such-folder/out.dic"), std::string::npos) << result.err;

  // Results that cannot be written are an error, not a silent loss.
  result = RunCli(dir, {"variants", "-d", input, "lick"}, WithStdout("/dev/full"));
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.err.rfind("quorvel-cli: ", 0), 0u) << result.err;
}

// What a file descriptor holds now: read until nothing more comes.
std::string Drain(int fd) {
  std::string got;
  char buffer[4096];
  for (;;) {
    pollfd ready{fd, POLLIN, 0};
    // The timeout of 0 makes this a look, not a wait: when nothing is ready, the function returns
    // what it has. Called after the program has ended it gives the whole output, called earlier
    // only what has come so far. A hangup without data ends the loop too.
    if (poll(&ready, 1, 0) != 1 || !(ready.revents & POLLIN)) return got;
    const ssize_t n = read(fd, buffer, sizeof buffer);
    // 0 is the end of a pipe. A negative result ends the loop as well, so a read error looks like
    // the end of the data.
    if (n <= 0) return got;
    got.append(buffer, static_cast<std::size_t>(n));
  }
}

// A pseudo-terminal in raw mode, so that it passes the bytes as written (no
// CR before LF).
class TRawTerminal {
 public:
  // Both ends are opened here: a program gets the slave as its output, and the test reads from the
  // master what arrived there.
  TRawTerminal() {
    termios mode{};
    if (openpty(&master_, &slave_, nullptr, nullptr, nullptr) != 0 ||
        tcgetattr(slave_, &mode) != 0) {
      throw std::runtime_error("no pseudo-terminal");
    }
    // cfmakeraw only changes the structure in memory; tcsetattr below applies it to the terminal,
    // before any program writes to it.
    cfmakeraw(&mode);
    if (tcsetattr(slave_, TCSANOW, &mode) != 0) throw std::runtime_error("no raw mode");
  }
  ~TRawTerminal() {
    // The slave stays open until here, so the terminal still has an open end when Drain runs after
    // the program has ended. With no slave open, Linux answers reads of the master with an error.
    close(slave_);
    close(master_);
  }
  TRawTerminal(const TRawTerminal&) = delete;
  TRawTerminal& operator=(const TRawTerminal&) = delete;

  // The descriptor still belongs to this object: pass it to a program, but do not close it.
  int Slave() const { return slave_; }
  // What the programs wrote to it so far.
  std::string Drain() const { return ::quorvel::Drain(master_); }

 private:
  int master_ = -1;
  int slave_ = -1;
};

// A packed file made elsewhere can hold any bytes. On a terminal its control
// bytes, which could clear the screen or retitle the window, a lone CSI
// (0x9B) and a right-to-left override show as '?'; into a pipe or a file the
// words go unchanged.
TEST(Cli, ControlBytesOfWordsReachATerminalAsQuestionMarks) {
  TTempDir dir;
  // Some literals are cut in two because a \x escape takes every hexadecimal digit that follows:
  // "\x9b2J" written in one piece would read 9b2 as a single number. The pieces are joined again
  // when compiled.
  const std::string dic =
      dir.Write("odd.dic", Packed({"ab\x07", "ab\t", "ab\x1b[2J", "ab\x1b]0;title\x07", "ab\x7f",
                                   "ab\xc2\x9b"
                                   "2J",
                                   "ab\xc3\xa9",
                                   "ab\x9b"
                                   "2J",
                                   "ab\xe2\x80\xae"
                                   "cba",
                                   "abc"}));
  // The same words in the order of the file, each with its line end and no byte changed.
  const std::string raw =
      "ab\x07\nab\t\nab\x1b[2J\nab\x1b]0;title\x07\nab\x7f\nab\xc2\x9b"
      "2J\n"
      "ab\xc3\xa9\nab\x9b"
      "2J\nab\xe2\x80\xae"
      "cba\nabc\n";
  // One '?' stands for one character, not for one byte: the two bytes C2 9B and the three bytes E2
  // 80 AE each become a single '?'. Only the control character goes, so ESC followed by "[2J"
  // shows as "?[2J", which no terminal obeys. In the second case "abé" is a variant of "abc",
  // since é counts as one letter, and it is shown with É. The words with "2J" are too long to be
  // variants.
  struct {
    std::vector<std::string> args;
    std::string onTerminal;
    std::string elsewhere;
  } const cases[] = {
      // A tab only moves to the next column, and it separates tabbed fields.
      {{"words", "-d", dic},
       "ab?\nab\t\nab?[2J\nab?]0;title?\nab?\nab?2J\nab\xc3\xa9\nab?2J\nab?cba\nabc\n",
       raw},
      // The search's own control bytes show as '?' too; é is one letter.
      {{"variants", "-d", dic, "abc", "ab\x01"},
       "ABC\tAB?\nABC\tAB\t\nABC\tAB?\nABC\tAB\xc3\x89\nAB?\tAB?\nAB?\tAB\t\nAB?\tAB?\n"
       "AB?\tAB\xc3\x89\nAB?\tABC\n",
       "ABC\tAB\x07\nABC\tAB\t\nABC\tAB\x7f\nABC\tAB\xc3\x89\nAB\x01\tAB\x07\nAB\x01\tAB\t\n"
       "AB\x01\tAB\x7f\nAB\x01\tAB\xc3\x89\nAB\x01\tABC\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    // A new terminal for each case, so that nothing left over from the one before is read.
    TRawTerminal terminal;
    TRunOptions toTerminal;
    toTerminal.stdoutFd = terminal.Slave();
    TResult result = RunCli(dir, c.args, toTerminal);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(terminal.Drain(), c.onTerminal);

    // The program's output has to fit into the pipe's buffer, because it is read only after the
    // program has ended. O_CLOEXEC keeps these two descriptors from staying open in the program
    // beside its standard output.
    int pipeEnds[2];
    ASSERT_EQ(pipe2(pipeEnds, O_CLOEXEC), 0);
    TRunOptions toPipe;
    toPipe.stdoutFd = pipeEnds[1];
    result = RunCli(dir, c.args, toPipe);
    close(pipeEnds[1]);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(Drain(pipeEnds[0]), c.elsewhere);
    close(pipeEnds[0]);

    // The third way, with standard output caught in a file, must give the same bytes as the pipe.
    result = RunCli(dir, c.args);
    EXPECT_EQ(result.out, c.elsewhere);
  }
}

// A path or an argument may hold any bytes too, and messages quote them: on a
// terminal their control bytes, lone C1 bytes and bidirectional controls
// show as '?', as a word's do; into a file they go as they are.
TEST(Cli, MessagesReachATerminalWithControlBytesAsQuestionMarks) {
  TTempDir dir;
  const std::string dic = dir.Write("small.txt", "lick lock\n");
  // The name holds a sequence that would set a terminal's title. No such file is made, so the
  // message about the missing dictionary has to quote it.
  const std::string titled = dir.File("\x1b]0;owned\x07.dic");
  // `onTerminal` is the first line of the message as a terminal gets it; `elsewhere` is the whole
  // of standard error in a file, or empty where that is not compared. The count of 6 characters in
  // the ladder message is taken from the word as given: a, b, ESC, [, 2 and J.
  const struct {
    std::vector<std::string> args;
    std::string onTerminal;
    std::string elsewhere;
  } cases[] = {
      {{"variants", "-d", titled, "lick"},
       "quorvel-cli: Dictionary file " + dir.File("?]0;owned?.dic") + " not found\n",
       "quorvel-cli: Dictionary file " + titled + " not found\n"},
      {{"ladder", "-d", dic, "ab\x1b[2J", "abc"},
       "quorvel-cli: ladder: 'ab?[2J' and 'abc' differ in length (6 and 3 characters)\n",
       "quorvel-cli: ladder: 'ab\x1b[2J' and 'abc' differ in length (6 and 3 characters)\n"
       "quorvel-cli: see 'quorvel-cli ladder --help'\n"},
      {{"anagram", "-d", dic,
        "ab\x9b"
        "2J"},
       "quorvel-cli: anagram: '\\x9B' in 'ab?2J' is not a letter or '?'\n",
       ""},
      {{"match", "-d", dic,
        "ab\xe2\x80\xae"
        "dc"},
       "quorvel-cli: match: '\\xE2' in pattern 'ab?dc' is not a letter, '?', '*', '@', '#' or a "
       "set "
       "such as [abc]\n",
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    TRawTerminal terminal;
    TRunOptions toTerminal;
    toTerminal.stderrFd = terminal.Slave();
    TResult result = RunCli(dir, c.args, toTerminal);
    EXPECT_NE(result.exitCode, 0);
    const std::string shown = terminal.Drain();
    // find gives the position of the line end and the + 1 keeps it. Output without a line end
    // gives npos + 1, which is 0, and so an empty string that fails the comparison.
    EXPECT_EQ(shown.substr(0, shown.find('\n') + 1), c.onTerminal);
    result = RunCli(dir, c.args);
    if (!c.elsewhere.empty()) {
      EXPECT_EQ(result.err, c.elsewhere);
    }
  }
}

TEST(Cli, WordsWalksTheRange) {
  TTempDir dir;
  // Longer than the 255 that --min and --max accept. It shows that a list may hold such words,
  // that --min 255 still finds this one, and that without --max there is no upper limit.
  const std::string longWord(300, 'x');
  const std::string dic = dir.Write("words.txt", std::string(kPlainText) + longWord + "\n");
  // --first and --last take either case and include both letters: from l to M, "milk" is listed
  // but "pick" is not. Lengths are included too, and zeros before a number change nothing. --first
  // s with --max 3 leaves only "the", since "sick" has four letters.
  struct {
    std::vector<std::string> options;
    std::vector<std::string> expected;
  } const cases[] = {
      {{},
       {"apple", "black", "block", "lack", "lice", "lick", "licks", "like", "lock", "milk", "pick",
        "sick", "the", longWord, "zebra"}},
      {{"--first", "l", "--last", "M"}, {"lack", "lice", "lick", "licks", "like", "lock", "milk"}},
      {{"--min", "5"}, {"apple", "black", "block", "licks", longWord, "zebra"}},
      {{"--min", "4", "--max", "4"},
       {"lack", "lice", "lick", "like", "lock", "milk", "pick", "sick"}},
      {{"--first", "s", "--max", "3"}, {"the"}},
      {{"--min", "255"}, {longWord}},
      {{"--min", "5", "--max", "255"}, {"apple", "black", "block", "licks", "zebra"}},
      {{"--min", "004", "--max", "04"},
       {"lack", "lice", "lick", "like", "lock", "milk", "pick", "sick"}},
      {{"--first", "M", "--last", "m"}, {"milk"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args{"words", "-d", dic};
    args.insert(args.end(), c.options.begin(), c.options.end());
    SCOPED_TRACE(::testing::PrintToString(c.options));
    const TResult result = RunCli(dir, args);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, Lines(c.expected));
  }
}

// Several base words, given or read from standard input, give lines of the
// base word in capitals, a tab and one variant; one base word as an argument
// gives the variants alone.
TEST(Cli, VariantsOfSeveralWordsAreTabbed) {
  TTempDir dir;
  const std::string dic = dir.Write("packed.dic", Packed(kSortedWords));
  // One list with the oddities of real ones: CR LF ends, an empty line, a line of blanks alone, a
  // word without variants, a word in capitals and a last line without an end. The empty and blank
  // lines give no output, and the last word is still answered.
  const std::string input = dir.Write("in.txt", "lack\r\n\n  \t\nZZZZ\nlice\r\nLICE");
  // Blanks around a word, as a pasted or hand-written list often has them.
  const std::string blanks = dir.Write("blanks.txt", " lick \r\n\t lock\t\n");
  const std::string empty = dir.Write("empty.txt", "");
  const std::string one = dir.Write("one.txt", "lock\n");
  // "-" stands for the words of standard input at its place among the arguments, so "black", "-"
  // answers "black" first. Its answers have the tabbed form even if it brings a single word. A
  // word given twice is answered twice, and one without variants adds no line. In the last case
  // standard input has a word too, but nothing asks for it, so it plays no part.
  struct {
    std::vector<std::string> words;
    std::string stdinPath;
    std::string expected;
  } const cases[] = {
      {{"lack", "zzzz", "lice"},
       "/dev/null",
       "LACK\tLACE\nLACK\tLICK\nLACK\tLOCK\nLICE\tLACE\nLICE\tLICK\nLICE\tLIKE\n"},
      {{"lick", "lick"},
       "/dev/null",
       "LICK\tLACK\nLICK\tLICE\nLICK\tLOCK\nLICK\tPICK\nLICK\tSICK\n"
       "LICK\tLACK\nLICK\tLICE\nLICK\tLOCK\nLICK\tPICK\nLICK\tSICK\n"},
      {{"-"},
       input,
       "LACK\tLACE\nLACK\tLICK\nLACK\tLOCK\nLICE\tLACE\nLICE\tLICK\nLICE\tLIKE\n"
       "LICE\tLACE\nLICE\tLICK\nLICE\tLIKE\n"},
      {{"-"}, one, "LOCK\tLACK\nLOCK\tLICK\n"},
      {{"-"},
       blanks,
       "LICK\tLACK\nLICK\tLICE\nLICK\tLOCK\nLICK\tPICK\nLICK\tSICK\n"
       "LOCK\tLACK\nLOCK\tLICK\n"},
      {{"black", "-"}, one, "BLACK\tBLOCK\nLOCK\tLACK\nLOCK\tLICK\n"},
      {{"-"}, empty, ""},
      {{"lock"}, one, "LACK\nLICK\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.words));
    std::vector<std::string> args{"variants", "-d", dic};
    args.insert(args.end(), c.words.begin(), c.words.end());
    TRunOptions options = WithStdin(c.stdinPath);
    const TResult result = RunCli(dir, args, options);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, c.expected);
  }
}

// Standard input is read and answered a batch at a time; what comes out
// is the same, line for line, as the answers to the words one by one.
TEST(Cli, VariantsOfManyWordsComeOutInOrderAcrossBatches) {
  TTempDir dir;
  const std::string dic = dir.Write("packed.dic", Packed(kSortedWords));
  // Each pair is a line of input and what that line adds to the output. " LICE\r" must lose its
  // blank and its CR, and an empty line must add nothing, wherever a batch happens to be cut.
  const struct {
    const char* line;
    const char* answer;
  } bases[] = {
      {"lack", "LACK\tLACE\nLACK\tLICK\nLACK\tLOCK\n"},
      {"zzzz", ""},
      {" LICE\r", "LICE\tLACE\nLICE\tLICK\nLICE\tLIKE\n"},
      {"", ""},
      {"lock", "LOCK\tLACK\nLOCK\tLICK\n"},
      {"black", "BLACK\tBLOCK\n"},
  };
  // `expected` starts with the answer to "block" and gets the one to "lock" at its end, because
  // these two arguments stand before and after "-". The lines of the input come between them.
  std::string input, expected = "BLOCK\tBLACK\n";
  for (int i = 0; i < 120000; ++i) {  // about 600 kB, some batches
    const auto& base = bases[(i * 7 + i / 5) % std::size(bases)];
    input += std::string(base.line) + "\n";
    expected += base.answer;
  }
  expected += "LOCK\tLACK\nLOCK\tLICK\n";
  const TResult result = RunCli(dir, {"variants", "-d", dic, "block", "-", "lock"},
                                WithStdin(dir.Write("in.txt", input)));
  EXPECT_EQ(result.exitCode, 0) << result.err;
  // EXPECT_TRUE on purpose: EXPECT_EQ would print both texts, which are far too long to read,
  // where the two sizes are enough.
  EXPECT_TRUE(result.out == expected) << result.out.size() << " bytes, not " << expected.size();
}

// The first answers come out while standard input is still open.
TEST(Cli, VariantsAnswersTheFirstWordsBeforeTheInputEnds) {
  TTempDir dir;
  const std::string dic = dir.Write("packed.dic", Packed(kSortedWords));
  int in[2], out[2];
  ASSERT_EQ(pipe2(in, O_CLOEXEC), 0);
  ASSERT_EQ(pipe2(out, O_CLOEXEC), 0);
  testing::TCliStreams streams;
  streams.stdinFd = in[0];
  streams.stdoutFd = out[1];
  testing::TCliProcess cli(QUORVEL_CLI_PATH, dir, {"variants", "-d", dic, "-"}, streams);
  // The program has its own copies of these two ends. If the test kept out[1] open, its reads from
  // out[0] would never meet the end of the output, and the reader thread below would not finish.
  close(in[0]);
  close(out[1]);
  std::string lines;
  // Far more than a pipe holds by default, so the writer can finish only if the program keeps
  // reading, and it can keep reading only if somebody takes its answers.
  for (int i = 0; i < 100000; ++i) lines += "lock\n";  // 500 kB
  // Written from a thread of its own: the program answers while it reads,
  // and waits when its output pipe is full.
  std::thread writer([&] {
    // On a blocking pipe write returns only when all of it has been taken or an error occurs, so
    // the full size is expected from one call.
    EXPECT_EQ(write(in[1], lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
  });
  std::string got;
  // A limit in time, so that a program that answers only at the end of its input fails this test
  // instead of hanging it.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (got.size() < 12 && std::chrono::steady_clock::now() < deadline) {
    pollfd ready{out[0], POLLIN, 100};
    // The wait of 100 ms at most brings the loop back to its deadline while no output comes. Drain
    // then takes what is ready without waiting.
    if (poll(&ready, 1, 100) == 1) got += Drain(out[0]);
  }
  // in[1] is closed only further down, so these answers were given while the input was still open.
  EXPECT_EQ(got.substr(0, 20), "LOCK\tLACK\nLOCK\tLICK\n");
  // Read to the end, so that the program never waits on a full pipe.
  std::thread reader([&] {
    char buffer[65536];
    // read returns 0 once the program has ended, as nobody else holds the writing end. What is
    // read is thrown away: this loop only keeps the pipe from filling up.
    while (read(out[0], buffer, sizeof buffer) > 0) {
    }
  });
  // The order matters. The writer must be done before its descriptor is closed; closing it gives
  // the program the end of its input; only then can the program end and Wait() return. The reader
  // runs until that moment, so it is joined afterwards, and out[0] is closed when nobody uses it
  // any more.
  writer.join();
  close(in[1]);
  const testing::TCliEnd end = cli.Wait();
  reader.join();
  close(out[0]);
  EXPECT_EQ(end.exitCode, 0) << end.err;
}

// A base word too long for a search ends the run with a usage error; the
// words before it have had their answers.
TEST(Cli, VariantsStopsAtABaseWordTooLongForASearch) {
  TTempDir dir;
  const std::string dic = dir.Write("packed.dic", Packed(kSortedWords));
  // "lock" stands before the word of 256 characters and is answered; "lack" stands after it and is
  // not, because the run ends there. As an argument, such a word is refused in the same words, but
  // before any output.
  const std::string input = dir.Write("in.txt", "lock\n" + std::string(256, 'x') + "\nlack\n");
  const TResult result = RunCli(dir, {"variants", "-d", dic, "-"}, WithStdin(input));
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_EQ(result.out, "LOCK\tLACK\nLOCK\tLICK\n");
  EXPECT_EQ(result.err,
            "quorvel-cli: variants: a word of 256 characters is longer than the 255 a search "
            "allows\nquorvel-cli: see 'quorvel-cli variants --help'\n");
}

TEST(Cli, VariantsFromUnreadableStandardInputExitOne) {
  TTempDir dir;
  const std::string dic = dir.Write("packed.dic", Packed(kSortedWords));
  // A folder can be opened for reading, but reading from it fails, so this tests an error in the
  // middle of reading rather than on opening.
  const TResult result = RunCli(dir, {"variants", "-d", dic, "-"}, WithStdin(dir.Dir()));
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "quorvel-cli: Cannot read standard input. Is a directory\n");
}

TEST(Cli, LadderPrintsTheShortestOrSaysThereIsNone) {
  TTempDir dir;
  const std::string dic = dir.Write("words.txt", "cag cat cog cot dat dog dot lick\n");
  // FROM and TO need not be in the dictionary, only the words between them: "xat" and "dox" are
  // not, yet "dat" and "dot" join them. Of several ladders of the same length the output fixes
  // one: from "cat" to "dog" the way over "cot" is as short, but the one over "cag" is expected. A
  // word to itself is a ladder of one line. "lick" and "dock" would need "lock" or "dick" between
  // them, and this list has neither.
  struct {
    std::string from;
    std::string to;
    int exitCode;
    std::string out;
    std::string err;
  } const cases[] = {
      {"cat", "dog", 0, "CAT\nCAG\nCOG\nDOG\n", ""},
      {"Xat", "DOX", 0, "XAT\nDAT\nDOT\nDOX\n", ""},
      {"cat", "CAT", 0, "CAT\n", ""},
      {"cat", "cut", 0, "CAT\nCUT\n", ""},
      {"lick", "lock", 0, "LICK\nLOCK\n", ""},
      {"lick", "dock", 1, "", "quorvel-cli: no ladder from lick to dock\n"},
      {"abc", "xyz", 1, "", "quorvel-cli: no ladder from abc to xyz\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.from + " " + c.to);
    const TResult result = RunCli(dir, {"ladder", "-d", dic, c.from, c.to});
    EXPECT_EQ(result.exitCode, c.exitCode);
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(result.err, c.err);
  }
}

TEST(Cli, MatchListsTheWordsOfEachPattern) {
  TTempDir dir;
  const std::string dic = dir.Write("words.txt", kPlainText);
  // One pattern prints its words alone. With several, each line begins with its pattern in
  // capitals and a tab, and a pattern without matches, such as "q", adds no line. Finding nothing
  // still gives exit code 0.
  struct {
    std::vector<std::string> patterns;
    std::string expected;
  } const cases[] = {
      {{"l?ck"}, "LACK\nLICK\nLOCK\n"},
      {{"*ICK"}, "LICK\nPICK\nSICK\n"},
      {{"l*"}, "LACK\nLICE\nLICK\nLICKS\nLIKE\nLOCK\n"},
      {{"x*"}, ""},
      {{"*ck", "z?bra", "q"},
       "*CK\tBLACK\n*CK\tBLOCK\n*CK\tLACK\n*CK\tLICK\n*CK\tLOCK\n"
       "*CK\tPICK\n*CK\tSICK\nZ?BRA\tZEBRA\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.patterns));
    std::vector<std::string> args{"match", "-d", dic};
    args.insert(args.end(), c.patterns.begin(), c.patterns.end());
    const TResult result = RunCli(dir, args);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, c.expected);
  }
}

// A packed file made elsewhere may hold words of any bytes; '?' and '*'
// stand for the letters a to z alone.
TEST(Cli, MatchWildcardsTakeNoDigitBlankControlOrHighByte) {
  TTempDir dir;
  // Besides "abc", each word has one character outside a to z: a blank, a digit, a control byte or
  // a high byte. If '?' took any byte, "a?c" would list "a1c" too; if '*' did, "*" would list all
  // seven words.
  const std::string dic = dir.Write("odd.dic", Packed({"a c", "a1c",
                                                       "a\x1A"
                                                       "c",
                                                       "a\x80"
                                                       "c",
                                                       "a\xE9"
                                                       "c",
                                                       "abc", "abc1"}));
  for (const char* pattern : {"a?c", "*", "a*", "*c", "?b?", "[a-z]*", "@*", "*#"}) {
    const TResult result = RunCli(dir, {"match", "-d", dic, pattern});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "ABC\n") << pattern;
  }
}

TEST(Cli, LetterToolsPrintCapitalsAndTabbedLines) {
  TTempDir dir;
  const std::string dic = dir.Write("words.txt", kPlainText);
  // rack lists longer words first and uses each letter once, with '?' for any one letter; with
  // --reuse a letter may serve again. Letters that make no word, such as "ab" beside "ehtlik", add
  // no line. phrases joins its arguments and ignores blanks, so "thelick" and "the", "lick" answer
  // alike. Words named by --with need not be in the dictionary: E, H and T are not, yet they
  // appear in the last case.
  struct {
    std::vector<std::string> args;
    std::string expected;
  } const cases[] = {
      {{"anagram", "kcil"}, "LICK\n"},
      {{"anagram", "ICEL"}, "LICE\n"},
      {{"anagram", "l?ck"}, "LACK\nLICK\nLOCK\n"},
      {{"anagram", "l?ck", "zz"}, "L?CK\tLACK\nL?CK\tLICK\nL?CK\tLOCK\n"},
      {{"rack", "kcilsx"}, "LICKS\nLICK\nSICK\n"},
      {{"rack", "--min", "5", "kcilsx"}, "LICKS\n"},
      {{"rack", "--min", "1", "kcil?"}, "LICKS\nLACK\nLICE\nLICK\nLIKE\nLOCK\nMILK\nPICK\nSICK\n"},
      {{"rack", "--reuse", "--require", "k", "cilk"}, "LICK\n"},
      {{"rack", "--reuse", "ehtlik", "ab"}, "EHTLIK\tLIKE\nEHTLIK\tTHE\n"},
      {{"phrases", "thelick"}, "LICK THE\n"},
      {{"phrases", "the", "lick"}, "LICK THE\n"},
      {{"phrases", "--with", "LIKE", "the lick"}, ""},
      {{"phrases", "--with", "the", "the lick"}, "LICK THE\n"},
      {{"phrases", "--count", "the", "lick"}, "2 words: 1\ntotal: 1\n"},
      {{"phrases", "--count", "zzz"}, "total: 0\n"},
      {{"phrases", "--count", "--with", "lick", "the", "lick"}, "2 words: 1\ntotal: 1\n"},
      {{"phrases", "--with", "e", "--with", "h", "--with", "t", "lick the"}, "E H LICK T\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    // The command comes first in `args` and "-d" right after it, since it is an option of the
    // command; the case's other arguments follow in their order.
    std::vector<std::string> args{c.args.front(), "-d", dic};
    args.insert(args.end(), c.args.begin() + 1, c.args.end());
    const TResult result = RunCli(dir, args);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, c.expected);
  }
}

// phrases may print millions of lines; a reader that stops early ends it
// quietly, and a full disk is an error.
TEST(Cli, PhrasesStopQuietlyWhenTheReaderLeaves) {
  TTempDir dir;
  // Every word of one or two letters: 46,206,736 lines for 16 letters.
  std::vector<std::string> words;
  // 26 words of one letter and 676 of two, made in sorted order: "a", "aa" to "az", then "b".
  // Packed relies on that order.
  for (char a = 'a'; a <= 'z'; ++a) {
    words.emplace_back(1, a);
    for (char b = 'a'; b <= 'z'; ++b) words.push_back(std::string{a, b});
  }
  const std::string dic = dir.Write("short.dic", Packed(words));
  const std::string script =
      dir.Write("head.sh", std::string(QUORVEL_CLI_PATH) + " phrases -d " + dic +
                               " abcdefghijklmnop 2>" + dir.File("err") + " | head -n 3\n");
  FILE* pipe = ::popen(("sh " + script).c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string out;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
  // The status is that of the pipeline's last command, head, so it says nothing about quorvel-cli.
  // That the search ended quietly is shown by its file of errors, which must be empty.
  EXPECT_EQ(::pclose(pipe), 0);
  EXPECT_EQ(out,
            "A B C D E F G H I J K L M N O P\n"
            "A B C D E F G H I J K L M N OP\n"
            "A B C D E F G H I J K L M N PO\n");
  EXPECT_EQ(ReadAll(dir.File("err")), "");
  // The other way to lose output: a full device is reported and gives exit code 1, unlike a reader
  // that leaves.
  const TResult full = RunCli(dir, {"phrases", "-d", dic, "abcdefghij"}, WithStdout("/dev/full"));
  EXPECT_EQ(full.exitCode, 1);
  EXPECT_NE(full.err.find("Cannot write standard output"), std::string::npos) << full.err;
}

// FNV-1a, 64 bits: enough to tell two outputs apart.
std::uint64_t Fnv1a(std::string_view text) {
  // The start value of the algorithm, and therefore the hash of an empty text: the case below that
  // expects 0 lines has this very number.
  std::uint64_t hash = 0xcbf29ce484222325u;
  for (const char c : text) {
    // char may be signed. Without the cast, a byte above 0x7F would be widened to a negative
    // number and change the upper bits of the hash as well.
    hash ^= static_cast<unsigned char>(c);
    // The product overflows by design: unsigned arithmetic keeps the lower 64 bits, which is what
    // the algorithm asks for.
    hash *= 0x100000001b3u;
  }
  return hash;
}

// The walk that prints each line as it finds it gives the lines of the
// search that made every state first, byte for byte: the outputs below are
// that search's on Full.Dic (their line counts and FNV-1a hashes), and
// those of the new options are its lines filtered.
TEST(Cli, PhrasesPrintTheLinesOfBefore) {
  TTempDir dir;
  // The hash covers each byte, so lines in another order fail as well as lines added or lost. The
  // numbers belong to the words of Full.Dic: a change to that dictionary can change them without
  // any fault in the search. --count prints only its totals, which is why those cases have few
  // lines.
  struct {
    std::vector<std::string> args;
    std::size_t lines;
    std::uint64_t hash;
  } const cases[] = {
      {{"christmas", "eve"}, 2240517, 0xc50c495700a7a225u},
      {{"--words", "3", "--min-length", "3", "christmas", "eve"}, 17082, 0x52383f36646ab60fu},
      {{"--words", "3", "quorvel", "puzzle"}, 17, 0x2a0457273efa1307u},
      {{"--distinct", "word", "ladder"}, 15874, 0xdd491d8f403e62b5u},
      {{"--with", "drow", "word", "ladder"}, 243, 0x4dd520b8aed4a105u},
      {{"--words", "2", "--min-length", "4", "eleven", "plus", "two"}, 8, 0xb420abf074be22a5u},
      {{"--words", "3", "--min-length", "3", "william", "shakespeare"}, 33678, 0x32d9fe16386213ffu},
      {{"--min-length", "4", "--words", "3", "tom", "marvolo", "riddle"},
       1321,
       0x5a154793ab1b3cdfu},
      {{"--distinct", "--min-length", "3", "--words", "4", "eleven", "plus", "two"},
       17357,
       0xf60a6f748c72c7c2u},
      {{"dormitory"}, 7365, 0x705ee0105864f468u},
      {{"--words", "3", "--with", "dog", "dog", "god", "cat"}, 37, 0x6745d0027c300b91u},
      {{"--with", "e", "--with", "h", "--with", "t", "lick", "the"}, 13, 0x6562e1253adaa4bfu},
      {{"--distinct", "a", "a", "a", "a"}, 0, 0xcbf29ce484222325u},
      {{"--min-length", "2", "--distinct", "--with", "zit", "--with", "q", "listen", "quiz"},
       53,
       0x6f2e9e295b3b3f65u},
      {{"--words", "1", "Parliament"}, 1, 0xd9f9a3551beccac0u},
      {{"--min-length", "4", "--words", "4", "the", "quick", "brown", "fox"},
       19,
       0x1264f52978469c62u},
      {{"--count", "christmas", "eve"}, 12, 0xada79547f66c0596u},
      {{"--count", "--words", "3", "--min-length", "3", "william", "shakespeare"},
       3,
       0x445f3068c3730410u},
      {{"--count", "--distinct", "word", "ladder"}, 8, 0x985c82f418781e6du},
      {{"--count", "--with", "drow", "--words", "4", "word", "ladder"}, 4, 0x394362ecbca42081u},
      {{"--count", "--min-length", "2", "quorvel", "puzzle"}, 5, 0x7cafd9cd1685364eu},
      {{"--count", "dormitory"}, 10, 0x9a8df20ed915fe67u},
      {{"--count", "--distinct", "--min-length", "2", "--with", "ox", "the", "quick", "brown",
        "fox"},
       7,
       0x12f11069b32be36bu},
      {{"--limit", "3", "christmas", "eve"}, 3, 0xeca3742d87d0070fu},
      {{"--max-length", "4", "christmas", "eve"}, 1805824, 0xc36c43bded5966fbu},
      {{"--max-length", "3", "--words", "5", "dormitory"}, 3396, 0x5bbebfb40c001901u},
      {{"--limit", "1000", "--max-length", "4", "christmas", "eve"}, 1000, 0x3bde73ff6cb4cb1du},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    std::vector<std::string> args{"phrases", "-d", QUORVEL_FULL_DIC};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const TResult result = RunCli(dir, args);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");
    // The count is compared beside the hash because it says more when a case fails: a different
    // count means lines lost or added, while the same count with another hash means changed or
    // reordered lines.
    EXPECT_EQ(static_cast<std::size_t>(std::count(result.out.begin(), result.out.end(), '\n')),
              c.lines);
    EXPECT_EQ(Fnv1a(result.out), c.hash);
  }
}

// A long phrase has more lines than any machine could list, and made every
// state of its letters before the first; now the first line comes at once,
// in little memory, and the reader's leaving ends the search.
TEST(Cli, PhrasesOfALongPhraseStartAtOnceInLittleMemory) {
  TTempDir dir;
  // 36 letters.
  const std::string phrase = "the quick brown fox jumps over the lazy dogs";
#if defined(__SANITIZE_ADDRESS__)
  // AddressSanitizer reserves terabytes of address space: the peak of
  // resident memory is checked below instead.
  const std::string limit;
#else
  // ulimit -v counts KiB of address space and holds for the programs that this shell starts. A
  // search that needs more than about 293 MiB fails to get memory and cannot give its first line.
  const std::string limit = "ulimit -v 300000; ";
#endif
  // Each string ends with a blank, because it is put into the shell command just before the quoted
  // phrase.
  for (const std::string options : {"", "--min-length 3 ", "--distinct --min-length 2 "}) {
    SCOPED_TRACE(options);
    const std::string script = dir.Write(
        "head.sh", limit + std::string(QUORVEL_CLI_PATH) + " phrases -d " + QUORVEL_FULL_DIC + " " +
                       options + "'" + phrase + "' 2>" + dir.File("err") + " | head -n 1\n");
    // The steady clock does not jump when the system's time is set. The measured time includes the
    // start of the shell and the loading of Full.Dic.
    const auto start = std::chrono::steady_clock::now();
    FILE* pipe = ::popen(("sh " + script).c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
    EXPECT_EQ(::pclose(pipe), 0);
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start);
    EXPECT_LT(seconds.count(), 5.0);
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    EXPECT_EQ(ReadAll(dir.File("err")), "");
    // Without options the first line is the one that uses each of the 36 letters as a word of its
    // own. For the other two runs only the number of lines is checked.
    if (options.empty()) {
      EXPECT_EQ(out, "A B C D E E E F G H H I J K L M N O O O O P Q R R S S T T U U V W X Y Z\n");
    }
  }
  // RUSAGE_CHILDREN covers the children that have ended and been waited for, with those of tests
  // run earlier in the same process. ru_maxrss is the peak of the largest single one, not their
  // sum. Linux gives it in KiB, so the limit is 400 MiB.
  rusage children{};
  ::getrusage(RUSAGE_CHILDREN, &children);
  EXPECT_LT(children.ru_maxrss, 400 * 1024) << "KiB at the peak";
}

// --limit ends a listing that would not end, and --count of a long phrase
// answers in bounded memory.
TEST(Cli, PhrasesLimitAndLongCounts) {
  TTempDir dir;
  // The two lines expected use up all 36 letters with words of 4 and 5 letters: 4+4+5+5+5+4+4+5
  // for the first. The search has to stop after the second line, as the full list would be far too
  // long to wait for.
  const TResult limited =
      RunCli(dir, {"phrases", "-d", QUORVEL_FULL_DIC, "--limit", "2", "--min-length", "4",
                   "--max-length", "5", "the quick brown fox jumps over the lazy dogs"});
  EXPECT_EQ(limited.exitCode, 0) << limited.err;
  EXPECT_EQ(limited.out,
            "ABED CEES FIGHT JORUM KLUTZ ONYX QOPH VROWS\n"
            "ABED CEES FIGHT JORUM KLUTZ ONYX QOPHS VROW\n");
  const TResult counted = RunCli(dir, {"phrases", "-d", QUORVEL_FULL_DIC, "--count", "--words", "3",
                                       "--min-length", "5", "the quick brown fox jumps"});
  EXPECT_EQ(counted.exitCode, 0) << counted.err;
  // The number itself is not checked, only that the count finishes and prints its last line.
  EXPECT_NE(counted.out.find("total: "), std::string::npos);
  EXPECT_EQ(counted.err, "");  // no progress into a pipe or file
  // Both mistakes are found before any search: a limit of 0 is out of range, and no word can have
  // at most 2 letters and at least 3. Part of the message is enough here.
  for (const auto& [args, error] : std::vector<std::pair<std::vector<std::string>, std::string>>{
           {{"--limit", "0", "cat"}, "--limit"},
           {{"--max-length", "2", "--min-length", "3", "cat"},
            "phrases: --max-length 2 is less than --min-length 3"}}) {
    std::vector<std::string> all{"phrases", "-d", QUORVEL_FULL_DIC};
    all.insert(all.end(), args.begin(), args.end());
    const TResult refused = RunCli(dir, all);
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_NE(refused.err.find(error), std::string::npos) << refused.err;
  }
}

// The variants of "lick" in the word list, found without the dictionary
// code: the lines written in lowercase a to z alone, kept once.
std::string LickVariantsOf(const std::string& wordList) {
  // A set keeps each word once and in sorted order, the order in which the program lists its
  // variants.
  std::set<std::string> found;
  std::istringstream lines(wordList);
  for (std::string word; std::getline(lines, word);) {
    // getline removes only the LF, so in a list with CR LF ends the CR would count as a fifth
    // character and the word would be passed over.
    if (!word.empty() && word.back() == '\r') word.pop_back();
    if (word.size() != 4) continue;
    if (!std::all_of(word.begin(), word.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
      continue;
    const std::string base = "lick";
    int differences = 0;
    // Adds 1 for each place where the letters differ. "lock" differs in one place and is kept;
    // "like" differs in two; "lick" itself gives 0 and is left out, since a word is not its own
    // variant.
    for (int i = 0; i < 4; ++i) differences += word[i] != base[i];
    if (differences == 1) found.insert(word);
  }
  std::string expected;
  for (const std::string& w : found) {
    // Plain arithmetic is enough for the capitals, because the filter above let only a to z
    // through.
    for (const char c : w) expected.push_back(static_cast<char>(c - 'a' + 'A'));
    expected.push_back('\n');
  }
  return expected;
}

// Full.Dic takes only the list's lines in lowercase letters, so the proper
// noun "Vick" is not a variant of "lick".
TEST(Cli, BuiltFullDicAnswersLickLikeTheWordList) {
  TTempDir dir;
  const std::string expected = LickVariantsOf(ReadAll(QUORVEL_WORD_LIST));
  for (const char* word : {"LICE\n", "LOCK\n", "PICK\n"}) {
    // A check of the test itself: with a word list that is missing or empty, `expected` would be
    // empty too, and an empty answer from the program would pass.
    ASSERT_NE(expected.find(word), std::string::npos) << word;
  }
  const TResult result = RunCli(dir, {"variants", "-d", QUORVEL_FULL_DIC, "lick"});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out, expected);
  EXPECT_EQ(result.out.find("VICK"), std::string::npos);
}

TEST(Cli, CheckReportsEachFaultWithItsLine) {
  TTempDir dir;
  const std::string sound = dir.Write("sound.dic", Packed({"lice", "lick", "lock"}));
  TResult result = RunCli(dir, {"check", sound});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out, sound + ": a sound packed dictionary of 3 words\n");

  // The first word shares letters with none, then 24 repeats.
  std::string broken = "\x82lick\r\n";
  // 0x84 says that the entry shares four letters with the word before and adds nothing, so each of
  // these lines is "lick" again. With the first entry, which claims two shared letters where no
  // word precedes it, that makes 25 faults.
  for (int i = 0; i < 24; ++i) broken += "\x84\r\n";
  const std::string brokenPath = dir.Write("broken.dic", broken);
  result = RunCli(dir, {"check", brokenPath});
  EXPECT_EQ(result.exitCode, 1);
  // The faults are read from standard output: they are the answer to the command, even though the
  // exit code is 1.
  const std::vector<std::string> lines = [&] {
    std::vector<std::string> split;
    std::istringstream in(result.out);
    for (std::string line; std::getline(in, line);) split.push_back(line);
    return split;
  }();
  // At most 20 faults are listed, and the last line counts the others: 20 + 1 = 21 lines, and 25 -
  // 20 = 5 more. ASSERT is needed here, because the lines are reached by index below.
  ASSERT_EQ(lines.size(), 21u) << result.out;
  EXPECT_EQ(lines[0],
            brokenPath + ":1: the first entry shares 2 letters, but no word comes before it");
  EXPECT_EQ(lines[1], brokenPath + ":2: 'lick' repeats the word before");
  EXPECT_EQ(lines[19], brokenPath + ":20: 'lick' repeats the word before");
  EXPECT_EQ(lines[20], brokenPath + ": 5 more faults, 25 in all");

  // The mark at the start is no part of the first word, and "Lick" and "lick" are one word, which
  // leaves two.
  const std::string plain = dir.Write("plain.txt", "\xEF\xBB\xBFLick lock lick\n");
  result = RunCli(dir, {"check", plain});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.out, plain + ": plain text of 2 words\n");

  // The dictionary that the build made must pass as well. Its number of words is left open, so
  // that the list can change.
  result = RunCli(dir, {"check", QUORVEL_FULL_DIC});
  EXPECT_EQ(result.exitCode, 0) << result.out;
  EXPECT_NE(result.out.find(": a sound packed dictionary of "), std::string::npos);

  result = RunCli(dir, {"check", dir.File("none.dic")});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.err, "quorvel-cli: Dictionary file " + dir.File("none.dic") + " not found\n");
}

TEST(Cli, Utf8TextIsPlainAndUtf16IsRefused) {
  TTempDir dir;
  // The first text has a byte order mark, the second begins with an accented letter and has none.
  // Both start with a byte above 0x7F, as a packed file such as "\x80lick" does, yet must be read
  // as plain text.
  for (const std::string text : {"\xEF\xBB\xBFlock lick\r\n", "\xC3\xA9t\xC3\xA9 lock lick\n"}) {
    const TResult result = RunCli(dir, {"variants", "-d", dir.Write("utf8.txt", text), "lick"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "LOCK\n");
  }
  // The lengths are given because a string made from a literal alone would end at the first NUL
  // byte. The mark of the UTF-32 text begins with FF FE, which is the whole mark of UTF-16, so the
  // two can be told apart only by the NUL bytes that follow.
  const struct {
    std::string name;
    std::string bytes;
    std::string encoding;
  } files[] = {
      {"utf16.txt", std::string("\xFF\xFEl\0o\0c\0k\0", 10), "UTF-16"},
      // Without a mark, as some editors save it: every other byte NUL.
      {"utf16le.txt", std::string("l\0o\0c\0k\0\r\0\n\0", 12), "UTF-16"},
      {"utf16be.txt", std::string("\0l\0o\0c\0k\0\n", 10), "UTF-16"},
      {"utf32.txt", std::string("\xFF\xFE\0\0l\0\0\0o\0\0\0", 12), "UTF-32"},
  };
  for (const auto& file : files) {
    const std::string path = dir.Write(file.name, file.bytes);
    // The encoding is refused with the same words whatever the command, and with exit code 1,
    // since the fault is in the file and not in the arguments.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"pack", path, dir.File("out.dic")},
          std::vector<std::string>{"variants", "-d", path, "lick"},
          std::vector<std::string>{"words", "-d", path},
          std::vector<std::string>{"ladder", "-d", path, "lick", "lock"},
          std::vector<std::string>{"match", "-d", path, "l*"},
          std::vector<std::string>{"anagram", "-d", path, "kcol"},
          std::vector<std::string>{"rack", "-d", path, "kcol"},
          std::vector<std::string>{"phrases", "-d", path, "kcol"},
          std::vector<std::string>{"check", path}}) {
      const TResult result = RunCli(dir, args);
      EXPECT_EQ(result.exitCode, 1) << file.name << " " << args[0];
      EXPECT_EQ(result.err, "quorvel-cli: " + path + " is " + file.encoding +
                                " text; save it as UTF-8 or ASCII\n")
          << args[0];
      EXPECT_EQ(result.out, "") << args[0];
    }
  }
  // The refused pack runs were all given this output file; none may leave it behind, not even
  // empty.
  EXPECT_FALSE(std::filesystem::exists(dir.File("out.dic")));
}

// Words beyond a to z: read from UTF-8 plain text, kept as UTF-8 in the
// packed file, shown in Unicode's capitals; a Latin-1 text keeps a to z and
// says so once.
TEST(Cli, Utf8WordsArePackedListedAndShownInTheirCapitals) {
  TTempDir dir;
  const std::string french = dir.Write("fr.txt",
                                       "\xEF\xBB\xBF"
                                       "Café, ÉTÉ\nélève ôté été\n");
  const std::string packed = dir.File("fr.dic");
  TResult result = RunCli(dir, {"pack", french, packed});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  // "ÉTÉ" and "été" become one word, and the comma is dropped. The order is that of the UTF-8
  // bytes: "c" comes before "é", which is C3 A9, and that before "ô", which is C3 B4.
  EXPECT_EQ(ReadAll(packed), Packed({"café", "élève", "été", "ôté"}));
  result = RunCli(dir, {"words", "-d", packed});
  EXPECT_EQ(result.out, "café\nélève\nété\nôté\n");
  result = RunCli(dir, {"check", packed});
  EXPECT_EQ(result.exitCode, 0) << result.out;

  const std::string german = dir.Write("de.txt", "Größe STRAẞE\n");
  result = RunCli(dir, {"words", "-d", german});
  EXPECT_EQ(result.out, "größe\nstraße\n");
  EXPECT_EQ(result.err, "");
  // ß has no capital of its own in the simple mapping; ẞ is lowercased.
  result = RunCli(dir, {"match", "-d", german, "*e"});
  EXPECT_EQ(result.out, "GRÖßE\nSTRAßE\n");
  // --fold compares without accents. "ôté" then equals the base word "ote" and is no variant of
  // it, while "été" differs in one letter.
  result = RunCli(dir, {"variants", "-d", packed, "--fold", "ote"});
  EXPECT_EQ(result.out, "ÉTÉ\n");
  // Without --fold an accent makes another letter, so "ôté" differs from "oté" in its first letter
  // and is listed beside "été".
  result = RunCli(dir, {"variants", "-d", packed, "oté"});
  EXPECT_EQ(result.out, "ÉTÉ\nÔTÉ\n");

  const std::string latin1 = dir.Write("latin1.txt", "Caf\xE9 \xE9t\xE9 caf\n");
  // The note goes to standard error and the exit code stays 0: the file was read, though only in
  // part.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"words", "-d", latin1},
                                               std::vector<std::string>{"check", latin1}}) {
    result = RunCli(dir, args);
    EXPECT_EQ(result.exitCode, 0) << args[0];
    EXPECT_EQ(result.err,
              "quorvel-cli: " + latin1 + " is not UTF-8: only the letters a to z are read\n")
        << args[0];
  }
  result = RunCli(dir, {"words", "-d", latin1});
  // The bytes E9 act as separators. "Caf\xE9" gives "caf", which the text holds a second time, and
  // "\xE9t\xE9" gives "t".
  EXPECT_EQ(result.out, "caf\nt\n");
}

// A Latin-1 list whose first word begins with an accented letter is plain
// text, not a packed file: its words are found, listed and packed.
TEST(Cli, Latin1ListWithAnAccentedFirstWordIsPlainText) {
  TTempDir dir;
  // The first byte is above 0x7F, as in a packed file. Read as plain text the first line gives two
  // words, "l" and "ve", because its two accented letters only separate. With "lick" and "lack"
  // these are the four words that check counts below.
  const std::string list = dir.Write("latin1.txt", "\xE9l\xE8ve\nlick\nlack\n");
  TResult result = RunCli(dir, {"variants", "-d", list, "lock"});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out, "LACK\nLICK\n");
  // --min 4 keeps "l" and "ve" out of this listing; the output of pack at the end shows them.
  result = RunCli(dir, {"words", "-d", list, "--min", "4"});
  EXPECT_EQ(result.out, "lack\nlick\n");
  result = RunCli(dir, {"check", list});
  EXPECT_EQ(result.out, list + ": plain text of 4 words\n");
  result = RunCli(dir, {"pack", list, dir.File("out.txt")});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(ReadAll(dir.File("out.txt")), "l\r\nlack\r\nlick\r\nve\r\n");
}

TEST(Cli, PackRefusesInputAndOutputThatAreTheSameFile) {
  TTempDir dir;
  // Packing would change this text, for it is neither sorted nor in lowercase and has an
  // apostrophe. If it is unchanged afterwards, nothing was written over it.
  const std::string list = "Lick\nIt's\r\n";
  const std::string input = dir.Write("l.txt", list);
  std::filesystem::create_symlink(input, dir.File("link.txt"));
  std::filesystem::create_hard_link(input, dir.File("hard.dic"));
  // The same file under five names: its full path, a relative one, a symbolic link, a hard link
  // and a path with "./". Comparing the names would miss some of them. --force is given so that
  // the refusal cannot come from the check for an existing output.
  for (const std::string& output : {input, std::string("l.txt"), dir.File("link.txt"),
                                    dir.File("hard.dic"), dir.File("./l.txt")}) {
    const TResult result = RunCli(dir, {"pack", "--force", "l.txt", output});
    EXPECT_EQ(result.exitCode, 1) << output;
    EXPECT_EQ(result.err, "quorvel-cli: INPUT and OUTPUT are the same file\n") << output;
    EXPECT_EQ(ReadAll(input), list);
  }
}

// A named pipe that nothing writes to is refused as soon as it is read, so
// an answer without that error shows that the question came first.
TEST(Cli, PackAsksBeforeReadingTheInput) {
  TTempDir dir;
  // Reading this pipe would give the error that no process is writing to it. Standard error is
  // compared as a whole, so that error would show.
  const std::string input = dir.File("input.fifo");
  ASSERT_EQ(mkfifo(input.c_str(), 0600), 0);
  const std::string output = dir.Write("out.dic", "keep me\n");
  TResult result = RunCli(dir, {"pack", input, output}, WithStdin(TTypedTerminal("n\n").Path()));
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.err,
            "Overwrite " + output + "? [y/N] quorvel-cli: " + output + " was not overwritten\n");
  // Ctrl-D answers No too, and the message starts on a line of its own.
  result = RunCli(dir, {"pack", input, output}, WithStdin(TTypedTerminal("\x04").Path()));
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.err,
            "Overwrite " + output + "? [y/N] \nquorvel-cli: " + output + " was not overwritten\n");
  EXPECT_EQ(ReadAll(output), "keep me\n");
}

TEST(Cli, DashDictionaryIsStandardInput) {
  TTempDir dir;
  const std::string words = dir.Write("words.txt", kPlainText);
  // Standard input has no file name to go by, so the format must be told from the bytes: plain
  // text here, a packed file in the next run.
  TResult result = RunCli(dir, {"variants", "-d", "-", "lick"}, WithStdin(words));
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out, "LACK\nLICE\nLOCK\nPICK\nSICK\n");
  const std::string packed = dir.Write("words.dic", Packed(kSortedWords));
  result = RunCli(dir, {"match", "-d", "-", "l?ck"}, WithStdin(packed));
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out, "LACK\nLICK\nLOCK\n");

  // One stream cannot be read both as dictionary and as list of base words. That is a mistake in
  // the command line, so the exit code is 2 and no answer is printed, not even for "lick", which
  // stands before the "-".
  result = RunCli(dir, {"variants", "-d", "-", "lick", "-"}, WithStdin(words));
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_EQ(result.err.substr(0, result.err.find('\n')),
            "quorvel-cli: variants: standard input cannot give both the dictionary (-d -) and the "
            "base words (-)");
  EXPECT_EQ(result.out, "");
}

TEST(Cli, FolderAsDictionaryIsNamedAsAFolder) {
  TTempDir dir;
  std::filesystem::create_directory(dir.File("words"));
  // A folder can be opened like a file and fails only when it is read. The three commands must
  // report it with the same message, also where the folder is the INPUT of pack and not the value
  // of -d.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"variants", "-d", dir.File("words"), "lick"},
        std::vector<std::string>{"pack", dir.File("words"), dir.File("out.dic")},
        std::vector<std::string>{"check", dir.File("words")}}) {
    const TResult result = RunCli(dir, args);
    EXPECT_EQ(result.exitCode, 1) << args[0];
    EXPECT_EQ(result.err, "quorvel-cli: Dictionary file " + dir.File("words") +
                              " not found (it is a folder)\n");
  }
}

}  // namespace
}  // namespace quorvel
