#include "search/word_ladder.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>

#include "engine/letters.h"
#include "engine/word_store.h"
#include "search/query_checks.h"
#include "search/variant_index.h"
#include "search/word_letters.h"

namespace quorvel {
namespace {

// How a ladder compares words: byte by byte in capitals where the words and
// both ends are of a to z alone, else letter by letter (word_letters.h),
// each letter by its key, so that é is one letter and, with `fold`, e.
struct TLadderLetters {
  bool byLetter = false;
  bool fold = false;
};

// The letter keys of `word`, of any character: a character that is no
// letter gets a key no letter has, so that it matches none.
std::vector<TLetterKey> KeysOf(std::string_view word, bool fold) {
  std::vector<TLetterKey> keys;
  TWordLetters letters;
  if (CutIntoLetters(word, fold, kLongestWord, letters)) {
    keys.assign(letters.keys.begin(),
                letters.keys.begin() + static_cast<std::ptrdiff_t>(letters.size));
    return keys;
  }
  for (std::size_t at = 0; at < word.size(); at += LetterLength(word, at)) {
    keys.push_back(LetterKey(word.substr(at, LetterLength(word, at)), fold) | 0x80000000u);
  }
  return keys;
}

template <typename T>
std::size_t Differences(const T& a, const T& b) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < a.size(); ++i) count += a[i] != b[i];
  return count;
}

// One side of the search: how far each word is from its end, and the words
// reached, layer by layer.
struct TSide {
  std::vector<std::int32_t> distance;              // by id; -1 where not reached
  std::vector<std::vector<std::uint32_t>> layers;  // layers[k]: the words k + 1 steps away
};

// The words of one length with their variants at hand. Compared letter by
// letter, each word is held as a string of one byte per letter, a code for
// its key, so that the index of variants changes one byte where one letter
// changes.
class TLadderWords {
 public:
  // The most different letters the words of one length may hold, a code of
  // one byte each (code 0 stands for a letter no word holds). Only a list
  // of thousands of letters (Chinese, say) has more: its words of letters
  // beyond the first kMostLetters met are left out.
  static constexpr std::size_t kMostLetters = 255;

  TLadderWords(const TWordStore& store, std::size_t length, const TLadderLetters& how)
      : words_(length), how_(how) {
    if (!how.byLetter) {
      store.Scan({'a', 'z', length, length}, [this](std::string_view word) { words_.Add(word); });
      return;
    }
    TWordLetters letters;
    std::string codes(length, '\0');
    store.Scan({'a', 'z', length, MostBytesOfLetters(length)}, [&](std::string_view word) {
      if (!CutIntoLetters(word, how.fold, length, letters) || letters.size != length) return;
      for (std::size_t i = 0; i < length; ++i) {
        const auto [at, added] = codes_.try_emplace(letters.keys[i], codes_.size() + 1);
        if (at->second > kMostLetters) {
          // A word of a letter beyond them is left out.
          codes_.erase(at);
          return;
        }
        codes[i] = static_cast<char>(at->second);
      }
      if (words_.AddCapitals(codes) == shown_.size()) shown_.push_back(Capitalise(word));
    });
  }

  std::size_t Count() const { return words_.Count(); }
  // Word `id` as the ladder shows it, in capitals.
  std::string Shown(std::uint32_t id) const {
    return how_.byLetter ? shown_[id] : std::string(words_.Capitals(id));
  }
  // An end of the ladder as the index holds its words.
  std::string KeyOf(std::string_view end) const {
    if (!how_.byLetter) return std::string(end);
    std::string codes;
    for (const TLetterKey key : KeysOf(end, how_.fold)) {
      const auto at = codes_.find(key);
      codes += at == codes_.end() ? '\0' : static_cast<char>(at->second);
    }
    return codes;
  }

