// Letters as the whole system sees them: the ASCII letters alone, every other
// byte (digits, punctuation, bytes above 0x7F) left as it is, and the longest
// word a range takes.
#pragma once

#include <cstddef>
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
