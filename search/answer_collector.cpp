#include "search/answer_collector.h"

#include <algorithm>
#include <numeric>

#include "engine/letters.h"
#include "engine/packed_entry.h"
#include "search/letter_counts.h"

namespace quorvel {

bool TLetterFilter::Passes(std::string_view word) const {
  if (Empty()) return true;
  const std::optional<std::uint32_t> letters = LetterMaskOf(word);
  return letters && (*letters & holds) == holds && (*letters & lacks) == 0;
}

TAnswerCollector::TAnswerCollector(TAnswerSink& sink, std::size_t subject, TAnswerOrder order,
                                   TAnswerCase letterCase, TLetterFilter filter)
    : sink_(sink), subject_(subject), order_(order), case_(letterCase), filter_(filter) {}

void TAnswerCollector::Add(std::string_view word, std::uint8_t flags) {
  if (stopped_ || !filter_.Passes(word)) return;
  // The flag is polled now and then rather than at every word: a word
  // costs far less than an atomic load where most words are answers.
  if (++added_ % 1024 == 0 && sink_.Cancelled()) {
    stopped_ = true;
    return;
  }
  const bool ranked = sink_.Ranking().ranked;
  if (order_ == TAnswerOrder::LongestFirst || ranked) {
    held_.push_back(case_ == TAnswerCase::Capitals ? Capitalise(word) : std::string(word));
    if (ranked) {
      classes_.push_back(ClassOfFlags(flags));
      const std::optional<std::uint32_t> letters = LetterMaskOf(word);
      first_.push_back(firsts_ != 0 && letters && (*letters & firsts_) == firsts_);
    }
    return;
  }
  if (case_ == TAnswerCase::AsDictionary) {
    Pass(word);
    return;
  }
  answer_.assign(word);
  for (char& c : answer_) c = CapitalOf(c);
  Pass(answer_);
}

void TAnswerCollector::Pass(std::string_view answer) {
  if (!sink_.Answer(subject_, answer)) stopped_ = true;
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
  const TAnswerSink::TRanking ranking = sink_.Ranking();
  if (ranking.ranked) {
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
      if (first_[a] != first_[b]) return static_cast<bool>(first_[a]);
      return classes_[a] < classes_[b];
    });
  }
  for (const std::size_t i : order) {
    if (stopped_) break;
    if (ranking.ranked && ranking.showClass) held_[i] += "\t" + std::to_string(classes_[i]);
    Pass(held_[i]);
  }
  held_.clear();
  classes_.clear();
  first_.clear();
  if (!stopped_ && sink_.Cancelled()) stopped_ = true;
  return !stopped_;
}

}  // namespace quorvel
