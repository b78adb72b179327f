// Letters as the whole system sees them: the ASCII letters a to z, which
// every dictionary's words are made of, the letters of UTF-8 words beyond
// them, their tests, case mapping and numbers, and the longest word a range
// takes. Every part of the program asks these, never <cctype>, whose answers
// hang on the locale.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quorvel {

// The longest word length a range takes, as its length bounds are 8-bit. A
// base word, a ladder's ends and a pattern may be no longer.
inline constexpr std::size_t kLongestWord = 255;

// Whether `word` is no longer than kLongestWord.
inline constexpr bool FitsLongestWord(std::string_view word) { return word.size() <= kLongestWord; }

// The letters a to z, the ones words are made of.
inline constexpr bool IsLowercaseLetter(char c) { return c >= 'a' && c <= 'z'; }

inline constexpr bool IsCapitalLetter(char c) { return c >= 'A' && c <= 'Z'; }

// A letter of either case.
inline constexpr bool IsLetter(char c) { return IsLowercaseLetter(c) || IsCapitalLetter(c); }

// The letters a to z, numbered 0 to 25; a set of them is a 26-bit mask with
// a at bit 0.
inline constexpr int kLetters = 26;
inline constexpr std::uint32_t kEveryLetter = (std::uint32_t{1} << kLetters) - 1;

// The number of a letter of either case: 0 for a or A to 25 for z or Z; -1
// for any other byte.
inline constexpr int LetterNumber(char c) {
  const auto lower = static_cast<unsigned char>(c | 0x20);
  return lower >= 'a' && lower <= 'z' ? lower - 'a' : -1;
}

// The slot of a letter index for a lowercase letter, '{' (the character
// after 'z', slot 26) or '`' (the one before 'a', slot -1).
inline constexpr int LetterSlot(unsigned char c) { return c - 'a'; }

// `c` with a to z turned into A to Z.
inline constexpr char CapitalOf(char c) {
  return IsLowercaseLetter(c) ? static_cast<char>(c - 0x20) : c;
}

// `c` with A to Z turned into a to z.
inline constexpr char LowercaseOf(char c) {
  return IsCapitalLetter(c) ? static_cast<char>(c | 0x20) : c;
}

// `text` in capitals: the letters a to z turned into A to Z and, when the
// text is UTF-8, every other character into its simple uppercase form (é
// into É; ß has none and stays); in text that is not UTF-8 every other byte
// stays. Out of line: a search's visitor that calls it only for the words
// it keeps then needs no registers saved for the words it passes over.
std::string Capitalise(std::string_view text);

// `text` with the letters A to Z turned into a to z; every other byte stays.
std::string Lowercase(std::string_view text);

// --- Letters beyond a to z ---
//
// A dictionary may hold words in UTF-8. Its letters are then Unicode's: a
// character of the letter categories and the combining marks that follow it
// count as one letter, and a word's capitals use Unicode's simple uppercase
// mapping (é becomes É, ß stays ß). The tables behind this are utf8proc's.
// Text that is not UTF-8 keeps the rules above: a byte is a character.

// Whether every byte of `text` is below 0x80.
bool IsAscii(std::string_view text);

// Whether `text` is valid UTF-8: no overlong form, no UTF-16 surrogate,
// nothing beyond U+10FFFF, no character cut short.
bool IsUtf8(std::string_view text);

// The character that begins text[at] (at < text.size()): sets `c` to it and
// returns its length in bytes. A byte that begins no valid UTF-8 character
// is a character of its own: `c` is the byte, the length 1.
std::size_t DecodeCharacter(std::string_view text, std::size_t at, char32_t& c);

// Appends the UTF-8 form of `c` to `out`.
void AppendCharacter(std::string& out, char32_t c);

// `c` in lowercase by Unicode's simple mapping.
char32_t SimpleLowercaseOf(char32_t c);

// Unicode's letter categories (Lu, Ll, Lt, Lm, Lo), and the combining marks
// (Mn, Mc, Me) that belong to the letter before them.
bool IsUnicodeLetter(char32_t c);
bool IsCombiningMark(char32_t c);

// The length in bytes of the letter that begins word[at]: its character and
// the combining marks after it. In text that is not UTF-8, a byte.
std::size_t LetterLength(std::string_view word, std::size_t at);

// Whether `text` is one letter: a to z in either case, or a letter of
// UTF-8 with its marks.
bool IsOneLetter(std::string_view text);

// The number of letters of `word` (LetterLength's letters).
std::size_t LetterCount(std::string_view word);

// `word` as the plain text reader makes its words: NFC, then each character
// turned to lowercase with Unicode's simple mapping (one character stays
// one). For text that is not UTF-8, Lowercase(word). For a word that
// a user types, so that it is spelt as the dictionary spells its words.
std::string NormalisedWord(std::string_view word);

// The base letter of a letter (as LetterLength cuts them): its first
// character after canonical decomposition, in lowercase, so that é, è, ê, E
// and e all give e and ñ gives n. A letter without a decomposition (ß, ø, ł)
// is its own base.
char32_t BaseLetterOf(std::string_view letter);

// Whether a letter's base letter is a, e, i, o or u.
bool HasVowelBase(std::string_view letter);

}  // namespace quorvel
