// Feeds arbitrary dictionaries to the ladder, the pattern search and the
// search for many base words at once. Beyond the sanitizers it checks each
// against a plain computation: every ladder's steps, and on small
// dictionaries its length and order against a breadth-first search over all
// pairs of words; every pattern's matches against a table matcher over all
// words; and every base word's variants against the single search.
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
#include "fuzz/fuzz_input.h"
#include "search/variant_index.h"
#include "search/variant_search.h"
#include "search/word_ladder.h"
#include "search/word_pattern.h"

namespace quorvel {
namespace {

using fuzzing::Check;

// Whether `text` holds the letters a to z (either case) alone.
bool Letters(const std::string& text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; });
}

std::size_t Differences(std::string_view a, std::string_view b) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < a.size(); ++i) count += a[i] != b[i];
  return count;
}

// The first shortest ladder by a breadth-first search over every pair of the
// distinct capitals of one length, in the order the range first gives them.
std::vector<std::string> OracleLadder(const std::vector<std::string>& capitals,
                                      const std::string& from, const std::string& to) {
  if (from == to) return {from};
  if (Differences(from, to) == 1) return {from, to};
  std::vector<int> distance(capitals.size(), -1);
  std::deque<std::size_t> queue;
  for (std::size_t i = 0; i < capitals.size(); ++i) {
    if (Differences(capitals[i], to) == 1) {
      distance[i] = 1;
      queue.push_back(i);
    }
  }
  while (!queue.empty()) {
    const std::size_t at = queue.front();
    queue.pop_front();
    for (std::size_t i = 0; i < capitals.size(); ++i) {
      if (distance[i] < 0 && Differences(capitals[at], capitals[i]) == 1) {
        distance[i] = distance[at] + 1;
        queue.push_back(i);
      }
    }
  }
  // The nearest word next to the start, then the first one step nearer each time.
  std::vector<std::string> ladder{from};
  std::string_view at = from;
  int left = -1;
  for (;;) {
    std::size_t best = capitals.size();
    for (std::size_t i = 0; i < capitals.size(); ++i) {
      if (distance[i] < 0 || Differences(at, capitals[i]) != 1) continue;
      if (left >= 0 && distance[i] != left - 1) continue;
      if (best == capitals.size() || distance[i] < distance[best]) best = i;
    }
    if (best == capitals.size()) return {};
    ladder.push_back(capitals[best]);
    at = capitals[best];
    left = distance[best];
    if (left == 1) break;
  }
  ladder.push_back(to);
  return ladder;
}

// The letters a pattern position takes (a at bit 0), read without the
// search's parser: a letter, '?', '@', '#' or a set "[...]" with '^' and
// ranges. Returns 0 for '*'. Requires a pattern without faults.
std::vector<std::uint32_t> OracleTokens(const std::string& pattern) {
  const auto bit = [](char c) { return 1u << ((c | 0x20) - 'a'); };
  const std::uint32_t all = (1u << 26) - 1;
  const std::uint32_t vowels = bit('a') | bit('e') | bit('i') | bit('o') | bit('u');
  std::vector<std::uint32_t> tokens;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c == '*') {
      tokens.push_back(0);
    } else if (c == '?') {
      tokens.push_back(all);
    } else if (c == '@') {
      tokens.push_back(vowels);
    } else if (c == '#') {
      tokens.push_back(all & ~vowels);
    } else if (c != '[') {
      tokens.push_back(bit(c));
    } else {
      const std::size_t close = pattern.find(']', i);
      std::size_t k = i + 1;
      const bool negated = pattern[k] == '^';
      if (negated) ++k;
      std::uint32_t set = 0;
      for (; k < close; ++k) {
        if (k + 2 < close && pattern[k + 1] == '-') {
          for (char l = static_cast<char>(pattern[k] | 0x20); l <= (pattern[k + 2] | 0x20); ++l) {
            set |= bit(l);
          }
          k += 2;
        } else {
          set |= bit(pattern[k]);
        }
      }
      tokens.push_back(negated ? all & ~set : set);
      i = close;
    }
  }
  return tokens;
}

// Whether `word` matches `pattern` (without faults), by the table of which
// pattern prefixes match which word prefixes; every byte of a match is a
// letter a to z of either case.
bool OracleMatches(const std::string& pattern, const std::string& word) {
  const std::vector<std::uint32_t> tokens = OracleTokens(pattern);
  std::vector<char> previous(word.size() + 1, 0), current(word.size() + 1, 0);
  previous[0] = 1;
  for (const std::uint32_t token : tokens) {
    current[0] = token == 0 && previous[0];
    for (std::size_t w = 1; w <= word.size(); ++w) {
      const char c = static_cast<char>(word[w - 1] | 0x20);
      const bool letter = c >= 'a' && c <= 'z';
      const bool takes = letter && (token == 0 || ((token >> (c - 'a')) & 1) != 0);
      current[w] = takes && (token == 0 ? (previous[w] || current[w - 1]) : previous[w - 1]);
    }
    previous.swap(current);
  }
  return previous[word.size()];
}

void CheckLadder(TDic& dic, const std::vector<std::string>& words, const std::string& from,
                 const std::string& to) {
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
