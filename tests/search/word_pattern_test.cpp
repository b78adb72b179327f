#include "search/word_pattern.h"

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

Words Matches(TDic& dic, const std::string& pattern) {
  return FindPatternMatches(dic.Store(), pattern);
}

TEST(WordPattern, InvalidCharacterIsTheFirstOne) {
  struct TCase {
    const char* pattern;
    std::optional<char> invalid;
  };
  const TCase cases[] = {
      {"l?ck", std::nullopt},
      {"*ICK", std::nullopt},
      {"", std::nullopt},
      {"aZ*?", std::nullopt},
      {"l.ck", '.'},
      {"a b", ' '},
      {"l-*", '-'},
      {"[a]", '['},
      {"caf\xE9", '\xE9'},
      {"a1", '1'},
      {"@", '@'},
      {"`{", '`'},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(InvalidPatternCharacter(c.pattern), c.invalid) << c.pattern;
}

TEST(WordPattern, ListsMatchesInCapitalsAndDictionaryOrder) {
  TDic dic;
  PackWords(dic, {"a", "banana", "cart", "cat", "cot", "ick", "lack", "lick", "licks", "lock",
                  "luck", "pick", "quick", "sick", "tick"});
  struct TCase {
    const char* pattern;
    Words expected;
  };
  const TCase cases[] = {
      {"l?ck", {"LACK", "LICK", "LOCK", "LUCK"}},
      {"L?CK", {"LACK", "LICK", "LOCK", "LUCK"}},
      {"*ick", {"ICK", "LICK", "PICK", "QUICK", "SICK", "TICK"}},
      {"?ick", {"LICK", "PICK", "SICK", "TICK"}},
      {"c*t", {"CART", "CAT", "COT"}},
      {"c**t", {"CART", "CAT", "COT"}},
      {"*a*a*a*", {"BANANA"}},
      {"*an*an*", {"BANANA"}},
      {"b*n*n*", {"BANANA"}},
      {"*ana", {"BANANA"}},
      {"*nan*", {"BANANA"}},
      {"l*s", {"LICKS"}},
      {"?", {"A"}},
      {"*?ck?", {"LICKS"}},
      {"?*?*?*?*?*?", {"BANANA"}},
      {"lick", {"LICK"}},
      {"lic", {}},
      {"x*", {}},
      {"*q", {}},
      {"", {}},
      {"l.ck", {}},
  };
  for (const TCase& c : cases) EXPECT_EQ(Matches(dic, c.pattern), c.expected) << c.pattern;
  EXPECT_EQ(Matches(dic, "*").size(), 15u);
}

// A pattern that begins with a letter starts at that letter's slot, and one
// without '*' asks only for its length.
// A pattern that begins with a letter reads that letter's block alone: an
// 'l' word out of alphabetical order, after the 'p' block, is not seen by
// "l?ck" but is by "?ick".
TEST(WordPattern, AsksTheDictionaryOnlyForWhatCanMatch) {
  TDic dic;
  PackWords(dic, {"lack", "pick"});
  AddRaw(dic, {"\x80"
               "lick"});
  EXPECT_EQ(Matches(dic, "l?ck"), Words{"LACK"});
  EXPECT_EQ(Matches(dic, "?ick"), (Words{"PICK", "LICK"}));
}

TEST(WordPattern, WordsBeyond255Letters) {
  TDic dic;
  const std::string a300(300, 'a');
  PackWords(dic, {"a", a300, a300 + "b"});
  EXPECT_EQ(Matches(dic, std::string(300, '?')), Words{Capitalise(a300)});
  EXPECT_EQ(Matches(dic, "a*b"), Words{Capitalise(a300 + "b")});
  EXPECT_EQ(Matches(dic, std::string(260, '?') + "*").size(), 2u);
}

// Whether `word` matches `pattern`, by the table of which prefixes of the
// pattern match which prefixes of the word.
bool OracleMatches(const std::string& pattern, const std::string& word) {
  std::vector<std::vector<bool>> match(pattern.size() + 1, std::vector<bool>(word.size() + 1));
  match[0][0] = true;
  for (std::size_t p = 1; p <= pattern.size(); ++p) {
    for (std::size_t w = 0; w <= word.size(); ++w) {
      const char c = pattern[p - 1];
      if (c == '*') {
        match[p][w] = match[p - 1][w] || (w > 0 && match[p][w - 1]);
      } else if (w > 0) {
        match[p][w] =
            match[p - 1][w - 1] &&
            (c == '?' || Capitalise(std::string(1, c)) == Capitalise(std::string(1, word[w - 1])));
      }
    }
  }
  return match[pattern.size()][word.size()];
}

TEST(WordPatternOnRealWords, MatchesAPlainTableMatcher) {
  const Words& words = testing::RealWords();
  ASSERT_GT(words.size(), 100000u) << "word list " QUORVEL_WORD_LIST " missing";
  TDic dic;
  PackWords(dic, words);
  std::size_t total = 0;
  for (const char* pattern : {"l??k", "*ick", "Q*", "*z*z*", "?a?e*s", "c*t*n", "*ing*ly",
                              "?????????????????*", "x?", "*q?u*"}) {
    Words expected;
    for (const std::string& word : words) {
      if (OracleMatches(pattern, word)) expected.push_back(Capitalise(word));
    }
    EXPECT_EQ(Matches(dic, pattern), expected) << pattern;
    total += expected.size();
  }
  EXPECT_GT(total, 1000u);
}

}  // namespace
}  // namespace quorvel
