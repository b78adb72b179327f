// The words that contain a given word: every dictionary word that holds the
// letters of a word together, in their order, anywhere in it ("ick" is in
// BRICK and TICKET). Qt-free, like the other searches.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "search/search_table.h"

namespace quorvel {

class TWordStore;

// The words of `store` that contain `part` (letters a to z, either case,
// at most 255), in capitals and dictionary order; `part` itself among them
// when the dictionary holds it. Letters match either case.
std::vector<std::string> FindContaining(const TWordStore& store, std::string_view part);

// The table's search: the fault of the words (empty, not letters, too
// long), and the words that contain each.
std::optional<TQueryFault> CheckContainsQuery(const TQuery& query);
std::optional<TQueryFault> RunContainsQuery(const TWordStore& store, const TQuery& query,
                                            TAnswerSink& sink);

}  // namespace quorvel
