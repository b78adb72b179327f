#include "search/word_range.h"

#include <cstdint>

#include "engine/letters.h"
#include "engine/word_store.h"
#include "search/answer_collector.h"

namespace quorvel {
namespace {

char LetterOf(const TFieldValue& value) { return LowercaseOf(value.Text().front()); }

}  // namespace

std::optional<TQueryFault> CheckWordsQuery(const TQuery& query) {
  if (LetterOf(query["first"]) > LetterOf(query["last"])) {
    return TQueryFault{.kind = TQueryFault::TKind::Reversed, .field = "first", .other = "last"};
  }
  const TFieldValue& max = query["max"];
  if (max.given && query["min"].number > max.number) {
    return TQueryFault{.kind = TQueryFault::TKind::Reversed, .field = "min", .other = "max"};
  }
  return std::nullopt;
}

std::optional<TQueryFault> RunWordsQuery(const TWordStore& store, const TQuery& query,
                                         TAnswerSink& sink) {
  const TFieldValue& max = query["max"];
  const TWordRange range{LetterOf(query["first"]), LetterOf(query["last"]), query["min"].number,
                         max.given ? max.number : SIZE_MAX};
  TAnswerCollector collect(sink, 0, TAnswerOrder::Dictionary, TAnswerCase::AsDictionary);
  store.Scan(range, [&collect](std::string_view word) { collect.Add(word); });
  collect.Finish();
  return std::nullopt;
}

}  // namespace quorvel
