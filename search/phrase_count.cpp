#include <algorithm>
#include <cmath>
#include <memory>
#include <span>

#include "platform/bits.h"
#include "search/phrase_parts.h"
#include "search/phrases.h"

namespace quorvel {
namespace {

using namespace phrase_parts;

TPhraseCount SaturatingSum(TPhraseCount a, TPhraseCount b) {
  const TPhraseCount sum = a + b;
  return sum < a ? ~TPhraseCount{0} : sum;
}

// Counts by number of words, entry k for k words.
using TCounts = std::vector<TPhraseCount>;

// Counts the multisets of candidates that use up a set of letters, by the
// number of words, memoised by the letters left (see AddByLetter). Sets of
// distinct words are counted another way: any letter left must be used up
// by words that hold it, and choosing those words as a set (in the order of
// the candidates, so that each comes once) leaves letters without it, whose
// count is memoised in turn; the letter chosen is the one whose holders are
// the fewest to combine, about (its holders) ^ (its count left).
class TPhraseCounter {
 public:
  TPhraseCounter(const TCandidates& candidates, const TLanes& left, std::size_t mostWords,
                 bool distinct, const TCountWait& wait)
      : mostWords_(mostWords), distinct_(distinct), keys_(left), wait_(wait) {
    for (const TCandidate& word : candidates.words) {
      for (int letter = 0; letter < static_cast<int>(kLanes); ++letter) {
        if (((word.mask >> letter) & 1) != 0) {
          holders_[letter].push_back({word.lanes, word.key, word.length});
        }
      }
      longest_ = std::max<std::size_t>(longest_, word.length);
      shortest_ = std::min<std::size_t>(shortest_, word.length);
      wordKeys_.push_back(word.key);
    }
    std::sort(wordKeys_.begin(), wordKeys_.end());
    for (int letter = 0; letter < static_cast<int>(kLanes); ++letter) {
      weight_[letter] = std::log(static_cast<double>(holders_[letter].size()) + 1);
    }
  }

  TCounts Count(const TLanes& left, std::size_t total) {
    root_ = true;
    TCounts counts(std::min(mostWords_, total / shortest_) + 1);
    if (left.Empty()) {
      counts[0] = 1;
      return counts;
    }
    const TPhraseCount* known = CountLeft(left, keys_.Of(left), total, counts.size() - 1);
    if (known != nullptr) AddKnown(known, counts, 0);
    return counts;
  }

 private:
  struct TWord {
    TLanes lanes;
    std::uint64_t key;
    std::size_t length;
  };

  // The multisets of at most `words` words that use up `left` (`total`
  // letters, of key `letters`), as the memo keeps them (see TMemo); null
  // when there are none.
  const TPhraseCount* CountLeft(const TLanes& left, std::uint64_t letters, std::size_t total,
                                std::size_t words) {
    words = std::min(words, total / shortest_);
    // The words still to come cannot hold more letters than this.
    if (words == 0 || total > words * longest_) return nullptr;
    if (words == 1) {
      // One word of exactly these letters.
      const auto same = std::equal_range(wordKeys_.begin(), wordKeys_.end(), letters);
      if (same.first == same.second) return nullptr;
      oneWord_[0] = (TPhraseCount{1} << 32) | 1;
      oneWord_[1] = static_cast<TPhraseCount>(same.second - same.first);
      return oneWord_;
    }
    const TMemo::TKey key{keys_.State(letters, words), 0};
    if (const TPhraseCount* known = memo_.Find(key)) return known;
    TCounts counts(words + 1);
    const bool root = root_;
    root_ = false;
    if (distinct_) {
      int letter = -1;
      double cost = 0;
      for (int i = 0; i < static_cast<int>(kLanes); ++i) {
        const unsigned count = left.Count(i);
        if (count == 0) continue;
        if (letter < 0 || count * weight_[i] < cost) {
          letter = i;
          cost = count * weight_[i];
        }
      }
      UseUp(letter, left, letters, total, 0, 0, counts, root);
    } else {
      AddByLetter(left, letters, total, counts, root);
    }
    return memo_.Keep(key, counts);
  }

