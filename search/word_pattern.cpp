#include "search/word_pattern.h"

#include <algorithm>

#include "engine/word_store.h"
#include "search/answer_collector.h"
#include "search/letter_counts.h"
#include "search/query_checks.h"
#include "search/variant_search.h"
#include "search/word_letters.h"

namespace quorvel {
namespace {

// Whether text[at] begins a letter of UTF-8 beyond a to z.
bool IsLetterBeyondAscii(std::string_view text, std::size_t at) {
  char32_t c;
  return DecodeCharacter(text, at, c) > 1 && IsUnicodeLetter(c);
}

constexpr std::uint32_t kVowels = (1u << LetterNumber('a')) | (1u << LetterNumber('e')) |
                                  (1u << LetterNumber('i')) | (1u << LetterNumber('o')) |
                                  (1u << LetterNumber('u'));

// One position of a pattern: its letters, and where the next one begins.
struct TPosition {
  std::uint32_t letters = 0;
  std::size_t end = 0;
};

// Reads the set that begins with the '[' at `at`: its letters and its end,
// or its fault.
std::optional<TPatternFault> ReadSet(std::string_view pattern, std::size_t at, TPosition& set) {
  const std::size_t close = pattern.find(']', at + 1);
  if (close == std::string_view::npos) {
    return TPatternFault{TPatternFault::TKind::OpenSet, pattern.substr(at)};
  }
  const std::string_view whole = pattern.substr(at, close + 1 - at);
  std::string_view inside = pattern.substr(at + 1, close - at - 1);
  const bool negated = !inside.empty() && inside.front() == '^';
  if (negated) inside.remove_prefix(1);
  if (inside.empty()) return TPatternFault{TPatternFault::TKind::EmptySet, whole};
  std::uint32_t letters = 0;
  bool beyondAscii = false;
  for (std::size_t i = 0; i < inside.size(); ++i) {
    const int letter = LetterNumber(inside[i]);
    if (inside[i] == '-') return TPatternFault{TPatternFault::TKind::LoneDash, inside.substr(i, 1)};
    if (letter < 0 && IsLetterBeyondAscii(inside, i)) {
      // A letter of UTF-8: listed, never the end of a range, which runs
      // between a and z alone.
      const std::size_t length = LetterLength(inside, i);
      if (i + length < inside.size() && inside[i + length] == '-') {
        return TPatternFault{TPatternFault::TKind::SetCharacter, inside.substr(i, length)};
      }
      beyondAscii = true;
      i += length - 1;
      continue;
    }
    if (letter < 0) return TPatternFault{TPatternFault::TKind::SetCharacter, inside.substr(i, 1)};
    if (i + 2 < inside.size() && inside[i + 1] == '-') {
      const int last = LetterNumber(inside[i + 2]);
      if (last < 0) {
        const std::size_t length =
            IsLetterBeyondAscii(inside, i + 2) ? LetterLength(inside, i + 2) : 1;
        return TPatternFault{TPatternFault::TKind::SetCharacter, inside.substr(i + 2, length)};
      }
      if (last < letter) {
        return TPatternFault{TPatternFault::TKind::BackwardRange, inside.substr(i, 3)};
      }
      for (int l = letter; l <= last; ++l) letters |= 1u << l;
      i += 2;
    } else {
      letters |= 1u << letter;
    }
  }
  if (negated) letters = ~letters & kEveryLetter;
  if (letters == 0 && !beyondAscii) {
    return TPatternFault{TPatternFault::TKind::EmptySet, whole};
  }
  set = {letters, close + 1};
  return std::nullopt;
}

// Reads the position that begins at `at` (which is no '*').
std::optional<TPatternFault> ReadPosition(std::string_view pattern, std::size_t at,
                                          TPosition& position) {
  const char c = pattern[at];
  if (c == '[') return ReadSet(pattern, at, position);
  const int letter = LetterNumber(c);
  if (letter >= 0) {
    position = {1u << letter, at + 1};
  } else if (c == '?') {
    position = {kEveryLetter, at + 1};
  } else if (c == '@') {
    position = {kVowels, at + 1};
  } else if (c == '#') {
    position = {kEveryLetter & ~kVowels, at + 1};
  } else if (IsLetterBeyondAscii(pattern, at)) {
    position = {0, at + LetterLength(pattern, at)};
  } else {
    return TPatternFault{TPatternFault::TKind::Character, pattern.substr(at, 1)};
  }
  return std::nullopt;
}

}  // namespace

// Gives the leftmost fault. A star cannot be at fault, and an empty pattern has none.
std::optional<TPatternFault> PatternFault(std::string_view pattern) {
  TPosition position;
  for (std::size_t at = 0; at < pattern.size(); at = position.end) {
    if (pattern[at] == '*') {
      position.end = at + 1;
    } else if (std::optional<TPatternFault> fault = ReadPosition(pattern, at, position)) {
      return fault;
    }
  }
  return std::nullopt;
}

// The pattern must be one in which PatternFault finds nothing. The fault is not looked at here,
// and a position left unread would not move the walk on.
TWordPattern::TWordPattern(std::string_view pattern) {
  // The parts as the stars cut them; the first is the head and, when there
  // is a star, the last is the tail.
  std::vector<TPart> parts(1);
  TPosition position;
  for (std::size_t at = 0; at < pattern.size(); at = position.end) {
    if (pattern[at] == '*') {
      hasStar_ = true;
      position.end = at + 1;
      // A star opens a new part even when nothing follows it: "a*b**c" gives a, b, an empty part
      // and c, and "a*" an empty tail.
      parts.emplace_back();
    } else {
      ReadPosition(pattern, at, position);
      parts.back().push_back(position.letters);
      ++shortest_;
    }
  }
  head_ = parts.front();
  // Without a star the only part is the head, and it must not be taken for the tail too.
  if (!hasStar_) return;
  tail_ = parts.back();
  for (std::size_t i = 1; i + 1 < parts.size(); ++i) {
    // Empty parts come from neighbouring stars and ask nothing of a word.
    if (!parts[i].empty()) middles_.push_back(parts[i]);
  }
}

std::uint32_t TWordPattern::Initials() const {
  return head_.empty() ? kEveryLetter : head_.front();
}

// Does not check the word's length: the caller must see that the part fits at `at`.
bool TWordPattern::PartMatchesAt(const TPart& part, std::string_view word, std::size_t at) {
  for (std::size_t k = 0; k < part.size(); ++k) {
    const int letter = LetterNumber(word[at + k]);
    if (letter < 0 || ((part[k] >> letter) & 1) == 0) return false;
  }
  return true;
}

bool TWordPattern::Matches(std::string_view word) const {
  if (!hasStar_) return word.size() == head_.size() && PartMatchesAt(head_, word, 0);
  // Keeps the subtraction below from wrapping, and the head and tail from sharing letters: "ab*ba"
  // needs 4, so "aba" fails though both its ends fit.
  if (word.size() < shortest_) return false;
  const std::size_t end = word.size() - tail_.size();
  if (!PartMatchesAt(head_, word, 0) || !PartMatchesAt(tail_, word, end)) return false;
  // Between the ends each middle part is taken where it first fits: a later
  // place would only leave less room for the parts after it. A star matches
  // letters alone, so every byte it covers must be one.
  std::size_t from = head_.size();
  for (const TPart& part : middles_) {
    // For "*na*s" and "bananas" the tail begins at 6; "na" fails at 0 and 1, fits at 2, and the
    // search goes on from 4.
    while (from + part.size() <= end && !PartMatchesAt(part, word, from)) {
      if (LetterNumber(word[from]) < 0) return false;
      ++from;
    }
    // The loop above also ends when no room is left, which is no match.
    if (from + part.size() > end) return false;
    from += part.size();
  }
  for (; from < end; ++from) {
    if (LetterNumber(word[from]) < 0) return false;
  }
  return true;
}

namespace {

// One position of a pattern over letters of any alphabet: a set of letter
// keys (a to z as a mask, others listed), perhaps negated, or any letter,
// a vowel or a consonant by the base letter.
struct TLetterPosition {
  enum class TKind { Set, Any, Vowel, Consonant } kind = TKind::Set;
  std::uint32_t ascii = 0;         // a to z, a at bit 0
  std::vector<TLetterKey> others;  // sorted
  bool negated = false;

