#include "search/answer_collector.h"

#include <algorithm>
#include <numeric>

#include "engine/letters.h"
#include "engine/packed_entry.h"
#include "search/letter_counts.h"

namespace quorvel {

bool TLetterFilter::HoldsAndLacks(std::string_view word) const {
  const std::optional<std::uint32_t> letters = LetterMaskOf(word);
  return letters && (*letters & holds) == holds && (*letters & lacks) == 0;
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
      classes_.push_back(ClassOfFlags(flags));
      const std::optional<std::uint32_t> letters = LetterMaskOf(word);
      first_.push_back(firsts_ != 0 && letters && (*letters & firsts_) == firsts_);
    }
    return;
  }
  answer_.assign(word);
  for (char& c : answer_) c = CapitalOf(c);
  Pass(answer_);
}

bool TAnswerCollector::Finish() {
  // The search's own order, then (ranked) the first words and the classes.
  std::vector<std::size_t> order(held_.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  if (order_ == TAnswerOrder::LongestFirst) {
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
      return held_[a].size() > held_[b].size();
    });
  }
  if (ranked_) {
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
      if (first_[a] != first_[b]) return static_cast<bool>(first_[a]);
      return classes_[a] < classes_[b];
    });
  }
  for (const std::size_t i : order) {
    if (stopped_) break;
    if (ranked_ && sink_.Ranking().showClass) held_[i] += "\t" + std::to_string(classes_[i]);
    Pass(held_[i]);
  }
  held_.clear();
  classes_.clear();
  first_.clear();
  if (!stopped_ && sink_.Cancelled()) stopped_ = true;
  return !stopped_;
}

}  // namespace quorvel
