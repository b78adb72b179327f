// The one place where the engine reaches for processor-specific code: a few
// byte masks over 64 bytes, with SSE2 where the processor has it and plain
// C++ otherwise, each variant beside the other. QUORVEL_PORTABLE builds the
// plain C++ everywhere, so that CI tests it too. An SSE2 variant is kept
// only where a benchmark on the target machine showed it pays at least 1.5
// times over the plain one; the figures stand beside each.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/bits.h"

#if defined(__SSE2__) && !defined(QUORVEL_PORTABLE)
#define QUORVEL_SSE2 1
#include <emmintrin.h>
#endif

namespace quorvel {

// Bit k set where bytes[k] == value, for the 64 bytes at `bytes`. Plain C++
// alone: SSE2 here made `quorvel-cli variants lick` only 1.26 to 1.35 times
// faster as a whole process, and the engine table's searches 1.1 to 1.2.
//
// Eight bytes at a time: those equal to `value` become zero, each zero byte
// sets its top bit, and a multiplication gathers the 8 top bits.
inline std::uint64_t EqualBytes64(const std::uint8_t* bytes, std::uint8_t value) {
  const std::uint64_t spread = value * kOnes64;
  std::uint64_t found = 0;
  for (int k = 0; k < 64; k += 8) {
    std::uint64_t x;
    std::memcpy(&x, bytes + k, 8);
    const std::uint64_t zero = ZeroBytes64(x ^ spread);
    found |= GatherTopBits64(zero) << k;
  }
  return found;
}

// Bit k set where low <= bytes[k] <= high, for the 64 bytes at `bytes`.
inline std::uint64_t BytesInRange64(const std::uint8_t* bytes, std::uint8_t low,
                                    std::uint8_t high) {
  std::uint64_t found = 0;
  for (int k = 0; k < 64; ++k) {
    found |= std::uint64_t{static_cast<std::uint8_t>(bytes[k] - low) <= high - low} << k;
  }
  return found;
}

// The bits set in x. The baseline x86-64 has no popcount instruction, and
// the library call it gets instead costs more than these few steps.
inline std::size_t CountBits64(std::uint64_t x) {
  x -= (x >> 1) & 0x5555555555555555u;
  x = (x & 0x3333333333333333u) + ((x >> 2) & 0x3333333333333333u);
  x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
  return static_cast<std::size_t>((x * kOnes64) >> 56);
}

// What the 64 bytes at `bytes` hold, one bit a byte: the letters A to Z and
// a to z, CR, LF, Ctrl-Z and the bytes of 0x80 or above.
struct TByteClasses64 {
  std::uint64_t letters = 0, cr = 0, lf = 0, ctrlZ = 0, high = 0;
};

inline constexpr char kCtrlZ = '\x1A';

// With SSE2 `quorvel-cli pack` of the plain word list runs 1.45 to 1.57
// times as fast as a whole process, both this and LowercaseLetters64 being
// its part.
inline TByteClasses64 ClassifyBytes64(const char* bytes) {
  TByteClasses64 classes;
#if defined(QUORVEL_SSE2)
  const __m128i caseBit = _mm_set1_epi8(0x20);
  const __m128i a = _mm_set1_epi8('a');
  const __m128i lastOffset = _mm_set1_epi8(25);
  for (int i = 0; i < 4; ++i) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * i));
    const __m128i offset = _mm_sub_epi8(_mm_or_si128(block, caseBit), a);
    const __m128i letter = _mm_cmpeq_epi8(_mm_min_epu8(offset, lastOffset), offset);
    const auto bits = [i](__m128i match) {
      return std::uint64_t(std::uint32_t(_mm_movemask_epi8(match))) << (16 * i);
    };
    classes.letters |= bits(letter);
    classes.cr |= bits(_mm_cmpeq_epi8(block, _mm_set1_epi8('\r')));
    classes.lf |= bits(_mm_cmpeq_epi8(block, _mm_set1_epi8('\n')));
    classes.ctrlZ |= bits(_mm_cmpeq_epi8(block, _mm_set1_epi8(kCtrlZ)));
    classes.high |= bits(block);
  }
