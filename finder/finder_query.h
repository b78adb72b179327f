// What the finder asks and how it asks it: a query is a mode, the text in
// the query field and the mode's options. The query logic checks a query
// (its fault names the part of the text at fault), runs it over a word store
// into a sink, line by line, and words the count above the list. Qt-free, so
// that tests call it without a window; the window only wires its fields to
// it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel {
class TWordStore;
}

namespace quorvel::finder {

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
  const char* key;    // the mode's name in the history file
  const char* title;  // the selector's text
  const char* hint;   // what the empty query field says
  const char* noun;   // what the answers are, in the plural ("words")
};

// The modes, in order.
const std::array<TModeInfo, kModeCount>& Modes();
const TModeInfo& ModeInfo(TFinderMode mode);
// The mode whose key is `key`, or nothing.
std::optional<TFinderMode> ModeOfKey(std::string_view key);

// The options the modes take besides the query text. Each mode reads its own
// and ignores the others, so switching modes keeps them all.
struct TFinderOptions {
  // Pattern: letters every word holds, and letters none holds.
  std::string with;
  std::string without;
  // Rack: the shortest word listed.
  unsigned rackShortest = 2;
  // Spelling Bee: the shortest word listed.
  unsigned beeShortest = 4;
  // Phrases: the most words in a line (0: any number), the shortest word,
  // words every line holds (separated by blanks), each word at most once,
  // and only the counts by number of words.
  unsigned phraseWords = 0;
  unsigned phraseShortest = 1;
  std::string phraseWith;
  bool distinct = false;
  bool counts = false;
  // Issue 28's "common words only" joins these.
};

struct TFinderQuery {
  TFinderMode mode = TFinderMode::Variants;
  std::string text;
  TFinderOptions options;
};

// What is wrong with a query, in a few words, and the part of the query
// text it concerns (`length` 0 when it concerns no one part, such as an
// option's letters).
struct TQueryFault {
  std::string message;
  std::size_t start = 0;
  std::size_t length = 0;
};

// The fault of `query`, or nothing when it can run. An empty text is no
// fault: there is nothing to run.
std::optional<TQueryFault> CheckQuery(const TFinderQuery& query);

// Where a running query puts its answers, one line at a time, as quorvel-cli
// prints them (without the line end). Add returns false to stop the search:
// the query was cancelled or the window holds all it can.
class TAnswerSink {
 public:
  virtual ~TAnswerSink() = default;
  virtual bool Add(std::string_view line, bool marked) = 0;
};

// Runs `query` (which CheckQuery accepts, with a text that is not empty)
// over `store`, which it only reads, handing every answer to `sink` in the
// order quorvel-cli prints them; a Spelling Bee's pangrams are marked.
// Returns the line to show above the list in place of the count, when the
// answer needs one ("no ladder from COLD to WARM", the total of the phrase
// counts); nothing otherwise. A search stops soon after the sink says so.
std::optional<std::string> RunQuery(const TWordStore& store, const TFinderQuery& query,
                                    TAnswerSink& sink);

// `n` with commas between groups of three digits: "2,240,517".
std::string GroupedNumber(std::uint64_t n);
// The line above the list for `count` answers of `mode`: "6 words",
// "1 word", "2,240,517 phrases".
std::string CountLine(TFinderMode mode, std::uint64_t count);

// The query that a mode gives for `word`, a line of the list, as the list's
// menu offers it: its one-letter variants, its anagrams, the words that
// contain it, a ladder from it (the text then waits for TO).
TFinderQuery VariantsOf(std::string_view word);
TFinderQuery AnagramsOf(std::string_view word);
TFinderQuery WordsContaining(std::string_view word);
TFinderQuery LadderFrom(std::string_view word);

}  // namespace quorvel::finder
