#include "search/phrases.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

#include "engine/word_store.h"
#include "search/letter_counts.h"
#include "search/variant_search.h"

namespace quorvel {
namespace {

// Letter counts of at most 127 each, one byte per letter in four words, so
// that a test of whether a word fits the letters left takes four
// subtractions: each byte of the letters left gets its top bit set, and
// after subtracting the word's counts a byte has lost it exactly where the
// word holds more of that letter.
struct TLanes {
  std::uint64_t lane[4] = {};

  static constexpr std::uint64_t kTops = 0x8080808080808080u;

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

// A dictionary word that fits the phrase.
struct TCandidate {
  std::string capitals;
  TLanes lanes;
  std::uint32_t mask;
  std::size_t length;
};

// The phrase's letters once the --with words have taken theirs.
TLetterCounts LettersLeft(const TPhraseQuery& query) {
  TLetterCounts left = TRackLetters(query.phrase).letters;
  for (const std::string& word : query.with) {
    const TLetterCounts counts = TRackLetters(word).letters;
    for (std::size_t i = 0; i < left.count.size(); ++i) left.count[i] -= counts.count[i];
  }
  return left;
}

// The --with words in capitals and dictionary order.
std::vector<std::string> WithCapitals(const TPhraseQuery& query) {
  std::vector<std::string> with;
  for (const std::string& word : query.with) with.push_back(Capitalise(word));
  std::sort(with.begin(), with.end());
  return with;
}

// The words of `store` that fit `left` and are long enough, in capitals, in
// dictionary order and once each; with `distinct`, never a --with word,
// which a line already holds.
std::vector<TCandidate> Candidates(const TWordStore& store, const TPhraseQuery& query,
                                   const TLetterCounts& left) {
  const TLanes phrase(left);
  const TLetterSet letters(left.Mask());
  std::vector<TCandidate> found;
  store.Scan({'a', 'z', query.shortest, left.Total(), left.Mask()}, [&](std::string_view word) {
    if (!letters.Holds(word)) return;
    const std::optional<TLetterCounts> counts = TLetterCounts::Of(word);
    const TLanes lanes(*counts);
    if (!phrase.Fits(lanes)) return;
    found.push_back({Capitalise(word), lanes, counts->Mask(), word.size()});
  });
  const auto byText = [](const TCandidate& a, const TCandidate& b) {
    return a.capitals < b.capitals;
  };
  // A dictionary this system packs is sorted and holds no repeats already.
  if (!std::is_sorted(found.begin(), found.end(), byText)) {
    std::stable_sort(found.begin(), found.end(), byText);
  }
  found.erase(std::unique(found.begin(), found.end(),
                          [](const TCandidate& a, const TCandidate& b) {
                            return a.capitals == b.capitals;
                          }),
              found.end());
  if (query.distinct) {
    const std::vector<std::string> with = WithCapitals(query);
    std::erase_if(found, [&](const TCandidate& candidate) {
      return std::binary_search(with.begin(), with.end(), candidate.capitals);
    });
  }
  return found;
}

// The most dictionary words in a line, the --with words left out.
std::size_t MostWords(const TPhraseQuery& query, const TLetterCounts& left) {
  return std::min(query.maxWords - query.with.size(),
                  left.Total() / std::max<std::size_t>(query.shortest, 1));
}

// Lists the lines in order: a line's words come in dictionary order, so
// choosing its first word in dictionary order, then the rest from that word
// on, gives the lines in dictionary order without sorting them.
//
// A state is the letters left and the number of words a line may still
// take. Many lines lead to the same state, so each state notes once, in
// order, the words that can come next there: those that fit and leave a
// state that some words from them on can finish. Every word tried then ends
// in a line, and the walk costs about as much as the lines it prints.
class TPhraseLister {
 public:
  TPhraseLister(std::vector<TCandidate> candidates, std::vector<std::string> with,
                const TLetterCounts& left, std::size_t mostWords, const TPhraseQuery& query,
                const TPhraseVisitor& visit)
      : candidates_(std::move(candidates)),
        with_(std::move(with)),
        distinct_(query.distinct),
        shortest_(std::max<std::size_t>(query.shortest, 1)),
        visit_(visit) {
    std::uint64_t weight = 1;
    for (int letter = 0; letter < kLetters; ++letter) {
      weights_[letter] = weight;
      weight *= std::uint64_t{left.count[static_cast<std::size_t>(letter)]} + 1;
    }
    radix_ = weight;
    for (std::uint32_t j = 0; j < candidates_.size(); ++j) {
      const std::uint64_t key = LettersKey(candidates_[j].lanes);
      const auto [group, added] = sameLetters_.emplace(key, groups_.size());
      if (added) {
        groups_.push_back({candidates_[j].lanes, key, candidates_[j].length, {}});
      }
      groups_[group->second].words.push_back(j);
    }
    chosen_.reserve(mostWords);
    const TLanes lanes(left);
    if (lanes.Empty()) {
      if (!with_.empty()) Emit();
      return;
    }
    if (mostWords == 0) return;
    std::vector<std::uint32_t> all(groups_.size());
    for (std::uint32_t g = 0; g < all.size(); ++g) all[g] = g;
    Walk(StateOf(lanes, LettersKey(lanes), left.Total(), mostWords, all), 0);
  }

