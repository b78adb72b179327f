// Oracles for the letter tools, written apart from the searches' own
// helpers, so that the tests and the fuzzer can check them against plain
// computations: letter counts, and every anagram phrase by trying each
// multiset of words. Needs no test framework.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "search/phrases.h"

namespace quorvel::testing {

// `word` with a to z turned into A to Z.
inline std::string CapitalsOf(std::string word) {
  for (char& c : word) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 0x20);
  }
  return word;
}

// Letter counts taken here, apart from the searches' own helper: 26 ints,
// negative where a word takes more than there is.
struct TCounts {
  int count[26] = {};
  int blanks = 0;
  bool letters = true;  // every byte a letter a to z of either case (or '?' when counted so)

  TCounts(std::string_view text, bool blanksToo) {
    for (const char c : text) {
      const char lower = static_cast<char>(c | 0x20);
      if (lower >= 'a' && lower <= 'z') {
        ++count[lower - 'a'];
      } else if (blanksToo && c == '?') {
        ++blanks;
      } else {
        letters = false;
      }
    }
  }
  int Total() const {
    int total = blanks;
    for (const int c : count) total += c;
    return total;
  }
  // How many letters of `word` these lack.
  int Lacking(const TCounts& word) const {
    int lacking = 0;
    for (int i = 0; i < 26; ++i) lacking += std::max(0, word.count[i] - count[i]);
    return lacking;
  }
};

inline bool Usable(const std::string& word) {
  return !word.empty() && TCounts(word, false).letters;
}

// Every line of a phrase query by trying each multiset of the distinct
// capitals of the usable words of the lengths allowed, in capitals, sorted.
class TBruteForce {
 public:
  TBruteForce(const std::vector<std::string>& words, const TPhraseQuery& query)
      : query_(query), left_(query.phrase, false) {
    for (const std::string& word : words) {
      if (Usable(word) && word.size() >= query.shortest && word.size() <= query.longest) {
        words_.push_back(CapitalsOf(word));
      }
    }
    std::sort(words_.begin(), words_.end());
    words_.erase(std::unique(words_.begin(), words_.end()), words_.end());
    for (const std::string& word : query.with) {
      with_.push_back(CapitalsOf(word));
      Take(with_.back(), -1);
    }
  }

  // The lines, or nothing past `limit` of them.
  std::optional<std::vector<std::string>> Lines(std::size_t limit = SIZE_MAX) {
    limit_ = limit;
    std::vector<std::string> chosen;
    if (Fits()) Try(0, chosen);
    if (lines_.size() > limit_) return std::nullopt;
    std::sort(lines_.begin(), lines_.end());
    return lines_;
  }

 private:
  void Take(const std::string& word, int sign) {
    for (const char c : word) left_.count[c - 'A'] += sign;
  }
  bool Fits() const {
    return std::all_of(std::begin(left_.count), std::end(left_.count),
                       [](int c) { return c >= 0; });
  }
  void Try(std::size_t from, std::vector<std::string>& chosen) {
    if (lines_.size() > limit_) return;
    if (left_.Total() == 0) {
      std::vector<std::string> line = chosen;
      line.insert(line.end(), with_.begin(), with_.end());
      if (line.empty() || line.size() > query_.maxWords) return;
      std::sort(line.begin(), line.end());
      if (query_.distinct && std::adjacent_find(line.begin(), line.end()) != line.end()) return;
      std::string text;
      for (const std::string& word : line) text += (text.empty() ? "" : " ") + word;
      lines_.push_back(text);
      return;
    }
    if (chosen.size() + with_.size() >= query_.maxWords) return;
    for (std::size_t i = from; i < words_.size(); ++i) {
      Take(words_[i], -1);
      if (Fits()) {
        chosen.push_back(words_[i]);
        Try(i, chosen);
        chosen.pop_back();
      }
      Take(words_[i], +1);
    }
  }

  const TPhraseQuery& query_;
  std::vector<std::string> words_;
  std::vector<std::string> with_;
  TCounts left_;
  std::vector<std::string> lines_;
  std::size_t limit_ = SIZE_MAX;
};

}  // namespace quorvel::testing
