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
  for (std::string word; dic.NextWord(word);) words.Add(word);

  std::vector<std::uint32_t> variants;
  // The words one step from the start: the ladder's second word is one of them.
  std::vector<bool> nextToStart(words.Count(), false);
  words.AppendVariants(start, variants);
  for (const std::uint32_t id : variants) nextToStart[id] = true;

  // Breadth-first from the goal, a layer at a time, until a layer holds a
  // word next to the start: every word nearer the goal than that layer then
  // has its distance, which is all that the walk from the start looks at.
  std::vector<std::int32_t> distance(words.Count(), -1);
  std::vector<std::uint32_t> layer;
  variants.clear();
  words.AppendVariants(goal, variants);
  for (const std::uint32_t id : variants) {
    distance[id] = 1;
    layer.push_back(id);
  }
  std::int32_t reached = 1;
  std::vector<std::uint32_t> next;
  while (
      std::none_of(layer.begin(), layer.end(), [&](std::uint32_t id) { return nextToStart[id]; })) {
    if (layer.empty()) return {};
    next.clear();
    for (const std::uint32_t id : layer) {
      variants.clear();
      words.AppendVariants(words.Capitals(id), variants);
      for (const std::uint32_t variant : variants) {
        if (distance[variant] < 0) {
          distance[variant] = reached + 1;
          next.push_back(variant);
        }
      }
    }
    layer.swap(next);
    ++reached;
  }

  // From the start, each step takes the first word in dictionary order (the
  // smallest id) one step nearer the goal.
  std::vector<std::string> ladder{start};
  std::uint32_t at = UINT32_MAX;
  for (const std::uint32_t id : layer) {
    if (nextToStart[id]) at = std::min(at, id);
  }
  ladder.emplace_back(words.Capitals(at));
  while (distance[at] > 1) {
    variants.clear();
    words.AppendVariants(words.Capitals(at), variants);
    std::uint32_t best = UINT32_MAX;
    for (const std::uint32_t variant : variants) {
      if (distance[variant] == distance[at] - 1) best = std::min(best, variant);
    }
    at = best;
    ladder.emplace_back(words.Capitals(at));
  }
  ladder.push_back(goal);
  return ladder;
}

}  // namespace quorvel
