// The lines of a packed dictionary file: splitting them into entries, and
// walking them where they lie in the buffer that was read.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#include "dictionary/entry_list.h"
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

// Calls line(begin, end) for every line of the padded text data[0, size)
// that is not empty, in order: its bytes are data[begin, end), line end
// excluded.
template <typename TLine>
void ForEachPackedLine(const char* data, std::size_t size, TLine&& line) {
  packed_lines::TLineEnds lineEnds(data, size);
  std::size_t lineStart = 0;
  for (std::size_t base = 0; base < size; base += packed_lines::kChunk) {
    std::uint64_t ends = lineEnds.At(base);
    while (ends) {
      const std::size_t end = base + static_cast<unsigned>(std::countr_zero(ends));
      ends &= ends - 1;
      if (end != lineStart) line(lineStart, end);
      lineStart = end + 1 + ((lineEnds.crlf() >> (end - base)) & 1);
    }
  }
  if (lineStart < size) line(lineStart, size);
}

}  // namespace quorvel
