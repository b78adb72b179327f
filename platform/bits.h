// Bit tricks that the engine's tight loops share, beside the
// processor-specific code of simd.h: bytes of a 64-bit word looked at all at
// once (SWAR), byte swaps, 128-bit arithmetic and the compiler attributes
// that keep a hot step inline or a rare one out of the way. GCC and clang
// alone build Quorvel; each builtin here has their meaning.
#pragma once

#include <cstdint>

// On a lambda, after its parameters: always inlined where it is called.
#define QUORVEL_ALWAYS_INLINE __attribute__((always_inline))
// On a function that runs rarely: kept out of line and out of the hot path.
#define QUORVEL_COLD [[gnu::noinline, gnu::cold]]

namespace quorvel {

// Bit 7 of every byte.
inline constexpr std::uint64_t kTopBits64 = 0x8080808080808080u;
// Bit 0 of every byte: `byte * kOnes64` copies a byte into all eight.
inline constexpr std::uint64_t kOnes64 = 0x0101010101010101u;

// Bit 7 of each byte set where that byte of x is not zero, and no other bit.
// Exact for every byte (no borrow runs from one byte into the next).
inline constexpr std::uint64_t NonzeroBytes64(std::uint64_t x) {
  return (((x & ~kTopBits64) + ~kTopBits64) | x) & kTopBits64;
}

// Bit 7 of each byte set where that byte of x is zero, and no other bit.
inline constexpr std::uint64_t ZeroBytes64(std::uint64_t x) {
  return ~NonzeroBytes64(x) & kTopBits64;
}

// The bytes of x in the opposite order.
inline constexpr std::uint64_t ByteSwap64(std::uint64_t x) { return __builtin_bswap64(x); }
inline constexpr std::uint32_t ByteSwap32(std::uint32_t x) { return __builtin_bswap32(x); }

// An unsigned 128-bit integer, for counts that outgrow 64 bits.
__extension__ typedef unsigned __int128 TUint128;

}  // namespace quorvel
