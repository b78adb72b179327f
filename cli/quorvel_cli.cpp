// quorvel-cli: the searches of the table (search/search_table.h) and the
// file commands (file_commands.h) from a terminal or a script. Messages go to
// stderr as "quorvel-cli: <text>"; results go to stdout in one write.
//
// Every command comes from an entry that describes it: AllCommands lists
// them once, and the parser, --help, the completions and the manual are made
// from them. What the commands share lives in command_support.h.

#include <algorithm>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <CLI/CLI.hpp>

#include "cli/command_support.h"
#include "cli/completions.h"
#include "cli/file_commands.h"
#include "cli/help_text.h"
#include "cli/search_commands.h"
#include "cli/terminal_backend.h"
#include "cli/usage_errors.h"
#include "platform/errors.h"
#include "platform/files.h"

namespace quorvel::cli {
namespace {

constexpr const char* kExitCodesText =
    "Exit codes:\n"
    "  0  success (also when nothing matches)\n"
    "  1  the dictionary was not found, a file could not be read or written,\n"
    "     output could not be written, an existing output file was not\n"
    "     overwritten, there is no ladder, or check found faults\n"
    "  2  the command line could not be understood\n";

constexpr const char* kProgramText =
    "Lists the words of a dictionary that differ from a base word in exactly one\n"
    "letter, word ladders, the words that match a pattern, anagrams, the words of\n"
    "a rack and anagram phrases; converts dictionary files and lists ranges of\n"
    "words.";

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

std::vector<std::string> CommandNameList() {
  std::vector<std::string> names;
  for (const TSearchSpec* command : AllCommands()) names.emplace_back(command->name);
  return names;
}

// "unknown command 'mtch'", with the nearest name when one is near.
std::string UnknownCommand(const std::string& name) {
  std::string text = "unknown command '" + name + "'";
  if (const std::optional<std::string> near = NearestName(name, CommandNameList())) {
    text += "; did you mean '" + *near + "'?";
  }
  return text;
}

// Checks what comes before the command, where only the program's own
// options may stand: the error for a missing or unknown command or an
// unknown option there, or nothing when CLI11 may go on.
std::optional<std::string> CommandWordError(const CLI::App& app,
                                            const std::vector<std::string>& args) {
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "-h" || arg == "--help" || arg == "--version") return std::nullopt;
    if (arg.starts_with('-')) return "unknown option '" + arg + "'";
    for (const CLI::App* command : app.get_subcommands({})) {
      if (command->check_name(arg)) return std::nullopt;
    }
    return UnknownCommand(arg);
  }
  return "a command is required: " + CommandNames(app);
}

// CLI11 takes an argument written "[a,b]" as the list of "a" and "b" (and
// "[ab]" as "ab") when an option or argument takes several values, so a
// pattern such as "[a-c]*[st]" would never reach its command whole. Such
// arguments are parsed with kBracketMark in front, which every option drops
// again (UnmarkBracketedArguments).
constexpr char kBracketMark = '\x1F';

std::vector<std::string> MarkBracketedArguments(std::vector<std::string> args) {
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

void SetUpProgram(CLI::App& app) {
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
}

TCommand AddCommand(CLI::App& app, const TSearchSpec& command) {
  for (const TFileCommand& file : FileCommands()) {
    if (&file.text == &command) return file.add(app, command);
  }
  return AddSearchCommand(app, command);
}

// Adds the commands to `app`. Building a command's parser takes about a
// tenth of the program's whole start, so only the command that the first
// argument names (where a command must stand) is built. --version,
// answered as soon as it is read, needs none; help and the errors that list
// the commands need every one.
std::vector<TCommand> AddCommands(CLI::App& app, std::string_view first) {
  const std::vector<const TSearchSpec*> all = AllCommands();
  const bool named = std::ranges::any_of(all, [first](const auto* c) { return c->name == first; });
  std::vector<TCommand> commands;
  for (const TSearchSpec* command : all) {
    if (first != "--version" && (!named || command->name == first)) {
      commands.push_back(AddCommand(app, *command));
    }
  }
  UnmarkBracketedArguments(app);
  return commands;
}

// "help" and "help COMMAND" as "--help" and "COMMAND --help".
std::vector<std::string> WithHelpWord(std::vector<std::string> args) {
  if (args.size() >= 2 && args[1] == "help" && args.size() <= 3) {
    args.erase(args.begin() + 1);
    args.push_back("--help");
  }
  return args;
}

// The program's own words before the command: the completions, and the
// errors CommandWordError finds; nothing when the command line goes on to
// the parser.
std::optional<int> RunProgramWords(const CLI::App& app, const std::vector<std::string>& args) {
  if (args.size() == 3 && args[1] == "--completions") {
    const std::optional<std::string> script = CompletionScript(app, args[2]);
    if (!script) return UsageError("--completions: expected bash, zsh or fish");
    WriteOut(*script);
    return kExitOk;
  }
  // The manual's source with its command sections filled in, for the build.
  if (args.size() == 3 && args[1] == "--manual") {
    WriteOut(ManualPage(FileSystem().ReadWholeFile(args[2])));
    return kExitOk;
  }
  if (args.size() == 2 && args[1] == "--synopsis") {
    WriteOut(ReadmeSynopsis());
    return kExitOk;
  }
  if (const std::optional<std::string> error = CommandWordError(app, args)) {
    return UsageError(*error);
  }
  return std::nullopt;
}

// Parses `args` into `app`: an exit code when that is all there is to do
// (help, the version, an error), nothing when a command is to run.
std::optional<int> Parse(CLI::App& app, const std::vector<std::string>& args) {
  std::vector<std::string> marked = MarkBracketedArguments(args);
  std::vector<char*> markedArgv;
  for (std::string& arg : marked) markedArgv.push_back(arg.data());
  try {
    app.parse(static_cast<int>(markedArgv.size()), markedArgv.data());
  } catch (const CLI::CallForAllHelp&) {
    WriteOut(app.help("", CLI::AppFormatMode::All));
    return kExitOk;
  } catch (const CLI::CallForVersion& version) {
    WriteOut(std::string(version.what()) + "\n");
    return kExitOk;
  } catch (const CLI::ParseError& error) {
    const std::vector<CLI::App*> parsed = app.get_subcommands();
    CLI::App* command = parsed.empty() ? nullptr : parsed.front();
    return UsageError(UsageErrorText(error, command), command ? command->get_name() : "");
  }
  return std::nullopt;
}

int RunCommands(CLI::App& app, const std::vector<TCommand>& commands,
                const std::vector<std::string>& args) {
  if (const std::optional<int> done = RunProgramWords(app, args)) return *done;
  if (const std::optional<int> done = Parse(app, args)) return *done;
  TTerminalBackend backend;
  TScopedBackend activeBackend(backend);
  for (const TCommand& command : commands) {
    if (command.app->parsed()) return command.run(backend);
  }
  return kExitUsage;  // require_subcommand leaves no way here
}

int Run(int argc, char** argv) {
  const std::vector<std::string> args = WithHelpWord(std::vector<std::string>(argv, argv + argc));
  CLI::App app(kProgramText, kProgram);
  SetUpProgram(app);
  const std::vector<TCommand> commands = AddCommands(app, args.size() > 1 ? args[1] : "");
  try {
    return RunCommands(app, commands, args);
  } catch (const TUsageError& error) {
    return UsageError(error.what(), error.command);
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
