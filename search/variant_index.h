// The one-letter variants of many words at once, and the index behind them
// and behind word ladders: the distinct words of one length in capitals, in
// a hash table whose hash changes in one step when one position changes. The
// variants of a word are found by probing, at each position, each byte some
// word has there; or, once the words are linked, from the buckets of the
// words that agree with it everywhere but at one position. Qt-free, like the
// single search.
#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/letters.h"
#include "search/search_table.h"

namespace quorvel {

class TWordStore;

// The distinct capitals of the words of one length. Each gets an id, counting
// from 0 in the order first added, so that the ids of words added in
// dictionary order keep that order.
class TWordsOfOneLength {
 public:
  explicit TWordsOfOneLength(std::size_t length);

  // How many distinct capitals were added.
  std::size_t Count() const { return hashes_.size(); }

  // Adds `word`, which must be of the length given at construction, and returns the id of its
  // capitals: a new one, or the one an earlier word with the same capitals got.
  std::uint32_t Add(std::string_view word);
  // The same for a word already in capitals, or for any string of bytes of
  // that length that stands for a word: one byte a letter, compared as it
  // is.
  std::uint32_t AddCapitals(std::string_view capitals);

  // The capitals of word `id`; valid until the next Add.
  std::string_view Capitals(std::uint32_t id) const {
    return std::string_view(text_).substr(std::size_t{id} * length_, length_);
  }

  // Groups the words in their buckets, so that AppendVariants looks at one
  // bucket per position instead of probing every byte there. That costs a
  // bucket entry per position of every word, and pays where far more words
  // are asked about than are held. Call once, after the last Add.
  void LinkVariants();

  // Appends to `ids`, in no particular order, the id of every word whose
  // capitals differ from `capitals` (of the words' length, already in capitals) in
  // exactly one position. Each such id is appended once.
  void AppendVariants(std::string_view capitals, std::vector<std::uint32_t>& ids) const;

 private:
  // A slot keeps the low half of its hash, which is enough to pass over
  // most others: what it leads to is checked anyway.
  struct TSlot {
    std::uint32_t hash = 0;
    std::uint32_t id = kEmpty;
  };
  static constexpr std::uint32_t kEmpty = UINT32_MAX;

  // The value that byte `c` at `position` adds to a hash.
  std::uint64_t Key(std::size_t position, char c) const {
    return keys_[position * 256 + static_cast<unsigned char>(c)];
  }
  std::uint64_t Hash(std::string_view capitals) const;
  // The index of the slot of `slots` (a power of two in size, never full)
  // where probing for `hash` ends: the first whose id has that hash and is
  // accepted by `equal`, or the empty one after them.
  template <class Equal>
  static std::size_t Find(const std::vector<TSlot>& slots, std::uint64_t hash, Equal equal);
  void Grow();

  std::size_t length_;
  // A random value per position and byte; a word's hash is the XOR of its
  // bytes' values, so blanking or changing a byte is one XOR each.
  std::vector<std::uint64_t> keys_;
  std::string text_;                    // the capitals, word after word
  std::vector<std::uint64_t> hashes_;   // by id, for growing the table
  std::vector<TSlot> slots_;            // the words by hash, at most half full
  std::vector<std::string> alphabets_;  // per position, every byte some word has there
  std::vector<bool> seen_;              // per position and byte: in alphabets_

  // The buckets: a word's hash without the byte at one position leads to the
  // bucket in bucketSlots_; the ids in bucket b are
  // members_[bucketStart_[b], bucketStart_[b + 1]). Words of different
  // buckets may meet in one when their hashes collide, so members are
  // checked before they count.
  std::vector<TSlot> bucketSlots_;
  // A bit per hash value modulo its size, 8 bits a bucket slot (so at least
  // 16 a bucket), set for every bucket's hash. Most words asked about have no
  // variant, and nearly all of their probes end at a clear bit, which stays
  // in the processor's nearest cache, instead of in the table.
  std::vector<std::uint64_t> bucketBits_;
  void MarkBucket(std::uint64_t hash) {
    const std::size_t bit = hash & (bucketBits_.size() * 64 - 1);
    bucketBits_[bit / 64] |= std::uint64_t{1} << (bit % 64);
  }
  bool MayHaveBucket(std::uint64_t hash) const {
    const std::size_t bit = hash & (bucketBits_.size() * 64 - 1);
    return (bucketBits_[bit / 64] >> (bit % 64)) & 1;
  }
  std::vector<std::uint32_t> bucketStart_;
  std::vector<std::uint32_t> members_;
};

// The lengths, up to kLongestWord, of the words a store holds: bit n is set
// when some word has n letters.
using TWordLengths = std::bitset<kLongestWord + 1>;

// The lengths of the words of `store`, by one pass over them.
TWordLengths WordLengthsOf(const TWordStore& store);

// For each of `bases` in turn, what FindOneLetterVariants finds for it: the
// words of its length that differ from it in exactly one position, in
// capitals and dictionary order. Indexes the bases, then reads the store in
// one range for all their lengths, looking each word up among the bases.
// With `held` (WordLengthsOf the store), a base of a length that no word has
// is passed over at once, which spares a caller that asks in many batches
// the index and the pass for words that can have no variant. With `flags`,
// entry i gets the flag byte (whose marks carry the class) of each variant
// of base i, in order. Where a base or a word holds letters beyond a to z,
// or letters fold, each base is searched on its own (and `held`, of bytes,
// tells nothing).
std::vector<std::vector<std::string>> FindOneLetterVariantsOfEach(
    const TWordStore& store, const std::vector<std::string>& bases,
    const TWordLengths* held = nullptr, std::vector<std::vector<std::uint8_t>>* flags = nullptr,
    bool fold = false);

// The table's variant search: the fault of the base words (empty, or longer
// than kLongestWord), and the variants of each.
// Prepared on a store, its word lengths (WordLengthsOf), which spare
// queries of many batches the bases of a length no word has.
std::optional<TQueryFault> CheckVariantsQuery(const TQuery& query);
std::optional<TQueryFault> RunVariantsQuery(const TWordStore& store, const TQuery& query,
                                            TAnswerSink& sink);
std::shared_ptr<const void> PrepareVariantsStore(const TWordStore& store);

}  // namespace quorvel
