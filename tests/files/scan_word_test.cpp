/*
 * Runs ScanWord over a table of lines and start positions, counted from 1, checking both the word
 * it returns and the position it leaves for the next call.
 */
#include <gtest/gtest.h>

#include "dictionary/UDict.h"

namespace quorvel {
namespace {

struct TScanCase {
  std::string line;
  std::size_t position;
  std::string word;
  // Two past the word's last letter, as the character ending it is skipped too: hello fills 1 to
  // 5, so 7.
  std::size_t after;
};

TEST(ScanWord, TakesTheNextRunOfLetters) {
  const TScanCase cases[] = {
      {"hello world", 1, "hello", 7},
      {"hello world", 7, "world", 13},
      {"hello world", 3, "llo", 7},
      {"  ab", 1, "ab", 6},
      {"don't", 1, "don", 5},
      {"don't", 5, "t", 7},
      {"x y", 3, "y", 5},
      {"caf\xE9s", 1, "caf", 5},
      {"ABC abc", 1, "abc", 9},  // only lowercase letters count
      {"1234", 1, "", 0},
      {"ab  ", 4, "", 0},
      {"ab", 3, "", 0},  // past the end
      {"", 1, "", 1},    // an empty line leaves the position
      {"abc", 0, "", 0},
  };
  for (const TScanCase& c : cases) {
    std::size_t position = c.position;
    EXPECT_EQ(ScanWord(c.line, position), c.word) << '"' << c.line << "\" at " << c.position;
    EXPECT_EQ(position, c.after) << '"' << c.line << "\" at " << c.position;
  }
}

}  // namespace
}  // namespace quorvel
