#include "search/phrases.h"

#include <algorithm>
#include <array>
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
#include "search/phrase_parts.h"
#include "search/variant_search.h"

namespace quorvel {
namespace {

using namespace phrase_parts;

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
  TPhraseLister(TCandidates candidates, std::vector<std::string> with, const TLanes& left,
                const TPhraseQuery& query, const TPhraseVisitor& visit, const TPhraseWait& wait)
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
    // The candidates of each set of letters, chained in order from the
    // first, which a table open to probing finds by the letters' key.
    std::size_t heads = 2;
    while (heads < 2 * std::size_t{count}) heads *= 2;
    heads_.assign(heads, {0, kNone});
    nextSame_.assign(count, kNone);
    for (std::uint32_t j = count; j-- > 0;) {
      const std::uint64_t key = candidates_.words[j].key;
      THead& head = HeadOf(key);
      head.key = key + 1;
      nextSame_[j] = head.first;
      head.first = j;
    }
  }

  // Lists every line of the letters `left` with at most `mostWords`
  // dictionary words.
  void Run(const TLanes& lanes, std::size_t mostWords) {
    if (lanes.Empty()) {
      if (!with_.empty()) Emit();
      return;
    }
    if (mostWords == 0) return;
    fits_.resize(mostWords + 1);
    live_.resize(mostWords + 1);
    std::vector<std::uint32_t> all(candidates_.size());
    for (std::uint32_t j = 0; j < all.size(); ++j) all[j] = j;
    Walk(lanes, keys_.Of(lanes), lanes.Total(), mostWords, 0, all, 0);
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
      const TCandidate& word = candidates_.words[j];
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
        WalkWord(left, letters, total, words, i, depth, live, whole);
      }
    }
    // A walk cut short has not seen every line.
    if (going_ && whole && known_.Generation() == generation) known_.Keep(state, from, live);
    return !live.empty() || !whole;
  }

  // Walk's step for the word fits_[depth][i] in the state of `left`
  // (`total` letters of key `letters`, at most `words` words): prints the
  // lines that go on with it and adds its edge to `live`, or clears `whole`
  // when the lines it printed lead to edges no longer kept.
  void WalkWord(const TLanes& left, std::uint64_t letters, std::size_t total, std::size_t words,
                std::size_t i, std::size_t depth, std::vector<TEdge>& live, bool& whole) {
    const std::uint32_t j = fits_[depth][i];
    const TCandidate& word = candidates_.words[j];
    const std::size_t restTotal = total - word.length;
    const std::uint32_t next = distinct_ ? j + 1 : j;
    TEdge edge{j, 0, kEnd};
    TRange range;
    if (restTotal != 0) {
      const std::size_t restWords = std::min(words - 1, mostWords_[restTotal]);
      if (restWords == 0) return;
      const std::uint64_t restLetters = letters - word.key;
      if (restWords == 1) {
        edge = {j, FirstOf(restLetters, next), kLast};
        if (edge.begin == kNone) return;
      } else if (const std::uint64_t rest = keys_.State(restLetters, restWords);
                 Known(rest, next, range)) {
        // A dead end known already is passed over before the line takes
        // the word.
        if (range.begin == range.end) return;
        edge = {j, range.begin, range.end};
      } else {
        const std::size_t size = Push(j);
        // fits_[depth] stays as it is while the walk goes deeper.
        const bool printed = Walk(
            left.Minus(word.lanes), restLetters, restTotal, restWords, next,
            std::span<const std::uint32_t>(fits_[depth]).subspan(distinct_ ? i + 1 : i), depth + 1);
        Pop(size);
        if (!printed) return;
        if (Known(rest, next, range)) {
          live.push_back({j, range.begin, range.end});
        } else {
          whole = false;
        }
        return;
      }
    }
    const std::size_t size = Push(j);
    Follow(edge);
    Pop(size);
    live.push_back(edge);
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
    const TEdge* const end = known_.Edges(range.end);
    for (const TEdge* edge = known_.Edges(range.begin); edge != end && going_; ++edge) {
      const std::size_t size = Push(edge->word);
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
  QUORVEL_ALWAYS_INLINE std::size_t Push(std::uint32_t j) {
    const std::size_t size = lineSize_;
    if (!with_.empty()) chosen_.push_back(j);
    const char* const text = candidates_.texts.data() + candidates_.textAt[j];
    const std::size_t length = candidates_.textAt[j + 1] - candidates_.textAt[j];
    // Most words fit one copy of a fixed size, which takes no call; the
    // bytes copied past the word are overwritten or never shown.
    static_assert(kCopy <= TCandidates::kTextPadding);
    if (length <= kCopy) {
      std::memcpy(line_.data() + size, text, kCopy);
    } else {
      std::memcpy(line_.data() + size, text, length);
    }
    lineSize_ = size + length;
    return size;
  }
  void Pop(std::size_t size) {
    if (!with_.empty()) chosen_.pop_back();
    lineSize_ = size;
  }
  void Print() {
    if (with_.empty()) {
      // Past the blank before the first word.
      going_ = visit_(std::string_view(line_.data() + 1, lineSize_ - 1));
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
    for (std::uint32_t j = first; j != kNone && going_; j = nextSame_[j]) {
      const std::size_t size = Push(j);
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
      const bool last = i == chosen_.size();
      const std::string_view word = last ? std::string_view() : candidates_.Capitals(chosen_[i]);
      while (with < with_.size() && (last || with_[with] < word)) Append(with_[with++]);
      if (!last) Append(word);
    }
    going_ = visit_(line);
  }
  void Append(std::string_view word) {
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

  const TCandidates candidates_;
  const std::vector<std::string> with_;
  const bool distinct_;
  const std::size_t shortest_;
  // The most words of `shortest_` letters or more that so many letters
  // make, by their number: a look-up, not a division, on every word tried.
  std::vector<std::size_t> mostWords_;  // up to the phrase's letters
  const TLettersKeys keys_;
  const TPhraseVisitor& visit_;
  const TPhraseWait& wait_;
  // Where the candidates of each set of letters begin (see the constructor).
  THugePageVector<THead> heads_;
  std::vector<std::uint32_t> nextSame_;  // the next candidate of the same letters
  TKnownStates known_;
  std::vector<std::vector<std::uint32_t>> fits_;  // per depth
  std::vector<std::vector<TEdge>> live_;          // per depth
  std::vector<std::uint32_t> chosen_;
  // What Push copies of a candidate's text at least: most are shorter.
  static constexpr std::size_t kCopy = 32;
  // The chosen words as Walk goes, each with its blank before it: at most
  // kLongestPhrase letters and as many blanks, and room for Push to copy
  // kCopy bytes after them.
  std::array<char, 2 * kLongestPhrase + kCopy> line_{};
  std::size_t lineSize_ = 0;
  std::string withLine_;  // the chosen words and the --with words
  std::size_t work_ = 0;
  bool going_ = true;
};

}  // namespace

void ForEachPhrase(const TWordStore& store, const TPhraseQuery& query, const TPhraseVisitor& visit,
                   const TPhraseWait& wait) {
  const TLaneAlphabet alphabet = AlphabetOf(query);
  const TLanes left = LettersLeft(query, alphabet);
  TPhraseLister lister(Candidates(store, query, alphabet, left), WithCapitals(query), left, query,
                       visit, wait);
  lister.Run(left, MostWords(query, left));
}

std::vector<std::string> FindPhrases(const TWordStore& store, const TPhraseQuery& query) {
  std::vector<std::string> lines;
  ForEachPhrase(store, query, [&lines](std::string_view line) {
    lines.emplace_back(line);
    return true;
  });
  return lines;
}

}  // namespace quorvel
