// Letters as the whole system sees them: the ASCII letters alone, every other
// byte (digits, punctuation, bytes above 0x7F) left as it is; their tests,
// case mapping and numbers, and the longest word a range takes. Every part
// of the program asks these, never <cctype>, whose answers hang on the locale.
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

// `text` with the letters a to z turned into A to Z; every other byte stays.
// Out of line: a search's visitor that calls it only for the words it keeps
// then needs no registers saved for the words it passes over.
std::string Capitalise(std::string_view text);

// `text` with the letters A to Z turned into a to z; every other byte stays.
std::string Lowercase(std::string_view text);

}  // namespace quorvel
