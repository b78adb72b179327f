#include "search/best_phrases.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

#include "engine/letters.h"
#include "engine/packed_entry.h"
#include "engine/word_store.h"
#include "search/letter_counts.h"
#include "search/letter_lanes.h"
#include "search/phrase_parts.h"

namespace quorvel {
namespace {

// A dictionary word that fits the phrase, with its class.
struct TWord {
  std::string capitals;
  TLanes lanes;
  std::size_t length;
  TWordClass wordClass;
};

using phrase_parts::AlphabetOf;
using phrase_parts::LettersLeft;

constexpr int kLanesUsed = static_cast<int>(kLanes);

// The words of `store` that fit `left` and are long enough, in capitals and
// dictionary order, once each (the first entry's class); with `distinct`,
// never a --with word.
std::vector<TWord> Candidates(const TWordStore& store, const TPhraseQuery& query,
                              const TLaneAlphabet& alphabet, const TLanes& left,
                              const std::vector<std::string>& with) {
  std::vector<TWord> found;
  phrase_parts::ForEachFittingWord(
      store, query, alphabet, left,
      [&](std::string_view word, std::uint8_t flags, const TLanes& lanes, std::uint32_t,
          std::size_t length) {
        found.push_back({Capitalise(word), lanes, length, ClassOfFlags(flags)});
      });
  const auto byText = [](const TWord& a, const TWord& b) { return a.capitals < b.capitals; };
  if (!std::is_sorted(found.begin(), found.end(), byText)) {
    std::stable_sort(found.begin(), found.end(), byText);
  }
  found.erase(std::unique(found.begin(), found.end(),
                          [](const TWord& a, const TWord& b) { return a.capitals == b.capitals; }),
              found.end());
  if (query.distinct) {
    std::erase_if(found, [&](const TWord& word) {
      return std::binary_search(with.begin(), with.end(), word.capitals);
    });
  }
  return found;
}

// The class of `word` (capitals) as the store's first entry of it has it;
// class 8 when the store lacks it.
TWordClass ClassInStore(const TWordStore& store, const std::string& word) {
  TWordClass found = 0;
  // Capitals beyond ASCII may differ from the word's lowercase in length.
  const bool ascii = IsAscii(word);
  const std::uint32_t initial =
      ascii ? std::uint32_t{1} << LetterNumber(word.front()) : kEveryInitial;
  store.Scan({'a', 'z', ascii ? word.size() : 1,
              ascii ? word.size() : MostBytesOfLetters(LetterCount(word)), initial},
             [&](std::string_view candidate, std::uint8_t flags) {
               if (found == 0 && Capitalise(candidate) == word) found = ClassOfFlags(flags);
             });
  return found == 0 ? kRarestClass : found;
}

// Lists the lines level by level: first those whose rarest word is of class
// 1, then 2, and so on. Within a level the lines come by the sum of their
// classes and then by their number of words, and the lines of one sum and
// one number of words in dictionary order: a line's words are in
// dictionary order, so choosing its first word in that order, then the rest
// from that word on, gives them sorted.
//
// Only lines that can be finished are walked. Whether the letters left can
// be used up by exactly so many words of classes adding up to exactly so
// much (one of them of the level's class, where a line still needs one) is
// answered as CountPhrases counts: the words that hold the first letter
// left, in an order of the letters that fewest words hold first, must use
// it up, and the answers are memoised by the letters left. So a phrase whose
// listing runs to billions of lines gives its best lines at once.
class TBestPhraseLister {
 public:
  TBestPhraseLister(std::vector<TWord> candidates, std::vector<std::string> with,
                    const TPhraseQuery& query, std::size_t limit, const TPhraseVisitor& visit)
      : candidates_(std::move(candidates)),
        with_(std::move(with)),
        distinct_(query.distinct),
        shortest_(std::max<std::size_t>(query.shortest, 1)),
        remaining_(limit),
        visit_(visit) {}

