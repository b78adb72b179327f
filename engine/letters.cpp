/*
 * Classifies, measures and changes the letters of words held as UTF-8, with utf8proc supplying the
 * character data. DecodeCharacter steps through a text and tolerates broken UTF-8 by passing a bad
 * byte on as a character of length 1; letter lengths, letter counts and base letters are built on
 * it. Capitalise and NormalisedWord first ask IsAscii and IsUtf8, and fall back to changing single
 * bytes when the text is ASCII or not valid UTF-8. No state is kept between calls.
 */
#include "engine/letters.h"

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <utf8proc.h>

namespace quorvel {
namespace {

const utf8proc_uint8_t* Bytes(std::string_view text) {
  return reinterpret_cast<const utf8proc_uint8_t*>(text.data());
}

// `text` with each character turned by `map`; ASCII letters by the table
// above, so that text that is not UTF-8 changes only its a to z.
template <typename TMap>
std::string MapCharacters(std::string_view text, char (*ascii)(char), TMap map) {
  if (IsAscii(text) || !IsUtf8(text)) {
    std::string mapped(text);
    for (char& c : mapped) c = ascii(c);
    return mapped;
  }
  std::string mapped;
  mapped.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte < 0x80) {
      mapped += ascii(static_cast<char>(byte));
      ++at;
      continue;
    }
    char32_t c;
    // The text passed IsUtf8, so this advances by a whole character. The mapped character may take
    // a different number of bytes, hence the separate output string.
    at += DecodeCharacter(text, at, c);
    AppendCharacter(mapped, map(c));
  }
  return mapped;
}

char AsciiCapital(char c) { return CapitalOf(c); }

// Unicode's simple mapping gives ß no capital; utf8proc alone gives it ẞ
// (U+1E9E), which would make one word of two spellings in German lists.
char32_t SimpleCapitalOf(char32_t c) {
  if (c == U'ß') return c;
  return static_cast<char32_t>(utf8proc_toupper(static_cast<utf8proc_int32_t>(c)));
}

}  // namespace

std::string Capitalise(std::string_view text) {
  return MapCharacters(text, AsciiCapital, SimpleCapitalOf);
}

std::string Lowercase(std::string_view text) {
  std::string lowercase(text);
  for (char& c : lowercase) c = LowercaseOf(c);
  return lowercase;
}

bool IsAscii(std::string_view text) {
  // Eight bytes at a time, with their top bits or-ed together: the loop the
  // compiler makes of this reads a block at a time.
  std::uint64_t top = 0;
  std::size_t at = 0;
  for (; at + 8 <= text.size(); at += 8) {
    std::uint64_t bytes;
    std::memcpy(&bytes, text.data() + at, 8);
    top |= bytes;
  }
  for (; at < text.size(); ++at) top |= static_cast<unsigned char>(text[at]);
  // A byte is ASCII when its top bit is clear, and the mask picks that bit from all eight bytes.
  // The leftover bytes were or-ed into the lowest one, which it covers too. An empty text counts
  // as ASCII.
  return (top & 0x8080808080808080u) == 0;
}

bool IsUtf8(std::string_view text) {
  const std::size_t size = text.size();
  for (std::size_t at = 0; at < size;) {
    // 32 bytes at a time, then eight up to the next byte beyond ASCII: most
    // of a word list's text is ASCII.
    if (at + 32 <= size) {
      std::uint64_t blocks[4];
      std::memcpy(blocks, text.data() + at, 32);
      if (((blocks[0] | blocks[1] | blocks[2] | blocks[3]) & 0x8080808080808080u) == 0) {
        at += 32;
        continue;
      }
    }
    // With fewer than eight bytes left, reading a block would pass the end, so ASCII is then
    // stepped over singly. Either way, the code below starts at a byte of 0x80 or above.
    if (at + 8 <= size) {
      std::uint64_t bytes;
      std::memcpy(&bytes, text.data() + at, 8);
      const std::uint64_t high = bytes & 0x8080808080808080u;
      if (high == 0) {
        at += 8;
        continue;
      }
      // Skips the ASCII bytes before the first high one. This relies on little-endian order, where
      // the first byte holds the lowest bits: if the third byte is the first high one, the lowest
      // set bit is 23, and 23 / 8 = 2 bytes are skipped.
      at += static_cast<std::size_t>(std::countr_zero(high)) / 8;
    } else if (static_cast<unsigned char>(text[at]) < 0x80) {
      ++at;
      continue;
    }
    // Two bytes, the most common beyond ASCII (Latin, Greek, Cyrillic),
    // are checked here; utf8proc checks the longer.
    const auto lead = static_cast<unsigned char>(text[at]);
    // Leads 0xC0 and 0xC1 are left out because they could only encode ASCII in overlong form. A
    // pair that fails here goes on to utf8proc, which rejects it.
    if (lead >= 0xC2 && lead <= 0xDF && at + 1 < size &&
        (static_cast<unsigned char>(text[at + 1]) & 0xC0) == 0x80) {
      at += 2;
      continue;
    }
    utf8proc_int32_t c;
    const utf8proc_ssize_t length =
        utf8proc_iterate(Bytes(text) + at, static_cast<utf8proc_ssize_t>(size - at), &c);
    if (length <= 0) return false;
    at += static_cast<std::size_t>(length);
  }
  return true;
}

