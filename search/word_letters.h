// The letters of words as every search compares them, in a dictionary of
// any alphabet. A letter is what engine/letters.h cuts: a to z, or a
// character of Unicode's letter categories with the combining marks after
// it. Each gets a key: a to z (either case) their lowercase bytes, another
// letter its lowercase code point, and a letter of several characters (one
// whose marks NFC cannot join to it) a number above every code point, made
// from its characters. With `fold` a letter's key is its base letter's, so
// that é, è, ê and e are one letter and ñ is n.
//
// The searches keep their byte-wise ways for words of a to z; they take
// this one where a word or a query holds a letter beyond them, or where
// letters fold.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/letters.h"

namespace quorvel {

using TLetterKey = char32_t;

// A word cut into letters: their keys and where each begins in the word.
struct TWordLetters {
  std::array<TLetterKey, kLongestWord> keys;
  std::array<std::uint16_t, kLongestWord + 1> starts;  // starts[size] is the word's length
  std::size_t size = 0;

  std::string_view Letter(std::string_view word, std::size_t i) const {
    return word.substr(starts[i], starts[i + 1] - starts[i]);
  }
};

// Cuts `word` into `letters`. False when it holds more than `most` letters
// (at most kLongestWord) or a character that is no letter: a digit, a blank,
// a mark after no letter, a byte that is not UTF-8.
bool CutIntoLetters(std::string_view word, bool fold, std::size_t most, TWordLetters& letters);

// The key of `letter`, one letter as LetterLength cuts it.
TLetterKey LetterKey(std::string_view letter, bool fold);

// The keys of `word`'s letters sorted, a multiset of them; false as
// CutIntoLetters. For the letter tools (anagram, rack, phrases).
bool SortedLetterKeys(std::string_view word, bool fold, std::size_t most,
                      std::vector<TLetterKey>& keys);

// How many of `word`'s keys (sorted) `given` (sorted) lacks: the letters
// that blanks would have to stand for.
std::size_t KeysLacking(const std::vector<TLetterKey>& given, const std::vector<TLetterKey>& word);

// Whether every key of `word` (sorted) is one of `given` (sorted).
bool KeysWithin(const std::vector<TLetterKey>& given, const std::vector<TLetterKey>& word);

// Letters as a letter tool takes them (anagram, rack): the keys of the
// letters of `text` sorted, and its '?'s, each a blank for any one letter.
struct TKeyRack {
  std::vector<TLetterKey> keys;
  std::size_t blanks = 0;
  bool fold = false;

  TKeyRack(std::string_view text, bool fold);
  std::size_t Size() const { return keys.size() + blanks; }
  // Whether `word` can be made from some of these letters and blanks, each
  // used at most once; with `exactly`, from all of them.
  bool Makes(std::string_view word, bool exactly) const;

 private:
  // For each byte, whether a word that holds it needs a blank: an ASCII
  // byte no letter of the rack is, or the first byte of a character of
  // UTF-8 that no letter of the rack can begin with. Most words are turned
  // away by it before they are cut into letters.
  std::array<std::uint8_t, 256> needsBlank_{};
};

// The shortest and longest a word of `letters` letters can be in bytes, as
// a scan bounds lengths: a letter is at least one byte, and one of UTF-8 at
// most four and a few marks more.
inline std::size_t MostBytesOfLetters(std::size_t letters) {
  return letters == 0 ? 0 : letters * 4 + 8;
}

}  // namespace quorvel
