#include "search/phrase_parts.h"

#include <algorithm>

#include "engine/word_store.h"
#include "search/variant_search.h"

namespace quorvel::phrase_parts {

TLaneAlphabet AlphabetOf(const TPhraseQuery& query) {
  return TLaneAlphabet(query.phrase, query.fold);
}

TLanes LettersLeft(const TPhraseQuery& query, const TLaneAlphabet& alphabet) {
  TLanes left;
  std::size_t letters = 0;
  alphabet.CountText(query.phrase, left, letters);
  for (const std::string& word : query.with) {
    TLanes lanes;
    std::uint32_t mask = 0;
    if (alphabet.CountWord(NormalisedWord(word), kLongestPhrase, lanes, mask, letters)) {
      left = left.Minus(lanes);
    }
  }
  return left;
}

// The --with words in capitals and dictionary order.
std::vector<std::string> WithCapitals(const TPhraseQuery& query) {
  std::vector<std::string> with;
  for (const std::string& word : query.with) with.push_back(Capitalise(NormalisedWord(word)));
  std::sort(with.begin(), with.end());
  return with;
}

// The words of `store` that fit `left` and are long enough, in capitals, in
// dictionary order and once each; with `distinct`, never a --with word,
// which a line already holds.
std::vector<TCandidate> Candidates(const TWordStore& store, const TPhraseQuery& query,
                                   const TLaneAlphabet& alphabet, const TLanes& left) {
  std::vector<TCandidate> found;
  // Room for every word: pages never touched cost nothing, and a long
  // phrase takes most of the words.
  found.reserve(store.size());
  ForEachFittingWord(store, query, alphabet, left,
                     [&](std::string_view word, std::uint8_t, const TLanes& lanes,
                         std::uint32_t mask, std::size_t length) {
                       found.push_back({Capitalise(word), lanes, mask, length});
                     });
  const auto byText = [](const TCandidate& a, const TCandidate& b) {
    return a.capitals < b.capitals;
  };
  // A dictionary this system packs is sorted and holds no repeats already.
  if (!std::is_sorted(found.begin(), found.end(), byText)) {
    std::stable_sort(found.begin(), found.end(), byText);
  }
  found.erase(std::unique(found.begin(), found.end(),
                          [](const TCandidate& a, const TCandidate& b) {
                            return a.capitals == b.capitals;
                          }),
              found.end());
  if (query.distinct) {
    const std::vector<std::string> with = WithCapitals(query);
    std::erase_if(found, [&](const TCandidate& candidate) {
      return std::binary_search(with.begin(), with.end(), candidate.capitals);
    });
  }
  return found;
}

// The most dictionary words in a line, the --with words left out.
std::size_t MostWords(const TPhraseQuery& query, const TLanes& left) {
  return std::min(query.maxWords - query.with.size(),
                  left.Total() / std::max<std::size_t>(query.shortest, 1));
}

}  // namespace quorvel::phrase_parts