  // The ids of the variants of `key` (as KeyOf gives it), valid until the
  // next call.
  const std::vector<std::uint32_t>& VariantsOf(std::string_view key) {
    variants_.clear();
    words_.AppendVariants(key, variants_);
    return variants_;
  }
  const std::vector<std::uint32_t>& VariantsOf(std::uint32_t id) {
    return VariantsOf(words_.Capitals(id));
  }

  // The side of `end`, one layer deep.
  TSide StartSide(std::string_view end) {
    TSide side;
    side.distance.assign(Count(), -1);
    side.layers.emplace_back(VariantsOf(KeyOf(end)));
    for (const std::uint32_t id : side.layers.back()) side.distance[id] = 1;
    return side;
  }

  // Adds to `side` the layer of the words one step beyond its last.
  void Deepen(TSide& side) {
    const auto depth = static_cast<std::int32_t>(side.layers.size());
    std::vector<std::uint32_t> next;
    for (const std::uint32_t id : side.layers.back()) {
      for (const std::uint32_t variant : VariantsOf(id)) {
        if (side.distance[variant] < 0) {
          side.distance[variant] = depth + 1;
          next.push_back(variant);
        }
      }
    }
    side.layers.push_back(std::move(next));
  }

  // Which of the near side's words lie on a shortest ladder, from the
  // deepest layer (where the ladders meet `far`) back to the first.
  std::vector<bool> OnShortestLadders(const TSide& near, const TSide& far) {
    std::vector<bool> onLadder(Count(), false);
    for (const std::uint32_t id : near.layers.back()) onLadder[id] = far.distance[id] >= 0;
    for (std::size_t k = near.layers.size() - 1; k-- > 0;) {
      for (const std::uint32_t id : near.layers[k]) {
        for (const std::uint32_t variant : VariantsOf(id)) {
          if (near.distance[variant] == static_cast<std::int32_t>(k) + 2 && onLadder[variant]) {
            onLadder[id] = true;
            break;
          }
        }
      }
    }
    return onLadder;
  }

  // The smallest id among the variants of `at` that `keep` accepts.
  template <typename TKeep>
  std::uint32_t FirstVariant(std::uint32_t at, TKeep keep) {
    std::uint32_t best = UINT32_MAX;
    for (const std::uint32_t variant : VariantsOf(at)) {
      if (keep(variant)) best = std::min(best, variant);
    }
    return best;
  }

 private:
  TWordsOfOneLength words_;
  TLadderLetters how_;
  std::unordered_map<TLetterKey, std::size_t> codes_;  // by letter key, from 1
  std::vector<std::string> shown_;                     // by id, compared letter by letter
  std::vector<std::uint32_t> variants_;
};

}  // namespace

