// Anagrams and racks on small dictionaries with ties, repeats, blanks, words
// of other bytes, and on the empty and one-word dictionaries.

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dictionary/UDict.h"
#include "search/anagram.h"
#include "search/letter_counts.h"
#include "search/letter_lanes.h"
#include "search/rack.h"
#include "tests/support/dictionaries.h"

namespace quorvel {
namespace {

using testing::AddRaw;
using testing::PackWords;
using Words = std::vector<std::string>;

const Words kWords{"a",      "ab",     "abc",     "acb",    "bac", "enlist", "inlets",
                   "listen", "silent", "silents", "tinsel", "to",  "too",    "zoo"};

TEST(LetterCounts, ReadWordsOfLettersAlone) {
  EXPECT_EQ(TLetterCounts::Of("Zoo")->count[25], 1);
  EXPECT_EQ(TLetterCounts::Of("Zoo")->count['o' - 'a'], 2);
  EXPECT_EQ(TLetterCounts::Of("Zoo")->Total(), 3u);
  // The signs @, [, ` and { lie right beside the two ranges of letters, where a range check off by
  // one would let them in. Byte 0x1A shares its low five bits with z, so a reader that looked at
  // those bits alone would count it as a letter.
  for (const char* word : {"", "a1", "o'clock", "caf\xE9", "a b", "\x1A", "@", "[", "`", "{"}) {
    EXPECT_FALSE(TLetterCounts::Of(word)) << word;
    EXPECT_FALSE(LetterMaskOf(word)) << word;
  }
  EXPECT_EQ(*LetterMaskOf("aZ"), (1u << 0) | (1u << 25));
  // The flag decides whether ? may stand among the letters; a space is refused even when it is
  // set.
  EXPECT_EQ(FirstNonLetter("ab?c", true), std::nullopt);
  EXPECT_EQ(FirstNonLetter("ab?c", false), '?');
  EXPECT_EQ(FirstNonLetter("ab c", true), ' ');
}

TEST(LetterBudget, TakesTheWordsItsLettersMake) {
  const TLetterBudget budget(*TLetterCounts::Of("aabz"));
  struct TCase {
    std::string word;
    std::optional<TLetterCounts> expected;
  } const cases[] = {
      {"ab", TLetterCounts::Of("ab")},
      {"BaA", TLetterCounts::Of("aab")},
      {"zaba", TLetterCounts::Of("aabz")},
      {"aaa", std::nullopt},  // a letter more often than the budget holds it
      {"abc", std::nullopt},  // a letter it lacks
      {"ab1", std::nullopt},
      {"a b", std::nullopt},
      {"a\xE1", std::nullopt},
      {"`", std::nullopt},
      {"{", std::nullopt},
      {"@", std::nullopt},
      {"", std::nullopt},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.word);
    const std::optional<TLanes> lanes = budget.Within(c.word);
    ASSERT_EQ(lanes.has_value(), c.expected.has_value());
    if (!lanes) continue;
    // Comparing each letter, not just those in the word, also catches a count that ends up in
    // another letter's place.
    for (int letter = 0; letter < kLetters; ++letter) {
      EXPECT_EQ(lanes->Count(letter), c.expected->count[static_cast<std::size_t>(letter)])
          << letter;
    }
  }
  // Counts up to the most a letter can hold, and one past them.
  TLetterCounts most;
  most.count[0] = 255;
  const TLetterBudget full(most);
  EXPECT_EQ(full.Within(std::string(255, 'a'))->Count(0), 255u);
  // In eight bits a count of 256 would wrap to 0 and seem to fit the budget, so the word must be
  // refused before that can happen.
  EXPECT_FALSE(full.Within(std::string(256, 'a')));
}

TEST(Anagram, ListsTheWordsOfExactlyTheseLetters) {
  TDic dic;
  PackWords(dic, kWords);
  struct TCase {
    const char* letters;
    Words expected;
  } const cases[] = {
      {"listen", {"ENLIST", "INLETS", "LISTEN", "SILENT", "TINSEL"}},
      {"LISTEN", {"ENLIST", "INLETS", "LISTEN", "SILENT", "TINSEL"}},
      {"cab", {"ABC", "ACB", "BAC"}},
      {"a", {"A"}},
      {"?", {"A"}},
      {"??", {"AB", "TO"}},
      {"o?", {"TO"}},
      {"?o?", {"TOO", "ZOO"}},
      {"oo?", {"TOO", "ZOO"}},
      {"ooo", {}},
      {"to", {"TO"}},
      {"ot", {"TO"}},
      {"tooo", {}},
      {"listens", {"SILENTS"}},
      {"listen?", {"SILENTS"}},
      {"x", {}},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(FindAnagrams(dic.Store(), c.letters), c.expected) << c.letters;
}

TEST(Anagram, WordsOfOtherBytesNeverMatchAndCaseFolds) {
  TDic dic;
  // As a packed file made elsewhere may hold them: a digit, a blank, Ctrl-Z,
  // a byte above 0x7F and capitals.
  PackWords(dic, {"a1", "a b", "a\x1A", "a\xE9", "aB", "ab"});
  // Two blanks fit any two letters, yet "a1", "a\x1A" and "a\xE9" stay out because their second
  // byte is no letter. AB comes twice, once for "aB" and once for "ab".
  EXPECT_EQ(FindAnagrams(dic.Store(), "??"), (Words{"AB", "AB"}));
  EXPECT_EQ(FindAnagrams(dic.Store(), "???"), Words{});
  EXPECT_EQ(FindAnagrams(dic.Store(), "ba"), (Words{"AB", "AB"}));
}

TEST(Anagram, EmptyAndOneWordDictionaries) {
  TDic empty;
  EXPECT_EQ(FindAnagrams(empty.Store(), "abc"), Words{});
  EXPECT_EQ(FindRackWords(empty.Store(), {"abc", 1, false, ""}), Words{});
  TDic one;
  PackWords(one, {"stone"});
  EXPECT_EQ(FindAnagrams(one.Store(), "notes"), Words{"STONE"});
  EXPECT_EQ(FindAnagrams(one.Store(), "note"), Words{});
  // A rack need not be used up: STONE takes o, t, n, e and s, and leaves the blank and the x.
  EXPECT_EQ(FindRackWords(one.Store(), {"?otnesx", 2, false, ""}), Words{"STONE"});
  // The shortest length allowed, 6, is above the five letters of STONE, so nothing is left to
  // list.
  EXPECT_EQ(FindRackWords(one.Store(), {"onest", 6, false, ""}), Words{});
}

TEST(Rack, ListsLongestFirstThenInDictionaryOrder) {
  TDic dic;
  PackWords(dic, kWords);
  struct TCase {
    TRackQuery query;
    Words expected;
  } const cases[] = {
      {{"listen", 2, false, ""}, {"ENLIST", "INLETS", "LISTEN", "SILENT", "TINSEL"}},
      {{"cabot", 1, false, ""}, {"ABC", "ACB", "BAC", "AB", "TO", "A"}},
      {{"cabot", 2, false, ""}, {"ABC", "ACB", "BAC", "AB", "TO"}},
      {{"cabot", 3, false, ""}, {"ABC", "ACB", "BAC"}},
      {{"cabot", 4, false, ""}, {}},
      {{"to?", 2, false, ""}, {"TOO", "TO"}},
      {{"o??", 1, false, ""}, {"TOO", "ZOO", "AB", "TO", "A"}},
      {{"zo", 2, false, ""}, {}},
      {{"silentss", 7, false, ""}, {"SILENTS"}},
      // Each letter any number of times, and only those.
      {{"otz", 2, true, ""}, {"TOO", "ZOO", "TO"}},
      {{"otz", 2, true, "z"}, {"ZOO"}},
      {{"otz", 2, true, "oz"}, {"ZOO"}},
      {{"ot", 1, true, "t"}, {"TOO", "TO"}},
      {{"a", 1, true, ""}, {"A"}},
      {{"eilnst", 7, true, "e"}, {"SILENTS"}},
  };
  // Without reuse each letter serves once: "zo" cannot make ZOO, which needs a second o, while
  // "otz" with reuse can. Required letters then narrow the list: "otz" requiring z keeps ZOO and
  // drops TOO and TO. With "to?" the blank supplies the second O of TOO, but AB would need two
  // blanks.
  for (const TCase& c : cases) {
    EXPECT_EQ(FindRackWords(dic.Store(), c.query), c.expected)
        << c.query.letters << " --min " << c.query.shortest << (c.query.reuse ? " --reuse" : "")
        << " --require '" << c.query.required << "'";
  }
}

TEST(Rack, RepeatedWordsAreListedAsTheDictionaryHoldsThem) {
  TDic dic;
  AddRaw(dic, {std::string("\x80") + "to", std::string("\x82"), std::string("\x82") + "o"});
  // Both stored copies of TO must be listed, so the search may not merge equal words. TOO still
  // leads, as the longer word.
  EXPECT_EQ(FindRackWords(dic.Store(), {"oto", 2, false, ""}), (Words{"TOO", "TO", "TO"}));
}

// A packed file made elsewhere need not group its words by initial: the
// words of every initial the letters allow are still found, in file order.
TEST(Rack, ReuseFindsTheWordsOfInitialsOutOfOrder) {
  const TWordStore store = TWordStore::FromWords({"cat", "act", "tact", "bat"});
  // TACT leads by length and uses its t twice, which reuse allows. CAT precedes ACT because ties
  // keep the store's order, not the alphabet's; BAT needs a b that the letters lack.
  EXPECT_EQ(FindRackWords(store, {"act", 3, true, ""}), (Words{"TACT", "CAT", "ACT"}));
}

}  // namespace
}  // namespace quorvel
