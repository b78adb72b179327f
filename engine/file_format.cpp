#include "engine/file_format.h"

namespace quorvel {
namespace {

constexpr bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Whether `bytes` begins with a valid UTF-8 character of two to four bytes:
// no overlong form, no UTF-16 surrogate, nothing beyond U+10FFFF.
bool StartsWithMultiByteCharacter(std::string_view bytes) {
  if (bytes.empty()) return false;
  const auto at = [&bytes](std::size_t i) {
    return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0;
  };
  const unsigned char lead = at(0);
  // The second byte's range, narrower after E0, ED, F0 and F4.
  unsigned char low = 0x80, high = 0xBF;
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
    return false;
  }
  if (at(1) < low || at(1) > high) return false;
  for (std::size_t i = 2; i < length; ++i) {
    if (!IsContinuation(at(i))) return false;
  }
  return true;
}

}  // namespace

TFileFormat FileFormatOf(std::string_view bytes) {
  const std::size_t first = bytes.find_first_not_of('\r');
  if (first == std::string_view::npos) return TFileFormat::Plain;
  const std::string_view rest = bytes.substr(first);
  // After the CRs too: a packed file that began so would be saved back
  // without them, as a file that begins with the mark.
  if (rest.starts_with("\xFF\xFE") || rest.starts_with("\xFE\xFF")) return TFileFormat::Utf16;
  if (static_cast<unsigned char>(rest.front()) < 0x80) return TFileFormat::Plain;
  return StartsWithMultiByteCharacter(rest) ? TFileFormat::Plain : TFileFormat::Packed;
}

std::string Utf16Refusal(const std::string& fileName) {
  return fileName + " is UTF-16 text; save it as UTF-8 or ASCII";
}

std::size_t Utf8SignatureLength(std::string_view bytes) {
  return bytes.starts_with("\xEF\xBB\xBF") ? 3 : 0;
}

}  // namespace quorvel
