/*
 * Runs the search on the dictionary's up-to-date store and moves the words it found to the end of
 * the caller's list, behind what was there.
 */
#include "dictionary/dic_variants.h"

#include <iterator>

#include "dictionary/dictionary.h"
#include "search/variant_search.h"

namespace quorvel {

void FindOneLetterVariants(TDic& dic, std::string_view baseText,
                           std::vector<std::string>& results) {
  std::vector<std::string> found = FindOneLetterVariants(dic.Store(), baseText);
  results.insert(results.end(), std::make_move_iterator(found.begin()),
                 std::make_move_iterator(found.end()));
}

}  // namespace quorvel
