// Loading and saving dictionary files at full size. The packed file is made
// from the system word list with the program's own loader and saver, in a
// temporary folder, so the figures show what the program meets at start-up:
// the packed load's time and the memory its entries hold, and the plain
// text path (tokenise, sort, drop repeats, pack) that turns a word list
// into a dictionary.
//
// Run: build/bin/quorvel_bench_files [--benchmark_filter=...]
// QUORVEL_WORD_LIST names another source text.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include "dictionary/UDict.h"
#include "platform/files.h"
#include "tests/support/silent_backend.h"
#include "tests/support/word_list.h"

namespace quorvel {
namespace {

// Answers every question Yes, so saving over a file in the benchmark's
// folder needs no one.
testing::TSilentBackend quietBackend;

std::string SourceList() {
  const char* chosen = std::getenv("QUORVEL_WORD_LIST");
  return chosen ? chosen : QUORVEL_WORD_LIST;
}

// The benchmark's folder with the source text's first `words` lines (all
// for 0) as "words.txt" and its packed form as "words.dic", made once per
// size.
struct TFixture {
  std::string dir;
  std::string text;
  std::string packed;
};

const TFixture& Fixture(std::size_t words) {
  static std::map<std::size_t, TFixture> made;
  static std::string root;
  if (root.empty()) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "quorvel-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    root = pattern;
    std::atexit([] { std::filesystem::remove_all(root); });
    SetBackend(&quietBackend);
  }
  auto found = made.find(words);
  if (found != made.end()) return found->second;

  TFixture fixture;
  fixture.dir = root + "/" + std::to_string(words) + "/";
  std::filesystem::create_directory(fixture.dir);
  fixture.text = fixture.dir + "words.txt";
  fixture.packed = fixture.dir + "words.dic";
  {
    std::ifstream in(SourceList());
    if (!in) throw std::runtime_error("cannot read " + SourceList());
    std::ofstream out(fixture.text, std::ios::binary);
    std::string line;
    for (std::size_t n = 0; (words == 0 || n < words) && std::getline(in, line); ++n) {
      out << line << '\n';
    }
  }
  TDic dic;
  dic.LoadDictionary(fixture.text);
  dic.SaveDictionary(fixture.packed);
  return made.emplace(words, fixture).first->second;
}

void BM_LoadPacked(benchmark::State& state) {
  const TFixture& fixture = Fixture(static_cast<std::size_t>(state.range(0)));
  TDic dic;
  for (auto _ : state) {
    dic.LoadDictionary(fixture.packed);
    benchmark::DoNotOptimize(dic.Entries.Data());
  }
  state.counters["entries"] = static_cast<double>(dic.Entries.size());
  state.counters["BytesHeld"] = static_cast<double>(dic.Entries.BytesHeld());
  state.counters["fileBytes"] = static_cast<double>(std::filesystem::file_size(fixture.packed));
}
BENCHMARK(BM_LoadPacked)->Arg(10000)->Arg(100000)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_LoadPlainText(benchmark::State& state) {
  const TFixture& fixture = Fixture(static_cast<std::size_t>(state.range(0)));
  TDic dic;
  for (auto _ : state) {
    dic.LoadDictionary(fixture.text);
    benchmark::DoNotOptimize(dic.Entries.Data());
  }
  state.counters["entries"] = static_cast<double>(dic.Entries.size());
  state.counters["BytesHeld"] = static_cast<double>(dic.Entries.BytesHeld());
}
BENCHMARK(BM_LoadPlainText)->Arg(10000)->Arg(100000)->Arg(0)->Unit(benchmark::kMillisecond);

// Saving includes the flush to disk that makes the replacement safe.
void BM_SavePacked(benchmark::State& state) {
  const TFixture& fixture = Fixture(0);
  TDic dic;
  dic.LoadDictionary(fixture.packed);
  const std::string target = fixture.dir + "saved.dic";
  for (auto _ : state) dic.SaveDictionary(target);
}
BENCHMARK(BM_SavePacked)->Unit(benchmark::kMillisecond);

void BM_SaveWordList(benchmark::State& state) {
  const TFixture& fixture = Fixture(0);
  TDic dic;
  dic.LoadDictionary(fixture.packed);
  const std::string target = fixture.dir + "saved.txt";
  for (auto _ : state) dic.SaveDictionary(target);
}
BENCHMARK(BM_SaveWordList)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quorvel

BENCHMARK_MAIN();
