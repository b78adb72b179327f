#include "dictionary/dictionary.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/packed_entry.h"
#include "engine/store_files.h"
#include "tests/support/dictionaries.h"
#include "tests/support/test_backend.h"

namespace quorvel {
namespace {

using testing::AddRaw;
using testing::DecodeAll;
using testing::PackWords;
using testing::RangeWords;
using testing::TTempDir;
using Words = std::vector<std::string>;

// The slots of LetterIndex as a string of '.'-separated numbers from 'a' to
// '{', easier to read in a table than 27 integers.
std::string Slots(const TDic& dic) {
  std::string text;
  for (int slot = 0; slot < kIndexSlots; ++slot) {
    if (slot > 0) text += '.';
    text += std::to_string(dic.LetterIndex[slot]);
  }
  return text;
}

// Slots from a list of (first letter, value) runs: {{'a', 0}, {'c', 2}} sets
// 'a' and 'b' to 0 and 'c' up to '{' to 2.
std::string SlotRuns(std::initializer_list<std::pair<char, int>> runs) {
  std::vector<int> slots(kIndexSlots, -99);
  for (const auto& [letter, value] : runs) {
    for (int slot = letter - 'a'; slot < kIndexSlots; ++slot) slots[slot] = value;
  }
  std::string text;
  for (int slot = 0; slot < kIndexSlots; ++slot) {
    if (slot > 0) text += '.';
    text += std::to_string(slots[slot]);
  }
  return text;
}

struct TIndexCase {
  const char* name;
  std::vector<std::string> entries;  // raw entries
  std::string slots;
  int longest;
};

TEST(LetterIndex, SlotsAndLongestWord) {
  const TIndexCase cases[] = {
      {"empty", {}, SlotRuns({{'a', 0}}), 0},
      {"every letter used once",
       [] {
         std::vector<std::string> entries;
         for (char c = 'a'; c <= 'z'; ++c) entries.push_back(std::string("\x80") + c);
         return entries;
       }(),
       [] {
         std::string text;
         for (int slot = 0; slot < kIndexSlots; ++slot)
           text += (slot ? "." : "") + std::to_string(slot);
         return text;
       }(),
       1},
      {"only a to y",
       {"\x80"
        "apple",
        "\x80"
        "bat",
        "\x80"
        "yak"},
       SlotRuns({{'a', 0}, {'b', 1}, {'c', 2}, {'z', 3}}),
       5},
      {"b words first",
       {"\x80"
        "bat",
        "\x82"
        "d",
        "\x80"
        "cat"},
       SlotRuns({{'a', 0}, {'c', 2}, {'d', 3}}),
       3},
      {"gaps point at the next letter",
       {"\x80"
        "ant",
        "\x80"
        "dog",
        "\x81"
        "ig",
        "\x80"
        "zoo"},
       SlotRuns({{'a', 0}, {'b', 1}, {'e', 3}, {'{', 4}}),
       3},
      {"shared characters count",
       {"\x80"
        "internation",
        "\x8B"
        "al"},
       SlotRuns({{'a', 0}, {'j', 2}}),
       13},
      // Words that begin with something other than a letter belong to the
      // block of the letter before them and write no slot.
      {"foreign initials",
       {"\x80"
        "ant",
        "\x80"
        "{x",
        "\x80"
        "\xE9t\xE9",
        "\x81"
        "\xE9",
        "\x80"
        "bee"},
       SlotRuns({{'a', 0}, {'b', 4}, {'c', 5}}),
       3},
      // Words beyond z after the last letter's block, as UTF-8 words sort:
      // the first words of every range that ends at z.
      {"words beyond z at the end",
       {"\x80"
        "abc",
        "\x80\xC3\xA9t\xC3\xA9", "\x81\xA8re"},
       SlotRuns({{'a', 0}, {'b', 1}, {'{', 3}}),
       5},
      {"only words beyond z", {"\x80\xC3\xA9t\xC3\xA9"}, SlotRuns({{'a', 0}, {'{', 1}}), 5},
      {"foreign before any letter",
       {"\x80"
        "1st",
        "\x80"
        "cat"},
       SlotRuns({{'a', 1}, {'d', 2}}),
       3},
      {"only foreign",
       {"\x80"
        "1",
        "\x80"
        "{"},
       SlotRuns({{'a', 2}}),
       1},
      // An empty entry and a flag byte alone are empty words; the entry after
      // them shares nothing, whatever its S claims.
      {"empty words",
       {"\x80"
        "ant",
        "", "\x80",
        "\x83"
        "bee"},
       SlotRuns({{'a', 0}, {'b', 3}, {'c', 4}}),
       3},
      // More shared characters than the word before has: the word is shorter
      // than S + tail suggests.
      {"S beyond the previous word",
       {"\x80"
        "ab",
        "\x85"
        "c"},
       SlotRuns({{'a', 0}, {'b', 2}}),
       3},
      // Out of order: no slot is written going back, and the letter after is
      // written again.
      {"out of order",
       {"\x80"
        "cat",
        "\x80"
        "bat",
        "\x80"
        "dog"},
       SlotRuns({{'a', 0}, {'c', 2}, {'e', 3}}),
       3},
  };
  for (const TIndexCase& c : cases) {
    TDic dic;
    for (const std::string& entry : c.entries) dic.Entries.Add(entry);
    dic.RebuildIndex();
    EXPECT_EQ(Slots(dic), c.slots) << c.name;
    EXPECT_EQ(dic.LongestWord, c.longest) << c.name;
    EXPECT_FALSE(dic.IndexStale) << c.name;
  }
}

class Range : public ::testing::Test {
 protected:
  TTempDir dir_;
  TDic dic_{dir_.Dir()};
};

TEST_F(Range, StartsWithNothingToIterate) {
  EXPECT_EQ(dic_.Position, -1);
  EXPECT_EQ(dic_.FirstLetter, 0);
  EXPECT_EQ(dic_.LastLetter, 0);
  EXPECT_TRUE(dic_.IndexStale);
  EXPECT_EQ(dic_.ProgramDir, dir_.Dir());
}

TEST_F(Range, AllLettersOneLengthInDictionaryOrder) {
  PackWords(dic_, {"a", "ab", "abc", "abd", "b", "bcd", "bcdefg", "bcx", "cab", "zzz"});
  EXPECT_EQ(RangeWords(dic_, 'a', 3, 'z', 3), (Words{"abc", "abd", "bcd", "bcx", "cab", "zzz"}));
  EXPECT_EQ(RangeWords(dic_, 'a', 1, 'z', 2), (Words{"a", "ab", "b"}));
  EXPECT_EQ(RangeWords(dic_, 'b', 3, 'b', 255), (Words{"bcd", "bcdefg", "bcx"}));
  EXPECT_EQ(RangeWords(dic_, 'a', 0, 'z', 0), Words{});
}

TEST_F(Range, NothingWhenMinimumExceedsMaximum) {
  PackWords(dic_, {"a", "ab", "abc", "b"});
  EXPECT_EQ(RangeWords(dic_, 'a', 3, 'z', 2), Words{});
  EXPECT_EQ(dic_.Position, 4);
}

TEST_F(Range, UppercaseLettersAreAccepted) {
  PackWords(dic_, {"ab", "abcdef", "bcd", "zebra"});
  EXPECT_EQ(RangeWords(dic_, 'A', 1, 'Z', 5), RangeWords(dic_, 'a', 1, 'z', 5));
  EXPECT_EQ(RangeWords(dic_, 'B', 1, 'b', 5), Words{"bcd"});
  EXPECT_EQ(dic_.FirstLetter, 'b');
  EXPECT_EQ(dic_.LastLetter, 'b');
}

TEST_F(Range, RejectedLettersYieldNothingWhateverRangeCameBefore) {
  PackWords(dic_, {"ab", "bcd", "cat"});
  const char bad[][2] = {{'1', 'z'}, {'a', '1'},    {'{', 'z'},    {'@', 'z'},
                         {'a', '['}, {'\xE9', 'z'}, {'a', '\xC9'}, {'\0', 'z'}};
  for (const auto& letters : bad) {
    std::string word = "untouched";
    dic_.BeginRange('a', 1, 'z', 5);
    ASSERT_TRUE(dic_.NextWord(word));
    dic_.BeginRange(letters[0], 1, letters[1], 5);
    EXPECT_EQ(dic_.Position, 3) << letters[0] << letters[1];
    EXPECT_EQ(dic_.FirstLetter, 'a');  // nothing else changes
    EXPECT_EQ(dic_.LastLetter, 'z');
    word = "untouched";
    EXPECT_FALSE(dic_.NextWord(word));
    EXPECT_FALSE(dic_.NextWord(word));
    EXPECT_EQ(word, "untouched");
  }
}

TEST_F(Range, RejectedRangeStaysEmptyAfterEntriesAreAdded) {
  PackWords(dic_, {"ab"});
  dic_.BeginRange('1', 1, 'z', 5);
  dic_.Entries.Add(EncodeEntry("ab", "abc", false, false, false));
  std::string word;
  EXPECT_FALSE(dic_.NextWord(word));
}

TEST_F(Range, NothingBeforeAnyRangeOrOverAnEmptyDictionary) {
  std::string word = "untouched";
  EXPECT_FALSE(dic_.NextWord(word));
  PackWords(dic_, {"ab"});
  EXPECT_FALSE(dic_.NextWord(word));
  EXPECT_EQ(word, "untouched");
  TDic empty;
  EXPECT_EQ(RangeWords(empty, 'a', 0, 'z', 255), Words{});
  EXPECT_EQ(empty.Position, 0);
}

TEST_F(Range, OneLetterEndsAtTheNextLettersSlotWithoutUnpackingIt) {
  // The 'd' word carries all three marks: had it been unpacked, the mark
  // outputs would show them.
  AddRaw(dic_, {"\x80"
                "bat",
                "\x80"
                "cab",
                "\x82"
                "t",
                "\x81"
                "ow",
                "\xF0"
                "dog",
                "\x80"
                "eel"});
  dic_.BeginRange('c', 1, 'c', 10);
  std::string word;
  bool mark40 = false, mark20 = false, mark10 = false;
  Words found;
  while (dic_.NextWord(word, mark40, mark20, mark10)) found.push_back(word);
  EXPECT_EQ(found, (Words{"cab", "cat", "cow"}));
  EXPECT_FALSE(mark40 || mark20 || mark10);
  EXPECT_EQ(dic_.Position, dic_.LetterIndex['d' - 'a']);
  EXPECT_EQ(dic_.CurrentWord, "");
  EXPECT_EQ(dic_.PreviousWord, "cow");
}

TEST_F(Range, LetterWithoutWords) {
  PackWords(dic_, {"apple", "bat", "yak"});
  EXPECT_EQ(RangeWords(dic_, 'z', 0, 'z', 255), Words{});
  EXPECT_EQ(RangeWords(dic_, 'c', 0, 'x', 255), Words{});
  EXPECT_EQ(RangeWords(dic_, 'a', 0, 'z', 255), (Words{"apple", "bat", "yak"}));
  EXPECT_EQ(dic_.Position, 3);
}

TEST_F(Range, MarksOfEveryEntryUnpacked) {
  // "ab" (too short) carries 0x40, "abc" none, "abcd" (too long) 0x10.
  AddRaw(dic_, {"\xC0"
                "ab",
                "\x82"
                "c",
                "\x93"
                "d"});
  dic_.BeginRange('a', 3, 'z', 3);
  std::string word;
  bool mark40 = false, mark20 = true, mark10 = false;
  ASSERT_TRUE(dic_.NextWord(word, mark40, mark20, mark10));
  EXPECT_EQ(word, "abc");
  EXPECT_FALSE(mark40 || mark20 || mark10);
  EXPECT_FALSE(dic_.NextWord(word, mark40, mark20, mark10));
  EXPECT_TRUE(mark10);
  EXPECT_FALSE(mark40 || mark20);
  // A call that unpacks nothing leaves them as they were.
  mark40 = true;
  EXPECT_FALSE(dic_.NextWord(word, mark40, mark20, mark10));
  EXPECT_TRUE(mark40 && mark10);
}

// The words NextWord leaves in Position, CurrentWord and PreviousWord at each
// return: for well-formed entries (the fast path) and for the same entries
// with one foreign word added at the end of the 'y' block (the plain path).
TEST_F(Range, FieldsAtEveryReturn) {
  const Words words = {"a",
                       "ab",
                       "abc",
                       "abcdefghijklmnopqrs",
                       "abcdefghijklmnopqrt",
                       "abd",
                       "b",
                       "bcd",
                       "bcdefg",
                       "bcx",
                       "y",
                       "yyyy",
                       "yyz"};
  for (const bool foreign : {false, true}) {
    TDic dic;
    PackWords(dic, words);
    if (foreign)
      dic.Entries.Add(
          "\x80"
          "{yz");
    dic.BeginRange('a', 3, 'z', 3);
    struct TStop {
      bool result;
      int position;
      const char* current;
      const char* previous;
    };
    const int count = static_cast<int>(dic.Entries.size());
    const TStop stops[] = {
        {true, 2, "abc", "ab"},     {true, 5, "abd", "abcdefghijklmnopqrt"},
        {true, 7, "bcd", "b"},      {true, 9, "bcx", "bcdefg"},
        {true, 12, "yyz", "yyyy"},  {false, count, "", foreign ? "{yz" : "yyz"},
        {false, count + 1, "", ""},
    };
    for (const TStop& stop : stops) {
      std::string word = "untouched";
      EXPECT_EQ(dic.NextWord(word), stop.result) << stop.position;
      EXPECT_EQ(word, stop.result ? stop.current : "untouched");
      EXPECT_EQ(dic.Position, stop.position);
      EXPECT_EQ(dic.CurrentWord, stop.current) << stop.position;
      EXPECT_EQ(dic.PreviousWord, stop.previous) << stop.position;
    }
  }
}

TEST_F(Range, FirstWordOfARangeHasNoPreviousWord) {
  PackWords(dic_, {"ab", "bcd", "bce"});
  dic_.BeginRange('b', 3, 'b', 3);
  std::string word;
  ASSERT_TRUE(dic_.NextWord(word));
  EXPECT_EQ(dic_.PreviousWord, "");
  ASSERT_TRUE(dic_.NextWord(word));
  EXPECT_EQ(dic_.PreviousWord, "bcd");
}

// Entries a packed file made elsewhere may hold.
struct TOddCase {
  const char* name;
  std::vector<std::string> entries;
  Words all;    // BeginRange('a', 0, 'z', 255)
  Words aOnly;  // BeginRange('a', 0, 'a', 255)
};

TEST_F(Range, OddEntriesAreUnpackedButNeverReturned) {
  const TOddCase cases[] = {
      {"foreign initials",
       {"\x80"
        "ant",
        "\x80"
        "{x",
        "\x81"
        "y",
        "\x82"
        "z",
        "\x80"
        "\xE9t\xE9",
        "\x80"
        "bee"},
       // A byte of 0x80 or above begins a word beyond z (a letter of UTF-8):
       // a range that ends at z hands it out, one that ends at a does not.
       {"ant", "\xE9t\xE9", "bee"},
       {"ant"}},
      // Later entries are packed against the foreign word: "{yz" is passed
      // over too, and "ax" follows from the S = 0 entry.
      {"foreign then letter",
       {"\x80"
        "ant",
        "\x80"
        "{y",
        "\x82"
        "z",
        "\x80"
        "ax"},
       {"ant", "ax"},
       {"ant", "ax"}},
      {"empty entry",
       {"\x80"
        "ant",
        "",
        "\x82"
        "ts",
        "\x80"
        "bee"},
       {"ant", "ts", "bee"},
       {"ant"}},
      {"flag byte alone",
       {"\x80",
        "\x80"
        "ant",
        "\x80",
        "\x80"
        "bee"},
       {"ant", "bee"},
       {"ant"}},
      {"S beyond the previous word",
       {"\x80"
        "ab",
        "\x85"
        "c",
        "\x8F"
        "d",
        "\x80"
        "b"},
       {"ab", "abc", "abcd", "b"},
       {"ab", "abc", "abcd"}},
      {"initial after the last letter ends the range",
       {"\x80"
        "ab",
        "\x80"
        "cd",
        "\x80"
        "ae"},
       {"ab", "cd", "ae"},
       {"ab"}},
  };
  for (const TOddCase& c : cases) {
    TDic dic;
    for (const std::string& entry : c.entries) dic.Entries.Add(entry);
    EXPECT_EQ(RangeWords(dic, 'a', 0, 'z', 255), c.all) << c.name;
    EXPECT_EQ(RangeWords(dic, 'a', 0, 'a', 255), c.aOnly) << c.name;
  }
}

TEST_F(Range, LengthsCountWhatIsReallyShared) {
  AddRaw(dic_, {"\x80"
                "ab",
                "\x85"
                "c"});
  EXPECT_EQ(RangeWords(dic_, 'a', 3, 'a', 3), Words{"abc"});
  EXPECT_EQ(RangeWords(dic_, 'a', 5, 'a', 5), Words{});
}

// Entries appended after the index was built (IndexStale still clear) must be
// seen as they are, not as the checked entries were.
TEST_F(Range, EntriesAddedAfterTheIndexWasBuilt) {
  PackWords(dic_, {"cat", "yak"});
  dic_.RebuildIndex();
  AddRaw(dic_, {"\x80"
                "{og",
                "\x85"
                "s"});
  EXPECT_EQ(RangeWords(dic_, 'a', 3, 'z', 3), (Words{"cat", "yak"}));
  EXPECT_EQ(RangeWords(dic_, 'a', 4, 'z', 4), Words{});

  dic_.Entries.Clear();
  EXPECT_EQ(RangeWords(dic_, 'a', 0, 'z', 255), Words{});
  EXPECT_EQ(RangeWords(dic_, 'c', 0, 'c', 255), Words{});
}

TEST_F(Range, ContinuesOverEntriesAddedDuringTheRange) {
  PackWords(dic_, {"cat", "yak"});
  dic_.BeginRange('a', 3, 'z', 3);
  std::string word;
  ASSERT_TRUE(dic_.NextWord(word));
  ASSERT_TRUE(dic_.NextWord(word));
  dic_.Entries.Add(EncodeEntry("yak", "yam", false, false, false));
  dic_.Entries.Add("\x80{og");  // foreign: passed over
  ASSERT_TRUE(dic_.NextWord(word));
  EXPECT_EQ(word, "yam");
  EXPECT_EQ(dic_.PreviousWord, "yak");
  EXPECT_FALSE(dic_.NextWord(word));
}

// LastLetter is a field anyone may set. Moved during a range, it ends the
// range at the new letter's end or carries it on to there, the same on
// entries RebuildIndex found well formed as on any others (a mark on the
// first entry sends NextWord down its plain path).
TEST_F(Range, LastLetterMovedDuringTheRange) {
  const Words words = {"apple", "axe", "bat", "bee", "bees", "cable", "cat", "cow", "dog", "elk"};
  struct TCase {
    char last;     // the range's last letter at its start
    char movedTo;  // LastLetter after the first word
    Words rest;    // the words after the first
    int end;       // Position once they are exhausted: the next letter's first entry
  };
  const TCase cases[] = {{'d', 'b', {"bat", "bee"}, 5},
                         {'a', 'c', {"bat", "bee", "cat", "cow"}, 8},
                         {'e', 'a', {}, 2}};
  for (const bool marked : {false, true}) {
    TDic dic(dir_.Dir());
    std::string previous;
    for (const std::string& word : words) {
      dic.Entries.Add(EncodeEntry(previous, word, marked && previous.empty(), false, false));
      previous = word;
    }
    for (const TCase& c : cases) {
      dic.BeginRange('a', 3, c.last, 3);
      std::string word;
      ASSERT_TRUE(dic.NextWord(word));
      ASSERT_EQ(word, "axe");
      dic.LastLetter = c.movedTo;
      Words rest;
      while (dic.NextWord(word)) rest.push_back(word);
      EXPECT_EQ(rest, c.rest) << "marked " << marked << ", moved to " << c.movedTo;
      EXPECT_EQ(dic.Position, c.end) << "marked " << marked << ", moved to " << c.movedTo;
    }
  }
}

TEST_F(Range, AnyLengthReturnsWordsLongerThan255) {
  const std::string longWord = "b" + std::string(300, 'x');
  PackWords(dic_, {"a", longWord, "c"});
  dic_.BeginRangeAnyLength('a', 2, 'z');
  EXPECT_EQ(dic_.MaxLength, 255);
  std::string word;
  ASSERT_TRUE(dic_.NextWord(word));
  EXPECT_EQ(word, longWord);
  EXPECT_FALSE(dic_.NextWord(word));
  EXPECT_EQ(RangeWords(dic_, 'a', 2, 'z', 255), Words{});
  EXPECT_EQ(dic_.LongestWord, 301);
}

// Lengths from 255 on are noted as 255 for the length search, so ranges at
// and past that bound must still tell them apart.
TEST_F(Range, BoundsAtAndBeyond255TellLongWordsApart) {
  const std::string w254 = "b" + std::string(253, 'x'), w255 = "c" + std::string(254, 'x'),
                    w256 = "d" + std::string(255, 'x'), w300 = "e" + std::string(299, 'x');
  PackWords(dic_, {"a", w254, w255, w256, w300});
  EXPECT_EQ(RangeWords(dic_, 'a', 255, 'z', 255), Words{w255});
  EXPECT_EQ(RangeWords(dic_, 'a', 254, 'z', 255), (Words{w254, w255}));
  EXPECT_EQ(RangeWords(dic_, 'a', 1, 'z', 254), (Words{"a", w254}));
  std::string word;
  Words anyLength;
  dic_.BeginRangeAnyLength('a', 255, 'z');
  while (dic_.NextWord(word)) anyLength.push_back(word);
  EXPECT_EQ(anyLength, (Words{w255, w256, w300}));
  EXPECT_EQ(dic_.PreviousWord, w300);
}

TEST_F(Range, RebuildsAStaleIndex) {
  PackWords(dic_, {"cat"});
  EXPECT_EQ(RangeWords(dic_, 'c', 0, 'c', 255), Words{"cat"});
  PackWords(dic_, {"dog"});  // packed after "cat"'s list, so S = 0
  dic_.IndexStale = true;
  EXPECT_EQ(RangeWords(dic_, 'd', 0, 'd', 255), Words{"dog"});
  EXPECT_FALSE(dic_.IndexStale);
}

// Every range over the real word list, at every return, against the words
// unpacked one after another.
TEST(RangeOnRealWords, FieldsMatchSequentialUnpacking) {
  const Words& words = testing::RealWords();
  ASSERT_GT(words.size(), 100000u) << "word list " QUORVEL_WORD_LIST " missing";
  TDic dic;
  PackWords(dic, words);
  ASSERT_EQ(DecodeAll(dic), words);
  dic.RebuildIndex();

  struct TRange {
    char first, last;
    int minLength, maxLength;
  };
  const TRange ranges[] = {{'a', 'z', 1, 1},   {'a', 'z', 4, 4},    {'a', 'z', 8, 8},
                           {'a', 'z', 15, 17}, {'a', 'z', 20, 255}, {'m', 'p', 3, 9},
                           {'q', 'q', 2, 255}, {'z', 'z', 1, 255}};
  for (const TRange& r : ranges) {
    const int start = dic.LetterIndex[r.first - 'a'];
    const int end =
        r.last == 'z' ? static_cast<int>(words.size()) : dic.LetterIndex[r.last - 'a' + 1];
    dic.BeginRange(r.first, static_cast<std::uint8_t>(r.minLength), r.last,
                   static_cast<std::uint8_t>(r.maxLength));
    std::string word;
    int expected = start;
    int mismatches = 0;
    for (;;) {
      while (expected < end && (static_cast<int>(words[expected].size()) < r.minLength ||
                                static_cast<int>(words[expected].size()) > r.maxLength)) {
        ++expected;
      }
      const bool more = dic.NextWord(word);
      ASSERT_EQ(more, expected < end) << r.first << r.minLength;
      const std::string previous = expected > start ? words[expected - 1] : "";
      if (dic.Position != expected || dic.PreviousWord != previous ||
          (more && (word != words[expected] || dic.CurrentWord != word)) ||
          (!more && !dic.CurrentWord.empty())) {
        ADD_FAILURE() << "at " << expected << " " << (more ? words[expected] : "(end)") << ": got "
                      << dic.Position << " " << dic.CurrentWord << " after " << dic.PreviousWord;
        if (++mismatches > 5) return;
      }
      if (!more) break;
      ++expected;
    }
  }
}

}  // namespace
}  // namespace quorvel

