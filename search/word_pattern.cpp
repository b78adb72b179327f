#include "search/word_pattern.h"

#include "engine/word_store.h"
#include "search/letter_counts.h"
#include "search/variant_search.h"

namespace quorvel {
namespace {

constexpr std::uint32_t kVowels = (1u << ('a' - 'a')) | (1u << ('e' - 'a')) | (1u << ('i' - 'a')) |
                                  (1u << ('o' - 'a')) | (1u << ('u' - 'a'));

// One position of a pattern: its letters, and where the next one begins.
struct TPosition {
  std::uint32_t letters = 0;
  std::size_t end = 0;
};

// Reads the set that begins with the '[' at `at`: its letters and its end,
// or its fault.
std::optional<TPatternFault> ReadSet(std::string_view pattern, std::size_t at, TPosition& set) {
  const std::size_t close = pattern.find(']', at + 1);
  if (close == std::string_view::npos) {
    return TPatternFault{TPatternFault::TKind::OpenSet, pattern.substr(at)};
  }
  const std::string_view whole = pattern.substr(at, close + 1 - at);
  std::string_view inside = pattern.substr(at + 1, close - at - 1);
  const bool negated = !inside.empty() && inside.front() == '^';
  if (negated) inside.remove_prefix(1);
  if (inside.empty()) return TPatternFault{TPatternFault::TKind::EmptySet, whole};
  std::uint32_t letters = 0;
  for (std::size_t i = 0; i < inside.size(); ++i) {
    const int letter = LetterNumber(inside[i]);
    if (inside[i] == '-') return TPatternFault{TPatternFault::TKind::LoneDash, inside.substr(i, 1)};
    if (letter < 0) return TPatternFault{TPatternFault::TKind::SetCharacter, inside.substr(i, 1)};
    if (i + 2 < inside.size() && inside[i + 1] == '-') {
      const int last = LetterNumber(inside[i + 2]);
      if (last < 0) {
        return TPatternFault{TPatternFault::TKind::SetCharacter, inside.substr(i + 2, 1)};
      }
      if (last < letter) {
        return TPatternFault{TPatternFault::TKind::BackwardRange, inside.substr(i, 3)};
      }
      for (int l = letter; l <= last; ++l) letters |= 1u << l;
      i += 2;
    } else {
      letters |= 1u << letter;
    }
  }
  if (negated) letters = ~letters & kEveryLetter;
  if (letters == 0) return TPatternFault{TPatternFault::TKind::EmptySet, whole};
  set = {letters, close + 1};
  return std::nullopt;
}

// Reads the position that begins at `at` (which is no '*').
std::optional<TPatternFault> ReadPosition(std::string_view pattern, std::size_t at,
                                          TPosition& position) {
  const char c = pattern[at];
  if (c == '[') return ReadSet(pattern, at, position);
  const int letter = LetterNumber(c);
  if (letter >= 0) {
    position = {1u << letter, at + 1};
  } else if (c == '?') {
    position = {kEveryLetter, at + 1};
  } else if (c == '@') {
    position = {kVowels, at + 1};
  } else if (c == '#') {
    position = {kEveryLetter & ~kVowels, at + 1};
  } else {
    return TPatternFault{TPatternFault::TKind::Character, pattern.substr(at, 1)};
  }
  return std::nullopt;
}

}  // namespace

std::optional<TPatternFault> PatternFault(std::string_view pattern) {
  TPosition position;
  for (std::size_t at = 0; at < pattern.size(); at = position.end) {
    if (pattern[at] == '*') {
      position.end = at + 1;
    } else if (std::optional<TPatternFault> fault = ReadPosition(pattern, at, position)) {
      return fault;
    }
  }
  return std::nullopt;
}

TWordPattern::TWordPattern(std::string_view pattern) {
  // The parts as the stars cut them; the first is the head and, when there
  // is a star, the last is the tail.
  std::vector<TPart> parts(1);
  TPosition position;
  for (std::size_t at = 0; at < pattern.size(); at = position.end) {
    if (pattern[at] == '*') {
      hasStar_ = true;
      position.end = at + 1;
      parts.emplace_back();
    } else {
      ReadPosition(pattern, at, position);
      parts.back().push_back(position.letters);
      ++shortest_;
    }
  }
  head_ = parts.front();
  if (!hasStar_) return;
  tail_ = parts.back();
  for (std::size_t i = 1; i + 1 < parts.size(); ++i) {
    if (!parts[i].empty()) middles_.push_back(parts[i]);
  }
}

std::uint32_t TWordPattern::Initials() const {
  return head_.empty() ? kEveryLetter : head_.front();
}

bool TWordPattern::PartMatchesAt(const TPart& part, std::string_view word, std::size_t at) {
  for (std::size_t k = 0; k < part.size(); ++k) {
    const int letter = LetterNumber(word[at + k]);
    if (letter < 0 || ((part[k] >> letter) & 1) == 0) return false;
  }
  return true;
}

bool TWordPattern::Matches(std::string_view word) const {
  if (!hasStar_) return word.size() == head_.size() && PartMatchesAt(head_, word, 0);
  if (word.size() < shortest_) return false;
  const std::size_t end = word.size() - tail_.size();
  if (!PartMatchesAt(head_, word, 0) || !PartMatchesAt(tail_, word, end)) return false;
  // Between the ends each middle part is taken where it first fits: a later
  // place would only leave less room for the parts after it. A star matches
  // letters alone, so every byte it covers must be one.
  std::size_t from = head_.size();
  for (const TPart& part : middles_) {
    while (from + part.size() <= end && !PartMatchesAt(part, word, from)) {
      if (LetterNumber(word[from]) < 0) return false;
      ++from;
    }
    if (from + part.size() > end) return false;
    from += part.size();
  }
  for (; from < end; ++from) {
    if (LetterNumber(word[from]) < 0) return false;
  }
  return true;
}

std::vector<std::string> FindPatternMatches(const TWordStore& store, const TMatchQuery& query) {
  const TWordPattern pattern(query.pattern);
  const std::uint32_t with = TRackLetters(query.with).letters.Mask();
  const std::uint32_t without = TRackLetters(query.without).letters.Mask();
  const std::size_t longest = pattern.AnyLength() ? SIZE_MAX : pattern.ShortestWord();
  std::vector<std::string> found;
  store.Scan({'a', 'z', pattern.ShortestWord(), longest, pattern.Initials()},
             [&](std::string_view word) {
               if (!pattern.Matches(word)) return;
               if (with != 0 || without != 0) {
                 // A word that matches holds letters alone.
                 const std::uint32_t letters = *LetterMaskOf(word);
                 if ((letters & with) != with || (letters & without) != 0) return;
               }
               found.push_back(Capitalise(word));
             });
  return found;
}

}  // namespace quorvel
