#include "search/variant_search.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <optional>

#include "engine/word_store.h"
#include "platform/bits.h"
#include "search/letter_counts.h"
#include "search/word_letters.h"

namespace quorvel {
namespace {

// The number of positions where the capitals of `word` and `base` (already
// in capitals, of the same length) differ, counted until it exceeds 1.
int CountDifferences(std::string_view word, const std::string& base) {
  int differences = 0;
  for (std::size_t i = 0; i < base.size(); ++i) {
    if (CapitalOf(word[i]) != base[i] && ++differences > 1) break;
  }
  return differences;
}

// Words of up to 16 letters are compared eight bytes at a time: which
// position a word first differs in, or a second time, follows no pattern,
// so a loop that stops there costs a mispredicted branch for nearly every
// word.
//
// A byte w matches the base's byte B when (w | M) == (B | M), where M is
// 0x20 for a capital B and 0 otherwise: a capital matches itself and its
// lowercase, any other byte only itself. The words come from a scan with
// 16 bytes readable, so each is read as bytes 0-7 and 8-15, and the bytes
// past its end are left out of the count.
class TShortWordTest {
 public:
  static constexpr std::size_t kLongest = TWordStore::kScanReadable;
  static_assert(kLongest == 16);

  explicit TShortWordTest(const std::string& base) {
    char caseBits[kLongest] = {};
    char folded[kLongest] = {};
    for (std::size_t i = 0; i < base.size(); ++i) {
      if (IsCapitalLetter(base[i])) caseBits[i] = 0x20;
      folded[i] = static_cast<char>(base[i] | caseBits[i]);
    }
    caseBits_ = Load(caseBits);
    folded_ = Load(folded);
    const auto lanes = [](std::size_t n) {
      return n >= 8 ? kTopBits64 : kTopBits64 & ((std::uint64_t{1} << (8 * n)) - 1);
    };
    lanes_ = {lanes(base.size()), lanes(base.size() < 8 ? 0 : base.size() - 8)};
  }

  // Whether `word` (of the base's length, 16 bytes readable) differs from
  // the base in exactly one position.
  bool DiffersOnce(std::string_view word) const {
    const TBytes bytes = Load(word.data());
    const std::uint64_t low =
        NonzeroBytes64((bytes.low | caseBits_.low) ^ folded_.low) & lanes_.low;
    const std::uint64_t high =
        NonzeroBytes64((bytes.high | caseBits_.high) ^ folded_.high) & lanes_.high;
    const std::uint64_t differing = low | high >> 1;  // the two halves' bits stay apart
    return differing != 0 && (differing & (differing - 1)) == 0;
  }

 private:
  struct TBytes {
    std::uint64_t low = 0, high = 0;
  };

  static TBytes Load(const char* text) {
    TBytes bytes;
    std::memcpy(&bytes.low, text, 8);
    std::memcpy(&bytes.high, text + 8, 8);
    return bytes;
  }

