// The one-letter variant search: every dictionary word of the base word's
// length that differs from it in exactly one position. Qt-free, so the
// window, quorvel-cli and the tests share it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/letters.h"

namespace quorvel {

class TDic;
class TWordStore;

// Every word of `store` of the same length as `baseText` that differs from
// it, after both are capitalised, in exactly one position: in dictionary
// order and in capitals. A base word longer than kLongestWord lists nothing.
// With `classes`, each word's class (from its entry's marks) is appended to
// it, in the order of the words returned.
std::vector<std::string> FindOneLetterVariants(const TWordStore& store, std::string_view baseText,
                                               std::vector<std::uint8_t>* classes = nullptr);

// The same search appended to `results`, which is not cleared first, as the
// window calls it. Leaves the dictionary's range set to the base word's
// length and walked to its end; a base word longer than kLongestWord lists
// nothing and leaves the range as it was.
void FindOneLetterVariants(TDic& dic, std::string_view baseText, std::vector<std::string>& results);

}  // namespace quorvel
