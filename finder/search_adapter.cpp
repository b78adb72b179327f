// CheckQuery and RunQuery over the searches of search/: each mode's text
// read as quorvel-cli reads the command's arguments, and the same faults.

#include <algorithm>
#include <vector>

#include "engine/letters.h"
#include "engine/word_store.h"
#include "finder/finder_query.h"
#include "search/anagram.h"
#include "search/letter_counts.h"
#include "search/phrases.h"
#include "search/rack.h"
#include "search/variant_search.h"
#include "search/word_ladder.h"
#include "search/word_pattern.h"

namespace quorvel::finder {
namespace {

// `c` as a fault shows it: itself when printable, else \xHH.
std::string Shown(char c) {
  // A plain char may be negative, which would break the range test and the table index; byte 0xC3
  // shows as \xC3.
  const auto byte = static_cast<unsigned char>(c);
  if (byte >= 0x20 && byte < 0x7F) return std::string(1, c);
  static constexpr char kHex[] = "0123456789ABCDEF";
  return std::string("\\x") + kHex[byte >> 4] + kHex[byte & 15];
}

// A piece of the query text: where it starts, and its bytes.
struct TPiece {
  // Counted in bytes from the start of the text given to Pieces, so a fault can mark this part of
  // the query.
  std::size_t start = 0;
  std::string_view text;
};

// The words of `text` separated by blanks, with where each starts.
std::vector<TPiece> Pieces(std::string_view text) {
  // Runs of blanks give no empty pieces: " ab  c" yields "ab" at 1 and "c" at 5. The pieces are
  // views, so the text must outlive them.
  std::vector<TPiece> pieces;
  std::size_t at = 0;
  while (at < text.size()) {
    if (text[at] == ' ') {
      ++at;
      continue;
    }
    // For the last piece find gives npos, which min turns into the end of the text.
    const std::size_t end = std::min(text.find(' ', at), text.size());
    pieces.push_back({at, text.substr(at, end - at)});
    at = end;
  }
  return pieces;
}

// `start` and `length` count bytes of the whole query text, not of a piece of it.
TQueryFault FaultAt(std::string message, std::size_t start, std::size_t length) {
  return {std::move(message), start, length};
}

// `start` is where `text` begins within the query. Only the surplus is marked: a word starting at
// 4 is marked from 4 + kLongestWord to its end.
std::optional<TQueryFault> LongFault(std::string_view text, std::size_t start = 0) {
  if (FitsLongestWord(text)) return std::nullopt;
  return FaultAt(
      std::to_string(text.size()) + " characters, more than " + std::to_string(kLongestWord),
      start + kLongestWord, text.size() - kLongestWord);
}

// Letters (and '?' where `blanks` allows one) alone, at most kLongestWord.
std::optional<TQueryFault> LettersFault(std::string_view text, bool blanks) {
  // The first bad character is reported, and the length is looked at only once every character has
  // passed.
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (LetterNumber(text[at]) >= 0 || (blanks && text[at] == '?')) continue;
    // Reached only when `blanks` is false, as the line above lets '?' through otherwise.
    if (text[at] == '?') return FaultAt("'?': no blanks here", at, 1);
    return FaultAt("'" + Shown(text[at]) + "' is not a letter" + (blanks ? " or '?'" : ""), at, 1);
  }
  return LongFault(text);
}

// Letters of an option field, which has no part to mark in the query.
std::optional<TQueryFault> OptionLettersFault(const char* field, std::string_view letters) {
  // The fault names the option instead and leaves the position at its defaults, since offsets here
  // would point into the wrong field.
  if (const std::optional<char> bad = FirstNonLetter(letters, false)) {
    return TQueryFault{std::string(field) + ": '" + Shown(*bad) + "' is not a letter"};
  }
  return std::nullopt;
}

std::optional<TQueryFault> PatternQueryFault(std::string_view text) {
  if (const std::optional<TPatternFault> fault = PatternFault(text)) {
    // The fault's text has to be a view into `text` itself, not a copy, for this pointer
    // difference to be its offset in the query.
    const std::size_t start = static_cast<std::size_t>(fault->text.data() - text.data());
    const std::string piece(fault->text);
    switch (fault->kind) {
      case TPatternFault::TKind::Character:
        return FaultAt("'" + Shown(piece[0]) + "' is not a letter, ?, *, @, # or a [set]", start,
                       1);
      case TPatternFault::TKind::SetCharacter:
        return FaultAt("'" + Shown(piece[0]) + "' in a set is not a letter", start, 1);
      case TPatternFault::TKind::OpenSet:
        return FaultAt("the set '" + piece + "' is not closed with ']'", start, piece.size());
      case TPatternFault::TKind::EmptySet:
        return FaultAt("the set '" + piece + "' holds no letter", start, piece.size());
      case TPatternFault::TKind::BackwardRange:
        return FaultAt("the range '" + piece + "' runs backwards", start, piece.size());
      case TPatternFault::TKind::LoneDash:
        return FaultAt("'-' must stand between two letters", start, 1);
    }
  }
  // Length is tested only after the pattern has been found well formed.
  return LongFault(text);
}

// The words of a range as the query text gives them: FIRST[-LAST]
// [MIN[-[MAX]]], such as "q", "a-c", "q 7", "a-c 3-5" or "s 12-".
struct TWordsRangeText {
  // Complete only when `fault` is empty; a fault can leave the range half filled.
  TWordRange range;
  std::optional<TQueryFault> fault;
};

std::optional<unsigned> LengthOf(std::string_view digits) {
  // Three digits at most keep the value below 1000, so it cannot overflow. Leading zeros are
  // accepted: "007" is 7, while "0" is refused further down.
  if (digits.empty() || digits.size() > 3) return std::nullopt;
  unsigned value = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  if (value < 1 || value > kLongestWord) return std::nullopt;
  return value;
}

// Reads the letters first, then the lengths, and returns at the first fault. "a-c 3-5" gives first
// 'a', last 'c', minLength 3 and maxLength 5. The text must hold something besides blanks, or
// at(0) throws; CheckQuery tests for that before calling.
TWordsRangeText ReadWordsRange(std::string_view text) {
  TWordsRangeText result;
  const std::vector<TPiece> pieces = Pieces(text);
  const TPiece letters = pieces.at(0);
  const auto letterAt = [&](std::size_t i) -> std::optional<char> {
    if (i >= letters.text.size() || LetterNumber(letters.text[i]) < 0) return std::nullopt;
    // Rebuilding the letter from its number makes the bounds of the range lower case.
    return static_cast<char>('a' + LetterNumber(letters.text[i]));
  };
  const bool oneLetter = letters.text.size() == 1;
  const bool twoLetters = letters.text.size() == 3 && letters.text[1] == '-';
  if (!letterAt(0) || (!oneLetter && !twoLetters) || (twoLetters && !letterAt(2))) {
    result.fault = FaultAt("give a letter or two such as a-c", letters.start, letters.text.size());
    return result;
  }
  result.range.first = *letterAt(0);
  result.range.last = twoLetters ? *letterAt(2) : result.range.first;
  if (result.range.first > result.range.last) {
    result.fault = FaultAt(std::string("the range runs backwards: ") + result.range.first +
                               " comes after " + result.range.last,
                           letters.start, letters.text.size());
    return result;
  }
  result.range.minLength = 1;
  // Letters alone, as in "q", leave maxLength at its default.
  if (pieces.size() == 1) return result;
  const TPiece lengths = pieces[1];
  const std::size_t dash = lengths.text.find('-');
  // Without a dash `dash` is npos and this takes the whole piece, so "7" gives both min and max 7.
  const std::string_view low = lengths.text.substr(0, dash);
  const std::optional<unsigned> min = LengthOf(low);
  std::optional<unsigned> max = min;
  bool maxFine = true;
  if (dash != std::string_view::npos) {
    const std::string_view high = lengths.text.substr(dash + 1);
    max = high.empty() ? std::optional<unsigned>() : LengthOf(high);
    // An open end and a bad number both leave `max` empty; this flag tells them apart. "12-" is
    // fine, "12-x" is a fault.
    maxFine = high.empty() || max.has_value();
  }
  if (!min || !maxFine) {
    result.fault =
        FaultAt("give lengths from 1 to 255, such as 7 or 3-5", lengths.start, lengths.text.size());
    return result;
  }
  if (max && *min > *max) {
    result.fault = FaultAt("the lengths run backwards: " + std::to_string(*min) + " is more than " +
                               std::to_string(*max),
                           lengths.start, lengths.text.size());
    return result;
  }
  result.range.minLength = *min;
  // An empty `max` here can only mean an open end such as "12-", as bad numbers have returned
  // above.
  result.range.maxLength = max ? std::size_t{*max} : SIZE_MAX;
  if (pieces.size() > 2) {
    // Marks everything from the third piece to the end of the text: in "q 7 x y" that is offset 4,
    // length 3.
    result.fault =
        FaultAt("give letters and lengths alone", pieces[2].start, text.size() - pieces[2].start);
  }
  return result;
}

// The phrase query of the phrases mode.
TPhraseQuery PhraseQueryOf(const TFinderQuery& query) {
  // CheckQuery and RunQuery both build the phrase query here, so the one that is checked is the
  // one that runs.
  TPhraseQuery phrase;
  phrase.phrase = query.text;
  // Zero words means no choice was made and keeps the default of TPhraseQuery.
  if (query.options.phraseWords > 0) phrase.maxWords = query.options.phraseWords;
  phrase.shortest = std::max(1u, query.options.phraseShortest);
  for (const TPiece& piece : Pieces(query.options.phraseWith)) phrase.with.emplace_back(piece.text);
  phrase.distinct = query.options.distinct;
  return phrase;
}

// The lines are all found before the first is added, so a refusal by the sink cuts short only the
// handing over, not the search.
bool AddAll(TAnswerSink& sink, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    if (!sink.Add(line, false)) return false;
  }
  return true;
}

}  // namespace

