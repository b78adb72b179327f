// The words of a plain text in UTF-8 that hold letters beyond a to z, for
// plain_text.cpp: its tokeniser finds them where they stand (the words of a
// to z alone it keeps in its own way) and hands them here, where each is put
// in NFC and lowercase and the lot sorted by their bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvel {

// What the tokeniser needs to know of a character of UTF-8.
struct TUtf8Character {
  std::size_t length = 1;  // in bytes
  bool letter = false;     // of Unicode's letter categories
  bool mark = false;       // a combining mark, which belongs to the letter before it
};

struct TTwoByteCharacter;  // plain_utf8_text.cpp's table of them

// Words beyond a to z, gathered, then sorted.
class TUtf8Words {
 public:
  TUtf8Words();

  // The character that begins text[0, size), which must be valid UTF-8 and
  // begin with a byte of 0x80 or above.
  TUtf8Character CharacterAt(const char* text, std::size_t size) const;

  // Adds the word `raw`, as the text spells it but with A to Z already in
  // lowercase: it is kept as NormalisedWord gives it. A repeat of the word
  // added just before is dropped.
  void Add(std::string_view raw);

  // The words added, sorted by their bytes, once each. The views stay valid
  // as long as this object does and no word is added.
  std::vector<std::string_view> Sorted() const;

 private:
  const TTwoByteCharacter* twoBytes_;  // indexed by code point
  std::string letters_;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> words_;  // offset, length
};

}  // namespace quorvel
