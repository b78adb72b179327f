// The one place where the engine reaches for processor-specific code: a few
// byte masks over 16 to 64 bytes, with SSE2 where the processor has it and
// plain C++ otherwise. QUORVEL_PORTABLE builds the plain C++ everywhere, so
// that CI tests it too. Each use here is kept only because a benchmark on
// the target machine showed it pays at least 1.5 times.
#pragma once

#include <cstdint>
#include <cstring>

#if defined(__SSE2__) && !defined(QUORVEL_PORTABLE)
#define QUORVEL_SSE2 1
#include <emmintrin.h>
#endif

namespace quorvel {

// Bit k set where bytes[k] == value, for the 64 bytes at `bytes`.
inline std::uint64_t EqualBytes64(const std::uint8_t* bytes, std::uint8_t value) {
  std::uint64_t found = 0;
#if defined(QUORVEL_SSE2)
  const __m128i spread = _mm_set1_epi8(static_cast<char>(value));
  for (int k = 0; k < 64; k += 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + k));
    const auto mask = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, spread)));
    found |= std::uint64_t{mask} << k;
  }
#else
  // Eight bytes at a time: those equal to `value` become zero, each zero
  // byte sets its top bit, and a multiplication gathers the 8 top bits.
  constexpr std::uint64_t kTop = 0x8080808080808080u;
  const std::uint64_t spread = value * std::uint64_t{0x0101010101010101u};
  for (int k = 0; k < 64; k += 8) {
    std::uint64_t x;
    std::memcpy(&x, bytes + k, 8);
    x ^= spread;
    const std::uint64_t zero = ~(((x & ~kTop) + ~kTop) | x) & kTop;
    found |= ((zero >> 7) * std::uint64_t{0x0102040810204080u}) >> 56 << k;
  }
#endif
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

}  // namespace quorvel
