/*
 * Checks word patterns from two sides: PatternFault, which reports the first thing wrong with a
 * pattern, and FindPatternMatches, reached through Matches, which lists the words that fit. Tables
 * over small dictionaries fix what wildcards, sets, letter classes and required or excluded
 * letters accept, and the form and order of the answers. Further tests cover bytes that are no
 * letters, an initial out of order and very long words, before a real word list is compared with a
 * plain oracle.
 */
#include "search/word_pattern.h"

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

Words Matches(TDic& dic, const std::string& pattern, const std::string& with = "",
              const std::string& without = "") {
  return FindPatternMatches(dic.Store(), {pattern, with, without});
}

TEST(WordPattern, FaultIsTheFirstOne) {
  using TKind = TPatternFault::TKind;
  struct TCase {
    const char* pattern;
    std::optional<TKind> kind;
    const char* text;
  };
  // The text is the part to blame: one character, a range, the rest of the pattern from an
  // unclosed '[', or a whole set that leaves no letter, as [^A-Mn-z] does by shutting out 13 and
  // 13. In [a-c-e] the range a-c is complete, so the second dash has no letter to start from. In
  // l.[ both the dot and the open set are wrong, and the dot comes first.
  const TCase cases[] = {
      {"l?ck", std::nullopt, ""},
      {"*ICK", std::nullopt, ""},
      {"", std::nullopt, ""},
      {"aZ*?@#", std::nullopt, ""},
      {"[abc][^a-eZ]x[A-C]", std::nullopt, ""},
      {"[a]", std::nullopt, ""},
      {"l.ck", TKind::Character, "."},
      {"a b", TKind::Character, " "},
      {"l-*", TKind::Character, "-"},
      {"caf\xE9", TKind::Character, "\xE9"},
      {"a1", TKind::Character, "1"},
      {"`{", TKind::Character, "`"},
      {"a]", TKind::Character, "]"},
      {"[a?]", TKind::SetCharacter, "?"},
      {"[a-?]", TKind::SetCharacter, "?"},
      {"[^[a]", TKind::SetCharacter, "["},
      {"x[ab", TKind::OpenSet, "[ab"},
      {"[", TKind::OpenSet, "["},
      {"?[]", TKind::EmptySet, "[]"},
      {"[^]", TKind::EmptySet, "[^]"},
      {"[^a-z]", TKind::EmptySet, "[^a-z]"},
      {"[^A-Mn-z]", TKind::EmptySet, "[^A-Mn-z]"},
      {"[z-a]", TKind::BackwardRange, "z-a"},
      {"[-a]", TKind::LoneDash, "-"},
      {"[a-]", TKind::LoneDash, "-"},
      {"[a-c-e]", TKind::LoneDash, "-"},
      {"l.[", TKind::Character, "."},
  };
  for (const TCase& c : cases) {
    const std::optional<TPatternFault> fault = PatternFault(c.pattern);
    // Ends the test on a mismatch, since the lines below read both the fault and the expected
    // kind, and an empty optional must not be dereferenced.
    ASSERT_EQ(fault.has_value(), c.kind.has_value()) << c.pattern;
    if (!fault) continue;
    EXPECT_EQ(fault->kind, *c.kind) << c.pattern;
    EXPECT_EQ(fault->text, c.text) << c.pattern;
  }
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
  };
  for (const TCase& c : cases) EXPECT_EQ(Matches(dic, c.pattern), c.expected) << c.pattern;
  EXPECT_EQ(Matches(dic, "*").size(), 15u);
}

TEST(WordPattern, SetsClassesAndLetterConditions) {
  TTempDir dir;
  TDic dic;
  PackWords(dic, {"arise", "bake", "bike", "cake", "crane", "drake", "irate", "make", "quark",
                  "raise", "rake", "stare", "trace", "wake"});
  struct TCase {
    const char* pattern;
    const char* with;
    const char* without;
    Words expected;
  } const cases[] = {
      {"[bc]ake", "", "", {"BAKE", "CAKE"}},
      {"[^bc]ake", "", "", {"MAKE", "RAKE", "WAKE"}},
      {"[a-c]?ke", "", "", {"BAKE", "BIKE", "CAKE"}},
      {"[A-Cm]?KE", "", "", {"BAKE", "BIKE", "CAKE", "MAKE"}},
      {"[^a-lw]ake", "", "", {"MAKE", "RAKE"}},
      {"@*", "", "", {"ARISE", "IRATE"}},
      {"#@#@", "", "", {"BAKE", "BIKE", "CAKE", "MAKE", "RAKE", "WAKE"}},
      {"*[aeiou][^aeiou]e",
       "",
       "",
       {"ARISE", "BAKE", "BIKE", "CAKE", "CRANE", "DRAKE", "IRATE", "MAKE", "RAISE", "RAKE",
        "STARE", "TRACE", "WAKE"}},
      {"##@#@", "", "", {"CRANE", "DRAKE", "STARE", "TRACE"}},
      // A Wordle guess: R somewhere but not second, A third, no S, T, O or E.
      {"?[^r]a??", "r", "stoe", {"QUARK"}},
      {"??a??", "r", "st", {"CRANE", "DRAKE", "QUARK"}},
      {"?ra??", "", "", {"CRANE", "DRAKE", "IRATE", "TRACE"}},
      {"*", "rk", "", {"DRAKE", "QUARK", "RAKE"}},
      {"*", "RK", "du", {"RAKE"}},
      {"????e", "", "aeiou", {}},
      {"*", "x", "", {}},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(Matches(dic, c.pattern, c.with, c.without), c.expected)
        << c.pattern << " --with " << c.with << " --without " << c.without;
  }
}