  // Sets `counts` to the multisets that use up `left`, by a letter L that it
  // holds: summed over the multisets, the L of their words (each word
  // counted as often as it comes) is the L of `left`. Summed the other way,
  // over each word w and each t from 1 on, the multisets that hold w at
  // least t times are the multisets of `left` less t w, each with its w's
  // L. So L(left) * count(left) = the sum over words w and t >= 1 of L(w) *
  // count(left - t w), with t more words: a pass over L's holders, without
  // choosing them in combination.
  void AddByLetter(const TLanes& left, std::uint64_t letters, std::size_t total, TCounts& counts,
                   bool root) {
    const std::size_t words = counts.size() - 1;
    int letter = -1;
    for (int i = 0; i < static_cast<int>(kLanes); ++i) {
      if (left.Count(i) == 0) continue;
      if (letter < 0 || holders_[i].size() < holders_[letter].size()) letter = i;
    }
    const std::vector<TWord>& holders = holders_[letter];
    if (root) progress_.of = holders.size();
    for (std::size_t i = 0; i < holders.size(); ++i) {
      const TWord& word = holders[i];
      const unsigned weight = word.lanes.Count(letter);
      TLanes rest = left;
      std::uint64_t restLetters = letters;
      std::size_t restTotal = total;
      for (std::size_t t = 1; t <= words && rest.Fits(word.lanes); ++t) {
        rest = rest.Minus(word.lanes);
        restLetters -= word.key;
        restTotal -= word.length;
        if (rest.Empty()) {
          counts[t] = SaturatingSum(counts[t], weight);
        } else if (const TPhraseCount* known = CountLeft(rest, restLetters, restTotal, words - t)) {
          AddKnown(known, counts, t, weight);
        }
      }
      if (root) {
        progress_.done = i + 1;
        progress_.counted = 0;
        for (const TPhraseCount count : counts) {
          progress_.counted = SaturatingSum(progress_.counted, count / left.Count(letter));
        }
      }
    }
    Work(holders.size());
    for (TPhraseCount& count : counts) {
      if (count != ~TPhraseCount{0}) count /= left.Count(letter);
    }
  }

  // Adds to `counts` (one entry per number of words) the multisets that use
  // up `left`, whose first `taken` words (holders of `letter`) are chosen,
  // going on from that letter's holder `from`.
  void UseUp(int letter, const TLanes& left, std::uint64_t letters, std::size_t total,
             std::size_t from, std::size_t taken, TCounts& counts, bool root) {
    const std::size_t words = counts.size() - 1;
    if (left.Count(letter) == 0) {
      if (left.Empty()) {
        counts[taken] = SaturatingSum(counts[taken], 1);
      } else if (const TPhraseCount* known = CountLeft(left, letters, total, words - taken)) {
        AddKnown(known, counts, taken);
      }
      return;
    }
    // The words still to come cannot hold more letters than this.
    if (taken == words || total > (words - taken) * longest_) return;
    const std::vector<TWord>& holders = holders_[letter];
    if (root) progress_.of = holders.size();
    for (std::size_t i = from; i < holders.size(); ++i) {
      if (left.Fits(holders[i].lanes)) {
        UseUp(letter, left.Minus(holders[i].lanes), letters - holders[i].key,
              total - holders[i].length, distinct_ ? i + 1 : i, taken + 1, counts, false);
      }
      if (root) {
        progress_.done = i + 1;
        progress_.counted = 0;
        for (const TPhraseCount count : counts) {
          progress_.counted = SaturatingSum(progress_.counted, count);
        }
      }
    }
    Work(holders.size() - from);
  }

  // Adds `known`, as the memo keeps it, to `into` from entry `taken` on.
  // (times `weight`, at most 64).
  static void AddKnown(const TPhraseCount* known, TCounts& into, std::size_t taken,
                       unsigned weight = 1) {
    const auto first = static_cast<std::size_t>(known[0] >> 32);
    const auto size = static_cast<std::size_t>(known[0] & 0xFFFFFFFFu);
    for (std::size_t k = 0; k < size; ++k) {
      const TPhraseCount count = known[1 + k];
      // Below 2^120, a count times at most 64 cannot overflow.
      const TPhraseCount times = weight == 1                         ? count
                                 : count >> 120 == 0                 ? count * weight
                                 : count > ~TPhraseCount{0} / weight ? ~TPhraseCount{0}
                                                                     : count * weight;
      into[taken + first + k] = SaturatingSum(into[taken + first + k], times);
    }
  }

  void Work(std::size_t steps) {
    work_ += steps;
    if (work_ >= kWorkBetweenWaits) {
      work_ = 0;
      if (wait_) wait_(progress_);
    }
  }

