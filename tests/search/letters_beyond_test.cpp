// The searches over dictionaries of UTF-8: each letter beyond a to z is one
// letter, where counting bytes would give other answers, and --fold makes an
// accented letter its base letter. Small word lists in the languages of
// Debian's word lists.

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/word_store.h"
#include "search/anagram.h"
#include "search/best_phrases.h"
#include "search/phrases.h"
#include "search/rack.h"
#include "search/variant_index.h"
#include "search/variant_search.h"
#include "search/word_ladder.h"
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

TEST(LettersBeyondAsciiLadder, StepsChangeOneLetter) {
  const TWordStore french = StoreOf({"mare", "mère", "père", "pire"});
  const TWordStore german = StoreOf({"fuss", "fuß", "mus", "muß"});
  const TWordStore polish = StoreOf({"lodz", "łodz", "łódz", "łódź"});
  const struct {
    const TWordStore* store;
    std::string from, to;
    bool fold;
    Words ladder;
  } cases[] = {
      // By bytes mère (5) is no step from mare (4): there was no ladder.
      {&french, "mare", "pire", false, {"MARE", "MÈRE", "PÈRE", "PIRE"}},
      {&french, "MARE", "Pire", false, {"MARE", "MÈRE", "PÈRE", "PIRE"}},
      // Folded, mere is mère, one letter from père.
      {&french, "mere", "pire", false, {"MERE", "MÈRE", "PÈRE", "PIRE"}},
      {&french, "mere", "pire", true, {"MERE", "PÈRE", "PIRE"}},
      {&french, "mère", "mere", true, {"MÈRE"}},
      {&french, "mère", "mare", false, {"MÈRE", "MARE"}},
      // By bytes fuß (4) and mus (3) differ in length.
      {&german, "fuß", "mus", false, {"FUß", "MUß", "MUS"}},
      {&german, "fuss", "muß", false, {}},
      // Typed in NFD, ó and ź are one letter each, as the list's.
      {&polish,
       "lodz",
       "\xC5\x82o\xCC\x81"
       "dz\xCC\x81",
       false,
       {"LODZ", "ŁODZ", "ŁÓDZ", "ŁÓDŹ"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FindWordLadder(*c.store, c.from, c.to, c.fold), c.ladder)
        << c.from << " to " << c.to << (c.fold ? " --fold" : "");
  }
}

TEST(LettersBeyondAsciiPhrases, LettersCountedOverThePhrasesAlphabet) {
  const TWordStore french = StoreOf(kFrench);
  const TWordStore german = StoreOf(kGerman);
  const TWordStore swedish = StoreOf({"a", "ar", "r", "ra", "år", "åra", "ära"});
  const auto query = [](std::string phrase, Words with = {}, bool fold = false) {
    TPhraseQuery q;
    q.phrase = std::move(phrase);
    q.with = std::move(with);
    q.fold = fold;
    return q;
  };
  const struct {
    const TWordStore* store;
    TPhraseQuery query;
    Words lines;
  } cases[] = {
      // By bytes the phrase was "ra", and its lines A R, AR and RA.
      {&swedish, query("åra"), {"A ÅR", "ÅRA"}},
      {&swedish,
       query("a\xCC\x8A"
             "ra"),
       {"A ÅR", "ÅRA"}},
      {&swedish, query("ÅR, A!"), {"A ÅR", "ÅRA"}},
      {&swedish, query("ära"), {"ÄRA"}},
      {&swedish, query("åra", {}, true), {"A A R", "A AR", "A RA", "A ÅR", "ÄRA", "ÅRA"}},
      {&french, query("œufs été"), {"ÉTÉ ŒUFS"}},
      {&french, query("ete", {}, true), {"ETE", "TEE", "TÉE", "ÉTÉ"}},
      {&french, query("étéêtre", {"été"}), {"ÉTÉ ÊTRE"}},
      {&german, query("größe maße", {"Maße"}), {"GRÖßE MAßE"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FindPhrases(*c.store, c.query), c.lines)
        << c.query.phrase << (c.query.fold ? " --fold" : "");
  }
  EXPECT_EQ(CountPhrases(swedish, query("åra")), (std::vector<TPhraseCount>{0, 1, 1, 0}));
  EXPECT_EQ(FindBestPhrases(swedish, query("åra"), 5), (Words{"ÅRA", "A ÅR"}));
}

TEST(LettersBeyondAsciiPhrases, LimitsCountLetters) {
  const auto fault = [](std::string phrase, Words with = {}) {
    TPhraseQuery q;
    q.phrase = std::move(phrase);
    q.with = std::move(with);
    return PhraseQueryFault(q);
  };
  std::string polish;
  for (int i = 0; i < 64; ++i) polish += "ł";
  // 128 bytes, but 64 letters.
  EXPECT_FALSE(fault(polish));
  ASSERT_TRUE(fault(polish + "ł"));
  EXPECT_EQ(fault(polish + "ł")->kind, TQueryFault::TKind::TooManyLetters);
  EXPECT_EQ(fault(polish + "ł")->count, 65u);
  // Each letter has a lane, of which there are 32.
  const std::string different = "abcdefghijklmnopqrstuvwxyzàâçéèêëîïôûùüÿœæ";
  ASSERT_TRUE(fault(different));
  EXPECT_EQ(fault(different)->kind, TQueryFault::TKind::TooManyDifferentLetters);
  EXPECT_FALSE(fault("ąćęłńóśźż"));
  using enum TQueryFault::TKind;
  const struct {
    std::string with;
    std::optional<TQueryFault::TKind> kind;
  } withFaults[] = {
      {"łódź", std::nullopt},
      {"ŁÓD", std::nullopt},
      {"ło\xCC\x81", std::nullopt},
      {"łod", LacksLetters},
      {"łódźł", LacksLetters},
      {"ł-d", NotMadeOfLetters},
      {"\xB3"
       "d",
       NotMadeOfLetters},
  };
  for (const auto& c : withFaults) {
    const std::optional<TQueryFault> found = fault("łódź", {c.with});
    EXPECT_EQ(found ? std::optional(found->kind) : std::nullopt, c.kind) << c.with;
  }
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
