/*
 * Finds the words that a rack can make, with each letter used once or any number of times.
 * CheckRackQuery refuses bad fields; RunRackQuery does not look for them again, so the check has
 * to come first. For each subject the run builds a collector, lets CollectRackWords scan the store
 * into it, and finishes it; FindRackWords takes the same path for a single query. The scan only
 * decides which words fit, while the order and the required letters are left to the collector.
 */
#include "search/rack.h"

#include <algorithm>

#include "engine/word_store.h"
#include "search/answer_collector.h"
#include "search/letter_counts.h"
#include "search/query_checks.h"
#include "search/word_letters.h"

namespace quorvel {
namespace {

// The words of a rack of letters beyond a to z, or folded.
void CollectRackWordsByLetters(const TWordStore& store, const TRackQuery& query,
                               TAnswerCollector& collect) {
  const TKeyRack rack(query.letters, query.fold);
  if (!query.reuse) {
    // A word of ASCII alone has as many letters as bytes.
    store.Scan(
        {'a', 'z', query.shortest, MostBytesOfLetters(rack.Size()), kEveryInitial, rack.Size()},
        [&](std::string_view word) {
          // The scan's lower bound counts bytes, so the letters are counted again here: with a
          // shortest of 6, a word of five letters, one of them two bytes long, passes the scan and
          // is dropped.
          if (rack.Makes(word, false) && LetterCount(word) >= query.shortest) {
            collect.Add(word);
          }
        });
    return;
  }
  std::vector<TLetterKey> allowed = rack.keys;
  // How often a letter was given means nothing with reuse, so a, a, b becomes a, b. Only adjacent
  // repeats are dropped, which is enough because the keys are sorted, as the binary search in
  // RequiredFault also needs.
  allowed.erase(std::unique(allowed.begin(), allowed.end()), allowed.end());
  std::vector<TLetterKey> keys;
  store.Scan({'a', 'z', query.shortest, SIZE_MAX}, [&](std::string_view word) {
    if (SortedLetterKeys(word, query.fold, kLongestWord, keys) && keys.size() >= query.shortest &&
        KeysWithin(allowed, keys)) {
      collect.Add(word);
    }
  });
}

void CollectRackWords(const TWordStore& store, const TRackQuery& query, TAnswerCollector& collect) {
  // Letters of a to z, used any number of times, make words of a to z
  // alone; blanks may stand for letters beyond them.
  if (query.fold || !IsAscii(query.letters) || !IsAscii(query.required) ||
      (!query.reuse && query.letters.find('?') != std::string::npos && store.HoldsBeyondAscii())) {
    CollectRackWordsByLetters(store, query, collect);
    return;
  }
  const TRackLetters rack(query.letters);
  if (query.reuse) {
    const std::uint32_t allowed = rack.letters.Mask();
    const TLetterSet letters(allowed);
    // The mask limits only the initials; the letters after the first are checked by Holds.
    store.Scan({'a', 'z', query.shortest, SIZE_MAX, allowed},
               [&](std::string_view word, std::uint8_t flags) {
                 if (letters.Holds(word)) collect.Add(word, flags);
               });
  } else {
    // Each letter or blank serves once, so a rack of seven makes no word longer than seven.
    store.Scan({'a', 'z', query.shortest, rack.Size()},
               [&](std::string_view word, std::uint8_t flags) {
                 if (rack.MakesWord(word)) collect.Add(word, flags);
               });
  }
}

// The collector of `query`'s answers: longest first, holding the required letters.
TAnswerCollector RackCollector(TAnswerSink& sink, std::size_t subject, const TRackQuery& query) {
  TLetterFilter filter;
  if (query.reuse) filter = LetterFilterOf(query.required, "", query.fold);
  TAnswerCollector collect(sink, subject, TAnswerOrder::LongestFirst, TAnswerCase::Capitals,
                           filter);
  // Ranked, the Spelling Bee lists its pangrams first.
  if (query.reuse) collect.SetFirsts(TRackLetters(query.letters).letters.Mask());
  return collect;
}

// The fault of the letters of --require: not letters, or one the subject lacks.
std::optional<TQueryFault> RequiredFault(const std::string& letters, const std::string& required,
                                         bool fold) {
  if (auto fault = LettersFault("require", 0, required, false)) return fault;
  const TKeyRack given(letters, fold);
  // Steps letter by letter, since one may take several bytes, and stops at the first one missing.
  // For the letters acilnot and required ce, c is found, then e is reported with at = 1.
  for (std::size_t i = 0; i < required.size();) {
    const std::size_t length = LetterLength(required, i);
    const std::string_view letter = std::string_view(required).substr(i, length);
    if (!std::binary_search(given.keys.begin(), given.keys.end(), LetterKey(letter, fold))) {
      TQueryFault fault{.kind = TQueryFault::TKind::NotAmong, .field = "require"};
      fault.at = i;
      fault.piece = std::string(letter);
      fault.other = "letters";
      return fault;
    }
    i += length;
  }
  return std::nullopt;
}

}  // namespace

std::vector<std::string> FindRackWords(const TWordStore& store, const TRackQuery& query) {
  TAnswers answers;
  TAnswerCollector collect = RackCollector(answers, 0, query);
  CollectRackWords(store, query, collect);
  collect.Finish();
  // Calling front() on an empty vector is undefined, so a query without answers is caught first.
  return answers.bySubject.empty() ? std::vector<std::string>() : answers.bySubject.front();
}

std::optional<TQueryFault> CheckRackQuery(const TQuery& query) {
  const bool reuse = query["reuse"].flag;
  const TFieldValue& required = query["require"];
  if (required.given && !reuse) {
    return TQueryFault{
        .kind = TQueryFault::TKind::NeedsField, .field = "require", .other = "reuse"};
  }
  const std::vector<std::string>& subjects = query.Subjects();
  for (std::size_t i = 0; i < subjects.size(); ++i) {
    if (auto fault = LettersFault("letters", i, subjects[i], !reuse)) {
      if (fault->kind == TQueryFault::TKind::NotLetter && reuse &&
          subjects[i].find('?') != std::string::npos) {
        fault->other = "reuse";
      }
      return fault;
    }
    if (!required.given) continue;
    if (auto fault = RequiredFault(subjects[i], required.Text(), query["fold"].flag)) {
      fault->value = i;  // the letters it is not among
      return fault;
    }
  }
  return std::nullopt;
}

std::optional<TQueryFault> RunRackQuery(const TWordStore& store, const TQuery& query,
                                        TAnswerSink& sink) {
  TRackQuery rack;
  rack.shortest = query["min"].number;
  rack.reuse = query["reuse"].flag;
  rack.required = query["require"].Text();
  rack.fold = query["fold"].flag;
  const std::vector<std::string>& subjects = query.Subjects();
  // Only the letters change between subjects; the index i tells the sink which of them an answer
  // belongs to. A cancelled sink or a failed Finish ends the run early.
  for (std::size_t i = 0; i < subjects.size() && !sink.Cancelled(); ++i) {
    rack.letters = subjects[i];
    TAnswerCollector collect = RackCollector(sink, i, rack);
    CollectRackWords(store, rack, collect);
    if (!collect.Finish()) break;
  }
  return std::nullopt;
}

}  // namespace quorvel