// `at` must lie inside `text`. A result of 1 means ASCII or a byte that does not decode, with `c`
// set to the byte's value; callers test for a length above 1 to know that a real character beyond
// ASCII was read.
std::size_t DecodeCharacter(std::string_view text, std::size_t at, char32_t& c) {
  const auto byte = static_cast<unsigned char>(text[at]);
  if (byte < 0x80) {
    c = byte;
    return 1;
  }
  utf8proc_int32_t decoded;
  const utf8proc_ssize_t length =
      utf8proc_iterate(Bytes(text) + at, static_cast<utf8proc_ssize_t>(text.size() - at), &decoded);
  if (length <= 0) {
    c = byte;
    return 1;
  }
  c = static_cast<char32_t>(decoded);
  return static_cast<std::size_t>(length);
}

void AppendCharacter(std::string& out, char32_t c) {
  utf8proc_uint8_t bytes[4];
  const utf8proc_ssize_t length = utf8proc_encode_char(static_cast<utf8proc_int32_t>(c), bytes);
  out.append(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length));
}

char32_t SimpleLowercaseOf(char32_t c) {
  return static_cast<char32_t>(utf8proc_tolower(static_cast<utf8proc_int32_t>(c)));
}

bool IsUnicodeLetter(char32_t c) {
  const utf8proc_category_t category = utf8proc_category(static_cast<utf8proc_int32_t>(c));
  // The range works because utf8proc numbers its five letter categories consecutively, from LU to
  // LO.
  return category >= UTF8PROC_CATEGORY_LU && category <= UTF8PROC_CATEGORY_LO;
}

bool IsCombiningMark(char32_t c) {
  const utf8proc_category_t category = utf8proc_category(static_cast<utf8proc_int32_t>(c));
  return category >= UTF8PROC_CATEGORY_MN && category <= UTF8PROC_CATEGORY_ME;
}

// Counts a character and the combining marks after it as one letter: "e" followed by U+0301 (CC
// 81) gives 1 + 2 = 3 bytes. A byte that does not decode ends the letter.
std::size_t LetterLength(std::string_view word, std::size_t at) {
  char32_t c;
  std::size_t end = at + DecodeCharacter(word, at, c);
  // A mark is never ASCII: an ASCII byte next ends the letter.
  while (end < word.size() && static_cast<unsigned char>(word[end]) >= 0x80) {
    const std::size_t length = DecodeCharacter(word, end, c);
    if (length == 1 || !IsCombiningMark(c)) break;
    end += length;
  }
  return end - at;
}

bool IsOneLetter(std::string_view text) {
  if (text.size() == 1) return IsLetter(text[0]);
  char32_t c;
  // Text longer than one byte must start with a letter beyond ASCII: é as C3 A9 passes, but "e"
  // followed by U+0301 does not, since its first character has length 1.
  return !text.empty() && DecodeCharacter(text, 0, c) > 1 && IsUnicodeLetter(c) &&
         LetterLength(text, 0) == text.size();
}

std::size_t LetterCount(std::string_view word) {
  if (IsAscii(word)) return word.size();
  std::size_t count = 0;
  for (std::size_t at = 0; at < word.size(); at += LetterLength(word, at)) ++count;
  return count;
}

// Lowercases first, then composes, so that "E" followed by U+0301 and a single É both become the
// one character é and compare equal.
std::string NormalisedWord(std::string_view word) {
  if (IsAscii(word) || !IsUtf8(word)) return Lowercase(word);
  std::string lowercase;
  lowercase.reserve(word.size());
  for (std::size_t at = 0; at < word.size();) {
    char32_t c;
    at += DecodeCharacter(word, at, c);
    AppendCharacter(lowercase,
                    static_cast<char32_t>(utf8proc_tolower(static_cast<utf8proc_int32_t>(c))));
  }
  utf8proc_uint8_t* composed = nullptr;
  const utf8proc_ssize_t length =
      utf8proc_map(Bytes(lowercase), static_cast<utf8proc_ssize_t>(lowercase.size()), &composed,
                   static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE));
  if (length < 0) return lowercase;  // only when memory runs out
  // utf8proc_map allocates the result with malloc, so it must go back through free, even if
  // building the string throws.
  const std::unique_ptr<utf8proc_uint8_t, decltype(&std::free)> owned(composed, &std::free);
  return std::string(reinterpret_cast<const char*>(composed), static_cast<std::size_t>(length));
}

char32_t BaseLetterOf(std::string_view letter) {
  if (letter.empty()) return 0;
  char32_t c;
  DecodeCharacter(letter, 0, c);
  if (c < 0x80) return static_cast<char32_t>(LowercaseOf(static_cast<char>(c)));
  utf8proc_int32_t parts[4];
  int boundary = 0;
  // Canonical decomposition puts the base character first: É gives E and U+0301, and lowercasing
  // parts[0] yields e. A letter without a decomposition, such as ø, comes back as itself.
  const utf8proc_ssize_t count =
      utf8proc_decompose_char(static_cast<utf8proc_int32_t>(c), parts, 4,
                              static_cast<utf8proc_option_t>(UTF8PROC_DECOMPOSE), &boundary);
  const utf8proc_int32_t base = count >= 1 ? parts[0] : static_cast<utf8proc_int32_t>(c);
  return static_cast<char32_t>(utf8proc_tolower(base));
}

// Accents do not matter, as the base letter decides: ü counts through u. Neither y nor ø does, and
// an empty `letter` gives base 0 and hence false.
bool HasVowelBase(std::string_view letter) {
  switch (BaseLetterOf(letter)) {
    case U'a':
    case U'e':
    case U'i':
    case U'o':
    case U'u':
      return true;
    default:
      return false;
  }
}

}  // namespace quorvel
