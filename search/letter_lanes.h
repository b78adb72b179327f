// Letter counts packed for the phrase searches, which test millions of times
// whether a word fits the letters left.
#pragma once

#include <cstdint>

#include "platform/bits.h"
#include "search/letter_counts.h"

namespace quorvel {

// Letter counts of at most 127 each, one byte per letter in four words, so
// that a test of whether a word fits the letters left takes four
// subtractions: each byte of the letters left gets its top bit set, and
// after subtracting the word's counts a byte has lost it exactly where the
// word holds more of that letter.
struct TLanes {
  std::uint64_t lane[4] = {};

  TLanes() = default;
  explicit TLanes(const TLetterCounts& counts) {
    for (std::size_t i = 0; i < counts.count.size(); ++i) {
      lane[i / 8] |= std::uint64_t{counts.count[i]} << (8 * (i % 8));
    }
  }
  unsigned Count(int letter) const { return (lane[letter / 8] >> (8 * (letter % 8))) & 0xFF; }
  bool Fits(const TLanes& word) const {
    std::uint64_t tops = kTopBits64;
    for (int i = 0; i < 4; ++i) tops &= (lane[i] | kTopBits64) - word.lane[i];
    return tops == kTopBits64;
  }
  // Requires Fits(word).
  TLanes Minus(const TLanes& word) const {
    TLanes left = *this;
    for (int i = 0; i < 4; ++i) left.lane[i] -= word.lane[i];
    return left;
  }
  bool Empty() const { return (lane[0] | lane[1] | lane[2] | lane[3]) == 0; }
  // The letters whose count is not 0, a at bit 0.
  std::uint32_t Mask() const {
    std::uint32_t mask = 0;
    for (int i = 0; i < 4; ++i) {
      mask |= static_cast<std::uint32_t>(GatherTopBits64(NonzeroBytes64(lane[i]))) << (8 * i);
    }
    return mask;
  }
};

}  // namespace quorvel
