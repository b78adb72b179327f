#include "search/word_ladder.h"

#include <algorithm>
#include <cstdint>

#include "dictionary/UDict.h"
#include "search/variant_index.h"
#include "search/variant_search.h"

namespace quorvel {
namespace {

std::size_t Differences(std::string_view a, std::string_view b) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < a.size(); ++i) count += a[i] != b[i];
  return count;
}

}  // namespace

std::vector<std::string> FindWordLadder(TDic& dic, std::string_view from, std::string_view to) {
  const std::string start = Capitalise(from);
  const std::string goal = Capitalise(to);
  const std::size_t n = start.size();
  if (n == 0 || n > 255 || goal.size() != n) return {};
  if (start == goal) return {start};
  if (Differences(start, goal) == 1) return {start, goal};

  TWordsOfOneLength words(n);
  dic.BeginRange('a', static_cast<std::uint8_t>(n), 'z', static_cast<std::uint8_t>(n));
  dic.ScanRange([&](std::string_view word) { words.Add(word); });
  std::vector<std::uint32_t> variants;
  const auto variantsOf = [&](std::string_view capitals) -> const std::vector<std::uint32_t>& {
    variants.clear();
    words.AppendVariants(capitals, variants);
    return variants;
  };

  // Breadth-first from both ends, a whole layer of the smaller side at a
  // time, until a layer reaches a word the other side has reached. Until
  // then no ladder has fewer steps than the two sides' depths together, so
  // every word the last layer shares with the other side is exactly that far
  // from the other end: there the ladders meet.
  struct TSide {
    std::vector<std::int32_t> distance;              // by id; -1 where not reached
    std::vector<std::vector<std::uint32_t>> layers;  // layers[k]: the words k + 1 steps away
  };
  TSide sides[2];
  const std::string* ends[2] = {&start, &goal};
  for (int s = 0; s < 2; ++s) {
    sides[s].distance.assign(words.Count(), -1);
    sides[s].layers.emplace_back(variantsOf(*ends[s]));
    for (const std::uint32_t id : sides[s].layers.back()) sides[s].distance[id] = 1;
  }
  const auto meets = [](const TSide& side, const TSide& other) {
    return std::any_of(side.layers.back().begin(), side.layers.back().end(),
                       [&](std::uint32_t id) { return other.distance[id] >= 0; });
  };
  bool met = meets(sides[0], sides[1]);
  while (!met) {
    const int s = sides[0].layers.back().size() <= sides[1].layers.back().size() ? 0 : 1;
    TSide& side = sides[s];
    if (side.layers.back().empty()) return {};  // that side has reached all it can
    const auto depth = static_cast<std::int32_t>(side.layers.size());
    std::vector<std::uint32_t> next;
    for (const std::uint32_t id : side.layers.back()) {
      for (const std::uint32_t variant : variantsOf(words.Capitals(id))) {
        if (side.distance[variant] < 0) {
          side.distance[variant] = depth + 1;
          next.push_back(variant);
        }
      }
    }
    side.layers.push_back(std::move(next));
    met = meets(side, sides[1 - s]);
  }

  // The start's side: which of its words lie on a shortest ladder, from the
  // deepest layer (where the ladders meet) back to the first.
  const TSide& near = sides[0];
  const TSide& far = sides[1];
  std::vector<bool> onLadder(words.Count(), false);
  for (const std::uint32_t id : near.layers.back()) onLadder[id] = far.distance[id] >= 0;
  for (std::size_t k = near.layers.size() - 1; k-- > 0;) {
    for (const std::uint32_t id : near.layers[k]) {
      for (const std::uint32_t variant : variantsOf(words.Capitals(id))) {
        if (near.distance[variant] == static_cast<std::int32_t>(k) + 2 && onLadder[variant]) {
          onLadder[id] = true;
          break;
        }
      }
    }
  }

  // From the start, each step takes the first word in dictionary order (the
  // smallest id) that keeps to a shortest ladder: through the start's layers
  // to where the ladders meet, then one step nearer the goal each time.
  std::vector<std::string> ladder{start};
  std::uint32_t at = UINT32_MAX;
  for (const std::uint32_t id : near.layers.front()) {
    if (onLadder[id]) at = std::min(at, id);
  }
  ladder.emplace_back(words.Capitals(at));
  for (std::int32_t k = 1; k < static_cast<std::int32_t>(near.layers.size()); ++k) {
    std::uint32_t best = UINT32_MAX;
    for (const std::uint32_t variant : variantsOf(words.Capitals(at))) {
      if (near.distance[variant] == k + 1 && onLadder[variant]) best = std::min(best, variant);
    }
    at = best;
    ladder.emplace_back(words.Capitals(at));
  }
  while (far.distance[at] > 1) {
    std::uint32_t best = UINT32_MAX;
    for (const std::uint32_t variant : variantsOf(words.Capitals(at))) {
      if (far.distance[variant] == far.distance[at] - 1) best = std::min(best, variant);
    }
    at = best;
    ladder.emplace_back(words.Capitals(at));
  }
  ladder.push_back(goal);
  return ladder;
}

}  // namespace quorvel
