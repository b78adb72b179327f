// Anagram phrases: every multiset of dictionary words whose letters, taken
// together, are exactly the letters of a phrase. Qt-free, like the other
// searches.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bits.h"
#include "search/search_table.h"

namespace quorvel {

class TWordStore;

// The most letters a phrase may hold: the searches keep a letter's count in
// 7 bits. It may hold at most kLanes (32) different letters.
inline constexpr std::size_t kLongestPhrase = 64;

struct TPhraseQuery {
  // Only its letters count, in either case: a to z and, in UTF-8, every
  // letter of Unicode's; every other character is ignored.
  std::string phrase;
  // The most words in a line, --with words included.
  std::size_t maxWords = SIZE_MAX;
  // The shortest dictionary word to use.
  std::size_t shortest = 1;
  // Words in every line, of letters alone, whose letters come from the
  // phrase first; they need not be dictionary words and may be shorter
  // than `shortest`.
  std::vector<std::string> with;
  // Each word at most once in a line.
  bool distinct = false;
  // The longest dictionary word to use.
  std::size_t longest = SIZE_MAX;
  // Letters compared by their base letters: é, è and e are one.
  bool fold = false;
};

// What makes `query` unusable, or nothing when the searches can take it: a
// phrase without letters (TKind::NoLetters) or with more than
// kLongestPhrase (TooManyLetters), a `with` word with a byte that is no
// letter (NotMadeOfLetters) or whose letters the phrase lacks
// (LacksLetters), `longest` below `shortest` (LessThan), more `with` words
// than `maxWords` (TooManyValues), and a `with` word given twice with
// `distinct` (GivenTwice). The fault names the
// table's fields: "phrase", "with", "max-length", "min-length", "words", "distinct".
std::optional<TQueryFault> PhraseQueryFault(const TPhraseQuery& query);

// The table's phrase search: the fault of its query, and its lines, or with
// "count" their numbers by number of words ("2 words: 399", then
// "total: N").
std::optional<TQueryFault> CheckPhrasesQuery(const TQuery& query);
std::optional<TQueryFault> RunPhrasesQuery(const TWordStore& store, const TQuery& query,
                                           TAnswerSink& sink);

// Called with each line, without a line end; the view is valid only during
// the call. Returning false stops the search.
using TPhraseVisitor = std::function<bool(std::string_view line)>;

// Called now and then while a search runs (after about a millisecond of
// work each time), whether or not lines come. Returning false stops the
// search.
using TPhraseWait = std::function<bool()>;

// Calls `visit` with every line that `query` (which PhraseQueryFault must
// accept) gives on `store`: the words of one multiset in capitals, in
// dictionary order, joined by single spaces, the lines in dictionary order
// comparing word by word. Each multiset comes once. The dictionary's words
// count once each however often, and in whatever case, the dictionary holds
// them; a word with a byte that is no letter is never used.
//
// Each line is passed on as soon as it is found: a depth-first walk that
// tries the words in dictionary order, keeping no line. Its memory stays
// bounded (some tens of megabytes at most) for every phrase up to
// kLongestPhrase letters, though the walk may run for a very long time.
void ForEachPhrase(const TWordStore& store, const TPhraseQuery& query, const TPhraseVisitor& visit,
                   const TPhraseWait& wait = {});

// The lines of ForEachPhrase, all of them: for queries with few answers.
std::vector<std::string> FindPhrases(const TWordStore& store, const TPhraseQuery& query);

// A number of lines. Counts that do not fit stay at the largest value.
using TPhraseCount = TUint128;

// How far a count has got: `counted` lines so far, and `done` of the `of`
// choices of the words that hold the phrase's rarest letter.
struct TCountProgress {
  TPhraseCount counted = 0;
  std::size_t done = 0;
  std::size_t of = 0;
};
// Called now and then while a count runs (after about a millisecond of work
// each time).
using TCountWait = std::function<void(const TCountProgress& progress)>;

// How many lines ForEachPhrase would give, by their number of words: entry k
// counts the lines of k words (entry 0 is always 0). Computed over letter
// counts, without making the lines, in bounded memory (some tens of
// megabytes at most): the counts of the letters left are kept while there
// is room and made again when they are needed after.
std::vector<TPhraseCount> CountPhrases(const TWordStore& store, const TPhraseQuery& query,
                                       const TCountWait& wait = {});

// `count` in decimal digits.
std::string CountText(TPhraseCount count);

}  // namespace quorvel
