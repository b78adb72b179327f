// The word tools on the real word list's lowercase lines (the words of the
// default dictionary), inside one process: ladders, many base words at once
// and patterns, and the parts a ladder is made of (reading the words of one
// length, indexing them, the search itself), swept over lengths or counts.
// The whole-process comparisons with Python and grep are in bench/compare.

#include <random>
#include <regex>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "dictionary/UDict.h"
#include "search/variant_index.h"
#include "search/variant_search.h"
#include "search/word_ladder.h"
#include "search/word_pattern.h"
#include "tests/support/dictionaries.h"

namespace quorvel {
namespace {

// The list's words that are lines of lowercase a to z alone.
const std::vector<std::string>& Words() {
  static const std::vector<std::string> words = [] {
    std::vector<std::string> lowercase;
    std::ifstream in(QUORVEL_WORD_LIST);
    const std::regex letters("[a-z]+");
    for (std::string line; std::getline(in, line);) {
      if (std::regex_match(line, letters)) lowercase.push_back(line);
    }
    std::sort(lowercase.begin(), lowercase.end());
    lowercase.erase(std::unique(lowercase.begin(), lowercase.end()), lowercase.end());
    return lowercase;
  }();
  return words;
}

const TWordStore& Store() {
  static const TWordStore store = TWordStore::FromWords(Words());
  return store;
}

const char* const kLadders[][2] = {{"stone", "bread"}, {"black", "white"}, {"cold", "warm"}};

void BM_Ladder(benchmark::State& state) {
  const auto& [from, to] = kLadders[state.range(0)];
  std::vector<std::string> ladder;
  for (auto _ : state) {
    ladder = FindWordLadder(Store(), from, to);
    benchmark::DoNotOptimize(ladder.data());
  }
  state.SetLabel(std::string(from) + " " + to);
  state.counters["steps"] = static_cast<double>(ladder.size()) - 1;
}

// What a ladder costs before it searches: reading the words of its length,
// then also indexing them.
void BM_WordsOfOneLength(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  const bool link = state.range(1) != 0;
  std::size_t count = 0;
  for (auto _ : state) {
    TWordsOfOneLength words(n);
    Store().Scan({'a', 'z', n, n}, [&words](std::string_view word) { words.Add(word); });
    if (link) words.LinkVariants();
    count = words.Count();
    benchmark::DoNotOptimize(count);
  }
  state.SetLabel(link ? "read and index" : "read");
  state.counters["words"] = static_cast<double>(count);
}

// Base words of 3 to 8 letters drawn with a fixed seed.
std::vector<std::string> Bases(std::size_t count) {
  std::vector<std::string> candidates;
  for (const std::string& word : Words()) {
    if (word.size() >= 3 && word.size() <= 8) candidates.push_back(word);
  }
  std::mt19937 random(14);
  std::vector<std::string> bases;
  for (std::size_t i = 0; i < count; ++i) bases.push_back(candidates[random() % candidates.size()]);
  return bases;
}

void BM_VariantsOfEach(benchmark::State& state) {
  const std::vector<std::string> bases = Bases(static_cast<std::size_t>(state.range(0)));
  std::size_t found = 0;
  for (auto _ : state) {
    found = 0;
    for (const auto& variants : FindOneLetterVariantsOfEach(Store(), bases)) {
      found += variants.size();
    }
    benchmark::DoNotOptimize(found);
  }
  state.counters["variants"] = static_cast<double>(found);
}

// The same base words one pass each, the way a loop of single searches goes.
void BM_VariantsOneByOne(benchmark::State& state) {
  const std::vector<std::string> bases = Bases(static_cast<std::size_t>(state.range(0)));
  std::size_t found = 0;
  for (auto _ : state) {
    found = 0;
    for (const std::string& base : bases) found += FindOneLetterVariants(Store(), base).size();
    benchmark::DoNotOptimize(found);
  }
  state.counters["variants"] = static_cast<double>(found);
}

const char* const kPatterns[] = {"l??k", "*ick", "?a?e*s", "*q*z*"};

void BM_Pattern(benchmark::State& state) {
  const char* pattern = kPatterns[state.range(0)];
  std::vector<std::string> results;
  for (auto _ : state) {
    results = FindPatternMatches(Store(), {pattern, "", ""});
    benchmark::DoNotOptimize(results.data());
  }
  state.SetLabel(pattern);
  state.counters["matches"] = static_cast<double>(results.size());
}

BENCHMARK(BM_Ladder)->DenseRange(0, std::size(kLadders) - 1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WordsOfOneLength)->ArgsProduct({{4, 5, 8}, {0, 1}})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VariantsOfEach)->Arg(1)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VariantsOneByOne)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Pattern)->DenseRange(0, std::size(kPatterns) - 1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quorvel

BENCHMARK_MAIN();
