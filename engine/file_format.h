// Which of the dictionary formats a file's bytes hold, decided by how the
// file begins.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quorvel {

enum class TFileFormat { Plain, Packed, Utf16, Utf32 };

// How many lines, the first included, must begin with a byte of 0x80 or
// above for a file to be packed.
inline constexpr std::size_t kPackedLinesLookedAt = 64;

// The format of a dictionary file whose bytes are `bytes`.
//
// Utf32 and Utf16: text that the loader refuses. Either the file begins with
// a byte-order mark (FF FE 00 00 or 00 00 FE FF for UTF-32, FF FE or FE FF
// for UTF-16; CRs before it are passed over), or its first 128 bytes hold
// the pattern of Latin text in that form without a mark: every other byte
// NUL for UTF-16, three NULs of each four for UTF-32, the other bytes not
// all NUL.
//
// Packed: the file begins (after any CRs) with a byte of 0x80 or above that
// does not start a valid UTF-8 character of two or more bytes, and each of
// the next kPackedLinesLookedAt - 1 lines that are not empty, as the packed
// loader splits lines (CR LF, CR or LF ends one; NUL ends the text), begins
// with a byte of 0x80 or above too; in a shorter file, every line that is not
// empty does. Every packed file this system writes is packed by this rule:
// each line begins with its flag byte, and the first entry, packed against
// no word, has a shared count of 0 (0x80, 0x90, ... 0xF0) followed by a
// letter or a line end, never by a UTF-8 continuation byte.
//
// Plain: everything else, so that a Latin-1 or CP1252 list whose first word
// begins with an accented letter, a UTF-8 byte-order mark or an accented
// UTF-8 first letter is read as the text it is.
TFileFormat FileFormatOf(std::string_view bytes);

// Whether the loader refuses files of `format` (UTF-16 and UTF-32).
constexpr bool IsRefusedFormat(TFileFormat format) {
  return format == TFileFormat::Utf16 || format == TFileFormat::Utf32;
}

// The text that refuses `fileName` for its `format` (one IsRefusedFormat
// holds for), such as "words.txt is UTF-16 text; save it as UTF-8 or ASCII".
std::string RefusalText(TFileFormat format, const std::string& fileName);

// The length of the UTF-8 byte-order mark (EF BB BF) that `bytes` begins
// with: 3, or 0 when it has none.
std::size_t Utf8SignatureLength(std::string_view bytes);

}  // namespace quorvel
