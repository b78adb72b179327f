// Shell completions for quorvel-cli, made from the program's own CLI11 app:
// the commands and options that --help lists, with their help texts, so the
// completions cannot drift from the program. The build runs
// `quorvel-cli --completions SHELL` and installs what it prints
// (packaging/CMakeLists.txt).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <CLI/CLI.hpp>

namespace quorvel::cli {

// The completion script of `app` for `shell` ("bash", "zsh" or "fish"), or
// nothing for another shell. Commands complete after the program's name;
// options after '-', at the top and in each command; a value after an option
// that takes one, file names where the value or argument is a file (its type
// name is FILE, or it is named FILE, INPUT or OUTPUT). Options without a
// group, which --help hides, are left out.
std::optional<std::string> CompletionScript(const CLI::App& app, std::string_view shell);

}  // namespace quorvel::cli