  TBytes caseBits_, folded_, lanes_;
};

// Whether `word`, longer than the ASCII base word `lower` (in lowercase),
// differs from it in one letter beyond ASCII alone: the word is the base
// with that letter in place of one of its bytes. Most words are turned
// away at their first bytes.
bool DiffersByOneLetterBeyondAscii(std::string_view word, std::string_view lower) {
  const std::size_t n = lower.size();
  std::size_t p = 0;
  while (p < n && static_cast<unsigned char>(word[p]) < 0x80) {
    if (LowercaseOf(word[p]) != lower[p] || LetterNumber(lower[p]) < 0) return false;
    ++p;
  }
  if (p == n) return false;
  const std::size_t after = n - p - 1;  // the base's bytes after the letter
  if (word.size() < p + 2 + after) return false;
  for (std::size_t i = 0; i < after; ++i) {
    const char c = word[word.size() - after + i];
    if (LowercaseOf(c) != lower[p + 1 + i] || LetterNumber(lower[p + 1 + i]) < 0) return false;
  }
  const std::size_t letterEnd = word.size() - after;
  char32_t c;
  return LetterLength(word, p) == letterEnd - p && DecodeCharacter(word, p, c) > 1 &&
         IsUnicodeLetter(c);
}

// The variants of a word cut into letters, among the words whose byte
// lengths `range` bounds.
void FindLetterVariants(const TWordStore& store, const TWordLetters& base, bool fold,
                        std::vector<std::uint8_t>* classes, const TWordRange& range,
                        std::vector<std::string>& results) {
  TWordLetters letters;
  store.Scan(range, [&](std::string_view word, std::uint8_t flags) {
    if (!CutIntoLetters(word, fold, base.size, letters) || letters.size != base.size) return;
    int differences = 0;
    for (std::size_t i = 0; i < base.size && differences < 2; ++i) {
      differences += letters.keys[i] != base.keys[i];
    }
    if (differences != 1) return;
    results.push_back(Capitalise(word));
    if (classes != nullptr) classes->push_back(flags);
  });
}

}  // namespace

// Byte by byte where the base word and the words are of a to z alone. In a
// dictionary with words beyond them, an ASCII base word's variants of its
// byte length are still found so: a letter of UTF-8 takes two or more
// bytes, all of 0x80 or above, so such a word of that length differs in at
// least two. Only the variants with one such letter, a few bytes longer,
// need their letters cut.
std::vector<std::string> FindOneLetterVariants(const TWordStore& store, std::string_view baseText,
                                               std::vector<std::uint8_t>* classes, bool fold) {
  std::vector<std::string> results;
  if (!FitsLongestWord(baseText)) return results;
  const bool asciiBase = IsAscii(baseText);
  // A base word that is not UTF-8 (Latin-1, say) is compared byte by byte.
  if (fold || (!asciiBase && IsUtf8(baseText))) {
    const std::string normal = NormalisedWord(baseText);
    TWordLetters base;
    if (!CutIntoLetters(normal, fold, kLongestWord, base)) {
      // A character that is no letter matches none: the variants are the
      // words that agree with all the others, as with a to z.
      base.size = 0;
      for (std::size_t at = 0; at < normal.size(); at += LetterLength(normal, at)) {
        const std::size_t length = LetterLength(normal, at);
        base.keys[base.size++] = LetterKey(normal.substr(at, length), fold) | 0x80000000u;
      }
    }
    const std::size_t n = base.size;
    if (n == 0) return results;
    // A word of ASCII alone has as many letters as bytes.
    FindLetterVariants(store, base, fold, classes,
                       {'a', 'z', n, MostBytesOfLetters(n), kEveryInitial, n}, results);
    return results;
  }
  const std::string base = Capitalise(baseText);
  const std::size_t n = base.size();
  if (asciiBase && n > 0 && store.HoldsBeyondAscii()) {
    // One scan for both kinds, in dictionary order. A variant with one
    // letter of UTF-8 in place of a byte is 1 to 3 bytes longer (a few more
    // with a mark), and begins with the base's first letter or, when that
    // is the letter changed, with a byte beyond ASCII: the others are
    // turned away at their first byte.
    const std::optional<TShortWordTest> test =
        n <= TShortWordTest::kLongest ? std::optional<TShortWordTest>(base) : std::nullopt;
    const std::string lower = Lowercase(base);
    const std::uint32_t longerInitials =
        kInitialsBeyondZ |
        (LetterNumber(base[0]) >= 0 ? std::uint32_t{1} << LetterNumber(base[0]) : 0);
    store.Scan({'a', 'z', n, n + 7, kEveryInitial, n, longerInitials},
               [&](std::string_view word, std::uint8_t flags) {
                 bool found;
                 if (word.size() == n) {
                   found = test ? test->DiffersOnce(word) : CountDifferences(word, base) == 1;
                 } else {
                   const auto initial = static_cast<unsigned char>(word[0]);
                   if (initial < 0x80 && LowercaseOf(static_cast<char>(initial)) != lower[0])
                     return;
                   found = DiffersByOneLetterBeyondAscii(word, lower);
                 }
                 if (!found) return;
                 results.push_back(Capitalise(word));
                 if (classes != nullptr) classes->push_back(flags);
               });
    return results;
  }
  const TWordRange range{'a', 'z', n, n};
  if (base.size() <= TShortWordTest::kLongest) {
    const TShortWordTest test(base);
    store.Scan(range, [&](std::string_view word, std::uint8_t flags) {
      if (!test.DiffersOnce(word)) return;
      results.push_back(Capitalise(word));
      if (classes != nullptr) classes->push_back(flags);
    });
  } else {
    store.Scan(range, [&](std::string_view word, std::uint8_t flags) {
      if (CountDifferences(word, base) != 1) return;
      results.push_back(Capitalise(word));
      if (classes != nullptr) classes->push_back(flags);
    });
  }
  return results;
}

}  // namespace quorvel
