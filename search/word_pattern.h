// Crossword patterns over a dictionary: '?' stands for any one letter, '*'
// for any run of letters (also none), '@' for a vowel (a, e, i, o, u), '#'
// for a consonant, "[abc]" for one of the letters listed and "[^abc]" for
// any letter but those, with ranges such as "[a-e]" in both. Letters are
// those of word_letters.h: a to z, and in a dictionary of UTF-8 the letters
// beyond them, such as "[éèêe]" and "[^ä]" (ranges run between a and z
// alone), '@' being a letter whose base letter is a vowel. Letters match
// either case, and a word holding any character that is no letter never
// matches. Qt-free, like the other searches.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "search/search_table.h"

namespace quorvel {

class TWordStore;

// What is wrong with a pattern, and the piece of the pattern it concerns.
struct TPatternFault {
  enum class TKind {
    Character,      // a character no pattern may hold (`text` is that character)
    SetCharacter,   // a character that is no letter inside a set (`text` is that character)
    OpenSet,        // a '[' without its ']' (`text` runs from the '[' to the end)
    EmptySet,       // a set that holds no letter, such as "[]" or "[^a-z]"
    BackwardRange,  // a range whose first letter comes after its last, such as "z-a"
    LoneDash,       // a '-' in a set that does not stand between two letters
  };
  TKind kind;
  std::string_view text;  // a piece of the pattern given to PatternFault
};

// The first fault of `pattern`, or nothing when the pattern is sound.
std::optional<TPatternFault> PatternFault(std::string_view pattern);

// A pattern taken apart at its '*'s: a part before the first, parts between,
// and a part after the last, each matched at fixed positions, each position a
// set of letters.
class TWordPattern {
 public:
  // Requires a pattern without faults.
  explicit TWordPattern(std::string_view pattern);

  // Whether `word` matches the whole pattern.
  bool Matches(std::string_view word) const;
  // The length of the shortest word that can match: the pattern's positions other than '*'.
  std::size_t ShortestWord() const { return shortest_; }
  // Whether words longer than ShortestWord() can match.
  bool AnyLength() const { return hasStar_; }
  // The letters a matching word can begin with, a at bit 0.
  std::uint32_t Initials() const;

 private:
  using TPart = std::vector<std::uint32_t>;  // the letters each position takes, a at bit 0
  // Whether `part` matches `word` from `at` on; `word` must be long enough.
  static bool PartMatchesAt(const TPart& part, std::string_view word, std::size_t at);

  bool hasStar_ = false;
  std::size_t shortest_ = 0;
  TPart head_;  // up to the first '*' (the whole pattern without one)
  std::vector<TPart> middles_;
  TPart tail_;  // after the last '*'
};

// What `match` asks: a pattern, and letters a word must hold or lack.
struct TMatchQuery {
  std::string pattern;  // without faults
  std::string with;     // letters, either case: a word holds each of them
  std::string without;  // letters, either case: a word holds none of them
  bool fold = false;    // letters compare by their base letters: é is e
};

// Every word of `store` that matches `query`, in dictionary order and in
// capitals. Reads only the words of the initials and lengths that can match.
std::vector<std::string> FindPatternMatches(const TWordStore& store, const TMatchQuery& query);

// The table's pattern search: the fault of the letters and the patterns (a
// letter that --with and --without both name included), and the words that
// match each pattern.
std::optional<TQueryFault> CheckMatchQuery(const TQuery& query);
std::optional<TQueryFault> RunMatchQuery(const TWordStore& store, const TQuery& query,
                                         TAnswerSink& sink);

}  // namespace quorvel
