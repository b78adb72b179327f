/*
 * Checks that FindWordLadder returns the shortest chain of words, one letter changed at each step,
 * in capitals with both ends included, or an empty list when there is none. Each test fills a TDic
 * before searching its Store(), and compares whole lists, so the choice among equally short
 * ladders is pinned too. Hand-made dictionaries cover the special cases; the last test holds the
 * search against OracleLadder, a separate breadth-first search, on pairs from the real word list.
 */
#include "search/word_ladder.h"

#include <algorithm>
#include <deque>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <gtest/gtest.h>

#include "dictionary/UDict.h"
#include "search/variant_search.h"
#include "tests/support/dictionaries.h"
#include "tests/support/test_backend.h"

namespace quorvel {
namespace {

using testing::AddRaw;
using testing::PackWords;
using testing::TTempDir;
using Words = std::vector<std::string>;

TEST(WordLadder, ShortestAndFirstInDictionaryOrder) {
  struct TCase {
    const char* name;
    Words dictionary;
    const char* from;
    const char* to;
    Words expected;
  };
  // The first case has four ladders of three steps, one through CAG, two through COT and one
  // through DAT; CAG is the smallest first step, so it wins. In the third, ABA sorts before CAA,
  // but its way by ABB, CBB and CCB takes five steps against three.
  const TCase cases[] = {
      {"ties go to the first word at each step",
       {"cag", "cat", "cog", "cot", "dat", "dog", "dot"},
       "cat",
       "dog",
       {"CAT", "CAG", "COG", "DOG"}},
      {"a first word that leads nowhere is passed over",
       {"cab", "cog", "cot", "dog"},
       "cat",
       "dog",
       {"CAT", "COT", "COG", "DOG"}},
      {"a longer ladder through earlier words loses",
       {"aba", "abb", "caa", "cbb", "cca", "ccb"},
       "aaa",
       "ccc",
       {"AAA", "CAA", "CCA", "CCC"}},
      {"the ends need not be words",
       {"cat", "cog", "cot"},
       "xat",
       "cox",
       {"XAT", "CAT", "COT", "COX"}},
      {"ends one step apart need no words", {}, "cat", "Cot", {"CAT", "COT"}},
      {"equal ends give the word alone", {}, "Cat", "cAT", {"CAT"}},
      {"a one-word dictionary", {"cot"}, "cat", "cog", {"CAT", "COT", "COG"}},
      {"a one-word dictionary without a ladder", {"cot"}, "cat", "dog", {}},
      {"unreachable", {"cat", "cot", "dig", "dog"}, "cat", "dog", {}},
      {"words compare in capitals", {"cAg"}, "CAT", "cog", {"CAT", "CAG", "COG"}},
      {"different lengths", {"cat", "cot"}, "cat", "coat", {}},
      {"empty ends", {"cat"}, "", "", {}},
  };
  for (const TCase& c : cases) {
    TDic dic;
    PackWords(dic, c.dictionary);
    EXPECT_EQ(FindWordLadder(dic.Store(), c.from, c.to), c.expected) << c.name;
  }
}

TEST(WordLadder, EndsBeyond255CharactersHaveNoLadder) {
  TDic dic;
  const std::string a256(256, 'a');
  PackWords(dic, {a256, a256.substr(0, 255) + "b"});
  // The two ends differ in one letter, which for short ends gives a two-word ladder, so the empty
  // result comes from their length of 256.
  EXPECT_EQ(FindWordLadder(dic.Store(), a256, a256.substr(0, 255) + "c"), Words{});
  EXPECT_EQ(FindWordLadder(dic.Store(), a256, a256), Words{});
}

// A word repeated in a packed file made elsewhere is one step of a ladder.
TEST(WordLadder, RepeatedWordsAreOneWord) {
  TDic dic;
  // The literals are split after the escape because C++ would otherwise read the c of "cot" as one
  // more hex digit.
  AddRaw(dic, {"\x80"
               "cot",
               "\x83",  // "cot" again
               "\x80"
               "cOt",
               "\x80"
               "cog"});
  EXPECT_EQ(FindWordLadder(dic.Store(), "cat", "dog"), (Words{"CAT", "COT", "COG", "DOG"}));
}

// The plainest search that could be right: distances from the goal by a
// breadth-first search over a set of words, trying every letter in every
// place, then from the start the smallest word one step nearer at each step.
Words OracleLadder(const std::unordered_set<std::string>& words, const std::string& from,
                   const std::string& to) {
  // Both ends must be lower case and of one length: capitals are made only for the result, and
  // swapping letters never changes a length.
  if (from == to) return {Capitalise(from)};
  const auto neighbours = [&](const std::string& word) {
    Words found;
    for (std::size_t i = 0; i < word.size(); ++i) {
      for (char c = 'a'; c <= 'z'; ++c) {
        std::string other = word;
        other[i] = c;
        // A goal that is not a word is never among the results. They run by place and then by
        // letter, not in dictionary order, so the smallest has to be picked later.
        if (c != word[i] && words.count(other)) found.push_back(other);
      }
    }
    return found;
  };
  std::unordered_map<std::string, int> distance{{to, 0}};
  std::deque<std::string> queue{to};
  while (!queue.empty()) {
    const std::string word = queue.front();
    queue.pop_front();
    for (const std::string& next : neighbours(word)) {
      // emplace leaves a known word alone, so its first and shortest distance stays and no word is
      // queued twice. From "dog" in the first case above, "cog" and "dot" get 1, then "cag", "cot"
      // and "dat" get 2.
      if (distance.emplace(next, distance[word] + 1).second) queue.push_back(next);
    }
  }
  // The start may not be a word; its distance is one more than its nearest neighbour's.
  std::string best;
  int bestDistance = -1;
  for (std::size_t i = 0; i < from.size(); ++i) {
    for (char c = 'a'; c <= 'z'; ++c) {
      std::string other = from;
      other[i] = c;
      if (c == from[i]) continue;
      // find adds nothing, whereas indexing would enter an unreached word at distance 0.
      const auto found = distance.find(other);
      if (found == distance.end() || (other != to && !words.count(other))) continue;
      if (bestDistance < 0 || found->second < bestDistance ||
          (found->second == bestDistance && other < best)) {
        best = other;
        bestDistance = found->second;
      }
    }
  }
  if (bestDistance < 0) return {};
  Words ladder{Capitalise(from), Capitalise(best)};
  // Each word reached has a neighbour one step nearer, so the distance falls by one each time
  // round and the loop ends.
  for (std::string at = best; at != to;) {
    std::string next;
    for (const std::string& other : neighbours(at)) {
      if (distance.at(other) == distance.at(at) - 1 && (next.empty() || other < next)) next = other;
    }
    if (next.empty()) next = to;  // the goal itself, which need not be a word
    ladder.push_back(Capitalise(next));
    at = next;
  }
  return ladder;
}

TEST(WordLadderOnRealWords, MatchesAPlainBreadthFirstSearch) {
  const Words& words = testing::RealWords();
  ASSERT_GT(words.size(), 100000u) << "word list " QUORVEL_WORD_LIST " missing";
  TDic dic;
  PackWords(dic, words);

  std::vector<std::pair<std::string, std::string>> pairs = {
      {"stone", "bread"}, {"black", "white"}, {"cold", "warm"}, {"lick", "xyzq"}, {"ape", "man"}};
  std::vector<Words> byLength(7);
  for (const std::string& word : words) {
    if (word.size() >= 3 && word.size() <= 6) byLength[word.size()].push_back(word);
  }
  for (std::size_t i = 0; i < 12; ++i) {
    const Words& sameLength = byLength[3 + i % 4];
    // The fixed multipliers pick the same pairs on every run: i = 0 starts from indexes 1 and 5
    // among the three-letter words.
    pairs.emplace_back(sameLength[(i * 7919 + 1) % sameLength.size()],
                       sameLength[(i * 104729 + 5) % sameLength.size()]);
  }
  std::size_t found = 0;
  for (const auto& [from, to] : pairs) {
    const std::unordered_set<std::string> sameLength(byLength[from.size()].begin(),
                                                     byLength[from.size()].end());
    const Words expected = OracleLadder(sameLength, from, to);
    EXPECT_EQ(FindWordLadder(dic.Store(), from, to), expected) << from << " to " << to;
    found += !expected.empty();
  }
  // Two searches that both found nothing would agree on every pair, so more than 10 of the 17 must
  // have a ladder.
  EXPECT_GT(found, 10u);  // most pairs have a ladder
}

}  // namespace
}  // namespace quorvel
