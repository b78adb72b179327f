// The table of searches: each search stated once, as data. Its name, its
// fields (the word, letters, pattern or phrase it searches with, and its
// options, each with its kind, range, default and help), its longer text,
// its examples, the check that finds a query's fault before it runs, and the
// function that runs it. Every front end takes what it shows from here:
// quorvel-cli builds its parser, --help, the shell completions and the
// manual's command sections from it, and a form can build a field for each
// TFieldSpec and show a TQueryFault beside the field it names.
//
// Plain data and plain functions: nothing here knows a command line. A
// field's `id` is its key; quorvel-cli spells an option "--" + id.
//
// Adding a search: its file in search/, its tests, and one entry in
// search_table.cpp (CONTRIBUTING.md walks through one).
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

class TWordStore;

// What a field holds.
enum class TFieldKind {
  Word,     // a word to search with: any characters, at most 255
  Letters,  // letters a to z, either case (and '?', a blank, where allowed)
  Letter,   // one letter: a to z, either case, or one of UTF-8
  Pattern,  // letters, '?', '*', '@', '#' and sets such as [abc]
  Phrase,   // any text; only its letters count
  Number,   // a whole number from `lowest` to `highest`
  Flag,     // on or off
  File,     // a file's name: for a front end's own commands that share these texts
};

// How a field takes more than one value.
enum class TFieldRepeat {
  Once,     // one value
  Each,     // several, each searched on its own: the answers say which
  Joined,   // several, joined by single spaces into one value
  Collect,  // several, all of them part of one query
};

// One input of a search. The subject (the word, letters, pattern or phrase
// searched with) is an `argument`; the others are options.
struct TFieldSpec {
  std::string_view id{};         // "letters", "min", "with": the key of its value
  std::string_view label{};      // its placeholder: "LETTERS", "N", "WORD"
  std::string_view title{};      // as a form labels it: "Letters", "Shortest word"
  std::string_view shortName{};  // a one-letter name a command line takes too, or empty
  TFieldKind kind = TFieldKind::Word;
  TFieldRepeat repeat = TFieldRepeat::Once;
  bool argument = false;  // the subject, given by position
  bool required = false;
  bool blanks = false;  // Letters: '?' stands for any one letter
  unsigned lowest = 0;  // Number: the range, and the value when not given
  unsigned highest = 0;
  unsigned byDefault = 0;
  std::string_view defaultText{};  // Letter: the value when not given
  // The argument's values may come as a list, one a line (quorvel-cli reads
  // them from standard input for '-').
  bool fromList = false;
  std::string_view help{};    // a line or two, as --help shows it
  std::string_view manual{};  // the manual's text for it; empty: `help`
};

// The value a query gives one field.
struct TFieldValue {
  bool given = false;
  std::vector<std::string> texts{};  // Word, Letters, Letter, Pattern, Phrase
  unsigned number = 0;               // Number: `byDefault` unless given
  bool flag = false;                 // Flag
  // The first text, or "" when there is none.
  const std::string& Text() const;
};

struct TSearchSpec;

// A search with the values of its fields.
class TQuery {
 public:
  // Every field not given, numbers at their defaults.
  explicit TQuery(const TSearchSpec& search);

  const TSearchSpec& Search() const { return *search_; }
  // The value of the field `id`, which the search must have.
  TFieldValue& operator[](std::string_view id);
  const TFieldValue& operator[](std::string_view id) const;
  // The subject: the values of the search's argument.
  const std::vector<std::string>& Subjects() const;

  // What the search's `prepare` learnt of the store the query runs on, for
  // a front end that runs many queries of one search on one store; empty
  // otherwise, and then the search finds out what it needs itself.
  std::shared_ptr<const void> prepared;

 private:
  const TSearchSpec* search_;
  std::vector<TFieldValue> values_;  // in the order of search.fields
};

// What is wrong with a query, and where: front ends put it into words of
// their own (quorvel-cli as its messages, a form beside the field).
struct TQueryFault {
  enum class TKind {
    Empty,             // the value must not be empty
    NotLetter,         // `piece` (one character) is no letter, nor '?' where blanks are allowed
    BlankNotAllowed,   // NotLetter for a '?' where `other` (a flag) forbids blanks
    TooLong,           // `count` characters, more than `limit` (kLongestWord)
    PatternCharacter,  // `piece`: a character no pattern may hold
    SetCharacter,      // `piece`: a character that is no letter inside a set
    OpenSet,           // `piece`: a set without its ']'
    EmptySet,          // `piece`: a set that holds no letter
    BackwardRange,     // `piece`: a range such as "z-a"
    LoneDash,          // a '-' not between two letters of a set
    LengthsDiffer,     // `field` and `other` differ in length (`count` and `limit`)
    NeedsField,        // `field` is given without the flag `other`
    NotAmong,          // `piece` (a letter of `field`) is not one of `other`'s letters
    Contradiction,     // `piece` is asked for by `field` and refused by `other`
    Reversed,          // `field` comes after `other`: the range is empty
    NoLetters,         // the phrase holds no letter
    TooManyLetters,    // the phrase holds `count` letters, more than `limit`
    TooManyDifferentLetters,  // the phrase holds `count` different letters, more than `limit`
    NotMadeOfLetters,         // `piece`, a value of `field`, is not letters alone
    LacksLetters,             // the phrase lacks letters of `piece`, a value of `field`
    TooManyValues,            // `count` values of `field`, more than `limit` (`other`)
    GivenTwice,               // `piece` is given twice in `field`, which `other` forbids
    LessThan,                 // the number of `field` is less than that of `other`
    OutOfRange,               // `count`, the number of `field`, lies outside its range
    NoAnswer,                 // the search ran and found nothing where it must (a ladder)
    Excludes,                 // `field` cannot go with `other`
    NeedsClasses,  // `field` needs word classes, which the dictionary lacks (see --ranks)
  };
  TKind kind = TKind::Empty;
  std::string_view field{};  // the field at fault (its id); empty: the query
  std::size_t value = 0;     // which of the field's values
  std::size_t at = 0;        // where in that value the fault begins (bytes)
  std::string piece{};       // the piece of the value concerned
  std::string_view other{};  // the other field a fault names, or empty
  std::size_t count = 0;     // the numbers the fault names
  std::size_t limit = 0;
  bool blanks = false;  // NotLetter: '?' would have been taken
};

