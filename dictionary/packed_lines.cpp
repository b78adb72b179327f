#include "dictionary/packed_lines.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "platform/simd.h"

namespace quorvel {
namespace {

// The text is looked at 64 bytes at a time, with that many zero bytes (and
// one more, for the CR LF test) kept after its end so that the last look
// stays inside the buffer.
constexpr std::size_t kChunk = 64;
static_assert(kPackedLinesSpare == kChunk + 1);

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
[[gnu::noinline, gnu::cold]] void MoveDown(char* to, const char* from, std::size_t length) {
  std::memmove(to, from, length);
}

}  // namespace

// Entries are a few bytes long, so a byte-by-byte loop would spend its time
// on mispredicted branches at line ends. Instead the line ends of 64 bytes
// at a time become a bit mask, and each line moves down with one fixed
// 16-byte copy once the text has shrunk far enough behind the reading
// position that the copy cannot overwrite unread bytes.
TEntryList::TStarts SplitPackedLines(TFileBytes& bytes) {
  const std::size_t size = TextSize(bytes);
  bytes.resize(size);
  bytes.resize(size + kChunk + 1, '\0');  // neither CR nor LF
  char* data = bytes.data();

  // A line end is every CR and every LF that does not complete a CR LF.
  const auto separators = [data](std::size_t base, std::uint64_t& crCarry, std::uint64_t& crlf) {
    const auto* chunk = reinterpret_cast<const std::uint8_t*>(data + base);
    const std::uint64_t cr = EqualBytes64(chunk, '\r');
    const std::uint64_t lf = EqualBytes64(chunk, '\n');
    const std::uint64_t separators = cr | (lf & ~((cr << 1) | crCarry));
    crCarry = cr >> 63;
    crlf = cr & ((lf >> 1) | (std::uint64_t(data[base + kChunk] == '\n') << 63));
    return separators;
  };
  const auto valid = [size](std::size_t base) {
    return size - base >= kChunk ? ~std::uint64_t(0) : (std::uint64_t(1) << (size - base)) - 1;
  };

  // The baseline x86-64 has no popcount instruction, and the library
  // call it gets instead costs more than these few steps.
  const auto countBits = [](std::uint64_t x) {
    x -= (x >> 1) & 0x5555555555555555u;
    x = (x & 0x3333333333333333u) + ((x >> 2) & 0x3333333333333333u);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
    return static_cast<std::size_t>((x * 0x0101010101010101u) >> 56);
  };
  std::size_t lineEnds = 0;
  std::uint64_t crCarry = 0, crlf = 0;
  for (std::size_t base = 0; base < size; base += kChunk) {
    lineEnds += countBits(separators(base, crCarry, crlf) & valid(base));
  }

  // starts[k] is written ahead of knowing whether line k is empty, hence
  // one slot beyond the most entries there can be.
  TEntryList::TStarts starts(lineEnds + 3);
  starts[0] = 0;
  // A pointer of its own: the stores into the text could otherwise be
  // taken to change the vector's, which would then be read for every line.
  std::uint32_t* const lineStarts = starts.data();
  std::size_t k = 1;
  std::size_t out = 0;
  std::size_t lineStart = 0;
  const auto moveLine = [&](std::size_t end) {
    const std::size_t length = end - lineStart;
    if (length <= 16 && out + 16 <= end + 1) [[likely]] {
      char chunk[16];
      std::memcpy(chunk, data + lineStart, 16);
      std::memcpy(data + out, chunk, 16);
    } else {
      MoveDown(data + out, data + lineStart, length);
    }
    out += length;
    lineStarts[k] = static_cast<std::uint32_t>(out);
    k += length != 0;
  };
  crCarry = 0;
  for (std::size_t base = 0; base < size; base += kChunk) {
    std::uint64_t ends = separators(base, crCarry, crlf) & valid(base);
    while (ends) {
      const unsigned bit = static_cast<unsigned>(std::countr_zero(ends));
      ends &= ends - 1;
      moveLine(base + bit);
      lineStart = base + bit + 1 + ((crlf >> bit) & 1);
    }
  }
  if (lineStart < size) moveLine(size);
  starts.resize(k);
  bytes.resize(out);
  return starts;
}
}  // namespace quorvel
