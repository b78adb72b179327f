// The one-letter variant search: every dictionary word of the base word's
// length that differs from it in exactly one position. Qt-free, so the
// window, quorvel-cli and the tests share it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

class TDic;

// `text` with the letters a to z turned into A to Z; every other byte stays.
std::string Capitalise(std::string_view text);

// Appends to `results`, in dictionary order and in capitals, every word of
// `dic` of the same length as `baseText` that differs from it, after both are
// capitalised, in exactly one position. `results` is not cleared first. A
// base word longer than 255 characters lists nothing. Leaves the dictionary's
// range set to the base word's length.
void FindOneLetterVariants(TDic& dic, std::string_view baseText, std::vector<std::string>& results);

}  // namespace quorvel
