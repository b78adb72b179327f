// The one-letter variant search: every dictionary word of the base word's
// length that differs from it in exactly one position. Qt-free, so the
// window, quorvel-cli and the tests share it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/letters.h"

namespace quorvel {

class TWordStore;

// Every word of `store` of the same length as `baseText` that differs from
// it, after both are capitalised, in exactly one position: in dictionary
// order and in capitals. A base word longer than kLongestWord lists nothing.
std::vector<std::string> FindOneLetterVariants(const TWordStore& store, std::string_view baseText);

}  // namespace quorvel
