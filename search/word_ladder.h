// Word ladders: the shortest chain of dictionary words from one word to
// another, changing one position at a time. Qt-free, like the other searches.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "search/search_table.h"

namespace quorvel {

class TWordStore;

// The shortest ladder from `from` to `to`, in capitals, both ends included:
// each word differs from the one before it, after both are capitalised, in
// exactly one position, and every word between the ends is a word of `store`;
// the ends themselves need not be. Of several shortest ladders, the one that
// comes first comparing word by word in dictionary order. `from` equal to
// `to` (after capitalising) gives that word alone.
//
// Empty when there is no ladder, and when the two words have different
// lengths, are empty or are longer than kLongestWord. Reads only the words
// of their length, so time and memory grow with the number of those words
// (and their length), whatever the dictionary holds.
std::vector<std::string> FindWordLadder(const TWordStore& store, std::string_view from,
                                        std::string_view to);

// The table's ladder search: the fault of its two ends (empty, too long,
// of different lengths), and the ladder, or TKind::NoAnswer when there is none.
std::optional<TQueryFault> CheckLadderQuery(const TQuery& query);
std::optional<TQueryFault> RunLadderQuery(const TWordStore& store, const TQuery& query,
                                          TAnswerSink& sink);

}  // namespace quorvel
