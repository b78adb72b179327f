// The checks that several searches make of their fields, as query faults.
#pragma once

#include <optional>
#include <string_view>

#include "search/search_table.h"

namespace quorvel {

// The fault of `text`, value `value` of field `field`, when it is longer
// than kLongestWord.
std::optional<TQueryFault> LongFault(std::string_view field, std::size_t value,
                                     std::string_view text);

// The fault of `text` as letters (with '?' for a blank where `blanks`
// allows): empty, a character that is no letter, or too long, in that order.
std::optional<TQueryFault> LettersFault(std::string_view field, std::size_t value,
                                        std::string_view text, bool blanks);

}  // namespace quorvel
