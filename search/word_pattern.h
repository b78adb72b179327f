// Crossword patterns over a dictionary: '?' stands for any one character of
// a word, '*' for any run of them (also none), and letters match either
// case. Qt-free, like the other searches.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

class TWordStore;

// The first character of `pattern` that no pattern may hold (anything but
// the letters a to z in either case, '?' and '*'), or nothing when all are fine.
std::optional<char> InvalidPatternCharacter(std::string_view pattern);

// A pattern taken apart at its '*'s: a part before the first, parts between,
// and a part after the last, each matched at fixed positions.
class TWordPattern {
 public:
  // Requires a pattern without invalid characters.
  explicit TWordPattern(std::string_view pattern);

  // Whether `word` matches the whole pattern.
  bool Matches(std::string_view word) const;
  // The length of the shortest word that can match: the pattern's characters other than '*'.
  std::size_t ShortestWord() const { return shortest_; }
  // Whether words longer than ShortestWord() can match.
  bool AnyLength() const { return hasStar_; }

 private:
  // Whether `part` matches `word` from `at` on; `word` must be long enough.
  static bool PartMatchesAt(const std::string& part, std::string_view word, std::size_t at);

  bool hasStar_ = false;
  std::size_t shortest_ = 0;
  std::string head_;  // in capitals: up to the first '*' (the whole pattern without one)
  std::vector<std::string> middles_;
  std::string tail_;  // after the last '*'
};

// Every word of `store` that matches `pattern`, in dictionary order and in
// capitals. A pattern that begins with a letter reads only the words with
// that initial, and one without '*' only the words of its length. A pattern
// with an invalid character lists nothing.
std::vector<std::string> FindPatternMatches(const TWordStore& store, std::string_view pattern);

}  // namespace quorvel
