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
// each word differs from the one before it in exactly one letter, case
// aside, and every word between the ends is a word of `store`; the ends
// themselves need not be. Letters are those of word_letters.h (é is one
// letter, and with `fold` it is e), compared byte by byte where the
// dictionary and both ends are of a to z alone; typed ends are taken as the
// dictionary's words are (NFC, lowercase). Of several shortest ladders, the
// one that comes first comparing word by word in dictionary order. `from`
// equal to `to` (case aside) gives that word alone. With `fold`, words of
// the same letters but for their accents are one step of the ladder, shown
// as the first of them in dictionary order.
//
// Empty when there is no ladder, and when the two words have different
// numbers of letters, are empty or are longer than kLongestWord bytes.
// Reads only the words of their length, so time and memory grow with the
// number of those words (and their length), whatever the dictionary holds.
std::vector<std::string> FindWordLadder(const TWordStore& store, std::string_view from,
                                        std::string_view to, bool fold = false);

// The table's ladder search: the fault of its two ends (empty, too long,
// of different numbers of letters), and the ladder, or TKind::NoAnswer when
// there is none.
std::optional<TQueryFault> CheckLadderQuery(const TQuery& query);
std::optional<TQueryFault> RunLadderQuery(const TWordStore& store, const TQuery& query,
                                          TAnswerSink& sink);

}  // namespace quorvel
