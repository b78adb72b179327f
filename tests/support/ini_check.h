// The promise of an INI write, checked on the texts before and after it: the
// written key reads back as the value written (and writing it again changes
// nothing), every other key of a set of probes reads as before, and every
// other line is kept byte for byte. Shared
// by the INI property test and the INI fuzzer; free of any test framework.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ini_file.h"

namespace quorvel::testing {

// Section and key names that writes and probes pick from: case variants of
// one another, blanks, and the empty section before the first header.
inline const std::vector<std::string> kIniSections{"Files", "files", "Other", "", "A b"};
inline const std::vector<std::string> kIniKeys{"Large Dictionary", "LARGE dictionary",
                                               "Small Dictionary", "k", "a=b"};

struct TIniLine {
  std::string content;
  std::string end;  // "\r\n", "\r", "\n" or "" for a last line without one
};

// `text` split into lines after an optional UTF-8 signature.
inline std::vector<TIniLine> IniLines(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  std::vector<TIniLine> lines;
  std::size_t p = 0;
  while (p < text.size()) {
    const std::size_t stop = text.find_first_of("\r\n", p);
    TIniLine line;
    line.content = text.substr(p, stop == std::string_view::npos ? text.size() - p : stop - p);
    p = stop == std::string_view::npos ? text.size() : stop;
    const std::size_t endSize = text.substr(p, 2) == "\r\n" ? 2 : (p < text.size() ? 1 : 0);
    line.end = text.substr(p, endSize);
    p += endSize;
    lines.push_back(line);
  }
  return lines;
}

inline bool SameIniName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// Whether `after` differs from `before` only in the key line that was set:
// the same text up to and including its '=' and the blanks after it, then
// the new value.
inline bool IsValueChange(const TIniLine& before, const TIniLine& after, std::string_view value) {
  const std::size_t equals = before.content.find('=');
  if (equals == std::string::npos || before.end != after.end) return false;
  std::size_t valueBegin = equals + 1;
  while (valueBegin < before.content.size() &&
         (before.content[valueBegin] == ' ' || before.content[valueBegin] == '\t')) {
    ++valueBegin;
  }
  return after.content == before.content.substr(0, valueBegin) + std::string(value);
}

// What is wrong with `after` as the result of setting `key` in `section` of
// `before` to `value`, or "" when nothing is.
inline std::string IniWriteProblem(const std::string& before, const std::string& after,
                                   const std::string& section, const std::string& key,
                                   const std::string& value) {
  if (ReadIniValue(after, section, key) != std::optional<std::string>(value)) {
    return "the written value does not read back";
  }
  if (WithIniValue(after, section, key, value) != after) return "writing it again changed the text";
  for (const std::string& s : kIniSections) {
    for (const std::string& k : kIniKeys) {
      if (SameIniName(s, section) && SameIniName(k, key)) continue;
      if (ReadIniValue(before, s, k) != ReadIniValue(after, s, k)) {
        return "key '" + k + "' of section '" + s + "' changed";
      }
    }
  }
  if (before.starts_with("\xEF\xBB\xBF") != after.starts_with("\xEF\xBB\xBF")) {
    return "the signature changed";
  }

  const std::vector<TIniLine> old = IniLines(before);
  const std::vector<TIniLine> now = IniLines(after);
  if (now.size() == old.size()) {
    std::size_t changed = 0;
    for (std::size_t i = 0; i < old.size(); ++i) {
      if (old[i].content == now[i].content && old[i].end == now[i].end) continue;
      if (!IsValueChange(old[i], now[i], value)) return "line " + std::to_string(i) + " changed";
      ++changed;
    }
    return changed <= 1 ? "" : "more than one line changed";
  }
  // Lines were added: each line of `after` is the next old line (the last of
  // which may gain a line end) or a line that a write adds.
  const std::string header = "[" + section + "]";
  const std::string entry = key + "=" + value;
  std::size_t next = 0;
  std::size_t entries = 0;
  for (const TIniLine& line : now) {
    if (next < old.size() && line.content == old[next].content &&
        (line.end == old[next].end || (next + 1 == old.size() && old[next].end.empty()))) {
      ++next;
    } else if (line.content == entry) {
      ++entries;
    } else if (!line.content.empty() && line.content != header) {
      return "line '" + line.content + "' was neither kept nor added";
    }
  }
  if (next != old.size()) return "an old line was lost or changed";
  if (entries != 1) return "not exactly one key line added";
  if (now.size() > old.size() + 3) return "more lines added than a key needs";
  return "";
}

}  // namespace quorvel::testing
