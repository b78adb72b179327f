// The commands of the table of searches: each search's subcommand, built from
// its entry in the table (search/search_table.h), and the one way they run.
#pragma once

#include <CLI/CLI.hpp>

#include "cli/command_support.h"
#include "search/search_table.h"

namespace quorvel::cli {

// Adds the subcommand of `search` to `app`: "-d,--dictionary", the
// search's options ("--" + id), then its arguments. Its help is the
// search's summary followed by its examples.
TCommand AddSearchCommand(CLI::App& app, const TSearchSpec& search);

}  // namespace quorvel::cli
