#include "engine/dictionary_check.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/file_format.h"
#include "engine/packed_entry.h"

namespace quorvel {
namespace {

// Packed lines of `words` as this system writes them, each with `marks`
// (a flag byte's bits 4 to 6).
std::string Packed(const std::vector<std::string>& words) {
  std::string file, previous;
  for (const std::string& word : words) {
    // An entry holds only what differs from the word before, so order matters: "lick" after "lice"
    // shares 3 letters and needs only its "k". The first word is packed against an empty string.
    file += EncodeEntry(previous, word, false, false, false) + "\r\n";
    previous = word;
  }
  return file;
}

// `count` words of three letters in order: "laa", "lab", ...
std::vector<std::string> ThreeLetterWords(int count) {
  std::vector<std::string> words;
  for (int i = 0; i < count; ++i) {
    words.push_back(std::string("l") + static_cast<char>('a' + i / 26) +
                    static_cast<char>('a' + i % 26));
  }
  return words;
}

TEST(FileFormat, FirstBytesDecide) {
  const struct {
    std::string bytes;
    TFileFormat format;
  } cases[] = {
      {"", TFileFormat::Plain},
      {"\r\r", TFileFormat::Plain},
      {"lick\n", TFileFormat::Plain},
      {"\xEF\xBB\xBFlick", TFileFormat::Plain},
      {"\xC3\xA9l\xC3\xA8ve", TFileFormat::Plain},
      {"\r\n\xC3\xA9", TFileFormat::Plain},  // an empty first line
      {"\r\xC3\xA9", TFileFormat::Plain},
      {"\xE2\x82\xAC", TFileFormat::Plain},
      {"\xF0\x9F\x93\x96", TFileFormat::Plain},
      {"\xFF\xFEl\0", TFileFormat::Utf16},
      {"\xFE\xFF\0l", TFileFormat::Utf16},
      {"\r\xFF\xFE", TFileFormat::Utf16},  // as packed, it would be saved as the line FF FE
      // Not UTF-8: overlong forms, surrogates, beyond U+10FFFF, cut short.
      {"\xC0\xAF", TFileFormat::Packed},
      {"\xE0\x80\xAF", TFileFormat::Packed},
      {"\xED\xA0\x80", TFileFormat::Packed},
      {"\xF4\x90\x80\x80", TFileFormat::Packed},
      {"\xE2\x82", TFileFormat::Packed},
      {"\xE9t\xE9", TFileFormat::Packed},
      // UTF-32 with a mark, which begins as UTF-16 with one does.
      {std::string("\xFF\xFE\0\0l\0\0\0", 8), TFileFormat::Utf32},
      {std::string("\0\0\xFE\xFF\0\0\0l", 8), TFileFormat::Utf32},
      // Without a mark: every other byte NUL, or three of every four.
      {std::string("l\0i\0c\0k\0\n\0", 10), TFileFormat::Utf16},
      {std::string("\0l\0i\0c\0k\0\n", 10), TFileFormat::Utf16},
      {std::string("\xE9\0l\0", 4), TFileFormat::Utf16},  // Latin-1 letters too
      {std::string("l\0\0\0i\0\0\0", 8), TFileFormat::Utf32},
      {std::string("\0\0\0l\0\0\0i", 8), TFileFormat::Utf32},
      // NULs that make no such pattern leave a plain text plain.
      {std::string("lick\0lock\0", 10), TFileFormat::Plain},
      {std::string("\0\0\0\0", 4), TFileFormat::Plain},
      {std::string("l\0", 2) + "ick", TFileFormat::Plain},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FileFormatOf(c.bytes), c.format) << ::testing::PrintToString(c.bytes);
  }
}

// One byte of 0x80 or above is not enough: a Latin-1 or CP1252 list often
// begins with an accented word. The first line and the next 63 that are not
// empty must all begin so.
TEST(FileFormat, PackedOnlyWhenItsFirstLinesAllBeginAtOrAbove0x80) {
  std::string packed64;
  for (int i = 0; i < 64; ++i) packed64 += "\x80w\r\n";
  const struct {
    const char* what;
    std::string bytes;
    TFileFormat format;
  } cases[] = {
      {"a Latin-1 list", "\xE9l\xE8ve\nlick\nlack\n", TFileFormat::Plain},
      {"a CP1252 list, CR LF", "\x80uro\r\nlick\r\n", TFileFormat::Plain},
      {"CR alone ends a line", "\xE9t\xE9\rlick\r", TFileFormat::Plain},
      {"the 64th line", packed64.substr(0, 63 * 4) + "lick\r\n", TFileFormat::Plain},
      {"64 lines", packed64, TFileFormat::Packed},
      {"the 65th line is not looked at", packed64 + "lick\r\n", TFileFormat::Packed},
      {"empty lines are passed over",
       "\x80"
       "a\r\n\r\n\n\r\x81"
       "b\r\n",
       TFileFormat::Packed},
      {"empty lines do not count", std::string(100, '\n') + "lick", TFileFormat::Plain},
      {"each of a shorter file's lines", "\xE9t\xE9\n\xE9l\xE8ve\n", TFileFormat::Packed},
      {"the lines after a NUL are not read", std::string("\x80w\n\0lick", 8), TFileFormat::Packed},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FileFormatOf(c.bytes), c.format) << c.what;
  }
  // With empty lines among them, 64 lines that are not empty still decide.
  std::string spaced;
  for (int i = 0; i < 64; ++i) spaced += "\x80w\r\n\r\n";
  EXPECT_EQ(FileFormatOf(spaced + "lick"), TFileFormat::Packed);
  spaced.resize(spaced.size() - 6);
  EXPECT_EQ(FileFormatOf(spaced + "lick"), TFileFormat::Plain);
}

