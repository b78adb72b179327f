// The engine's hot paths on a real word list: the one-letter search over the
// packed entries, the same search over plain unpacked strings as the yardstick,
// and RebuildIndex. At the end it prints one table, each search against the
// yardstick from the fastest repetition of each (the noise of a shared machine
// only ever adds time), and as its last line the largest of the ratios.

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "dictionary/UDict.h"
#include "search/variant_search.h"
#include "tests/support/dictionaries.h"

namespace quorvel {
namespace {

// The words of the list as the loader takes them from plain text: lowercased,
// runs of a to z, sorted, without repeats.
const std::vector<std::string>& Words() { return testing::RealWords(); }

// The words packed, with a mark on every tenth entry when `marked`, as a
// packed file made elsewhere may carry them: marks must cost the search
// nothing.
TDic& Dictionary(bool marked) {
  static TDic* dictionaries[2] = {};
  TDic*& dic = dictionaries[marked];
  if (dic == nullptr) {
    dic = new TDic;
    testing::PackWords(*dic, Words(), marked);
    dic->RebuildIndex();
  }
  return *dic;
}
TDic& PackedDictionary() { return Dictionary(false); }
TDic& MarkedDictionary() { return Dictionary(true); }

// Base words by length, the first being the one the window starts with.
// The last is longer than any word, so it measures the bare pass.
const char* const kBaseWords[] = {
    "LICK",          "AT",
    "PUZZLE",        "QUESTION",
    "INTERNATIONAL", "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJ"};

void BM_PackedSearch(benchmark::State& state) {
  TDic& dic = PackedDictionary();
  const std::string base = kBaseWords[state.range(0)];
  std::vector<std::string> results;
  for (auto _ : state) {
    results.clear();
    FindOneLetterVariants(dic, base, results);
    benchmark::DoNotOptimize(results.data());
  }
  state.SetLabel(base);
  state.counters["variants"] = static_cast<double>(results.size());
  state.counters["BytesHeld"] = static_cast<double>(dic.Entries.BytesHeld());
  state.counters["entries"] = static_cast<double>(dic.Entries.size());
}

void BM_MarkedSearch(benchmark::State& state) {
  TDic& dic = MarkedDictionary();
  const std::string base = kBaseWords[state.range(0)];
  std::vector<std::string> results;
  for (auto _ : state) {
    results.clear();
    FindOneLetterVariants(dic, base, results);
    benchmark::DoNotOptimize(results.data());
  }
  state.SetLabel(base);
  state.counters["variants"] = static_cast<double>(results.size());
}

// The yardstick: every word as its own string, tested the plain way.
void BM_UnpackedSearch(benchmark::State& state) {
  const std::vector<std::string>& words = Words();
  const std::string base = kBaseWords[state.range(0)];
  const std::size_t n = base.size();
  std::vector<std::string> results;
  for (auto _ : state) {
    results.clear();
    for (const std::string& word : words) {
      if (word.size() != n) continue;
      const std::string capitals = Capitalise(word);
      int differences = 0;
      for (std::size_t i = 0; i < n && differences <= 1; ++i) {
        if (capitals[i] != base[i]) ++differences;
      }
      if (differences == 1) results.push_back(capitals);
    }
    benchmark::DoNotOptimize(results.data());
  }
  state.SetLabel(base);
  state.counters["variants"] = static_cast<double>(results.size());
}

// What RebuildIndex costs when the entries changed: a store made from them,
// which walks them once for the letter index and the notes.
void BM_RebuildIndex(benchmark::State& state) {
  TDic& dic = PackedDictionary();
  for (auto _ : state) {
    const TWordStore store(dic.Entries);
    benchmark::DoNotOptimize(store.LetterIndex().data());
  }
  state.counters["entries"] = static_cast<double>(dic.Entries.size());
}

constexpr int kRepetitions = 15;

BENCHMARK(BM_PackedSearch)
    ->DenseRange(0, std::size(kBaseWords) - 1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(kRepetitions);
BENCHMARK(BM_MarkedSearch)->Arg(0)->Unit(benchmark::kMicrosecond)->Repetitions(kRepetitions);
BENCHMARK(BM_UnpackedSearch)
    ->DenseRange(0, std::size(kBaseWords) - 1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(kRepetitions);
BENCHMARK(BM_RebuildIndex)->Unit(benchmark::kMicrosecond)->Repetitions(kRepetitions);

// Shows what the console reporter shows and keeps the fastest repetition of
// each benchmark.
class TFastestReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      const double seconds = run.real_accumulated_time / static_cast<double>(run.iterations);
      std::string name = run.run_name.function_name;
      if (!run.run_name.args.empty()) name += "/" + run.run_name.args;
      auto [slot, added] = fastest_.try_emplace(name, seconds);
      if (!added) slot->second = std::min(slot->second, seconds);
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // The fastest time per iteration of `name`, in seconds; 0 when it did not run.
  double Fastest(const std::string& name) const {
    const auto found = fastest_.find(name);
    return found == fastest_.end() ? 0 : found->second;
  }

 private:
  std::map<std::string, double> fastest_;
};

}  // namespace
}  // namespace quorvel

int main(int argc, char** argv) {
  // Repetitions of the benchmarks run interleaved in random order, so that a
  // slow spell of the machine falls on all of them alike.
  std::vector<char*> args(argv, argv + argc);
  std::string interleave = "--benchmark_enable_random_interleaving=true";
  args.insert(args.begin() + 1, interleave.data());
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  argc = count;
  argv = args.data();
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  quorvel::TFastestReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  // The table: base word, packed search, yardstick, ratio.
  struct TRow {
    const char* label;
    std::string packed, unpacked;
  };
  const TRow rows[] = {{"AT", "BM_PackedSearch/1", "BM_UnpackedSearch/1"},
                       {"LICK", "BM_PackedSearch/0", "BM_UnpackedSearch/0"},
                       {"PUZZLE", "BM_PackedSearch/2", "BM_UnpackedSearch/2"},
                       {"QUESTION", "BM_PackedSearch/3", "BM_UnpackedSearch/3"},
                       {"INTERNATIONAL", "BM_PackedSearch/4", "BM_UnpackedSearch/4"},
                       {"LICK, every 10th marked", "BM_MarkedSearch/0", "BM_UnpackedSearch/0"}};
  std::printf("\nfastest of %d, in us:\n%-24s %10s %10s %7s\n", quorvel::kRepetitions, "search",
              "packed", "unpacked", "ratio");
  double worst = 0;
  bool measured = true;
  for (const TRow& row : rows) {
    const double packed = reporter.Fastest(row.packed);
    const double unpacked = reporter.Fastest(row.unpacked);
    if (packed <= 0 || unpacked <= 0) {
      measured = false;
      continue;
    }
    worst = std::max(worst, packed / unpacked);
    std::printf("%-24s %10.1f %10.1f %7.3f\n", row.label, packed * 1e6, unpacked * 1e6,
                packed / unpacked);
  }
  std::printf("RebuildIndex %.1f us\n", reporter.Fastest("BM_RebuildIndex") * 1e6);
  if (measured) {
    std::printf("packed/unpacked search ratio: %.3f\n", worst);
  } else {
    std::printf("packed/unpacked search ratio: not measured\n");
  }
  return 0;
}
