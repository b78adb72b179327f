// Anagrams: the dictionary words made of exactly the given letters. Qt-free,
// like the other searches.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "search/search_table.h"

namespace quorvel {

class TWordStore;

// The words of `store` that use exactly the letters of `letters`, each as
// often as given, with each '?' standing for any one letter; in capitals
// and dictionary order. Letters are those of word_letters.h (é is one, and
// with `fold` it is e) and match either case; a word holding any character
// that is no letter never matches. Requires `letters` to hold letters and
// '?' alone (FirstNonLetter), at most 255 bytes of them.
std::vector<std::string> FindAnagrams(const TWordStore& store, std::string_view letters,
                                      bool fold = false);

// The table's anagram search: the fault of the letters, and the anagrams of
// each of them.
std::optional<TQueryFault> CheckAnagramQuery(const TQuery& query);
std::optional<TQueryFault> RunAnagramQuery(const TWordStore& store, const TQuery& query,
                                           TAnswerSink& sink);

}  // namespace quorvel
