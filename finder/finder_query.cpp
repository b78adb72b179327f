#include "finder/finder_query.h"

#include <algorithm>
#include <cctype>

namespace quorvel::finder {
namespace {

constexpr std::array<TModeInfo, kModeCount> kModes{{
    {TFinderMode::Variants, "variants", "One letter changed", "A word, such as lick", "words"},
    {TFinderMode::Pattern, "pattern", "Pattern", "Letters with ? * @ # [abc] [^abc], such as l?ck",
     "words"},
    {TFinderMode::Anagram, "anagram", "Anagram", "Letters, ? for a blank, such as listen", "words"},
    {TFinderMode::Rack, "rack", "Rack", "A rack of letters, ? for a blank, such as zebra?",
     "words"},
    {TFinderMode::SpellingBee, "bee", "Spelling Bee",
     "The letters, centre letter first, such as cailnot", "words"},
    {TFinderMode::Phrases, "phrases", "Phrases", "A phrase, such as eleven plus two", "phrases"},
    {TFinderMode::Ladder, "ladder", "Ladder", "FROM and TO, such as cold warm", "words"},
    {TFinderMode::Words, "words", "Words",
     "First and last letter, and lengths, such as q 7 or a-c 3-5", "words"},
}};

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

}  // namespace

const std::array<TModeInfo, kModeCount>& Modes() { return kModes; }

const TModeInfo& ModeInfo(TFinderMode mode) { return kModes[static_cast<std::size_t>(mode)]; }

std::optional<TFinderMode> ModeOfKey(std::string_view key) {
  for (const TModeInfo& info : kModes) {
    if (key == info.key) return info.mode;
  }
  return std::nullopt;
}

std::string GroupedNumber(std::uint64_t n) {
  std::string digits = std::to_string(n);
  for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, 1, ',');
  return digits;
}

std::string CountLine(TFinderMode mode, std::uint64_t count) {
  std::string noun = ModeInfo(mode).noun;
  if (count == 1) noun.pop_back();
  return GroupedNumber(count) + " " + noun;
}

TFinderQuery VariantsOf(std::string_view word) { return {TFinderMode::Variants, Lower(word), {}}; }

TFinderQuery AnagramsOf(std::string_view word) {
  std::string letters;
  for (const char c : Lower(word)) {
    if (c != ' ') letters.push_back(c);
  }
  return {TFinderMode::Anagram, letters, {}};
}

TFinderQuery WordsContaining(std::string_view word) {
  return {TFinderMode::Pattern, "*" + Lower(word) + "*", {}};
}

TFinderQuery LadderFrom(std::string_view word) {
  return {TFinderMode::Ladder, Lower(word) + " ", {}};
}

}  // namespace quorvel::finder
