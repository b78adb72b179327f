// Scans of a store by initial letter, for the letter tools whose letters
// rule out most initials (rack --reuse, phrases): a range for each run of
// the initials allowed.
#pragma once

#include <cstddef>
#include <cstdint>

#include "dictionary/word_store.h"

namespace quorvel {

// Calls `visit(word)` with every word of `store` whose initial is one of
// `initials` (a at bit 0) and whose length lies from `minLength` to
// `maxLength`, in dictionary order. The view is valid only during the call.
template <typename TVisit>
void ScanInitials(const TWordStore& store, std::uint32_t initials, std::size_t minLength,
                  std::size_t maxLength, TVisit&& visit) {
  for (int first = 0; first < 26; ++first) {
    if (((initials >> first) & 1) == 0) continue;
    int last = first;
    while (last + 1 < 26 && ((initials >> (last + 1)) & 1) != 0) ++last;
    store.Scan(
        {static_cast<char>('a' + first), static_cast<char>('a' + last), minLength, maxLength},
        visit);
    first = last;
  }
}

}  // namespace quorvel
