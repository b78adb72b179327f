#include "search/phrases.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <span>
#include <type_traits>

#include "engine/word_store.h"
#include "platform/bits.h"
#include "search/letter_counts.h"
#include "search/letter_lanes.h"
#include "search/variant_search.h"

namespace quorvel {
namespace {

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
  // Room for every word: pages never touched cost nothing, and a long
  // phrase takes most of the words.
  found.reserve(store.size());
  store.Scan({'a', 'z', query.shortest, std::min(query.longest, left.Total()), left.Mask()},
             [&](std::string_view word) {
               if (!letters.Holds(word)) return;
               // Letters of the phrase alone, in either case, at most 64 of
               // them: no lane runs over.
               TLanes lanes;
               std::uint32_t mask = 0;
               for (const char c : word) {
                 const int letter = (c | 0x20) - 'a';
                 lanes.lane[letter / 8] += std::uint64_t{1} << (8 * (letter % 8));
                 mask |= std::uint32_t{1} << letter;
               }
               if (!phrase.Fits(lanes)) return;
               found.push_back({Capitalise(word), lanes, mask, word.size()});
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

// The letters of a set of letters as one number, in mixed radix: each
// letter's digit runs to its count in the phrase. With at most 64 letters,
// the product of the radixes times the words a line may still take (at most
// 64) fits 64 bits.
class TLettersKeys {
 public:
  explicit TLettersKeys(const TLetterCounts& phrase) {
    std::uint64_t weight = 1;
    for (int letter = 0; letter < kLetters; ++letter) {
      weights_[letter] = weight;
      weight *= std::uint64_t{phrase.count[static_cast<std::size_t>(letter)]} + 1;
    }
    radix_ = weight;
  }
  std::uint64_t Of(const TLanes& lanes) const {
    std::uint64_t key = 0;
    for (int letter = 0; letter < kLetters; ++letter) key += lanes.Count(letter) * weights_[letter];
    return key;
  }
  // A set of letters with at most `words` words to come.
  std::uint64_t State(std::uint64_t letters, std::size_t words) const {
    return letters + radix_ * words;
  }

 private:
  std::uint64_t weights_[kLetters];
  std::uint64_t radix_ = 1;
};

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
constexpr std::size_t kWorkBetweenWaits = std::size_t{1} << 20;

// Lists the lines in order: a line's words come in dictionary order, so
// choosing its first word in dictionary order, then the rest from that word
// on, gives the lines in dictionary order without sorting them, and each
// line goes out the moment it is complete.
//
// A state is the letters left and the number of words a line may still
// take. What a walk learns of a state is which words, from the first it was
// walked from on, begin a line there; a bounded table keeps that for the
// states met most lately (TKnownStates), so that a state walked again tries
// no word in vain and a dead end is walked about once however many lines
// lead to it. Beyond that table the walk keeps only its path: per word of
// the line, the words that fit the letters left there.
class TPhraseLister {
 public:
  TPhraseLister(std::vector<TCandidate> candidates, std::vector<std::string> with,
                const TLetterCounts& left, std::size_t mostWords, const TPhraseQuery& query,
                const TPhraseVisitor& visit, const TPhraseWait& wait)
      : candidates_(std::move(candidates)),
        with_(std::move(with)),
        distinct_(query.distinct),
        shortest_(std::max<std::size_t>(query.shortest, 1)),
        keys_(left),
        visit_(visit),
        wait_(wait) {
    for (std::size_t total = 0; total <= left.Total(); ++total) {
      mostWords_.push_back(total / shortest_);
    }
    const auto count = static_cast<std::uint32_t>(candidates_.size());
    letterKeys_.reserve(count);
    fitting_.reserve(count);
    for (std::uint32_t j = 0; j < count; ++j) {
      letterKeys_.push_back(keys_.Of(candidates_[j].lanes));
      fitting_.push_back({candidates_[j].lanes, candidates_[j].mask,
                          static_cast<std::uint32_t>(candidates_[j].length)});
    }
    // The candidates of each set of letters, chained in order from the
    // first, which a table open to probing finds by the letters' key.
    std::size_t heads = 2;
    while (heads < 2 * std::size_t{count}) heads *= 2;
    heads_.assign(heads, {0, kNone});
    nextSame_.assign(count, kNone);
    for (std::uint32_t j = count; j-- > 0;) {
      THead& head = HeadOf(letterKeys_[j]);
      head.key = letterKeys_[j] + 1;
      nextSame_[j] = head.first;
      head.first = j;
    }
    const TLanes lanes(left);
    if (lanes.Empty()) {
      if (!with_.empty()) Emit();
      return;
    }
    if (mostWords == 0) return;
    fits_.resize(mostWords + 1);
    live_.resize(mostWords + 1);
    std::vector<std::uint32_t> all(candidates_.size());
    for (std::uint32_t j = 0; j < all.size(); ++j) all[j] = j;
    Walk(lanes, keys_.Of(lanes), left.Total(), mostWords, 0, all, 0);
  }

 private:
  // A word that begins a line in a state, and how the line goes on: it ends
  // there (`end` is kEnd), or one word ends it, candidate `begin` or one of
  // the same letters after it (`end` is kLast), or it goes on with the
  // edges [begin, end) of the store, those of the state the word leaves.
  struct TEdge {
    std::uint32_t word;
    std::uint32_t begin;
    std::uint32_t end;
  };
  static constexpr std::uint32_t kEnd = UINT32_MAX;
  static constexpr std::uint32_t kLast = UINT32_MAX - 1;

  // Prints every line that goes on from the letters `left` (`total` of them,
  // of key `letters`) with at most `words` words, each from candidate `from`
  // on; `fitting` holds, in order, at least every candidate from `from` on
  // that fits (those before `from` are passed over). `depth` words are
  // chosen. True when it printed a line.
  bool Walk(const TLanes& left, std::uint64_t letters, std::size_t total, std::size_t words,
            std::uint32_t from, std::span<const std::uint32_t> fitting, std::size_t depth) {
    // More words than the letters allow change nothing.
    words = std::min(words, mostWords_[total]);
    if (words == 0) return false;
    if (words == 1) return LastWord(FirstOf(letters, from));
    const std::uint64_t state = keys_.State(letters, words);
    TRange range;
    if (Known(state, from, range)) {
      WalkKnown(range);
      return range.begin != range.end;
    }
    // What is known of the state from a later word on serves again: only
    // the words before are walked anew.
    std::uint32_t knownFrom = kNone;
    TRange tail;
    if (const TKnownStates::TSlot* slot = known_.Find(state)) {
      knownFrom = slot->from;
      tail = {slot->at, slot->at + slot->size};
    }
    // The candidates that fit, and what they can do together.
    std::vector<std::uint32_t>& fits = fits_[depth];
    fits.clear();
    fitting = fitting.subspan(static_cast<std::size_t>(
        std::lower_bound(fitting.begin(), fitting.end(), from) - fitting.begin()));
    std::uint32_t covered = 0;
    std::size_t longest = 0;
    for (const std::uint32_t j : fitting) {
      const TFitting& word = fitting_[j];
      if (!left.Fits(word.lanes)) continue;
      fits.push_back(j);
      covered |= word.mask;
      longest = std::max<std::size_t>(longest, word.length);
    }
    if (!Work(fitting.size())) return false;
    std::vector<TEdge>& live = live_[depth];
    live.clear();
    // The edges kept for this state lead to edges in the store, all of which
    // must still be there when it is kept.
    bool whole = true;
    const std::size_t generation = known_.Generation();
    // Every letter left needs a word that holds it, and the words to come
    // cannot hold more letters than `words` of the longest.
    if ((covered & left.Mask()) == left.Mask() && total <= words * longest) {
      for (std::size_t i = 0; i < fits.size() && going_; ++i) {
        const std::uint32_t j = fits[i];
        if (j >= knownFrom && known_.Generation() == generation) {
          WalkKnown(tail);
          for (std::uint32_t e = tail.begin; e < tail.end; ++e) live.push_back(known_.Edge(e));
          break;
        }
        const TFitting& word = fitting_[j];
        const std::size_t restTotal = total - word.length;
        const std::uint32_t next = distinct_ ? j + 1 : j;
        TEdge edge{j, 0, kEnd};
        if (restTotal != 0) {
          const std::size_t restWords = std::min(words - 1, mostWords_[restTotal]);
          if (restWords == 0) continue;
          const std::uint64_t restLetters = letters - letterKeys_[j];
          if (restWords == 1) {
            edge = {j, FirstOf(restLetters, next), kLast};
            if (edge.begin == kNone) continue;
          } else if (const std::uint64_t rest = keys_.State(restLetters, restWords);
                     Known(rest, next, range)) {
            // A dead end known already is passed over before the line takes
            // the word.
            if (range.begin == range.end) continue;
            edge = {j, range.begin, range.end};
          } else {
            const std::size_t size = Push(j);
            // fits_[depth] stays as it is while the walk goes deeper.
            const bool printed =
                Walk(left.Minus(word.lanes), restLetters, restTotal, restWords, next,
                     std::span<const std::uint32_t>(fits_[depth]).subspan(distinct_ ? i + 1 : i),
                     depth + 1);
            Pop(size);
            if (!printed) continue;
            if (Known(rest, next, range)) {
              live.push_back({j, range.begin, range.end});
            } else {
              whole = false;
            }
            continue;
          }
        }
        const std::size_t size = Push(j);
        Follow(edge);
        Pop(size);
        live.push_back(edge);
      }
    }
    // A walk cut short has not seen every line.
    if (going_ && whole && known_.Generation() == generation) known_.Keep(state, from, live);
    return !live.empty() || !whole;
  }

  // A span of edges in the store.
  struct TRange {
    std::uint32_t begin = 0;
    std::uint32_t end = 0;
  };

  // Whether the walk knows the lines of `state` from candidate `from` on;
  // if so, `range` gets the edges that begin them (none for a dead end).
  bool Known(std::uint64_t state, std::uint32_t from, TRange& range) const {
    const TKnownStates::TSlot* slot = known_.Find(state);
    if (slot == nullptr || slot->from > from) return false;
    const std::span<const TEdge> edges = known_.Edges(*slot);
    const auto first =
        std::lower_bound(edges.begin(), edges.end(), from,
                         [](const TEdge& edge, std::uint32_t word) { return edge.word < word; });
    range = {slot->at + static_cast<std::uint32_t>(first - edges.begin()), slot->at + slot->size};
    return true;
  }

  // Prints the lines that begin with the edges of `range`. Nothing is kept
  // meanwhile, so the store stays as it is.
  void WalkKnown(const TRange& range) {
    Work(range.end - range.begin);
    const std::size_t size = line_.size();
    const TEdge* const end = known_.Edges(range.end);
    for (const TEdge* edge = known_.Edges(range.begin); edge != end && going_; ++edge) {
      if (!with_.empty()) chosen_.push_back(edge->word);
      if (size != 0) line_ += ' ';
      line_ += candidates_[edge->word].capitals;
      Follow(*edge);
      Pop(size);
    }
  }

  // Prints the lines that go on from `edge`, whose word the line has taken.
  void Follow(const TEdge& edge) {
    if (edge.end == kEnd) {
      Print();
    } else if (edge.end == kLast) {
      LastWord(edge.begin);
    } else {
      WalkKnown({edge.begin, edge.end});
    }
  }

  // Puts candidate `j` next in the line, and takes it out again. (Emit
  // needs the words chosen only with --with words.)
  // Push returns the line's size before, which Pop takes.
  std::size_t Push(std::uint32_t j) {
    const std::size_t size = line_.size();
    if (!with_.empty()) chosen_.push_back(j);
    if (size != 0) line_ += ' ';
    line_ += candidates_[j].capitals;
    return size;
  }
  void Pop(std::size_t size) {
    if (!with_.empty()) chosen_.pop_back();
    line_.resize(size);
  }
  void Print() {
    if (with_.empty()) {
      going_ = visit_(line_);
    } else {
      Emit();
    }
  }

  // The first candidate of exactly `letters`, or kNone.
  struct THead {
    std::uint64_t key;  // plus 1; 0 when empty
    std::uint32_t first;
  };
  static constexpr std::uint32_t kNone = UINT32_MAX;
  THead& HeadOf(std::uint64_t letters) {
    const std::size_t mask = heads_.size() - 1;
    std::size_t h = static_cast<std::size_t>((letters * 0x9E3779B97F4A7C15u) >> 20) & mask;
    while (heads_[h].key != 0 && heads_[h].key != letters + 1) h = (h + 1) & mask;
    return heads_[h];
  }
  std::uint32_t FirstOf(std::uint64_t letters, std::uint32_t from) {
    std::uint32_t j = HeadOf(letters).first;
    while (j != kNone && j < from) j = nextSame_[j];
    return j;
  }

  // The lines that end with candidate `first` or one of the same letters
  // after it; true when there are any.
  bool LastWord(std::uint32_t first) {
    const std::size_t size = line_.size();
    for (std::uint32_t j = first; j != kNone && going_; j = nextSame_[j]) {
      if (!with_.empty()) chosen_.push_back(j);
      if (size != 0) line_ += ' ';
      line_ += candidates_[j].capitals;
      Print();
      Pop(size);
    }
    return first != kNone;
  }
  // Counts `steps` of work; false once the search is to stop.
  bool Work(std::size_t steps) {
    work_ += steps;
    if (work_ >= kWorkBetweenWaits) {
      work_ = 0;
      if (wait_ && !wait_()) going_ = false;
    }
    return going_;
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

  // What the walk has learnt of the states met most lately, in bounded
  // memory (when the table or its store fills, it starts again empty): the
  // edges from some word on that begin a line in a state, so that walking
  // the state again follows them to its lines, trying no word in vain, and
  // a dead end is walked about once however many lines lead to it. A state
  // is kept only with every state its edges lead to, so that what is kept
  // is the whole of those states' lines.
  class TKnownStates {
   public:
    struct TSlot {
      std::uint64_t state = 0;  // plus 1; 0 when empty
      std::uint32_t from = 0;   // the words kept are those from this on
      std::uint32_t at = 0;
      std::uint32_t size = 0;
    };

    TKnownStates() : slots_(kFirstSlots) { store_.reserve(kStore); }

    // What is known of `state`, or null; valid until the next Keep.
    const TSlot* Find(std::uint64_t state) const {
      for (std::size_t s = Slot(state);; s = (s + 1) & (slots_.size() - 1)) {
        const TSlot& slot = slots_[s];
        if (slot.state == 0) return nullptr;
        if (slot.state == state + 1) return &slot;
      }
    }
    std::span<const TEdge> Edges(const TSlot& slot) const {
      return std::span<const TEdge>(store_).subspan(slot.at, slot.size);
    }
    TEdge Edge(std::uint32_t at) const { return store_[at]; }
    // Where edge `at` is kept: it stays there until the next Keep.
    const TEdge* Edges(std::uint32_t at) const { return store_.data() + at; }
    // How many times the table has started again empty.
    std::size_t Generation() const { return generation_; }
    // Keeps `live`, the edges from word `from` on that begin a line in
    // `state`, unless the table must start again empty first: the states
    // they lead to are gone then.
    void Keep(std::uint64_t state, std::uint32_t from, const std::vector<TEdge>& live) {
      if (live.size() > kStore / 8) return;
      if (store_.size() + live.size() > kStore ||
          (used_ + 1 > slots_.size() / 2 && slots_.size() == kSlots)) {
        Clear();
        return;
      }
      if (used_ + 1 > slots_.size() / 2) Grow();
      std::size_t s = Slot(state);
      while (slots_[s].state != 0 && slots_[s].state != state + 1)
        s = (s + 1) & (slots_.size() - 1);
      if (slots_[s].state == 0) ++used_;
      slots_[s] = {state + 1, from, static_cast<std::uint32_t>(store_.size()),
                   static_cast<std::uint32_t>(live.size())};
      store_.insert(store_.end(), live.begin(), live.end());
    }

   private:
    // At most 12 MiB of slots and 12 MiB of edges. The slots start few and
    // double as they fill, so that a search of few states keeps them in the
    // cache.
    static constexpr std::size_t kFirstSlots = std::size_t{1} << 12;
    static constexpr std::size_t kSlots = std::size_t{1} << 19;
    static constexpr std::size_t kStore = std::size_t{1} << 20;
    std::size_t Slot(std::uint64_t state) const {
      return static_cast<std::size_t>((state * 0x9E3779B97F4A7C15u) >> shift_);
    }
    void Clear() {
      std::fill(slots_.begin(), slots_.end(), TSlot{});
      store_.clear();
      used_ = 0;
      ++generation_;
    }
    void Grow() {
      std::vector<TSlot> old(slots_.size() * 2);
      old.swap(slots_);
      --shift_;
      for (const TSlot& slot : old) {
        if (slot.state == 0) continue;
        std::size_t s = Slot(slot.state - 1);
        while (slots_[s].state != 0) s = (s + 1) & (slots_.size() - 1);
        slots_[s] = slot;
      }
    }

    std::vector<TSlot> slots_;
    int shift_ = 64 - 12;
    std::vector<TEdge> store_;
    std::size_t used_ = 0;
    std::size_t generation_ = 0;
  };

  const std::vector<TCandidate> candidates_;
  const std::vector<std::string> with_;
  const bool distinct_;
  const std::size_t shortest_;
  // The most words of `shortest_` letters or more that so many letters
  // make, by their number: a look-up, not a division, on every word tried.
  std::vector<std::size_t> mostWords_;  // up to the phrase's letters
  const TLettersKeys keys_;
  const TPhraseVisitor& visit_;
  const TPhraseWait& wait_;
  std::vector<std::uint64_t> letterKeys_;  // of each candidate
  // What the walk tests of each candidate, close together.
  struct TFitting {
    TLanes lanes;
    std::uint32_t mask;
    std::uint32_t length;
  };
  std::vector<TFitting> fitting_;
  // Where the candidates of each set of letters begin (see the constructor).
  std::vector<THead> heads_;
  std::vector<std::uint32_t> nextSame_;  // the next candidate of the same letters
  TKnownStates known_;
  std::vector<std::vector<std::uint32_t>> fits_;  // per depth
  std::vector<std::vector<TEdge>> live_;          // per depth
  std::vector<std::uint32_t> chosen_;
  std::string line_;      // the chosen words, as Walk goes
  std::string withLine_;  // the chosen words and the --with words
  std::size_t work_ = 0;
  bool going_ = true;
};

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
  TPhraseCounter(const std::vector<TCandidate>& candidates, const TLetterCounts& left,
                 std::size_t mostWords, bool distinct, const TCountWait& wait)
      : mostWords_(mostWords), distinct_(distinct), keys_(left), wait_(wait) {
    for (const TCandidate& word : candidates) {
      for (int letter = 0; letter < kLetters; ++letter) {
        if (((word.mask >> letter) & 1) != 0) {
          holders_[letter].push_back({word.lanes, keys_.Of(word.lanes), word.length});
        }
      }
      longest_ = std::max(longest_, word.length);
      shortest_ = std::min(shortest_, word.length);
      wordKeys_.push_back(keys_.Of(word.lanes));
    }
    std::sort(wordKeys_.begin(), wordKeys_.end());
    for (int letter = 0; letter < kLetters; ++letter) {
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
      for (int i = 0; i < kLetters; ++i) {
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
    for (int i = 0; i < kLetters; ++i) {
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
  std::vector<TWord> holders_[kLetters];
  double weight_[kLetters];
  std::vector<std::uint64_t> wordKeys_;  // of every candidate's letters, sorted
  TPhraseCount oneWord_[2];              // the count of one word, as the memo keeps it
  TMemo memo_;
  TCountProgress progress_;
  std::size_t work_ = 0;
  bool root_ = false;
};

}  // namespace

void ForEachPhrase(const TWordStore& store, const TPhraseQuery& query, const TPhraseVisitor& visit,
                   const TPhraseWait& wait) {
  const TLetterCounts left = LettersLeft(query);
  TPhraseLister(Candidates(store, query, left), WithCapitals(query), left, MostWords(query, left),
                query, visit, wait);
}

std::vector<std::string> FindPhrases(const TWordStore& store, const TPhraseQuery& query) {
  std::vector<std::string> lines;
  ForEachPhrase(store, query, [&lines](std::string_view line) {
    lines.emplace_back(line);
    return true;
  });
  return lines;
}

std::vector<TPhraseCount> CountPhrases(const TWordStore& store, const TPhraseQuery& query,
                                       const TCountWait& wait) {
  const TLetterCounts left = LettersLeft(query);
  const std::size_t mostWords = MostWords(query, left);
  TPhraseCounter counter(Candidates(store, query, left), left, mostWords, query.distinct, wait);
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
