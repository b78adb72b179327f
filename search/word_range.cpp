#include "search/word_range.h"

#include <cstdint>

#include "engine/letters.h"
#include "engine/word_store.h"
#include "search/answer_collector.h"
#include "search/word_letters.h"

namespace quorvel {
namespace {

// The letter of a Letter field, as a key of word_letters.h: a to z their
// lowercase bytes, the letters beyond them above.
TLetterKey KeyOf(const TFieldValue& value) { return LetterKey(value.Text(), false); }

}  // namespace

std::optional<TQueryFault> CheckWordsQuery(const TQuery& query) {
  if (KeyOf(query["first"]) > KeyOf(query["last"])) {
    return TQueryFault{.kind = TQueryFault::TKind::Reversed, .field = "first", .other = "last"};
  }
  const TFieldValue& max = query["max"];
  if (max.given && query["min"].number > max.number) {
    return TQueryFault{.kind = TQueryFault::TKind::Reversed, .field = "min", .other = "max"};
  }
  return std::nullopt;
}

// A range of a to z is the store's; a range that ends at z takes the words
// beyond z too. A range with a letter beyond z reads the store from its
// first letter (or from the words beyond z) to the end, and keeps the words
// whose first letter lies between the two.
std::optional<TQueryFault> RunWordsQuery(const TWordStore& store, const TQuery& query,
                                         TAnswerSink& sink) {
  const TFieldValue& max = query["max"];
  const TLetterKey first = KeyOf(query["first"]), last = KeyOf(query["last"]);
  const std::size_t shortest = query["min"].number;
  const std::size_t longest = max.given ? max.number : SIZE_MAX;
  TAnswerCollector collect(sink, 0, TAnswerOrder::Dictionary, TAnswerCase::AsDictionary);
  if (last < 0x80) {
    const TWordRange range{static_cast<char>(first), static_cast<char>(last), shortest, longest};
    store.Scan(range,
               [&collect](std::string_view word, std::uint8_t flags) { collect.Add(word, flags); });
  } else {
    const TWordRange range{first < 0x80 ? static_cast<char>(first) : 'z', 'z', shortest, longest,
                           first < 0x80 ? kEveryInitial : kInitialsBeyondZ};
    store.Scan(range, [&](std::string_view word, std::uint8_t flags) {
      const TLetterKey initial = LetterKey(word.substr(0, LetterLength(word, 0)), false);
      if (initial >= first && initial <= last) collect.Add(word, flags);
    });
  }
  collect.Finish();
  return std::nullopt;
}

}  // namespace quorvel
