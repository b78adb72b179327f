// quorvel-cli: the one-letter search for one or many base words, word ladders,
// patterns, anagrams, racks and phrases (letter_commands.cpp), dictionary
// conversion and range listing from a terminal or a script. Messages go to stderr as "quorvel-cli:
// <text>"; results go to stdout in one write.
//
// Each command is a function that adds its subcommand and returns how to run
// it (TCommand); Run lists them once, and everything they share lives in
// command_support.h.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <CLI/CLI.hpp>
#include <sys/stat.h>

#include "cli/command_support.h"
#include "cli/completions.h"
#include "cli/letter_commands.h"
#include "cli/terminal_backend.h"
#include "cli/usage_errors.h"
#include "dictionary/UDict.h"
#include "engine/dictionary_check.h"
#include "engine/file_format.h"
#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "search/variant_index.h"
#include "search/variant_search.h"
#include "search/word_ladder.h"

namespace quorvel::cli {
namespace {

constexpr const char* kExitCodesText =
    "Exit codes:\n"
    "  0  success (also when nothing matches)\n"
    "  1  the dictionary was not found, a file could not be read or written,\n"
    "     output could not be written, an existing output file was not\n"
    "     overwritten, there is no ladder, or check found faults\n"
    "  2  the command line could not be understood\n";

// The base words of standard input, one a line; a line ends in LF or CR LF.
// The blanks (spaces and tabs) around a word are dropped, as a word typed or
// pasted into a file often has some, and blank lines are skipped.
std::vector<std::string> BaseWordsOf(const std::string& text) {
  constexpr const char* kBlanks = " \t";
  std::vector<std::string> words;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = std::min(text.find('\n', at), text.size());
    std::string_view line(text.data() + at, end - at);
    if (line.ends_with('\r')) line.remove_suffix(1);
    const std::size_t first = line.find_first_not_of(kBlanks);
    if (first != std::string_view::npos) {
      words.emplace_back(line.substr(first, line.find_last_not_of(kBlanks) + 1 - first));
    }
    at = end + 1;
  }
  return words;
}

TCommand AddVariantsCommand(CLI::App& app) {
  struct TOptions {
    std::optional<std::string> dictionary;
    bool fold = false;
    std::vector<std::string> words;
  };
  auto options = std::make_shared<TOptions>();
  CLI::App* command = app.add_subcommand(
      "variants",
      "Print every word of WORD's length that differs from it in exactly one\n"
      "  position, in capitals and dictionary order. With several words, or with\n"
      "  '-' (the words of standard input, one a line), each line is the base word\n"
      "  in capitals, a tab and one variant:\n"
      "    $ quorvel-cli variants myth     $ quorvel-cli variants jazz ogre\n"
      "    MATH                            JAZZ<tab>JIZZ\n"
      "    METH                            JAZZ<tab>RAZZ\n"
      "    MOTH                            OGRE<tab>OGEE\n"
      "                                    OGRE<tab>OGLE");
  AddDictionaryOption(*command, options->dictionary);
  AddFoldOption(*command, options->fold);
  command->add_option("WORD", options->words, "Base words; - reads them from standard input")
      ->required()
      ->type_name("");
  return {command, [options](TTerminalBackend&) {
            if (options->dictionary == "-" && std::ranges::count(options->words, "-") > 0) {
              return UsageError("variants: standard input cannot give both the dictionary (-d -) " +
                                std::string("and the base words (-)"));
            }
            std::vector<std::string> bases;
            bool tabbed = options->words.size() > 1;
            for (const std::string& word : options->words) {
              if (word != "-") {
                bases.push_back(word);
                continue;
              }
              tabbed = true;
              const std::vector<std::string> read = BaseWordsOf(
                  WithMemoryReported("reading standard input", [] { return ReadIn(); }));
              bases.insert(bases.end(), read.begin(), read.end());
            }
            for (const std::string& base : bases) {
              if (const auto error = LongWordError("variants", base, "a search")) {
                return UsageError(*error);
              }
            }
            const TWordStore store = LoadWordStoreFor(options->dictionary);
            if (!tabbed) {
              WriteLines(FindOneLetterVariants(store, bases.front(), options->fold));
            } else {
              WriteLines(Tabbed(bases, FindOneLetterVariantsOfEach(store, bases, options->fold)));
            }
            return kExitOk;
          }};
}

TCommand AddLadderCommand(CLI::App& app) {
  struct TOptions {
    std::optional<std::string> dictionary;
    std::string from;
    std::string to;
  };
  auto options = std::make_shared<TOptions>();
  CLI::App* command = app.add_subcommand(
      "ladder",
      "Print the shortest ladder from FROM to TO, one word a line in capitals:\n"
      "  each word differs from the one before in exactly one position, and every\n"
      "  word between FROM and TO is a dictionary word. Of several, the first in\n"
      "  dictionary order. Exit code 1 when there is none:\n"
      "    $ quorvel-cli ladder cold warm\n"
      "    COLD\n"
      "    CORD\n"
      "    CARD\n"
      "    WARD\n"
      "    WARM");
  AddDictionaryOption(*command, options->dictionary);
  command->add_option("FROM", options->from, "The first word")->required()->type_name("");
  command->add_option("TO", options->to, "The last word, of FROM's length")
      ->required()
      ->type_name("");
  return {command, [options](TTerminalBackend&) {
            const std::string& from = options->from;
            const std::string& to = options->to;
            if (from.empty() || to.empty())
              return UsageError("ladder: FROM and TO must not be empty");
            for (const std::string* word : {&from, &to}) {
              if (const auto error = LongWordError("ladder", *word, "a ladder")) {
                return UsageError(*error);
              }
            }
            if (from.size() != to.size()) {
              return UsageError("ladder: '" + from + "' and '" + to + "' differ in length (" +
                                std::to_string(from.size()) + " and " + std::to_string(to.size()) +
                                " characters)");
            }
            const TWordStore store = LoadWordStoreFor(options->dictionary);
            const std::vector<std::string> ladder = FindWordLadder(store, from, to);
            if (ladder.empty()) {
              Say("no ladder from " + from + " to " + to);
              return kExitFailure;
            }
            WriteLines(ladder);
            return kExitOk;
          }};
}

TCommand AddPackCommand(CLI::App& app) {
  struct TOptions {
    std::string input;
    std::string output;
    bool force = false;
  };
  auto options = std::make_shared<TOptions>();
  CLI::App* command = app.add_subcommand(
      "pack",
      "Load INPUT (packed or plain text) and save it as OUTPUT: the plain word list\n"
      "  when OUTPUT ends in .txt (any case), the packed format otherwise");
  command->add_flag("-f,--force", options->force, "Overwrite OUTPUT without asking")
      ->disable_flag_override();
  command->add_option("INPUT", options->input, "Dictionary file to read")
      ->required()
      ->type_name("");
  command->add_option("OUTPUT", options->output, "File to write")->required()->type_name("");
  return {command, [options](TTerminalBackend& backend) {
            const std::string& input = options->input;
            const std::string& output = options->output;
            // Saving over the input would replace the words it was read
            // from with what is left of them; links and other names of the
            // same file included.
            struct stat in, out;
            if (::stat(input.c_str(), &in) == 0 && ::stat(output.c_str(), &out) == 0 &&
                in.st_dev == out.st_dev && in.st_ino == out.st_ino) {
              Say("INPUT and OUTPUT are the same file");
              return kExitFailure;
            }
            // Asked before the input is read, which for a large one takes a
            // while; the save then writes without asking again.
            if (!options->force && FileExists(output) &&
                ConfirmDlg("Overwrite " + output + "?", false) != TMsgAnswer::Yes) {
              Say(backend.Interactive() ? output + " was not overwritten"
                                        : output + " exists; pass --force to overwrite it");
              return kExitFailure;
            }
            backend.SetAnswerYesToAll(true);
            const std::unique_ptr<TDic> dic = LoadDictionaryFor(input);
            const bool written =
                WithMemoryReported("packing " + input, [&] { return dic->SaveDictionary(output); });
            return written ? kExitOk : kExitFailure;
          }};
}

TCommand AddCheckCommand(CLI::App& app) {
  auto file = std::make_shared<std::string>();
  CLI::App* command = app.add_subcommand(
      "check",
      "Check that FILE is a sound packed dictionary: print each line that breaks\n"
      "  what the searches assume (no flag byte, a shared count beyond the word\n"
      "  before, a word out of order or repeated, an initial out of the a-to-z\n"
      "  grouping, a first entry that shares letters), at most 20 and then how many\n"
      "  more, and exit 1. A plain text is reported as such, with its word count");
  command->add_option("FILE", *file, "Dictionary file to check; - reads standard input")
      ->required()
      ->type_name("");
  return {command, [file](TTerminalBackend&) {
            const std::string path = DictionaryPath(*file);
            RequireDictionaryFile(path);
            constexpr std::size_t kListed = 20;
            const TDictionaryCheck check = WithMemoryReported("reading " + path, [&] {
              const TFileBytes bytes = FileSystem().ReadWholeFileBytes(path);
              return CheckDictionary(std::string_view(bytes.data(), bytes.size()), kListed);
            });
            const std::string words =
                std::to_string(check.words) + (check.words == 1 ? " word" : " words");
            switch (check.format) {
              case TFileFormat::Utf16:
                throw EFormatError(Utf16Refusal(path));
              case TFileFormat::Plain:
                WriteLines({path + ": plain text of " + words});
                if (check.letters == TPlainTextLetters::NotUtf8) Say(NotUtf8Warning(path));
                return kExitOk;
              case TFileFormat::Packed:
                break;
            }
            if (check.faultCount == 0) {
              WriteLines({path + ": a sound packed dictionary of " + words});
              return kExitOk;
            }
            std::vector<std::string> lines;
            for (const TDictionaryFault& fault : check.faults) {
              lines.push_back(path + ":" + std::to_string(fault.line) + ": " + fault.text);
            }
            if (check.faultCount > check.faults.size()) {
              lines.push_back(path + ": " + std::to_string(check.faultCount - check.faults.size()) +
                              " more faults, " + std::to_string(check.faultCount) + " in all");
            }
            WriteLines(lines);
            return kExitFailure;
          }};
}

// The bounds of the words command's range.
struct TWordsRange {
  std::optional<std::string> dictionary;
  char first = 'a';
  char last = 'z';
  std::optional<unsigned> minLength;
  std::optional<unsigned> maxLength;
};

// A range that runs backwards would list nothing, which a user would take for
// an empty dictionary: it is a mistake in the command line, and named.
std::optional<std::string> ReversedRangeError(const TWordsRange& range) {
  if (range.first > range.last) {
    return std::string("words: the range is reversed: --first ") + range.first +
           " comes after --last " + range.last;
  }
  if (range.minLength && range.maxLength && *range.minLength > *range.maxLength) {
    return "words: the range is reversed: --min " + std::to_string(*range.minLength) +
           " is more than --max " + std::to_string(*range.maxLength);
  }
  return std::nullopt;
}

TCommand AddWordsCommand(CLI::App& app) {
  auto options = std::make_shared<TWordsRange>();
  CLI::App* command = app.add_subcommand("words", "Print every word of a range, one a line");
  AddDictionaryOption(*command, options->dictionary);
  AddLetterOption(*command, "--first", options->first, "First initial letter (default a)");
  AddLetterOption(*command, "--last", options->last, "Last initial letter (default z)");
  AddLengthOption(*command, "--min", options->minLength, "Shortest length, 1 to 255 (default 1)");
  AddLengthOption(*command, "--max", options->maxLength,
                  "Longest length, 1 to 255 (default: no limit)");
  return {command, [options](TTerminalBackend&) {
            if (const auto error = ReversedRangeError(*options)) return UsageError(*error);
            const TWordStore store = LoadWordStoreFor(options->dictionary);
            const TWordRange range{options->first, options->last, options->minLength.value_or(1),
                                   options->maxLength.value_or(SIZE_MAX)};
            std::vector<std::string> words;
            store.Scan(range, [&words](std::string_view word) { words.emplace_back(word); });
            WriteLines(words);
            return kExitOk;
          }};
}

// The names of `app`'s commands, as "a, b or c".
std::string CommandNames(const CLI::App& app) {
  std::string names;
  const std::vector<const CLI::App*> commands = app.get_subcommands({});
  for (std::size_t i = 0; i < commands.size(); ++i) {
    if (i > 0) names += i + 1 == commands.size() ? " or " : ", ";
    names += commands[i]->get_name();
  }
  return names;
}

// Checks what comes before the command, where only the program's own
// options may stand: the error for a missing or unknown command or an
// unknown option there, or nothing when CLI11 may go on.
std::optional<std::string> CommandWordError(const CLI::App& app, int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "-h" || arg == "--help" || arg == "--version") return std::nullopt;
    if (arg.starts_with('-')) return "unknown option '" + arg + "'";
    for (const CLI::App* command : app.get_subcommands({})) {
      if (command->check_name(arg)) return std::nullopt;
    }
    return "unknown command '" + arg + "'";
  }
  return "a command is required: " + CommandNames(app);
}

