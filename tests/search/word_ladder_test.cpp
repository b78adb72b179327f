/*
 * Checks FindWordLadder, which turns one word into another by changing one letter at a time
 * through words of a dictionary. Small dictionaries with ladders worked out by hand settle the
 * choice between ladders, the treatment of the two ends and the empty answer when there is none.
 * The last test takes a real word list and compares whole ladders with those of a plain oracle.
 */
#include "search/word_ladder.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dictionary/UDict.h"
#include "search/variant_search.h"
#include "tests/support/dictionaries.h"
#include "tests/support/search_oracles.h"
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
  // In the first case CAT reaches DOG in three steps by CAG and COG, by COT and COG, by COT and
  // DOT or by DAT and DOT; CAG comes first in the dictionary, so its ladder wins. In the third,
  // ABA, ABB, CBB and CCB lead to CCC as well, but in five steps against three.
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
  // These ends differ in their last letter only, a single step that shorter ends are granted
  // without any words, so the empty answer comes from the length alone.
  EXPECT_EQ(FindWordLadder(dic.Store(), a256, a256.substr(0, 255) + "c"), Words{});
  EXPECT_EQ(FindWordLadder(dic.Store(), a256, a256), Words{});
}

// A word repeated in a packed file made elsewhere is one step of a ladder.
TEST(WordLadder, RepeatedWordsAreOneWord) {
  TDic dic;
  AddRaw(dic, {"\x80"
               "cot",
               "\x83",  // "cot" again
               "\x80"
               "cOt",
               "\x80"
               "cog"});
  EXPECT_EQ(FindWordLadder(dic.Store(), "cat", "dog"), (Words{"CAT", "COT", "COG", "DOG"}));
}

TEST(WordLadderOnRealWords, MatchesAPlainBreadthFirstSearch) {
  const Words& words = testing::RealWords();
  ASSERT_GT(words.size(), 100000u) << "word list " QUORVEL_WORD_LIST " missing";
  TDic dic;
  PackWords(dic, words);

  std::vector<std::pair<std::string, std::string>> pairs = {
      {"stone", "bread"}, {"black", "white"}, {"cold", "warm"}, {"lick", "xyzq"}, {"ape", "man"}};
  // Filled for 3 to 6 letters only. A pair written into the list above must keep to those lengths,
  // because its size picks the oracle's words below and 7 would index past the end.
  std::vector<Words> byLength(7);
  for (const std::string& word : words) {
    if (word.size() >= 3 && word.size() <= 6) byLength[word.size()].push_back(word);
  }
  for (std::size_t i = 0; i < 12; ++i) {
    const Words& sameLength = byLength[3 + i % 4];
    pairs.emplace_back(sameLength[(i * 7919 + 1) % sameLength.size()],
                       sameLength[(i * 104729 + 5) % sameLength.size()]);
  }
  std::size_t found = 0;
  for (const auto& [from, to] : pairs) {
    Words capitals;
    for (const std::string& word : byLength[from.size()]) capitals.push_back(Capitalise(word));
    const Words expected = testing::OracleLadder(capitals, Capitalise(from), Capitalise(to));
    EXPECT_EQ(FindWordLadder(dic.Store(), from, to), expected) << from << " to " << to;
    found += !expected.empty();
  }
  // Seventeen pairs are tried, so at least eleven need a ladder; two searches that both found
  // nothing would otherwise agree.
  EXPECT_GT(found, 10u);  // most pairs have a ladder
}

}  // namespace
}  // namespace quorvel
