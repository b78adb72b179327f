#include "search/variant_search.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dictionary/UDict.h"
#include "tests/support/dictionaries.h"
#include "tests/support/test_backend.h"

namespace quorvel {
namespace {

using testing::PackWords;
using testing::TTempDir;
using Words = std::vector<std::string>;

Words Search(TDic& dic, const std::string& base) {
  Words results;
  FindOneLetterVariants(dic, base, results);
  return results;
}

// Text that is not UTF-8 keeps every byte but a to z; UTF-8 text takes
// Unicode's simple uppercase mapping, one character for one.
TEST(Capitalise, AsciiLettersAndUnicodesSimpleUppercase) {
  const struct {
    std::string text, capitals;
  } cases[] = {
      {"Lick", "LICK"},
      {"a-z?09 {`}@[", "A-Z?09 {`}@["},
      {"caf\xE9\xFF", "CAF\xE9\xFF"},  // Latin-1
      {"", ""},
      {"café", "CAFÉ"},
      {"größe straße", "GRÖßE STRAßE"},  // ß has no simple capital
      {"łódź", "ŁÓDŹ"},
      {"ÿ", "Ÿ"},                  // two bytes to two, of another lead byte
      {"e\xCC\x81", "E\xCC\x81"},  // a combining mark stays
      {"ﬁ", "ﬁ"},                  // the ligature's capital is two letters: none
  };
  for (const auto& c : cases) EXPECT_EQ(Capitalise(c.text), c.capitals) << c.text;
}

class VariantSearch : public ::testing::Test {
 protected:
  void SetUp() override {
    PackWords(dic_, {"cart", "cat", "cot", "cut", "lack", "lice", "lick", "licks", "like", "lock",
                     "luck", "pick", "sick"});
  }
  TDic dic_;
};

TEST_F(VariantSearch, ListsOneLetterVariantsInDictionaryOrder) {
  struct TCase {
    const char* base;
    Words expected;
  };
  const TCase cases[] = {
      {"Lick", {"LACK", "LICE", "LOCK", "LUCK", "PICK", "SICK"}},
      {"lick", {"LACK", "LICE", "LOCK", "LUCK", "PICK", "SICK"}},
      {"LICK", {"LACK", "LICE", "LOCK", "LUCK", "PICK", "SICK"}},
      {"cat", {"COT", "CUT"}},
      // A character no word has in that place matches every word that agrees
      // everywhere else.
      {"C?T", {"CAT", "COT", "CUT"}},
      {"c4t", {"CAT", "COT", "CUT"}},
      {"c t", {"CAT", "COT", "CUT"}},
      {"??CK", {}},
      {"", {}},
      {"x", {}},
      {"zzzzz", {}},
      {"licky", {"LICKS"}},
  };
  for (const TCase& c : cases) EXPECT_EQ(Search(dic_, c.base), c.expected) << c.base;
}

TEST_F(VariantSearch, AppendsWithoutClearing) {
  Words results = {"kept"};
  FindOneLetterVariants(dic_, "cat", results);
  FindOneLetterVariants(dic_, "cat", results);
  EXPECT_EQ(results, (Words{"kept", "COT", "CUT", "COT", "CUT"}));
}

// The search reads the store; a walk the dictionary's cursor is in goes on
// where it was.
TEST_F(VariantSearch, LeavesTheDictionarysRangeAlone) {
  dic_.BeginRange('c', 3, 'c', 3);
  std::string word;
  ASSERT_TRUE(dic_.NextWord(word));
  const std::int32_t position = dic_.Position;
  EXPECT_EQ(Search(dic_, "Lick"), (Words{"LACK", "LICE", "LOCK", "LUCK", "PICK", "SICK"}));
  EXPECT_EQ(dic_.MinLength, 3);
  EXPECT_EQ(dic_.FirstLetter, 'c');
  EXPECT_EQ(dic_.Position, position);
  ASSERT_TRUE(dic_.NextWord(word));
  EXPECT_EQ(word, "cot");
}

TEST(VariantSearchEdges, EmptyDictionaryListsNothing) {
  TDic dic;
  EXPECT_EQ(Search(dic, "Lick"), Words{});
}

// Accented bytes, which only a packed file made elsewhere puts into words,
// are not capitalised and match only themselves.
TEST(VariantSearchEdges, AccentedBytesStayAsTheyAre) {
  TDic dic;
  PackWords(dic, {"cafe", "caf\xE9", "daf\xE9"});
  EXPECT_EQ(Search(dic, "caf\xE9"), (Words{"CAFE", "DAF\xE9"}));
  EXPECT_EQ(Search(dic, "CAF\xC9"), (Words{"CAFE", "CAF\xE9"}));
}

TEST(VariantSearchEdges, BaseWordsBeyond255CharactersListNothing) {
  TDic dic;
  const std::string a255(255, 'a'), a256(256, 'a');
  PackWords(dic, {a255.substr(0, 254) + "b", a255 + "b", a256.substr(0, 255) + "c"});
  EXPECT_EQ(Search(dic, a255), Words{Capitalise(a255.substr(0, 254) + "b")});
  // 256 characters: as an 8-bit length it would be 0, or would wrap onto short words.
  EXPECT_EQ(Search(dic, a256), Words{});
}

// Words up to 16 letters are compared in one step, read in overlapping
// pieces whose size depends on the length: every length, with the one
// difference at the first, a middle and the last position, and in upper
// case, must list exactly the words one letter away.
TEST(VariantSearchEdges, EveryLengthFindsADifferenceInEveryPlace) {
  const std::string letters = "bcdefghijklmnopqrstu";
  for (std::size_t n = 1; n <= letters.size(); ++n) {
    const std::string base = letters.substr(0, n);
    std::set<std::string> words = {base};
    Words expected;
    for (std::size_t at = 0; at < n; ++at) {
      std::string once = base;
      once[at] = 'a';
      words.insert(once);
      expected.push_back(Capitalise(once));
      if (n > 1) {
        std::string twice = once;
        twice[(at + 1) % n] = 'z';
        words.insert(twice);
      }
    }
    std::sort(expected.begin(), expected.end());
    TDic dic;
    PackWords(dic, Words(words.begin(), words.end()));
    EXPECT_EQ(Search(dic, base), expected) << n;
    EXPECT_EQ(Search(dic, Capitalise(base)), expected) << n;
  }
}

// The search over the real word list against the plainest computation that
// could be right: every word of the base's length, compared position by
// position.
TEST(VariantSearchOnRealWords, MatchesAPlainScan) {
  const Words& words = testing::RealWords();
  ASSERT_GT(words.size(), 100000u) << "word list " QUORVEL_WORD_LIST " missing";
  TDic dic;
  PackWords(dic, words);

  Words bases = {"Lick",   "lick",        "a",       "QUESTION", "C?T",
                 "zzzzzz", "xylophonist", "Quorvel", "q",        "internationalisation"};
  for (std::size_t i = 0; i < 30; ++i) bases.push_back(words[(i * 9277 + 11) % words.size()]);

  std::size_t total = 0;
  for (const std::string& base : bases) {
    const std::string capitals = Capitalise(base);
    Words expected;
    for (const std::string& word : words) {
      if (word.size() != capitals.size()) continue;
      const std::string candidate = Capitalise(word);
      int differences = 0;
      for (std::size_t k = 0; k < candidate.size(); ++k) differences += candidate[k] != capitals[k];
      if (differences == 1) expected.push_back(candidate);
    }
    EXPECT_EQ(Search(dic, base), expected) << base;
    total += expected.size();
  }
  EXPECT_GT(total, 100u);  // the bases are not all without variants
}

}  // namespace
}  // namespace quorvel
