// What the finder asks and how it asks it. A finder query is a mode, the
// text in the query field and the mode's options; each mode is a search of
// the table of searches (search/search_table.h), whose fields give the
// options the window shows and whose check and run do the work. This unit
// turns the query text into the search's subject fields, words the search's
// query fault for the field's side and finds the part of the text at fault,
// and runs the search into a sink of lines. Qt-free, so that tests call it
// without a window; the window only wires its controls to it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "search/search_table.h"

namespace quorvel::finder {

class TFinderStore;

// The modes in the order the selector lists them and Ctrl+1 to Ctrl+8 choose them.
enum class TFinderMode : std::uint8_t {
  Variants,
  Pattern,
  Anagram,
  Rack,
  SpellingBee,
  Phrases,
  Ladder,
  Words,
};
inline constexpr std::size_t kModeCount = 8;

struct TModeInfo {
  TFinderMode mode;
  const char* key;     // the mode's name in the history file
  const char* search;  // the search of the table it runs
  const char* hint;    // what the empty query field says
  const char* noun;    // what the answers are, in the plural ("words")
};

// The modes, in order.
const std::array<TModeInfo, kModeCount>& Modes();
const TModeInfo& ModeInfo(TFinderMode mode);
// The mode whose key is `key`, or nothing.
std::optional<TFinderMode> ModeOfKey(std::string_view key);
// The search a mode runs.
const TSearchSpec& SearchOf(TFinderMode mode);
// The selector's text for a mode: its search's title, but for the Spelling
// Bee, which is the rack search with letters reused.
std::string ModeTitle(TFinderMode mode);

// The options a mode shows: its search's fields but those the query text
// gives and those the mode sets itself (the Spelling Bee's reuse and
// required letter), in the table's order.
std::vector<const TFieldSpec*> OptionFields(TFinderMode mode);
// The value an option starts with, as text: a number's default (the Spelling
// Bee's shortest word is 4), "" for the rest.
std::string OptionDefault(TFinderMode mode, const TFieldSpec& field);

struct TFinderQuery {
  TFinderMode mode = TFinderMode::Variants;
  std::string text;
  // The options by field id, as the window's controls give them: a number
  // in decimal digits, a flag "1" when set, letters or words as typed (words
  // of a repeated field separated by blanks). Missing or "" is not given.
  // Beside them, for every mode: "common" a word class 1 to 8 (only words
  // that common), "ranked" "1" (commonest first).
  std::map<std::string, std::string, std::less<>> options;
};

// What is wrong with a query, in a few words, and the part of the query
// text it concerns (`length` 0 when it concerns no one part, such as an
// option's letters).
struct TFinderFault {
  std::string message;
  std::size_t start = 0;
  std::size_t length = 0;
};

// The fault of `query`, or nothing when it can run. A text of blanks alone
// is no fault: there is nothing to run.
std::optional<TFinderFault> CheckQuery(const TFinderQuery& query);

// Where a running query puts its answers, one line at a time, as quorvel-cli
// prints them (without the line end). Add returns false to stop the search;
// Cancelled, which the search polls between answers, stops it too.
class TLineSink {
 public:
  virtual ~TLineSink() = default;
  virtual bool Add(std::string_view line, bool marked) = 0;
  virtual bool Cancelled() const { return false; }
  // Called now and then by a search that may run long between answers: a
  // chance to pass on what it has. False stops the search.
  virtual bool Waiting() { return !Cancelled(); }
};

// Runs `query` (which CheckQuery accepts, with a text that is not blank)
// over `store`, which it only reads, handing every answer to `sink` in the
// order quorvel-cli prints them; a Spelling Bee's pangrams are marked.
// Returns the line to show above the list in place of the count when the
// answer needs one ("no ladder from cold to warm"); nothing otherwise.
std::optional<std::string> RunQuery(const TWordStore& store, const TFinderQuery& query,
                                    TLineSink& sink);
// The same over the finder's store, whose common words are kept per class:
// keeping to common words costs a store of them the first time only.
std::optional<std::string> RunQuery(const TFinderStore& store, const TFinderQuery& query,
                                    TLineSink& sink);

// `n` with commas between groups of three digits: "2,240,517".
std::string GroupedNumber(std::uint64_t n);
// The line above the list for `count` answers of `mode`: "6 words",
// "1 word", "2,240,517 phrases".
std::string CountLine(TFinderMode mode, std::uint64_t count);
// The count line for `query`'s answers, `lastLine` the last of them: the
// phrases' total when the query asked for the counts alone
// ("10,288,488,168 phrases in all"), else CountLine.
std::string CountLineFor(const TFinderQuery& query, std::uint64_t count, std::string_view lastLine);

// The query that a mode gives for `word`, a line of the list, as the list's
// menu offers it: its one-letter variants, its anagrams, the words that
// contain it, a ladder from it (the text then waits for TO).
TFinderQuery VariantsOf(std::string_view word);
TFinderQuery AnagramsOf(std::string_view word);
TFinderQuery WordsContaining(std::string_view word);
TFinderQuery LadderFrom(std::string_view word);

}  // namespace quorvel::finder
