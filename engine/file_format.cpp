#include "engine/file_format.h"

#include <algorithm>

#include "platform/utf8.h"

namespace quorvel {
namespace {

// How much of a file's start the patterns of UTF-16 and UTF-32 without a
// byte-order mark are looked for in.
constexpr std::size_t kWideSample = 128;

// Whether the first `sample` bytes of `bytes` (a multiple of `unit`) have a
// NUL at every place of a unit but `kept`, and some byte at `kept` that is not.
bool HasWidePattern(std::string_view bytes, std::size_t sample, std::size_t unit,
                    std::size_t kept) {
  if (sample < unit) return false;
  bool text = false;
  for (std::size_t i = 0; i < sample; ++i) {
    if (i % unit == kept) {
      text = text || bytes[i] != '\0';
    } else if (bytes[i] != '\0') {
      return false;
    }
  }
  return text;
}

// UTF-16 or UTF-32 by the pattern of Latin text without a mark, else Plain.
TFileFormat WideFormatWithoutMark(std::string_view bytes) {
  const std::size_t sample = std::min(bytes.size(), kWideSample);
  const std::size_t quads = sample / 4 * 4;
  if (HasWidePattern(bytes, quads, 4, 0) || HasWidePattern(bytes, quads, 4, 3)) {
    return TFileFormat::Utf32;
  }
  const std::size_t pairs = sample / 2 * 2;
  if (HasWidePattern(bytes, pairs, 2, 0) || HasWidePattern(bytes, pairs, 2, 1)) {
    return TFileFormat::Utf16;
  }
  return TFileFormat::Plain;
}

// Whether the lines of `text` (a file's text from its first line on, up to
// its first NUL) that follow the first and are not empty, up to
// kPackedLinesLookedAt - 1 of them, each begin with a byte of 0x80 or above.
bool FollowingLinesLookPacked(std::string_view text) {
  std::size_t at = text.find_first_of("\r\n");
  for (std::size_t lines = 1; lines < kPackedLinesLookedAt && at != std::string_view::npos;) {
    at = text.find_first_not_of("\r\n", at);
    if (at == std::string_view::npos) break;
    if (static_cast<unsigned char>(text[at]) < 0x80) return false;
    ++lines;
    at = text.find_first_of("\r\n", at);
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
  if (rest.starts_with(std::string_view("\xFF\xFE\0\0", 4)) ||
      rest.starts_with(std::string_view("\0\0\xFE\xFF", 4))) {
    return TFileFormat::Utf32;
  }
  if (rest.starts_with("\xFF\xFE") || rest.starts_with("\xFE\xFF")) return TFileFormat::Utf16;
  if (const TFileFormat wide = WideFormatWithoutMark(bytes); wide != TFileFormat::Plain) {
    return wide;
  }
  if (static_cast<unsigned char>(rest.front()) < 0x80 || Utf8SequenceLength(rest) > 0) {
    return TFileFormat::Plain;
  }
  // A single byte says little: a Latin-1 or CP1252 list may begin with an
  // accented word, but its next lines will not all do so.
  const std::string_view text = rest.substr(0, rest.find('\0'));
  return FollowingLinesLookPacked(text) ? TFileFormat::Packed : TFileFormat::Plain;
}

std::string RefusalText(TFileFormat format, const std::string& fileName) {
  const char* const name = format == TFileFormat::Utf32 ? "UTF-32" : "UTF-16";
  return fileName + " is " + name + " text; save it as UTF-8 or ASCII";
}

std::size_t Utf8SignatureLength(std::string_view bytes) {
  return bytes.starts_with("\xEF\xBB\xBF") ? 3 : 0;
}

}  // namespace quorvel
