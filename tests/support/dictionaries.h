// Dictionaries made in memory for the tests, the benchmarks and the
// fuzzers: words packed as the loader packs them, raw entries as a packed
// file made elsewhere may hold them, and readers of what a dictionary holds.
// Needs no test framework.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "dictionary/UDict.h"
#include "tests/support/word_list.h"

namespace quorvel::testing {

// Appends `words` (in dictionary order) to dic.Entries, each packed against
// the word before it as the loader packs them, starting from the empty word.
inline void PackWords(TDic& dic, const std::vector<std::string>& words,
                      bool markEveryTenth = false) {
  std::string previous;
  std::size_t i = 0;
  for (const std::string& word : words) {
    dic.Entries.Add(EncodeEntry(previous, word, markEveryTenth && i++ % 10 == 0, false, false));
    previous = word;
  }
}

// Appends entries byte for byte, as a packed file made elsewhere may hold them.
inline void AddRaw(TDic& dic, std::initializer_list<std::string> entries) {
  for (const std::string& entry : entries) dic.Entries.Add(entry);
}

// Every entry of `dic` unpacked in sequence with DecodeEntry.
inline std::vector<std::string> DecodeAll(const TDic& dic) {
  std::vector<std::string> words;
  std::string previous;
  for (std::size_t i = 0; i < dic.Entries.size(); ++i) {
    previous = DecodeEntry(previous, dic.Entries[i]).word;
    words.push_back(previous);
  }
  return words;
}

// Every word NextWord returns for one range.
inline std::vector<std::string> RangeWords(TDic& dic, char first, std::uint8_t minLength, char last,
                                           std::uint8_t maxLength) {
  dic.BeginRange(first, minLength, last, maxLength);
  std::vector<std::string> words;
  std::string word;
  while (dic.NextWord(word)) words.push_back(word);
  return words;
}

}  // namespace quorvel::testing
