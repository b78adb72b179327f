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

}  // namespace quorvel::testing
