// The words that contain a word, on a small dictionary with capitals,
// repeats and words of other bytes.

#include "search/contains.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/word_store.h"
#include "search/search_table.h"

namespace quorvel {
namespace {

using Words = std::vector<std::string>;

const TWordStore& Store() {
  static const TWordStore store = TWordStore::FromWords(
      {"brick", "brICK", "ic", "ice", "ick", "kick", "o'clock", "picks", "sick1", "ticket"});
  return store;
}

TEST(Contains, ListsTheWordsThatHoldTheLettersTogether) {
  struct {
    std::string part;
    Words expected;
  } const cases[] = {
      // Repeats as the dictionary holds them (in any case); other bytes around the letters
      // do not hide them.
      {"ick", {"BRICK", "BRICK", "ICK", "KICK", "PICKS", "SICK1", "TICKET"}},
      {"ICK", {"BRICK", "BRICK", "ICK", "KICK", "PICKS", "SICK1", "TICKET"}},
      {"ic", {"BRICK", "BRICK", "IC", "ICE", "ICK", "KICK", "PICKS", "SICK1", "TICKET"}},
      {"ticket", {"TICKET"}},
      {"tickets", {}},
      {"ki", {"KICK"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.part);
    EXPECT_EQ(FindContaining(Store(), c.part), c.expected);
  }
  EXPECT_EQ(FindContaining(TWordStore(), "ick"), Words{});
}

TEST(Contains, TheWordMustBeLetters) {
  TQuery query(*FindSearch("contains"));
  for (const auto& [text, kind] : {std::pair{"", TQueryFault::TKind::Empty},
                                   std::pair{"i?k", TQueryFault::TKind::NotLetter}}) {
    query["word"].texts = {"ick", text};
    const std::optional<TQueryFault> fault = CheckQuery(query);
    ASSERT_TRUE(fault) << text;
    EXPECT_EQ(fault->kind, kind);
    EXPECT_EQ(fault->value, 1u);
  }
}

}  // namespace
}  // namespace quorvel
