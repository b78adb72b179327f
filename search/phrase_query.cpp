// The query of the phrase search: its faults, and the table's way of running it.

#include <algorithm>
#include <cstdint>

#include "engine/letters.h"
#include "search/best_phrases.h"
#include "search/letter_counts.h"
#include "search/letter_lanes.h"
#include "search/phrases.h"
#include "search/search_table.h"

namespace quorvel {
namespace {

using TKind = TQueryFault::TKind;

// Turns the table's query into a TPhraseQuery, looks for its faults, and answers it as counts or
// as lines. PhraseQueryOf is the one conversion, used by both the check and the run, so that what
// was checked is what is searched. RunPhrasesQuery looks for no faults itself, so
// CheckPhrasesQuery has to accept the query first. Lines go to the sink as they are found, and its
// answers decide whether a listing goes on.
TQueryFault WithFault(TKind kind, std::size_t value, const std::string& word) {
  TQueryFault fault{.kind = kind, .field = "with", .value = value};
  fault.piece = word;
  return fault;
}

// The fault of the `with` words: not letters, or letters the phrase lacks
// once the words before have taken theirs.
std::optional<TQueryFault> WithWordsFault(const TPhraseQuery& query,
                                          const TLaneAlphabet& alphabet) {
  TLanes left;
  std::size_t letters = 0;
  alphabet.CountText(query.phrase, left, letters);
  for (std::size_t i = 0; i < query.with.size(); ++i) {
    const std::string& word = query.with[i];
    // The empty word is ruled out first, and the bytes must be UTF-8 before they are looked at as
    // letters.
    if (word.empty() || !IsUtf8(word) || FirstNonLetter(word, false)) {
      return WithFault(TKind::NotMadeOfLetters, i, word);
    }
    TLanes lanes;
    std::uint32_t mask = 0;
    if (!alphabet.CountWord(NormalisedWord(word), kLongestPhrase, lanes, mask, letters) ||
        !left.Fits(lanes)) {
      return WithFault(TKind::LacksLetters, i, word);
    }
    // Each word is taken from what the earlier ones left: of the phrase "noon", "no" fits twice,
    // and a third "no" finds nothing left. The subtraction follows a successful Fits, so no count
    // drops below zero.
    left = left.Minus(lanes);
  }
  return std::nullopt;
}

// A `with` word given twice, in capitals, where each word may come once.
std::optional<TQueryFault> TwiceFault(const TPhraseQuery& query) {
  std::vector<std::string> with;
  for (const std::string& word : query.with) with.push_back(Capitalise(NormalisedWord(word)));
  // Sorting brings equal words side by side, which is what adjacent_find needs. It also loses
  // their places in the query, so the fault names the word and gives 0 as its value.
  std::sort(with.begin(), with.end());
  const auto twice = std::adjacent_find(with.begin(), with.end());
  if (twice == with.end()) return std::nullopt;
  TQueryFault fault = WithFault(TKind::GivenTwice, 0, *twice);
  fault.other = "distinct";
  return fault;
}

TPhraseQuery PhraseQueryOf(const TQuery& query) {
  TPhraseQuery phrase;
  for (const std::string& part : query["phrase"].texts) {
    // Parts are joined by single blanks: "dirty" and "room" give "dirty room". The blank is no
    // letter and changes no count.
    phrase.phrase += (phrase.phrase.empty() ? "" : " ") + part;
  }
  // Without a value, maxWords and longest keep the SIZE_MAX of TPhraseQuery, meaning no bound; the
  // field's own default is not copied. `shortest` does take the field's default.
  if (query["words"].given) phrase.maxWords = query["words"].number;
  phrase.shortest = query["min-length"].number;
  if (query["max-length"].given) phrase.longest = query["max-length"].number;
  phrase.with = query["with"].texts;
  phrase.distinct = query["distinct"].flag;
  phrase.fold = query["fold"].flag;
  return phrase;
}

// The counts of CountPhrases as lines: "k words: n" for each k with lines,
// then "total: n".
void PassCounts(const std::vector<TPhraseCount>& counts, TAnswerSink& sink) {
  TPhraseCount total = 0;
  for (std::size_t k = 1; k < counts.size(); ++k) {
    if (counts[k] == 0) continue;
    const std::string line =
        std::to_string(k) + (k == 1 ? " word: " : " words: ") + CountText(counts[k]);
    if (!sink.Answer(0, line)) return;
    // An unsigned sum that wraps comes out smaller than `total`, and is then held at the largest
    // value: the largest less 1, plus 5, would wrap to 3.
    total = total + counts[k] < total ? ~TPhraseCount{0} : total + counts[k];
  }
  sink.Answer(0, "total: " + CountText(total));
}

}  // namespace

std::optional<TQueryFault> PhraseQueryFault(const TPhraseQuery& query) {
  const TLaneAlphabet alphabet(query.phrase, query.fold);
  TLanes lanes;
  std::size_t letters = 0;
  alphabet.CountText(query.phrase, lanes, letters);
  if (letters == 0) return TQueryFault{.kind = TKind::NoLetters, .field = "phrase"};
  if (letters > kLongestPhrase) {
    TQueryFault fault{.kind = TKind::TooManyLetters, .field = "phrase"};
    fault.count = letters;
    fault.limit = kLongestPhrase;
    return fault;
  }
  if (alphabet.Size() > kLanes) {
    TQueryFault fault{.kind = TKind::TooManyDifferentLetters, .field = "phrase"};
    fault.count = alphabet.Size();
    fault.limit = kLanes;
    return fault;
  }
  // Runs only once the phrase is known to fit the lanes, since the words' letters are subtracted
  // from its counts.
  if (auto fault = WithWordsFault(query, alphabet)) return fault;
  if (query.longest < query.shortest) {
    TQueryFault fault{.kind = TKind::LessThan, .field = "max-length", .other = "min-length"};
    fault.count = query.longest;
    fault.limit = query.shortest;
    return fault;
  }
  // The `with` words count towards maxWords: three of them with a maximum of 2 is a fault, while
  // two leave no room for dictionary words.
  if (query.with.size() > query.maxWords) {
    TQueryFault fault{.kind = TKind::TooManyValues, .field = "with", .other = "words"};
    fault.count = query.with.size();
    fault.limit = query.maxWords;
    return fault;
  }
  if (query.distinct) return TwiceFault(query);
  return std::nullopt;
}

std::optional<TQueryFault> CheckPhrasesQuery(const TQuery& query) {
  return PhraseQueryFault(PhraseQueryOf(query));
}

std::optional<TQueryFault> RunPhrasesQuery(const TWordStore& store, const TQuery& query,
                                           TAnswerSink& sink) {
  const TPhraseQuery phrase = PhraseQueryOf(query);
  if (query["count"].flag) {
    const auto shown = [&sink](const TCountProgress& progress) {
      sink.Waiting({progress.done, progress.of, CountText(progress.counted)});
    };
    PassCounts(CountPhrases(store, phrase, shown), sink);
    return std::nullopt;
  }
  // The count is lowered after a line has been passed on: with a limit of 3, the third line takes
  // it from 1 to 0 and stops the search. Counting, above, does not read the limit.
  std::uint64_t left = query["limit"].given ? query["limit"].number : UINT64_MAX;
  const TFieldValue& best = query["best"];
  if (best.given || query["ranked"].flag) {
    // The flag is polled now and then: a ranked listing may run to billions.
    std::size_t lines = 0;
    ForEachBestPhrase(
        store, phrase, best.given ? best.number : SIZE_MAX, [&](std::string_view line) {
          return sink.Answer(0, line) && --left > 0 && ((++lines & 4095) != 0 || !sink.Cancelled());
        });
    return std::nullopt;
  }
  ForEachPhrase(
      store, phrase, [&](std::string_view line) { return sink.Answer(0, line) && --left > 0; },
      // A line found waits no longer than the search takes to look further.
      [&sink] { return sink.Waiting({}); });
  return std::nullopt;
}

}  // namespace quorvel
