// Racks: the dictionary words that can be made from some of the given
// letters, as a Scrabble rack makes them, or from a set of letters each
// usable any number of times, as the Spelling Bee asks. Qt-free, like the
// other searches.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "search/search_table.h"

namespace quorvel {

class TWordStore;

struct TRackQuery {
  // Letters a to z in either case; without `reuse` also '?', a blank that
  // stands for any one letter. At most 255 characters.
  std::string letters;
  // The shortest word to list.
  std::size_t shortest = 2;
  // Each letter may be used any number of times, and only those letters.
  bool reuse = false;
  // With `reuse`: letters every word must contain.
  std::string required;
  // Letters compare by their base letters: é, è and e are one.
  bool fold = false;
};

// The words of `store` that `query` makes, in capitals: longest first, and
// words of one length in dictionary order. Without `reuse` each given letter
// and blank is used at most once; with it, a word holds only the given
// letters, as often as it likes, and every required one. Letters are those
// of word_letters.h and match either case; a word holding any character
// that is no letter never matches.
std::vector<std::string> FindRackWords(const TWordStore& store, const TRackQuery& query);

// The table's rack search: the fault of its letters and options, and the
// words of each of its letters.
std::optional<TQueryFault> CheckRackQuery(const TQuery& query);
std::optional<TQueryFault> RunRackQuery(const TWordStore& store, const TQuery& query,
                                        TAnswerSink& sink);

}  // namespace quorvel
