// Word classes: the marks that carry them, reading SCOWL folders and
// frequency files, the stores that carry them, and what a scan hands out.

#include "engine/word_classes.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/packed_entry.h"
#include "engine/word_store.h"
#include "platform/errors.h"
#include "tests/support/test_backend.h"

namespace quorvel {
namespace {

using testing::TTempDir;
using Words = std::vector<std::string>;

// The words a scan from a to z hands out, each with its class.
std::vector<std::pair<std::string, int>> ClassedWords(const TWordStore& store) {
  std::vector<std::pair<std::string, int>> words;
  store.Scan(TWordRange{}, [&](std::string_view word, std::uint8_t flags) {
    // The callback gets a view, so the word is copied into a string that the returned pairs own.
    words.emplace_back(std::string(word), ClassOfFlags(flags));
  });
  return words;
}

// A packed file's text of `words`, each with its class, lines ending in CR LF.
TFileBytes PackedText(const std::vector<std::pair<std::string, int>>& words) {
  std::string text, previous;
  for (const auto& [word, wordClass] : words) {
    const std::uint8_t marks = MarksOfClass(static_cast<TWordClass>(wordClass));
    // Packs each word against the one before it, so `words` must come in sorted order. `previous`
    // starts empty, so the first entry shares no letters.
    text += EncodeEntry(previous, word, marks & kMark40, marks & kMark20, marks & kMark10) + "\r\n";
    previous = word;
  }
  return TFileBytes(text.begin(), text.end());
}

TEST(WordClasses, MarksCarryEveryClassAndZeroMarksAreClassEight) {
  // The marks equal (8 - class) * 16: class 3 gives 5 * 16 = 0x50, and class 8 gives 0, the same
  // as a word with no marks.
  const struct {
    int wordClass;
    std::uint8_t marks;
  } cases[] = {{1, 0x70}, {2, 0x60}, {3, 0x50}, {4, 0x40},
               {5, 0x30}, {6, 0x20}, {7, 0x10}, {8, 0x00}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.wordClass);
    EXPECT_EQ(MarksOfClass(static_cast<TWordClass>(c.wordClass)), c.marks);
    // Sets the bits on both sides of the marks as well, so that class 3 is read from 0xDF.
    // ClassOfFlags must look at the three mark bits alone.
    EXPECT_EQ(ClassOfFlags(static_cast<std::uint8_t>(0x80 | c.marks | 0x0F)), c.wordClass);
  }
}

TEST(WordClasses, ScowlFolderGivesTheSmallestSizeOfAnyList) {
  TTempDir dir;
  // The number after the dot is the list's size, and it decides the class: 10 gives 1, 20 gives 2,
  // 35 gives 3, 50 gives 4, 80 gives 7 and 95 gives 8. "Cat" at 35 and "cat" at 20 are one word,
  // and the smaller size wins, so its class is 2.
  dir.Write("english-words.10", "the\nof\n");
  dir.Write("english-words.35", "Cat\r\nfeline\n");
  dir.Write("american-words.20", "cat\ncolor\n");
  dir.Write("british-upper.50", "London\n");
  dir.Write("canadian-words.80", "toque\n");
  dir.Write("english-words.95", "zyzzyva\n");
  dir.Write("english-abbreviations.10", "etc\n");  // not a list that counts
  const TWordClasses classes = TWordClasses::Read(dir.Path().string());
  const std::pair<std::string, int> expected[] = {
      {"the", 1},    {"cat", 2},   {"CAT", 2},     {"feline", 3}, {"color", 2},
      {"london", 4}, {"toque", 7}, {"zyzzyva", 8}, {"etc", 8},    {"absent", 8}};
  for (const auto& [word, wordClass] : expected) {
    EXPECT_EQ(classes.ClassOf(word), wordClass) << word;
  }
}

TEST(WordClasses, FrequencyFileIsCutAtTheSameNumbersAsFullDic) {
  // Words "w0", "w1", ... by falling count, so that a word's rank is its number.
  std::string text;
  // Ranks count from 0, so two words beyond the last cut give a word exactly on that cut and one
  // more after it.
  const std::size_t words = kClassCuts.back() + 2;
  for (std::size_t i = 0; i < words; ++i) {
    // The counts run from `words` down to 1 without a tie, so the order by count is the order of
    // the numbers. Word 27, for instance, is "b27".
    text += std::string(1, static_cast<char>('a' + i % 26)) + std::to_string(i) + "\t" +
            std::to_string(words - i) + "\n";
  }
  const auto name = [](std::size_t i) {
    return std::string(1, static_cast<char>('a' + i % 26)) + std::to_string(i);
  };
  const TWordClasses classes =
      TWordClasses::OfFrequencies(TFileBytes(text.begin(), text.end()), "counts.txt");
  EXPECT_EQ(classes.ClassOf(name(0)), 1);
  // A cut is the number of words in all classes up to that one. The word ranked cut - 1 is
  // therefore the last of class k + 1, and the word ranked cut is the first of class k + 2.
  for (std::size_t k = 0; k < kClassCuts.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(classes.ClassOf(name(kClassCuts[k] - 1)), k + 1);
    EXPECT_EQ(classes.ClassOf(name(kClassCuts[k])), k + 2);
  }
  EXPECT_EQ(classes.ClassOf(name(words - 1)), 8);
}

TEST(WordClasses, FrequencyFileTakesEitherOrderAnyBlanksAndFirstRankOfARepeat) {
  const std::string text =
      "rare 2\n"
      "\n"
      "  \t \r\n"
      "  100 the\r\n"  // as uniq -c writes it
      "Common\t\t50.5\n"
      "THE 1\n";
  const TWordClasses classes =
      TWordClasses::OfFrequencies(TFileBytes(text.begin(), text.end()), "f");
  // "THE" with count 1 repeats "the" with count 100, so four counted lines give three words. All
  // three fall in class 1, which needs a first cut of at least 3.
  EXPECT_EQ(classes.size(), 3u);
  EXPECT_EQ(classes.ClassOf("the"), 1);
  EXPECT_EQ(classes.ClassOf("common"), 1);
  EXPECT_EQ(classes.ClassOf("rare"), 1);
}

TEST(WordClasses, BadSourcesAreNamed) {
  TTempDir dir;
  dir.Write("counts", "the 10\nof\n");
  dir.Write("words", "the 10 20\n");
  dir.Write("blank", "\n \n");
  dir.Write("empty", "");
  std::filesystem::create_directory(dir.Path() / "folder");
  dir.Write("folder/english-words.txt", "the\n");
  // One source has a line with no count, another a line with a field too many, and the message
  // gives the line number, counted from 1. The folder's one list ends in "txt" where a size
  // belongs, so it does not count as a word list.
  const struct {
    std::string source;
    std::string message;
  } cases[] = {
      {dir.File("missing"), dir.File("missing") + ": no such file or folder"},
      {dir.File("counts"),
       dir.File("counts") + ":2: expected a word and its count, split by blanks or a tab"},
      {dir.File("words"),
       dir.File("words") + ":1: expected a word and its count, split by blanks or a tab"},
      {dir.File("blank"), dir.File("blank") + " holds no word and count"},
      {dir.File("empty"), dir.File("empty") + " holds no word and count"},
      {dir.File("folder"),
       dir.File("folder") + " holds no SCOWL word list (such as english-words.10)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    try {
      TWordClasses::Read(c.source);
      ADD_FAILURE() << "no error";
    } catch (const Exception& error) {
      EXPECT_EQ(error.what(), c.message);
    }
  }
}

TEST(WordClasses, ScanHandsOutEachWordsMarksFromTextAndFromEntries) {
  // Class 8, with zero marks, stands between marked words, so a scan that carried marks over from
  // the entry before would show up here.
  const std::vector<std::pair<std::string, int>> words = {
      {"a", 1}, {"ab", 8}, {"abc", 3}, {"b", 7}, {"bcdefghijklmnopqrstu", 2}, {"c", 5}};
  const TWordStore text = TWordStore::FromPackedText(PackedText(words));
  EXPECT_EQ(ClassedWords(text), words);
  EXPECT_TRUE(text.HasMarks());
  const TWordStore indexed{TEntryList(text.Entries())};
  EXPECT_EQ(ClassedWords(indexed), words);
  EXPECT_TRUE(indexed.HasMarks());
  // Scans of one length and of some initials read the marks too.
  std::vector<int> found;
  // Bit 0 of the mask stands for 'a', so 0b110 admits the initials b and c. Of the one-letter
  // words a, b and c this leaves b and c, with classes 7 and 5.
  indexed.Scan({'a', 'z', 1, 1, 0b110},
               [&](std::string_view, std::uint8_t flags) { found.push_back(ClassOfFlags(flags)); });
  EXPECT_EQ(found, (std::vector<int>{7, 5}));
}

TEST(WordClasses, StoreWithoutMarksCarriesNoClasses) {
  const TWordStore plain = TWordStore::FromWords({"a", "b"});
  EXPECT_FALSE(plain.HasMarks());
  // Class 8 is written as zero marks, so a file packed with nothing but class 8 looks the same as
  // one without classes.
  const TWordStore text = TWordStore::FromPackedText(PackedText({{"a", 8}, {"b", 8}}));
  EXPECT_FALSE(text.HasMarks());
  // A line without a flag byte, from a file made elsewhere, marks nothing.
  const std::string raw =
      "\x80"
      "a\r\nzz\r\n";
  // The 'z' that begins the second line is 0x7A, which has all three mark bits set. Taken for a
  // flag byte it would put the line in class 1, so bit 7 has to be checked first.
  EXPECT_FALSE(TWordStore::FromPackedText(TFileBytes(raw.begin(), raw.end())).HasMarks());
}

TEST(WordClasses, WithClassesKeepsWordsAndOrderAndCommonWordsKeepsTheCommonOnes) {
  TTempDir dir;
  dir.Write("english-words.10", "bat\n");
  dir.Write("english-words.50", "Bath\n");
  dir.Write("english-words.80", "cat\n");
  const TWordClasses classes = TWordClasses::Read(dir.Dir());
  // Marks already there are replaced.
  const TWordStore store = TWordStore::FromPackedText(
      PackedText({{"ba", 1}, {"bat", 8}, {"bath", 8}, {"baths", 8}, {"cat", 2}}));
  // "ba" is in none of the lists and drops from class 1 to 8, while "cat" goes from 2 to 7.
  const TWordStore marked(WithClasses(store, classes));
  const std::vector<std::pair<std::string, int>> expected = {
      {"ba", 8}, {"bat", 1}, {"bath", 4}, {"baths", 8}, {"cat", 7}};
  EXPECT_EQ(ClassedWords(marked), expected);
  // Setting marks must leave the shared-letter counts alone, or the words after an entry would
  // unpack wrongly.
  for (std::size_t i = 0; i < marked.size(); ++i) {
    EXPECT_EQ(EntryShared(marked.Entries()[i]), EntryShared(store.Entries()[i]));
  }
  // "ba" is dropped here although "bat" was packed against it, so "bat" must still come out whole.
  // Limit 8 keeps every word, and limit 0 none, since classes start at 1.
  EXPECT_EQ(ClassedWords(CommonWords(marked, 4)),
            (std::vector<std::pair<std::string, int>>{{"bat", 1}, {"bath", 4}}));
  EXPECT_EQ(ClassedWords(CommonWords(marked, 8)), expected);
  EXPECT_TRUE(ClassedWords(CommonWords(marked, 0)).empty());
}

}  // namespace
}  // namespace quorvel
