/*
 * Decides which found words become answers, and in what form and order they reach the sink. A word
 * that passes the letter filter is passed on at once, or held back when its place depends on the
 * whole set. Finish sorts and passes the held words, so it must follow the last Add.
 */
#include "search/answer_collector.h"

#include <algorithm>
#include <numeric>
#include <tuple>

#include "engine/letters.h"
#include "engine/packed_entry.h"
#include "search/letter_counts.h"

namespace quorvel {

bool TLetterFilter::HoldsAndLacks(std::string_view word) const {
  // An ASCII word can't hold a letter beyond a to z, so lacksKeys needs no look here. With holds
  // 0b101 (a and c), "cab" has mask 0b111 and passes that test.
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
    // The filter asks whether a letter is there, not how often, so repeats go; unique drops only
    // neighbours and so relies on sorted keys.
    keys->erase(std::unique(keys->begin(), keys->end()), keys->end());
  }
  return filter;
}

TAnswerCollector::TAnswerCollector(TAnswerSink& sink, std::size_t subject, TAnswerOrder order,
                                   TAnswerCase letterCase, TLetterFilter filter)
    : sink_(sink),
      subject_(subject),
      order_(order),
      case_(letterCase),
      filter_(filter),
      ranked_(sink.Ranking().ranked) {}

void TAnswerCollector::Take(std::string_view word, std::uint8_t flags) {
  if (order_ == TAnswerOrder::LongestFirst || ranked_) {
    held_.push_back(case_ == TAnswerCase::Capitals ? Capitalise(word) : std::string(word));
    if (ranked_) {
      // classes_ and first_ grow in step with held_, so one index serves all three.
      classes_.push_back(ClassOfFlags(flags));
      const std::optional<std::uint32_t> letters = LetterMaskOf(word);
      first_.push_back(firsts_ != 0 && letters && (*letters & firsts_) == firsts_);
    }
    return;
  }
  answer_.assign(word);
  // Any byte of 0x80 or above leaves the top bit set here, and the bytewise capitals are then
  // replaced.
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
  // The search's own order, then (ranked) the first words and the classes.
  std::vector<std::size_t> order(held_.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  if (order_ == TAnswerOrder::LongestFirst) {
    // By letters: é is one, as a is.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
      return LetterCount(held_[a]) > LetterCount(held_[b]);
    });
  }
  // A stable sort keeps the order above among equals. Lengths 5, 7, 7 with classes 1, 2, 1 give
  // indexes 1, 2, 0 by length, then 2, 0, 1 by class.
  if (ranked_) {
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
      if (first_[a] != first_[b]) return static_cast<bool>(first_[a]);
      return classes_[a] < classes_[b];
    });
  }
  for (const std::size_t i : order) {
    if (stopped_) break;
    // The class is added only after sorting, since LetterCount must see the bare word.
    if (ranked_ && sink_.Ranking().showClass) held_[i] += "\t" + std::to_string(classes_[i]);
    Pass(held_[i]);
  }
  held_.clear();
  classes_.clear();
  first_.clear();
  // Add polls for cancelling only at every 1024th word, so a later cancel is caught here.
  if (!stopped_ && sink_.Cancelled()) stopped_ = true;
  return !stopped_;
}

}  // namespace quorvel