// The first entry this system writes has a shared count of 0 and any marks,
// followed by a letter or, for the empty word, the line end.
TEST(FileFormat, EveryFirstEntryThisSystemWritesIsPacked) {
  // Counts through all eight combinations of three marks: 5, for example, sets the first and third
  // and clears the second.
  for (int marks = 0; marks < 8; ++marks) {
    for (const std::string word : {"a", "zebra", ""}) {
      // The second literal is split because a hex escape takes in every hex digit after it, and
      // "b" is one.
      const std::string entry = EncodeEntry("", word, marks & 4, marks & 2, marks & 1) + "\r\n" +
                                "\x81"
                                "b\r\n";
      EXPECT_EQ(FileFormatOf(entry), TFileFormat::Packed) << ::testing::PrintToString(entry);
    }
  }
}

TEST(DictionaryCheck, SoundPackedFileHasNoFault) {
  const TDictionaryCheck check = CheckDictionary(Packed({"a", "lice", "lick", "licks", "zoo"}));
  EXPECT_EQ(check.format, TFileFormat::Packed);
  EXPECT_EQ(check.words, 5u);
  EXPECT_EQ(check.faultCount, 0u);
  EXPECT_TRUE(check.faults.empty());
}

TEST(DictionaryCheck, EachFaultIsReportedWithItsLine) {
  const struct {
    const char* what;
    std::string bytes;
    std::vector<std::size_t> lines;
    const char* firstText;
  } cases[] = {
      {"an empty line",
       "\x80lice\r\n\r\n\x83k\r\n",
       {2},
       "an empty line: no flag byte and no word"},
      // Only after the 64 lines that make the file packed.
      {"no flag byte",
       Packed(ThreeLetterWords(64)) + "apple\r\n",
       {65},
       "no flag byte: the line begins with 'a', which lacks bit 7"},
      {"a first entry that shares",
       "\x82lice\r\n\x83k\r\n",
       {1},
       "the first entry shares 2 letters, but no word comes before it"},
      {"a shared count beyond the word before",
       "\x80li\r\n\x85k\r\n",
       {2},
       "the entry shares 5 letters with the word before, which has 2"},
      {"out of order",
       "\x80lick\r\n\x83"
       "e\r\n",
       {2},
       "'lice' does not come after 'lick'"},
      {"a repeat", "\x80lick\r\n\x84\r\n", {2}, "'lick' repeats the word before"},
      {"an initial back in the alphabet",
       "\x80lick\r\n\x80"
       "apple\r\n",
       {2},
       "'apple' begins with 'a' after words that begin with 'l': out of the a-to-z grouping"},
      {"an initial that is no letter",
       "\x80"
       "1st\r\n\x80lick\r\n",
       {1},
       "'1st' does not begin with a letter a to z"},
      {"an entry without a word", "\x80\r\n\x80lick\r\n", {1}, "the entry holds no word"},
      // UTF-8 words: é is C3 A9, and a shared count may cut it in two.
      {"a word that breaks UTF-8 among UTF-8 ones",
       "\x80"
       "caf\xC3\xA9\r\n\x80"
       "t\xE9t\xE9\r\n\x80\xC3\xA9t\xC3\xA9\r\n",
       {2},
       "'t\\xE9t\\xE9' is not UTF-8, as the other words are"},
      {"a shared count that cuts a character between two lines is no fault",
       "\x80\xC3\xA8ve\r\n\x81\xA9t\xC3\xA9\r\n\x80z\r\n",
       {3},
       "'z' comes after words that begin with a later letter: out of the grouping by initial"},
      {"a word of Latin-1 in a file of ASCII", "\x80lick\r\n\x80t\xE9t\xE9\r\n", {}, nullptr},
      {"line ends of every kind count",
       "\x80"
       "a\r\x80"
       "b\n\x80"
       "b\r\n\x80"
       "c",
       {3},
       "'b' repeats the word before"},
      {"a NUL",
       std::string("\x80"
                   "a\r\n\x80"
                   "b\r\n\0junk",
                   13),
       {3},
       "a NUL byte ends the text here; the 4 bytes after it are not read"},
  };
  for (const auto& c : cases) {
    const TDictionaryCheck check = CheckDictionary(c.bytes);
    EXPECT_EQ(check.format, TFileFormat::Packed) << c.what;
    std::vector<std::size_t> lines;
    for (const TDictionaryFault& fault : check.faults) lines.push_back(fault.line);
    EXPECT_EQ(lines, c.lines) << c.what;
    if (!check.faults.empty()) {
      EXPECT_EQ(check.faults[0].text, c.firstText) << c.what;
    }
    EXPECT_EQ(check.faultCount, check.faults.size()) << c.what;
  }
}

