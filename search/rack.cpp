#include "search/rack.h"

#include <algorithm>

#include "engine/word_store.h"
#include "search/letter_counts.h"
#include "search/variant_search.h"
#include "search/word_letters.h"

namespace quorvel {
namespace {

// FindRackWords for letters beyond a to z, or folded; the words unsorted.
void FindRackWordsByLetters(const TWordStore& store, const TRackQuery& query,
                            std::vector<std::string>& found) {
  const TKeyRack rack(query.letters, query.fold);
  if (!query.reuse) {
    store.Scan({'a', 'z', query.shortest, MostBytesOfLetters(rack.Size())},
               [&](std::string_view word) {
                 if (rack.Makes(word, false) && LetterCount(word) >= query.shortest) {
                   found.push_back(Capitalise(word));
                 }
               });
    return;
  }
  std::vector<TLetterKey> allowed = rack.keys;
  allowed.erase(std::unique(allowed.begin(), allowed.end()), allowed.end());
  const TKeyRack required(query.required, query.fold);
  std::vector<TLetterKey> keys;
  store.Scan({'a', 'z', query.shortest, SIZE_MAX}, [&](std::string_view word) {
    if (!SortedLetterKeys(word, query.fold, kLongestWord, keys) || keys.size() < query.shortest) {
      return;
    }
    if (KeysWithin(allowed, keys) && KeysWithin(keys, required.keys)) {
      found.push_back(Capitalise(word));
    }
  });
}

}  // namespace

std::vector<std::string> FindRackWords(const TWordStore& store, const TRackQuery& query) {
  std::vector<std::string> found;
  const bool ascii = IsAscii(query.letters) && IsAscii(query.required);
  // Letters of a to z, used any number of times, make words of a to z
  // alone; blanks may stand for letters beyond them.
  const bool byLetters =
      query.fold || !ascii ||
      (!query.reuse && query.letters.find('?') != std::string::npos && store.HoldsBeyondAscii());
  if (byLetters) {
    FindRackWordsByLetters(store, query, found);
  } else if (query.reuse) {
    const TRackLetters rack(query.letters);
    const std::uint32_t allowed = rack.letters.Mask();
    const TLetterSet letters(allowed);
    const std::uint32_t required = TRackLetters(query.required).letters.Mask();
    store.Scan({'a', 'z', query.shortest, SIZE_MAX, allowed}, [&](std::string_view word) {
      if (letters.Holds(word) && (*LetterMaskOf(word) & required) == required) {
        found.push_back(Capitalise(word));
      }
    });
  } else {
    const TRackLetters rack(query.letters);
    store.Scan({'a', 'z', query.shortest, rack.Size()}, [&](std::string_view word) {
      if (rack.MakesWord(word)) found.push_back(Capitalise(word));
    });
  }
  // Longest first, by letters: a word of a to z has as many as bytes.
  std::stable_sort(found.begin(), found.end(),
                   [byLetters](const std::string& a, const std::string& b) {
                     return byLetters ? LetterCount(a) > LetterCount(b) : a.size() > b.size();
                   });
  return found;
}

}  // namespace quorvel
