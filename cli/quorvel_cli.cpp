// quorvel-cli: the one-letter search, dictionary conversion and range listing
// from a terminal or a script. Messages go to stderr as "quorvel-cli: <text>";
// results go to stdout in one write.

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>
#include <unistd.h>

#include "dictionary/UDict.h"
#include "platform/errors.h"
#include "platform/terminal_backend.h"
#include "search/variant_search.h"

namespace quorvel {
namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;  // dictionary not found, I/O error, overwrite refused
constexpr int kExitUsage = 2;

constexpr const char* kExitCodesText =
    "Exit codes:\n"
    "  0  success (also when nothing matches)\n"
    "  1  the dictionary was not found, a file could not be read or written,\n"
    "     or an existing output file was not overwritten\n"
    "  2  the command line could not be understood\n";

// Writes all of `text` to stdout; a short or failed write (a full disk, a
// closed pipe) is an error, as the caller would otherwise lose results.
void WriteOut(const std::string& text) {
  const char* data = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    const ssize_t written = ::write(STDOUT_FILENO, data, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      throw EInOutError(std::string("Cannot write standard output. ") + std::strerror(errno));
    }
    data += written;
    left -= static_cast<std::size_t>(written);
  }
}

// Loads `fileName` into a new dictionary, or the configured large dictionary
// when none is given. Returns null when the file is missing, which the loader
// has reported; a missing file is common enough not to be an exception.
std::unique_ptr<TDic> Load(const std::optional<std::string>& fileName) {
  std::unique_ptr<TDic> dic = CreateDic();
  dic->LoadDictionary(fileName ? *fileName : dic->ConfiguredLargeDictionary());
  if (!dic->Loaded) dic.reset();
  return dic;
}

// The commands return their exit code; file errors propagate as exceptions.
int RunVariants(const std::optional<std::string>& dictionary, const std::string& word) {
  std::unique_ptr<TDic> dic = Load(dictionary);
  if (!dic) return kExitFailure;
  std::vector<std::string> found;
  FindOneLetterVariants(*dic, word, found);
  std::string out;
  for (const std::string& variant : found) {
    out += variant;
    out += '\n';
  }
  WriteOut(out);
  return kExitOk;
}

int RunPack(const TTerminalBackend& backend, const std::string& input, const std::string& output) {
  std::unique_ptr<TDic> dic = Load(input);
  if (!dic) return kExitFailure;
  // The saver leaves Modified as it was when the overwrite is declined, so
  // marking the dictionary first tells a declined save from a written one.
  dic->Modified = true;
  dic->SaveDictionary(output);
  if (!dic->Modified) return kExitOk;
  if (backend.Interactive()) {
    std::fprintf(stderr, "quorvel-cli: %s was not overwritten\n", output.c_str());
  } else {
    std::fprintf(stderr, "quorvel-cli: %s exists; pass --force to overwrite it\n", output.c_str());
  }
  return kExitFailure;
}

struct TWordsRange {
  char first = 'a';
  char last = 'z';
  std::size_t minLength = 1;
  std::optional<std::size_t> maxLength;
};

int RunWords(const std::optional<std::string>& dictionary, const TWordsRange& range) {
  std::unique_ptr<TDic> dic = Load(dictionary);
  if (!dic) return kExitFailure;
  // A range's lengths are 8-bit, so bounds past 255 are applied here.
  const std::size_t maxLength =
      range.maxLength.value_or(static_cast<std::size_t>(std::max(dic->LongestWord, 0)));
  if (range.minLength > maxLength) return kExitOk;
  const auto minLength = static_cast<std::uint8_t>(std::min<std::size_t>(range.minLength, 255));
  const bool filter = range.minLength > 255 || maxLength > 255;
  if (maxLength > 255 || !range.maxLength) {
    dic->BeginRangeAnyLength(range.first, minLength, range.last);
  } else {
    dic->BeginRange(range.first, minLength, range.last, static_cast<std::uint8_t>(maxLength));
  }
  std::string out;
  std::string word;
  while (dic->NextWord(word)) {
    if (filter && (word.size() < range.minLength || word.size() > maxLength)) continue;
    out += word;
    out += '\n';
  }
  WriteOut(out);
  return kExitOk;
}

