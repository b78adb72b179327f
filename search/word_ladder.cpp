#include "search/word_ladder.h"

#include <algorithm>
#include <cstdint>

#include "engine/letters.h"
#include "engine/word_store.h"
#include "search/query_checks.h"
#include "search/variant_index.h"

namespace quorvel {
namespace {

std::size_t Differences(std::string_view a, std::string_view b) {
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

// The words of one length with their variants at hand.
class TLadderWords {
 public:
  TLadderWords(const TWordStore& store, std::size_t length) : words_(length) {
    store.Scan({'a', 'z', length, length}, [this](std::string_view word) { words_.Add(word); });
  }

  std::size_t Count() const { return words_.Count(); }
  std::string_view Capitals(std::uint32_t id) const { return words_.Capitals(id); }

  // The ids of the variants of `capitals`, valid until the next call.
  const std::vector<std::uint32_t>& VariantsOf(std::string_view capitals) {
    variants_.clear();
    words_.AppendVariants(capitals, variants_);
    return variants_;
  }

  // The side of `end`, one layer deep.
  TSide StartSide(std::string_view end) {
    TSide side;
    side.distance.assign(Count(), -1);
    side.layers.emplace_back(VariantsOf(end));
    for (const std::uint32_t id : side.layers.back()) side.distance[id] = 1;
    return side;
  }

  // Adds to `side` the layer of the words one step beyond its last.
  void Deepen(TSide& side) {
    const auto depth = static_cast<std::int32_t>(side.layers.size());
    std::vector<std::uint32_t> next;
    for (const std::uint32_t id : side.layers.back()) {
      for (const std::uint32_t variant : VariantsOf(Capitals(id))) {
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
        for (const std::uint32_t variant : VariantsOf(Capitals(id))) {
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
    for (const std::uint32_t variant : VariantsOf(Capitals(at))) {
      if (keep(variant)) best = std::min(best, variant);
    }
    return best;
  }

 private:
  TWordsOfOneLength words_;
  std::vector<std::uint32_t> variants_;
};

}  // namespace

std::vector<std::string> FindWordLadder(const TWordStore& store, std::string_view from,
                                        std::string_view to) {
  const std::string start = Capitalise(from);
  const std::string goal = Capitalise(to);
  const std::size_t n = start.size();
  if (n == 0 || !FitsLongestWord(start) || goal.size() != n) return {};
  if (start == goal) return {start};
  if (Differences(start, goal) == 1) return {start, goal};

  // Breadth-first from both ends, a whole layer of the smaller side at a
  // time, until a layer reaches a word the other side has reached. Until
  // then no ladder has fewer steps than the two sides' depths together, so
  // every word the last layer shares with the other side is exactly that far
  // from the other end: there the ladders meet.
  TLadderWords words(store, n);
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
  ladder.emplace_back(words.Capitals(at));
  for (std::int32_t k = 1; k < static_cast<std::int32_t>(near.layers.size()); ++k) {
    at = words.FirstVariant(
        at, [&](std::uint32_t v) { return near.distance[v] == k + 1 && onLadder[v]; });
    ladder.emplace_back(words.Capitals(at));
  }
  while (far.distance[at] > 1) {
    const std::int32_t distance = far.distance[at];
    at = words.FirstVariant(at, [&](std::uint32_t v) { return far.distance[v] == distance - 1; });
    ladder.emplace_back(words.Capitals(at));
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
  if (from.size() != to.size()) {
    TQueryFault fault{.kind = TQueryFault::TKind::LengthsDiffer, .field = "to", .other = "from"};
    fault.at = std::min(from.size(), to.size());
    fault.count = from.size();
    fault.limit = to.size();
    return fault;
  }
  return std::nullopt;
}

std::optional<TQueryFault> RunLadderQuery(const TWordStore& store, const TQuery& query,
                                          TAnswerSink& sink) {
  const std::vector<std::string> ladder =
      FindWordLadder(store, query["from"].Text(), query["to"].Text());
  if (ladder.empty()) return TQueryFault{.kind = TQueryFault::TKind::NoAnswer};
  for (const std::string& word : ladder) {
    if (!sink.Answer(0, word)) break;
  }
  return std::nullopt;
}

}  // namespace quorvel
