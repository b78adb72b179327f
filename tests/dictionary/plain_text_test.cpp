#include "engine/plain_text.h"

#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace quorvel {
namespace {

// The entries PackPlainText makes of `text` in batches of `batchWords`.
std::pair<std::string, std::vector<std::uint32_t>> Pack(const std::string& text,
                                                        std::size_t batchWords) {
  TFileBytes bytes(text.begin(), text.end());
  TEntryList::TStarts starts;
  const TEntryList::TBytes entries = PackPlainText(bytes, starts, batchWords);
  return {std::string(entries.begin(), entries.end()),
          std::vector<std::uint32_t>(starts.begin(), starts.end())};
}

// Batches are merged where words repeat across them and where the entry
// that follows a batch's last word would share more letters with a word of
// another batch: the words here share long beginnings (more than the 12
// letters a sort key holds and the 15 an entry can share), repeat, change
// case, and some exceed 255 letters.
TEST(PlainText, BatchesPackAsOneBatchDoes) {
  std::mt19937 random(19);
  const std::vector<std::string> stems = {"a",
                                          "ab",
                                          "inter",
                                          "internatio",
                                          "internationalis",
                                          "internationalisations",
                                          "z",
                                          std::string(300, 'q')};
  const std::string ends = "abyzABYZ";
  const std::string gaps[] = {" ", "\r\n", "\n", "'", "\r", " \x1A\n"};
  for (int round = 0; round < 60; ++round) {
    std::string text;
    const std::size_t words = random() % 300;
    for (std::size_t i = 0; i < words; ++i) {
      text += stems[random() % stems.size()];
      for (std::size_t letters = random() % 4; letters > 0; --letters) {
        text += ends[random() % ends.size()];
      }
      text += gaps[random() % std::size(gaps)];
    }
    const auto whole = Pack(text, words + 1000);
    for (const std::size_t batch : {1, 2, 3, 7, 64, 150}) {
      ASSERT_EQ(Pack(text, batch), whole) << "round " << round << ", batches of " << batch;
    }
  }
}

}  // namespace
}  // namespace quorvel
