#include "search/rack.h"

#include "engine/word_store.h"
#include "search/answer_collector.h"
#include "search/letter_counts.h"
#include "search/query_checks.h"

namespace quorvel {
namespace {

void CollectRackWords(const TWordStore& store, const TRackQuery& query, TAnswerCollector& collect) {
  const TRackLetters rack(query.letters);
  if (query.reuse) {
    const std::uint32_t allowed = rack.letters.Mask();
    const TLetterSet letters(allowed);
    store.Scan({'a', 'z', query.shortest, SIZE_MAX, allowed},
               [&](std::string_view word, std::uint8_t flags) {
                 if (letters.Holds(word)) collect.Add(word, flags);
               });
  } else {
    store.Scan({'a', 'z', query.shortest, rack.Size()},
               [&](std::string_view word, std::uint8_t flags) {
                 if (rack.MakesWord(word)) collect.Add(word, flags);
               });
  }
}

// The collector of `query`'s answers: longest first, holding the required letters.
TAnswerCollector RackCollector(TAnswerSink& sink, std::size_t subject, const TRackQuery& query) {
  TLetterFilter filter;
  if (query.reuse) filter.holds = TRackLetters(query.required).letters.Mask();
  TAnswerCollector collect(sink, subject, TAnswerOrder::LongestFirst, TAnswerCase::Capitals,
                           filter);
  // Ranked, the Spelling Bee lists its pangrams first.
  if (query.reuse) collect.SetFirsts(TRackLetters(query.letters).letters.Mask());
  return collect;
}

// The fault of the letters of --require: not letters, or one the subject lacks.
std::optional<TQueryFault> RequiredFault(const std::string& letters, const std::string& required) {
  if (auto fault = LettersFault("require", 0, required, false)) return fault;
  const std::uint32_t given = *LetterMaskOf(letters);
  for (std::size_t i = 0; i < required.size(); ++i) {
    if (((given >> LetterNumber(required[i])) & 1) == 0) {
      TQueryFault fault{.kind = TQueryFault::TKind::NotAmong, .field = "require"};
      fault.at = i;
      fault.piece = std::string(1, required[i]);
      fault.other = "letters";
      return fault;
    }
  }
  return std::nullopt;
}

}  // namespace

std::vector<std::string> FindRackWords(const TWordStore& store, const TRackQuery& query) {
  TAnswers answers;
  TAnswerCollector collect = RackCollector(answers, 0, query);
  CollectRackWords(store, query, collect);
  collect.Finish();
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
    if (auto fault = RequiredFault(subjects[i], required.Text())) {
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
  const std::vector<std::string>& subjects = query.Subjects();
  for (std::size_t i = 0; i < subjects.size() && !sink.Cancelled(); ++i) {
    rack.letters = subjects[i];
    TAnswerCollector collect = RackCollector(sink, i, rack);
    CollectRackWords(store, rack, collect);
    if (!collect.Finish()) break;
  }
  return std::nullopt;
}

}  // namespace quorvel
