/*
 * Checks how a word is packed against the one before it and unpacked again. An entry is a flag
 * byte, with 0x80 set by the encoder, three mark bits and a shared-letter count in the low four
 * bits, followed by the letters not shared. Tables test each direction alone, then a chain of
 * words goes through both. Decoding needs the same previous word that encoding used, so order
 * matters.
 */
#include "engine/packed_entry.h"

#include <string>

#include <gtest/gtest.h>

namespace quorvel {
namespace {

struct TEncodeCase {
  std::string previous;
  std::string word;
  std::string entry;
};

// For "abc" then "abd", two letters match, so the flag byte is 0x80 + 2 = 0x82 and the tail is
// "d". Four bits hold at most 15, hence the rows that end in 0x8F.
TEST(PackedEntry, EncodesSharedCountAndTail) {
  const TEncodeCase cases[] = {
      {"", "abc",
       "\x80"
       "abc"},
      {"abc", "abcd",
       "\x83"
       "d"},
      {"abc", "abd",
       "\x82"
       "d"},
      {"abc", "b",
       "\x80"
       "b"},
      // An identical word is the flag byte alone.
      {"abc", "abc", "\x83"},
      // S stops at 15: the 16th character goes into the tail although it matched.
      {"abcdefghijklmnopqz", "abcdefghijklmnopqr",
       "\x8F"
       "pqr"},
      {"abcdefghijklmnop", "abcdefghijklmnop",
       "\x8F"
       "p"},
      {"abcdefghijklmnopqrst", "abcdefghijklmnopqrst",
       "\x8F"
       "pqrst"},
      {"abcdefghijklmno", "abcdefghijklmno", "\x8F"},
      // A shorter word than its predecessor shares at most its own length.
      {"abcdef", "abc", "\x83"},
      {"", "", "\x80"},
  };
  for (const TEncodeCase& c : cases) {
    EXPECT_EQ(EncodeEntry(c.previous, c.word, false, false, false), c.entry)
        << c.previous << " -> " << c.word;
  }
}

// The three bool arguments set 0x40, 0x20 and 0x10 in that order. With all of them and two shared
// letters the byte is 0x80 + 0x40 + 0x20 + 0x10 + 2 = 0xF2.
TEST(PackedEntry, EncodesMarksInTheFlagByte) {
  EXPECT_EQ(EncodeEntry("ab", "abc", true, false, false),
            "\xC2"
            "c");
  EXPECT_EQ(EncodeEntry("ab", "abc", false, true, false),
            "\xA2"
            "c");
  EXPECT_EQ(EncodeEntry("ab", "abc", false, false, true),
            "\x92"
            "c");
  EXPECT_EQ(EncodeEntry("ab", "abc", true, true, true),
            "\xF2"
            "c");
}

// Each mark is named after its bit in the flag byte.
struct TDecodeCase {
  std::string previous;
  std::string entry;
  std::string word;
  bool mark40, mark20, mark10;
};

// Malformed input must still give a defined word: 0x85 asks for five letters of "ab", gets the two
// there are, and adds "x" to make "abx".
TEST(PackedEntry, DecodesAgainstThePreviousWord) {
  const TDecodeCase cases[] = {
      {"",
       "\x80"
       "abc",
       "abc", false, false, false},
      {"abc",
       "\x83"
       "d",
       "abcd", false, false, false},
      {"abc", "\x83", "abc", false, false, false},
      {"abcdefghijklmnopqz",
       "\x8F"
       "pqr",
       "abcdefghijklmnopqr", false, false, false},
      // A shared count beyond the previous word takes all of it.
      {"ab",
       "\x85"
       "x",
       "abx", false, false, false},
      {"",
       "\x8F"
       "x",
       "x", false, false, false},
      // The marks of whatever entry is given; bit 7 is not examined.
      {"ab",
       "\xF2"
       "c",
       "abc", true, true, true},
      {"ab",
       "\x42"
       "c",
       "abc", true, false, false},
      {"ab", "\x12", "ab", false, false, true},
      // No flag byte: the empty word without marks.
      {"abc", "", "", false, false, false},
  };
  for (const TDecodeCase& c : cases) {
    const TDecodedEntry decoded = DecodeEntry(c.previous, c.entry);
    EXPECT_EQ(decoded.word, c.word) << c.previous;
    EXPECT_EQ(decoded.mark40, c.mark40) << c.word;
    EXPECT_EQ(decoded.mark20, c.mark20) << c.word;
    EXPECT_EQ(decoded.mark10, c.mark10) << c.word;
  }
}

TEST(PackedEntry, RoundTripsWordsWithLongSharedPrefixes) {
  const std::string words[] = {"a",
                               "aaaaaaaaaaaaaaaaaaaa",
                               "aaaaaaaaaaaaaaaaaaab",
                               "aaaaaaaaaaaaaaaab",
                               "aaaaaaaaaaaaaaaabcdefghijklmnopqrstu",
                               "b"};
  // Both sides start from the empty word. They then advance to the original word, not the decoded
  // one, so one failure doesn't spread to later words.
  std::string packedAgainst, unpackedAgainst;
  for (const std::string& word : words) {
    const std::string entry = EncodeEntry(packedAgainst, word, false, false, false);
    // One flag byte plus the unshared letters: the final "b" shares nothing with the word before
    // it, so its entry is 1 + 1 - 0 = 2 bytes.
    EXPECT_EQ(entry.size(), 1 + word.size() - EntryShared(entry)) << word;
    EXPECT_EQ(DecodeEntry(unpackedAgainst, entry).word, word);
    packedAgainst = unpackedAgainst = word;
  }
}

// An empty entry has no first byte to read. The second check also needs an unsigned result, as
// 0xF2 in a signed char would compare as -14.
TEST(PackedEntry, FlagsOfAnEmptyEntryAreZero) {
  EXPECT_EQ(EntryFlags(""), 0);
  EXPECT_EQ(EntryFlags("\xF2"
                       "c"),
            0xF2);
}

}  // namespace
}  // namespace quorvel
