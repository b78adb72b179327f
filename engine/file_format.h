// Which of the dictionary formats a file's bytes hold, decided by how the
// file begins.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quorvel {

enum class TFileFormat { Plain, Packed, Utf16 };

// The format of a dictionary file that begins with `bytes` (at most its first
// few bytes are looked at). CRs before the first other byte are passed over.
// Packed: that byte has bit 7 set and does not start a valid UTF-8 character
// of two or more bytes. The first entry of a packed file is packed against
// no word, so this system writes its flag byte with a shared count of 0
// (0x80, 0x90, ... 0xF0) and follows it with the word's first letter or a
// line end, never with a UTF-8 continuation byte (0x80-0xBF): every packed
// file it writes stays packed by this rule. Utf16: the file begins (after the
// CRs) with FF FE or FE FF, the byte-order marks of UTF-16, which the loader
// refuses. Plain:
// everything else, a UTF-8 byte-order mark or an accented first letter
// included.
TFileFormat FileFormatOf(std::string_view bytes);

// The text that refuses `fileName` as UTF-16.
std::string Utf16Refusal(const std::string& fileName);

// The length of the UTF-8 byte-order mark (EF BB BF) that `bytes` begins
// with: 3, or 0 when it has none.
std::size_t Utf8SignatureLength(std::string_view bytes);

}  // namespace quorvel