  bool Takes(TLetterKey key, std::string_view letter) const {
    switch (kind) {
      case TKind::Any:
        return true;
      case TKind::Vowel:
        return key < 0x80 ? ((kVowels >> (key - 'a')) & 1) != 0 : HasVowelBase(letter);
      case TKind::Consonant:
        return key < 0x80 ? ((kVowels >> (key - 'a')) & 1) == 0 : !HasVowelBase(letter);
      case TKind::Set:
        break;
    }
    const bool in = key < 0x80 ? ((ascii >> (key - 'a')) & 1) != 0
                               : std::binary_search(others.begin(), others.end(), key);
    return in != negated;
  }
};
using TLetterPart = std::vector<TLetterPosition>;

// Adds the letter `letter` to `position`'s set.
void AddLetter(TLetterPosition& position, std::string_view letter, bool fold) {
  const TLetterKey key = LetterKey(letter, fold);
  if (key < 0x80) {
    position.ascii |= 1u << (key - 'a');
  } else {
    position.others.push_back(key);
  }
}

// A pattern without faults, read as letters: positions at '?', '@', '#',
// a letter or a set; parts cut at the '*'s.
std::vector<TLetterPart> LetterParts(std::string_view pattern, bool fold) {
  std::vector<TLetterPart> parts(1);
  for (std::size_t at = 0; at < pattern.size();) {
    const char c = pattern[at];
    TLetterPosition position;
    if (c == '*') {
      parts.emplace_back();
      ++at;
      continue;
    }
    if (c == '?' || c == '@' || c == '#') {
      position.kind = c == '?'   ? TLetterPosition::TKind::Any
                      : c == '@' ? TLetterPosition::TKind::Vowel
                                 : TLetterPosition::TKind::Consonant;
      ++at;
    } else if (c == '[') {
      const std::size_t close = pattern.find(']', at + 1);
      std::string_view inside = pattern.substr(at + 1, close - at - 1);
      at = close + 1;
      position.negated = !inside.empty() && inside.front() == '^';
      if (position.negated) inside.remove_prefix(1);
      for (std::size_t i = 0; i < inside.size();) {
        if (i + 2 < inside.size() && inside[i + 1] == '-' && LetterNumber(inside[i]) >= 0) {
          const int first = LetterNumber(inside[i]), last = LetterNumber(inside[i + 2]);
          for (int l = first; l <= last; ++l) position.ascii |= 1u << l;
          i += 3;
          continue;
        }
        const std::size_t length = LetterLength(inside, i);
        AddLetter(position, inside.substr(i, length), fold);
        i += length;
      }
    } else {
      const std::size_t length = LetterLength(pattern, at);
      AddLetter(position, pattern.substr(at, length), fold);
      at += length;
    }
    std::sort(position.others.begin(), position.others.end());
    parts.back().push_back(std::move(position));
  }
  return parts;
}

// A pattern matched letter by letter, as TWordPattern matches bytes.
class TLetterPattern {
 public:
  TLetterPattern(std::string_view pattern, bool fold) : fold_(fold) {
    std::vector<TLetterPart> parts = LetterParts(pattern, fold);
    hasStar_ = parts.size() > 1;
    for (const TLetterPart& part : parts) shortest_ += part.size();
    head_ = parts.front();
    if (!hasStar_) return;
    tail_ = parts.back();
    for (std::size_t i = 1; i + 1 < parts.size(); ++i) {
      if (!parts[i].empty()) middles_.push_back(parts[i]);
    }
  }