  // The counts of the states met most lately, in bounded memory: when the
  // table or its store of counts fills, it starts again empty. A state's
  // counts are kept as a header (the first entry kept in the high 32 bits,
  // the number kept in the low ones) and the entries from the first not 0 to
  // the last not 0.
  class TMemo {
   public:
    struct TKey {
      std::uint64_t state;
      std::uint32_t from;
    };
    TMemo() : slots_(kSlots) { store_.reserve(kStore); }

    const TPhraseCount* Find(const TKey& key) const {
      for (std::size_t s = Slot(key);; s = (s + 1) & (kSlots - 1)) {
        const TSlot& slot = slots_[s];
        if (slot.at == 0) return nullptr;
        if (slot.state == key.state && slot.from == key.from) return &store_[slot.at - 1];
      }
    }
    // Keeps `counts` for `key` (not kept yet) and returns them as kept.
    const TPhraseCount* Keep(const TKey& key, const TCounts& counts) {
      std::size_t first = 0;
      std::size_t last = counts.size();
      while (first < last && counts[first] == 0) ++first;
      while (last > first && counts[last - 1] == 0) --last;
      if (used_ + 1 > kSlots / 2 || store_.size() + 1 + (last - first) > kStore) {
        slots_.Clear();
        store_.clear();
        used_ = 0;
      }
      std::size_t s = Slot(key);
      while (slots_[s].at != 0) s = (s + 1) & (kSlots - 1);
      slots_[s] = {key.state, key.from, static_cast<std::uint32_t>(store_.size() + 1)};
      ++used_;
      store_.push_back((TPhraseCount{first} << 32) | (last - first));
      store_.insert(store_.end(), counts.begin() + static_cast<std::ptrdiff_t>(first),
                    counts.begin() + static_cast<std::ptrdiff_t>(last));
      return &store_[slots_[s].at - 1];
    }

   private:
    struct TSlot {
      std::uint64_t state = 0;
      std::uint32_t from = 0;
      std::uint32_t at = 0;  // where its counts begin in the store, plus 1; 0 when empty
    };
    // 16 MiB of slots and 32 MiB of counts.
    static constexpr std::size_t kSlots = std::size_t{1} << 20;
    static constexpr std::size_t kStore = std::size_t{2} << 20;
    static std::size_t Slot(const TKey& key) {
      const std::uint64_t mixed =
          (key.state ^ (std::uint64_t{key.from} << 40)) * 0x9E3779B97F4A7C15u;
      return static_cast<std::size_t>(mixed >> 44);
    }

    TZeroedTable<TSlot> slots_;
    std::vector<TPhraseCount> store_;
    std::size_t used_ = 0;
  };

  const std::size_t mostWords_;
  const bool distinct_;
  const TLettersKeys keys_;
  const TCountWait& wait_;
  std::size_t longest_ = 0;
  std::size_t shortest_ = kLongestPhrase;
  // The candidates that hold each letter, in order, and the log of their
  // number plus 1.
  std::vector<TWord> holders_[kLanes];
  double weight_[kLanes];
  std::vector<std::uint64_t> wordKeys_;  // of every candidate's letters, sorted
  TPhraseCount oneWord_[2];              // the count of one word, as the memo keeps it
  TMemo memo_;
  TCountProgress progress_;
  std::size_t work_ = 0;
  bool root_ = false;
};

}  // namespace

std::vector<TPhraseCount> CountPhrases(const TWordStore& store, const TPhraseQuery& query,
                                       const TCountWait& wait) {
  const TLaneAlphabet alphabet = AlphabetOf(query);
  const TLanes left = LettersLeft(query, alphabet);
  const std::size_t mostWords = MostWords(query, left);
  TPhraseCounter counter(Candidates(store, query, alphabet, left), left, mostWords, query.distinct,
                         wait);
  const std::vector<TPhraseCount> counts = counter.Count(left, left.Total());
  // Entry k of the dictionary words' counts is a line of k + |with| words.
  std::vector<TPhraseCount> lines(query.with.size() + counts.size());
  for (std::size_t k = 0; k < counts.size(); ++k) lines[k + query.with.size()] = counts[k];
  if (query.with.empty()) lines[0] = 0;
  return lines;
}

std::string CountText(TPhraseCount count) {
  std::string digits;
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(count % 10)));
    count /= 10;
  } while (count != 0);
  return digits;
}

}  // namespace quorvel