 private:
  struct TState;
  // A word that can come next in a state, the state it leaves (null when it
  // uses up the letters), and where the words that may follow it begin in
  // that state's next words.
  struct TNext {
    std::uint32_t word;
    std::uint32_t from;
    const TState* after;
  };
  struct TState {
    std::vector<TNext> next;  // in dictionary order
  };

  // The state of letters `left` (`total` of them, of key `letters`) with at
  // most `words` words to come; made, with its next words, on first need.
  // `fitting` holds (at least) the groups that fit `left`. Words of the same
  // letters leave the same state, so each group is tried once.
  const TState* StateOf(const TLanes& left, std::uint64_t letters, std::size_t total,
                        std::size_t words, const std::vector<std::uint32_t>& fitting) {
    // More words than the letters allow change nothing.
    words = std::min(words, total / shortest_);
    const std::uint64_t key = letters + radix_ * words;
    if (const auto known = states_.find(key); known != states_.end()) return known->second.get();
    auto state = std::make_unique<TState>();
    if (words == 1) {
      // The last word: one with exactly the letters left.
      if (const auto same = sameLetters_.find(letters); same != sameLetters_.end()) {
        for (const std::uint32_t j : groups_[same->second].words) {
          state->next.push_back({j, 0, nullptr});
        }
      }
      return states_.emplace(key, std::move(state)).first->second.get();
    }
    std::vector<std::uint32_t> fits;
    std::size_t longest = 0;  // of the words in `fits`
    if (words > 1) {
      for (const std::uint32_t g : fitting) {
        if (!left.Fits(groups_[g].lanes)) continue;
        fits.push_back(g);
        longest = std::max(longest, groups_[g].length);
      }
    }
    for (const std::uint32_t g : fits) {
      const TGroup& group = groups_[g];
      const TLanes rest = left.Minus(group.lanes);
      if (rest.Empty()) {
        for (const std::uint32_t j : group.words) state->next.push_back({j, 0, nullptr});
        continue;
      }
      const std::uint64_t restLetters = letters - group.key;
      const std::size_t restTotal = total - group.length;
      // The words still to come cannot hold more letters than this.
      if (restTotal > (words - 1) * longest) continue;
      // A last word needs a candidate of exactly those letters; most lack one.
      if (std::min(words - 1, restTotal / shortest_) == 1 && !sameLetters_.contains(restLetters)) {
        continue;
      }
      const TState* after = StateOf(rest, restLetters, restTotal, words - 1, fits);
      for (const std::uint32_t j : group.words) {
        // Whether words from j on (after j, with distinct words) can finish it.
        const std::uint32_t follower = j + (distinct_ ? 1 : 0);
        const auto from = std::lower_bound(
            after->next.begin(), after->next.end(), follower,
            [](const TNext& next, std::uint32_t word) { return next.word < word; });
        if (from == after->next.end()) break;
        state->next.push_back({j, static_cast<std::uint32_t>(from - after->next.begin()), after});
      }
    }
    std::sort(state->next.begin(), state->next.end(),
              [](const TNext& a, const TNext& b) { return a.word < b.word; });
    return states_.emplace(key, std::move(state)).first->second.get();
  }

  std::uint64_t LettersKey(const TLanes& lanes) const {
    std::uint64_t key = 0;
    for (int letter = 0; letter < kLetters; ++letter) key += lanes.Count(letter) * weights_[letter];
    return key;
  }

