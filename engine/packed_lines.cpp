#include "engine/packed_lines.h"

#include <cstdint>
#include <cstring>

#include "platform/simd.h"

namespace quorvel {
namespace {

using packed_lines::kChunk;
using packed_lines::TLineEnds;

// The text's length: up to its first NUL. (An empty vector may have no
// storage at all, which memchr must not be given.)
std::size_t TextSize(const TFileBytes& bytes) {
  if (bytes.empty()) return 0;
  const void* nul = std::memchr(bytes.data(), '\0', bytes.size());
  return nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - bytes.data())
             : bytes.size();
}

// Out of line, so that the registers of the loop around it are not given
// up to a call that long lines alone need.
QUORVEL_COLD void MoveDown(char* to, const char* from, std::size_t length) {
  std::memmove(to, from, length);
}

// How many line ends the whole text holds.
std::size_t CountLineEnds(const char* data, std::size_t size) {
  TLineEnds ends(data, size);
  std::size_t count = 0;
  for (std::size_t base = 0; base < size; base += kChunk) count += CountBits64(ends.At(base));
  return count;
}

}  // namespace

std::size_t PadPackedText(TFileBytes& bytes) {
  const std::size_t size = TextSize(bytes);
  bytes.resize(size);
  bytes.resize(size + kPackedLinesSpare, '\0');
  return size;
}

// Entries are a few bytes long, so a byte-by-byte loop would spend its time
// on mispredicted branches at line ends. Instead WalkPackedLines finds the
// line ends of 64 bytes at a time as a bit mask, and each line moves down
// with one fixed 16-byte copy once the text has shrunk far enough behind the
// reading position that the copy cannot overwrite unread bytes.
TEntryList::TStarts SplitPackedLines(TFileBytes& bytes) {
  const std::size_t size = PadPackedText(bytes);
  char* data = bytes.data();

  TEntryList::TStarts starts(CountLineEnds(data, size) + 2);
  starts[0] = 0;
  // A pointer of its own: the stores into the text could otherwise be
  // taken to change the vector's, which would then be read for every line.
  std::uint32_t* const lineStarts = starts.data();
  std::size_t k = 1;
  std::size_t out = 0;
  WalkPackedLines(data, 0, size, [&](std::size_t begin, std::size_t end) QUORVEL_ALWAYS_INLINE {
    const std::size_t length = end - begin;
    if (length <= 16 && out + 16 <= end + 1) [[likely]] {
      char chunk[16];
      std::memcpy(chunk, data + begin, 16);
      std::memcpy(data + out, chunk, 16);
    } else {
      MoveDown(data + out, data + begin, length);
    }
    out += length;
    lineStarts[k++] = static_cast<std::uint32_t>(out);
    return true;
  });
  starts.resize(k);
  bytes.resize(out);
  return starts;
}
}  // namespace quorvel
