#include "search/rack.h"

#include <algorithm>

#include "engine/word_store.h"
#include "search/letter_counts.h"
#include "search/variant_search.h"

namespace quorvel {

std::vector<std::string> FindRackWords(const TWordStore& store, const TRackQuery& query) {
  std::vector<std::string> found;
  const TRackLetters rack(query.letters);
  if (query.reuse) {
    const std::uint32_t allowed = rack.letters.Mask();
    const TLetterSet letters(allowed);
    const std::uint32_t required = TRackLetters(query.required).letters.Mask();
    store.Scan({'a', 'z', query.shortest, SIZE_MAX, allowed}, [&](std::string_view word) {
      if (letters.Holds(word) && (*LetterMaskOf(word) & required) == required) {
        found.push_back(Capitalise(word));
      }
    });
  } else {
    store.Scan({'a', 'z', query.shortest, rack.Size()}, [&](std::string_view word) {
      if (rack.MakesWord(word)) found.push_back(Capitalise(word));
    });
  }
  std::stable_sort(found.begin(), found.end(),
                   [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
  return found;
}

}  // namespace quorvel
