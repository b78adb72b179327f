/*
 * Turns a CLI11 app into the text of a completion script. CompletionScript first flattens the app
 * into a list of commands with their options and arguments, and the writer for the chosen shell
 * builds its script from that list alone. The list's first entry is the program itself, and the
 * writers rely on that place: their loops over command names start at 1. No state is kept between
 * calls, and the script is returned, not printed.
 */
#include "cli/completions.h"

#include <vector>

namespace quorvel::cli {
namespace {

// An option or argument as the completions need it.
struct TItem {
  std::vector<std::string> names;  // "-d", "--dictionary"; empty for an argument
  std::string help;                // its help text on one line
  bool takesValue = false;
  bool many = false;    // an argument that takes any number of words
  bool isFile = false;  // its value, or the argument, is a file name
};

// One command, or the program itself (empty name).
struct TCommandItems {
  std::string name;
  std::string help;
  std::vector<TItem> options;
  std::vector<TItem> arguments;
};

// `text` on one line: each run of blanks and line ends as one space.
std::string OneLine(std::string_view text) {
  std::string line;
  for (const char c : text) {
    const bool blank = c == ' ' || c == '\n' || c == '\t';
    // A blank is stored as a space whatever it was, so looking for a space at the end also catches
    // runs that mix tabs and line ends: "a \n  b" becomes "a b". At most one space is left at the
    // end for the loop below.
    if (blank && (line.empty() || line.back() == ' ')) continue;
    line += blank ? ' ' : c;
  }
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

// A command's help up to the end of its first sentence or clause, which is
// enough for a completion menu.
std::string FirstClause(std::string_view text) {
  const std::string line = OneLine(text);
  // Adding 1 to i, rather than taking 1 from size(), keeps an empty line from wrapping round. The
  // mark needs a space after it, so "Save as .txt: plain" gives "Save as .txt", and a full stop at
  // the very end stays.
  for (std::size_t i = 0; i + 1 < line.size(); ++i) {
    if ((line[i] == '.' || line[i] == ':') && line[i + 1] == ' ') return line.substr(0, i);
  }
  return line;
}

// get_name(true) gives the positional name, which is empty for an option written only with dashes;
// such an option counts as a file by its type name alone.
bool IsFile(const CLI::Option& option) {
  const std::string name = option.get_name(true);
  return option.get_type_name() == "FILE" || name == "FILE" || name == "INPUT" || name == "OUTPUT";
}

TCommandItems ItemsOf(const CLI::App& app, std::string name, std::string help) {
  TCommandItems items{std::move(name), std::move(help), {}, {}};
  for (const CLI::Option* option : app.get_options()) {
    if (option->get_group().empty()) continue;  // hidden from --help
    TItem item;
    item.help = OneLine(option->get_description());
    item.isFile = IsFile(*option);
    item.many = option->get_expected_max() > 1;
    if (option->get_positional()) {
      items.arguments.push_back(item);
      continue;
    }
    for (const std::string& s : option->get_snames()) item.names.push_back("-" + s);
    for (const std::string& l : option->get_lnames()) item.names.push_back("--" + l);
    item.takesValue = option->get_expected_max() != 0;
    items.options.push_back(item);
  }
  return items;
}

// The program first, then its commands in --help's order.
std::vector<TCommandItems> CommandsOf(const CLI::App& app) {
  std::vector<TCommandItems> commands{ItemsOf(app, "", "")};
  // The empty filter asks for every subcommand; get_subcommands() without an argument would list
  // just those already parsed.
  for (const CLI::App* command : app.get_subcommands({})) {
    commands.push_back(
        ItemsOf(*command, command->get_name(), FirstClause(command->get_description())));
  }
  return commands;
}

std::string Joined(const std::vector<std::string>& words, const char* separator = " ") {
  std::string text;
  for (const std::string& word : words) text += (text.empty() ? "" : separator) + word;
  return text;
}

// `text` in single quotes for bash or zsh.
std::string Quoted(std::string_view text) {
  std::string quoted = "'";
  // A quote cannot be escaped inside single quotes, so the string is closed, a quote written as \'
  // and the string opened again: FROM's becomes 'FROM'\''s'.
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string BashScript(const std::string& program, const std::vector<TCommandItems>& commands) {
  std::vector<std::string> commandNames;
  for (std::size_t i = 1; i < commands.size(); ++i) commandNames.push_back(commands[i].name);
  const std::string function = "_quorvel_cli";
  // The script looks for the first word before the cursor that is a command name, then sets its
  // lists by that command. The names joined with | form one case pattern, such as
  // variants|pack|words.
  std::string script = "# bash completion for " + program + ", made by '" + program +
                       " --completions bash'.\n" + function + "() {\n" +
                       "  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}\n" +
                       "  local command= i\n" + "  for ((i = 1; i < COMP_CWORD; i++)); do\n" +
                       "    case ${COMP_WORDS[i]} in\n" + "      " + Joined(commandNames, "|") +
                       ") command=${COMP_WORDS[i]}; break ;;\n" + "    esac\n" + "  done\n" +
                       "  local options= valued= files= argumentsAreFiles=\n" +
                       "  case $command in\n";
  for (const TCommandItems& command : commands) {
    std::vector<std::string> options;
    std::vector<std::string> valued;
    std::vector<std::string> files;
    for (const TItem& option : command.options) {
      for (const std::string& name : option.names) {
        options.push_back(name);
        if (option.takesValue) valued.push_back(name);
        if (option.takesValue && option.isFile) files.push_back(name);
      }
    }
    bool argumentsAreFiles = false;
    // One file argument is enough to offer file names for all arguments of the command: the script
    // does not count positions.
    for (const TItem& argument : command.arguments) argumentsAreFiles |= argument.isFile;
    // The program's own entry gets the pattern '', which matches while no command has been found.
    script += "    " + (command.name.empty() ? std::string("''") : command.name) + ")\n" +
              "      options=" + Quoted(Joined(options)) + " valued=" + Quoted(Joined(valued)) +
              " files=" + Quoted(Joined(files)) +
              (argumentsAreFiles ? " argumentsAreFiles=yes" : "") + " ;;\n";
  }
  // The order of the tests matters: a word after an option that takes a value is that value, even
  // if it begins with '-', and gets file names or nothing. The spaces on both sides make the match
  // a whole word, so --min does not match inside "--min-length". At word 1 the previous word is
  // the program's name, hence -gt 1.
  script +=
      "  esac\n"
      "  COMPREPLY=()\n"
      "  if [[ $COMP_CWORD -gt 1 && \" $valued \" == *\" $prev \"* ]]; then\n"
      "    if [[ \" $files \" == *\" $prev \"* ]]; then\n"
      "      compopt -o filenames 2>/dev/null\n"
      "      COMPREPLY=($(compgen -f -- \"$cur\"))\n"
      "    fi\n"
      "  elif [[ $cur == -* ]]; then\n"
      "    COMPREPLY=($(compgen -W \"$options\" -- \"$cur\"))\n"
      "  elif [[ -z $command ]]; then\n"
      "    COMPREPLY=($(compgen -W " +
      Quoted(Joined(commandNames)) +
      " -- \"$cur\"))\n"
      "  elif [[ -n $argumentsAreFiles ]]; then\n"
      "    compopt -o filenames 2>/dev/null\n"
      "    COMPREPLY=($(compgen -f -- \"$cur\"))\n"
      "  fi\n"
      "}\n"
      "complete -F " +
      function + " " + program + "\n";
  return script;
}

// `text` escaped for the description brackets of zsh's _arguments.
std::string ZshHelp(std::string_view text) {
  std::string escaped;
  for (const char c : text) {
    if (c == '[' || c == ']' || c == '\\') escaped += '\\';
    escaped += c;
  }
  return escaped;
}

// Each entry starts with a backslash and a line end, so the result can follow _arguments directly
// and is empty when there is nothing to list.
std::string ZshArguments(const TCommandItems& command, const std::string& indent) {
  std::string arguments;
  for (const TItem& option : command.options) {
    // Each form excludes the others: "-d" and "--dictionary" are one option.
    const std::string exclusions = "(" + Joined(option.names) + ")";
    // A flag adds nothing; ": : " tells zsh that a value follows but offers none.
    const std::string value = !option.takesValue ? "" : option.isFile ? ":file:_files" : ": : ";
    for (const std::string& name : option.names) {
      arguments +=
          " \\\n" + indent + Quoted(exclusions + name + "[" + ZshHelp(option.help) + "]" + value);
    }
  }
  int position = 0;
  for (const TItem& argument : command.arguments) {
    ++position;
    const std::string action = argument.isFile ? "_files" : " ";
    const std::string message = ZshHelp(argument.help).empty() ? " " : ZshHelp(argument.help);
    // '*' covers the remaining words, a number just one place: ladder's FROM gives '1:The first
    // word: ' and PHRASE gives '*:The letters to use up: '.
    const std::string where = argument.many ? "*" : std::to_string(position);
    arguments += " \\\n" + indent + Quoted(where + ":" + message + ":" + action);
  }
  return arguments;
}

std::string ZshScript(const std::string& program, const std::vector<TCommandItems>& commands) {
  const std::string function = "_quorvel-cli";
  std::string script = "#compdef " + program + "\n# zsh completion for " + program + ", made by '" +
                       program + " --completions zsh'.\n" + function + "() {\n" +
                       "  local state line\n  local -a commands\n  commands=(\n";
  for (std::size_t i = 1; i < commands.size(); ++i) {
    script += "    " + Quoted(commands[i].name + ":" + commands[i].help) + "\n";
  }
  // Word 1 sets the state to command and later words set it to arguments. '*::' narrows the words
  // to those from the command on, so the _arguments call of each command counts its positions
  // afresh.
  script += "  )\n  _arguments -C" + ZshArguments(commands.front(), "    ") +
            " \\\n    '1: :->command' \\\n    '*:: :->arguments' && return\n" +
            "  case $state in\n" + "    command) _describe -t commands " +
            Quoted(program + " command") + " commands ;;\n" + "    arguments)\n" +
            "      case $line[1] in\n";
  for (std::size_t i = 1; i < commands.size(); ++i) {
    script += "        " + commands[i].name + ")\n          _arguments" +
              ZshArguments(commands[i], "            ") + " ;;\n";
  }
  // zsh loads the file as the body of the function on first use, so this last call is what answers
  // that first completion.
  script += "      esac ;;\n  esac\n}\n" + function + " \"$@\"\n";
  return script;
}

// `text` in single quotes for fish.
std::string FishQuoted(std::string_view text) {
  std::string quoted = "'";
  for (const char c : text) {
    if (c == '\'' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "'";
}

std::string FishScript(const std::string& program, const std::vector<TCommandItems>& commands) {
  std::vector<std::string> commandNames;
  for (std::size_t i = 1; i < commands.size(); ++i) commandNames.push_back(commands[i].name);
  const std::string complete = "complete -c " + program;
  // -f turns file names off for the whole program; the -F lines further down turn them on again
  // where a file belongs.
  std::string script = "# fish completion for " + program + ", made by '" + program +
                       " --completions fish'.\n" + complete + " -f\n";
  for (const TCommandItems& command : commands) {
    const std::string condition =
        command.name.empty() ? std::string(" -n ") + FishQuoted("not __fish_seen_subcommand_from " +
                                                                Joined(commandNames))
                             : " -n " + FishQuoted("__fish_seen_subcommand_from " + command.name);
    if (command.name.empty()) {
      for (std::size_t i = 1; i < commands.size(); ++i) {
        script += complete + condition + " -a " + FishQuoted(commands[i].name) + " -d " +
                  FishQuoted(commands[i].help) + "\n";
      }
    }
    for (const TItem& option : command.options) {
      std::string line = complete + condition;
      for (const std::string& name : option.names) {
        line += name.starts_with("--") ? " -l " + name.substr(2) : " -s " + name.substr(1);
      }
      if (option.takesValue) line += option.isFile ? " -r -F" : " -x";
      script += line + " -d " + FishQuoted(option.help) + "\n";
    }
    bool argumentsAreFiles = false;
    for (const TItem& argument : command.arguments) argumentsAreFiles |= argument.isFile;
    if (argumentsAreFiles) script += complete + condition + " -F\n";
  }
  return script;
}

}  // namespace

// The app must have all its commands added before the call, since only what it holds then is
// listed. Shell names match exactly, in lower case.
std::optional<std::string> CompletionScript(const CLI::App& app, std::string_view shell) {
  const std::vector<TCommandItems> commands = CommandsOf(app);
  const std::string& program = app.get_name();
  if (shell == "bash") return BashScript(program, commands);
  if (shell == "zsh") return ZshScript(program, commands);
  if (shell == "fish") return FishScript(program, commands);
  return std::nullopt;
}

}  // namespace quorvel::cli
