// The texts that quorvel-cli makes from the table of searches (and from the
// entries of its own file commands): a command's --help, the synopsis that
// README.md shows, and the command, option and example sections of the
// manual, which the build puts into docs/man/quorvel-cli.1.scd.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "search/search_table.h"

namespace quorvel::cli {

// Every command in the order --help lists them: the searches of the table,
// with the file commands where they belong.
std::vector<const TSearchSpec*> AllCommands();

// A command's description in --help: its summary, then its examples and
// their output (side by side where two are short, a long output packed
// into columns).
std::string CommandHelp(const TSearchSpec& command);

// What a command takes, as "[-d FILE] [--min N] LETTERS..." (`manual`: in
// scdoc markup).
std::string Synopsis(const TSearchSpec& command, bool manual);

// The synopsis of README.md: a line for each command.
std::string ReadmeSynopsis();

// `page` (the manual's source) with its marked lines "@SYNOPSIS@",
// "@COMMANDS@", "@OPTIONS@" and "@EXAMPLES@" replaced by what the
// commands say of themselves.
std::string ManualPage(std::string_view page);

}  // namespace quorvel::cli
