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

class TWordStore;

// Every word of `store` of as many letters as `baseText` that differs from
// it in exactly one letter, case aside: in dictionary order and in
// capitals. Letters are those of word_letters.h: é is one letter, and with
// `fold` it is e. The base word is taken as a dictionary's words are (NFC,
// lowercase). A base word longer than kLongestWord bytes lists nothing.
// With `classes`, each word's class (from its entry's marks) is appended to
// it, in the order of the words returned.
std::vector<std::string> FindOneLetterVariants(const TWordStore& store, std::string_view baseText,
                                               std::vector<std::uint8_t>* classes = nullptr,
                                               bool fold = false);

}  // namespace quorvel
