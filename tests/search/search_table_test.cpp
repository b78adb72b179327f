// The table of searches on its own, as a front end other than quorvel-cli
// uses it: every entry is whole, each query fault names its field and the
// place in the value, the answers come through a sink, and a cancel flag
// stops a long search.

#include "search/search_table.h"

#include <atomic>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/word_store.h"
#include "search/answer_collector.h"

namespace quorvel {
namespace {

using TKind = TQueryFault::TKind;

// Built on the first call and shared by the tests below, which take it by const reference, so no
// test can change the words another one sees. The list is written in sorted order; a word added
// here can change the expected answers of several tests at once.
const TWordStore& Store() {
  static const TWordStore store = TWordStore::FromWords(
      {"a", "act", "cat", "cold", "cord", "lack", "lick", "lock", "tab", "tact", "warm"});
  return store;
}

TEST(SearchTable, EveryEntryIsWhole) {
  std::set<std::string_view> names;
  // Bound by reference because the lookup below compares addresses: a copy of the entry would fail
  // even with equal contents.
  for (const TSearchSpec& search : Searches()) {
    SCOPED_TRACE(std::string(search.name));
    // The insertion reports false for a name already in the set, so two entries under one name
    // fail here.
    EXPECT_TRUE(names.insert(search.name).second);
    EXPECT_EQ(FindSearch(search.name), &search);
    EXPECT_NE(search.check, nullptr);
    EXPECT_NE(search.run, nullptr);
    EXPECT_FALSE(search.title.empty());
    EXPECT_FALSE(search.summary.empty());
    EXPECT_FALSE(search.manual.empty());
    EXPECT_FALSE(search.examples.empty());
    // Made afresh for each search: an id must be unique within its search only, and "letters" does
    // serve both anagram and rack.
    std::set<std::string_view> ids;
    for (const TFieldSpec& field : search.fields) {
      EXPECT_TRUE(ids.insert(field.id).second) << field.id;
      EXPECT_FALSE(field.help.empty()) << field.id;
      EXPECT_FALSE(field.title.empty()) << field.id;
      if (field.kind == TFieldKind::Number) {
        EXPECT_LE(field.lowest, field.highest) << field.id;
      }
    }
  }
  EXPECT_EQ(FindSearch("nonesuch"), nullptr);
}

// A query of `search` with the given texts and flags.
TQuery QueryOf(std::string_view search,
               std::vector<std::pair<std::string_view, std::vector<std::string>>> texts,
               std::vector<std::string_view> flags = {}) {
  // The name must be one the table holds, since FindSearch gives nullptr for any other and the
  // result is dereferenced unchecked.
  TQuery query(*FindSearch(search));
  for (auto& [id, values] : texts) {
    query[id].texts = values;
    // Values and the mark that the field was given are separate members, so both are set here.
    query[id].given = true;
  }
  for (const std::string_view flag : flags) query[flag].flag = query[flag].given = true;
  return query;
}

// In each case `value` is the index of the offending text within its field and `at` the offset
// inside that text, both from 0. For "at", "t" against "cat", the first word leaves only c, so the
// fault is value 1, at 0, piece "t". For "cold" to "warmer", `at` is 4, the first letter beyond
// the four of "cold". With "ck" and without "K" clash despite the case, and the piece is "k", as
// typed in the field that is named.
TEST(SearchTable, FaultsNameTheFieldAndThePlace) {
  struct {
    TQuery query;
    TKind kind;
    std::string_view field;
    std::size_t value;
    std::size_t at;
    std::string piece;
  } const cases[] = {
      {QueryOf("variants", {{"word", {"lick", ""}}}), TKind::Empty, "word", 1, 0, ""},
      {QueryOf("variants", {{"word", {std::string(256, 'a')}}}), TKind::TooLong, "word", 0, 255,
       ""},
      {QueryOf("ladder", {{"from", {"cold"}}, {"to", {""}}}), TKind::Empty, "to", 0, 0, ""},
      {QueryOf("ladder", {{"from", {"cold"}}, {"to", {"warmer"}}}), TKind::LengthsDiffer, "to", 0,
       4, ""},
      {QueryOf("match", {{"pattern", {"l?ck", "l.ck"}}}), TKind::PatternCharacter, "pattern", 1, 1,
       "."},
      {QueryOf("match", {{"pattern", {"[ab"}}}), TKind::OpenSet, "pattern", 0, 0, "[ab"},
      {QueryOf("match", {{"pattern", {"l?ck"}}, {"with", {"ck"}}, {"without", {"K"}}}),
       TKind::Contradiction, "with", 0, 1, "k"},
      {QueryOf("match", {{"pattern", {"l?ck"}}, {"without", {"a-e"}}}), TKind::NotLetter, "without",
       0, 1, "-"},
      {QueryOf("anagram", {{"letters", {"ab", "a*c"}}}), TKind::NotLetter, "letters", 1, 1, "*"},
      {QueryOf("rack", {{"letters", {"abc"}}, {"require", {"c"}}}), TKind::NeedsField, "require", 0,
       0, ""},
      {QueryOf("rack", {{"letters", {"abc"}}, {"require", {"cx"}}}, {"reuse"}), TKind::NotAmong,
       "require", 0, 1, "x"},
      {QueryOf("phrases", {{"phrase", {"cat"}}, {"with", {"at", "t"}}}), TKind::LacksLetters,
       "with", 1, 0, "t"},
      {QueryOf("words", {{"first", {"m"}}, {"last", {"L"}}}), TKind::Reversed, "first", 0, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.query.Search().name) + " " + std::string(c.field));
    const std::optional<TQueryFault> fault = CheckQuery(c.query);
    // Ends the test here when no fault is found, as the lines below dereference the optional.
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->kind, c.kind);
    EXPECT_EQ(fault->field, c.field);
    EXPECT_EQ(fault->value, c.value);
    EXPECT_EQ(fault->at, c.at);
    EXPECT_EQ(fault->piece, c.piece);
  }
}