std::vector<std::string> FindWordLadder(const TWordStore& store, std::string_view from,
                                        std::string_view to, bool fold) {
  TLadderLetters how{.fold = fold};
  how.byLetter = fold || store.HoldsBeyondAscii() || !IsAscii(from) || !IsAscii(to);
  std::string start;
  std::string goal;
  std::size_t n = 0;
  if (how.byLetter) {
    // Typed ends are spelt as the dictionary spells its words.
    start = NormalisedWord(from);
    goal = NormalisedWord(to);
    if (start.empty() || !FitsLongestWord(start) || !FitsLongestWord(goal)) return {};
    const std::vector<TLetterKey> startKeys = KeysOf(start, fold);
    const std::vector<TLetterKey> goalKeys = KeysOf(goal, fold);
    n = startKeys.size();
    if (goalKeys.size() != n) return {};
    start = Capitalise(start);
    goal = Capitalise(goal);
    if (startKeys == goalKeys) return {start};
    if (Differences(startKeys, goalKeys) == 1) return {start, goal};
  } else {
    start = Capitalise(from);
    goal = Capitalise(to);
    n = start.size();
    if (n == 0 || !FitsLongestWord(start) || goal.size() != n) return {};
    if (start == goal) return {start};
    if (Differences(start, goal) == 1) return {start, goal};
  }

  // Breadth-first from both ends, a whole layer of the smaller side at a
  // time, until a layer reaches a word the other side has reached. Until
  // then no ladder has fewer steps than the two sides' depths together, so
  // every word the last layer shares with the other side is exactly that far
  // from the other end: there the ladders meet.
  TLadderWords words(store, n, how);
  TSide sides[2] = {words.StartSide(start), words.StartSide(goal)};
  const auto meets = [](const TSide& side, const TSide& other) {
    return std::any_of(side.layers.back().begin(), side.layers.back().end(),
                       [&](std::uint32_t id) { return other.distance[id] >= 0; });
  };
  bool met = meets(sides[0], sides[1]);
  while (!met) {
    const int s = sides[0].layers.back().size() <= sides[1].layers.back().size() ? 0 : 1;
    if (sides[s].layers.back().empty()) return {};  // that side has reached all it can
    words.Deepen(sides[s]);
    met = meets(sides[s], sides[1 - s]);
  }

  // From the start, each step takes the first word in dictionary order (the
  // smallest id) that keeps to a shortest ladder: through the start's layers
  // to where the ladders meet, then one step nearer the goal each time.
  const TSide& near = sides[0];
  const TSide& far = sides[1];
  const std::vector<bool> onLadder = words.OnShortestLadders(near, far);
  std::vector<std::string> ladder{start};
  std::uint32_t at = UINT32_MAX;
  for (const std::uint32_t id : near.layers.front()) {
    if (onLadder[id]) at = std::min(at, id);
  }
  ladder.emplace_back(words.Shown(at));
  for (std::int32_t k = 1; k < static_cast<std::int32_t>(near.layers.size()); ++k) {
    at = words.FirstVariant(
        at, [&](std::uint32_t v) { return near.distance[v] == k + 1 && onLadder[v]; });
    ladder.emplace_back(words.Shown(at));
  }
  while (far.distance[at] > 1) {
    const std::int32_t distance = far.distance[at];
    at = words.FirstVariant(at, [&](std::uint32_t v) { return far.distance[v] == distance - 1; });
    ladder.emplace_back(words.Shown(at));
  }
  ladder.push_back(goal);
  return ladder;
}

std::optional<TQueryFault> CheckLadderQuery(const TQuery& query) {
  const std::string& from = query["from"].Text();
  const std::string& to = query["to"].Text();
  if (from.empty() || to.empty()) {
    return TQueryFault{.kind = TQueryFault::TKind::Empty, .field = from.empty() ? "from" : "to"};
  }
  if (auto fault = LongFault("from", 0, from)) return fault;
  if (auto fault = LongFault("to", 0, to)) return fault;
  // Lengths in letters where either end is beyond ASCII; a text that is not
  // UTF-8 counts its bytes.
  const bool ascii = IsAscii(from) && IsAscii(to);
  const std::size_t fromLength = ascii ? from.size() : LetterCount(NormalisedWord(from));
  const std::size_t toLength = ascii ? to.size() : LetterCount(NormalisedWord(to));
  if (fromLength != toLength) {
    TQueryFault fault{.kind = TQueryFault::TKind::LengthsDiffer, .field = "to", .other = "from"};
    fault.at = std::min(from.size(), to.size());
    fault.count = fromLength;
    fault.limit = toLength;
    return fault;
  }
  return std::nullopt;
}

std::optional<TQueryFault> RunLadderQuery(const TWordStore& store, const TQuery& query,
                                          TAnswerSink& sink) {
  const std::vector<std::string> ladder =
      FindWordLadder(store, query["from"].Text(), query["to"].Text(), query["fold"].flag);
  if (ladder.empty()) return TQueryFault{.kind = TQueryFault::TKind::NoAnswer};
  for (const std::string& word : ladder) {
    if (!sink.Answer(0, word)) break;
  }
  return std::nullopt;
}

}  // namespace quorvel
