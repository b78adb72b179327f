// What every quorvel-cli command shares: the exit codes, the one way results
// reach stdout (made safe for a terminal), loading the dictionary a command works on, and the
// options that several commands take. Option values are checked here, once, so that a bad value is
// the same usage error in every command.
#pragma once

#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <CLI/CLI.hpp>

#include "cli/terminal_backend.h"
#include "dictionary/UDict.h"
#include "platform/errors.h"

namespace quorvel::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure =
    1;  // dictionary not found, I/O error, overwrite refused, no ladder
inline constexpr int kExitUsage = 2;  // the command line could not be understood

inline constexpr const char* kProgram = "quorvel-cli";

// Prints "quorvel-cli: `text`" on stderr; on a terminal, `text` as
// ForTerminal (terminal_text.h) shows it.
void Say(const std::string& text);

// Reports a usage error, with a pointer to the help of `command` (of the
// program when empty), and returns its exit code.
int UsageError(const std::string& text, std::string_view command = "");

// A usage error found where returning its exit code is awkward; the program
// reports it as UsageError does.
struct TUsageError : std::runtime_error {
  TUsageError(const std::string& text, std::string command = "")
      : std::runtime_error(text), command(std::move(command)) {}
  std::string command;
};

// The one of `names` nearest to `name`, when one is near enough to be what
// was meant: at most two letters added, dropped, changed or swapped, and
// fewer than half of it.
std::optional<std::string> NearestName(std::string_view name,
                                       const std::vector<std::string>& names);

// `c` as a message shows it: as itself when printable, else as \xHH.
std::string Shown(char c);

// One command of the program. `app` is its CLI11 subcommand, on which the
// command has added its options; `run` does the work once the command line
// has been parsed, with `backend` active, and returns the exit code. File
// errors propagate as exceptions, which main reports with kExitFailure.
struct TCommand {
  CLI::App* app = nullptr;
  std::function<int(TTerminalBackend& backend)> run;
};

// Writes all of `text` to stdout. Raises EInOutError on a short or failed
// write (a full disk, a closed pipe), as the caller would otherwise lose
// what it printed.
void WriteOut(std::string_view text);

// Reads standard input to its end in pieces of whole lines and passes each
// to `take` as soon as it holds `least` bytes or more, and what is left at
// the end (the last line need not end in LF); so no more than about `least`
// bytes and one line are held at a time. Stops early when `take` returns
// false. Raises EInOutError when reading fails.
void ReadInLines(std::size_t least, const std::function<bool(std::string_view lines)>& take);

// Writes each of `lines` followed by a line end, in one write: the one way
// results reach stdout. A word comes from a dictionary file, which may hold
// any bytes; on a terminal each line is shown as AppendForTerminal
// (terminal_text.h) shows it, so that no word can move the cursor, clear the
// screen, retitle the window or turn a line around. Into a pipe or a file
// every byte goes unchanged, so that scripts get the dictionary's own words.
void WriteLines(const std::vector<std::string>& lines);

// Writes lines to stdout through one large buffer, for output that may run to
// millions of lines. A reader that closes the pipe stops the output quietly:
// Write then returns false. Other write errors raise EInOutError. Lines go
// out as given, also to a terminal: it is for lines made of letters and
// blanks alone (the phrases), which WriteLines would pass unchanged too.
class TLineWriter {
 public:
  TLineWriter();
  ~TLineWriter();  // writes what is left, ignoring errors: call Finish first
  TLineWriter(const TLineWriter&) = delete;
  TLineWriter& operator=(const TLineWriter&) = delete;

  // Adds `line` and a line end; false once the reader has gone.
  bool Write(std::string_view line);
  // Writes what the buffer holds; false once the reader has gone.
  bool Finish();

 private:
  std::string buffer_;
  bool readerGone_ = false;
};

// The file that a dictionary argument names: "-" stands for standard input
// (a file of that name is "./-").
std::string DictionaryPath(const std::string& argument);

// Raises EDictionaryNotFound unless `fileName` names a file to read; for a
// folder the text ends in "(it is a folder)".
void RequireDictionaryFile(const std::string& fileName);

// Loads `fileName` (see DictionaryPath) into a new dictionary, or the large
// dictionary that the configuration names when none is given; only then is
// the configuration file read. Raises EDictionaryNotFound when the file is
// missing (see RequireDictionaryFile), EInOutError when it cannot be read
// and Exception "out of memory reading FILE" when memory runs out, which
// main reports. A warning about the file (a plain text that is not UTF-8)
// is said on stderr.
std::unique_ptr<TDic> LoadDictionaryFor(const std::optional<std::string>& fileName);
// The same for a search: the words alone, as ReadWordStore gives them.
// `path`, when given, gets the file's name.
TWordStore LoadWordStoreFor(const std::optional<std::string>& fileName,
                            std::string* path = nullptr);

// Raises Exception "out of memory " + `doing` (such as "reading in.txt") in
// place of std::bad_alloc, for what `work` does.
template <typename TWork>
auto WithMemoryReported(const std::string& doing, TWork work) {
  try {
    return work();
  } catch (const std::bad_alloc&) {
    throw Exception("out of memory " + doing);
  }
}

// The validators below are named with what they expect ("expected one
// letter a to z"), which is also the message when the value is missing.

// Accepts a whole number from `lowest` to `highest` written in decimal
// digits alone (no sign, blank or base prefix). Leading zeros are dropped so
// that the value converts as written. CLI11 puts the option's name before
// the error: "--min: expected a number from 1 to 255, got -1".
CLI::Validator NumberFrom(unsigned lowest, unsigned highest);

// Accepts one letter: a to z in either case, or one of UTF-8.
CLI::Validator OneLetter();

// Adds "-d,--dictionary FILE": the dictionary to load instead of the
// configured one.
CLI::Option* AddDictionaryOption(CLI::App& command, std::optional<std::string>& dictionary);

}  // namespace quorvel::cli
