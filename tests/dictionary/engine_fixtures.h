// Small helpers for the engine tests: dictionaries packed from word lists or
// made of raw entries, and the real word list the oracle tests use.
#pragma once

#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dictionary/UDict.h"
#include "tests/support/test_backend.h"
#include "tests/support/word_list.h"

namespace quorvel::testing {

// Packs `words` (in dictionary order) into dic.Entries the way the loader does.
inline void PackWords(TDic& dic, const std::vector<std::string>& words) {
  std::string previous;
  for (const std::string& word : words) {
    dic.Entries.Add(EncodeEntry(previous, word, false, false, false));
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

#ifndef QUORVEL_WORD_LIST
#define QUORVEL_WORD_LIST "/usr/share/dict/american-english-huge"
#endif

// The words of the system's word list as a plain text load takes them:
// lowercased runs of a to z, sorted, without repeats. Empty when unreadable.
inline const std::vector<std::string>& RealWords() {
  static const std::vector<std::string> words = ReadWordList(QUORVEL_WORD_LIST);
  return words;
}

}  // namespace quorvel::testing
