// The commands that ask about a word's letters rather than its positions:
// anagram, rack, phrases and match. Each adds its subcommand and returns how
// to run it, as the other commands do.
#pragma once

#include <CLI/CLI.hpp>

#include "cli/command_support.h"

namespace quorvel::cli {

TCommand AddAnagramCommand(CLI::App& app);
TCommand AddRackCommand(CLI::App& app);
TCommand AddPhrasesCommand(CLI::App& app);
TCommand AddMatchCommand(CLI::App& app);

}  // namespace quorvel::cli
