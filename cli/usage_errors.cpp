#include "cli/usage_errors.h"

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/command_support.h"

namespace quorvel::cli {
namespace {

// Whether `error` is of the kind `T`. (CLI11's get_name() is not the kind's
// name for all of them: an ExtrasError carries the command's name.)
template <typename T>
bool Is(const CLI::ParseError& error) {
  return dynamic_cast<const T*>(&error) != nullptr;
}

// When `text` is NAME + `marker` + REST, NAME and REST; NAME, an option's or
// argument's name, holds no blank.
std::optional<std::pair<std::string, std::string>> Split(std::string_view text,
                                                         std::string_view marker) {
  const std::size_t at = text.find(marker);
  if (at == std::string_view::npos || at == 0) return std::nullopt;
  const std::string_view name = text.substr(0, at);
  if (name.find(' ') != std::string_view::npos) return std::nullopt;
  return std::pair{std::string(name), std::string(text.substr(at + marker.size()))};
}

// The option of `command` that CLI11 calls `name`: "--first", "-d", "WORD",
// or for a flag given a value, "force".
CLI::Option* OptionNamed(CLI::App* command, const std::string& name) {
  if (command == nullptr) return nullptr;
  for (const std::string& candidate : {name, "--" + name, "-" + name}) {
    if (CLI::Option* option = command->get_option_no_throw(candidate)) return option;
  }
  return nullptr;
}

// How the option `name` is shown: by its long name, as its help line shows it.
std::string Shown(CLI::App* command, const std::string& name) {
  const CLI::Option* option = OptionNamed(command, name);
  return option ? option->get_name() : name;
}

// What the option `name` of `command` takes, as "expected ...", or that it
// takes no value when it is a flag.
std::string Expected(CLI::App* command, const std::string& name) {
  CLI::Option* option = OptionNamed(command, name);
  if (option == nullptr) return "expected a value";
  if (option->get_expected_max() == 0) return "takes no value";
  // The first validator with a name: transforms without one (such as the
  // one that drops the mark of a bracketed argument) come first.
  try {
    for (int i = 0;; ++i) {
      const std::string& expected = option->get_validator(i)->get_name();
      if (!expected.empty()) return expected;
    }
  } catch (const CLI::OptionNotFound&) {
    // no more validators
  }
  if (option->get_type_name() == "FILE") return "expected a file name";
  return "expected a value";
}

// "given twice" for a second of `receivedText` values, "given 3 times" ...
std::string GivenTimes(const std::string& receivedText) {
  return receivedText == "2" ? "given twice" : "given " + receivedText + " times";
}

// The message for an ArgumentMismatch: an option given too often or
// without its value, or a flag given one.
std::optional<std::string> MismatchWords(std::string_view text, CLI::App* command) {
  // "--first: At Most 1 required but received 2"
  if (const auto parts = Split(text, ": At Most 1 required but received ")) {
    return parts->first + ": " + GivenTimes(parts->second);
  }
  // "--first: 1 required C missing", "--first: At least 1 required but ..."
  if (const auto parts = Split(text, ": ")) {
    if (parts->second.ends_with(" missing") || parts->second.starts_with("At least ")) {
      return parts->first + ": " + Expected(command, parts->first);
    }
  }
  // "--force was given a disallowed flag override"
  if (const auto parts = Split(text, " was given a disallowed flag override")) {
    return Shown(command, parts->first) + ": takes no value";
  }
  // "Expected exactly 1 arguments to --first, got 0"
  constexpr std::string_view kTo = " arguments to ";
  const std::size_t to = text.find(kTo);
  const std::size_t got = text.rfind(", got ");
  if (text.starts_with("Expected ") && to != std::string_view::npos &&
      got != std::string_view::npos && got > to + kTo.size()) {
    const std::string name(text.substr(to + kTo.size(), got - to - kTo.size()));
    return Shown(command, name) + ": " + Expected(command, name);
  }
  return std::nullopt;
}

// The message for a ConversionError: a flag given a value, or a value of
// the wrong kind.
std::optional<std::string> ConversionWords(std::string_view text, CLI::App* command) {
  // "--force: too many inputs for a flag", "--force: Should be true/false ..."
  if (const auto parts = Split(text, ": ")) {
    if (parts->second == "too many inputs for a flag" ||
        parts->second.starts_with("Should be true/false")) {
      return Shown(command, parts->first) + ": takes no value";
    }
  }
  // "Could not convert: --min = x"
  constexpr std::string_view kConvert = "Could not convert: ";
  if (text.starts_with(kConvert)) {
    if (const auto parts = Split(text.substr(kConvert.size()), " = ")) {
      std::string message = Shown(command, parts->first) + ": " + Expected(command, parts->first);
      if (message.ends_with("takes no value")) return message;
      return message + ", got '" + parts->second + "'";
    }
  }
  return std::nullopt;
}

// The message for an error of an option or argument that CLI11 names, or
// nothing when the text is of no form known here.
std::optional<std::string> OwnWords(const CLI::ParseError& error, CLI::App* command) {
  const std::string_view text = error.what();
  if (Is<CLI::ArgumentMismatch>(error)) return MismatchWords(text, command);
  if (Is<CLI::ConversionError>(error)) return ConversionWords(text, command);
  if (Is<CLI::RequiresError>(error)) {
    if (const auto parts = Split(text, " requires ")) {
      return parts->first + ": needs " + parts->second + " as well";
    }
  } else if (Is<CLI::ExcludesError>(error)) {
    if (const auto parts = Split(text, " excludes ")) {
      return parts->first + " and " + parts->second + " cannot be given together";
    }
  } else if (Is<CLI::ExtrasError>(error)) {
    // Arguments of no command: "The following argument was not expected: x"
    const std::size_t colon = text.find(": ");
    if (colon != std::string_view::npos) {
      return "unexpected argument '" + std::string(text.substr(colon + 2)) + "'";
    }
  }
  // ValidationError ("--min: expected a number ..., got 0", from the
  // validators) and RequiredError ("TO is required") are plain already.
  return std::nullopt;
}

// The long option of `command` nearest to `arg` ("--wiht"), when one is
// near; a short one ("-x") is too short to tell what was meant.
std::optional<std::string> NearestOption(const CLI::App& command, const std::string& arg) {
  if (!arg.starts_with("--")) return std::nullopt;
  const std::string name = arg.substr(0, arg.find('='));
  std::vector<std::string> names;
  for (const CLI::Option* option : command.get_options()) {
    for (const std::string& l : option->get_lnames()) names.push_back("--" + l);
  }
  return NearestName(name, names);
}

}  // namespace

std::string UsageErrorText(const CLI::ParseError& error, CLI::App* command) {
  // An argument left over is what went wrong first, also when CLI11 reports
  // it as a missing one ("variants -x" lacks WORD).
  if (command != nullptr && (Is<CLI::ExtrasError>(error) || Is<CLI::RequiredError>(error))) {
    bool optionsEnded = false;
    for (const std::string& arg : command->remaining()) {
      if (arg == "--" && !optionsEnded) {
        optionsEnded = true;
      } else if (arg.starts_with('-') && !optionsEnded) {
        if (const std::optional<std::string> near = NearestOption(*command, arg)) {
          return "unknown option '" + arg + "'; did you mean '" + *near + "'?";
        }
        const CLI::App* program = command->get_parent();
        return "unknown option '" + arg +
               "'; to pass a word or file name that starts with '-', put '--' before it: " +
               (program ? program->get_name() + " " : std::string()) + command->get_name() +
               " -- " + arg;
      } else {
        return "unexpected argument '" + arg + "'";
      }
    }
  }
  if (std::optional<std::string> message = OwnWords(error, command)) return *message;
  return error.what();
}

}  // namespace quorvel::cli