TEST(SearchTable, NumbersAndLettersOutOfTheirFieldAreFaults) {
  TQuery query = QueryOf("rack", {{"letters", {"abc"}}});
  // Numbers are set directly, because QueryOf fills in only texts and flags.
  query["min"].number = 0;
  query["min"].given = true;
  ASSERT_TRUE(CheckQuery(query));
  EXPECT_EQ(CheckQuery(query)->kind, TKind::OutOfRange);
  TQuery words = QueryOf("words", {{"first", {"1"}}});
  ASSERT_TRUE(CheckQuery(words));
  EXPECT_EQ(CheckQuery(words)->kind, TKind::NotLetter);
}

// The answers of `query` on the small store, by subject.
std::vector<std::vector<std::string>> AnswersOf(const TQuery& query) {
  TAnswers answers;
  // EXPECT rather than ASSERT, since the fatal form returns without a value and so cannot stand in
  // a function that returns one.
  EXPECT_EQ(CheckAndRun(Store(), query, answers), std::nullopt);
  return answers.bySubject;
}

TEST(SearchTable, RunsGiveTheAnswersOfEachSubject) {
  using TLists = std::vector<std::vector<std::string>>;
  EXPECT_EQ(AnswersOf(QueryOf("variants", {{"word", {"lack", "cord"}}})),
            (TLists{{"LICK", "LOCK"}, {"COLD"}}));
  EXPECT_EQ(AnswersOf(QueryOf("ladder", {{"from", {"cold"}}, {"to", {"cord"}}})),
            (TLists{{"COLD", "CORD"}}));
  // The one "without" applies to both patterns: "lock" fits l?ck but is dropped for its o.
  EXPECT_EQ(AnswersOf(QueryOf("match", {{"pattern", {"l?ck", "?a?"}}, {"without", {"o"}}})),
            (TLists{{"LACK", "LICK"}, {"CAT", "TAB"}}));
  EXPECT_EQ(AnswersOf(QueryOf("anagram", {{"letters", {"tac"}}})), (TLists{{"ACT", "CAT"}}));
  // With reuse, the single t of "tac" may serve twice, which lets TACT in; the longest word comes
  // first.
  EXPECT_EQ(AnswersOf(QueryOf("rack", {{"letters", {"tac"}}, {"require", {"a"}}}, {"reuse"})),
            (TLists{{"TACT", "ACT", "CAT"}}));
  // Both texts make one phrase and so one subject. Its letters, two each of a, c and t, give ACT
  // ACT, ACT CAT and CAT CAT, hence 3.
  EXPECT_EQ(AnswersOf(QueryOf("phrases", {{"phrase", {"act", "cat"}}}, {"count"})),
            (TLists{{"2 words: 3", "total: 3"}}));
  // The bound "t" takes in the words that begin with t, and this search gives them in the store's
  // lower case, not in capitals.
  EXPECT_EQ(AnswersOf(QueryOf("words", {{"first", {"t"}}, {"last", {"t"}}})),
            (TLists{{"tab", "tact"}}));
  // No ladder is a fault of the run, not an empty answer.
  TAnswers none;
  // "zzzz" has four letters like "cold", so the check of lengths passes and the fault can come
  // only from the run.
  const std::optional<TQueryFault> fault =
      CheckAndRun(Store(), QueryOf("ladder", {{"from", {"cold"}}, {"to", {"zzzz"}}}), none);
  ASSERT_TRUE(fault);
  EXPECT_EQ(fault->kind, TKind::NoAnswer);
}

