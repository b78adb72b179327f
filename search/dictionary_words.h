// Scans of a store by initial letter, for the letter tools whose letters
// rule out some initials (rack --reuse, phrases).
#pragma once

#include <cstddef>
#include <cstdint>

#include "dictionary/word_store.h"

namespace quorvel {

// Calls `visit(word)` with every word of `store` whose initial is one of
// `initials` (a at bit 0) and whose length lies from `minLength` to
// `maxLength`, in dictionary order. The view is valid only during the call.
// One scan from a to z: a store made from a packed file answers that without
// making its entries, and it finds the words of a file whose initials come
// in any order.
template <typename TVisit>
void ScanInitials(const TWordStore& store, std::uint32_t initials, std::size_t minLength,
                  std::size_t maxLength, TVisit&& visit) {
  store.Scan({'a', 'z', minLength, maxLength, initials}, visit);
}

}  // namespace quorvel
