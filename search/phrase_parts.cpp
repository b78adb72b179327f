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

namespace {

// Candidate `j` of `from` added to `to`.
void AddCandidate(const TCandidates& from, std::size_t j, TCandidates& to) {
  to.words.push_back(from.words[j]);
  const std::string_view text = from.Text(j);
  to.texts.insert(to.texts.end(), text.begin(), text.end());
  to.textAt.push_back(static_cast<std::uint32_t>(to.texts.size()));
}

}  // namespace

// The words of `store` that fit `left` and are long enough, in capitals, in
// dictionary order and once each; with `distinct`, never a --with word,
// which a line already holds.
TCandidates Candidates(const TWordStore& store, const TPhraseQuery& query,
                       const TLaneAlphabet& alphabet, const TLanes& left) {
  const TLettersKeys keys(left);
  TCandidates found;
  // Whether each word's capitals come after those of the word before, as
  // in a dictionary this system packs, which is sorted and holds no
  // repeats.
  bool ordered = true;
  const auto noteOrder = [&] {
    const std::size_t last = found.size() - 1;
    if (last > 0 && ordered) ordered = found.Capitals(last - 1) < found.Capitals(last);
  };
  if (alphabet.AToZ()) {
    const TLetterBudget budget(left);
    store.Scan({'a', 'z', query.shortest, std::min(query.longest, left.Total()), left.Mask()},
               [&](std::string_view word) {
                 const std::optional<TLanes> lanes = budget.Within(word);
                 if (!lanes) return;
                 found.words.push_back({*lanes, keys.Of(*lanes), lanes->Mask(),
                                        static_cast<std::uint32_t>(word.size())});
                 const std::size_t at = found.texts.size();
                 found.texts.resize(at + 1 + word.size());
                 char* const text = found.texts.data() + at;
                 text[0] = ' ';
                 // Letters a to z alone, as the budget holds.
                 for (std::size_t i = 0; i < word.size(); ++i) {
                   text[i + 1] = static_cast<char>(word[i] & ~0x20);
                 }
                 found.textAt.push_back(static_cast<std::uint32_t>(found.texts.size()));
                 noteOrder();
               });
  } else {
    ForEachFittingWord(
        store, query, alphabet, left,
        [&](std::string_view word, std::uint8_t, const TLanes& lanes, std::uint32_t mask,
            std::size_t length) {
          found.words.push_back({lanes, keys.Of(lanes), mask, static_cast<std::uint32_t>(length)});
          const std::string capitals = Capitalise(word);
          found.texts.push_back(' ');
          found.texts.insert(found.texts.end(), capitals.begin(), capitals.end());
          found.textAt.push_back(static_cast<std::uint32_t>(found.texts.size()));
          noteOrder();
        });
  }
  std::vector<std::uint32_t> kept;
  if (!ordered || query.distinct) {
    kept.resize(found.size());
    for (std::uint32_t j = 0; j < kept.size(); ++j) kept[j] = j;
  }
  if (!ordered) {
    const auto byText = [&](std::uint32_t a, std::uint32_t b) {
      return found.Capitals(a) < found.Capitals(b);
    };
    std::stable_sort(kept.begin(), kept.end(), byText);
    kept.erase(std::unique(kept.begin(), kept.end(),
                           [&](std::uint32_t a, std::uint32_t b) {
                             return found.Capitals(a) == found.Capitals(b);
                           }),
               kept.end());
  }
  if (query.distinct) {
    const std::vector<std::string> with = WithCapitals(query);
    std::erase_if(kept, [&](std::uint32_t j) {
      return std::binary_search(with.begin(), with.end(), found.Capitals(j));
    });
  }
  if (!ordered || query.distinct) {
    TCandidates chosen;
    for (const std::uint32_t j : kept) AddCandidate(found, j, chosen);
    found = std::move(chosen);
  }
  found.texts.resize(found.texts.size() + TCandidates::kTextPadding, ' ');
  return found;
}

// The most dictionary words in a line, the --with words left out.
std::size_t MostWords(const TPhraseQuery& query, const TLanes& left) {
  return std::min(query.maxWords - query.with.size(),
                  left.Total() / std::max<std::size_t>(query.shortest, 1));
}

}  // namespace quorvel::phrase_parts
