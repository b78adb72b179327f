#include "search/word_pattern.h"

#include <algorithm>
#include <cstdint>

#include "dictionary/UDict.h"
#include "search/variant_search.h"

namespace quorvel {
namespace {

inline bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
inline char CapitalOf(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 0x20) : c; }

}  // namespace

std::optional<char> InvalidPatternCharacter(std::string_view pattern) {
  for (const char c : pattern) {
    if (!IsLetter(c) && c != '?' && c != '*') return c;
  }
  return std::nullopt;
}

TWordPattern::TWordPattern(std::string_view pattern) {
  const std::string capitals = Capitalise(pattern);
  const std::size_t firstStar = capitals.find('*');
  hasStar_ = firstStar != std::string::npos;
  shortest_ =
      capitals.size() - static_cast<std::size_t>(std::count(capitals.begin(), capitals.end(), '*'));
  if (!hasStar_) {
    head_ = capitals;
    return;
  }
  const std::size_t lastStar = capitals.rfind('*');
  head_ = capitals.substr(0, firstStar);
  tail_ = capitals.substr(lastStar + 1);
  std::string part;
  for (std::size_t i = firstStar + 1; i < lastStar; ++i) {
    if (capitals[i] != '*') {
      part += capitals[i];
    } else if (!part.empty()) {
      middles_.push_back(part);
      part.clear();
    }
  }
  if (!part.empty()) middles_.push_back(part);
}

bool TWordPattern::PartMatchesAt(const std::string& part, std::string_view word, std::size_t at) {
  for (std::size_t k = 0; k < part.size(); ++k) {
    if (part[k] != '?' && part[k] != CapitalOf(word[at + k])) return false;
  }
  return true;
}

bool TWordPattern::Matches(std::string_view word) const {
  if (!hasStar_) return word.size() == head_.size() && PartMatchesAt(head_, word, 0);
  if (word.size() < shortest_) return false;
  const std::size_t end = word.size() - tail_.size();
  if (!PartMatchesAt(head_, word, 0) || !PartMatchesAt(tail_, word, end)) return false;
  // Between the ends each middle part is taken where it first fits: a later
  // place would only leave less room for the parts after it.
  std::size_t from = head_.size();
  for (const std::string& part : middles_) {
    while (from + part.size() <= end && !PartMatchesAt(part, word, from)) ++from;
    if (from + part.size() > end) return false;
    from += part.size();
  }
  return true;
}

void FindPatternMatches(TDic& dic, std::string_view pattern, std::vector<std::string>& results) {
  if (InvalidPatternCharacter(pattern)) return;
  const TWordPattern compiled(pattern);
  const bool initial = !pattern.empty() && IsLetter(pattern[0]);
  const char first = initial ? pattern[0] : 'a';
  const char last = initial ? pattern[0] : 'z';
  // Lengths beyond 255 do not fit a range's bounds; Matches checks the length anyway.
  const std::size_t shortest = compiled.ShortestWord();
  const auto lowest = static_cast<std::uint8_t>(std::min<std::size_t>(shortest, 255));
  if (compiled.AnyLength() || shortest > 255) {
    dic.BeginRangeAnyLength(first, lowest, last);
  } else {
    dic.BeginRange(first, lowest, last, lowest);
  }
  dic.ScanRange([&](std::string_view word) {
    if (compiled.Matches(word)) results.push_back(Capitalise(word));
  });
}

}  // namespace quorvel
