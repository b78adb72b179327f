#include "search/answer_collector.h"

#include <algorithm>

#include "engine/letters.h"
#include "search/letter_counts.h"

namespace quorvel {

bool TLetterFilter::HoldsAndLacks(std::string_view word) const {
  const std::optional<std::uint32_t> letters = LetterMaskOf(word);
  return letters && (*letters & holds) == holds && (*letters & lacks) == 0;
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
  for (char& c : answer_) c = CapitalOf(c);
  Pass(answer_);
}

bool TAnswerCollector::Finish() {
  if (order_ == TAnswerOrder::LongestFirst) {
    std::stable_sort(held_.begin(), held_.end(), [](const std::string& a, const std::string& b) {
      return a.size() > b.size();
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
