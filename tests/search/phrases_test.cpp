// Anagram phrases: small dictionaries against a brute force that tries every
// multiset of words, and the real word list against a count by dynamic
// programming over letter counts that never makes a line.

#include "search/phrases.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dictionary/UDict.h"
#include "search/letter_counts.h"
#include "search/variant_search.h"
#include "tests/support/dictionaries.h"
#include "tests/support/letter_oracles.h"

namespace quorvel {
namespace {

using testing::AddRaw;
using testing::PackWords;
using testing::TBruteForce;
using Words = std::vector<std::string>;

TPhraseQuery Query(const std::string& phrase, std::size_t maxWords = SIZE_MAX,
                   std::size_t shortest = 1, Words with = {}, bool distinct = false,
                   std::size_t longest = SIZE_MAX) {
  return {phrase, maxWords, shortest, std::move(with), distinct, longest};
}

// The lines by their number of words, as CountPhrases gives them.
std::vector<TPhraseCount> CountsOf(const Words& lines) {
  std::vector<TPhraseCount> counts;
  for (const std::string& line : lines) {
    const auto words = static_cast<std::size_t>(std::count(line.begin(), line.end(), ' ')) + 1;
    if (counts.size() <= words) counts.resize(words + 1);
    ++counts[words];
  }
  return counts;
}

// Counts without the trailing zeros, so that lengths need not agree.
std::vector<TPhraseCount> Trimmed(std::vector<TPhraseCount> counts) {
  while (!counts.empty() && counts.back() == 0) counts.pop_back();
  return counts;
}

// In dictionary order, as a dictionary this system packs holds them: the
// search reads only the initials of the phrase's letters.
const Words kWords{"a",   "act", "ado",  "art",  "arts", "as",   "at",  "cat", "do",   "dog",
                   "dot", "go",  "god",  "i",    "is",   "it",   "o",   "odd", "rat",  "rats",
                   "sat", "sit", "star", "stat", "ta",   "tact", "tar", "tat", "toad", "tsar"};

TEST(Phrases, ListsEveryMultisetOnceInDictionaryOrder) {
  TDic dic;
  PackWords(dic, kWords);
  const TPhraseQuery queries[] = {
      Query("cat"),
      Query("Tact, at!"),
      Query("star rats"),
      Query("star rats", 2),
      Query("star rats", 3, 2),
      Query("star rats", SIZE_MAX, 3),
      Query("star rats", SIZE_MAX, 1, {}, true),
      Query("dog god"),
      Query("dog god", SIZE_MAX, 1, {"dog"}),
      Query("dog god", SIZE_MAX, 1, {"dog"}, true),
      Query("dog god", 2, 1, {"dog", "god"}),
      Query("taco dig", SIZE_MAX, 1, {"zz"}),
      Query("a a a a", SIZE_MAX, 1, {"a"}),
      Query("a a a a", SIZE_MAX, 1, {}, true),
      Query("toad dots", SIZE_MAX, 1, {"xq"}),
      Query("toad dots", 3, 1, {"sod"}),
      Query("atat", 1),
      Query("qqq"),
      Query("star rats", SIZE_MAX, 1, {}, false, 3),
      Query("star rats", SIZE_MAX, 2, {}, true, 2),
      Query("dog god", SIZE_MAX, 1, {"dog"}, false, 1),
  };
  for (const TPhraseQuery& query : queries) {
    SCOPED_TRACE(query.phrase + " --words " + std::to_string(query.maxWords) + " --min-length " +
                 std::to_string(query.shortest) + " --max-length " + std::to_string(query.longest) +
                 (query.distinct ? " --distinct" : ""));
    const Words expected = *TBruteForce(kWords, query).Lines();
    EXPECT_EQ(FindPhrases(dic.Store(), query), expected);
    EXPECT_EQ(Trimmed(CountPhrases(dic.Store(), query)), Trimmed(CountsOf(expected)));
  }
}

TEST(Phrases, SmallCasesAsWritten) {
  TDic dic;
  PackWords(dic, {"a", "aa", "b", "ba"});
  EXPECT_EQ(FindPhrases(dic.Store(), Query("aab")), (Words{"A A B", "A BA", "AA B"}));
  EXPECT_EQ(FindPhrases(dic.Store(), Query("aab", 2)), (Words{"A BA", "AA B"}));
  EXPECT_EQ(FindPhrases(dic.Store(), Query("aab", SIZE_MAX, 2)), Words{});
  EXPECT_EQ(FindPhrases(dic.Store(), Query("aab", SIZE_MAX, 2, {"b"})), Words{"AA B"});
  EXPECT_EQ(FindPhrases(dic.Store(), Query("aab", SIZE_MAX, 1, {"aab"})), Words{"AAB"});
  EXPECT_EQ(FindPhrases(dic.Store(), Query("aa", SIZE_MAX, 1, {}, true)), Words{"AA"});
  EXPECT_EQ(CountPhrases(dic.Store(), Query("aab", SIZE_MAX, 1, {"aab"})),
            (std::vector<TPhraseCount>{0, 1}));
}

TEST(Phrases, RepeatsCaseAndOtherBytesInTheDictionary) {
  TDic dic;
  // As a packed file made elsewhere may hold them: grouped by initial but
  // out of order within, repeated, with capitals, a digit or a byte above
  // 0x7F.
  AddRaw(dic, {"\x80"
               "at",
               "\x82",
               "\x80"
               "aT",
               "\x80"
               "a1",
               "\x80"
               "a",
               "\x80"
               "t\xE9",
               "\x80"
               "t",
               "\x80"
               "ta"});
  EXPECT_EQ(FindPhrases(dic.Store(), Query("tata")),
            (Words{"A A T T", "A AT T", "A T TA", "AT AT", "AT TA", "TA TA"}));
}

TEST(Phrases, EmptyAndOneWordDictionaries) {
  TDic empty;
  EXPECT_EQ(FindPhrases(empty.Store(), Query("stone")), Words{});
  EXPECT_EQ(FindPhrases(empty.Store(), Query("stone", SIZE_MAX, 1, {"stone"})), Words{"STONE"});
  EXPECT_EQ(Trimmed(CountPhrases(empty.Store(), Query("stone"))), std::vector<TPhraseCount>{});
  TDic one;
  PackWords(one, {"stone"});
  EXPECT_EQ(FindPhrases(one.Store(), Query("notes")), Words{"STONE"});
  EXPECT_EQ(FindPhrases(one.Store(), Query("notes notes")), Words{"STONE STONE"});
  EXPECT_EQ(FindPhrases(one.Store(), Query("notes notes", SIZE_MAX, 1, {}, true)), Words{});
  EXPECT_EQ(FindPhrases(one.Store(), Query("notes", SIZE_MAX, 6)), Words{});
}

TEST(Phrases, LongWordsAndLinesOfSixtyFourWords) {
  const std::string longWord = std::string(20, 'a') + std::string(20, 'b');
  TDic dic;
  PackWords(dic, {"a", longWord, "b"});
  // 44 a's and 20 b's: 64 words of one letter, or the long word and 24 a's.
  std::string singles;
  for (int i = 0; i < 64; ++i) singles += i < 44 ? "A " : "B ";
  singles.pop_back();
  std::string withLong;
  for (int i = 0; i < 24; ++i) withLong += "A ";
  withLong += std::string(20, 'A') + std::string(20, 'B');
  const TPhraseQuery query = Query(std::string(44, 'a') + std::string(20, 'b'));
  EXPECT_EQ(FindPhrases(dic.Store(), query), (Words{singles, withLong}));
  EXPECT_EQ(Trimmed(CountPhrases(dic.Store(), query)), Trimmed(CountsOf({singles, withLong})));
}

TEST(Phrases, VisitorStopsTheSearch) {
  TDic dic;
  PackWords(dic, kWords);
  Words seen;
  ForEachPhrase(dic.Store(), Query("star rats"), [&seen](std::string_view line) {
    seen.emplace_back(line);
    return seen.size() < 3;
  });
  const Words all = FindPhrases(dic.Store(), Query("star rats"));
  ASSERT_GT(all.size(), 3u);
  EXPECT_EQ(seen, Words(all.begin(), all.begin() + 3));
}

// The kind of `query`'s fault and the piece it names, or nothing.
std::optional<std::pair<TQueryFault::TKind, std::string>> FaultOf(const TPhraseQuery& query) {
  const std::optional<TQueryFault> fault = PhraseQueryFault(query);
  if (!fault) return std::nullopt;
  return std::pair{fault->kind, fault->piece};
}

TEST(Phrases, QueryFaults) {
  using enum TQueryFault::TKind;
  using TFault = std::pair<TQueryFault::TKind, std::string>;
  EXPECT_EQ(FaultOf(Query("cat")), std::nullopt);
  EXPECT_EQ(FaultOf(Query(std::string(64, 'a') + "!")), std::nullopt);
  EXPECT_EQ(FaultOf(Query("cat", 1, 1, {"cat"})), std::nullopt);
  EXPECT_EQ(FaultOf(Query("1 2 3")), (TFault{NoLetters, ""}));
  EXPECT_EQ(FaultOf(Query(std::string(65, 'a'))), (TFault{TooManyLetters, ""}));
  EXPECT_EQ(PhraseQueryFault(Query(std::string(65, 'a')))->count, 65u);
  EXPECT_EQ(FaultOf(Query("cat", SIZE_MAX, 1, {"cart"})), (TFault{LacksLetters, "cart"}));
  // The letters the words before have taken are the phrase's no more.
  EXPECT_EQ(FaultOf(Query("cat", SIZE_MAX, 1, {"at", "t"})), (TFault{LacksLetters, "t"}));
  EXPECT_EQ(PhraseQueryFault(Query("cat", SIZE_MAX, 1, {"at", "t"}))->value, 1u);
  EXPECT_EQ(FaultOf(Query("cat", SIZE_MAX, 1, {""})), (TFault{NotMadeOfLetters, ""}));
  EXPECT_EQ(FaultOf(Query("cat", 1, 1, {"c", "a"})), (TFault{TooManyValues, ""}));
  TPhraseQuery shortAndLong = Query("cat");
  shortAndLong.shortest = 3;
  shortAndLong.longest = 2;
  EXPECT_EQ(FaultOf(shortAndLong), (TFault{LessThan, ""}));
  EXPECT_EQ(FaultOf(Query("caat", SIZE_MAX, 1, {"a", "A"}, true)), (TFault{GivenTwice, "A"}));
}

TEST(Phrases, CountsBeyond64BitsStayAtTheLargest) {
  EXPECT_EQ(CountText(0), "0");
  EXPECT_EQ(CountText(~TPhraseCount{0}), "340282366920938463463374607431768211455");
}

// The lines by number of words, by dynamic programming over every
// sub-multiset of the phrase's letters: each word an item used any number
// of times (or once, for distinct lines), the counts kept by the number of
// words taken. Independent of the search: no order of letters, no memo.
std::vector<TPhraseCount> OracleCounts(const Words& words, const TPhraseQuery& query) {
  const TLetterCounts phrase = TRackLetters(query.phrase).letters;
  std::size_t states = 1;
  std::size_t radix[kLetters];
  for (int l = 0; l < kLetters; ++l) {
    radix[l] = states;
    states *= phrase.count[static_cast<std::size_t>(l)] + 1u;
  }
  const std::size_t most = std::min<std::size_t>(query.maxWords, phrase.Total());
  std::vector<std::vector<TPhraseCount>> ways(states, std::vector<TPhraseCount>(most + 1));
  ways[0][0] = 1;
  for (const std::string& word : words) {
    const std::optional<TLetterCounts> counts = TLetterCounts::Of(word);
    if (!counts || word.size() < query.shortest || phrase.Lacking(*counts) > 0) continue;
    // The states that can take the word: the word plus each sub-multiset
    // of what the phrase has beyond it, counted up digit by digit.
    std::size_t offset = 0;
    std::size_t room[kLetters];
    for (int l = 0; l < kLetters; ++l) {
      offset += counts->count[static_cast<std::size_t>(l)] * radix[l];
      room[l] =
          phrase.count[static_cast<std::size_t>(l)] - counts->count[static_cast<std::size_t>(l)];
    }
    std::vector<std::size_t> takers;
    std::size_t digits[kLetters] = {};
    for (std::size_t s = offset;;) {
      takers.push_back(s);
      int l = 0;
      while (l < kLetters && digits[l] == room[l]) {
        s -= digits[l] * radix[l];
        digits[l++] = 0;
      }
      if (l == kLetters) break;
      ++digits[l];
      s += radix[l];
    }
    // Upwards lets a word be used again; downwards only once.
    if (query.distinct) std::reverse(takers.begin(), takers.end());
    for (const std::size_t s : takers) {
      for (std::size_t k = 1; k <= most; ++k) ways[s][k] += ways[s - offset][k - 1];
    }
  }
  return ways[states - 1];
}

TEST(PhrasesOnRealWords, CountsAndLinesAgreeWithDynamicProgramming) {
  const Words& words = testing::RealWords();
  ASSERT_GT(words.size(), 100000u) << "word list " QUORVEL_WORD_LIST " missing";
  TDic dic;
  PackWords(dic, words);
  for (const TPhraseQuery& query :
       {Query("christmas eve"), Query("christmas eve", 3, 3), Query("quorvel puzzle"),
        Query("quorvel puzzle", 3, 3), Query("word ladder"), Query("word ladder", 3, 3),
        Query("word ladder", SIZE_MAX, 1, {}, true), Query("william shakespeare", 3, 3)}) {
    SCOPED_TRACE(query.phrase + " --words " + std::to_string(query.maxWords));
    const std::vector<TPhraseCount> expected = Trimmed(OracleCounts(words, query));
    EXPECT_EQ(Trimmed(CountPhrases(dic.Store(), query)), expected);
    // The lines themselves: each in order, of the phrase's letters, the
    // lines in order, as many of each length as the count says.
    std::vector<TPhraseCount> listed;
    std::string previous;
    const TLetterCounts letters = TRackLetters(query.phrase).letters;
    bool sound = true;
    ForEachPhrase(dic.Store(), query, [&](std::string_view line) {
      std::string text(line);
      sound =
          sound && (previous.empty() || previous < text) && TRackLetters(text).letters == letters;
      previous = text;
      const auto n = static_cast<std::size_t>(std::count(line.begin(), line.end(), ' ')) + 1;
      if (listed.size() <= n) listed.resize(n + 1);
      ++listed[n];
      return sound;
    });
    EXPECT_TRUE(sound) << previous;
    EXPECT_EQ(listed, expected);
  }
}

}  // namespace
}  // namespace quorvel
