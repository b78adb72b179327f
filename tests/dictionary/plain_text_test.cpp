#include "engine/plain_text.h"

#include <algorithm>
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/letters.h"
#include "engine/packed_entry.h"
#include "engine/plain_utf8_text.h"

namespace quorvel {
namespace {

// The entries PackPlainText makes of `text` in batches of `batchWords`.
std::pair<std::string, std::vector<std::uint32_t>> Pack(const std::string& text,
                                                        std::size_t batchWords) {
  TFileBytes bytes(text.begin(), text.end());
  TEntryList::TStarts starts;
  const TEntryList::TBytes entries = PackPlainText(bytes, starts, batchWords);
  return {std::string(entries.begin(), entries.end()),
          std::vector<std::uint32_t>(starts.begin(), starts.end())};
}

// Batches are merged where words repeat across them and where the entry
// that follows a batch's last word would share more letters with a word of
// another batch: the words here share long beginnings (more than the 12
// letters a sort key holds and the 15 an entry can share), repeat, change
// case, and some exceed 255 letters.
TEST(PlainText, BatchesPackAsOneBatchDoes) {
  std::mt19937 random(19);
  const std::vector<std::string> stems = {"a",
                                          "ab",
                                          "inter",
                                          "internatio",
                                          "internationalis",
                                          "internationalisations",
                                          "z",
                                          std::string(300, 'q')};
  const std::string ends = "abyzABYZ";
  const std::string gaps[] = {" ", "\r\n", "\n", "'", "\r", " \x1A\n"};
  for (int round = 0; round < 60; ++round) {
    std::string text;
    const std::size_t words = random() % 300;
    for (std::size_t i = 0; i < words; ++i) {
      text += stems[random() % stems.size()];
      for (std::size_t letters = random() % 4; letters > 0; --letters) {
        text += ends[random() % ends.size()];
      }
      text += gaps[random() % std::size(gaps)];
    }
    const auto whole = Pack(text, words + 1000);
    for (const std::size_t batch : {1, 2, 3, 7, 64, 150}) {
      ASSERT_EQ(Pack(text, batch), whole) << "round " << round << ", batches of " << batch;
    }
  }
}

// The words PackPlainText makes of `text`, unpacked, and the kind of text
// it took it for.
std::pair<std::vector<std::string>, TPlainTextLetters> WordsOf(const std::string& text) {
  TFileBytes bytes(text.begin(), text.end());
  TEntryList::TStarts starts;
  TPlainTextLetters letters = TPlainTextLetters::Ascii;
  const TEntryList::TBytes entries = PackPlainText(bytes, starts, &letters);
  std::vector<std::string> words;
  std::string previous;
  for (std::size_t i = 0; i + 1 < starts.size(); ++i) {
    const std::string_view entry(entries.data() + starts[i], starts[i + 1] - starts[i]);
    previous = DecodeEntry(previous, entry).word;
    words.push_back(previous);
  }
  return {words, letters};
}

// Small texts in the languages of Debian's word lists.
TEST(PlainText, Utf8TextsGiveWordsOfUnicodeLetters) {
  using enum TPlainTextLetters;
  const struct {
    const char* what;
    std::string text;
    std::vector<std::string> words;
    TPlainTextLetters letters;
  } cases[] = {
      {"French, capitals lowercased",
       "Café ÉTÉ\nélève's",
       {"caf\xC3\xA9", "s", "élève", "été"},
       Utf8},
      // e + U+0301 and E + U+0300: NFC makes one letter of each.
      {"French in NFD", "cafe\xCC\x81 E\xCC\x80re", {"café", "ère"}, Utf8},
      // The loader skips a byte-order mark; any other one separates words.
      {"a byte-order mark",
       "café\xEF\xBB\xBF"
       "chien",
       {"café", "chien"},
       Utf8},
      // ß has no simple uppercase or lowercase of another letter: it stays.
      {"German", "Größe STRAẞE straße", {"größe", "straße"}, Utf8},
      {"Spanish", "¿Año? ÑANDÚ, pingüino", {"año", "pingüino", "ñandú"}, Utf8},
      {"Polish", "Łódź źdźbło", {"łódź", "źdźbło"}, Utf8},
      {"Swedish", "Ärlig ÅR öra", {"ärlig", "år", "öra"}, Utf8},
      // A mark after no letter separates, as a digit does.
      {"a mark at a word's start",
       "\xCC\x81"
       "abc 9\xCC\x81x",
       {"abc", "x"},
       Utf8},
      {"the line rules",
       "Bon\rjour \x1A"
       "caché\nfin\n\x1A"
       "après",
       {"bonjour", "fin"},
       Utf8},
      // Latin-1: é is the byte 0xE9, which is not UTF-8.
      // Two words beyond a to z between the same two of a to z, with none
      // after: the last put in is where the room ends.
      {"words beyond a to z side by side",
       "c café größe k l",
       {"c", "café", "größe", "k", "l"},
       Utf8},
      {"Latin-1 keeps a to z", "Caf\xE9 \xE9t\xE9", {"caf", "t"}, NotUtf8},
      {"ASCII", "Lick lock", {"lick", "lock"}, Ascii},
  };
  for (const auto& c : cases) {
    const auto [words, letters] = WordsOf(c.text);
    EXPECT_EQ(words, c.words) << c.what;
    EXPECT_EQ(letters, c.letters) << c.what;
  }
}

// The words of a text in UTF-8 as the rules say, a character at a time:
// CRs dropped, runs of letters each with the marks after it, NFC and
// lowercase. (The texts given it hold no Ctrl-Z.)
std::vector<std::string> ReferenceUtf8Words(std::string text) {
  std::erase(text, '\r');
  std::set<std::string> words;
  std::string word;
  for (std::size_t at = 0; at < text.size();) {
    char32_t c;
    const std::size_t length = DecodeCharacter(text, at, c);
    if (IsUnicodeLetter(c) || (!word.empty() && IsCombiningMark(c))) {
      word += text.substr(at, length);
    } else if (!word.empty()) {
      words.insert(NormalisedWord(word));
      word.clear();
    }
    at += length;
  }
  if (!word.empty()) words.insert(NormalisedWord(word));
  return {words.begin(), words.end()};
}

// Words that mix a to z with letters beyond, in NFC and NFD, capitals whose
// lowercase is ASCII (U+0130, the Kelvin sign) or three bytes long (U+023A),
// letters of three and four bytes, and separators beyond ASCII (a curly
// apostrophe, a no-break space), over texts long enough that characters
// straddle the 64-byte runs the tokeniser looks at; in one batch and in many.
TEST(PlainText, Utf8TextsPackAsTheRulesSayInAnyBatches) {
  std::mt19937 random(29);
  const std::vector<std::string> pieces = {
      "a",        "chien", "Ab",       "internationalis",  "É",        "é", "e\xCC\x81",
      "\xCC\x88", "ß",     "\xC4\xB0", "\xE2\x84\xAA",     "\xC8\xBA", "Ω", "Я",
      "ש",        "ي",     "中",       "\xF0\x9D\x90\x80", "ǅ",        "ñ", "Ł"};
  const std::string gaps[] = {" ", "\r\n", "\n", "\r", "\xE2\x80\x99", "\xC2\xA0", "-"};
  for (int round = 0; round < 80; ++round) {
    std::string text;
    const std::size_t words = random() % 200;
    for (std::size_t i = 0; i < words; ++i) {
      for (std::size_t n = 1 + random() % 4; n > 0; --n) text += pieces[random() % pieces.size()];
      text += gaps[random() % std::size(gaps)];
    }
    if (text.empty() || IsAscii(text)) continue;
    const auto [found, letters] = WordsOf(text);
    ASSERT_EQ(letters, TPlainTextLetters::Utf8) << "round " << round;
    ASSERT_EQ(found, ReferenceUtf8Words(text)) << "round " << round;
    const auto whole = Pack(text, words + 1000);
    for (const std::size_t batch : {1, 2, 7, 64}) {
      ASSERT_EQ(Pack(text, batch), whole) << "round " << round << ", batches of " << batch;
    }
  }
}

// Letters of two bytes are lowercased from a table, without utf8proc's
// NFC: every pair of them, and each after and before a to z, must come
// out as NormalisedWord makes it.
TEST(PlainText, LettersOfTwoBytesLowercaseAsNormalisedWordDoes) {
  std::vector<std::string> letters = {"a", "z"};
  for (char32_t c = 0x80; c < 0x800; ++c) {
    if (!IsUnicodeLetter(c)) continue;
    letters.emplace_back();
    AppendCharacter(letters.back(), c);
  }
  for (const std::string& first : letters) {
    TUtf8Words words;
    std::set<std::string> expected;
    for (const std::string& second : letters) {
      const std::string pair = first + second;
      words.Add(pair);
      expected.insert(NormalisedWord(pair));
    }
    const std::vector<std::string_view> sorted = words.Sorted();
    ASSERT_EQ(std::vector<std::string>(sorted.begin(), sorted.end()),
              std::vector<std::string>(expected.begin(), expected.end()))
        << first;
  }
}

}  // namespace
}  // namespace quorvel
