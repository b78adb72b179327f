// quorvel-cli's commands on dictionary files, which are no searches: pack and
// check. Each is described as a search of the table is, so that --help, the
// completions and the manual treat every command alike.
#pragma once

#include <span>
#include <string_view>

#include <CLI/CLI.hpp>

#include "cli/command_support.h"
#include "search/search_table.h"

namespace quorvel::cli {

struct TFileCommand {
  TSearchSpec text;        // its name, fields and texts; no check or run
  std::string_view after;  // the command it follows in listings; empty: last
  TCommand (*add)(CLI::App& app, const TSearchSpec& text);
};

std::span<const TFileCommand> FileCommands();

}  // namespace quorvel::cli
