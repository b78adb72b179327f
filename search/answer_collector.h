// What every search does with the words it finds, in one place: the letters
// a word must hold or lack (filtering), capitals, the order of the answers,
// and repeats. Repeats: a word the dictionary holds twice (a packed file made
// elsewhere may) is an answer twice, as the dictionary holds it, in every
// search that lists words; a ladder and a phrase use a word, so for them a
// repeated word is one word.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "search/search_table.h"
#include "search/word_letters.h"

namespace quorvel {

// The order a search gives its answers in.
enum class TAnswerOrder {
  Dictionary,    // as the dictionary holds them
  LongestFirst,  // longest first, words of one length in dictionary order
};

// How an answer is written.
enum class TAnswerCase {
  Capitals,      // a to z as A to Z
  AsDictionary,  // as the dictionary holds it
};

// Letters an answer must hold, and letters it must lack: a to z as masks,
// a at bit 0, and letters beyond them as keys of word_letters.h, sorted.
// With `fold` every letter is a key of its base letter, and a word's
// letters are folded before they are looked at. A word with a character
// that is no letter passes only an empty filter.
struct TLetterFilter {
  std::uint32_t holds = 0;
  std::uint32_t lacks = 0;
  std::vector<TLetterKey> holdsKeys{};
  std::vector<TLetterKey> lacksKeys{};
  bool fold = false;
  bool Empty() const { return holds == 0 && lacks == 0 && holdsKeys.empty() && lacksKeys.empty(); }
  bool Passes(std::string_view word) const { return Empty() || HoldsAndLacks(word); }
  bool HoldsAndLacks(std::string_view word) const;
};

// The filter of the letters `holds` and `lacks` (letters of any alphabet).
TLetterFilter LetterFilterOf(std::string_view holds, std::string_view lacks, bool fold);

// Takes the words one subject's search finds, in dictionary order, and
// passes the answers to a sink.
class TAnswerCollector {
 public:
  TAnswerCollector(TAnswerSink& sink, std::size_t subject,
                   TAnswerOrder order = TAnswerOrder::Dictionary,
                   TAnswerCase letterCase = TAnswerCase::Capitals, TLetterFilter filter = {});

  // Takes `word` as the dictionary holds it, with its entry's flag byte
  // (whose marks carry its class; 0 is class 8), unless the filter refuses
  // it or the sink has stopped.
  void Add(std::string_view word, std::uint8_t flags = 0) {
    if (stopped_ || !filter_.Passes(word)) return;
    // The flag is polled now and then rather than at every word: a word
    // costs far less than an atomic load where most words are answers.
    if ((++added_ & 1023) == 0 && sink_.Cancelled()) {
      stopped_ = true;
      return;
    }
    if (order_ == TAnswerOrder::Dictionary && case_ == TAnswerCase::AsDictionary && !ranked_) {
      Pass(word);
    } else {
      Take(word, flags);
    }
  }
  // With the sink's ranking, the words that hold every letter of `letters`
  // (a at bit 0) come before all others: a Spelling Bee's pangrams.
  void SetFirsts(std::uint32_t letters) { firsts_ = letters; }
  // Passes what Add held back (for an order other than the dictionary's);
  // false when the sink stopped or the search was cancelled.
  bool Finish();
  // Whether the sink stopped or the search was cancelled.
  bool Stopped() const { return stopped_; }

 private:
  // Holds `word` back, or passes it in capitals.
  void Take(std::string_view word, std::uint8_t flags);
  void Pass(std::string_view answer) {
    if (!sink_.Answer(subject_, answer)) stopped_ = true;
  }

  TAnswerSink& sink_;
  std::size_t subject_;
  TAnswerOrder order_;
  TAnswerCase case_;
  TLetterFilter filter_;
  bool stopped_ = false;
  std::size_t added_ = 0;
  std::string answer_;
  std::vector<std::string> held_;
  // With the sink's ranking: each held answer's class, and whether it comes first.
  std::vector<std::uint8_t> classes_;
  std::vector<bool> first_;
  std::uint32_t firsts_ = 0;
  bool ranked_ = false;  // the sink's ranking asks for classes
};

}  // namespace quorvel
