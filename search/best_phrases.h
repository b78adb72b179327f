// Anagram phrases best first: the lines of ForEachPhrase (phrases.h) in the
// order of how common their words are, found in that order, so that the
// best few of a phrase with billions of lines come at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "search/phrases.h"

namespace quorvel {

class TWordStore;

// Calls `visit` with the lines that ForEachPhrase gives for `query` (which
// PhraseQueryError must accept) on `store`, at most `limit` of them, in
// this order:
//   1. the class of the line's rarest word, lowest first;
//   2. then the sum of its words' classes, lowest first;
//   3. then fewer words first;
//   4. then the line in dictionary order.
// A word's class comes from its entry's marks; the --with words count among
// the line's words, with the class of the dictionary's first entry of that
// word, or 8 when the dictionary lacks it. The lines after the first `limit`
// are never made. Returning false from `visit` stops the search.
void ForEachBestPhrase(const TWordStore& store, const TPhraseQuery& query, std::size_t limit,
                       const TPhraseVisitor& visit);

// The first `limit` lines of ForEachBestPhrase.
std::vector<std::string> FindBestPhrases(const TWordStore& store, const TPhraseQuery& query,
                                         std::size_t limit);

}  // namespace quorvel
