/*
 * Carries text between the commands and the standard streams, loads the dictionary they work on
 * and checks option values. Both output paths end in WriteAll, which returns false for a closed
 * pipe: WriteOut turns that into an exception, while TLineWriter remembers it and drops what
 * follows. The two loaders take the same steps in the same order: turn the argument into a path,
 * refuse a folder or a missing file, read it, then say any warning.
 */
#include "cli/command_support.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

#include "cli/terminal_text.h"
#include "engine/letters.h"
#include "platform/errors.h"
#include "platform/files.h"

namespace quorvel::cli {

// A message may quote a path or an argument, which may hold any bytes.
void Say(const std::string& text) {
  const std::string shown = IsTerminal(stderr) ? ForTerminal(text) : text;
  std::fprintf(stderr, "%s: %s\n", kProgram, shown.c_str());
}

int UsageError(const std::string& text, std::string_view command) {
  Say(text);
  Say(std::string("see '") + kProgram + (command.empty() ? "" : " ") + std::string(command) +
      " --help'");
  return kExitUsage;
}

namespace {

// How many letters must be added, dropped, changed or swapped with the next
// to make `a` into `b` (the optimal string alignment distance).
std::size_t Distance(std::string_view a, std::string_view b) {
  // d[i][j] is the distance between the first i letters of `a` and the first j of `b`, with row
  // and column 0 for the empty prefixes; the answer ends up in the last corner.
  std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
  for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      d[i][j] = std::min(
          {d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
      // A swap of neighbours costs one step from two letters back. For "form" and "from" at i = j
      // = 3, 'r' and 'o' cross, so d[3][3] becomes d[1][1] + 1 = 1 instead of 2.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
      }
    }
  }
  return d[a.size()][b.size()];
}

}  // namespace

std::optional<std::string> NearestName(std::string_view name,
                                       const std::vector<std::string>& names) {
  std::optional<std::string> nearest;
  // The budget grows with the name: 0 for one or two letters, 1 for three or four, 2 from five on.
  // For an empty name the unsigned subtraction wraps, but the next line returns before the value
  // is used.
  std::size_t best = std::min<std::size_t>(2, (name.size() - 1) / 2);
  if (name.empty()) return nearest;
  for (const std::string& candidate : names) {
    const std::size_t distance = Distance(name, candidate);
    // The first candidate may use the whole budget; a later one must be strictly nearer, so on a
    // tie the earlier of `names` wins.
    if (distance <= best && (!nearest || distance < best)) {
      nearest = candidate;
      best = distance;
    }
  }
  return nearest;
}

std::string Shown(char c) {
  // Unsigned, since a char of 0x80 or more may be negative and would then index before `digits`.
  const auto byte = static_cast<unsigned char>(c);
  if (byte >= 0x20 && byte < 0x7F) return std::string(1, c);
  const char* const digits = "0123456789ABCDEF";
  return std::string("\\x") + digits[byte >> 4] + digits[byte & 0x0F];
}

