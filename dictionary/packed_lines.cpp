#include "dictionary/packed_lines.h"

#include "platform/simd.h"
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && !defined(QUORVEL_PORTABLE)
#define QUORVEL_WIDE_LINE_SPLITTER 1
#include <immintrin.h>
#endif

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace quorvel {
namespace {

// The text is looked at 64 bytes at a time, with that many zero bytes (and
// one more, for the CR LF test) kept after its end so that the last look
// stays inside the buffer.
constexpr std::size_t kChunk = 64;
static_assert(kPackedLinesSpare == kChunk + 1);

// Bit i of `cr` (`lf`) is set where chunk[i] is CR (LF), for the 64 bytes
// at `chunk`.
// Inlined into each splitter, so the masks stay in registers.
[[gnu::always_inline]] inline void LineEndMasks(const char* chunk, std::uint64_t& cr,
                                                std::uint64_t& lf) {
#if defined(QUORVEL_SSE2)
  const __m128i crs = _mm_set1_epi8('\r');
  const __m128i lfs = _mm_set1_epi8('\n');
  cr = lf = 0;
  for (int i = 0; i < 4; ++i) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chunk + 16 * i));
    cr |= std::uint64_t(std::uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, crs)))) << (16 * i);
    lf |= std::uint64_t(std::uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, lfs)))) << (16 * i);
  }
#else
  cr = lf = 0;
  for (int i = 0; i < 64; ++i) {
    cr |= std::uint64_t(chunk[i] == '\r') << i;
    lf |= std::uint64_t(chunk[i] == '\n') << i;
  }
#endif
}

// The text's length: up to its first NUL. (An empty vector may have no
// storage at all, which memchr must not be given.)
std::size_t TextSize(const TFileBytes& bytes) {
  if (bytes.empty()) return 0;
  const void* nul = std::memchr(bytes.data(), '\0', bytes.size());
  return nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - bytes.data())
             : bytes.size();
}