TEST(DictionaryCheck, KeepsTheFirstFaultsAndCountsThemAll) {
  std::string bytes = "\x80z\r\n";
  for (int i = 0; i < 30; ++i) bytes += "\x80z\r\n";  // 30 repeats
  const TDictionaryCheck check = CheckDictionary(bytes, 20);
  EXPECT_EQ(check.faults.size(), 20u);
  EXPECT_EQ(check.faultCount, 30u);
  EXPECT_EQ(check.faults.front().line, 2u);
  EXPECT_EQ(check.faults.back().line, 21u);
  EXPECT_EQ(check.words, 31u);
}

TEST(DictionaryCheck, PlainTextIsCountedAsTheLoadWouldHoldIt) {
  const struct {
    std::string bytes;
    TFileFormat format;
    std::size_t words;
  } cases[] = {
      {"Lick lock, LICK!\nzebra\n", TFileFormat::Plain, 3},
      {"\xEF\xBB\xBFlick lock\n", TFileFormat::Plain, 2},
      {"\xC3\xA9l\xC3\xA8ve\n", TFileFormat::Plain, 1},
      {"caf\xE9 caf\n", TFileFormat::Plain, 1},
      {"", TFileFormat::Plain, 0},
      {"\xFF\xFEl\0i\0", TFileFormat::Utf16, 0},
      {std::string("l\0i\0c\0k\0", 8), TFileFormat::Utf16, 0},
      {std::string("\xFF\xFE\0\0l\0\0\0", 8), TFileFormat::Utf32, 0},
      {"\xE9l\xE8ve\nlick\nlack\n", TFileFormat::Plain, 4},  // 'l', 've', 'lick', 'lack'
  };
  for (const auto& c : cases) {
    const TDictionaryCheck check = CheckDictionary(c.bytes);
    EXPECT_EQ(check.format, c.format) << ::testing::PrintToString(c.bytes);
    EXPECT_EQ(check.words, c.words) << ::testing::PrintToString(c.bytes);
    EXPECT_EQ(check.faultCount, 0u);
  }
}

}  // namespace
}  // namespace quorvel
