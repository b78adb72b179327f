#include "search/variant_index.h"

#include <algorithm>
#include <string>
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

Words Single(TDic& dic, const std::string& base) {
  Words results;
  FindOneLetterVariants(dic, base, results);
  return results;
}

// Every base's answer from the index against the single search's.
void ExpectLikeTheSingleSearch(TDic& dic, const Words& bases) {
  const std::vector<Words> many = FindOneLetterVariantsOfEach(dic.Store(), bases);
  ASSERT_EQ(many.size(), bases.size());
  for (std::size_t i = 0; i < bases.size(); ++i) {
    EXPECT_EQ(many[i], Single(dic, bases[i])) << "base " << i << " '" << bases[i] << "'";
  }
}

TEST(WordsOfOneLength, SameCapitalsShareAnId) {
  TWordsOfOneLength words(3);
  EXPECT_EQ(words.Add("cat"), 0u);
  EXPECT_EQ(words.Add("cot"), 1u);
  EXPECT_EQ(words.Add("cAT"), 0u);
  EXPECT_EQ(words.Add("c\xE9t"), 2u);
  EXPECT_EQ(words.Count(), 3u);
  EXPECT_EQ(words.Capitals(0), "CAT");
  EXPECT_EQ(words.Capitals(2), "C\xE9T");
}

// A byte that is no letter, in a word or in the base, is found like a letter.
TEST(WordsOfOneLength, VariantsDifferInExactlyOnePosition) {
  TWordsOfOneLength words(3);
  for (const char* word : {"cat", "cot", "cut", "dog", "c\xE9t", "c4t", "caT", "bat", "cab"}) {
    words.Add(word);
  }
  // Grown well past its first table, so that growing keeps every word; these
  // differ from every base below in two places.
  for (int i = 0; i < 500; ++i) {
    words.Add(
        std::string{static_cast<char>('a' + i % 26), static_cast<char>(0x80 + i / 26), '\xA0'});
  }
  struct TCase {
    const char* base;
    Words expected;
  };
  const TCase cases[] = {
      {"CAT", {"BAT", "CAB", "COT", "CUT", "C\xE9T", "C4T"}},
      {"C?T", {"CAT", "COT", "CUT", "C\xE9T", "C4T"}},
      {"DOT", {"COT", "DOG"}},
      {"XYZ", {}},
      {"\xE9\xE9\xE9", {}},
  };
  // By probing first, then from the buckets.
  for (const bool linked : {false, true}) {
    if (linked) words.LinkVariants();
    for (const TCase& c : cases) {
      std::vector<std::uint32_t> ids;
      words.AppendVariants(c.base, ids);
      Words found;
      for (const std::uint32_t id : ids) found.emplace_back(words.Capitals(id));
      std::sort(found.begin(), found.end());
      Words expected = c.expected;
      std::sort(expected.begin(), expected.end());
      EXPECT_EQ(found, expected) << c.base << (linked ? " linked" : " probed");
    }
  }
}

TEST(VariantsOfEach, AnswersEachBaseAsTheSingleSearch) {
  TDic dic;
  PackWords(dic, {"a", "cart", "cat", "cot", "cut", "i", "lack", "lice", "lick", "licks", "like",
                  "lock", "luck", "pick", "sick"});
  const std::vector<Words> many = FindOneLetterVariantsOfEach(
      dic.Store(), {"Lick", "cat", "C?T", "zzzz", "", "lick", "x", std::string(256, 'a'), "licky"});
  const std::vector<Words> expected{
      {"LACK", "LICE", "LOCK", "LUCK", "PICK", "SICK"},
      {"COT", "CUT"},
      {"CAT", "COT", "CUT"},
      {},
      {},
      {"LACK", "LICE", "LOCK", "LUCK", "PICK", "SICK"},
      {"A", "I"},
      {},
      {"LICKS"},
  };
  EXPECT_EQ(many, expected);
}

// A packed file made elsewhere may repeat a word, in any case, and need not
// be in order: each repeat is listed where the single search lists it.
TEST(VariantsOfEach, RepeatsAndDisorderAsTheSingleSearch) {
  TDic dic;
  AddRaw(dic, {"\x80"
               "cot",
               "\x80"
               "cat",
               "\x80"
               "cOt",
               "\x80"
               "cut",
               "\x82t",  // "cut" again
               "\x80"
               "c\xE9t",
               "\x80"
               "dog"});
  ExpectLikeTheSingleSearch(dic, {"cat", "cot", "COT", "c?t", "c\xE9t", "dot", "cog"});
  EXPECT_EQ(FindOneLetterVariantsOfEach(dic.Store(), {"cat"})[0],
            (Words{"COT", "COT", "CUT", "CUT", "C\xE9T"}));
}

TEST(VariantsOfEachOnRealWords, AnswersAsTheSingleSearch) {
  const Words& words = testing::RealWords();
  ASSERT_GT(words.size(), 100000u) << "word list " QUORVEL_WORD_LIST " missing";
  TDic dic;
  PackWords(dic, words);
  Words bases = {"Lick", "stone", "C?T", "a", "QUESTION", "zzzzzz", "internationalisation"};
  for (std::size_t i = 0; i < 200; ++i) bases.push_back(words[(i * 7919 + 3) % words.size()]);
  ExpectLikeTheSingleSearch(dic, bases);
}

}  // namespace
}  // namespace quorvel