// CLI11 takes an argument written "[a,b]" as the list of "a" and "b" (and
// "[ab]" as "ab") when an option or argument takes several values, so a
// pattern such as "[a-c]*[st]" would never reach its command whole. Such
// arguments are parsed with kBracketMark in front, which every option drops
// again (UnmarkBracketedArguments).
constexpr char kBracketMark = '\x1F';

std::vector<std::string> MarkBracketedArguments(int argc, char** argv) {
  std::vector<std::string> args(argv, argv + argc);
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i].size() >= 2 && args[i].front() == '[' && args[i].back() == ']') {
      args[i].insert(args[i].begin(), kBracketMark);
    }
  }
  return args;
}

void UnmarkBracketedArguments(CLI::App& app) {
  for (CLI::App* command : app.get_subcommands({})) {
    for (CLI::Option* option : command->get_options()) {
      if (option->get_expected_max() == 0) continue;  // a flag
      option->transform(
          [](std::string value) {
            if (value.size() > 2 && value.front() == kBracketMark) value.erase(0, 1);
            return value;
          },
          "", "");
    }
  }
}

int Run(int argc, char** argv) {
  CLI::App app(
      "Lists the words of a dictionary that differ from a base word in exactly one\n"
      "letter, word ladders, the words that match a pattern, anagrams, the words of\n"
      "a rack and anagram phrases; converts dictionary files and lists ranges of\n"
      "words.",
      kProgram);
  app.require_subcommand(1);
  // One --help shows every command with its options.
  app.set_help_flag();
  app.set_help_all_flag("-h,--help", "Show this help and exit");
  app.set_version_flag("--version", std::string(kProgram) + " " + QUORVEL_VERSION,
                       "Show the version and exit");
  app.footer(kExitCodesText);
  app.get_formatter()->label("Subcommands", "Commands");
  app.get_formatter()->label("SUBCOMMAND", "COMMAND");
  app.get_formatter()->column_width(26);

  // Building a command's parser takes about a tenth of the program's whole
  // start, so only the command that the first argument names (where a
  // command must stand) is built. --version, answered as soon as it is read,
  // needs none; help and the errors that list the commands need every one.
  using TAddCommand = TCommand (*)(CLI::App&);
  constexpr std::pair<std::string_view, TAddCommand> kCommands[] = {
      {"variants", AddVariantsCommand}, {"pack", AddPackCommand},
      {"words", AddWordsCommand},       {"ladder", AddLadderCommand},
      {"match", AddMatchCommand},       {"anagram", AddAnagramCommand},
      {"rack", AddRackCommand},         {"phrases", AddPhrasesCommand},
      {"check", AddCheckCommand},
  };
  const std::string_view first = argc > 1 ? argv[1] : "";
  const bool named =
      std::ranges::any_of(kCommands, [first](const auto& c) { return c.first == first; });
  std::vector<TCommand> commands;
  for (const auto& [name, add] : kCommands) {
    if (first != "--version" && (!named || name == first)) commands.push_back(add(app));
  }
  UnmarkBracketedArguments(app);

  try {
    // The shell completions, which the build makes (packaging/CMakeLists.txt).
    if (argc == 3 && std::string_view(argv[1]) == "--completions") {
      const std::optional<std::string> script = CompletionScript(app, argv[2]);
      if (!script) return UsageError("--completions: expected bash, zsh or fish");
      WriteOut(*script);
      return kExitOk;
    }
    if (const std::optional<std::string> error = CommandWordError(app, argc, argv)) {
      return UsageError(*error);
    }
    std::vector<std::string> marked = MarkBracketedArguments(argc, argv);
    std::vector<char*> markedArgv;
    for (std::string& arg : marked) markedArgv.push_back(arg.data());
    try {
      app.parse(argc, markedArgv.data());
    } catch (const CLI::CallForAllHelp&) {
      WriteOut(app.help("", CLI::AppFormatMode::All));
      return kExitOk;
    } catch (const CLI::CallForVersion& version) {
      WriteOut(std::string(version.what()) + "\n");
      return kExitOk;
    } catch (const CLI::ParseError& error) {
      const std::vector<CLI::App*> parsed = app.get_subcommands();
      return UsageError(UsageErrorText(error, parsed.empty() ? nullptr : parsed.front()));
    }

    TTerminalBackend backend;
    TScopedBackend activeBackend(backend);
    for (const TCommand& command : commands) {
      if (command.app->parsed()) return command.run(backend);
    }
    return kExitUsage;  // require_subcommand leaves no way here
  } catch (const Exception& error) {
    Say(error.what());
    return kExitFailure;
  } catch (const std::bad_alloc&) {
    Say("out of memory");
    return kExitFailure;
  } catch (const std::exception& error) {
    // Out of memory or a fault of our own: still a clear message, never an abort.
    Say(error.what());
    return kExitFailure;
  }
}

}  // namespace
}  // namespace quorvel::cli

int main(int argc, char** argv) {
  quorvel::RemoveTemporaryFileOnSignals();
  return quorvel::cli::Run(argc, argv);
}