// Takes answers until it has `wanted`, then refuses more.
struct TFewAnswers final : TAnswerSink {
  explicit TFewAnswers(std::size_t wanted) : wanted(wanted) {}
  bool Answer(std::size_t, std::string_view answer) override {
    got.emplace_back(answer);
    // False comes with the last wanted answer, not after it. As the answer is stored before the
    // test, a search that went on regardless would show up as extra entries in `got`.
    return got.size() < wanted;
  }
  std::size_t wanted;
  std::vector<std::string> got;
};

TEST(SearchTable, ASinkThatRefusesStopsTheSearch) {
  TFewAnswers two(2);
  // The first text alone could also give TAB, and the second TACT; neither may appear, so one
  // refusal ends the whole run and not just the current subject.
  CheckAndRun(Store(), QueryOf("anagram", {{"letters", {"???", "????"}}}), two);
  EXPECT_EQ(two.got, (std::vector<std::string>{"ACT", "CAT"}));
}

// Counts the answers and sets the cancel flag at the first.
struct TCancellingSink final : TAnswerSink {
  bool Answer(std::size_t, std::string_view) override {
    ++answers;
    cancel.store(true);
    // Accepts each answer, so that a stop can come only from the flag and not from a refusal.
    return true;
  }
  std::atomic<bool> cancel{false};
  std::size_t answers = 0;
};

TEST(SearchTable, ACancelFlagStopsALongSearch) {
  // Far more than a million lines: every multiset of "a" and "act" words.
  TCancellingSink sink;
  // Must come before the run. The sink holds the flag it is pointed at, so the two live equally
  // long.
  sink.SetCancelFlag(&sink.cancel);
  // 60 letters, within the 64 a phrase may have; a longer one would be a fault before any answer.
  const std::string phrase = std::string(20, 'a') + std::string(20, 'c') + std::string(20, 't');
  CheckAndRun(Store(), QueryOf("phrases", {{"phrase", {phrase}}}), sink);
  EXPECT_GE(sink.answers, 1u);
  // An upper bound and not an exact count, to leave room for answers that arrive between the
  // setting of the flag and the search's next look at it.
  EXPECT_LE(sink.answers, 4096u);
}

// Every search that lists words gives a word the dictionary holds twice
// twice, where the dictionary holds it; a ladder uses it once.
TEST(AnswerCollector, RepeatsAreKeptAsTheDictionaryHoldsThem) {
  TAnswers answers;
  // The filter is a bit mask with a as bit 0, so c is 1u << 2, or 4, and "ab" is dropped for
  // lacking it.
  TAnswerCollector collect(answers, 0, TAnswerOrder::LongestFirst, TAnswerCase::Capitals,
                           TLetterFilter{.holds = 1u << ('c' - 'a')});
  // "cab" and "Cab" become the same capitals and both stay. "a1c" does hold a c but is left out
  // for its digit. "abcd" is added fifth and yet comes first, as the longest.
  for (const char* word : {"ab", "cab", "Cab", "c", "abcd", "a1c"}) collect.Add(word);
  EXPECT_TRUE(collect.Finish());
  EXPECT_EQ(answers.bySubject.at(0), (std::vector<std::string>{"ABCD", "CAB", "CAB", "C"}));
}

}  // namespace
}  // namespace quorvel