#else
  for (int i = 0; i < 64; ++i) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    // Setting bit 0x20 lowercases A to Z and leaves a to z; for any other
    // byte the result is not a lowercase letter.
    const unsigned char lower = c | 0x20;
    classes.letters |= std::uint64_t(lower >= 'a' && lower <= 'z') << i;
    classes.cr |= std::uint64_t(c == '\r') << i;
    classes.lf |= std::uint64_t(c == '\n') << i;
    classes.ctrlZ |= std::uint64_t(c == kCtrlZ) << i;
    classes.high |= std::uint64_t(c >= 0x80) << i;
  }
#endif
  return classes;
}

// Lowercases the letters among the 64 bytes at `bytes`, which `letters`
// marks as ClassifyBytes64 does.
inline void LowercaseLetters64(char* bytes, std::uint64_t letters) {
#if defined(QUORVEL_SSE2)
  (void)letters;
  const __m128i caseBit = _mm_set1_epi8(0x20);
  const __m128i a = _mm_set1_epi8('a');
  const __m128i lastOffset = _mm_set1_epi8(25);
  for (int i = 0; i < 4; ++i) {
    __m128i* at = reinterpret_cast<__m128i*>(bytes + 16 * i);
    const __m128i block = _mm_loadu_si128(at);
    const __m128i offset = _mm_sub_epi8(_mm_or_si128(block, caseBit), a);
    const __m128i letter = _mm_cmpeq_epi8(_mm_min_epu8(offset, lastOffset), offset);
    _mm_storeu_si128(at, _mm_or_si128(block, _mm_and_si128(letter, caseBit)));
  }
#else
  for (int i = 0; i < 64; ++i) {
    if ((letters >> i) & 1) bytes[i] = static_cast<char>(bytes[i] | 0x20);
  }
#endif
}

// Whether some byte of 0x80 or above in data[0, size) is not the first of
// its line (a line starts after CR or LF, and at data[0]): a packed text's
// flag bytes are each first on a line, and a byte beyond ASCII elsewhere
// lies in a word. 64 bytes must be readable from every multiple of 64 below
// `size`. With SSE2, 64 bytes a step: on Full.Dic's 1.3 MB 0.14 ms against
// 0.46 ms for the plain 8 bytes a step (3.3 times as fast).
inline bool HighBytesPastLineStarts(const char* data, std::size_t size) {
#if defined(QUORVEL_SSE2)
  std::uint64_t lineStart = 1;
  for (std::size_t at = 0; at < size; at += 64) {
    std::uint64_t high = 0, ends = 0;
    for (int i = 0; i < 4; ++i) {
      const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at + 16 * i));
      const auto bits = [i](int mask) { return std::uint64_t(std::uint32_t(mask)) << (16 * i); };
      high |= bits(_mm_movemask_epi8(block));
      ends |= bits(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(block, _mm_set1_epi8('\r')),
                                                  _mm_cmpeq_epi8(block, _mm_set1_epi8('\n')))));
    }
    std::uint64_t inWords = high & ~((ends << 1) | lineStart);
    if (size - at < 64) inWords &= (std::uint64_t{1} << (size - at)) - 1;
    if (inWords != 0) return true;
    lineStart = ends >> 63;
  }
  return false;
#else
  // Bit 7 of each byte: set where the byte is 0x80 or above, and where it
  // is a line end.
  std::uint64_t lineStart = 0x80;
  std::size_t at = 0;
  for (; at + 8 <= size; at += 8) {
    std::uint64_t x;
    std::memcpy(&x, data + at, 8);
    const std::uint64_t ends =
        ZeroBytes64(x ^ (kOnes64 * '\n')) | ZeroBytes64(x ^ (kOnes64 * '\r'));
    if ((x & kTopBits64 & ~((ends << 8) | lineStart)) != 0) return true;
    lineStart = ends >> 56;
  }
  for (; at < size; ++at) {
    const auto c = static_cast<unsigned char>(data[at]);
    if (c >= 0x80 && lineStart == 0) return true;
    lineStart = (c == '\n' || c == '\r') ? 0x80 : 0;
  }
  return false;
#endif
}

}  // namespace quorvel
