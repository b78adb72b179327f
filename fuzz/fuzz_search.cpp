// Feeds arbitrary dictionaries to the ladder, the pattern search and the
// search for many base words at once. Beyond the sanitizers it checks each
// against a plain computation: every ladder's steps, and on small
// dictionaries its length and order against a breadth-first search over all
// pairs of words; every pattern's matches against a table matcher over all
// words; and every base word's variants against the single search.
//
// A dictionary with letters beyond a to z (UTF-8, or bytes that are not)
// takes the letter-by-letter searches: their answers are checked to be
// the dictionary's words in order, each ladder's steps to change one
// letter, and each base word's variants against the single search.
//
// Input: a first line of up to five words separated by spaces, FROM, TO,
// PATTERN, and the letters a match with PATTERN must hold and lack (missing
// ones are taken from the dictionary or left empty), then the dictionary,
// as fuzz_input.h reads it.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/UDict.h"
#include "engine/letters.h"
#include "fuzz/fuzz_input.h"
#include "search/variant_index.h"
#include "search/variant_search.h"
#include "search/word_ladder.h"
#include "search/word_letters.h"
#include "search/word_pattern.h"
#include "tests/support/check.h"
#include "tests/support/search_oracles.h"

namespace quorvel {
namespace {

using testing::Check;
using testing::Differences;
using testing::OracleLadder;
using testing::OracleMatches;

// Whether `text` holds the letters a to z (either case) alone.
bool Letters(const std::string& text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; });
}

// The keys of the letters of `word`, of any character.
std::vector<TLetterKey> KeysOf(std::string_view word, bool fold) {
  std::vector<TLetterKey> keys;
  for (std::size_t at = 0; at < word.size(); at += LetterLength(word, at)) {
    keys.push_back(LetterKey(word.substr(at, LetterLength(word, at)), fold));
  }
  return keys;
}

// A ladder over letters beyond a to z, or folded: its ends are FROM and TO,
// each step changes one letter, and the words between are the
// dictionary's.
void CheckLadderByLetter(TDic& dic, const std::vector<std::string>& words, const std::string& from,
                         const std::string& to, bool fold) {
  const std::vector<std::string> ladder = FindWordLadder(dic.Store(), from, to, fold);
  if (ladder.empty()) return;
  std::set<std::string> capitals;
  for (const std::string& word : words) capitals.insert(Capitalise(word));
  Check(ladder.front() == Capitalise(NormalisedWord(from)));
  Check(ladder.back() == Capitalise(NormalisedWord(to)) || ladder.size() == 1);
  for (std::size_t i = 1; i < ladder.size(); ++i) {
    const std::vector<TLetterKey> before = KeysOf(ladder[i - 1], fold);
    const std::vector<TLetterKey> after = KeysOf(ladder[i], fold);
    Check(before.size() == after.size());
    std::size_t changed = 0;
    for (std::size_t k = 0; k < before.size() && k < after.size(); ++k)
      changed += before[k] != after[k];
    Check(changed == 1);
    if (i + 1 < ladder.size()) Check(capitals.count(ladder[i]) == 1);
  }
}

void CheckLadder(TDic& dic, const std::vector<std::string>& words, const std::string& from,
                 const std::string& to) {
  CheckLadderByLetter(dic, words, from, to, true);
  if (dic.Store().HoldsBeyondAscii() || !IsAscii(from) || !IsAscii(to)) {
    CheckLadderByLetter(dic, words, from, to, false);
    return;
  }
  const std::vector<std::string> ladder = FindWordLadder(dic.Store(), from, to);
  const std::string start = Capitalise(from);
  const std::string goal = Capitalise(to);
  const std::size_t n = start.size();
  if (n == 0 || n > 255 || goal.size() != n) {
    Check(ladder.empty());
    return;
  }
  // The distinct capitals of this length, in the order the range gives them.
  std::vector<std::string> capitals;
  std::set<std::string> seen;
  for (const std::string& word : words) {
    if (word.size() == n && seen.insert(Capitalise(word)).second) {
      capitals.push_back(Capitalise(word));
    }
  }
  if (!ladder.empty()) {
    Check(ladder.front() == start && ladder.back() == goal);
    for (std::size_t i = 1; i < ladder.size(); ++i) {
      Check(ladder[i].size() == n && Differences(ladder[i - 1], ladder[i]) == 1);
      if (i + 1 < ladder.size()) Check(seen.count(ladder[i]) == 1);
    }
  }
  if (capitals.size() <= 300) Check(ladder == OracleLadder(capitals, start, goal));
}

