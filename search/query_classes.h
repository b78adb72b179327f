// The words a query of the table reads, as its --ranks and --common fields
// ask: the store with a source's classes in its marks, and only the words
// of some classes.
#pragma once

#include <optional>

#include "engine/word_store.h"
#include "search/search_table.h"

namespace quorvel {

// The store that `query` reads instead of `store`: with the classes of its
// --ranks source (when its search has that field and it is given) in the
// marks, and with --common K only the words of class K or commoner. Sets
// `fault` (NeedsClasses, naming the field) and returns `store` as it is when
// --common, --ranked or --best asks for classes that `store` does not
// carry and no source gives them. Raises what TWordClasses::Read raises for
// a bad source.
TWordStore StoreOfQuery(TWordStore store, const TQuery& query, std::optional<TQueryFault>& fault);

}  // namespace quorvel
