// The options by which every search asks how common its words must be and in
// which order they come: --ranks SOURCE, --common K, --ranked and
// --show-class; and the store and the lines they make.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "engine/word_store.h"

namespace quorvel::cli {

struct TClassOptions {
  std::optional<std::string> ranks;  // a SCOWL folder or a frequency file
  std::optional<unsigned> common;    // the rarest class kept, 1 to 8
  bool ranked = false;
  bool showClass = false;
};

// A command line that asks for what the dictionary cannot give, found only
// once it is read; main reports it as a usage error.
class EUsage : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Adds --ranks and --common to `command`, --ranked when `ranked`, and
// --show-class when `showClass`.
void AddClassOptions(CLI::App& command, TClassOptions& options, bool ranked, bool showClass);

// The usage error for --show-class without --ranked, or nothing.
std::optional<std::string> ClassOptionsError(const std::string& command,
                                             const TClassOptions& options);

// The store a search of `command` reads: LoadWordStoreFor's, with the classes
// of --ranks in its marks, and with --common only the words of that class or
// a lower one. `asked` names an option of the command's own that needs
// classes ("--best"), if given. Raises EUsage when --common, --ranked or
// `asked` needs classes that the list does not carry.
TWordStore LoadClassedStore(const std::optional<std::string>& dictionary,
                            const TClassOptions& options, const std::string& command,
                            const std::optional<std::string>& asked = std::nullopt);

// `words` with `classes` (one each) in the order --ranked asks: by class, and
// in their own order within one class; with `lasts` (one each), the words
// it marks after all others. With --show-class each line ends in a tab and
// its class.
std::vector<std::string> RankedLines(std::vector<std::string> words,
                                     const std::vector<std::uint8_t>& classes, bool showClass,
                                     const std::vector<bool>* lasts = nullptr);

}  // namespace quorvel::cli
