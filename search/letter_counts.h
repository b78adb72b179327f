// What the letter tools share: how often each letter a to z occurs in a word
// (either case), and how to read a word or a command's letters that way.
// Words with any other byte (a digit, a blank, a byte of 0x80 or above, which
// only a packed file made elsewhere holds) have no letter counts.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/letters.h"

namespace quorvel {

// How often each letter occurs, a at 0 to z at 25. A count saturates at 255,
// which no word a tool takes reaches: the tools refuse longer input.
struct TLetterCounts {
  std::array<std::uint8_t, kLetters> count{};

  // The letters of `word`, or nothing when it holds a byte that is no letter
  // or is empty.
  static std::optional<TLetterCounts> Of(std::string_view word);

  // The letters that occur at least once, a at bit 0.
  std::uint32_t Mask() const;
  // The number of letters, repeats counted.
  std::size_t Total() const;
  // How many letters of `word` these counts lack: the sum over the letters of
  // how much more often the word holds them. 0 means the word can be made
  // from these letters.
  std::size_t Lacking(const TLetterCounts& word) const;

  friend bool operator==(const TLetterCounts&, const TLetterCounts&) = default;
};

// The letters of `word` as a mask (a at bit 0), or nothing when it holds a
// byte that is no letter or is empty.
std::optional<std::uint32_t> LetterMaskOf(std::string_view word);

// Some letters, for telling quickly whether a word is made of them alone:
// most words of a dictionary are not, and a table of bytes tells that at the
// first byte that is not one of them, before anything is counted.
class TLetterSet {
 public:
  // The letters of `mask` (a at bit 0), in either case; with `beyondAscii`,
  // every byte of 0x80 and above too, of which letters of UTF-8 are made.
  explicit TLetterSet(std::uint32_t mask, bool beyondAscii = false);
  // Whether `word` is not empty and holds these letters alone.
  bool Holds(std::string_view word) const {
    for (const char c : word) {
      if (!holds_[static_cast<unsigned char>(c)]) return false;
    }
    return !word.empty();
  }

 private:
  std::array<bool, 256> holds_{};
};

}  // namespace quorvel

namespace quorvel {

// Letters to make words from, as a command gives them: the letters a to z
// in either case, and '?' for a blank that stands for any one letter.
struct TRackLetters {
  TLetterCounts letters;
  std::size_t blanks = 0;

  // Requires text of letters and '?' alone, at most 255 of them.
  explicit TRackLetters(std::string_view text);
  // The letters and blanks together.
  std::size_t Size() const { return letters.Total() + blanks; }
  // Whether `word` can be made from some of these letters and blanks, each
  // used at most once.
  bool Makes(const TLetterCounts& word) const { return letters.Lacking(word) <= blanks; }
  // The same for a word as the dictionary holds it; false for a word with a
  // byte that is no letter.
  bool MakesWord(std::string_view word) const;

 private:
  // The letters a word may hold at all: without blanks, only the given ones,
  // which tells most words apart before their counts are taken.
  TLetterSet allowed_{kEveryLetter};
};

// The first byte of a character of `text` that is neither a letter (a to
// z in either case, or one of UTF-8 with its marks) nor, when `blanks`
// allows it, '?'; nothing when all are fine.
std::optional<char> FirstNonLetter(std::string_view text, bool blanks);

// The first byte of `text` that is not a letter a to z (either case) nor,
// when `blanks` allows it, '?': for the searches that take a to z alone.
std::optional<char> FirstNonLetterAToZ(std::string_view text, bool blanks);

}  // namespace quorvel