  // Lists the lines that use up `left` with at most `mostWords` dictionary
  // words, the --with words' classes being `withClasses`.
  void Run(const TLanes& lanes, std::size_t mostWords, const std::vector<TWordClass>& withClasses) {
    if (remaining_ == 0) return;
    std::uint64_t weight = 1;
    for (int letter = 0; letter < kLanesUsed; ++letter) {
      weights_[letter] = weight;
      weight *= std::uint64_t{lanes.Count(letter)} + 1;
    }
    if (lanes.Empty()) {
      if (!with_.empty()) Emit();
      return;
    }
    TWordClass withRarest = 0;
    for (const TWordClass c : withClasses) withRarest = std::max(withRarest, c);
    const std::uint64_t key = LettersKey(lanes);
    const std::size_t total = lanes.Total();
    for (TWordClass level = std::max<TWordClass>(withRarest, kCommonestClass);
         level <= kRarestClass && going_; ++level) {
      // Below the --with words' rarest class, every line is of theirs.
      const bool need = level > withRarest;
      SetLevel(level);
      if (need && !hasLevelClass_) continue;
      for (std::size_t sum = 1; sum <= mostWords * level && going_; ++sum) {
        for (std::size_t words = (sum + level - 1) / level;
             words <= std::min(sum, mostWords) && going_; ++words) {
          if (Finishes(lanes, key, total, words, sum, need)) {
            Walk(lanes, key, total, words, sum, need, 0);
          }
        }
      }
    }
  }

 private:
  // Candidates of one set of letters and one class.
  struct TGroup {
    TLanes lanes;
    std::uint64_t key;
    std::size_t length;
    TWordClass wordClass;
  };
  struct TStateKey {
    std::uint64_t letters;
    std::uint32_t rest;
    bool operator==(const TStateKey&) const = default;
  };
  struct TStateKeyHash {
    std::size_t operator()(const TStateKey& key) const {
      return std::hash<std::uint64_t>()(key.letters * 0x9E3779B97F4A7C15u ^ key.rest);
    }
  };

  // The words of class `level` or lower, their groups and the order of the
  // letters; what the level before knew is dropped.
  void SetLevel(TWordClass level) {
    level_ = level;
    words_.clear();
    sameLetters_.clear();
    finishes_.clear();
    hasLevelClass_ = false;
    longest_ = 0;
    for (auto& step : steps_) step.clear();
    int holders[kLanesUsed] = {};
    for (std::uint32_t j = 0; j < candidates_.size(); ++j) {
      const TWord& word = candidates_[j];
      if (word.wordClass > level) continue;
      words_.push_back(j);
      hasLevelClass_ = hasLevelClass_ || word.wordClass == level;
      longest_ = std::max(longest_, word.length);
      sameLetters_[LettersKey(word.lanes)].push_back(j);
      for (int letter = 0; letter < kLanesUsed; ++letter)
        holders[letter] += word.lanes.Count(letter) != 0;
    }
    for (int letter = 0; letter < kLanesUsed; ++letter) order_[letter] = letter;
    std::stable_sort(order_, order_ + kLanesUsed,
                     [&](int a, int b) { return holders[a] < holders[b]; });
    std::unordered_map<std::uint64_t, bool> grouped;  // by letters and class
    for (const std::uint32_t j : words_) {
      const TWord& word = candidates_[j];
      const std::uint64_t key = LettersKey(word.lanes);
      if (!grouped.emplace(key * 16 + word.wordClass, true).second) continue;
      int first = 0;
      while (word.lanes.Count(order_[first]) == 0) ++first;
      steps_[order_[first]].push_back({word.lanes, key, word.length, word.wordClass});
    }
  }

  std::uint64_t LettersKey(const TLanes& lanes) const {
    std::uint64_t key = 0;
    for (int letter = 0; letter < kLanesUsed; ++letter)
      key += lanes.Count(letter) * weights_[letter];
    return key;
  }

  // Whether some `words` words of this level, whose classes add up to `sum`
  // (one of them of the level's class when `need`), use up `left` exactly:
  // `total` letters of key `letters`. The order of the words is not asked
  // for, nor, with --distinct, that they differ.
  bool Finishes(const TLanes& left, std::uint64_t letters, std::size_t total, std::size_t words,
                std::size_t sum, bool need) {
    if (words == 0) return total == 0 && sum == 0 && !need;
    if (total < words * shortest_ || total > words * longest_) return false;
    // Each word is of class 1 at least and of the level's at most.
    if (sum < words || sum > words * level_ || (need && sum < level_ + words - 1)) return false;
    const TStateKey key{letters,
                        static_cast<std::uint32_t>(words | sum << 8 | std::size_t{need} << 20)};
    if (const auto known = finishes_.find(key); known != finishes_.end()) return known->second;
    int first = 0;
    while (left.Count(order_[first]) == 0) ++first;
    bool finishes = false;
    for (const TGroup& group : steps_[order_[first]]) {
      if (group.wordClass > sum || !left.Fits(group.lanes)) continue;
      if (Finishes(left.Minus(group.lanes), letters - group.key, total - group.length, words - 1,
                   sum - group.wordClass, need && group.wordClass != level_)) {
        finishes = true;
        break;
      }
    }
    finishes_.emplace(key, finishes);
    return finishes;
  }

