#include "search/answer_collector.h"

#include <algorithm>
#include <tuple>

#include "engine/letters.h"
#include "search/letter_counts.h"

namespace quorvel {

bool TLetterFilter::HoldsAndLacks(std::string_view word) const {
  if (!fold && holdsKeys.empty() && IsAscii(word)) {
    const std::optional<std::uint32_t> letters = LetterMaskOf(word);
    return letters && (*letters & holds) == holds && (*letters & lacks) == 0;
  }
  std::vector<TLetterKey> keys;
  if (!SortedLetterKeys(word, fold, kLongestWord, keys)) return false;
  std::uint32_t letters = 0;
  for (const TLetterKey key : keys) {
    if (key >= 'a' && key <= 'z') letters |= 1u << (key - 'a');
  }
  if ((letters & holds) != holds || (letters & lacks) != 0) return false;
  if (!KeysWithin(keys, holdsKeys)) return false;
  return std::none_of(lacksKeys.begin(), lacksKeys.end(), [&keys](TLetterKey key) {
    return std::binary_search(keys.begin(), keys.end(), key);
  });
}

TLetterFilter LetterFilterOf(std::string_view holds, std::string_view lacks, bool fold) {
  TLetterFilter filter;
  filter.fold = fold;
  for (const auto& [text, mask, keys] : {std::tuple{holds, &filter.holds, &filter.holdsKeys},
                                         std::tuple{lacks, &filter.lacks, &filter.lacksKeys}}) {
    for (const TLetterKey key : TKeyRack(text, fold).keys) {
      if (key >= 'a' && key <= 'z') {
        *mask |= 1u << (key - 'a');
      } else {
        keys->push_back(key);
      }
    }
    keys->erase(std::unique(keys->begin(), keys->end()), keys->end());
  }
  return filter;
}

TAnswerCollector::TAnswerCollector(TAnswerSink& sink, std::size_t subject, TAnswerOrder order,
                                   TAnswerCase letterCase, TLetterFilter filter)
    : sink_(sink), subject_(subject), order_(order), case_(letterCase), filter_(filter) {}

void TAnswerCollector::Take(std::string_view word) {
  if (order_ == TAnswerOrder::LongestFirst) {
    held_.push_back(case_ == TAnswerCase::Capitals ? Capitalise(word) : std::string(word));
    return;
  }
  answer_.assign(word);
  std::uint8_t high = 0;
  for (char& c : answer_) {
    high |= static_cast<std::uint8_t>(c);
    c = CapitalOf(c);
  }
  // A word with letters beyond a to z takes their capitals too.
  if (high >= 0x80) answer_ = Capitalise(word);
  Pass(answer_);
}

bool TAnswerCollector::Finish() {
  if (order_ == TAnswerOrder::LongestFirst) {
    // By letters: é is one, as a is.
    std::stable_sort(held_.begin(), held_.end(), [](const std::string& a, const std::string& b) {
      return LetterCount(a) > LetterCount(b);
    });
    for (const std::string& answer : held_) {
      if (stopped_) break;
      Pass(answer);
    }
    held_.clear();
  }
  if (!stopped_ && sink_.Cancelled()) stopped_ = true;
  return !stopped_;
}

}  // namespace quorvel
