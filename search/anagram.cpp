#include "search/anagram.h"

#include "engine/word_store.h"
#include "search/letter_counts.h"
#include "search/variant_search.h"

namespace quorvel {

std::vector<std::string> FindAnagrams(const TWordStore& store, std::string_view letters) {
  const TRackLetters rack(letters);
  const std::size_t size = rack.Size();
  std::vector<std::string> found;
  if (size == 0) return found;
  store.Scan({'a', 'z', size, size}, [&](std::string_view word) {
    if (rack.MakesWord(word)) found.push_back(Capitalise(word));
  });
  return found;
}

}  // namespace quorvel
