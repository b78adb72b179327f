// The words of a plain word list as a plain text load takes them: lowercased
// runs of a to z, sorted, without repeats. Written independently of the
// loader, so tests can use it as an oracle and benchmarks as their input.
// Needs no test framework.
#pragma once

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// The build sets QUORVEL_WORD_LIST to the list Full.Dic is made from.
#ifndef QUORVEL_WORD_LIST
#define QUORVEL_WORD_LIST "/usr/share/dict/american-english-huge"
#endif

namespace quorvel::testing {

// Empty when the file cannot be read.
inline std::vector<std::string> ReadWordList(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string text(std::istreambuf_iterator<char>(in), {});
  std::vector<std::string> found;
  std::string word;
  for (char c : text + '\n') {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c | 0x20);
    if (c >= 'a' && c <= 'z') {
      word.push_back(c);
    } else if (!word.empty()) {
      found.push_back(word);
      word.clear();
    }
  }
  std::sort(found.begin(), found.end());
  found.erase(std::unique(found.begin(), found.end()), found.end());
  return found;
}

// The words of the build's word list (QUORVEL_WORD_LIST), read once.
inline const std::vector<std::string>& RealWords() {
  static const std::vector<std::string> words = ReadWordList(QUORVEL_WORD_LIST);
  return words;
}

}  // namespace quorvel::testing