std::optional<TQueryFault> CheckQuery(const TFinderQuery& query) {
  const std::string_view text = query.text;
  // An empty field is no fault, whatever the options hold.
  if (text.empty()) return std::nullopt;
  switch (query.mode) {
    case TFinderMode::Variants:
      return LongFault(text);
    case TFinderMode::Pattern:
      // Faults in the options come before those of the pattern, so a bad option is shown even
      // while the pattern is also wrong.
      if (auto fault = OptionLettersFault("Must hold", query.options.with)) return fault;
      if (auto fault = OptionLettersFault("Must not hold", query.options.without)) return fault;
      return PatternQueryFault(text);
    case TFinderMode::Anagram:
    case TFinderMode::Rack:
      return LettersFault(text, true);
    case TFinderMode::SpellingBee:
      return LettersFault(text, false);
    case TFinderMode::Phrases: {
      if (std::none_of(text.begin(), text.end(), [](char c) { return LetterNumber(c) >= 0; })) {
        return TQueryFault{"the phrase has no letter"};
      }
      if (auto error = PhraseQueryError(PhraseQueryOf(query))) return TQueryFault{*error};
      return std::nullopt;
    }
    case TFinderMode::Ladder: {
      const std::vector<TPiece> pieces = Pieces(text);
      if (pieces.empty()) return std::nullopt;
      if (pieces.size() == 1) {
        // A mark of no length just after FROM, where the typing should go on: "cat" and "cat "
        // both give offset 3.
        return FaultAt("type TO after a space", pieces[0].start + pieces[0].text.size(), 0);
      }
      if (pieces.size() > 2) {
        return FaultAt("a ladder takes FROM and TO alone", pieces[2].start,
                       text.size() - pieces[2].start);
      }
      for (const TPiece& piece : pieces) {
        // Passing the piece's own start puts the mark on the right word when TO is the long one.
        if (auto fault = LongFault(piece.text, piece.start)) return fault;
      }
      if (pieces[0].text.size() != pieces[1].text.size()) {
        // The mark goes on TO: "cat horse" reports 3 and 5 and marks offset 4, length 5.
        return FaultAt("FROM and TO differ in length (" + std::to_string(pieces[0].text.size()) +
                           " and " + std::to_string(pieces[1].text.size()) + ")",
                       pieces[1].start, pieces[1].text.size());
      }
      return std::nullopt;
    }
    case TFinderMode::Words:
      // Text of blanks alone counts as empty, and ReadWordsRange could not take it.
      if (Pieces(text).empty()) return std::nullopt;
      return ReadWordsRange(text).fault;
  }
  return std::nullopt;
}