// A packed file made elsewhere may hold any bytes; '?' and '*' stand for
// the letters a to z alone, so no word with another byte matches them.
TEST(WordPattern, WildcardsMatchLettersOnly) {
  TTempDir dir;
  TDic dic;
  // The literals are split after \x1A, \x80 and \xE9 because c is a hex digit and would be read as
  // part of the escape. ABC is expected twice below, since abc and aBc are separate entries that
  // look alike in capitals.
  PackWords(dic, {"a1c", "a c",
                  "a\x1A"
                  "c",
                  "a\x80"
                  "c",
                  "a\xE9"
                  "c",
                  "abc", "ab\xFF", "aBc"});
  EXPECT_EQ(Matches(dic, "a?c"), (Words{"ABC", "ABC"}));
  EXPECT_EQ(Matches(dic, "a*"), (Words{"ABC", "ABC"}));
  EXPECT_EQ(Matches(dic, "*c"), (Words{"ABC", "ABC"}));
  EXPECT_EQ(Matches(dic, "a*c"), (Words{"ABC", "ABC"}));
  EXPECT_EQ(Matches(dic, "*b*"), (Words{"ABC", "ABC"}));
  EXPECT_EQ(Matches(dic, "[^a]*"), Words{});
  EXPECT_EQ(Matches(dic, "?#?"), (Words{"ABC", "ABC"}));
  // The words here without a b all hold a byte that is no letter, so the star refuses them.
  EXPECT_EQ(Matches(dic, "*", "", "b"), Words{});
}

// A pattern that begins with a letter starts at that letter's slot, and one
// without '*' asks only for its length.
// A pattern that begins with a letter reads that letter's block alone: an
// 'l' word out of alphabetical order, after the 'p' block, is not seen by
// "l?ck" but is by "?ick".
// A word whose initial comes out of order in the file (LICK after PICK) is
// found by a pattern with a leading letter too, in file order.
TEST(WordPattern, FindsTheWordsOfALeadingLetterWhereverTheFileHoldsThem) {
  TDic dic;
  PackWords(dic, {"lack", "pick"});
  AddRaw(dic, {"\x80"
               "lick"});
  EXPECT_EQ(Matches(dic, "l?ck"), (Words{"LACK", "LICK"}));
  EXPECT_EQ(Matches(dic, "[lp]ick"), (Words{"PICK", "LICK"}));
  EXPECT_EQ(Matches(dic, "?ick"), (Words{"PICK", "LICK"}));
}

TEST(WordPattern, WordsBeyond255Letters) {
  TDic dic;
  const std::string a300(300, 'a');
  PackWords(dic, {"a", a300, a300 + "b"});
  // The 300 marks must take the word of 300 letters and not the one of 301; a length cut to one
  // byte would turn 300 into 44.
  EXPECT_EQ(Matches(dic, std::string(300, '?')), Words{Capitalise(a300)});
  EXPECT_EQ(Matches(dic, "a*b"), Words{Capitalise(a300 + "b")});
  EXPECT_EQ(Matches(dic, std::string(260, '?') + "*").size(), 2u);
}

TEST(WordPatternOnRealWords, MatchesAPlainTableMatcher) {
  const Words& words = testing::RealWords();
  ASSERT_GT(words.size(), 100000u) << "word list " QUORVEL_WORD_LIST " missing";
  TDic dic;
  PackWords(dic, words);
  std::size_t total = 0;
  for (const char* pattern : {"l??k", "*ick", "Q*", "*z*z*", "?a?e*s", "c*t*n", "*ing*ly",
                              "?????????????????*", "x?", "*q?u*"}) {
    // Collected in the order of the list with repeats kept, so the comparison covers order and
    // number as well as the words.
    Words expected;
    for (const std::string& word : words) {
      if (testing::OracleMatches(pattern, word)) expected.push_back(Capitalise(word));
    }
    EXPECT_EQ(Matches(dic, pattern), expected) << pattern;
    total += expected.size();
  }
  // Keeps the test from passing on ten comparisons of empty or nearly empty lists.
  EXPECT_GT(total, 1000u);
}

}  // namespace
}  // namespace quorvel
