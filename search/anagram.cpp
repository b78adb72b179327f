#include "search/anagram.h"

#include "engine/word_store.h"
#include "search/letter_counts.h"
#include "search/variant_search.h"
#include "search/word_letters.h"

namespace quorvel {

std::vector<std::string> FindAnagrams(const TWordStore& store, std::string_view letters,
                                      bool fold) {
  std::vector<std::string> found;
  // Letters of a to z make words of a to z alone; a blank may stand for a
  // letter beyond them, and with `fold` a letter for its accented forms.
  if (fold || !IsAscii(letters) ||
      (letters.find('?') != letters.npos && store.HoldsBeyondAscii())) {
    const TKeyRack rack(letters, fold);
    const std::size_t size = rack.Size();
    if (size == 0) return found;
    store.Scan({'a', 'z', size, MostBytesOfLetters(size)}, [&](std::string_view word) {
      if (rack.Makes(word, true)) found.push_back(Capitalise(word));
    });
    return found;
  }
  const TRackLetters rack(letters);
  const std::size_t size = rack.Size();
  if (size == 0) return found;
  store.Scan({'a', 'z', size, size}, [&](std::string_view word) {
    if (rack.MakesWord(word)) found.push_back(Capitalise(word));
  });
  return found;
}

}  // namespace quorvel