// Entries are a few bytes long, so a byte-by-byte loop would spend its time
// on mispredicted branches at line ends. Instead the line ends of 64 bytes
// at a time become a bit mask, and each line moves down with one fixed
// 16-byte copy once the text has shrunk far enough behind the reading
// position that the copy cannot overwrite unread bytes.
TEntryList::TStarts SplitPortable(TFileBytes& bytes) {
  const std::size_t size = TextSize(bytes);
  bytes.resize(size);
  bytes.resize(size + kChunk + 1, '\0');  // neither CR nor LF
  char* data = bytes.data();

  // A line end is every CR and every LF that does not complete a CR LF.
  const auto separators = [data](std::size_t base, std::uint64_t& crCarry, std::uint64_t& crlf) {
    std::uint64_t cr, lf;
    LineEndMasks(data + base, cr, lf);
    const std::uint64_t separators = cr | (lf & ~((cr << 1) | crCarry));
    crCarry = cr >> 63;
    crlf = cr & ((lf >> 1) | (std::uint64_t(data[base + kChunk] == '\n') << 63));
    return separators;
  };
  const auto valid = [size](std::size_t base) {
    return size - base >= kChunk ? ~std::uint64_t(0) : (std::uint64_t(1) << (size - base)) - 1;
  };

  std::size_t lineEnds = 0;
  std::uint64_t crCarry = 0, crlf = 0;
  for (std::size_t base = 0; base < size; base += kChunk) {
    lineEnds +=
        static_cast<std::size_t>(std::popcount(separators(base, crCarry, crlf) & valid(base)));
  }

  // starts[k] is written ahead of knowing whether line k is empty, hence
  // one slot beyond the most entries there can be.
  TEntryList::TStarts starts(lineEnds + 3);
  starts[0] = 0;
  std::size_t k = 1;
  std::size_t out = 0;
  std::size_t lineStart = 0;
  const auto moveLine = [&](std::size_t end) {
    const std::size_t length = end - lineStart;
    if (length <= 16 && out + 16 <= end + 1) {
      char chunk[16];
      std::memcpy(chunk, data + lineStart, 16);
      std::memcpy(data + out, chunk, 16);
    } else {
      std::memmove(data + out, data + lineStart, length);
    }
    out += length;
    starts[k] = static_cast<std::uint32_t>(out);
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

#if defined(QUORVEL_WIDE_LINE_SPLITTER)

#define QUORVEL_WIDE_TARGET __attribute__((target("ssse3,popcnt,bmi,bmi2")))

// For each set of kept bytes among 8 (bit i: byte i is kept), the shuffle
// that moves them to the front in order; the rest of the 8 lanes are left
// over and overwritten by the next store.
constexpr std::array<std::uint64_t, 256> MakeCompactions() {
  std::array<std::uint64_t, 256> table{};
  for (unsigned mask = 0; mask < 256; ++mask) {
    std::uint64_t lanes = 0;
    unsigned out = 0;
    for (unsigned i = 0; i < 8; ++i) {
      if ((mask >> i) & 1) lanes |= std::uint64_t(i) << (8 * out++);
    }
    table[mask] = lanes;
  }
  return table;
}
constexpr std::array<std::uint64_t, 256> kCompactions = MakeCompactions();

// The same split with no loop per line over the bytes: each 16 bytes lose
// their CRs and LFs in one shuffle. As every CR and LF belongs to a line
// end and empty lines give no entry, the entries are the runs of other
// bytes; an entry starts at a kept byte that follows a dropped one (or the
// text's start), and lands after the kept bytes before it. The text only
// ever shrinks, so each store lands at or before the 16 bytes just loaded.
QUORVEL_WIDE_TARGET TEntryList::TStarts SplitWide(TFileBytes& bytes) {
  const std::size_t size = TextSize(bytes);
  bytes.resize(size);
  bytes.resize(size + kChunk + 1, '\0');  // neither CR nor LF
  char* data = bytes.data();

  const __m128i crs = _mm_set1_epi8('\r');
  const __m128i lfs = _mm_set1_epi8('\n');
  // Bit i set where byte i of the 16 in `block` is neither CR nor LF.
  const auto keptOf = [crs, lfs](__m128i block) {
    const __m128i ends = _mm_or_si128(_mm_cmpeq_epi8(block, crs), _mm_cmpeq_epi8(block, lfs));
    return std::uint64_t(std::uint32_t(_mm_movemask_epi8(ends)) ^ 0xFFFF);
  };
  const auto load = [data](std::size_t at) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
  };
  const auto valid = [size](std::size_t base) {
    return size - base >= kChunk ? ~std::uint64_t(0) : (std::uint64_t(1) << (size - base)) - 1;
  };
  // The kept bytes that start an entry, given whether the byte before the
  // 64 was kept (bit 0 of `keptBefore`; none at the text's start).
  const auto firsts = [](std::uint64_t kept, std::uint64_t keptBefore) {
    return kept & ~((kept << 1) | keptBefore);
  };

  std::size_t entries = 0;
  std::uint64_t keptBefore = 0;
  for (std::size_t base = 0; base < size; base += kChunk) {
    const std::uint64_t kept = (keptOf(load(base)) | keptOf(load(base + 16)) << 16 |
                                keptOf(load(base + 32)) << 32 | keptOf(load(base + 48)) << 48) &
                               valid(base);
    entries += static_cast<std::size_t>(__builtin_popcountll(firsts(kept, keptBefore)));
    keptBefore = kept >> 63;
  }

  TEntryList::TStarts starts(entries + 1);
  std::uint32_t* next = starts.data();
  std::size_t out = 0;
  keptBefore = 0;
  const __m128i highLanes = _mm_set_epi64x(0x0808080808080808, 0);
  for (std::size_t base = 0; base < size; base += kChunk) {
    const std::uint64_t inText = valid(base);
    const std::size_t chunkOut = out;
    std::uint64_t kept = 0;
    for (int i = 0; i < 4; ++i) {
      const __m128i block = load(base + 16 * i);
      const std::uint64_t blockKept = keptOf(block) & (inText >> (16 * i));
      kept |= blockKept << (16 * i);
      const unsigned low = blockKept & 0xFF;
      const unsigned high = (blockKept >> 8) & 0xFF;
      const __m128i lanes = _mm_add_epi8(_mm_set_epi64x(static_cast<long long>(kCompactions[high]),
                                                        static_cast<long long>(kCompactions[low])),
                                         highLanes);
      const __m128i packed = _mm_shuffle_epi8(block, lanes);
      _mm_storel_epi64(reinterpret_cast<__m128i*>(data + out), packed);
      out += static_cast<std::size_t>(__builtin_popcount(low));
      _mm_storel_epi64(reinterpret_cast<__m128i*>(data + out), _mm_unpackhi_epi64(packed, packed));
      out += static_cast<std::size_t>(__builtin_popcount(high));
    }
    for (std::uint64_t first = firsts(kept, keptBefore); first != 0; first &= first - 1) {
      const unsigned bit = static_cast<unsigned>(__builtin_ctzll(first));
      *next++ = static_cast<std::uint32_t>(
          chunkOut + static_cast<std::size_t>(__builtin_popcountll(_bzhi_u64(kept, bit))));
    }
    keptBefore = kept >> 63;
  }
  *next = static_cast<std::uint32_t>(out);
  bytes.resize(out);
  return starts;
}

#endif

}  // namespace

bool WideLineSplitterAvailable() {
#if defined(QUORVEL_WIDE_LINE_SPLITTER)
  static const bool available = __builtin_cpu_supports("ssse3") &&
                                __builtin_cpu_supports("popcnt") && __builtin_cpu_supports("bmi2");
  return available;
#else
  return false;
#endif
}

TEntryList::TStarts SplitPackedLines(TFileBytes& bytes, TLineSplitter splitter) {
#if defined(QUORVEL_WIDE_LINE_SPLITTER)
  if (splitter != TLineSplitter::Portable && WideLineSplitterAvailable()) return SplitWide(bytes);
#else
  (void)splitter;
#endif
  return SplitPortable(bytes);
}

}  // namespace quorvel
