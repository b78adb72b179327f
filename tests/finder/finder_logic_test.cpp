// The finder's logic without a window: how queries are checked and run over
// a small store, the answer buffer, the count line, the classes of the
// lines, and the history and settings files.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/entry_list.h"
#include "engine/packed_entry.h"
#include "engine/word_classes.h"
#include "engine/word_store.h"
#include "finder/answer_list.h"
#include "finder/finder_query.h"
#include "finder/finder_settings.h"
#include "finder/finder_store.h"
#include "finder/query_history.h"
#include "platform/errors.h"
#include "tests/support/classed_entries.h"
#include "tests/support/test_backend.h"

namespace quorvel::finder {
namespace {

using testing::TTempDir;

// Collects what a query gives; stops after `limit` lines.
class TCollect final : public TLineSink {
 public:
  // The default limit is one no test can reach, so a plain TCollect takes whatever the search
  // gives.
  explicit TCollect(std::size_t limit = SIZE_MAX) : limit_(limit) {}
  // The line is stored before the limit is tested, so the line that reaches the limit is kept too:
  // with a limit of 3 the third call stores its line and returns false. A limit of 0 would still
  // take one line.
  bool Add(std::string_view line, bool marked) override {
    ++calls;
    // The view is copied into a string, so the collected lines do not depend on how long the
    // search keeps its buffer.
    lines.emplace_back(line);
    if (marked) marks.emplace_back(line);
    return lines.size() < limit_;
  }
  std::vector<std::string> lines;
  std::vector<std::string> marks;
  // Counts calls made after Add has returned false as well, so a search that goes on past the stop
  // shows up as a number above the limit.
  std::size_t calls = 0;