  // Prints every line that goes on from `state` with its next words from
  // entry `from` on.
  void Walk(const TState* state, std::uint32_t from) {
    const std::size_t lineSize = line_.size();
    for (auto next = state->next.begin() + from; next != state->next.end() && going_; ++next) {
      chosen_.push_back(next->word);
      if (!line_.empty()) line_ += ' ';
      line_ += candidates_[next->word].capitals;
      if (next->after != nullptr) {
        Walk(next->after, next->from);
      } else if (with_.empty()) {
        going_ = visit_(line_);
      } else {
        Emit();
      }
      line_.resize(lineSize);
      chosen_.pop_back();
    }
  }

  // Hands the line of the chosen words, with the --with words among them in
  // order, to the visitor. (Without --with words, Walk keeps the line as it
  // goes.)
  void Emit() {
    std::string& line = withLine_;
    line.clear();
    std::size_t with = 0;
    for (std::size_t i = 0; i <= chosen_.size(); ++i) {
      const std::string* word = i < chosen_.size() ? &candidates_[chosen_[i]].capitals : nullptr;
      while (with < with_.size() && (word == nullptr || with_[with] < *word)) Append(with_[with++]);
      if (word != nullptr) Append(*word);
    }
    going_ = visit_(line);
  }
  void Append(const std::string& word) {
    if (!withLine_.empty()) withLine_ += ' ';
    withLine_ += word;
  }

  const std::vector<TCandidate> candidates_;
  const std::vector<std::string> with_;
  const bool distinct_;
  const std::size_t shortest_;
  const TPhraseVisitor& visit_;
  // A state's key: the letters left in mixed radix, each letter's digit
  // running to its count in the phrase, then the words to come times the
  // product of the radixes (at most 64 letters, so it all fits 64 bits).
  std::uint64_t weights_[kLetters];
  std::uint64_t radix_ = 1;
  std::unordered_map<std::uint64_t, std::unique_ptr<TState>> states_;
  // The candidates of one set of letters, in order.
  struct TGroup {
    TLanes lanes;
    std::uint64_t key;
    std::size_t length;
    std::vector<std::uint32_t> words;
  };
  std::vector<TGroup> groups_;  // in the order of their first words
  // The group of each set of letters, by its key.
  std::unordered_map<std::uint64_t, std::uint32_t> sameLetters_;
  std::vector<std::uint32_t> chosen_;
  std::string line_;      // the chosen words, as Walk goes
  std::string withLine_;  // the chosen words and the --with words
  bool going_ = true;
};

TPhraseCount SaturatingSum(TPhraseCount a, TPhraseCount b) {
  const TPhraseCount sum = a + b;
  return sum < a ? ~TPhraseCount{0} : sum;
}

// Counts the multisets of candidates that use up a set of letters, by the
// number of words, memoised by the letters left. Of the letters left, the
// one fewest candidates hold (in a fixed order) must be used up by words
// that hold it; those words, chosen as a multiset, leave letters that no
// longer include it, whose count is memoised in turn. A word thus belongs to
// the step of the first of its letters in that order, so each multiset is
// counted once.
class TPhraseCounter {
 public:
  TPhraseCounter(const std::vector<TCandidate>& candidates, const TLetterCounts& left,
                 std::size_t mostWords, bool distinct)
      : mostWords_(mostWords), distinct_(distinct) {
    int holders[kLetters] = {};
    for (const TCandidate& word : candidates) {
      for (int letter = 0; letter < kLetters; ++letter) {
        holders[letter] += (word.mask >> letter) & 1;
      }
      longest_ = std::max(longest_, word.length);
      shortest_ = std::min(shortest_, word.length);
    }
    for (int letter = 0; letter < kLetters; ++letter) order_[letter] = letter;
    std::stable_sort(order_, order_ + kLetters,
                     [&](int a, int b) { return holders[a] < holders[b]; });
    // The memo's key: the letters left in mixed radix, each letter's digit
    // running to its count in the phrase, then the words a line may still
    // take times the product of the radixes (at most 64 letters in all, so
    // it all fits 64 bits).
    std::uint64_t weight = 1;
    for (int letter = 0; letter < kLetters; ++letter) {
      weights_[letter] = weight;
      weight *= std::uint64_t{left.count[static_cast<std::size_t>(letter)]} + 1;
    }
    radix_ = weight;
    for (const TCandidate& word : candidates) {
      int first = 0;
      while (((word.mask >> order_[first]) & 1) == 0) ++first;
      steps_[order_[first]].push_back({word.lanes, KeyOf(word.lanes), word.length});
    }
  }

