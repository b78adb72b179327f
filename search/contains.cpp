/*
 * Finds the words that hold a given run of letters, with one scan of the store and a plain
 * substring search for each part. The one-off call and the table's search share that scan and
 * differ in where their collector puts the words: a local TAnswers, or the caller's sink under the
 * part's index. The check reads the query alone and stops at the first part at fault.
 */
#include "search/contains.h"

#include <algorithm>
#include <cstdint>

#include "engine/letters.h"
#include "engine/word_store.h"
#include "search/answer_collector.h"
#include "search/query_checks.h"

namespace quorvel {
namespace {

void CollectContaining(const TWordStore& store, std::string_view part, TAnswerCollector& collect) {
  const std::string lower = Lowercase(part);
  const auto same = [](char a, char b) { return LowercaseOf(a) == b; };
  // A shorter word cannot hold the part, so the scan starts at its size: "ick" skips words of one
  // or two bytes.
  store.Scan({'a', 'z', part.size(), SIZE_MAX}, [&](std::string_view word) {
    if (std::search(word.begin(), word.end(), lower.begin(), lower.end(), same) != word.end()) {
      collect.Add(word);
    }
  });
}

}  // namespace

std::vector<std::string> FindContaining(const TWordStore& store, std::string_view part) {
  TAnswers answers;
  TAnswerCollector collect(answers, 0);
  CollectContaining(store, part, collect);
  collect.Finish();
  return answers.bySubject.empty() ? std::vector<std::string>() : answers.bySubject.front();
}

std::optional<TQueryFault> CheckContainsQuery(const TQuery& query) {
  const std::vector<std::string>& parts = query.Subjects();
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (auto fault = LettersFault("word", i, parts[i], false)) return fault;
  }
  return std::nullopt;
}

std::optional<TQueryFault> RunContainsQuery(const TWordStore& store, const TQuery& query,
                                            TAnswerSink& sink) {
  const std::vector<std::string>& parts = query.Subjects();
  for (std::size_t i = 0; i < parts.size() && !sink.Cancelled(); ++i) {
    TAnswerCollector collect(sink, i);
    CollectContaining(store, parts[i], collect);
    // A false Finish leaves the later parts unsearched, which is still not reported as a fault.
    if (!collect.Finish()) break;
  }
  return std::nullopt;
}

}  // namespace quorvel