 private:
  std::size_t limit_;
};

// Built on the first call and then shared by the tests as a constant. The words are given in
// dictionary order. A word added here can change the expected answers of several tests below,
// since they run over the whole list.
const TWordStore& Store() {
  static const TWordStore store =
      TWordStore::FromWords({"a",     "act",  "ant",  "at",   "cant", "card", "cart", "cat",
                             "coat",  "cold", "cord", "lack", "lice", "lick", "lock", "luck",
                             "nacat", "tac",  "tact", "tan",  "tat",  "ward", "warm"});
  return store;
}

// The empty braces leave the options empty, so each option is at its default until a test sets it.
TFinderQuery Query(TFinderMode mode, std::string text) { return {mode, std::move(text), {}}; }

// Runs a query that must pass CheckQuery first, and returns its lines. The check is an EXPECT, so
// after a fault the query still runs and the text is printed with the failure. When `note` is
// given it is overwritten even if RunQuery has nothing to say, so a caller can test for nullopt.
std::vector<std::string> Answers(const TFinderQuery& query,
                                 std::optional<std::string>* note = nullptr) {
  EXPECT_FALSE(CheckQuery(query)) << query.text;
  TCollect sink;
  const std::optional<std::string> said = RunQuery(Store(), query, sink);
  if (note) *note = said;
  return sink.lines;
}

using V = std::vector<std::string>;

TEST(FinderQuery, EachModeAnswersAsTheCommandLinePrints) {
  TFinderQuery pattern = Query(TFinderMode::Pattern, "?a??");
  pattern.options["without"] = "n";
  TFinderQuery rack = Query(TFinderMode::Rack, "tca?");
  rack.options["min"] = "3";
  const struct {
    TFinderQuery query;
    V expected;
  } cases[] = {
      {Query(TFinderMode::Variants, "Lick"), V{"LACK", "LICE", "LOCK", "LUCK"}},
      {pattern, V{"CARD", "CART", "LACK", "TACT", "WARD", "WARM"}},
      {Query(TFinderMode::Anagram, "tac"), V{"ACT", "CAT", "TAC"}},
      // Longest first, then in dictionary order, as rack prints them.
      {rack, V{"CANT", "CART", "COAT", "TACT", "ACT", "ANT", "CAT", "TAC", "TAN", "TAT"}},
      {Query(TFinderMode::Ladder, "cold warm"), V{"COLD", "CORD", "CARD", "WARD", "WARM"}},
      {Query(TFinderMode::Ladder, "  cold   warm "), V{"COLD", "CORD", "CARD", "WARD", "WARM"}},
      // The range keeps the dictionary's own letters, as words prints them.
      {Query(TFinderMode::Words, "a-c 3-3"), V{"act", "ant", "cat"}},
      {Query(TFinderMode::Words, "w"), V{"ward", "warm"}},
      {Query(TFinderMode::Words, "c 4-"), V{"cant", "card", "cart", "coat", "cold", "cord"}},
  };
  // The query text goes into the failure message, since the cases share one assertion.
  for (const auto& c : cases) EXPECT_EQ(Answers(c.query), c.expected) << c.query.text;
}

// Letters may be used more than once, as the two t's of TACT show, and nacat is out because n is
// not among the letters. TAT answers without a c but is not marked: a mark needs each of the
// letters given.
TEST(FinderQuery, SpellingBeeNeedsTheCentreLetterAndMarksPangrams) {
  TFinderQuery bee = Query(TFinderMode::SpellingBee, "tac");
  // The mode's own least length is 4, which would leave TACT alone, as the last step shows.
  // Setting 3 lets in the short words that tell a marked line from an unmarked one.
  bee.options["min"] = "3";
  TCollect sink;
  RunQuery(Store(), bee, sink);
  EXPECT_EQ(sink.lines, (V{"TACT", "ACT", "CAT", "TAC", "TAT"}));
  EXPECT_EQ(sink.marks, (V{"TACT", "ACT", "CAT", "TAC"}));
  bee.options["min"] = "4";
  EXPECT_EQ(Answers(bee), V{"TACT"});
}

// A phrase uses up the letters exactly: a, a, c, t can be split as A with ACT, CAT or TAC. The
// order of the words does not make a new phrase, so ACT A is not listed beside A ACT.
TEST(FinderQuery, PhrasesListOrCount) {
  TFinderQuery phrases = Query(TFinderMode::Phrases, "a cat");
  EXPECT_EQ(Answers(phrases), (V{"A ACT", "A CAT", "A TAC"}));
  // With words of three letters or more, four letters would have to make a single word, and the
  // list has none of a, a, c, t.
  phrases.options["min-length"] = "3";
  EXPECT_EQ(Answers(phrases), V{});
  phrases.options["min-length"] = "1";
  phrases.options["words"] = "2";
  // Taking AT out leaves a and c, which make no word or words of the list, so there is nothing to
  // answer.
  phrases.options["with"] = "at";
  EXPECT_EQ(Answers(phrases), V{});
  // An empty value is the same as an option not given. The number of words stays at 2 from the
  // step before.
  phrases.options["with"] = "";
  phrases.options["count"] = "1";
  std::optional<std::string> note;
  // Counting sends its table through the sink as ordinary lines, one for each number of words and
  // then the total, and leaves the note empty.
  EXPECT_EQ(Answers(phrases, &note), (V{"2 words: 3", "total: 3"}));
  EXPECT_EQ(note, std::nullopt);
  // In counting, the number of lines (2 here) says nothing about the phrases, so the count line is
  // made from the total in the last line. With `count` empty again, the same arguments give the
  // number of lines.
  EXPECT_EQ(CountLineFor(phrases, 2, "total: 3"), "3 phrases in all");
  EXPECT_EQ(CountLineFor(phrases, 2, "total: 1234567"), "1,234,567 phrases in all");
  phrases.options["count"] = "";
  EXPECT_EQ(CountLineFor(phrases, 2, "total: 3"), "2 phrases");
}

// The words from a to w are the whole list, far more than 3, and "cat cat cat" has at least ten
// phrases made of ACT, CAT and TAC alone. Both searches therefore have more to give when the sink
// returns false, and the exact number of calls shows that they end there.
TEST(FinderQuery, ASinkThatSaysStopEndsTheSearch) {
  TFinderQuery words = Query(TFinderMode::Words, "a-w");
  TCollect sink(3);
  RunQuery(Store(), words, sink);
  EXPECT_EQ(sink.calls, 3u);
  TFinderQuery phrases = Query(TFinderMode::Phrases, "cat cat cat");
  TCollect stopped(2);
  RunQuery(Store(), phrases, stopped);
  EXPECT_EQ(stopped.calls, 2u);
}

// The query itself is sound, so it passes the check. From lick the steps lead only to lack, lice,
// lock and luck, and none of these goes on towards warm. The message comes back as the note and
// not as a line, so it cannot be taken for an answer.
TEST(FinderQuery, NoLadderSaysSoInPlaceOfTheCount) {
  std::optional<std::string> note;
  EXPECT_EQ(Answers(Query(TFinderMode::Ladder, "lick warm"), &note), V{});
  EXPECT_EQ(note, "no ladder from lick to warm");
}

// act is everyday (class 1), cat common (3), tac rare (7).
const TWordStore& ClassedStore() {
  static const TWordStore store(testing::ClassedEntries({{"act", 1}, {"cat", 3}, {"tac", 7}}));
  return store;
}

TEST(FinderQuery, CommonWordsOnlyAndCommonWordsFirst) {
  struct TCase {
    std::map<std::string, std::string, std::less<>> options;
    V expected;
  };
  // The number in `common` is the highest class kept, itself included: 3 keeps act (1) and cat (3)
  // and drops tac (7). With both options the words are filtered and what is left is ordered.
  const TCase cases[] = {
      {{}, {"ACT", "CAT", "TAC"}},
      {{{"common", "3"}}, {"ACT", "CAT"}},
      {{{"common", "1"}}, {"ACT"}},
      {{{"common", ""}}, {"ACT", "CAT", "TAC"}},
      {{{"common", "9"}}, {"ACT", "CAT", "TAC"}},  // out of range: not given
      {{{"ranked", "1"}}, {"ACT", "CAT", "TAC"}},
      {{{"ranked", "1"}, {"common", "3"}}, {"ACT", "CAT"}},
  };
  for (const TCase& c : cases) {
    TFinderQuery query{TFinderMode::Anagram, "tca", c.options};
    EXPECT_FALSE(CheckQuery(query));
    TCollect sink;
    RunQuery(ClassedStore(), query, sink);
    // The number of options is printed to help find the failing case, since the query text is the
    // same in each.
    EXPECT_EQ(sink.lines, c.expected) << query.options.size();
  }
  // Ranked puts the commonest first whatever the search's own order.
  TFinderQuery variants{TFinderMode::Pattern, "?a?", {{"ranked", "1"}}};
  // act does not fit "?a?", its second letter being c, so cat (3) and tac (7) are left.
  TCollect sink;
  RunQuery(ClassedStore(), variants, sink);
  EXPECT_EQ(sink.lines, (V{"CAT", "TAC"}));
  // The limit of 2 falls below cat, and act, the one word it keeps, does not fit the pattern. A
  // filter that leaves nothing gives an empty answer.
  TFinderQuery rare{TFinderMode::Pattern, "?a?", {{"common", "2"}}};
  TCollect none;
  RunQuery(ClassedStore(), rare, none);
  EXPECT_TRUE(none.lines.empty());
}

// A store of `words` (in dictionary order) with their classes in the marks;
// class 8 is a word with no mark.
std::shared_ptr<const TWordStore> StoreWithClasses(
    const std::vector<std::pair<std::string, int>>& words) {
  // The store is made shared because TFinderStore is built from a shared pointer to a constant
  // store.
  return std::make_shared<const TWordStore>(testing::ClassedEntries(words));
}

// The dictionary's order and the classes' differ: tan is everyday (2), at
// common (4), ant rare (6), nat in no list (8).
const TFinderStore& RankedStore() {
  // One store for the tests that only read it. The test of the stores made per class builds its
  // own, so that it starts with none made.
  static const TFinderStore store(
      StoreWithClasses({{"a", 1}, {"ant", 6}, {"at", 4}, {"nat", 8}, {"tan", 2}}));
  return store;
}

// Each text is run with and without `ranked`, and the words found must be the same, only in
// another order. For the rack, tan (2) comes before at (4), ant (6) and nat (8), though at is the
// shorter; without ranking the length decides first. The word a is missing from both lists because
// a rack asks for two letters by default.
TEST(FinderQuery, CommonWordsFirstOrdersEveryMode) {
  const struct {
    TFinderMode mode;
    const char* text;
    V ranked;
    V plain;
  } cases[] = {
      {TFinderMode::Anagram, "tna", {"TAN", "ANT", "NAT"}, {"ANT", "NAT", "TAN"}},
      {TFinderMode::Pattern, "?a?", {"TAN", "NAT"}, {"NAT", "TAN"}},
      // Rack: by class, then longest first.
      {TFinderMode::Rack, "tan", {"TAN", "AT", "ANT", "NAT"}, {"ANT", "NAT", "TAN", "AT"}},
      {TFinderMode::Phrases, "tan", {"TAN", "ANT", "NAT"}, {"ANT", "NAT", "TAN"}},
  };
  for (const auto& c : cases) {
    for (const bool ranked : {true, false}) {
      TFinderQuery query{c.mode, c.text, {}};
      // The option is left out altogether in the plain run, not set to an empty value.
      if (ranked) query.options["ranked"] = "1";
      TCollect sink;
      EXPECT_EQ(RunQuery(RankedStore(), query, sink), std::nullopt);
      EXPECT_EQ(sink.lines, ranked ? c.ranked : c.plain) << c.text << " ranked " << ranked;
      // RunQuery also takes a bare TWordStore. Both ways in must give the same lines in the same
      // order, ranked or not.
      TCollect overStore;
      RunQuery(RankedStore().Store(), query, overStore);
      EXPECT_EQ(overStore.lines, sink.lines) << c.text;
    }
  }
}

// The class of a line is the highest number among its words: "ANT A" has 6 and 1 and so is 6. Case
// and repeated spaces make no difference. One word that is not in the list leaves the whole line
// without a class, which also keeps the table lines of a phrase count from getting one.
TEST(FinderStore, ALineHasItsRarestWordsClass) {
  const struct {
    const char* line;
    std::optional<TWordClass> wordClass;
  } cases[] = {
      {"TAN", 2},
      {"tan", 2},  // the words mode lists words as the list holds them
      {"A TAN", 2},
      {"ANT A", 6},
      {"NAT", 8},
      {"A  NAT", 8},
      {"A TANS", std::nullopt},  // not a word of the list
      {"total: 4056", std::nullopt},
      {"2 words: 8", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(RankedStore().ClassOfLine(c.line), c.wordClass) << c.line;
  // A store made from bare words has no classes, so even a word it holds has none. That is
  // different from class 8, which is a real answer.
  const TFinderStore plain(std::make_shared<const TWordStore>(TWordStore::FromWords({"tan"})));
  EXPECT_FALSE(plain.HasClasses());
  EXPECT_EQ(plain.ClassOfLine("TAN"), std::nullopt);
}

TEST(FinderStore, KeepsOneStoreOfCommonWordsPerClass) {
  const TFinderStore store(
      StoreWithClasses({{"a", 1}, {"ant", 6}, {"at", 4}, {"nat", 8}, {"tan", 2}}));
  // The search thread and the window may ask at once: one store is made.
  std::shared_ptr<const TWordStore> first, second;
  // The thread writes `first` and this one writes `second`, so neither variable is shared while
  // both run. The join must come before `first` is read.
  std::thread other([&] { first = store.CommonWords(4); });
  second = store.CommonWords(4);
  other.join();
  // These compare the pointers and not the words: the same store must come back for the same
  // class, and another one for another class.
  EXPECT_EQ(first, second);
  EXPECT_EQ(store.CommonWords(4), first);
  EXPECT_NE(store.CommonWords(2), first);
  // Lists what a store holds. A default TWordRange scans from the first word to the last.
  const auto wordsOf = [](const TWordStore& words) {
    V all;
    words.Scan(TWordRange{}, [&](std::string_view word) { all.emplace_back(word); });
    return all;
  };
  // Class 4 keeps a (1), at (4) and tan (2) in dictionary order, and drops ant (6) and nat (8).
  // Class 2 drops at as well.
  EXPECT_EQ(wordsOf(*first), (V{"a", "at", "tan"}));
  EXPECT_EQ(wordsOf(*store.CommonWords(2)), (V{"a", "tan"}));
  TCollect sink;
  // The rack letters could also make ANT and NAT, but they lie beyond class 4. What is left comes
  // longest first.
  RunQuery(store, {TFinderMode::Rack, "tan", {{"common", "4"}}}, sink);
  EXPECT_EQ(sink.lines, (V{"TAN", "AT"}));
}

// Asking for classes on a list without them gives a note and no lines, so the user is not shown an
// unfiltered or unranked answer as if the option had worked.
TEST(FinderStore, WithoutClassesCommonWordsSayWhatIsMissing) {
  const TFinderStore plain(
      std::make_shared<const TWordStore>(TWordStore::FromWords({"ant", "tan"})));
  for (const char* option : {"common", "ranked"}) {
    // `common` takes a class as its value and `ranked` a 1, so the first letter of the option
    // picks a value that fits it.
    const TFinderQuery query{TFinderMode::Anagram, "tan", {{option, option[0] == 'c' ? "3" : "1"}}};
    TCollect sink, overStore;
    const std::optional<std::string> note = RunQuery(plain, query, sink);
    // This has to be an ASSERT, because the next line reads the note.
    ASSERT_TRUE(note.has_value()) << option;
    EXPECT_NE(note->find("needs the words' classes"), std::string::npos) << *note;
    EXPECT_EQ(RunQuery(plain.Store(), query, overStore), note);
    EXPECT_TRUE(sink.lines.empty());
  }
}

TEST(FinderQuery, FaultsNameThePartOfTheQueryAtFault) {
  // `start` and `length` mark the part of the typed text at fault: in "cold warmer" 5 and 6 mark
  // "warmer", and in "a b c d" 4 and 3 mark "c d". For 300 letters the mark covers the surplus,
  // 300 - 255 = 45 from position 255. A length of 0 marks no letters: 4 and 0 for "cold" is the
  // point where TO would be typed.
  const struct {
    TFinderMode mode;
    std::string text;
    const char* message;
    std::size_t start, length;
  } cases[] = {
      {TFinderMode::Pattern, "l[ab", "the set '[ab' is not closed with ']'", 1, 3},
      {TFinderMode::Pattern, "l%ck", "'%' is not a letter, ?, *, @, # or a [set]", 1, 1},
      {TFinderMode::Pattern, "[z-a]", "the range 'z-a' runs backwards", 1, 3},
      {TFinderMode::Anagram, "ab1", "'1' is not a letter or '?'", 2, 1},
      {TFinderMode::Rack, "ab c", "' ' is not a letter or '?'", 2, 1},
      {TFinderMode::SpellingBee, "ab?", "'?': no blanks here", 2, 1},
      {TFinderMode::Variants, std::string(300, 'a'), "300 characters, more than 255", 255, 45},
      {TFinderMode::Ladder, "cold", "type TO after a space", 4, 0},
      {TFinderMode::Ladder, "cold warmer", "FROM and TO differ in length (4 and 6)", 5, 6},
      {TFinderMode::Ladder, "a b c d", "a ladder takes FROM and TO alone", 4, 3},
      {TFinderMode::Words, "1", "give a letter or two such as a-c", 0, 1},
      {TFinderMode::Words, "c-a", "the letters run backwards", 0, 3},
      {TFinderMode::Words, "a 5-3", "the lengths run backwards", 2, 3},
      {TFinderMode::Words, "a 0", "give lengths from 1 to 255, such as 7 or 3-5", 2, 1},
      {TFinderMode::Phrases, "12 34", "the phrase has no letter", 0, 0},
      {TFinderMode::Phrases, std::string(65, 'e'), "the phrase has 65 letters, more than 64", 0, 0},
  };
  for (const auto& c : cases) {
    const std::optional<TFinderFault> fault = CheckQuery(Query(c.mode, c.text));
    // The fault is read in the next lines, so a missing one must end the test here.
    ASSERT_TRUE(fault) << c.text;
    EXPECT_EQ(fault->message, c.message) << c.text;
    EXPECT_EQ(fault->start, c.start) << c.text;
    EXPECT_EQ(fault->length, c.length) << c.text;
  }
}

// An option is not part of the query text, so its message has to say where the fault lies: the one
// for `without` opens with the option's title. The letters of dog cannot come out of "a cat", and
// that message quotes the word.
TEST(FinderQuery, OptionFaultsNameTheOption) {
  TFinderQuery pattern = Query(TFinderMode::Pattern, "l?ck");
  pattern.options["without"] = "a1";
  ASSERT_TRUE(CheckQuery(pattern));
  EXPECT_EQ(CheckQuery(pattern)->message, "Without the letters: '1' is not a letter");
  TFinderQuery phrases = Query(TFinderMode::Phrases, "a cat");
  phrases.options["with"] = "dog";
  ASSERT_TRUE(CheckQuery(phrases));
  EXPECT_NE(CheckQuery(phrases)->message.find("dog"), std::string::npos);
}

// This holds even for a ladder, which faults "cold" for its missing TO, and for phrases, which
// fault a text without letters. A field with nothing typed yet shows no complaint.
TEST(FinderQuery, AnEmptyQueryIsNoFault) {
  for (const TModeInfo& info : Modes()) EXPECT_FALSE(CheckQuery(Query(info.mode, "")));
}

// Only exactly 1 takes the singular, so 0 is "0 words". The steps of a ladder are counted as
// words. Commas start at four digits: 999 has none and 1000 becomes 1,000.
TEST(FinderQuery, CountLineGroupsDigitsAndNamesTheAnswers) {
  EXPECT_EQ(CountLine(TFinderMode::Phrases, 2240517), "2,240,517 phrases");
  EXPECT_EQ(CountLine(TFinderMode::Anagram, 6), "6 words");
  EXPECT_EQ(CountLine(TFinderMode::Words, 1), "1 word");
  EXPECT_EQ(CountLine(TFinderMode::Phrases, 1), "1 phrase");
  EXPECT_EQ(CountLine(TFinderMode::Ladder, 0), "0 words");
  EXPECT_EQ(GroupedNumber(999), "999");
  EXPECT_EQ(GroupedNumber(1000), "1,000");
  EXPECT_EQ(GroupedNumber(123456789), "123,456,789");
}

// Answers are in capitals and queries are written in small letters, so the text is lowered on the
// way. The anagram of a phrase drops its space. The ladder keeps a space at its end, so that TO
// can be typed straight after it.
TEST(FinderQuery, TheListMenuDrillsIntoAWord) {
  EXPECT_EQ(VariantsOf("LICK").text, "lick");
  EXPECT_EQ(VariantsOf("LICK").mode, TFinderMode::Variants);
  EXPECT_EQ(AnagramsOf("EVET UPSWOLLEN").text, "evetupswollen");
  EXPECT_EQ(WordsContaining("ICK").text, "*ick*");
  EXPECT_EQ(WordsContaining("ICK").mode, TFinderMode::Pattern);
  EXPECT_EQ(LadderFrom("COLD").text, "cold ");
  EXPECT_EQ(LadderFrom("COLD").mode, TFinderMode::Ladder);
}

TEST(FinderModes, OptionsAreTheSearchFieldsTheQueryTextDoesNotGive) {
  const auto ids = [](TFinderMode mode) {
    std::vector<std::string> ids;
    // The fields come as pointers to specs, so only their ids are taken for the comparison. Their
    // order counts too.
    for (const TFieldSpec* field : OptionFields(mode)) ids.emplace_back(field->id);
    return ids;
  };
  EXPECT_EQ(ids(TFinderMode::Variants), V{"fold"});
  EXPECT_EQ(ids(TFinderMode::Pattern), (V{"with", "without", "fold"}));
  EXPECT_EQ(ids(TFinderMode::Rack), (V{"min", "fold"}));
  EXPECT_EQ(ids(TFinderMode::SpellingBee), (V{"min", "fold"}));
  EXPECT_EQ(ids(TFinderMode::Phrases),
            (V{"words", "min-length", "max-length", "limit", "with", "distinct", "count", "fold"}));
  EXPECT_EQ(ids(TFinderMode::Ladder), V{"fold"});
  EXPECT_EQ(ids(TFinderMode::Words), V{});
  // Spelling Bee and Rack both have a field named `min` but differ in its default, so the default
  // has to be asked for by mode as well as by field.
  EXPECT_EQ(
      OptionDefault(TFinderMode::SpellingBee, *SearchOf(TFinderMode::SpellingBee).Field("min")),
      "4");
  EXPECT_EQ(OptionDefault(TFinderMode::Rack, *SearchOf(TFinderMode::Rack).Field("min")), "2");
  EXPECT_EQ(ModeTitle(TFinderMode::SpellingBee), "Spelling Bee");
  EXPECT_EQ(ModeTitle(TFinderMode::Variants), "One letter changed");
}

// If two modes had the same key, looking it up could return only one of them, and the other would
// fail here.
TEST(FinderModes, KeysAreUniqueAndFindTheirMode) {
  for (const TModeInfo& info : Modes()) {
    EXPECT_EQ(ModeOfKey(info.key), info.mode);
    // Compares addresses: ModeInfo must return the entry of the Modes() table itself and not a
    // copy.
    EXPECT_EQ(&ModeInfo(info.mode), &info);
  }
  EXPECT_FALSE(ModeOfKey("nonsense"));
}

TEST(AnswerList, HoldsLinesAndMarksAcrossBatches) {
  TAnswerList list;
  TAnswerBatch first;
  first.Add("ONE");
  first.Add("", false);
  first.Add("THREE", true);
  TAnswerBatch second;
  second.Add("FOUR", true);
  ASSERT_TRUE(list.Append(first));
  ASSERT_TRUE(list.Append(TAnswerBatch()));
  ASSERT_TRUE(list.Append(second));
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list.Line(0), "ONE");
  EXPECT_EQ(list.Line(1), "");
  EXPECT_EQ(list.Line(3), "FOUR");
  EXPECT_FALSE(list.Marked(0));
  EXPECT_TRUE(list.Marked(2));
  EXPECT_TRUE(list.Marked(3));
  EXPECT_EQ(list.Text(), "ONE\n\nTHREE\nFOUR\n");
  // A range that reaches past the last row gives the rows there are, and one that starts at the
  // end gives nothing.
  EXPECT_EQ(list.Text(2, 5), "THREE\nFOUR\n");
  EXPECT_EQ(list.Text(4, 1), "");
  list.Clear();
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(list.Text(), "");
}

TEST(AnswerList, LinesKeepTheirTextAcrossBlocksAndLongerThanABlock) {
  // Lines of 300 kB fill a block of a megabyte in three; one of 1.5 MB
  // needs a block of its own.
  TAnswerList list;
  std::vector<std::string> lines;
  // Each line has a letter of its own, so text read from the wrong place cannot pass for the right
  // one.
  for (int i = 0; i < 8; ++i) lines.push_back(std::string(300000, static_cast<char>('a' + i)));
  // The long line goes in at 4 and moves to 5 when the empty one is put in at 2. Ordinary lines
  // thus stand before, between and after the two odd ones.
  lines.insert(lines.begin() + 4, std::string(1500000, 'z'));
  lines.insert(lines.begin() + 2, "");
  TAnswerBatch batch;
  for (const std::string& line : lines) batch.Add(line);
  ASSERT_TRUE(list.Append(batch));
  ASSERT_EQ(list.size(), lines.size());
  // Read back only after the whole batch is in, so that an early line spoiled by a later block
  // would be seen.
  for (std::size_t row = 0; row < lines.size(); ++row) EXPECT_EQ(list.Line(row), lines[row]) << row;
}

// Each line has 16 letters, so text and four bytes come to 2,000,000 for the 100,000 lines. The
// bound is twice that, 4,000,000, which leaves room for space reserved but not yet used.
TEST(AnswerList, ALineCostsItsTextAndFourBytes) {
  TAnswerList list;
  TAnswerBatch batch;
  for (int i = 0; i < 100000; ++i) batch.Add("ABCDEFGHIJKLMNOP");
  list.Append(batch);
  EXPECT_LT(list.Bytes(), 100000u * (16 + 4) * 2);
}

TEST(FinderSettings, FileKeepsTheClassControlsAndPassesOverStrangeLines) {
  const TFinderSettings set{true, 2, true};
  // The text has no line for the class control, so it keeps its default of 4. Both the junk line
  // and the carriage returns are passed over.
  EXPECT_EQ(TFinderSettings::FromText(set.Text()), set);
  EXPECT_EQ(TFinderSettings::FromText("junk\r\ncommon\t1\r\nranked\t1\r\n"),
            (TFinderSettings{true, 4, true}));
  // A value out of range leaves the setting as a new user has it.
  const struct {
    const char* text;
    TFinderSettings settings;
  } strange[] = {
      {"common-class\t9\n", {}},  {"common-class\t0\n", {}},
      {"common-class\t33\n", {}}, {"common\tyes\nranked\t2\n", {}},
      {"common-class 3\n", {}},   {"common-class\t8", {false, 8, false}},
  };
  for (const auto& c : strange) EXPECT_EQ(TFinderSettings::FromText(c.text), c.settings) << c.text;
}

TEST(FinderSettings, SavesBesideTheHistoryInAFolderItMakes) {
  TTempDir dir;
  // PathBeside keeps the folder of the history file and replaces the file's name. An empty path
  // stays empty and does not turn into a bare file name.
  const std::string path = TFinderSettings::PathBeside(dir.Dir() + "config/quorvel/finder-history");
  EXPECT_EQ(path, dir.Dir() + "config/quorvel/finder-settings");
  EXPECT_EQ(TFinderSettings::PathBeside(""), "");
  const TFinderSettings set{true, 3, false};
  // Neither config nor quorvel exists at this point, so Save has to make both.
  set.Save(path);
  EXPECT_EQ(TFinderSettings::Load(path), set);
  // A missing file is no error: loading it gives the settings of a new user.
  EXPECT_EQ(TFinderSettings::Load(dir.Dir() + "missing"), TFinderSettings{});
  // A folder standing at the path makes the write fail whatever rights the tests run with.
  std::filesystem::create_directories(dir.Dir() + "folder");
  EXPECT_THROW(set.Save(dir.Dir() + "folder"), Exception);
}

TEST(QueryHistory, KeepsTheNewestOfEachQueryUpToTwoHundred) {
  TQueryHistory history;
  // The 250 queries q0 to q249 leave the newest 200, from q50 on.
  for (int i = 0; i < 250; ++i) history.Add({TFinderMode::Anagram, "q" + std::to_string(i)});
  // q100 is still in the list, so it moves to the end and nothing else is pushed out: the size
  // stays 200 and q50 is still the oldest. An empty query is not kept at all, or it would be the
  // last one here.
  history.Add({TFinderMode::Anagram, "q100"});
  history.Add({TFinderMode::Anagram, ""});
  ASSERT_EQ(history.Entries().size(), TQueryHistory::kKept);
  EXPECT_EQ(history.Entries().front().text, "q50");
  EXPECT_EQ(history.Last()->text, "q100");
  EXPECT_EQ(std::count(history.Entries().begin(), history.Entries().end(),
                       THistoryEntry{TFinderMode::Anagram, "q100"}),
            1);
}

// The place in the history is where the last step left it. A step back beyond lick gives nothing
// and does not move, so the next step forward is cold. The text in the field when the steps began
// is kept as one more stop after the newest, and beyond it there is nothing.
TEST(QueryHistory, StepsThroughTheQueriesOfOneModeAndBack) {
  TQueryHistory history;
  history.Add({TFinderMode::Variants, "lick"});
  history.Add({TFinderMode::Anagram, "listen"});
  history.Add({TFinderMode::Variants, "cold"});
  history.Add({TFinderMode::Variants, "warm"});
  // The newest is what the field shows: stepping back starts before it.
  EXPECT_EQ(history.Older(TFinderMode::Variants, "warm"), "cold");
  EXPECT_EQ(history.Older(TFinderMode::Variants, "warm"), "lick");
  EXPECT_EQ(history.Older(TFinderMode::Variants, "warm"), std::nullopt);
  EXPECT_EQ(history.Newer(TFinderMode::Variants), "cold");
  EXPECT_EQ(history.Newer(TFinderMode::Variants), "warm");
  EXPECT_EQ(history.Newer(TFinderMode::Variants), "warm");  // the text the field held
  EXPECT_EQ(history.Newer(TFinderMode::Variants), std::nullopt);
  // lis is not in the history, so the first step back gives listen, the newest anagram, past the
  // newer queries of the other mode. Stepping forward gives back the unfinished text.
  EXPECT_EQ(history.Older(TFinderMode::Anagram, "lis"), "listen");
  EXPECT_EQ(history.Newer(TFinderMode::Anagram), "lis");
}

TEST(QueryHistory, FileKeepsModesAndTextsAndPassesOverStrangeLines) {
  TQueryHistory history;
  history.Add({TFinderMode::Phrases, "christmas eve"});
  history.Add({TFinderMode::Ladder, "cold warm"});
  // A line is a mode's key, a tab and the text. "junk" has no tab and "nonsense" is no key, so
  // both are passed over and the good lines after them are still read. The carriage return is not
  // made part of the last text.
  const TQueryHistory read =
      TQueryHistory::FromText("junk\nnonsense\tx\n" + history.Text() + "words\ta-c 3\r\n");
  ASSERT_EQ(read.Entries().size(), 3u);
  EXPECT_EQ(read.Entries()[0], (THistoryEntry{TFinderMode::Phrases, "christmas eve"}));
  EXPECT_EQ(read.Entries()[1], (THistoryEntry{TFinderMode::Ladder, "cold warm"}));
  EXPECT_EQ(read.Entries()[2], (THistoryEntry{TFinderMode::Words, "a-c 3"}));
}

TEST(QueryHistory, SavesIntoAFolderItMakesAndLoadsBack) {
  TTempDir dir;
  // The folders do not exist yet; Save makes them.
  const std::string path = dir.Dir() + "config/quorvel/finder-history";
  TQueryHistory history;
  history.Add({TFinderMode::Rack, "zebra?"});
  history.Save(path);
  EXPECT_EQ(TQueryHistory::Load(path).Entries(), history.Entries());
  EXPECT_TRUE(TQueryHistory::Load(dir.Dir() + "missing").Entries().empty());
}

TEST(QueryHistory, AFailedSaveRaisesAndLeavesNoFile) {
  TTempDir dir;
  // A folder in the place of the file makes the save fail. It must still be there afterwards,
  // neither removed nor replaced.
  std::filesystem::create_directories(dir.Dir() + "quorvel/finder-history");
  TQueryHistory history;
  history.Add({TFinderMode::Rack, "zebra?"});
  EXPECT_THROW(history.Save(dir.Dir() + "quorvel/finder-history"), Exception);
  EXPECT_TRUE(std::filesystem::is_directory(dir.Dir() + "quorvel/finder-history"));
}

}  // namespace
}  // namespace quorvel::finder