// Accepts one ASCII letter, either case.
const CLI::Validator kLetter(
    [](std::string& value) -> std::string {
      const bool letter = value.size() == 1 && ((value[0] >= 'a' && value[0] <= 'z') ||
                                                (value[0] >= 'A' && value[0] <= 'Z'));
      return letter ? std::string() : "expected one letter a to z, got '" + value + "'";
    },
    "");

const CLI::Validator kPositive = CLI::Range(std::size_t{1}, std::size_t{SIZE_MAX}).description("");

int Run(int argc, char** argv) {
  CLI::App app(
      "Lists the words of a dictionary that differ from a base word in exactly one\n"
      "letter, converts dictionary files and lists ranges of words.",
      "quorvel-cli");
  app.require_subcommand(1);
  // One --help shows every command with its options.
  app.set_help_flag();
  app.set_help_all_flag("-h,--help", "Show this help and exit");
  app.footer(kExitCodesText);
  app.get_formatter()->label("Subcommands", "Commands");
  app.get_formatter()->label("SUBCOMMAND", "COMMAND");
  app.get_formatter()->column_width(26);

  std::optional<std::string> dictionary;
  const std::string dictionaryHelp =
      "Dictionary file, packed or plain text (default: the\n"
      "large dictionary configured beside the program, Full.Dic)";

  CLI::App* variants =
      app.add_subcommand("variants",
                         "Print every word of WORD's length that differs from it in exactly one\n"
                         "  position, in capitals and dictionary order");
  std::string word;
  variants->add_option("-d,--dictionary", dictionary, dictionaryHelp)->type_name("FILE");
  variants->add_option("WORD", word, "The base word")->required()->type_name("");

  CLI::App* pack = app.add_subcommand(
      "pack",
      "Load INPUT (packed or plain text) and save it as OUTPUT: the plain word list\n"
      "  when OUTPUT ends in .txt (any case), the packed format otherwise");
  std::string input;
  std::string output;
  bool force = false;
  pack->add_flag("-f,--force", force, "Overwrite OUTPUT without asking");
  pack->add_option("INPUT", input, "Dictionary file to read")->required()->type_name("");
  pack->add_option("OUTPUT", output, "File to write")->required()->type_name("");

  CLI::App* words = app.add_subcommand("words", "Print every word of a range, one a line");
  TWordsRange range;
  std::string first = "a";
  std::string last = "z";
  std::size_t maxLength = 0;
  words->add_option("-d,--dictionary", dictionary, dictionaryHelp)->type_name("FILE");
  words->add_option("--first", first, "First initial letter (default a)")
      ->check(kLetter)
      ->type_name("C");
  words->add_option("--last", last, "Last initial letter (default z)")
      ->check(kLetter)
      ->type_name("C");
  words->add_option("--min", range.minLength, "Shortest length (default 1)")
      ->check(kPositive)
      ->type_name("N");
  CLI::Option* maxOption =
      words->add_option("--max", maxLength, "Longest length (default: the longest word)")
          ->check(kPositive)
          ->type_name("N");

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    return app.exit(error) == 0 ? kExitOk : kExitUsage;
  }

  TTerminalBackend backend;
  backend.SetAnswerYesToAll(force);
  TScopedBackend activeBackend(backend);
  try {
    if (variants->parsed()) return RunVariants(dictionary, word);
    if (pack->parsed()) return RunPack(backend, input, output);
    range.first = first[0];
    range.last = last[0];
    if (*maxOption) range.maxLength = maxLength;
    return RunWords(dictionary, range);
  } catch (const Exception& error) {
    std::fprintf(stderr, "quorvel-cli: %s\n", error.what());
    return kExitFailure;
  } catch (const std::exception& error) {
    // Out of memory or a fault of our own: still a clear message, never an abort.
    std::fprintf(stderr, "quorvel-cli: %s\n", error.what());
    return kExitFailure;
  }
}

}  // namespace
}  // namespace quorvel

int main(int argc, char** argv) { return quorvel::Run(argc, argv); }
