#include "search/anagram.h"

#include "engine/packed_entry.h"
#include "engine/word_store.h"
#include "search/letter_counts.h"
#include "search/variant_search.h"

namespace quorvel {

std::vector<std::string> FindAnagrams(const TWordStore& store, std::string_view letters,
                                      std::vector<std::uint8_t>* classes) {
  const TRackLetters rack(letters);
  const std::size_t size = rack.Size();
  std::vector<std::string> found;
  if (size == 0) return found;
  store.Scan({'a', 'z', size, size}, [&](std::string_view word, std::uint8_t flags) {
    if (!rack.MakesWord(word)) return;
    found.push_back(Capitalise(word));
    if (classes != nullptr) classes->push_back(ClassOfFlags(flags));
  });
  return found;
}

}  // namespace quorvel
