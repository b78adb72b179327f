#include "search/phrase_parts.h"

#include <algorithm>

#include "engine/word_store.h"
#include "search/variant_search.h"

namespace quorvel::phrase_parts {

// The phrase's letters once the --with words have taken theirs.
TLetterCounts LettersLeft(const TPhraseQuery& query) {
  TLetterCounts left = TRackLetters(query.phrase).letters;
  for (const std::string& word : query.with) {
    const TLetterCounts counts = TRackLetters(word).letters;
    for (std::size_t i = 0; i < left.count.size(); ++i) left.count[i] -= counts.count[i];
  }
  return left;
}

// The --with words in capitals and dictionary order.
std::vector<std::string> WithCapitals(const TPhraseQuery& query) {
  std::vector<std::string> with;
  for (const std::string& word : query.with) with.push_back(Capitalise(word));
  std::sort(with.begin(), with.end());
  return with;
}

// The words of `store` that fit `left` and are long enough, in capitals, in
// dictionary order and once each; with `distinct`, never a --with word,
// which a line already holds.
std::vector<TCandidate> Candidates(const TWordStore& store, const TPhraseQuery& query,
                                   const TLetterCounts& left) {
  const TLanes phrase(left);
  const TLetterSet letters(left.Mask());
  std::vector<TCandidate> found;
  // Room for every word: pages never touched cost nothing, and a long
  // phrase takes most of the words.
  found.reserve(store.size());
  store.Scan({'a', 'z', query.shortest, std::min(query.longest, left.Total()), left.Mask()},
             [&](std::string_view word) {
               if (!letters.Holds(word)) return;
               // Letters of the phrase alone, in either case, at most 64 of
               // them: no lane runs over.
               TLanes lanes;
               std::uint32_t mask = 0;
               for (const char c : word) {
                 const int letter = (c | 0x20) - 'a';
                 lanes.lane[letter / 8] += std::uint64_t{1} << (8 * (letter % 8));
                 mask |= std::uint32_t{1} << letter;
               }
               if (!phrase.Fits(lanes)) return;
               found.push_back({Capitalise(word), lanes, mask, word.size()});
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
std::size_t MostWords(const TPhraseQuery& query, const TLetterCounts& left) {
  return std::min(query.maxWords - query.with.size(),
                  left.Total() / std::max<std::size_t>(query.shortest, 1));
}

}  // namespace quorvel::phrase_parts
