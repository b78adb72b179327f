#include "search/variant_search.h"

#include <cstdint>
#include <cstring>

#include "engine/word_store.h"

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
      return n >= 8 ? kTopBits : kTopBits & ((std::uint64_t{1} << (8 * n)) - 1);
    };
    lanes_ = {lanes(base.size()), lanes(base.size() < 8 ? 0 : base.size() - 8)};
  }

  // Whether `word` (of the base's length, 16 bytes readable) differs from
  // the base in exactly one position.
  bool DiffersOnce(std::string_view word) const {
    const TBytes bytes = Load(word.data());
    const std::uint64_t low = Differing((bytes.low | caseBits_.low) ^ folded_.low) & lanes_.low;
    const std::uint64_t high =
        Differing((bytes.high | caseBits_.high) ^ folded_.high) & lanes_.high;
    const std::uint64_t differing = low | high >> 1;  // the two halves' bits stay apart
    return differing != 0 && (differing & (differing - 1)) == 0;
  }

 private:
  struct TBytes {
    std::uint64_t low = 0, high = 0;
  };

  static constexpr std::uint64_t kTopBits = 0x8080808080808080u;

  // Bit 7 of each byte set where that byte of x is not zero.
  static std::uint64_t Differing(std::uint64_t x) {
    return (((x & ~kTopBits) + ~kTopBits) | x) & kTopBits;
  }

  static TBytes Load(const char* text) {
    TBytes bytes;
    std::memcpy(&bytes.low, text, 8);
    std::memcpy(&bytes.high, text + 8, 8);
    return bytes;
  }

  TBytes caseBits_, folded_, lanes_;
};

}  // namespace

std::vector<std::string> FindOneLetterVariants(const TWordStore& store, std::string_view baseText) {
  std::vector<std::string> results;
  if (!FitsLongestWord(baseText)) return results;
  const std::string base = Capitalise(baseText);
  const TWordRange range{'a', 'z', base.size(), base.size()};
  if (base.size() <= TShortWordTest::kLongest) {
    const TShortWordTest test(base);
    store.Scan(range, [&](std::string_view word) {
      if (test.DiffersOnce(word)) results.push_back(Capitalise(word));
    });
  } else {
    store.Scan(range, [&](std::string_view word) {
      if (CountDifferences(word, base) == 1) results.push_back(Capitalise(word));
    });
  }
  return results;
}

}  // namespace quorvel