// Expects a query in which CheckQuery found no fault: ladder and words take their pieces with
// at(), which throws when one is missing. Answers go to the sink line by line; the returned text
// is a note about the whole result, which the search runner passes on with the end of the search.
std::optional<std::string> RunQuery(const TWordStore& store, const TFinderQuery& query,
                                    TAnswerSink& sink) {
  const std::string& text = query.text;
  switch (query.mode) {
    case TFinderMode::Variants:
      AddAll(sink, FindOneLetterVariants(store, text));
      break;
    case TFinderMode::Pattern:
      AddAll(sink, FindPatternMatches(store, {text, query.options.with, query.options.without}));
      break;
    case TFinderMode::Anagram:
      AddAll(sink, FindAnagrams(store, text));
      break;
    case TFinderMode::Rack: {
      TRackQuery rack;
      rack.letters = text;
      // A shortest length of 0 is raised to 1.
      rack.shortest = std::max(1u, query.options.rackShortest);
      AddAll(sink, FindRackWords(store, rack));
      break;
    }
    case TFinderMode::SpellingBee: {
      TRackQuery bee;
      bee.letters = text;
      bee.shortest = std::max(1u, query.options.beeShortest);
      bee.reuse = true;
      // The first letter typed is the required one, so the order of the letters matters in this
      // mode.
      bee.required = text.substr(0, 1);
      const std::uint32_t all = LetterMaskOf(text).value_or(0);
      for (const std::string& word : FindRackWords(store, bee)) {
        // A word is marked when its set of letters equals the whole set given: for "act", both
        // "cat" and "tact" are marked, but "at" is not.
        if (!sink.Add(word, LetterMaskOf(word) == all)) break;
      }
      break;
    }
    case TFinderMode::Phrases: {
      const TPhraseQuery phrase = PhraseQueryOf(query);
      if (query.options.counts) {
        const std::vector<TPhraseCount> counts = CountPhrases(store, phrase);
        TPhraseCount total = 0;
        // The index is the number of words in the phrase, so entry 0 is passed over.
        for (std::size_t k = 1; k < counts.size(); ++k) {
          if (counts[k] == 0) continue;
          const std::string line =
              std::to_string(k) + (k == 1 ? " word: " : " words: ") + CountText(counts[k]);
          if (!sink.Add(line, false)) return std::nullopt;
          // A sum that wraps round comes out smaller than `total`, which is then held at the
          // largest value; adding further counts leaves it there.
          total = total + counts[k] < total ? ~TPhraseCount{0} : total + counts[k];
        }
        sink.Add("total: " + CountText(total), false);
        std::string grouped = CountText(total);
        // Commas go in from the right, so the positions still to come do not shift: "1234567"
        // becomes "1234,567", then "1,234,567".
        for (std::size_t at = grouped.size(); at > 3; at -= 3) grouped.insert(at - 3, 1, ',');
        return grouped + (total == 1 ? " phrase" : " phrases") + " in all";
      }
      ForEachPhrase(store, phrase,
                    [&sink](std::string_view line) { return sink.Add(line, false); });
      break;
    }
    case TFinderMode::Ladder: {
      const std::vector<TPiece> pieces = Pieces(text);
      const std::string from(pieces.at(0).text);
      const std::string to(pieces.at(1).text);
      const std::vector<std::string> ladder = FindWordLadder(store, from, to);
      // Finding no ladder is reported as the note, with no line added to the list.
      if (ladder.empty()) return "no ladder from " + from + " to " + to;
      AddAll(sink, ladder);
      break;
    }
    case TFinderMode::Words: {
      // The callback returns nothing and so cannot end the scan; once the sink refuses a word,
      // this flag keeps the remaining ones from being offered.
      bool open = true;
      store.Scan(ReadWordsRange(text).range, [&](std::string_view word) {
        if (open) open = sink.Add(word, false);
      });
      break;
    }
  }
  return std::nullopt;
}

}  // namespace quorvel::finder