// A pattern that begins with a letter or a set finds the words of those
// initials wherever a dictionary not grouped by initial letter holds them.
void CheckPattern(TDic& dic, const std::vector<std::string>& words, const std::string& pattern,
                  const std::string& with, const std::string& without) {
  if (PatternFault(pattern) || !Letters(with) || !Letters(without)) return;
  const std::vector<std::string> found = FindPatternMatches(dic.Store(), {pattern, with, without});
  FindPatternMatches(dic.Store(), {pattern, with, without, true});
  if (dic.Store().HoldsBeyondAscii() || !IsAscii(pattern)) {
    // Letters beyond a to z, which the byte table cannot match: the
    // matches are some of the words, in capitals and in their order.
    std::size_t next = 0;
    for (const std::string& match : found) {
      while (next < words.size() && Capitalise(words[next]) != match) ++next;
      Check(next < words.size());
      ++next;
    }
    return;
  }
  std::vector<std::string> candidates = words;
  const auto holds = [](const std::string& word, char letter) {
    return Capitalise(word).find(Capitalise(std::string(1, letter))) != std::string::npos;
  };
  std::erase_if(candidates, [&](const std::string& word) {
    for (const char c : with) {
      if (!holds(word, c)) return true;
    }
    for (const char c : without) {
      if (holds(word, c)) return true;
    }
    return false;
  });
  std::vector<std::string> expected;
  for (const std::string& word : candidates) {
    if (OracleMatches(pattern, word)) expected.push_back(Capitalise(word));
  }
  Check(found == expected);
}

}  // namespace
}  // namespace quorvel

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quorvel;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  TDic dic;
  const std::vector<std::string_view> header = fuzzing::ReadInput(input, dic);

  const std::vector<std::string> words = fuzzing::AllWords(dic);
  if (words.size() > 5000) return 0;  // keeps the quadratic checks quick

  const auto headerWord = [&](std::size_t i, const std::string& otherwise) {
    return i < header.size() ? std::string(header[i]) : otherwise;
  };
  const std::string first = words.empty() ? "cat" : words.front();
  const std::string last = words.empty() ? "dog" : words.back();
  const std::string from = headerWord(0, first);
  const std::string to = headerWord(1, last);
  const std::string pattern = headerWord(2, "*" + last.substr(last.size() / 2));

  CheckLadder(dic, words, from, to);
  CheckLadder(dic, words, first, last);
  for (const std::string& word : words) {
    if (word.size() == first.size() && word != first) {
      CheckLadder(dic, words, first, word);
      break;
    }
  }

  CheckPattern(dic, words, pattern, "", "");
  CheckPattern(dic, words, pattern, headerWord(3, ""), headerWord(4, ""));
  CheckPattern(dic, words, "*", "", "");
  std::string blanked = first;
  for (std::size_t i = 1; i < blanked.size(); i += 2) blanked[i] = '?';
  CheckPattern(dic, words, blanked, "", "");
  CheckPattern(dic, words, "?*" + last.substr(last.size() - std::min<std::size_t>(last.size(), 2)),
               "", "");
  CheckPattern(dic, words, "[^" + first.substr(0, 3) + "]*@#", "", "");

  const std::vector<std::string> bases{from, to, first, last, pattern, blanked};
  const std::vector<std::vector<std::string>> many =
      FindOneLetterVariantsOfEach(dic.Store(), bases);
  Check(many.size() == bases.size());
  for (std::size_t i = 0; i < bases.size(); ++i) {
    std::vector<std::string> single;
    FindOneLetterVariants(dic, bases[i], single);
    Check(many[i] == single);
  }
  return 0;
}
