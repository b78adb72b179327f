/*
 * Turns text into counts or masks of the letters a to z, and tells from them whether a word can be
 * made from given letters. A rack counts its letters and blanks once; each word then meets a table
 * of bytes first and is counted only when it passes. Two further functions find the first
 * character that a command's letters may not hold, one reading whole characters and one single
 * bytes.
 */
#include "search/letter_counts.h"

#include <algorithm>

#include "engine/letters.h"

namespace quorvel {

std::optional<TLetterCounts> TLetterCounts::Of(std::string_view word) {
  if (word.empty()) return std::nullopt;
  TLetterCounts counts;
  for (const char c : word) {
    const int letter = LetterNumber(c);
    if (letter < 0) return std::nullopt;
    std::uint8_t& count = counts.count[static_cast<std::size_t>(letter)];
    // Without the stop at 255 the byte would wrap, and 256 of one letter would count as none.
    if (count < 255) ++count;
  }
  return counts;
}

std::uint32_t TLetterCounts::Mask() const {
  std::uint32_t mask = 0;
  for (int i = 0; i < kLetters; ++i) {
    if (count[static_cast<std::size_t>(i)] > 0) mask |= 1u << i;
  }
  return mask;
}

std::size_t TLetterCounts::Total() const {
  std::size_t total = 0;
  for (const std::uint8_t c : count) total += c;
  return total;
}

std::size_t TLetterCounts::Lacking(const TLetterCounts& word) const {
  std::size_t lacking = 0;
  for (std::size_t i = 0; i < count.size(); ++i) {
    // Surplus letters must not make up for lacking ones: counts of "ab" against "aac" lack one a
    // and one c, so 2, whatever the spare b.
    if (word.count[i] > count[i]) lacking += word.count[i] - count[i];
  }
  return lacking;
}

std::optional<std::uint32_t> LetterMaskOf(std::string_view word) {
  if (word.empty()) return std::nullopt;
  std::uint32_t mask = 0;
  for (const char c : word) {
    const int letter = LetterNumber(c);
    if (letter < 0) return std::nullopt;
    mask |= 1u << letter;
  }
  return mask;
}

}  // namespace quorvel

namespace quorvel {

TRackLetters::TRackLetters(std::string_view text) {
  for (const char c : text) {
    const int letter = LetterNumber(c);
    if (letter >= 0) {
      std::uint8_t& count = letters.count[static_cast<std::size_t>(letter)];
      if (count < 255) ++count;
    } else if (c == '?') {
      ++blanks;
    }
  }
  // With a blank any letter may occur in a word, so the table then stays at every letter.
  if (blanks == 0) allowed_ = TLetterSet(letters.Mask());
}

bool TRackLetters::MakesWord(std::string_view word) const {
  // Holds must come first: it turns away empty words and bytes that are no letters, for which Of
  // gives nothing to dereference.
  return allowed_.Holds(word) && Makes(*TLetterCounts::Of(word));
}

TLetterSet::TLetterSet(std::uint32_t mask, bool beyondAscii) {
  if (beyondAscii) std::fill(holds_.begin() + 0x80, holds_.end(), true);
  for (int letter = 0; letter < kLetters; ++letter) {
    if (((mask >> letter) & 1) == 0) continue;
    holds_['a' + letter] = true;
    holds_['A' + letter] = true;
  }
}

std::optional<char> FirstNonLetter(std::string_view text, bool blanks) {
  for (std::size_t at = 0; at < text.size();) {
    const char c = text[at];
    char32_t character;
    const std::size_t length = DecodeCharacter(text, at, character);
    const bool letter =
        length == 1 ? LetterNumber(c) >= 0 || (blanks && c == '?') : IsUnicodeLetter(character);
    if (!letter) return c;
    at += LetterLength(text, at);  // with the letter's combining marks
  }
  return std::nullopt;
}

std::optional<char> FirstNonLetterAToZ(std::string_view text, bool blanks) {
  for (const char c : text) {
    if (LetterNumber(c) < 0 && !(blanks && c == '?')) return c;
  }
  return std::nullopt;
}

}  // namespace quorvel