namespace quorvel {
namespace {

// What a range leaves behind: the words returned, then the fields and marks.
struct TRangeOutcome {
  std::vector<std::string> words;
  int position;
  std::string current, previous;
  bool mark40, mark20, mark10;
  bool operator==(const TRangeOutcome&) const = default;
};

TRangeOutcome LoopOutcome(TDic& dic) {
  TRangeOutcome outcome{{}, 0, "", "", true, true, true};
  for (std::string word; dic.NextWord(word, outcome.mark40, outcome.mark20, outcome.mark10);) {
    outcome.words.push_back(word);
  }
  outcome.position = dic.Position;
  outcome.current = dic.CurrentWord;
  outcome.previous = dic.PreviousWord;
  return outcome;
}

// The store's scan of the range and FinishRange after it, with the marks
// of the loop, which FinishRange does not report.
TRangeOutcome ScanOutcome(TDic& dic, const TRangeOutcome& looped) {
  TRangeOutcome outcome{{}, 0, "", "", looped.mark40, looped.mark20, looped.mark10};
  dic.Store().Scan(dic.Range(), [&](std::string_view word) { outcome.words.emplace_back(word); });
  dic.FinishRange();
  outcome.position = dic.Position;
  outcome.current = dic.CurrentWord;
  outcome.previous = dic.PreviousWord;
  return outcome;
}

// The store's scan hands out the words of a NextWord loop, and FinishRange
// leaves what the loop leaves: on entries with marks, odd shared counts,
// empty and foreign words, for ranges that end at the entry count, at a
// letter's slot and at a word whose initial comes after the last letter.
TEST(FinishRange, LeavesWhatTheNextWordLoopLeaves) {
  const std::vector<std::string> entries = {
      "\xC0"
      "ab",
      "\x82"
      "c",
      "",
      "\x93"
      "d",
      "\x80"
      "{x",
      "\x81"
      "y",
      "\x80"
      "bat",
      "\xA2"
      "e",
      "\x80",
      "\x85"
      "cow",
      "\x80"
      "zebra",
      "\x80"
      "bee"};
  struct TRange {
    char first, last;
    std::uint8_t minLength, maxLength;
  };
  const TRange ranges[] = {{'a', 'z', 0, 255}, {'a', 'z', 3, 3}, {'a', 'b', 3, 3},
                           {'b', 'c', 1, 9},   {'a', 'a', 9, 2}, {'z', 'z', 5, 5}};
  for (const TRange& r : ranges) {
    TDic dic;
    for (const std::string& entry : entries) dic.Entries.Add(entry);
    dic.BeginRange(r.first, r.minLength, r.last, r.maxLength);
    const TRangeOutcome looped = LoopOutcome(dic);
    dic.BeginRange(r.first, r.minLength, r.last, r.maxLength);
    EXPECT_EQ(ScanOutcome(dic, looped), looped) << r.first << r.last << int(r.minLength);
    // FinishRange from a word in the middle of the range on.
    dic.BeginRange(r.first, r.minLength, r.last, r.maxLength);
    std::string word;
    dic.NextWord(word);
    const TRangeOutcome rest = LoopOutcome(dic);
    dic.BeginRange(r.first, r.minLength, r.last, r.maxLength);
    dic.NextWord(word);
    dic.FinishRange();
    EXPECT_EQ(dic.Position, rest.position) << r.first << r.last << int(r.minLength);
    EXPECT_EQ(dic.CurrentWord, rest.current);
    EXPECT_EQ(dic.PreviousWord, rest.previous);
  }
}

// A store keeps no scan's state: a scan may run inside another's visitor,
// and a store made from words scans as the dictionary of those words.
TEST(WordStore, ScansNestWithoutSharingState) {
  const TWordStore store = TWordStore::FromWords({"ab", "abc", "bat", "cab", "cat"});
  Words pairs;
  store.Scan({'a', 'b', 3, 3}, [&](std::string_view outer) {
    store.Scan({'c', 'c', 3, 3}, [&](std::string_view inner) {
      pairs.push_back(std::string(outer) + "-" + std::string(inner));
    });
  });
  EXPECT_EQ(pairs, (Words{"abc-cab", "abc-cat", "bat-cab", "bat-cat"}));
  EXPECT_EQ(store.LongestWord(), 3u);
  EXPECT_EQ(store.LetterIndex()[0], 0);
  EXPECT_EQ(store.LetterIndex()[2], 3);
}

// A store made from a packed file's text scans every initial over the lines
// where they lie until its entries are made; both ways must hand out the
// same words, whatever the lines hold.
TEST(WordStore, ScanOfTheTextMatchesTheScanOfItsEntries) {
  const auto storeOf = [](std::string_view text) {
    TFileBytes bytes(text.begin(), text.end());
    return WordStoreFromBytes(std::move(bytes), "text");
  };
  const auto scan = [](const TWordStore& store, const TWordRange& range) {
    Words words;
    store.Scan(range, [&](std::string_view word) { words.emplace_back(word); });
    return words;
  };
  const std::string longWord(300, 'q');
  const std::string texts[] = {
      "\x80"
      "cab\r\n\x82t\r\n\x83s\r\n\x81ow\r\n\x80"
      "dog\r\n",  // as this system packs
      "\x80"
      "cab\n\x82t\n\x83s\r\x81ow\r\r\n\n\x80"
      "dog",  // LF, CR, blank lines, no last end
      "\x80"
      "cab\r\n\x8Fts\r\n\x80\r\n\x85"
      "at\r\n",  // shares more than the word before has
      "\x80"
      "cab\r\n\x82t\0\x80"
      "dog\r\n",  // NUL ends the text
      "\x80"
      "Cab\r\n\x80"
      "9a\r\n\x81z\r\n\x80"
      "abc\r\n",  // initials that are no lowercase letter
      "\x80"
      "abcdefghijklmnopqrst\r\n\x8Fuvw\r\n\x8Ex\r\n\x80" +
          longWord +
          "\r\n\x8F"
          "qq\r\n",
      "\xF5"
      "pot\r\n\x92s\r\n\x80",  // marks, a last line of one byte
      "\r\n\r\n",
      "",
      // Blocks of initials passed over: after CR LF, after a lone CR, with
      // marks on the flag that shares nothing, after an empty word.
      "\x80"
      "cab\r\n\x82t\r\n\x80"
      "dog\r\n\x81ig\r\n\x80"
      "tab\r\n",
      "\x80"
      "ant\r\x80"
      "bee\r\x81"
      "at\r\x80"
      "cow\n",
      "\x80"
      "ant\r\n\xA0"
      "bee\r\n\x90"
      "cow\r\n",
      "\x80"
      "ant\r\n\x80\r\n\x83xyz\r\n\x82"
      "a\r\n\x80"
      "yak\r\n",
  };
  const auto initials = [](std::string_view letters) {
    std::uint32_t mask = 0;
    for (const char c : letters) mask |= std::uint32_t{1} << (c - 'a');
    return mask;
  };
  const TWordRange ranges[] = {{'a', 'z', 0, SIZE_MAX},
                               {'A', 'Z', 1, 255},
                               {'a', 'z', 3, 3},
                               {'a', 'z', 17, 400},
                               {'a', 'z', 0, 0},
                               {'a', 'z', 5, 3},
                               {'a', 'z', 0, SIZE_MAX, initials("ct")},
                               {'a', 'z', 1, 3, initials("bdxy")},
                               {'a', 'z', 0, SIZE_MAX, 0}};
  for (const std::string& text : texts) {
    const TWordStore streamed = storeOf(text);
    const TWordStore indexed = storeOf(text);
    const TWordStore copy = indexed;
    indexed.Entries();  // made now, for the copy too
    const TWordStore inPlace = TWordStore::WithEntries(storeOf(text));  // split where they lie
    TWordStore original = storeOf(text);                                // a copy keeps the text
    const TWordStore sharer = original;
    const TWordStore shared = TWordStore::WithEntries(std::move(original));
    for (const TWordRange& range : ranges) {
      const Words expected = scan(copy, range);
      EXPECT_EQ(scan(streamed, range), expected) << ::testing::PrintToString(text);
      EXPECT_EQ(scan(indexed, range), expected);
      EXPECT_EQ(scan(inPlace, range), expected);
      EXPECT_EQ(scan(sharer, range), expected);
      EXPECT_EQ(scan(shared, range), expected);
    }
    EXPECT_EQ(shared.Entries().Stamp(), sharer.Entries().Stamp());  // one set of entries
  }
  EXPECT_EQ(scan(storeOf(texts[0]), ranges[0]), (Words{"cab", "cat", "cats", "cow", "dog"}));
  EXPECT_EQ(scan(storeOf(texts[9]), ranges[6]), (Words{"cab", "cat", "tab"}));
  EXPECT_EQ(scan(storeOf(texts[10]), ranges[7]), (Words{"bee", "bat"}));
  EXPECT_EQ(scan(storeOf(texts[11]), ranges[6]), (Words{"cow"}));
  EXPECT_EQ(scan(storeOf(texts[12]), ranges[7]), (Words{"xyz", "xya", "yak"}));
  EXPECT_EQ(scan(storeOf(texts[5]), {'a', 'z', 17, 400}),
            (Words{"abcdefghijklmnopqrst", "abcdefghijklmnouvw", longWord, "qqqqqqqqqqqqqqqqq"}));
}

// A range's hint for words beyond ASCII: in the packed text's scan, a word
// longer than asciiMaxLength is handed out only when it holds a byte of
// 0x80 or above and its initial is one of longerInitials; the scan of the
// entries may hand out more, which hold the same words and those left out.
TEST(WordStore, TextScanLeavesOutWhatTheRangeHintAllows) {
  const Words words = {"cat", "chat",  "chatons", "château", "chèvre", "dodo",
                       "dog", "dégât", "ça",      "été",     "îles"};
  std::string text;
  for (const std::string& word : words) text += "\x80" + word + "\r\n";
  const TWordStore store = WordStoreFromBytes(TFileBytes(text.begin(), text.end()), "text");
  const TWordStore indexed =
      TWordStore::WithEntries(WordStoreFromBytes(TFileBytes(text.begin(), text.end()), "text"));
  const auto scan = [](const TWordStore& from, const TWordRange& range) {
    Words found;
    from.Scan(range, [&](std::string_view word) { found.emplace_back(word); });
    return found;
  };
  const struct {
    std::uint32_t longerInitials;
    Words expected;
  } cases[] = {
      {std::uint32_t{1} << ('c' - 'a'), {"cat", "chat", "château", "chèvre", "dodo", "dog", "ça"}},
      {kInitialsBeyondZ, {"cat", "chat", "dodo", "dog", "ça", "été", "îles"}},
      {kEveryInitial,
       {"cat", "chat", "château", "chèvre", "dodo", "dog", "dégât", "ça", "été", "îles"}},
  };
  for (const auto& c : cases) {
    const TWordRange range{'a', 'z', 2, 12, kEveryInitial, 4, c.longerInitials};
    EXPECT_EQ(scan(store, range), c.expected) << c.longerInitials;
    // Without the hint, the entries' scan: every word from 2 to 12 bytes.
    const Words all = scan(indexed, range);
    for (const std::string& word : c.expected) {
      EXPECT_NE(std::find(all.begin(), all.end(), word), all.end()) << word;
    }
  }
}

// The next entry is unpacked against CurrentWord as the caller left it, and
// so is every entry after it until the words meet the dictionary's own again.
TEST_F(Range, NextEntryIsUnpackedAgainstCurrentWordAsItStands) {
  TDic& dic = dic_;
  PackWords(dic, {"cab", "cat", "cats", "cow", "dog"});
  struct TCase {
    int position;
    const char* current;
    Words rest;
  };
  const TCase cases[] = {
      {0, "cab", {"cat", "cats", "cow", "dog"}},  // as the range left them
      {0, "pin", {"pit", "pits", "pow", "dog"}},  // each shares with the one before
      {0, "x", {"xt", "xts", "xow", "dog"}},      // S beyond what "x" has
      {2, "", {"ow", "dog"}},                     // moved on, nothing to share
      {-7, "", {"cab", "cat", "cats", "cow", "dog"}},
  };
  for (const TCase& c : cases) {
    dic.BeginRange('a', 0, 'z', 255);
    std::string word;
    ASSERT_TRUE(dic.NextWord(word));
    dic.Position = c.position;
    dic.CurrentWord = c.current;
    Words rest;
    while (dic.NextWord(word)) rest.push_back(word);
    EXPECT_EQ(rest, c.rest) << c.current;
  }
}

}  // namespace
}  // namespace quorvel
