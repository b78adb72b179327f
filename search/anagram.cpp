/*
 * Finds the words that use up a set of letters exactly, by scanning the store for words of a
 * fitting length and testing each against a rack built from the letters. CollectAnagrams does this
 * for one set and hands each match to a collector. FindAnagrams gathers the answers in a local
 * list, while RunAnagramQuery makes a fresh collector for each subject and writes to the caller's
 * sink.
 */
#include "search/anagram.h"

#include "engine/word_store.h"
#include "search/answer_collector.h"
#include "search/letter_counts.h"
#include "search/query_checks.h"
#include "search/word_letters.h"

namespace quorvel {
namespace {

void CollectAnagrams(const TWordStore& store, std::string_view letters, bool fold,
                     TAnswerCollector& collect) {
  // Letters of a to z make words of a to z alone; a blank may stand for a
  // letter beyond them, and with `fold` a letter for its accented forms.
  if (fold || !IsAscii(letters) ||
      (letters.find('?') != letters.npos && store.HoldsBeyondAscii())) {
    const TKeyRack rack(letters, fold);
    const std::size_t size = rack.Size();
    if (size == 0) return;
    // A letter may take more than one byte here, so the length limit runs from size up to
    // MostBytesOfLetters(size).
    store.Scan({'a', 'z', size, MostBytesOfLetters(size)}, [&](std::string_view word) {
      if (rack.Makes(word, true)) collect.Add(word);
    });
    return;
  }
  const TRackLetters rack(letters);
  const std::size_t size = rack.Size();
  if (size == 0) return;
  // On this path each letter is one byte, so both length limits are size.
  store.Scan({'a', 'z', size, size}, [&](std::string_view word, std::uint8_t flags) {
    if (rack.MakesWord(word)) collect.Add(word, flags);
  });
}

}  // namespace

std::vector<std::string> FindAnagrams(const TWordStore& store, std::string_view letters,
                                      bool fold) {
  TAnswers answers;
  TAnswerCollector collect(answers, 0);
  CollectAnagrams(store, letters, fold, collect);
  collect.Finish();
  return answers.bySubject.empty() ? std::vector<std::string>() : answers.bySubject.front();
}

std::optional<TQueryFault> CheckAnagramQuery(const TQuery& query) {
  const std::vector<std::string>& subjects = query.Subjects();
  for (std::size_t i = 0; i < subjects.size(); ++i) {
    if (auto fault = LettersFault("letters", i, subjects[i], true)) return fault;
  }
  return std::nullopt;
}

std::optional<TQueryFault> RunAnagramQuery(const TWordStore& store, const TQuery& query,
                                           TAnswerSink& sink) {
  const std::vector<std::string>& subjects = query.Subjects();
  for (std::size_t i = 0; i < subjects.size() && !sink.Cancelled(); ++i) {
    TAnswerCollector collect(sink, i);
    CollectAnagrams(store, subjects[i], query["fold"].flag, collect);
    // Finish gives false once the sink has stopped, so the subjects left are not searched.
    if (!collect.Finish()) break;
  }
  return std::nullopt;
}

}  // namespace quorvel
