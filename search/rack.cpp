#include "search/rack.h"

#include <algorithm>
#include <numeric>

#include "engine/packed_entry.h"
#include "engine/word_store.h"
#include "search/letter_counts.h"
#include "search/variant_search.h"

namespace quorvel {

std::vector<std::string> FindRackWords(const TWordStore& store, const TRackQuery& query,
                                       std::vector<std::uint8_t>* classes) {
  std::vector<std::string> found;
  std::vector<std::uint8_t> foundClasses;
  const auto keep = [&](std::string_view word, std::uint8_t flags) {
    found.push_back(Capitalise(word));
    if (classes != nullptr) foundClasses.push_back(ClassOfFlags(flags));
  };
  const TRackLetters rack(query.letters);
  if (query.reuse) {
    const std::uint32_t allowed = rack.letters.Mask();
    const TLetterSet letters(allowed);
    const std::uint32_t required = TRackLetters(query.required).letters.Mask();
    store.Scan({'a', 'z', query.shortest, SIZE_MAX, allowed},
               [&](std::string_view word, std::uint8_t flags) {
                 if (letters.Holds(word) && (*LetterMaskOf(word) & required) == required) {
                   keep(word, flags);
                 }
               });
  } else {
    store.Scan({'a', 'z', query.shortest, rack.Size()},
               [&](std::string_view word, std::uint8_t flags) {
                 if (rack.MakesWord(word)) keep(word, flags);
               });
  }
  const auto longer = [](const std::string& a, const std::string& b) {
    return a.size() > b.size();
  };
  if (classes == nullptr) {
    std::stable_sort(found.begin(), found.end(), longer);
    return found;
  }
  std::vector<std::size_t> order(found.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return longer(found[a], found[b]); });
  std::vector<std::string> sorted;
  sorted.reserve(found.size());
  for (const std::size_t i : order) {
    sorted.push_back(std::move(found[i]));
    classes->push_back(foundClasses[i]);
  }
  return sorted;
}

}  // namespace quorvel
