#include "engine/plain_utf8_text.h"

#include <algorithm>
#include <array>
#include <cstring>

#include <utf8proc.h>

#include "engine/letters.h"

namespace quorvel {
namespace {

// The characters of two bytes (U+0080 to U+07FF) hold the letters of most
// alphabets that word lists come in (Latin, Greek, Cyrillic, Hebrew,
// Arabic): they are looked up in a table made once from utf8proc's. A
// letter is "settled" when its lowercase form is a character of at most two
// bytes that NFC leaves as it is, with no mark of its own and joining none
// before it: a word of such letters and a to z is already in NFC once each
// letter is lowercased, and needs no more of utf8proc.
constexpr std::uint8_t kLetter = 1;
constexpr std::uint8_t kMark = 2;
constexpr std::uint8_t kSettled = 4;

}  // namespace

struct TTwoByteCharacter {
  std::uint16_t lowercase = 0;  // for a settled letter
  std::uint8_t flags = 0;
};

namespace {

using TTwoByteTable = std::array<TTwoByteCharacter, 0x800>;

bool IsSettledLowercase(char32_t lower) {
  if (lower < 0x80) return IsLowercaseLetter(static_cast<char>(lower));
  if (lower >= 0x800 || !IsUnicodeLetter(lower)) return false;
  return utf8proc_get_property(static_cast<utf8proc_int32_t>(lower))->combining_class == 0;
}

TTwoByteTable MakeTwoByteTable() {
  TTwoByteTable table{};
  for (char32_t c = 0x80; c < 0x800; ++c) {
    TTwoByteCharacter& entry = table[c];
    if (IsCombiningMark(c)) entry.flags = kMark;
    if (!IsUnicodeLetter(c)) continue;
    entry.flags = kLetter;
    const char32_t lower = SimpleLowercaseOf(c);
    if (!IsSettledLowercase(lower)) continue;
    std::string spelt, lowerSpelt;
    AppendCharacter(spelt, c);
    AppendCharacter(lowerSpelt, lower);
    if (NormalisedWord(spelt) != lowerSpelt) continue;
    entry.lowercase = static_cast<std::uint16_t>(lower);
    entry.flags |= kSettled;
  }
  return table;
}

const TTwoByteTable& TwoByteCharacters() {
  static const TTwoByteTable table = MakeTwoByteTable();
  return table;
}

// The code point of the character of two bytes at `text`.
char32_t TwoByteCodePoint(const char* text) {
  return static_cast<char32_t>(((static_cast<unsigned char>(text[0]) & 0x1F) << 6) |
                               (static_cast<unsigned char>(text[1]) & 0x3F));
}

}  // namespace

TUtf8Words::TUtf8Words() : twoBytes_(TwoByteCharacters().data()) {}

TUtf8Character TUtf8Words::CharacterAt(const char* text, std::size_t size) const {
  TUtf8Character character;
  if (static_cast<unsigned char>(text[0]) < 0xE0 && size >= 2) {
    const std::uint8_t flags = twoBytes_[TwoByteCodePoint(text)].flags;
    character.length = 2;
    character.letter = (flags & kLetter) != 0;
    character.mark = (flags & kMark) != 0;
    return character;
  }
  char32_t c;
  character.length = DecodeCharacter(std::string_view(text, size), 0, c);
  character.letter = IsUnicodeLetter(c);
  character.mark = IsCombiningMark(c);
  return character;
}

void TUtf8Words::Add(std::string_view raw) {
  const std::size_t offset = letters_.size();
  // A settled letter's lowercase is no longer than the letter: the word
  // takes at most as many bytes as `raw`.
  letters_.resize(offset + raw.size());
  char* out = letters_.data() + offset;
  bool settled = true;
  for (std::size_t at = 0; at < raw.size();) {
    const auto byte = static_cast<unsigned char>(raw[at]);
    if (byte < 0x80) {
      *out++ = static_cast<char>(byte);
      ++at;
      continue;
    }
    if (byte < 0xE0 && at + 1 < raw.size()) {
      const TTwoByteCharacter& entry = twoBytes_[TwoByteCodePoint(raw.data() + at)];
      if (entry.flags & kSettled) {
        const char32_t lower = entry.lowercase;
        if (lower < 0x80) {
          *out++ = static_cast<char>(lower);
        } else {
          *out++ = static_cast<char>(0xC0 | (lower >> 6));
          *out++ = static_cast<char>(0x80 | (lower & 0x3F));
        }
        at += 2;
        continue;
      }
    }
    settled = false;
    break;
  }
  if (settled) {
    letters_.resize(static_cast<std::size_t>(out - letters_.data()));
  } else {
    letters_.resize(offset);
    letters_ += NormalisedWord(raw);
  }
  const std::string_view added(letters_.data() + offset, letters_.size() - offset);
  // A word list repeats words close together ("Aachen" and "Aachen's"):
  // a repeat of the word before is dropped before the sort.
  if (!words_.empty() &&
      std::string_view(letters_.data() + words_.back().first, words_.back().second) == added) {
    letters_.resize(offset);
    return;
  }
  words_.emplace_back(static_cast<std::uint32_t>(offset), static_cast<std::uint32_t>(added.size()));
}

std::vector<std::string_view> TUtf8Words::Sorted() const {
  // Sorted by a key of their first 16 bytes, most words need no more: the
  // bytes after it are compared only where two keys agree. (With 8, the
  // many forms of a French verb compared their bytes nearly every time.)
  struct TKeyedWord {
    std::uint64_t high, low;
    std::string_view word;
  };
  std::vector<TKeyedWord> keyed;
  keyed.reserve(words_.size());
  for (const auto& [offset, length] : words_) {
    char head[16] = {};
    std::memcpy(head, letters_.data() + offset, std::min<std::size_t>(length, 16));
    std::uint64_t high, low;
    std::memcpy(&high, head, 8);
    std::memcpy(&low, head + 8, 8);
    keyed.push_back({__builtin_bswap64(high), __builtin_bswap64(low),
                     std::string_view(letters_.data() + offset, length)});
  }
  std::sort(keyed.begin(), keyed.end(), [](const TKeyedWord& a, const TKeyedWord& b) {
    if (a.high != b.high) return a.high < b.high;
    if (a.low != b.low) return a.low < b.low;
    return a.word < b.word;
  });
  std::vector<std::string_view> words;
  words.reserve(keyed.size());
  for (const TKeyedWord& k : keyed) {
    if (words.empty() || words.back() != k.word) words.push_back(k.word);
  }
  return words;
}

}  // namespace quorvel
