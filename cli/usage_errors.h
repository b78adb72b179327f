// The messages for a command line that CLI11 could not parse, in the
// program's own words: the option or argument, a colon and what is wrong
// with it ("--first: given twice", "--min: expected a number from 1 to
// 255"), in place of the parser's ("At Most 1 required but received 2").
#pragma once

#include <string>

#include <CLI/CLI.hpp>

namespace quorvel::cli {

// The message for `error`, raised while parsing the arguments of `command`
// (null when no command was reached). An argument left over is named; one
// that looks like an option gets the hint that '--' ends the options, since
// a base word or a file name may start with '-'. A missing value says what
// the option expects: the name of its first validator, which the options of
// command_support.h set to "expected ...".
std::string UsageErrorText(const CLI::ParseError& error, CLI::App* command);

}  // namespace quorvel::cli
