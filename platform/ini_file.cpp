#include "platform/ini_file.h"

#include <algorithm>
#include <cstddef>
#include <new>
#include <string_view>
#include <utility>

#include "platform/errors.h"
#include "platform/files.h"

// Values are 8-bit strings taken byte for byte, so SimpleIni needs none of
// its character conversions; its implementation is compiled here, once.
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

namespace quorvel {

// Reading goes through SimpleIni. Writing does not use its Save, which
// rebuilds the whole file (merging repeated sections, dropping lines it does
// not understand and comments after the last key); instead the file's own
// bytes are edited where the key's line is, found by the same line rules
// SimpleIni reads with (LineAt below).
class TIniFile::TParsed {
 public:
  explicit TParsed(const std::string& text) {
    ini_.SetMultiKey(true);  // so that the first of repeated keys counts
    ini_.SetMultiLine(false);
    ini_.SetQuotes(false);
    ini_.SetAllowKeyOnly(false);
    if (ini_.LoadData(text.data(), text.size()) == SI_NOMEM) throw std::bad_alloc();
  }

  const char* Find(const std::string& section, const std::string& key) const {
    return ini_.GetValue(section.c_str(), key.c_str(), nullptr);
  }

 private:
  CSimpleIniA ini_;
};

namespace {

constexpr std::string_view kUtf8Signature = "\xEF\xBB\xBF";

constexpr bool IsBlank(char c) { return c == ' ' || c == '\t'; }
constexpr bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

constexpr char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

std::string_view TrimRight(std::string_view s) {
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

std::string_view TrimLeft(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  return s;
}

// One line of the file and what it holds. A line ends at CR LF, CR or LF.
struct TLine {
  enum class TKind { Other, Section, Key };

  std::size_t begin = 0;       // first byte
  std::size_t contentEnd = 0;  // first byte of the line end (or the text's end)
  std::size_t end = 0;         // first byte after the line end
  TKind kind = TKind::Other;   // blank, comment or a line that is neither
  std::string_view name;       // the section's or the key's name, trimmed
  std::size_t valueBegin = 0;  // Key: first byte of the value after the blanks
};

// The line starting at `begin` of `text`. A section line is '[' name ']',
// anything after the ']' ignored; a key line is name '=' value, its name not
// empty; a line whose first non-blank byte is ';' or '#' is a comment. A '['
// line without ']' and a line without '=' count for nothing.
TLine LineAt(std::string_view text, std::size_t begin) {
  TLine line;
  line.begin = begin;
  std::size_t p = begin;
  while (p < text.size() && !IsLineEnd(text[p])) ++p;
  line.contentEnd = p;
  if (p < text.size()) p += (text[p] == '\r' && p + 1 < text.size() && text[p + 1] == '\n') ? 2 : 1;
  line.end = p;

  const std::string_view content = TrimLeft(text.substr(begin, line.contentEnd - begin));
  if (content.empty() || content.front() == ';' || content.front() == '#') return line;
  if (content.front() == '[') {
    const std::size_t close = content.find(']');
    if (close == std::string_view::npos) return line;
    line.kind = TLine::TKind::Section;
    line.name = TrimRight(TrimLeft(content.substr(1, close - 1)));
    return line;
  }
  const std::size_t equals = content.find('=');
  if (equals == std::string_view::npos || equals == 0) return line;
  line.kind = TLine::TKind::Key;
  line.name = TrimRight(content.substr(0, equals));
  std::size_t value = line.contentEnd - content.size() + equals + 1;
  while (value < line.contentEnd && IsBlank(text[value])) ++value;
  line.valueBegin = value;
  return line;
}

// The line end the file already uses, so added lines match it.
std::string_view LineEndOf(std::string_view text) {
  const std::size_t p = text.find_first_of("\r\n");
  if (p != std::string_view::npos && text[p] == '\r' && p + 1 < text.size() &&
      text[p + 1] == '\n') {
    return "\r\n";
  }
  return "\n";
}

// `text` with `key` in `section` set to `value`. The first such key (in the
// first section of that name, then any later one) gets the new value in
// place; else the key is added after the last key of the first such section;
// else the section is added at the end. Bytes after a NUL are never read and
// stay where they are.
std::string WithValue(const std::string& text, const std::string& section, const std::string& key,
                      const std::string& value) {
  const std::string_view all(text);
  const std::size_t limit = std::min(all.find('\0'), all.size());
  const std::string_view visible = all.substr(0, limit);
  const std::string_view lineEnd = LineEndOf(visible);
  const std::string entry = key + "=" + value;

  // Lines before the first section header belong to the section "".
  bool inSection = section.empty();
  bool firstSectionOpen = inSection;
  bool seenSection = inSection;
  const std::size_t begin = visible.starts_with(kUtf8Signature) ? kUtf8Signature.size() : 0;
  std::size_t p = begin;
  std::size_t afterLastKey = p;   // where a new key goes
  bool lastKeyHasLineEnd = true;  // whether a line end follows that point
  while (p < visible.size()) {
    const TLine line = LineAt(visible, p);
    p = line.end;
    if (line.kind == TLine::TKind::Section) {
      inSection = SameName(line.name, section);
      if (firstSectionOpen) firstSectionOpen = false;
      if (inSection && !seenSection) {
        seenSection = firstSectionOpen = true;
        afterLastKey = line.end;
        lastKeyHasLineEnd = line.end > line.contentEnd;
      }
      continue;
    }
    if (line.kind != TLine::TKind::Key || !inSection) continue;
    if (SameName(line.name, key)) {
      return text.substr(0, line.valueBegin) + value + text.substr(line.contentEnd);
    }
    if (firstSectionOpen) {
      afterLastKey = line.end;
      lastKeyHasLineEnd = line.end > line.contentEnd;
    }
  }

  std::string added;
  std::size_t at = afterLastKey;
  if (!seenSection) {
    at = limit;
    if (at > begin && !IsLineEnd(visible[at - 1])) added += lineEnd;
    if (at > begin) added += lineEnd;  // a blank line before the new section
    added += "[" + section + "]";
    added += lineEnd;
    added += entry;
    added += lineEnd;
  } else if (lastKeyHasLineEnd) {
    added = entry + std::string(lineEnd);
  } else {
    added = std::string(lineEnd) + entry;
  }
  return text.substr(0, at) + added + text.substr(at);
}

}  // namespace

TIniFile::TIniFile(std::string fileName) : fileName_(std::move(fileName)) {
  if (FileSystem().FileExists(fileName_)) {
    try {
      text_ = FileSystem().ReadWholeFile(fileName_, kMaxFileSize);
    } catch (const Exception&) {
      // Settings that cannot be read take their defaults, as a missing file
      // does; remembering it keeps WriteString from wiping the file.
      text_.clear();
      unreadable_ = true;
    }
  }
  parsed_ = std::make_unique<TParsed>(text_);
}

TIniFile::~TIniFile() = default;

std::string TIniFile::ReadString(const std::string& section, const std::string& key,
                                 const std::string& defaultValue) const {
  const char* value = parsed_->Find(section, key);
  if (value == nullptr) return defaultValue;
  const std::string_view found(value);
  return std::string(found.substr(0, kMaxValueLength));
}

void TIniFile::WriteString(const std::string& section, const std::string& key,
                           const std::string& value) {
  const auto fail = [this] { throw EIniFileException("Unable to write to " + fileName_); };
  if (unreadable_ || value.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) {
    fail();
  }
  std::string text = WithValue(text_, section, key, value);
  auto parsed = std::make_unique<TParsed>(text);
  try {
    FileSystem().ReplaceFile(fileName_, text, /*allowInPlace=*/true);
  } catch (const Exception&) {
    fail();
  }
  text_ = std::move(text);
  parsed_ = std::move(parsed);
}

}  // namespace quorvel