  std::size_t ShortestWord() const { return shortest_; }
  bool AnyLength() const { return hasStar_; }
  // Whether a word may begin beyond a to z, and which of a to z it may
  // begin with.
  std::uint32_t Initials() const {
    if (head_.empty()) return kEveryInitial;
    const TLetterPosition& first = head_.front();
    if (first.kind != TLetterPosition::TKind::Set || first.negated || fold_) return kEveryInitial;
    return first.ascii | (first.others.empty() ? 0 : kInitialsBeyondZ);
  }

  // Whether the word cut into `letters` matches.
  bool Matches(std::string_view word, const TWordLetters& letters) const {
    const std::size_t n = letters.size;
    if (!hasStar_) return n == head_.size() && PartMatchesAt(head_, word, letters, 0);
    if (n < shortest_) return false;
    const std::size_t end = n - tail_.size();
    if (!PartMatchesAt(head_, word, letters, 0) || !PartMatchesAt(tail_, word, letters, end)) {
      return false;
    }
    std::size_t from = head_.size();
    for (const TLetterPart& part : middles_) {
      while (from + part.size() <= end && !PartMatchesAt(part, word, letters, from)) ++from;
      if (from + part.size() > end) return false;
      from += part.size();
    }
    return true;
  }

 private:
  static bool PartMatchesAt(const TLetterPart& part, std::string_view word,
                            const TWordLetters& letters, std::size_t at) {
    for (std::size_t k = 0; k < part.size(); ++k) {
      if (!part[k].Takes(letters.keys[at + k], letters.Letter(word, at + k))) return false;
    }
    return true;
  }

