#include "platform/ini_file.h"

#include <cerrno>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/errors.h"
#include "platform/files.h"

namespace quorvel {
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

// One line of the text and what it holds.
struct TLine {
  enum class TKind { Other, Section, Key };

  std::size_t begin = 0;       // first byte
  std::size_t contentEnd = 0;  // first byte of the line end (or the text's end)
  std::size_t end = 0;         // first byte after the line end
  TKind kind = TKind::Other;   // blank, comment or a line that is neither
  std::string_view name;       // the section's or the key's name, trimmed
  std::size_t valueBegin = 0;  // Key: first byte of the value after the blanks
};

// The line starting at `begin` of `text`, by the rules in the header.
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

// Where a key is in a text, or where it would go.
struct TKeyPlace {
  bool found = false;
  TLine line;  // found: the key's line

  // Not found: whether a section of that name exists. If so, a new key goes
  // at `insertAt`, the end of the first such section's last key line (or of
  // its header), and `insertAtLineStart` tells whether a line end precedes
  // that point; if not, a new section goes at the end of the text.
  bool sectionFound = false;
  std::size_t insertAt = 0;
  bool insertAtLineStart = true;
};

// The one walk over the lines that reading and writing share.
TKeyPlace FindKey(std::string_view text, std::string_view section, std::string_view key) {
  TKeyPlace place;
  const std::size_t begin = text.starts_with(kUtf8Signature) ? kUtf8Signature.size() : 0;
  // Lines before the first section header belong to the section "".
  bool inSection = section.empty();
  bool inFirstSection = inSection;
  place.sectionFound = inSection;
  place.insertAt = begin;
  for (std::size_t p = begin; p < text.size();) {
    const TLine line = LineAt(text, p);
    p = line.end;
    if (line.kind == TLine::TKind::Section) {
      inSection = SameName(line.name, section);
      inFirstSection = inSection && !place.sectionFound;
      if (inFirstSection) {
        place.sectionFound = true;
        place.insertAt = line.end;
        place.insertAtLineStart = line.end > line.contentEnd;
      }
      continue;
    }
    if (line.kind != TLine::TKind::Key || !inSection) continue;
    if (SameName(line.name, key)) {
      place.found = true;
      place.line = line;
      return place;
    }
    if (inFirstSection) {
      place.insertAt = line.end;
      place.insertAtLineStart = line.end > line.contentEnd;
    }
  }
  return place;
}

// The line end the text already uses, so added lines match it. A lone CR is
// not copied: a CR that new text followed with an LF would merge the two.
std::string_view LineEndOf(std::string_view text) {
  const std::size_t p = text.find_first_of("\r\n");
  if (p != std::string_view::npos && text.substr(p, 2) == "\r\n") return "\r\n";
  return "\n";
}

}  // namespace

std::optional<std::string> ReadIniValue(std::string_view text, std::string_view section,
                                        std::string_view key) {
  const TKeyPlace place = FindKey(text, section, key);
  if (!place.found) return std::nullopt;
  const TLine& line = place.line;
  return std::string(TrimRight(text.substr(line.valueBegin, line.contentEnd - line.valueBegin)));
}

bool IniCanWrite(std::string_view section, std::string_view key, std::string_view value) {
  const auto fitsLine = [](std::string_view s) {
    return s.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos &&
           (s.empty() || (!IsBlank(s.front()) && !IsBlank(s.back())));
  };
  return fitsLine(section) && section.find(']') == std::string_view::npos && fitsLine(key) &&
         !key.empty() && key.find('=') == std::string_view::npos && key.find_first_of(";#[") != 0 &&
         fitsLine(value) && value.size() <= TIniFile::kMaxValueLength;
}

std::string WithIniValue(std::string_view text, std::string_view section, std::string_view key,
                         std::string_view value) {
  const TKeyPlace place = FindKey(text, section, key);
  std::string result;
  if (place.found) {
    result = text.substr(0, place.line.valueBegin);
    result += value;
    result += text.substr(place.line.contentEnd);
    return result;
  }

  const std::string_view lineEnd = LineEndOf(text);
  const std::string entry = std::string(key) + "=" + std::string(value);
  std::string added;
  std::size_t at = place.insertAt;
  if (place.sectionFound) {
    added = place.insertAtLineStart ? entry + std::string(lineEnd) : std::string(lineEnd) + entry;
  } else {
    at = text.size();
    const std::size_t begin = text.starts_with(kUtf8Signature) ? kUtf8Signature.size() : 0;
    if (at > begin) {
      if (!IsLineEnd(text.back())) added += lineEnd;
      // A blank line before the new section; after a lone CR an LF would
      // join it instead, so that blank line ends in CR LF.
      added += text.back() == '\r' ? "\r\n" : lineEnd;
    }
    added += "[" + std::string(section) + "]";
    added += lineEnd;
    added += entry;
    added += lineEnd;
  }
  result = text.substr(0, at);
  result += added;
  result += text.substr(at);
  return result;
}

namespace {

// Makes the folders that lead to `fileName` where they are missing, private
// to the user as a configuration folder should be. A folder that cannot be
// made is left to the write that follows to report.
void CreateFoldersFor(const std::string& fileName) {
  for (std::size_t slash = fileName.find('/', 1); slash != std::string::npos;
       slash = fileName.find('/', slash + 1)) {
    const std::string folder = fileName.substr(0, slash);
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return;
  }
}

}  // namespace

bool MayWrite(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && (info.st_mode & 0222) != 0 &&
         ::access(path.c_str(), W_OK) == 0;
}

TIniFile::TIniFile(std::string fileName) : fileName_(std::move(fileName)) {
  if (FileSystem().FileExists(fileName_)) {
    try {
      text_ = FileSystem().ReadWholeFile(fileName_, kMaxFileSize);
    } catch (const Exception&) {
      // Settings that cannot be read take their defaults, as a missing file
      // does; WriteString reads the file again and refuses while it fails.
      text_.clear();
    }
  }
}

std::string TIniFile::ReadString(const std::string& section, const std::string& key,
                                 const std::string& defaultValue) const {
  std::optional<std::string> value = ReadIniValue(text_, section, key);
  if (!value) return defaultValue;
  if (value->size() > kMaxValueLength) value->resize(kMaxValueLength);
  return *value;
}

void TIniFile::WriteString(const std::string& section, const std::string& key,
                           const std::string& value) {
  const auto fail = [this] { throw EIniFileException("Unable to write to " + fileName_); };
  if (!IniCanWrite(section, key, value)) fail();
  if (::access(fileName_.c_str(), F_OK) == 0 && !MayWrite(fileName_)) fail();
  CreateFoldersFor(fileName_);
  // The file as it is now, not as it was read: another window or an editor
  // may have changed it since, and only this key's line is to change.
  std::string written;
  try {
    FileSystem().UpdateFile(fileName_, kMaxFileSize, [&](std::string_view now) {
      written = WithIniValue(now, section, key, value);
      return written;
    });
  } catch (const Exception&) {
    fail();
  }
  text_ = std::move(written);
}

}  // namespace quorvel
