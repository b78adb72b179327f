// Anagrams: the dictionary words made of exactly the given letters. Qt-free,
// like the other searches.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

class TWordStore;

// The words of `store` that use exactly the letters of `letters`, each as
// often as given, with each '?' standing for any one letter a to z; in
// capitals and dictionary order. Letters match either case, and a word
// holding any byte that is no letter never matches. Requires `letters` to
// hold letters and '?' alone (FirstNonLetter), at most 255 of them.
// With `classes`, each word's class (from its entry's marks) is appended to
// it, in the order of the words returned.
std::vector<std::string> FindAnagrams(const TWordStore& store, std::string_view letters,
                                      std::vector<std::uint8_t>* classes = nullptr);

}  // namespace quorvel
