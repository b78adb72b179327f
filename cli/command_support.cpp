#include "cli/command_support.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

#include "engine/letters.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "search/variant_search.h"

namespace quorvel::cli {

void Say(const std::string& text) { std::fprintf(stderr, "%s: %s\n", kProgram, text.c_str()); }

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
  std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
  for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      d[i][j] = std::min(
          {d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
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
  std::size_t best = std::min<std::size_t>(2, (name.size() - 1) / 2);
  if (name.empty()) return nearest;
  for (const std::string& candidate : names) {
    const std::size_t distance = Distance(name, candidate);
    if (distance <= best && (!nearest || distance < best)) {
      nearest = candidate;
      best = distance;
    }
  }
  return nearest;
}

std::string Shown(char c) {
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

std::string ReadIn() {
  std::string text;
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (got == 0) return text;
    if (got < 0) {
      if (errno == EINTR) continue;
      throw EInOutError(std::string("Cannot read standard input. ") + std::strerror(errno));
    }
    text.append(buffer, static_cast<std::size_t>(got));
  }
}

namespace {

// Appends `line` to `out`; for a terminal, with each control byte but the
// tab as '?'.
void AppendLine(std::string& out, std::string_view line, bool terminal) {
  if (!terminal) {
    out += line;
    return;
  }
  for (std::size_t i = 0; i < line.size(); ++i) {
    const auto byte = static_cast<unsigned char>(line[i]);
    const auto next = i + 1 < line.size() ? static_cast<unsigned char>(line[i + 1]) : 0;
    if ((byte < 0x20 && byte != '\t') || byte == 0x7F) {
      out += '?';
    } else if (byte == 0xC2 && next >= 0x80 && next <= 0x9F) {
      out += '?';  // a C1 control, such as CSI (U+009B), in UTF-8
      ++i;
    } else {
      out += line[i];
    }
  }
}

}  // namespace

void WriteLines(const std::vector<std::string>& lines) {
  const bool terminal = ::isatty(STDOUT_FILENO) == 1;
  std::string out;
  for (const std::string& line : lines) {
    AppendLine(out, line, terminal);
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

std::vector<std::string> Tabbed(const std::vector<std::string>& searches,
                                const std::vector<std::vector<std::string>>& results) {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < searches.size(); ++i) {
    const std::string prefix = Capitalise(searches[i]) + '\t';
    for (const std::string& result : results[i]) lines.push_back(prefix + result);
  }
  return lines;
}

// 1 MiB: large enough that a pipe takes each write whole, small enough to
// stay in the cache.
constexpr std::size_t kLineWriterBuffer = 1 << 20;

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

std::optional<std::string> LongWordError(const std::string& command, const std::string& word,
                                         const std::string& allowedBy) {
  if (FitsLongestWord(word)) return std::nullopt;
  return command + ": a word of " + std::to_string(word.size()) +
         " characters is longer than the " + std::to_string(kLongestWord) + " " + allowedBy +
         " allows";
}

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

CLI::Option* AddDictionaryOption(CLI::App& command, std::optional<std::string>& dictionary) {
  return command
      .add_option_function<std::string>(
          "-d,--dictionary", [&dictionary](const std::string& name) { dictionary = name; },
          "Dictionary file, packed or plain text (default: the\n"
          "large dictionary that Dic.ini names, Full.Dic)")
      ->type_name("FILE");
}

CLI::Option* AddLengthOption(CLI::App& command, const std::string& name,
                             std::optional<unsigned>& length, const std::string& help) {
  return command
      .add_option_function<unsigned>(
          name, [&length](const unsigned& value) { length = value; }, help)
      ->check(NumberFrom(1, kLongestWord))
      ->type_name("N");
}

}  // namespace quorvel::cli
