// Feeds arbitrary dictionaries to the anagram, rack and phrase searches.
// Beyond the sanitizers it checks every answer line (its letters, its words
// in the dictionary, its order) and the whole answer: of anagrams and racks
// against a filter over all words, of phrases, on small dictionaries and
// phrases, against a brute force over every multiset of words, and their
// count against CountPhrases. A phrase beyond a to z, or folded, has each
// line checked by its letters and the count against CountPhrases.
//
// Input: a first line of up to four fields separated by spaces, LETTERS,
// PHRASE, a --with word and a digit string of options (--words, then
// --min-length, then a 1 for --distinct); missing ones are taken from the
// dictionary. Then the dictionary, as fuzz_input.h reads it.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/UDict.h"
#include "engine/letters.h"
#include "fuzz/fuzz_input.h"
#include "search/anagram.h"
#include "search/letter_counts.h"
#include "search/phrases.h"
#include "search/rack.h"
#include "search/variant_search.h"
#include "search/word_letters.h"
#include "tests/support/letter_oracles.h"

namespace quorvel {
namespace {

using fuzzing::Check;
using fuzzing::Split;
using testing::TBruteForce;
using testing::TCounts;
using testing::Usable;

// The words whose initials `counts` holds, in dictionary order, wherever a
// dictionary not grouped by initial letter holds them.
std::vector<std::string> WordsOfInitials(TDic& dic, const TCounts& counts) {
  std::vector<std::string> words;
  dic.BeginRangeAnyLength('a', 1, 'z');
  for (std::string word; dic.NextWord(word);) {
    // A word beyond z (of a byte of 0x80 or above) holds no letter given.
    const int initial = LetterNumber(word[0]);
    if (initial >= 0 && counts.count[static_cast<std::size_t>(initial)] > 0) words.push_back(word);
  }
  return words;
}

// Whether the letters, or blanks in a dictionary, go beyond a to z, where the letter
// counts of a to z are no oracle: the searches run for the sanitizers, and
// their answers' order is checked.
// Letters of a to z without a blank make words of a to z alone.
bool BeyondAscii(TDic& dic, const std::string& letters) {
  return !IsAscii(letters) ||
         (letters.find('?') != std::string::npos && dic.Store().HoldsBeyondAscii());
}

void CheckAnagrams(TDic& dic, const std::vector<std::string>& words, const std::string& letters) {
  if (letters.empty() || letters.size() > 255 || FirstNonLetter(letters, true)) return;
  if (BeyondAscii(dic, letters)) {
    FindAnagrams(dic.Store(), letters);
    FindAnagrams(dic.Store(), letters, true);
    return;
  }
  const TCounts given(letters, true);
  std::vector<std::string> expected;
  for (const std::string& word : words) {
    if (!Usable(word) || static_cast<int>(word.size()) != given.Total()) continue;
    if (given.Lacking(TCounts(word, false)) <= given.blanks) expected.push_back(Capitalise(word));
  }
  Check(FindAnagrams(dic.Store(), letters) == expected);
}

void CheckRack(TDic& dic, const std::vector<std::string>& words, const TRackQuery& query) {
  const std::string& letters = query.letters;
  if (letters.empty() || letters.size() > 255 || FirstNonLetter(letters, !query.reuse)) return;
  if (FirstNonLetter(query.required, false)) return;
  if (BeyondAscii(dic, letters + query.required)) {
    // Longest first, by letters.
    const std::vector<std::string> found = FindRackWords(dic.Store(), query);
    for (std::size_t i = 1; i < found.size(); ++i) {
      Check(LetterCount(found[i - 1]) >= LetterCount(found[i]));
    }
    TRackQuery folded = query;
    folded.fold = true;
    FindRackWords(dic.Store(), folded);
    return;
  }
  const TCounts given(letters, true);
  const TCounts required(query.required, false);
  std::vector<std::string> expected;
  for (const std::string& word : query.reuse ? WordsOfInitials(dic, given) : words) {
    if (!Usable(word) || word.size() < query.shortest) continue;
    const TCounts counts(word, false);
    bool made = true;
    if (query.reuse) {
      for (int i = 0; i < 26; ++i) {
        made = made && (counts.count[i] == 0 || given.count[i] > 0) &&
               (required.count[i] == 0 || counts.count[i] > 0);
      }
    } else {
      made = given.Lacking(counts) <= given.blanks;
    }
    if (made) expected.push_back(Capitalise(word));
  }
  std::stable_sort(expected.begin(), expected.end(),
                   [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
  const std::vector<std::string> found = FindRackWords(dic.Store(), query);
  Check(found == expected);
  for (std::size_t i = 1; i < found.size(); ++i) Check(found[i - 1].size() >= found[i].size());
}

// The sorted keys of the letters of `text`, every other character passed
// over, as a phrase is read: of a text that is not UTF-8, a to z alone.
std::vector<TLetterKey> PhraseKeys(std::string_view text, bool fold) {
  const std::string normal = NormalisedWord(text);
  std::vector<TLetterKey> keys;
  if (!IsUtf8(text)) {
    for (const char c : normal) {
      if (IsLetter(c)) keys.push_back(static_cast<TLetterKey>(c));
    }
    std::sort(keys.begin(), keys.end());
    return keys;
  }
  for (std::size_t at = 0; at < normal.size();) {
    const std::size_t length = LetterLength(normal, at);
    const std::string_view letter = std::string_view(normal).substr(at, length);
    // A letter with the marks that follow it, an ASCII letter's too.
    char32_t first;
    DecodeCharacter(letter, 0, first);
    if (first < 0x80 ? IsLetter(static_cast<char>(first)) : IsUnicodeLetter(first)) {
      keys.push_back(LetterKey(letter, fold));
    }
    at += length;
  }
  std::sort(keys.begin(), keys.end());
  return keys;
}

// The first 20,000 lines of the listing of `query`, each checked as it
// comes: in order, of the phrase's letters (`sameLetters`), its words from
// `dictionary` (or `with`) in order and of the lengths allowed; and, when
// the listing ends within them, their number by words as CountPhrases
// gives it. Nothing when the listing is longer.
template <typename TSameLetters>
std::optional<std::vector<std::string>> CheckListing(TDic& dic, const TPhraseQuery& query,
                                                     const std::set<std::string>& dictionary,
                                                     const std::set<std::string>& with,
                                                     TSameLetters sameLetters) {
  std::vector<std::string> found;
  std::vector<TPhraseCount> counted;
  ForEachPhrase(dic.Store(), query, [&](std::string_view line) {
    const std::string text(line);
    Check(found.empty() || found.back() < text);
    Check(sameLetters(text));
    const std::vector<std::string_view> lineWords = Split(line, ' ');
    Check(std::is_sorted(lineWords.begin(), lineWords.end()));
    Check(lineWords.size() <= query.maxWords);
    for (const std::string_view word : lineWords) {
      const std::string w(word);
      Check(dictionary.count(w) == 1 || with.count(w) == 1);
      const std::size_t letters = LetterCount(w);
      Check(with.count(w) == 1 || (letters >= query.shortest && letters <= query.longest));
    }
    if (counted.size() <= lineWords.size()) counted.resize(lineWords.size() + 1);
    ++counted[lineWords.size()];
    found.push_back(text);
    return found.size() < 20000;
  });
  if (found.size() >= 20000) return std::nullopt;
  std::vector<TPhraseCount> counts = CountPhrases(dic.Store(), query);
  counts.resize(std::max(counts.size(), counted.size()));
  counted.resize(counts.size());
  Check(counts == counted);
  return found;
}

// Phrases over letters beyond a to z, or folded, letter by letter.
void CheckPhrasesByLetter(TDic& dic, const TPhraseQuery& query) {
  std::set<std::string> dictionary;
  for (const std::string& word : fuzzing::AllWords(dic)) dictionary.insert(Capitalise(word));
  std::set<std::string> with;
  for (const std::string& word : query.with) with.insert(Capitalise(NormalisedWord(word)));
  const std::vector<TLetterKey> phrase = PhraseKeys(query.phrase, query.fold);
  CheckListing(dic, query, dictionary, with,
               [&](const std::string& text) { return PhraseKeys(text, query.fold) == phrase; });
}

void CheckPhrases(TDic& dic, const TPhraseQuery& query) {
  if (PhraseQueryFault(query)) return;
  if (query.fold || !IsAscii(query.phrase)) {
    CheckPhrasesByLetter(dic, query);
    return;
  }
  TCounts left(query.phrase, false);
  for (const std::string& word : query.with) {
    const TCounts taken(word, false);
    for (int i = 0; i < 26; ++i) left.count[i] -= taken.count[i];
  }
  const std::vector<std::string> words = WordsOfInitials(dic, left);
  std::set<std::string> dictionary;
  for (const std::string& word : words) {
    if (Usable(word)) dictionary.insert(Capitalise(word));
  }
  std::set<std::string> with;
  for (const std::string& word : query.with) with.insert(Capitalise(word));
  const TCounts phrase(query.phrase, false);
  const std::optional<std::vector<std::string>> found =
      CheckListing(dic, query, dictionary, with, [&phrase](const std::string& text) {
        const TCounts letters(text, false);
        for (int i = 0; i < 26; ++i) {
          if (letters.count[i] != phrase.count[i]) return false;
        }
        return true;
      });
  if (found && dictionary.size() <= 400 && phrase.Total() <= 12) {
    if (const auto expected = TBruteForce(words, query).Lines(20000)) Check(*found == *expected);
  }
}

}  // namespace
}  // namespace quorvel

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quorvel;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  TDic dic;
  const std::vector<std::string_view> header = fuzzing::ReadInput(input, dic);
  const std::vector<std::string> words = fuzzing::AllWords(dic);
  if (words.size() > 5000) return 0;