// How far a long search has got, for a front end to show while no answer
// comes: `done` of `of` steps, and for a count, the number counted so far.
struct TSearchProgress {
  std::size_t done = 0;
  std::size_t of = 0;
  std::string counted{};  // in decimal digits; empty when the search counts nothing
};

// Where a search puts its answers. A search calls Answer with each answer
// as it finds it, in the order it gives them, and asks Cancelled every so
// often: a long search stops soon after either says so.
class TAnswerSink {
 public:
  virtual ~TAnswerSink() = default;
  // Called now and then (about every millisecond of work) by a search that
  // may run long between answers, whether or not answers came: a front end
  // shows what it has, or `progress`. False stops the search; by default,
  // whether it was cancelled.
  virtual bool Waiting(const TSearchProgress& progress) {
    (void)progress;
    return !Cancelled();
  }
  // One answer to subject `subject` (an index into the query's Subjects();
  // 0 for a search of one subject); valid only during the call. False
  // stops the search.
  virtual bool Answer(std::size_t subject, std::string_view answer) = 0;
  // Whether the search should stop. Called from the searching thread.
  virtual bool Cancelled() const { return cancel_ != nullptr && cancel_->load(); }
  // The flag Cancelled polls: set it (from any thread) to stop the search.
  void SetCancelFlag(const std::atomic<bool>* cancel) { cancel_ = cancel; }

  // How the front end wants the words of a search that lists words: by
  // their class, commonest first (within one class in the search's own
  // order), and with a tab and the class after each.
  struct TRanking {
    bool ranked = false;
    bool showClass = false;
  };
  const TRanking& Ranking() const { return ranking_; }
  void SetRanking(TRanking ranking) { ranking_ = ranking; }

 private:
  const std::atomic<bool>* cancel_ = nullptr;
  TRanking ranking_;
};

// The answers of a search, all of them: for tests and small searches.
struct TAnswers final : TAnswerSink {
  std::vector<std::vector<std::string>> bySubject;
  bool Answer(std::size_t subject, std::string_view answer) override;
};

// An example of a search: what follows the program's name, and its output
// on the default dictionary, line by line (a tab between the fields of
// several subjects). A test runs every one.
struct TSearchExample {
  std::string_view what{};       // what it shows, a sentence
  std::string_view arguments{};  // "anagram listen": as a shell takes it
  std::span<const std::string_view> output;
};

// The first fault of a query, or nothing when it can run.
using TCheckQuery = std::optional<TQueryFault> (*)(const TQuery& query);
// Runs a query that its check accepts: the answers go to `sink`. A fault
// only when the search found nothing and must say why (TKind::NoAnswer).
using TRunQuery = std::optional<TQueryFault> (*)(const TWordStore& store, const TQuery& query,
                                                 TAnswerSink& sink);
// What a search learns of a store once, for many queries on it (set as
// TQuery::prepared).
using TPrepareStore = std::shared_ptr<const void> (*)(const TWordStore& store);

struct TSearchSpec {
  std::string_view name{};               // "match": a command's name, a mode's key
  std::string_view title{};              // as a menu shows it: "Words matching a pattern"
  std::string_view summary{};            // what it prints, a paragraph, as --help shows it
  std::string_view manual{};             // the manual's paragraph on it
  std::span<const TFieldSpec> fields{};  // the argument first, then the options
  std::span<const TSearchExample> examples{};
  TCheckQuery check = nullptr;
  TRunQuery run = nullptr;
  // Its answers may run to millions: a front end shows them as they come,
  // as they are, rather than all at once.
  bool streams = false;
  // Where running many queries on one store pays for learning something of
  // it first; nothing for most searches.
  TPrepareStore prepare = nullptr;

  // The field `id`, or nothing.
  const TFieldSpec* Field(std::string_view id) const;
  // The subject's field (the first argument), or nothing for a search
  // without one.
  const TFieldSpec* Argument() const;
};

// Every search, in the order front ends list them.
std::span<const TSearchSpec> Searches();
// The search named `name`, or nothing.
const TSearchSpec* FindSearch(std::string_view name);

// The first fault of `query`: a number out of its field's range, a letter
// field that holds no one letter, then the search's own check.
std::optional<TQueryFault> CheckQuery(const TQuery& query);

// Checks `query` and, when it is sound, runs it on `store`: the check's
// fault, the run's, or nothing.
std::optional<TQueryFault> CheckAndRun(const TWordStore& store, const TQuery& query,
                                       TAnswerSink& sink);

}  // namespace quorvel
