// The one-letter variant search over the dictionary object, as the window
// calls it: the search of the dictionary's store, appended to a list.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

class TDic;

// Appends to `results`, which is not cleared first, every word of `dic` of
// the same length as `baseText` that differs from it in exactly one
// position, in capitals and in dictionary order (FindOneLetterVariants of
// search/variant_search.h over dic.Store()). A base word longer than
// kLongestWord lists nothing. The dictionary's range and cursor stay as they
// were.
void FindOneLetterVariants(TDic& dic, std::string_view baseText, std::vector<std::string>& results);

}  // namespace quorvel
