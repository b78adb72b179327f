// Several searches on one word store from several threads at once give the
// answers they give one by one. Built with ThreadSanitizer as well (make
// test-tsan), which then reports any data race among them: in the store's
// first making of its entries from a packed text, in the searches, in the
// cursors, and in a dictionary that loads another file while a search
// still reads the store it had.

#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "dictionary/UDict.h"
#include "search/anagram.h"
#include "search/rack.h"
#include "search/variant_index.h"
#include "search/variant_search.h"
#include "search/word_ladder.h"
#include "search/word_pattern.h"
#include "tests/support/word_list.h"

namespace quorvel {
namespace {

using Words = std::vector<std::string>;
using TSearch = std::function<Words(const TWordStore&)>;

constexpr int kThreads = 4;

// Every word a cursor hands out for one range.
Words CursorWords(const TWordStore& store, char first, std::size_t shortest, char last,
                  std::size_t longest) {
  TWordCursor cursor(store);
  cursor.BeginRange(first, shortest, last, longest);
  Words words;
  for (std::string word; cursor.NextWord(word);) words.push_back(word);
  return words;
}

// The searches, each answer flattened into one list of lines. The first
// scans from a to z, which a store made from a packed text answers before
// it makes its entries; the others make them.
std::vector<TSearch> Searches() {
  return {
      [](const TWordStore& s) { return FindOneLetterVariants(s, "lick"); },
      [](const TWordStore& s) {
        return FindPatternMatches(s, {"c?t*", "", "s"});
      },
      [](const TWordStore& s) { return FindWordLadder(s, "cold", "warm"); },
      [](const TWordStore& s) { return FindAnagrams(s, "listen"); },
      [](const TWordStore& s) {
        TRackQuery query;
        query.letters = "retains";
        query.shortest = 4;
        return FindRackWords(s, query);
      },
      [](const TWordStore& s) {
        Words lines;
        for (const Words& each : FindOneLetterVariantsOfEach(s, {"cat", "dog", "lick"})) {
          lines.insert(lines.end(), each.begin(), each.end());
        }
        return lines;
      },
      [](const TWordStore& s) { return CursorWords(s, 'c', 3, 'f', 5); },
      [](const TWordStore& s) { return CursorWords(s, 'a', 12, 'z', 255); },
  };
}

const TWordStore& RealStore() {
  static const TWordStore store = TWordStore::FromWords(testing::RealWords());
  return store;
}

// Each search's answer on the real words, one search after another.
const std::vector<Words>& OneByOne() {
  static const std::vector<Words> answers = [] {
    std::vector<Words> found;
    for (const TSearch& search : Searches()) found.push_back(search(RealStore()));
    return found;
  }();
  return answers;
}

// Each thread runs every search twice, starting at a search of its own, and
// keeps what each answered.
std::vector<std::vector<Words>> AllAtOnce(const TWordStore& store) {
  const std::vector<TSearch> searches = Searches();
  const std::size_t count = searches.size();
  std::vector<std::vector<Words>> answers(kThreads, std::vector<Words>(count));
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (std::size_t k = 0; k < 2 * count; ++k) {
        const std::size_t i = (k + static_cast<std::size_t>(t)) % count;
        answers[t][i] = searches[i](store);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  return answers;
}

// A packed file's bytes of the real words, as a load reads them.
TFileBytes PackedFileBytes() {
  const std::string text = PackedText(RealStore());
  TFileBytes bytes(text.size());
  std::memcpy(bytes.data(), text.data(), text.size());
  return bytes;
}

TEST(StoreThreads, SearchesAtOnceAnswerAsOneByOne) {
  ASSERT_GT(testing::RealWords().size(), 100000u) << "word list " QUORVEL_WORD_LIST " missing";
  const std::vector<Words>& expected = OneByOne();
  for (const Words& answer : expected) EXPECT_FALSE(answer.empty());
  for (const std::vector<Words>& answers : AllAtOnce(RealStore())) EXPECT_EQ(answers, expected);
}

// The store of a packed file makes its entries at the first question that
// needs them; the threads ask at once.
TEST(StoreThreads, PackedTextMakesItsEntriesOnceForAllThreads) {
  ASSERT_GT(testing::RealWords().size(), 100000u) << "word list " QUORVEL_WORD_LIST " missing";
  const std::vector<Words>& expected = OneByOne();
  const TWordStore packed = TWordStore::FromPackedText(PackedFileBytes());
  for (const std::vector<Words>& answers : AllAtOnce(packed)) EXPECT_EQ(answers, expected);
}

// A search holds the dictionary's store while the dictionary takes another;
// the search goes on over the words it began with.
TEST(StoreThreads, SearchKeepsItsStoreWhileTheDictionaryReplacesIt) {
  TDic dic;
  dic.Replace(TWordStore::FromWords({"cat", "cot", "cut", "dog"}));
  const std::shared_ptr<const TWordStore> store = dic.SharedStore();
  Words found;
  std::thread search([&] {
    for (int i = 0; i < 50; ++i) found = FindOneLetterVariants(*store, "cat");
  });
  for (int i = 0; i < 50; ++i) dic.Replace(TWordStore::FromWords({"bat", "cat", "hat"}));
  search.join();
  EXPECT_EQ(found, (Words{"COT", "CUT"}));
  EXPECT_EQ(FindOneLetterVariants(dic.Store(), "cat"), (Words{"BAT", "HAT"}));
}

}  // namespace
}  // namespace quorvel
