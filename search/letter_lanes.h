// Letter counts packed for the phrase searches, which test millions of times
// whether a word fits the letters left.
#pragma once

#include <cstdint>

#include "search/letter_counts.h"

namespace quorvel {

// Letter counts of at most 127 each, one byte per letter in four words, so
// that a test of whether a word fits the letters left takes four
// subtractions: each byte of the letters left gets its top bit set, and
// after subtracting the word's counts a byte has lost it exactly where the
// word holds more of that letter.
struct TLanes {
  std::uint64_t lane[4] = {};

  static constexpr std::uint64_t kTops = 0x8080808080808080u;

  TLanes() = default;
  explicit TLanes(const TLetterCounts& counts) {
    for (std::size_t i = 0; i < counts.count.size(); ++i) {
      lane[i / 8] |= std::uint64_t{counts.count[i]} << (8 * (i % 8));
    }
  }
  unsigned Count(int letter) const { return (lane[letter / 8] >> (8 * (letter % 8))) & 0xFF; }
  bool Fits(const TLanes& word) const {
    std::uint64_t tops = kTops;
    for (int i = 0; i < 4; ++i) tops &= (lane[i] | kTops) - word.lane[i];
    return tops == kTops;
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
    constexpr std::uint64_t kLows = 0x7F7F7F7F7F7F7F7Fu;
    std::uint32_t mask = 0;
    for (int i = 0; i < 4; ++i) {
      // The top bit of each byte that is not 0, then those 8 bits gathered.
      const std::uint64_t tops = (((lane[i] & kLows) + kLows) | lane[i]) & kTops;
      mask |= static_cast<std::uint32_t>(((tops >> 7) * 0x0102040810204080u) >> 56) << (8 * i);
    }
    return mask;
  }
};

}  // namespace quorvel
