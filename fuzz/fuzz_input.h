// What the search fuzzers share: the check that stops a run, and the
// dictionary an input describes. An input is a first line of fields
// separated by spaces, then the dictionary, one line each: a line whose first
// byte has bit 7 set is an entry as it stands, any other line a word packed
// against the one before, so that repeats, disorder, bytes that are no
// letters and odd shared counts all occur, as in a packed file made
// elsewhere.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/UDict.h"
#include "tests/support/check.h"

namespace quorvel::fuzzing {

using testing::Check;

inline std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (std::size_t at = 0; at <= text.size();) {
    const std::size_t end = std::min(text.find(separator, at), text.size());
    parts.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return parts;
}

// Adds the input's dictionary to `dic` and returns the fields of its first
// line (views into `input`).
inline std::vector<std::string_view> ReadInput(std::string_view input, TDic& dic) {
  const std::vector<std::string_view> lines = Split(input, '\n');
  std::string previous;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    if (!line.empty() && static_cast<unsigned char>(line[0]) >= 0x80) {
      dic.Entries.Add(std::string(line));
      previous = DecodeEntry(previous, line).word;
    } else {
      dic.Entries.Add(EncodeEntry(previous, std::string(line), false, false, false));
      previous = std::string(line);
    }
  }
  return Split(lines.front(), ' ');
}

// Every word the range 'a' to 'z' gives, in order.
inline std::vector<std::string> AllWords(TDic& dic) {
  std::vector<std::string> words;
  dic.BeginRangeAnyLength('a', 1, 'z');
  for (std::string word; dic.NextWord(word);) words.push_back(word);
  return words;
}

}  // namespace quorvel::fuzzing