namespace {

// Writes all of `text` to stdout: false when the reader has closed the pipe
// (with SIGPIPE ignored; otherwise SIGPIPE ends the program quietly).
bool WriteAll(std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = ::write(STDOUT_FILENO, text.data(), text.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      if (errno == EPIPE) return false;
      throw EInOutError(std::string("Cannot write standard output. ") + std::strerror(errno));
    }
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace

void WriteOut(std::string_view text) {
  if (!WriteAll(text)) {
    throw EInOutError(std::string("Cannot write standard output. ") + std::strerror(EPIPE));
  }
}

void ReadInLines(std::size_t least, const std::function<bool(std::string_view lines)>& take) {
  constexpr std::size_t kRead = 1 << 16;
  std::string text;
  for (;;) {
    const std::size_t used = text.size();
    // Room is made behind the bytes already held, then cut to what arrived. A failed read counts
    // as 0, so the held bytes survive a retry after EINTR.
    text.resize(used + kRead);
    const ssize_t got = ::read(STDIN_FILENO, text.data() + used, kRead);
    text.resize(used + static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
    if (got < 0) {
      if (errno == EINTR) continue;
      throw EInOutError(std::string("Cannot read standard input. ") + std::strerror(errno));
    }
    if (got == 0) {
      if (!text.empty()) take(text);
      return;
    }
    if (text.size() < least) continue;
    const std::size_t end = text.rfind('\n');
    if (end == std::string::npos) continue;  // one long line, so far
    // With "ab\ncd" held, "ab\n" is passed on and "cd" waits for the next read. The view points
    // into `text`, so `take` must not keep it past the call.
    if (!take(std::string_view(text).substr(0, end + 1))) return;
    text.erase(0, end + 1);
  }
}

void WriteLines(const std::vector<std::string>& lines) {
  const bool terminal = ::isatty(STDOUT_FILENO) == 1;
  std::string out;
  for (const std::string& line : lines) {
    if (terminal) {
      AppendForTerminal(out, line);
    } else {
      out += line;
    }
    out += '\n';
  }
  WriteOut(out);
}

std::string DictionaryPath(const std::string& argument) {
  return argument == "-" ? "/dev/stdin" : argument;
}

// The window says no more than the loader does; a terminal user is told why
// a folder is not found.
void RequireDictionaryFile(const std::string& fileName) {
  struct stat info;
  if (!fileName.empty() && ::stat(fileName.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
    throw EDictionaryNotFound(DictionaryNotFoundText(fileName) + " (it is a folder)");
  }
  if (!FileExists(fileName)) throw EDictionaryNotFound(DictionaryNotFoundText(fileName));
}

// 1 MiB: large enough that a pipe takes each write whole, small enough to
// stay in the cache.
constexpr std::size_t kLineWriterBuffer = 1 << 20;

// The spare 4096 bytes let the line that crosses the flush mark fit without a reallocation, unless
// it is longer than that.
TLineWriter::TLineWriter() { buffer_.reserve(kLineWriterBuffer + 4096); }

TLineWriter::~TLineWriter() {
  try {
    Finish();
  } catch (const EInOutError&) {
    // Finish has reported it to a caller that asked; a destructor may not throw.
  }
}

bool TLineWriter::Write(std::string_view line) {
  buffer_.append(line);
  buffer_ += '\n';
  return buffer_.size() < kLineWriterBuffer || Finish();
}

bool TLineWriter::Finish() {
  // Once set, readerGone_ stays set: later calls write nothing and just empty the buffer, so it
  // cannot grow without end.
  if (!readerGone_ && !buffer_.empty()) readerGone_ = !WriteAll(buffer_);
  buffer_.clear();
  return !readerGone_;
}

std::unique_ptr<TDic> LoadDictionaryFor(const std::optional<std::string>& fileName) {
  std::unique_ptr<TDic> dic = fileName ? CreateDicWithoutConfiguration() : CreateDic();
  const std::string path = fileName ? DictionaryPath(*fileName) : dic->ConfiguredLargeDictionary();
  RequireDictionaryFile(path);
  WithMemoryReported("reading " + path, [&] { dic->LoadFile(path); });
  if (!dic->LoadWarning.empty()) Say(dic->LoadWarning);
  return dic;
}

TWordStore LoadWordStoreFor(const std::optional<std::string>& fileName, std::string* path) {
  // Without a file name, a temporary dictionary is made just to learn the configured path; no
  // words are loaded into it.
  const std::string file =
      fileName ? DictionaryPath(*fileName) : CreateDic()->ConfiguredLargeDictionary();
  RequireDictionaryFile(file);
  if (path != nullptr) *path = file;
  std::string warning;
  TWordStore store =
      WithMemoryReported("reading " + file, [&] { return ReadWordStore(file, &warning); });
  if (!warning.empty()) Say(warning);
  return store;
}

// With 1 to 8, "12" fails at its second digit, when 12 passes 8, and "007" is accepted and
// rewritten as "7". An empty returned string tells CLI11 that the value is good.
CLI::Validator NumberFrom(unsigned lowest, unsigned highest) {
  const std::string expected =
      "expected a number from " + std::to_string(lowest) + " to " + std::to_string(highest);
  return CLI::Validator(
      [=](std::string& value) -> std::string {
        // Digit by digit, stopping once past `highest`, so no value overflows.
        std::uint64_t number = 0;
        bool valid = !value.empty();
        for (const char c : value) {
          valid = valid && c >= '0' && c <= '9';
          if (!valid) break;
          number = number * 10 + static_cast<unsigned>(c - '0');
          valid = number <= highest;
        }
        if (!valid || number < lowest) return expected + ", got " + value;
        value = std::to_string(number);
        return {};
      },
      "", expected);
}

CLI::Validator OneLetter() {
  const std::string expected = "expected one letter";
  return CLI::Validator(
      [=](std::string& value) -> std::string {
        const bool letter = IsOneLetter(value);
        return letter ? std::string() : expected + ", got '" + value + "'";
      },
      "", expected);
}

// The callback runs when the option is given, so `dictionary` stays empty otherwise. It is held by
// reference and must outlive the parse.
CLI::Option* AddDictionaryOption(CLI::App& command, std::optional<std::string>& dictionary) {
  return command
      .add_option_function<std::string>(
          "-d,--dictionary", [&dictionary](const std::string& name) { dictionary = name; },
          "Dictionary file, packed or plain text (default: the\n"
          "large dictionary that Dic.ini names, Full.Dic)")
      ->type_name("FILE");
}

}  // namespace quorvel::cli
