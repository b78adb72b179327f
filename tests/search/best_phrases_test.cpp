// Anagram phrases best first, against every line of ForEachPhrase sorted by
// the classes of its words; and the classes the word searches hand back.

#include "search/best_phrases.h"

#include <algorithm>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "engine/entry_list.h"
#include "engine/packed_entry.h"
#include "engine/word_store.h"
#include "search/search_table.h"
#include "tests/support/classed_entries.h"

namespace quorvel {
namespace {

using Words = std::vector<std::string>;

// With the defaults a query allows words of any length, as many as the letters fill, with repeats
// and no required word. `longest` is not passed here; Longest below sets it.
TPhraseQuery Query(const std::string& phrase, std::size_t maxWords = SIZE_MAX,
                   std::size_t shortest = 1, Words with = {}, bool distinct = false) {
  return {phrase, maxWords, shortest, std::move(with), distinct};
}

// A store of `words` (in dictionary order) with their classes in the marks.
TWordStore ClassedStore(const std::vector<std::pair<std::string, int>>& words) {
  return TWordStore(testing::ClassedEntries(words));
}

// Every line of ForEachPhrase, sorted as ForEachBestPhrase promises: by the
// rarest class, the sum of the classes, the number of words, the text.
Words SortedByClasses(const TWordStore& store, const TPhraseQuery& query,
                      const std::map<std::string, int>& classes) {
  using TKey = std::tuple<int, int, std::size_t, std::string>;
  // Tuples compare field by field, so this order is the ranking itself. For "Tact, at!" the words
  // AT and TACT give (6, 7, 2) while CAT and TAT give (8, 9, 2), so the first pair leads because
  // its rarest word is of class 6.
  std::vector<TKey> keys;
  for (const std::string& line : FindPhrases(store, query)) {
    int rarest = 0, sum = 0;
    std::size_t words = 0;
    // The bound is inclusive and `at` steps past the blank: for "A CAT" it goes 0, 2, 6 and the
    // loop ends after two words. At the last word find returns npos, which min turns into the
    // line's length.
    for (std::size_t at = 0; at <= line.size();) {
      const std::size_t end = std::min(line.find(' ', at), line.size());
      const auto known = classes.find(line.substr(at, end - at));
      // A word missing from the map counts as class 8; "sod", required by one query below, is not
      // in kClassed.
      const int c = known == classes.end() ? 8 : known->second;
      rarest = std::max(rarest, c);
      sum += c;
      ++words;
      at = end + 1;
    }
    keys.emplace_back(rarest, sum, words, line);
  }
  std::sort(keys.begin(), keys.end());
  Words lines;
  for (const TKey& key : keys) lines.push_back(std::get<3>(key));
  return lines;
}

TPhraseQuery Longest(TPhraseQuery query, std::size_t longest) {
  query.longest = longest;
  return query;
}

const std::vector<std::pair<std::string, int>> kClassed{
    {"a", 1},   {"act", 3},  {"ado", 6}, {"art", 2}, {"arts", 2}, {"as", 1},
    {"at", 1},  {"cat", 1},  {"do", 1},  {"dog", 2}, {"dot", 4},  {"go", 1},
    {"god", 3}, {"i", 1},    {"is", 1},  {"it", 1},  {"o", 7},    {"odd", 5},
    {"rat", 3}, {"rats", 4}, {"sat", 2}, {"sit", 2}, {"star", 2}, {"stat", 5},
    {"ta", 8},  {"tact", 6}, {"tar", 4}, {"tat", 8}, {"toad", 3}, {"tsar", 7}};

TEST(BestPhrases, ComeInTheOrderOfTheirClassesAndStopAtTheLimit) {
  const TWordStore store = ClassedStore(kClassed);
  std::map<std::string, int> classes;
  // Phrases come back in capitals, so the keys must be capitals too. With the lower-case words
  // every lookup in SortedByClasses would miss and score 8.
  for (const auto& [word, wordClass] : kClassed) classes[Capitalise(word)] = wordClass;
  const TPhraseQuery queries[] = {
      Query("cat"),
      Query("Tact, at!"),
      Query("star rats"),
      Query("star rats", 2),
      Query("star rats", 3, 2),
      Query("star rats", SIZE_MAX, 1, {}, true),
      Query("dog god"),
      Query("dog god", SIZE_MAX, 1, {"dog"}),
      Query("dog god", SIZE_MAX, 1, {"dog"}, true),
      Query("dog god", 2, 1, {"dog", "god"}),
      Query("taco dig", SIZE_MAX, 1, {"zz"}),
      Query("toad dots", 3, 1, {"sod"}),
      Query("a a a a", SIZE_MAX, 1, {}, true),
      Query("qqq"),
      Longest(Query("star rats"), 3),
      Longest(Query("toad dots", SIZE_MAX, 2), 3),
  };
  for (const TPhraseQuery& query : queries) {
    SCOPED_TRACE(query.phrase + " --words " + std::to_string(query.maxWords) + " --min-length " +
                 std::to_string(query.shortest) + " --with " + std::to_string(query.with.size()) +
                 (query.distinct ? " --distinct" : ""));
    const Words all = SortedByClasses(store, query, classes);
    EXPECT_EQ(FindBestPhrases(store, query, SIZE_MAX), all);
    // A limited search must return the head of the full order, not just the first lines it finds.
    // min keeps the end iterator inside `all` when a query has fewer lines than the limit, or
    // none.
    for (const std::size_t limit : {1, 3, 10}) {
      const Words best = FindBestPhrases(store, query, limit);
      EXPECT_EQ(best, Words(all.begin(), all.begin() + std::min(limit, all.size()))) << limit;
    }
  }
}

TEST(BestPhrases, WithoutClassesComeAsFewestWordsThenDictionaryOrder) {
  // Every word class 8: the sum ranks by the number of words alone.
  std::vector<std::pair<std::string, int>> unmarked;
  for (const auto& [word, wordClass] : kClassed) unmarked.emplace_back(word, 8);
  const TWordStore store = ClassedStore(unmarked);
  // Two words sum to 16 and three to 24, so two-word lines lead and the text settles their ties.
  // RATS RATS would come fifth, past the limit.
  EXPECT_EQ(FindBestPhrases(store, Query("star rats"), 4),
            (Words{"ARTS ARTS", "ARTS RATS", "ARTS STAR", "ARTS TSAR"}));
}

TEST(BestPhrases, VisitorStopsTheSearch) {
  const TWordStore store = ClassedStore(kClassed);
  std::size_t seen = 0;
  // A limit of SIZE_MAX leaves the stopping to the visitor: it returns true for the first line (1
  // < 2) and false for the second (2 < 2). A further call would raise `seen` above 2.
  ForEachBestPhrase(store, Query("star rats"), SIZE_MAX,
                    [&](std::string_view) { return ++seen < 2; });
  EXPECT_EQ(seen, 2u);
}

// The answers of the table's search `name` for `subject`, ranked with their
// classes shown; `set` sets the query's other fields.
Words Ranked(const TWordStore& store, std::string_view name, const std::string& subject,
             void (*set)(TQuery&) = nullptr) {
  TQuery query(*FindSearch(name));
  query[query.Search().Argument()->id].texts = {subject};
  query["ranked"].flag = true;
  query["show-class"].flag = true;
  // As a plain function pointer, `set` accepts only lambdas without captures.
  if (set != nullptr) set(query);
  TAnswers answers;
  answers.SetRanking({true, true});
  EXPECT_FALSE(CheckAndRun(store, query, answers));
  // Only one subject was asked, so its list is the front one. Calling front() on an empty
  // container would be undefined, hence the test.
  return answers.bySubject.empty() ? Words{} : answers.bySubject.front();
}

TEST(RankedSearches, ListByClassThenInTheirOwnOrder) {
  const TWordStore store = ClassedStore(kClassed);
  EXPECT_EQ(Ranked(store, "anagram", "tar"), (Words{"ART\t2", "RAT\t3", "TAR\t4"}));
  // Longest first within a class.
  EXPECT_EQ(
      Ranked(store, "rack", "stra",
             [](TQuery& query) {
               query["min"].number = 3;
               query["min"].given = true;
             }),
      (Words{"ARTS\t2", "STAR\t2", "ART\t2", "SAT\t2", "RAT\t3", "RATS\t4", "TAR\t4", "TSAR\t7"}));
  EXPECT_EQ(Ranked(store, "match", "?at"), (Words{"CAT\t1", "SAT\t2", "RAT\t3", "TAT\t8"}));
  EXPECT_EQ(Ranked(store, "variants", "sat"), (Words{"CAT\t1", "SIT\t2", "RAT\t3", "TAT\t8"}));
}

TEST(RankedSearches, SpellingBeeListsItsPangramsFirst) {
  const TWordStore store = ClassedStore(kClassed);
  // SAT and STAT use all three letters, so STAT of class 5 still comes ahead of AS of class 1.
  // Within each group the class decides, then the length: TAT before TA, both of class 8.
  EXPECT_EQ(Ranked(store, "rack", "tas", [](TQuery& query) { query["reuse"].flag = true; }),
            (Words{"SAT\t2", "STAT\t5", "AS\t1", "AT\t1", "TAT\t8", "TA\t8"}));
}

}  // namespace
}  // namespace quorvel
