// The lines of a packed dictionary file: splitting them into entries, and
// walking them where they lie in the buffer that was read.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/entry_list.h"
#include "platform/bits.h"
#include "platform/files.h"
#include "platform/simd.h"

namespace quorvel {

// CR LF, CR or LF ends a line and NUL ends the text. Empty lines carry no
// flag byte and hence no entry; they are skipped.
inline constexpr std::size_t kPackedLinesSpare = 65;

// Cuts `bytes` at its first NUL and appends kPackedLinesSpare zero bytes
// (neither CR nor LF), which the walks below read past the text's end.
// Returns the text's size. With room for that many more bytes in `bytes`,
// nothing is reallocated.
std::size_t PadPackedText(TFileBytes& bytes);

// Drops the line ends in place, so entry i is bytes[starts[i], starts[i + 1]),
// shrinks `bytes` to the entries and returns the starts.
TEntryList::TStarts SplitPackedLines(TFileBytes& bytes);

namespace packed_lines {

// The text is looked at 64 bytes at a time.
inline constexpr std::size_t kChunk = 64;
static_assert(kPackedLinesSpare == kChunk + 1);

// The line ends of a padded text, 64 bytes at a time: every CR and every LF
// that does not complete a CR LF.
class TLineEnds {
 public:
  TLineEnds(const char* data, std::size_t size) : data_(data), size_(size) {}

  // The line ends among the 64 bytes from `base`, one bit each; the chunks
  // must come in order, from 0. Afterwards crlf() marks those that are the
  // CR of a CR LF.
  std::uint64_t At(std::size_t base) {
    const auto* chunk = reinterpret_cast<const std::uint8_t*>(data_ + base);
    const std::uint64_t cr = EqualBytes64(chunk, '\r');
    const std::uint64_t lf = EqualBytes64(chunk, '\n');
    const std::uint64_t separators = cr | (lf & ~((cr << 1) | crCarry_));
    crCarry_ = cr >> 63;
    crlf_ = cr & ((lf >> 1) | (std::uint64_t(data_[base + kChunk] == '\n') << 63));
    const std::uint64_t valid =
        size_ - base >= kChunk ? ~std::uint64_t(0) : (std::uint64_t(1) << (size_ - base)) - 1;
    return separators & valid;
  }
  std::uint64_t crlf() const { return crlf_; }

 private:
  const char* data_;
  std::size_t size_;
  std::uint64_t crCarry_ = 0, crlf_ = 0;
};

}  // namespace packed_lines

// Calls line(begin, end) for the lines of the padded text data[0, size) from
// `from`, the start of a line, that are not empty, in order, until it
// returns false: their bytes are data[begin, end), line end excluded.
// Returns false when `line` did.
template <typename TLine>
bool WalkPackedLines(const char* data, std::size_t from, std::size_t size, TLine&& line) {
  const char* text = data + from;
  const std::size_t length = size - from;
  packed_lines::TLineEnds lineEnds(text, length);
  std::size_t lineStart = 0;
  for (std::size_t base = 0; base < length; base += packed_lines::kChunk) {
    std::uint64_t ends = lineEnds.At(base);
    while (ends) {
      const std::size_t end = base + static_cast<unsigned>(std::countr_zero(ends));
      ends &= ends - 1;
      if (end != lineStart && !line(from + lineStart, from + end)) return false;
      lineStart = end + 1 + ((lineEnds.crlf() >> (end - base)) & 1);
    }
  }
  return lineStart >= length || line(from + lineStart, size);
}

// The start of the first line at or after `from` whose flag byte shares
// nothing (its low 4 bits 0), or `size` when there is none. From such a
// line on, the words unpack without the ones before them. A line starts
// after a CR or an LF; the CR of a CR LF is followed by LF, which is no such
// flag byte.
inline std::size_t NextFreshLine(const char* data, std::size_t from, std::size_t size) {
  for (std::size_t at = std::max<std::size_t>(from, 1); at < size; at += 8) {
    std::uint64_t here, before;
    std::memcpy(&here, data + at, 8);
    std::memcpy(&before, data + at - 1, 8);
    const std::uint64_t fresh = ZeroBytes64(here & (0x0F * kOnes64));
    const std::uint64_t afterEnd =
        ZeroBytes64(before ^ ('\n' * kOnes64)) | ZeroBytes64(before ^ ('\r' * kOnes64));
    if (const std::uint64_t found = fresh & afterEnd) {
      return std::min(size, at + static_cast<std::size_t>(std::countr_zero(found)) / 8);
    }
  }
  return size;
}

}  // namespace quorvel
