#include "search/word_pattern.h"

#include <algorithm>
#include <cstdint>

#include "dictionary/letters.h"
#include "dictionary/word_store.h"

namespace quorvel {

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

std::vector<std::string> FindPatternMatches(const TWordStore& store, std::string_view pattern) {
  std::vector<std::string> results;
  if (InvalidPatternCharacter(pattern)) return results;
  const TWordPattern compiled(pattern);
  const bool initial = !pattern.empty() && IsLetter(pattern[0]);
  const std::size_t shortest = compiled.ShortestWord();
  const TWordRange range{initial ? pattern[0] : 'a', initial ? pattern[0] : 'z', shortest,
                         compiled.AnyLength() ? SIZE_MAX : shortest};
  store.Scan(range, [&](std::string_view word) {
    if (compiled.Matches(word)) results.push_back(Capitalise(word));
  });
  return results;
}

}  // namespace quorvel
