// Letter counts packed for the phrase searches, which test millions of times
// whether a word fits the letters left.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

#include "engine/letters.h"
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
  // The lanes of 32 counts, a at 0 to z at 25 (and the rest 0).
  static TLanes OfBytes(const std::array<std::uint8_t, 32>& counts) {
    TLanes lanes;
    std::memcpy(lanes.lane, counts.data(), sizeof lanes.lane);
    if constexpr (std::endian::native == std::endian::big) {
      for (std::uint64_t& lane : lanes.lane) lane = ByteSwap64(lane);
    }
    return lanes;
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

// Letters to take words from, for telling quickly which words they make:
// a word's letters are counted only until one runs over, which for most
// words of a dictionary comes within their first few letters.
class TLetterBudget {
 public:
  explicit TLetterBudget(const TLetterCounts& letters) {
    for (int c = 0; c < 256; ++c) {
      const int letter = LetterNumber(static_cast<char>(c));
      slots_[static_cast<std::size_t>(c)] =
          static_cast<std::uint8_t>(letter < 0 ? kNoLetter : letter);
    }
    for (std::size_t i = 0; i < letters.count.size(); ++i) room_[i] = letters.count[i];
  }
  // The letters of `word` when these hold them all, each at least as often;
  // nothing when the word holds some letter more often, a byte that is no
  // letter a to z, or no byte at all.
  std::optional<TLanes> Within(std::string_view word) const {
    std::array<std::uint8_t, 32> used{};
    for (const char c : word) {
      const std::uint8_t slot = slots_[static_cast<unsigned char>(c)];
      if (used[slot] == room_[slot]) return std::nullopt;
      ++used[slot];
    }
    if (word.empty()) return std::nullopt;
    return TLanes::OfBytes(used);
  }

 private:
  // The slot of every byte that is no letter: it has no room.
  static constexpr std::uint8_t kNoLetter = kLetters;
  std::array<std::uint8_t, 256> slots_{};  // a letter's number, or kNoLetter
  std::array<std::uint8_t, 32> room_{};
};

}  // namespace quorvel
