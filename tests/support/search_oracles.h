// Oracles for the ladder and the pattern search, written apart from the
// searches' own code so that the tests and the fuzzers can check them
// against plain computations: a breadth-first search over the words, and a
// table of which pattern prefixes match which word prefixes. Needs no test
// framework.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quorvel::testing {

// The positions where `a` and `b` (of one length) differ.
inline std::size_t Differences(std::string_view a, std::string_view b) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < a.size(); ++i) count += a[i] != b[i];
  return count;
}

// The first shortest ladder from `from` to `to` over `capitals`, the
// distinct capitals of one length in the order the range first gives them,
// as a breadth-first search from the goal finds it: the start's nearest
// word, then each time the nearest one step nearer, the first in order among
// equals. Neither end need be a word. Empty when there is no ladder.
inline std::vector<std::string> OracleLadder(const std::vector<std::string>& capitals,
                                             const std::string& from, const std::string& to) {
  if (from == to) return {from};
  if (Differences(from, to) == 1) return {from, to};
  std::unordered_map<std::string_view, std::size_t> order;
  std::vector<std::set<char>> bytesAt(from.size());
  for (std::size_t i = 0; i < capitals.size(); ++i) {
    order.emplace(capitals[i], i);
    for (std::size_t k = 0; k < capitals[i].size(); ++k) bytesAt[k].insert(capitals[i][k]);
  }
  // The words one position away from `word`: a byte that some word has there.
  const auto neighbours = [&](std::string_view word) {
    std::vector<std::size_t> found;
    std::string other(word);
    for (std::size_t k = 0; k < other.size(); ++k) {
      for (const char c : bytesAt[k]) {
        if (c == word[k]) continue;
        other[k] = c;
        if (const auto at = order.find(other); at != order.end()) found.push_back(at->second);
      }
      other[k] = word[k];
    }
    return found;
  };
  std::vector<int> distance(capitals.size(), -1);
  std::deque<std::size_t> queue;
  for (const std::size_t i : neighbours(to)) {
    distance[i] = 1;
    queue.push_back(i);
  }
  while (!queue.empty()) {
    const std::size_t at = queue.front();
    queue.pop_front();
    for (const std::size_t i : neighbours(capitals[at])) {
      if (distance[i] < 0) {
        distance[i] = distance[at] + 1;
        queue.push_back(i);
      }
    }
  }
  std::vector<std::string> ladder{from};
  std::string_view at = from;
  int left = -1;
  do {
    std::size_t best = capitals.size();
    for (const std::size_t i : neighbours(at)) {
      if (distance[i] < 0 || (left >= 0 && distance[i] != left - 1)) continue;
      if (best == capitals.size() || distance[i] < distance[best] ||
          (distance[i] == distance[best] && i < best)) {
        best = i;
      }
    }
    if (best == capitals.size()) return {};
    ladder.push_back(capitals[best]);
    at = capitals[best];
    left = distance[best];
  } while (left != 1);
  ladder.push_back(to);
  return ladder;
}

// The letters a pattern position takes (a at bit 0), read without the
// search's parser: a letter, '?', '@', '#' or a set "[...]" with '^' and
// ranges. Returns 0 for '*'. Requires a pattern without faults.
inline std::vector<std::uint32_t> OracleTokens(const std::string& pattern) {
  const auto bit = [](char c) { return 1u << ((c | 0x20) - 'a'); };
  const std::uint32_t all = (1u << 26) - 1;
  const std::uint32_t vowels = bit('a') | bit('e') | bit('i') | bit('o') | bit('u');
  std::vector<std::uint32_t> tokens;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c == '*') {
      tokens.push_back(0);
    } else if (c == '?') {
      tokens.push_back(all);
    } else if (c == '@') {
      tokens.push_back(vowels);
    } else if (c == '#') {
      tokens.push_back(all & ~vowels);
    } else if (c != '[') {
      tokens.push_back(bit(c));
    } else {
      const std::size_t close = pattern.find(']', i);
      std::size_t k = i + 1;
      const bool negated = pattern[k] == '^';
      if (negated) ++k;
      std::uint32_t set = 0;
      for (; k < close; ++k) {
        if (k + 2 < close && pattern[k + 1] == '-') {
          for (char l = static_cast<char>(pattern[k] | 0x20); l <= (pattern[k + 2] | 0x20); ++l) {
            set |= bit(l);
          }
          k += 2;
        } else {
          set |= bit(pattern[k]);
        }
      }
      tokens.push_back(negated ? all & ~set : set);
      i = close;
    }
  }
  return tokens;
}

// Whether `word` matches `pattern` (without faults), by the table of which
// pattern prefixes match which word prefixes; every byte of a match is a
// letter a to z of either case.
inline bool OracleMatches(const std::string& pattern, const std::string& word) {
  const std::vector<std::uint32_t> tokens = OracleTokens(pattern);
  std::vector<char> previous(word.size() + 1, 0), current(word.size() + 1, 0);
  previous[0] = 1;
  for (const std::uint32_t token : tokens) {
    current[0] = token == 0 && previous[0];
    for (std::size_t w = 1; w <= word.size(); ++w) {
      const char c = static_cast<char>(word[w - 1] | 0x20);
      const bool letter = c >= 'a' && c <= 'z';
      const bool takes = letter && (token == 0 || ((token >> (c - 'a')) & 1) != 0);
      current[w] = takes && (token == 0 ? (previous[w] || current[w - 1]) : previous[w - 1]);
    }
    previous.swap(current);
  }
  return previous[word.size()];
}

}  // namespace quorvel::testing
