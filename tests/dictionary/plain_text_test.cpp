#include "engine/plain_text.h"

#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/packed_entry.h"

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
      {"Latin-1 keeps a to z", "Caf\xE9 \xE9t\xE9", {"caf", "t"}, NotUtf8},
      {"ASCII", "Lick lock", {"lick", "lock"}, Ascii},
  };
  for (const auto& c : cases) {
    const auto [words, letters] = WordsOf(c.text);
    EXPECT_EQ(words, c.words) << c.what;
    EXPECT_EQ(letters, c.letters) << c.what;
  }
}

}  // namespace
}  // namespace quorvel
