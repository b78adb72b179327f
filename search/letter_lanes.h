// Letter counts packed for the phrase searches, which test millions of times
// whether a word fits the letters left, and the alphabet that gives each of
// a phrase's letters its lane.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/letters.h"
#include "platform/bits.h"
#include "search/letter_counts.h"
#include "search/word_letters.h"

namespace quorvel {

// The lanes of TLanes: the most different letters a phrase search counts.
inline constexpr std::size_t kLanes = 32;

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
  // The letters counted, repeats included.
  std::size_t Total() const {
    std::size_t total = 0;
    for (int i = 0; i < 4; ++i) {
      // Adds the eight bytes into the top one; no sum reaches 256.
      total += static_cast<std::size_t>((lane[i] * 0x0101010101010101u) >> 56);
    }
    return total;
  }
  // Adds one of lane `letter`; no lane may reach 128.
  void Add(std::size_t letter) { lane[letter / 8] += std::uint64_t{1} << (8 * (letter % 8)); }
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
  // The same for letters a to z in lanes 0 to 25.
  explicit TLetterBudget(const TLanes& letters) : TLetterBudget(TLetterCounts{}) {
    for (int i = 0; i < kLetters; ++i) {
      room_[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(letters.Count(i));
    }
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

// The letters a phrase search counts, each in a lane of TLanes: those of
// the phrase, since no word that holds another can be used. When they are
// a to z alone and letters do not fold, letter c is in lane c - 'a', and
// words are read byte by byte, as fast as a to z allow. Otherwise each
// different letter key (word_letters.h) of the phrase has a lane, in the
// order of the keys, so that a to z come first; words are cut into letters.
class TLaneAlphabet {
 public:
  // The alphabet of the letters of `phrase`: a to z in either case and,
  // when it is UTF-8, Unicode's letters with their marks. Every other
  // character is passed over.
  TLaneAlphabet(std::string_view phrase, bool fold);

  // Whether letter c is in lane c - 'a' and nothing else is a letter.
  bool AToZ() const { return aToZ_; }
  // How many different letters the phrase holds; the searches take at
  // most kLanes.
  std::size_t Size() const { return aToZ_ ? kLetters : keys_.size(); }

  // The letters of `text` counted in lanes, every character that is no
  // letter passed over, as a phrase is read; `letters` gets their number.
  // False when a letter is not of this alphabet or has no lane, or a lane
  // would reach 128 (`lanes` then lacks those letters).
  bool CountText(std::string_view text, TLanes& lanes, std::size_t& letters) const;

  // The letters of `word`, a dictionary word or a --with word: false when
  // it holds a character that is no letter of this alphabet, or more than
  // `most` letters (at most 64). Else `lanes` gets their counts, `mask`
  // their lanes (lane 0 at bit 0) and `letters` their number.
  bool CountWord(std::string_view word, std::size_t most, TLanes& lanes, std::uint32_t& mask,
                 std::size_t& letters) const {
    if (aToZ_) {
      if (word.empty() || word.size() > most) return false;
      lanes = {};
      mask = 0;
      for (const char c : word) {
        const int letter = LetterNumber(c);
        if (letter < 0) return false;
        lanes.Add(static_cast<std::size_t>(letter));
        mask |= std::uint32_t{1} << letter;
      }
      letters = word.size();
      return true;
    }
    return CountLetters(word, most, lanes, mask, letters);
  }

  // The initials (TWordRange) of the words that may hold only the letters
  // of `lanes`, whose count is not 0.
  std::uint32_t Initials(const TLanes& lanes) const;

  // The bytes a word of the letters of `lanes` may hold: those of its
  // letters in either case and, where letters beyond a to z may be among
  // them, every byte of 0x80 and above. Most words are turned away by it
  // before they are cut into letters.
  TLetterSet Bytes(const TLanes& lanes) const;

  // The most bytes a word of `letters` letters takes.
  std::size_t MostBytes(std::size_t letters) const {
    return aToZ_ ? letters : MostBytesOfLetters(letters);
  }

 private:
  bool CountLetters(std::string_view word, std::size_t most, TLanes& lanes, std::uint32_t& mask,
                    std::size_t& letters) const;
  // The lane of `key`, or -1.
  int LaneOf(TLetterKey key) const;

  bool aToZ_ = true;
  bool fold_ = false;
  std::vector<TLetterKey> keys_;  // sorted: lane i holds keys_[i]
};

}  // namespace quorvel
