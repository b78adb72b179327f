// The words of a range: those whose first letter and length lie within given
// bounds, as the dictionary holds them. Qt-free, like the other searches.
#pragma once

#include <optional>

#include "search/search_table.h"

namespace quorvel {

// The table's range listing: the fault of a reversed range, and its words
// in dictionary order, as the dictionary holds them.
std::optional<TQueryFault> CheckWordsQuery(const TQuery& query);
std::optional<TQueryFault> RunWordsQuery(const TWordStore& store, const TQuery& query,
                                         TAnswerSink& sink);

}  // namespace quorvel