  bool fold_;
  bool hasStar_ = false;
  std::size_t shortest_ = 0;
  TLetterPart head_;
  std::vector<TLetterPart> middles_;
  TLetterPart tail_;
};

void CollectLetterPatternMatches(const TWordStore& store, std::string_view text, bool fold,
                                 TAnswerCollector& collect) {
  const TLetterPattern pattern(text, fold);
  const std::size_t longest =
      pattern.AnyLength() ? SIZE_MAX : MostBytesOfLetters(pattern.ShortestWord());
  // Without a '*', a word of more letters is turned away as soon as it has
  // more.
  const std::size_t most = pattern.AnyLength() ? kLongestWord : pattern.ShortestWord();
  TWordLetters letters;
  // A word of ASCII alone has as many letters as bytes.
  store.Scan({'a', 'z', pattern.ShortestWord(), longest, pattern.Initials(), most},
             [&](std::string_view word) {
               if (CutIntoLetters(word, fold, most, letters) && pattern.Matches(word, letters)) {
                 collect.Add(word);
               }
             });
}

// The words of the pattern `text`: byte by byte for a pattern of a to z
// over a dictionary of a to z, otherwise letter by letter.
// A pattern of a to z that names its initials reads their blocks alone: a
// word of ASCII there is matched byte by byte, any other letter by letter,
// which spares a dictionary of a to z the question of the whole store.
void CollectPatternMatches(const TWordStore& store, std::string_view text, bool fold,
                           TAnswerCollector& collect) {
  if (fold || !IsAscii(text)) {
    CollectLetterPatternMatches(store, text, fold, collect);
    return;
  }
  const TWordPattern pattern(text);
  // A first letter or set of a to z: no word beyond z can match.
  const bool namedInitials =
      !text.empty() && (LetterNumber(text[0]) >= 0 || (text[0] == '[' && text.substr(1, 1) != "^"));
  if (namedInitials) {
    const TLetterPattern letters(text, false);
    const std::size_t most = pattern.AnyLength() ? kLongestWord : pattern.ShortestWord();
    const std::size_t longest =
        pattern.AnyLength() ? SIZE_MAX : MostBytesOfLetters(pattern.ShortestWord());
    TWordLetters cut;
    // A word of ASCII alone has as many letters as bytes.
    store.Scan({'a', 'z', pattern.ShortestWord(), longest, pattern.Initials(), most},
               [&](std::string_view word) {
                 const bool ascii = std::none_of(word.begin(), word.end(), [](char c) {
                   return static_cast<unsigned char>(c) >= 0x80;
                 });
                 if (ascii ? pattern.Matches(word)
                           : CutIntoLetters(word, false, most, cut) && letters.Matches(word, cut)) {
                   collect.Add(word);
                 }
               });
    return;
  }
  if (store.HoldsBeyondAscii()) {
    CollectLetterPatternMatches(store, text, fold, collect);
    return;
  }
  const std::size_t longest = pattern.AnyLength() ? SIZE_MAX : pattern.ShortestWord();
  store.Scan({'a', 'z', pattern.ShortestWord(), longest, pattern.Initials()},
             [&](std::string_view word, std::uint8_t flags) {
               if (pattern.Matches(word)) collect.Add(word, flags);
             });
}

TLetterFilter FilterOf(std::string_view with, std::string_view without, bool fold) {
  return LetterFilterOf(with, without, fold);
}

// The query fault of a fault of value `value` of the patterns.
TQueryFault QueryFaultOf(const TPatternFault& fault, std::string_view pattern, std::size_t value) {
  using TKind = TQueryFault::TKind;
  TQueryFault query{.field = "pattern", .value = value};
  switch (fault.kind) {
    case TPatternFault::TKind::Character:
      query.kind = TKind::PatternCharacter;
      break;
    case TPatternFault::TKind::SetCharacter:
      query.kind = TKind::SetCharacter;
      break;
    case TPatternFault::TKind::OpenSet:
      query.kind = TKind::OpenSet;
      break;
    case TPatternFault::TKind::EmptySet:
      query.kind = TKind::EmptySet;
      break;
    case TPatternFault::TKind::BackwardRange:
      query.kind = TKind::BackwardRange;
      break;
    case TPatternFault::TKind::LoneDash:
      query.kind = TKind::LoneDash;
      break;
  }
  query.at = static_cast<std::size_t>(fault.text.data() - pattern.data());
  query.piece = std::string(fault.text);
  return query;
}

// A letter both --with and --without name: no word can hold and lack it.
std::optional<TQueryFault> ContradictionFault(const std::string& with, const std::string& without) {
  for (std::size_t i = 0; i < with.size(); ++i) {
    const int letter = LetterNumber(with[i]);
    for (const char c : without) {
      if (LetterNumber(c) != letter) continue;
      TQueryFault fault{.kind = TQueryFault::TKind::Contradiction, .field = "with"};
      fault.at = i;
      fault.piece = std::string(1, LowercaseOf(with[i]));
      fault.other = "without";
      return fault;
    }
  }
  return std::nullopt;
}

}  // namespace

std::vector<std::string> FindPatternMatches(const TWordStore& store, const TMatchQuery& query) {
  TAnswers answers;
  TAnswerCollector collect(answers, 0, TAnswerOrder::Dictionary, TAnswerCase::Capitals,
                           FilterOf(query.with, query.without, query.fold));
  CollectPatternMatches(store, query.pattern, query.fold, collect);
  collect.Finish();
  return answers.bySubject.empty() ? std::vector<std::string>() : answers.bySubject.front();
}

std::optional<TQueryFault> CheckMatchQuery(const TQuery& query) {
  const std::string& with = query["with"].Text();
  const std::string& without = query["without"].Text();
  for (const auto& [field, letters] : {std::pair{"with", &with}, std::pair{"without", &without}}) {
    if (const std::optional<char> bad = FirstNonLetter(*letters, false)) {
      TQueryFault fault{.kind = TQueryFault::TKind::NotLetter, .field = field};
      fault.at = letters->find(*bad);
      fault.piece = std::string(1, *bad);
      return fault;
    }
  }
  if (auto fault = ContradictionFault(with, without)) return fault;
  const std::vector<std::string>& patterns = query.Subjects();
  for (std::size_t i = 0; i < patterns.size(); ++i) {
    if (patterns[i].empty()) {
      return TQueryFault{.kind = TQueryFault::TKind::Empty, .field = "pattern", .value = i};
    }
    if (const auto fault = PatternFault(patterns[i])) return QueryFaultOf(*fault, patterns[i], i);
    if (auto fault = LongFault("pattern", i, patterns[i])) return fault;
  }
  return std::nullopt;
}

std::optional<TQueryFault> RunMatchQuery(const TWordStore& store, const TQuery& query,
                                         TAnswerSink& sink) {
  const bool fold = query["fold"].flag;
  const TLetterFilter filter = FilterOf(query["with"].Text(), query["without"].Text(), fold);
  const std::vector<std::string>& patterns = query.Subjects();
  for (std::size_t i = 0; i < patterns.size() && !sink.Cancelled(); ++i) {
    TAnswerCollector collect(sink, i, TAnswerOrder::Dictionary, TAnswerCase::Capitals, filter);
    CollectPatternMatches(store, patterns[i], fold, collect);
    if (!collect.Finish()) break;
  }
  return std::nullopt;
}

}  // namespace quorvel
