/*
 * Picks the words a query gets to read. Classes from a --ranks source come before the store's own
 * marks, --common narrows either, and a field whose classes neither provides sets the fault.
 */
#include "search/query_classes.h"

#include <string_view>

#include "engine/packed_entry.h"
#include "engine/word_classes.h"

namespace quorvel {

TWordStore StoreOfQuery(TWordStore store, const TQuery& query, std::optional<TQueryFault>& fault) {
  const TSearchSpec& search = query.Search();
  const auto given = [&](std::string_view id) {
    if (search.Field(id) == nullptr) return false;
    const TFieldValue& value = query[id];
    return value.given || value.flag;
  };
  std::optional<std::string_view> needs;
  // A later match replaces an earlier one, so for a query with both --best and --common the fault
  // names common.
  for (const std::string_view id : {"best", "ranked", "common"}) {
    if (given(id)) needs = id;
  }
  if (given("ranks")) {
    const TWordClasses classes = TWordClasses::Read(query["ranks"].Text());
    TWordStore marked(WithClasses(store, classes));
    if (!given("common")) return marked;
    return CommonWords(marked, static_cast<TWordClass>(query["common"].number));
  }
  if (needs && !store.HasMarks()) {
    fault = TQueryFault{.kind = TQueryFault::TKind::NeedsClasses, .field = *needs};
    return store;
  }
  if (!given("common")) return store;
  return CommonWords(store, static_cast<TWordClass>(query["common"].number));
}

}  // namespace quorvel
