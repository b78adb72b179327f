// The parts the phrase lister and the phrase counter share: the words that
// fit a phrase, the key of a set of letters, and a table that costs nothing
// until it is used.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/word_store.h"
#include "platform/memory.h"
#include "search/letter_counts.h"
#include "search/letter_lanes.h"
#include "search/phrases.h"

namespace quorvel {

namespace phrase_parts {

// The alphabet of the phrase's letters.
TLaneAlphabet AlphabetOf(const TPhraseQuery& query);

// The phrase's letters once the --with words have taken theirs. Requires a
// query that PhraseQueryFault accepts.
TLanes LettersLeft(const TPhraseQuery& query, const TLaneAlphabet& alphabet);

// The --with words in capitals and dictionary order.
std::vector<std::string> WithCapitals(const TPhraseQuery& query);

// Calls `visit(word, flags, lanes, mask, letters)` with each word of
// `store`, in its order, that fits `left` and is long enough: the word, its
// entry's flag byte, and its letters in the lanes of `alphabet`.
template <typename TVisit>
void ForEachFittingWord(const TWordStore& store, const TPhraseQuery& query,
                        const TLaneAlphabet& alphabet, const TLanes& left, TVisit&& visit) {
  const TLetterSet letters = alphabet.Bytes(left);
  const std::size_t most = std::min(query.longest, left.Total());
  store.Scan({'a', 'z', query.shortest, alphabet.MostBytes(most), alphabet.Initials(left)},
             [&](std::string_view word, std::uint8_t flags) {
               if (!letters.Holds(word)) return;
               // Letters of the phrase alone, at most 64 of them: no lane
               // runs over.
               TLanes lanes;
               std::uint32_t mask = 0;
               std::size_t length = 0;
               if (!alphabet.CountWord(word, most, lanes, mask, length) ||
                   length < query.shortest || !left.Fits(lanes)) {
                 return;
               }
               visit(word, flags, lanes, mask, length);
             });
}

// The most dictionary words in a line, the --with words left out.
std::size_t MostWords(const TPhraseQuery& query, const TLanes& left);

// The letters of a set of letters as one number, in mixed radix: each
// letter's digit runs to its count in the phrase. With at most 64 letters
// in at most kLanes lanes, the product of the radixes (at most 3^32) times
// the words a line may still take (at most 64) fits 64 bits.
class TLettersKeys {
 public:
  explicit TLettersKeys(const TLanes& phrase) {
    std::uint64_t weight = 1;
    for (int letter = 0; letter < static_cast<int>(kLanes); ++letter) {
      weights_[letter] = weight;
      weight *= std::uint64_t{phrase.Count(letter)} + 1;
    }
    radix_ = weight;
  }
  std::uint64_t Of(const TLanes& lanes) const {
    std::uint64_t key = 0;
    for (std::uint32_t letters = lanes.Mask(); letters != 0; letters &= letters - 1) {
      const int letter = std::countr_zero(letters);
      key += lanes.Count(letter) * weights_[letter];
    }
    return key;
  }
  // A set of letters with at most `words` words to come.
  std::uint64_t State(std::uint64_t letters, std::size_t words) const {
    return letters + radix_ * words;
  }

 private:
  std::uint64_t weights_[kLanes];
  std::uint64_t radix_ = 1;
};

// A dictionary word that fits the phrase: what the searches test of it,
// close together.
struct TCandidate {
  TLanes lanes;
  std::uint64_t key;  // of its letters, as TLettersKeys of the phrase's letters left gives it
  std::uint32_t mask;
  std::uint32_t length;
};

// The dictionary words that fit a phrase, and their texts.
struct TCandidates {
  // Bytes after the last text, so that a copy of this many bytes from the
  // start of any text stays within `texts`.
  static constexpr std::size_t kTextPadding = 32;

  // In huge pages: a long phrase takes most of a dictionary's words, and
  // these grow as they come.
  THugePageVector<TCandidate> words;
  // Each word in capitals with a blank before it, one after another: word j
  // from textAt[j] to textAt[j + 1]; then kTextPadding blanks.
  THugePageVector<char> texts;
  THugePageVector<std::uint32_t> textAt{0};

  std::size_t size() const { return words.size(); }
  std::string_view Text(std::size_t j) const {
    return std::string_view(texts.data() + textAt[j], textAt[j + 1] - textAt[j]);
  }
  std::string_view Capitals(std::size_t j) const { return Text(j).substr(1); }
};

// The words of `store` that fit `left` and are long enough, in capitals, in
// dictionary order and once each; with `distinct`, never a --with word,
// which a line already holds.
TCandidates Candidates(const TWordStore& store, const TPhraseQuery& query,
                       const TLaneAlphabet& alphabet, const TLanes& left);

// A table of `T`s, all bytes 0 at first, from calloc: the system hands out
// its pages only as they are first touched, so a large table that a short
// search hardly uses costs next to nothing.
template <typename T>
class TZeroedTable {
  static_assert(std::is_trivially_copyable_v<T>);

 public:
  explicit TZeroedTable(std::size_t size)
      : slots_(static_cast<T*>(std::calloc(size, sizeof(T)))), size_(size) {
    if (slots_ == nullptr) throw std::bad_alloc();
  }
  ~TZeroedTable() { std::free(slots_); }
  TZeroedTable(const TZeroedTable&) = delete;
  TZeroedTable& operator=(const TZeroedTable&) = delete;

  T& operator[](std::size_t i) { return slots_[i]; }
  const T& operator[](std::size_t i) const { return slots_[i]; }
  void Clear() { std::memset(static_cast<void*>(slots_), 0, size_ * sizeof(T)); }

 private:
  T* slots_;
  std::size_t size_;
};

// Calls `wait` after about every kWorkBetweenWaits steps of work: words tried
// against the letters left.
inline constexpr std::size_t kWorkBetweenWaits = std::size_t{1} << 20;

}  // namespace phrase_parts
}  // namespace quorvel
