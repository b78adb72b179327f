// The searches over dictionaries of UTF-8: each letter beyond a to z is one
// letter, where counting bytes would give other answers, and --fold makes an
// accented letter its base letter. Small word lists in the languages of
// Debian's word lists.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/word_store.h"
#include "search/anagram.h"
#include "search/rack.h"
#include "search/variant_index.h"
#include "search/variant_search.h"
#include "search/word_letters.h"
#include "search/word_pattern.h"

namespace quorvel {
namespace {

using Words = std::vector<std::string>;

// The store of `words`, sorted as the plain text reader sorts them.
TWordStore StoreOf(Words words) {
  std::sort(words.begin(), words.end());
  return TWordStore::FromWords(words);
}

const Words kFrench{"caf",  "cafe", "café", "cafés", "caff", "cage", "ete",
                    "etre", "été",  "être", "tee",   "tée",  "œuf",  "œufs"};
const Words kGerman{"grosse", "große", "grüße", "größe", "maße", "masse"};

TEST(LettersBeyondAsciiVariants, CountLettersNotBytes) {
  const TWordStore french = StoreOf(kFrench);
  const TWordStore german = StoreOf(kGerman);
  const struct {
    const TWordStore* store;
    std::string base;
    bool fold;
    Words variants;
  } cases[] = {
      // By bytes café (5) is no variant of cafe (4), nor cafe of café.
      {&french, "cafe", false, {"CAFF", "CAFÉ", "CAGE"}},
      {&french, "café", false, {"CAFE", "CAFF"}},
      {&french, "CAFÉ", false, {"CAFE", "CAFF"}},
      // In NFD, e and U+0301: one letter, as the dictionary's é.
      {&french, "cafe\xCC\x81", false, {"CAFE", "CAFF"}},
      {&french, "œuf", false, {}},
      {&french, "euf", false, {"ŒUF"}},
      {&german, "Größe", false, {"GROßE", "GRÜßE"}},
      {&german, "masse", false, {}},
      // Folded, cafe and café are one word: neither is a variant of the other.
      {&french, "cafe", true, {"CAFF", "CAGE"}},
      {&french, "etre", true, {}},
      {&french, "cage", true, {"CAFE", "CAFÉ"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FindOneLetterVariants(*c.store, c.base, nullptr, c.fold), c.variants)
        << c.base << (c.fold ? " --fold" : "");
  }
  EXPECT_EQ(FindOneLetterVariantsOfEach(french, {"cafe", "etre"}),
            (std::vector<Words>{{"CAFF", "CAFÉ", "CAGE"}, {"ÊTRE"}}));
}

TEST(LettersBeyondAsciiMatch, SetsWildcardsAndVowelsTakeLetters) {
  const TWordStore french = StoreOf(kFrench);
  const TWordStore polish = StoreOf({"lodz", "łódź", "łodzie", "źdźbło"});
  const TWordStore spanish = StoreOf({"ano", "año", "anos", "años", "pino", "piño"});
  const struct {
    const TWordStore* store;
    TMatchQuery query;
    Words words;
  } cases[] = {
      // By bytes, caf? holds four bytes and café five.
      {&french, {"caf?", "", ""}, {"CAFE", "CAFF", "CAFÉ"}},
      {&french, {"caf*", "", ""}, {"CAF", "CAFE", "CAFF", "CAFÉ", "CAFÉS"}},
      {&french, {"[éèêe]t[éèe]", "", ""}, {"ETE", "ÉTÉ"}},
      {&french, {"?t[^é]", "", ""}, {"ETE"}},
      {&french, {"@t@", "", ""}, {"ETE", "ÉTÉ"}},
      {&french, {"#@@", "", ""}, {"TEE", "TÉE"}},
      {&french, {"??", "", ""}, {}},
      {&french, {"*", "é", "t"}, {"CAFÉ", "CAFÉS"}},
      {&french, {"*", "œ", ""}, {"ŒUF", "ŒUFS"}},
      {&french, {"ete", "", "", true}, {"ETE", "ÉTÉ"}},
      {&french, {"caf[e]", "", "", true}, {"CAFE", "CAFÉ"}},
      {&french, {"*", "e", "é", true}, {}},
      {&polish, {"ł?dź", "", ""}, {"ŁÓDŹ"}},
      {&polish, {"??????", "", ""}, {"ŁODZIE", "ŹDŹBŁO"}},
      {&spanish, {"a#o", "", ""}, {"ANO", "AÑO"}},
      {&spanish, {"pi[ñ]o", "", ""}, {"PIÑO"}},
      {&spanish, {"?i?o", "", "", true}, {"PINO", "PIÑO"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FindPatternMatches(*c.store, c.query), c.words)
        << c.query.pattern << " with " << c.query.with << " without " << c.query.without
        << (c.query.fold ? " --fold" : "");
  }
}

TEST(LettersBeyondAsciiMatch, SetsTakeUtf8LettersButRangesRunFromAToZ) {
  EXPECT_FALSE(PatternFault("[éèêe]"));
  EXPECT_FALSE(PatternFault("[^ä]?é*"));
  const auto kind = [](std::string_view pattern) { return PatternFault(pattern)->kind; };
  EXPECT_EQ(kind("[a-é]"), TPatternFault::TKind::SetCharacter);
  EXPECT_EQ(kind("[é-z]"), TPatternFault::TKind::SetCharacter);
  EXPECT_EQ(kind("ca€"), TPatternFault::TKind::Character);
}

TEST(LettersBeyondAsciiLetterTools, MultisetsOfLetters) {
  const TWordStore french = StoreOf(kFrench);
  const TWordStore swedish = StoreOf({"år", "åra", "ära", "ar", "ra"});
  // By bytes, été holds five and the letters "eté" four.
  EXPECT_EQ(FindAnagrams(french, "eté"), (Words{"TÉE"}));
  EXPECT_EQ(FindAnagrams(french, "étÉ"), (Words{"ÉTÉ"}));
  // A blank stands for a letter beyond a to z.
  EXPECT_EQ(FindAnagrams(french, "?te"), (Words{"ETE", "TEE", "TÉE"}));
  EXPECT_EQ(FindAnagrams(french, "eet", true), (Words{"ETE", "TEE", "TÉE", "ÉTÉ"}));
  EXPECT_EQ(FindAnagrams(french, "fœu"), (Words{"ŒUF"}));

  TRackQuery rack;
  rack.letters = "år?";
  EXPECT_EQ(FindRackWords(swedish, rack), (Words{"ÅRA", "AR", "RA", "ÅR"}));
  rack.letters = "åra";
  EXPECT_EQ(FindRackWords(swedish, rack), (Words{"ÅRA", "AR", "RA", "ÅR"}));
  rack.fold = true;
  EXPECT_EQ(FindRackWords(swedish, rack), (Words{"ÄRA", "ÅRA", "AR", "RA", "ÅR"}));
  rack = TRackQuery{};
  rack.letters = "ra";
  rack.reuse = true;
  rack.required = "";
  rack.fold = true;
  EXPECT_EQ(FindRackWords(swedish, rack), (Words{"ÄRA", "ÅRA", "AR", "RA", "ÅR"}));
}

TEST(WordLetters, LettersAreCutWithTheirMarks) {
  TWordLetters letters;
  ASSERT_TRUE(CutIntoLetters("Cafe\xCC\x81s", false, kLongestWord, letters));
  EXPECT_EQ(letters.size, 5u);
  EXPECT_EQ(letters.keys[3], U'é');
  ASSERT_TRUE(CutIntoLetters("Ñandú", true, kLongestWord, letters));
  EXPECT_EQ(std::u32string(letters.keys.begin(), letters.keys.begin() + 5), U"nandu");
  // A letter that NFC cannot join to its mark keeps both in one key.
  ASSERT_TRUE(CutIntoLetters("x\xCC\x81y", false, kLongestWord, letters));
  EXPECT_EQ(letters.size, 2u);
  for (const char* word : {"caf1", "a b",
                           "\xCC\x81"
                           "a",
                           "caf\xE9", "l'eau"}) {
    EXPECT_FALSE(CutIntoLetters(word, false, kLongestWord, letters)) << word;
  }
  EXPECT_FALSE(CutIntoLetters("abc", false, 2, letters));
}

}  // namespace
}  // namespace quorvel