  // Hands out the lines that go on with `words` more words from candidate
  // `from` on, of classes adding up to `sum`, that use up `left`.
  void Walk(const TLanes& left, std::uint64_t letters, std::size_t total, std::size_t words,
            std::size_t sum, bool need, std::uint32_t from) {
    if (words == 1) {
      // The last word: one of exactly the letters left.
      const auto same = sameLetters_.find(letters);
      if (same == sameLetters_.end()) return;
      for (const std::uint32_t j : same->second) {
        const TWordClass c = candidates_[j].wordClass;
        if (j < from || c != sum || (need && c != level_)) continue;
        chosen_.push_back(j);
        Emit();
        chosen_.pop_back();
        if (!going_) return;
      }
      return;
    }
    for (auto w = std::lower_bound(words_.begin(), words_.end(), from); w != words_.end() && going_;
         ++w) {
      const TWord& word = candidates_[*w];
      if (word.wordClass > sum || word.length >= total || !left.Fits(word.lanes)) continue;
      const TLanes rest = left.Minus(word.lanes);
      const std::uint64_t restLetters = letters - LettersKey(word.lanes);
      const bool restNeed = need && word.wordClass != level_;
      if (!Finishes(rest, restLetters, total - word.length, words - 1, sum - word.wordClass,
                    restNeed)) {
        continue;
      }
      chosen_.push_back(*w);
      Walk(rest, restLetters, total - word.length, words - 1, sum - word.wordClass, restNeed,
           *w + (distinct_ ? 1 : 0));
      chosen_.pop_back();
    }
  }

  // Hands the line of the chosen words, with the --with words among them in
  // order, to the visitor.
  void Emit() {
    line_.clear();
    std::size_t with = 0;
    for (std::size_t i = 0; i <= chosen_.size(); ++i) {
      const std::string* word = i < chosen_.size() ? &candidates_[chosen_[i]].capitals : nullptr;
      while (with < with_.size() && (word == nullptr || with_[with] < *word)) Append(with_[with++]);
      if (word != nullptr) Append(*word);
    }
    going_ = visit_(line_) && --remaining_ > 0;
  }
  void Append(const std::string& word) {
    if (!line_.empty()) line_ += ' ';
    line_ += word;
  }

  const std::vector<TWord> candidates_;
  const std::vector<std::string> with_;
  const bool distinct_;
  const std::size_t shortest_;
  std::size_t remaining_;
  const TPhraseVisitor& visit_;
  std::uint64_t weights_[kLanesUsed] = {};
  // The level: the rarest class its lines hold, and its words.
  TWordClass level_ = kCommonestClass;
  bool hasLevelClass_ = false;
  std::size_t longest_ = 0;
  std::vector<std::uint32_t> words_;  // candidates of the level, in order
  // The level's candidates of each set of letters, by its key, in order.
  std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> sameLetters_;
  int order_[kLanesUsed] = {};
  // The groups whose first letter, in order_, is each letter.
  std::vector<TGroup> steps_[kLanesUsed];
  std::unordered_map<TStateKey, bool, TStateKeyHash> finishes_;
  std::vector<std::uint32_t> chosen_;
  std::string line_;
  bool going_ = true;
};

}  // namespace

void ForEachBestPhrase(const TWordStore& store, const TPhraseQuery& query, std::size_t limit,
                       const TPhraseVisitor& visit) {
  const TLaneAlphabet alphabet = AlphabetOf(query);
  const TLanes left = LettersLeft(query, alphabet);
  std::vector<std::string> with;
  for (const std::string& word : query.with) with.push_back(Capitalise(NormalisedWord(word)));
  std::sort(with.begin(), with.end());
  std::vector<TWordClass> withClasses;
  for (const std::string& word : with) withClasses.push_back(ClassInStore(store, word));
  const std::size_t mostWords = std::min(query.maxWords - query.with.size(),
                                         left.Total() / std::max<std::size_t>(query.shortest, 1));
  TBestPhraseLister lister(Candidates(store, query, alphabet, left, with), with, query, limit,
                           visit);
  lister.Run(left, mostWords, withClasses);
}

std::vector<std::string> FindBestPhrases(const TWordStore& store, const TPhraseQuery& query,
                                         std::size_t limit) {
  std::vector<std::string> lines;
  ForEachBestPhrase(store, query, limit, [&lines](std::string_view line) {
    lines.emplace_back(line);
    return true;
  });
  return lines;
}

}  // namespace quorvel
