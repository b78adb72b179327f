// The one-letter variants of many words at once, and the index behind them:
// the words of one length in capitals, in a hash table whose hash changes in
// one step when one position changes. The variants of a word are then found
// by probing, at each position, each byte that some word has there, instead
// of by a pass over the dictionary per word. Qt-free, like the single search.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

class TDic;

// The distinct capitals of the words of one length. Each gets an id, counting
// from 0 in the order first added, so that the ids of words added in
// dictionary order keep that order.
class TWordsOfOneLength {
 public:
  explicit TWordsOfOneLength(std::size_t length);

  std::size_t Length() const { return length_; }
  // How many distinct capitals were added.
  std::size_t Count() const { return hashes_.size(); }

  // Adds `word`, which must be Length() bytes long, and returns the id of its
  // capitals: a new one, or the one an earlier word with the same capitals got.
  std::uint32_t Add(std::string_view word);

  // The capitals of word `id`; valid until the next Add.
  std::string_view Capitals(std::uint32_t id) const {
    return std::string_view(text_).substr(std::size_t{id} * length_, length_);
  }

  // Appends to `ids`, in no particular order, the id of every word whose
  // capitals differ from `capitals` (Length() bytes, already in capitals) in
  // exactly one position. Each such id is appended once.
  void AppendVariants(std::string_view capitals, std::vector<std::uint32_t>& ids) const;

 private:
  struct TSlot {
    std::uint64_t hash = 0;
    std::uint32_t id = kEmpty;
  };
  static constexpr std::uint32_t kEmpty = UINT32_MAX;

  // The value that byte `c` at `position` adds to a hash.
  std::uint64_t Key(std::size_t position, unsigned char c) const {
    return keys_[position * 256 + c];
  }
  std::uint64_t Hash(std::string_view capitals) const;
  // The index of the slot where probing for `hash` ends: the first whose word
  // has that hash and is accepted by `equal`, or the empty one after them.
  template <class Equal>
  std::size_t Find(std::uint64_t hash, Equal equal) const;
  void Grow();

  std::size_t length_;
  // A random value per position and byte; a word's hash is the XOR of its
  // bytes' values, so changing one byte changes the hash by two XORs.
  std::vector<std::uint64_t> keys_;
  std::string text_;                    // the capitals, word after word
  std::vector<std::uint64_t> hashes_;   // by id, for growing the table
  std::vector<TSlot> slots_;            // at most half full
  std::vector<std::string> alphabets_;  // per position, every byte some word has there
  std::vector<bool> seen_;              // per position and byte: in alphabets_
};

// For each of `bases` in turn, the lines FindOneLetterVariants appends for it:
// the words of its length that differ from it in exactly one position, in
// capitals and dictionary order. Reads the dictionary in one range for all
// the bases' lengths. Leaves the dictionary's range set to those lengths.
std::vector<std::vector<std::string>> FindOneLetterVariantsOfEach(
    TDic& dic, const std::vector<std::string>& bases);

}  // namespace quorvel
