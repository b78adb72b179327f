// The one UTF-8 question that both the format detection of dictionary files
// and the text shown on a terminal ask: does a valid character of two or
// more bytes start here, and how long is it.
#pragma once

#include <cstddef>
#include <string_view>

namespace quorvel {

// The length (2 to 4) of the valid UTF-8 character of two or more bytes
// that `bytes` begins with, or 0 when it begins with none: no overlong form,
// no UTF-16 surrogate, nothing beyond U+10FFFF, no sequence cut short.
constexpr std::size_t Utf8SequenceLength(std::string_view bytes) {
  if (bytes.empty()) return 0;
  const auto at = [&bytes](std::size_t i) -> unsigned {
    return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0;
  };
  const unsigned lead = at(0);
  // The second byte's range, narrower after E0, ED, F0 and F4.
  unsigned low = 0x80, high = 0xBF;
  std::size_t length = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (at(1) < low || at(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if ((at(i) & 0xC0) != 0x80) return 0;
  }
  return length;
}

}  // namespace quorvel