  std::vector<TPhraseCount> Count(const TLanes& left, std::size_t total) {
    return CountLeft(left, KeyOf(left), total, mostWords_);
  }

 private:
  struct TWord {
    TLanes lanes;
    std::uint64_t key;
    std::size_t length;
  };

  std::uint64_t KeyOf(const TLanes& lanes) const {
    std::uint64_t key = 0;
    for (int letter = 0; letter < kLetters; ++letter) key += lanes.Count(letter) * weights_[letter];
    return key;
  }

  // Entry k, for k up to `words`: the multisets of k words that use up
  // `left` (`total` letters, of key `key`).
  const std::vector<TPhraseCount>& CountLeft(const TLanes& left, std::uint64_t key,
                                             std::size_t total, std::size_t words) {
    // More words than the letters allow change nothing.
    words = std::min(words, total / shortest_);
    const std::uint64_t memoKey = key + radix_ * words;
    if (const auto known = memo_.find(memoKey); known != memo_.end()) return known->second;
    std::vector<TPhraseCount> counts(words + 1);
    if (left.Empty()) {
      counts[0] = 1;
    } else {
      int letter = 0;
      for (int i = 0; i < kLetters; ++i) {
        if (left.Count(order_[i]) != 0) {
          letter = order_[i];
          break;
        }
      }
      UseUp(letter, left, key, total, 0, 0, counts);
    }
    return memo_.emplace(memoKey, std::move(counts)).first->second;
  }

  // Adds to `counts` (one entry per number of words) the multisets that use
  // up `left`, whose first `taken` words (from the step of `letter`) are
  // chosen, going on from that step's word `from`.
  void UseUp(int letter, const TLanes& left, std::uint64_t key, std::size_t total, std::size_t from,
             std::size_t taken, std::vector<TPhraseCount>& counts) {
    const std::size_t words = counts.size() - 1;
    if (left.Count(letter) == 0) {
      const std::vector<TPhraseCount>& rest = CountLeft(left, key, total, words - taken);
      for (std::size_t k = 0; k < rest.size(); ++k) {
        counts[k + taken] = SaturatingSum(counts[k + taken], rest[k]);
      }
      return;
    }
    // The words still to come cannot hold more letters than this.
    if (total > (words - taken) * longest_) return;
    const std::vector<TWord>& step = steps_[letter];
    for (std::size_t i = from; i < step.size(); ++i) {
      if (!left.Fits(step[i].lanes)) continue;
      UseUp(letter, left.Minus(step[i].lanes), key - step[i].key, total - step[i].length,
            distinct_ ? i + 1 : i, taken + 1, counts);
    }
  }

  const std::size_t mostWords_;
  const bool distinct_;
  std::size_t longest_ = 0;
  std::size_t shortest_ = kLongestPhrase;
  int order_[kLetters];
  std::uint64_t weights_[kLetters];
  std::uint64_t radix_ = 1;
  std::vector<TWord> steps_[kLetters];
  std::unordered_map<std::uint64_t, std::vector<TPhraseCount>> memo_;
};

}  // namespace

void ForEachPhrase(const TWordStore& store, const TPhraseQuery& query,
                   const TPhraseVisitor& visit) {
  const TLetterCounts left = LettersLeft(query);
  TPhraseLister(Candidates(store, query, left), WithCapitals(query), left, MostWords(query, left),
                query, visit);
}

std::vector<std::string> FindPhrases(const TWordStore& store, const TPhraseQuery& query) {
  std::vector<std::string> lines;
  ForEachPhrase(store, query, [&lines](std::string_view line) {
    lines.emplace_back(line);
    return true;
  });
  return lines;
}

std::vector<TPhraseCount> CountPhrases(const TWordStore& store, const TPhraseQuery& query) {
  const TLetterCounts left = LettersLeft(query);
  const std::size_t mostWords = MostWords(query, left);
  TPhraseCounter counter(Candidates(store, query, left), left, mostWords, query.distinct);
  const std::vector<TPhraseCount> counts = counter.Count(TLanes(left), left.Total());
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