  const auto field = [&](std::size_t i, const std::string& otherwise) {
    return i < header.size() && !header[i].empty() ? std::string(header[i]) : otherwise;
  };
  const std::string first = words.empty() ? "stone" : words.front();
  const std::string last = words.empty() ? "notes" : words.back();
  const std::string letters = field(0, last);
  const std::string options = field(3, "");
  const auto digit = [&](std::size_t i, std::size_t otherwise) -> std::size_t {
    return i < options.size() && options[i] >= '1' && options[i] <= '9'
               ? static_cast<std::size_t>(options[i] - '0')
               : otherwise;
  };

  CheckAnagrams(dic, words, letters);
  std::string blanked = letters;
  for (std::size_t i = 0; i < blanked.size(); i += 3) blanked[i] = '?';
  CheckAnagrams(dic, words, blanked);
  CheckRack(dic, words, {letters, digit(1, 2), false, ""});
  CheckRack(dic, words, {blanked + "?", 1, false, ""});
  CheckRack(dic, words, {letters, digit(1, 1), true, letters.substr(0, 1)});

  TPhraseQuery query;
  query.phrase = field(1, first + " " + last);
  query.maxWords = digit(0, SIZE_MAX);
  query.shortest = digit(1, 1);
  if (header.size() > 2 && !header[2].empty()) query.with.emplace_back(header[2]);
  query.distinct = digit(2, 0) == 1;
  query.longest = digit(4, SIZE_MAX);
  CheckPhrases(dic, query);
  query.with.clear();
  CheckPhrases(dic, query);
  query.distinct = !query.distinct;
  query.maxWords = SIZE_MAX;
  CheckPhrases(dic, query);
  query.fold = true;
  CheckPhrases(dic, query);
  return 0;
}
