#include "search/variant_search.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "dictionary/UDict.h"

namespace quorvel {
namespace {

inline char CapitalOf(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 0x20) : c; }

// The number of positions where the capitals of `word` and `base` (already
// in capitals, of the same length) differ, counted until it exceeds 1.
int CountDifferences(const std::string& word, const std::string& base) {
  int differences = 0;
  for (std::size_t i = 0; i < base.size(); ++i) {
    if (CapitalOf(word[i]) != base[i] && ++differences > 1) break;
  }
  return differences;
}

#if defined(__SSE2__)
// Words of up to 16 letters are compared all at once: which position a
// word first differs in, or a second time, follows no pattern, so a loop
// that stops there costs a mispredicted branch for nearly every word.
//
// A word is read with two loads that may overlap, as a fixed-size copy
// would be (bytes 0-7 and n-8 to n-1 for n >= 8, and so on), straight into
// a register: assembling it in memory first would make the 16-byte load
// wait for the smaller stores. The base word is read the same way, so the
// lanes line up, and the lanes that repeat a position are left out.
class TShortWordTest {
 public:
  static constexpr std::size_t kLongest = 16;

  explicit TShortWordTest(const std::string& base)
      : length_(base.size()), base_(Load(base.data(), length_)), lanes_(Lanes(length_)) {}

  // Whether `word` (of the base's length) differs from the base in exactly one position.
  bool DiffersOnce(const std::string& word) const {
    const __m128i bytes = Load(word.data(), length_);
    // Letters a to z are the bytes whose distance from 'a' is at most 25.
    const __m128i fromA = _mm_sub_epi8(bytes, _mm_set1_epi8('a'));
    const __m128i lower = _mm_cmpeq_epi8(_mm_min_epu8(fromA, _mm_set1_epi8(25)), fromA);
    const __m128i capitals = _mm_sub_epi8(bytes, _mm_and_si128(lower, _mm_set1_epi8(0x20)));
    const auto equal = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(capitals, base_)));
    const unsigned differing = ~equal & lanes_;
    return differing != 0 && (differing & (differing - 1)) == 0;
  }

 private:
  static __m128i Load(const char* text, std::size_t n) {
    if (n >= 8) {
      std::uint64_t low, high;
      std::memcpy(&low, text, 8);
      std::memcpy(&high, text + n - 8, 8);
      return _mm_set_epi64x(static_cast<long long>(high), static_cast<long long>(low));
    }
    if (n >= 4) {
      std::uint32_t low, high;
      std::memcpy(&low, text, 4);
      std::memcpy(&high, text + n - 4, 4);
      return _mm_cvtsi64_si128(static_cast<long long>(std::uint64_t{high} << 32 | low));
    }
    if (n == 0) return _mm_setzero_si128();
    const auto byte = [&](std::size_t i) {
      return std::uint32_t{static_cast<unsigned char>(text[i])};
    };
    return _mm_cvtsi32_si128(static_cast<int>(byte(0) | byte(n / 2) << 8 | byte(n - 1) << 16));
  }

  // The lanes of Load that hold a position of their own.
  static unsigned Lanes(std::size_t n) {
    if (n >= 8) return 0x00FFu | (0xFF00u << (16 - n) & 0xFF00u);
    if (n >= 4) return 0x0Fu | (0xF0u << (8 - n) & 0xF0u);
    return (1u << n) - 1;  // n < 4: lanes 0, n / 2 and n - 1 repeat one another only where n < 3
  }

  std::size_t length_;
  __m128i base_;
  unsigned lanes_;
};
#endif

}  // namespace

std::string Capitalise(std::string_view text) {
  std::string capitals(text);
  for (char& c : capitals) c = CapitalOf(c);
  return capitals;
}

void FindOneLetterVariants(TDic& dic, std::string_view baseText,
                           std::vector<std::string>& results) {
  if (baseText.size() > 255) return;
  const std::string base = Capitalise(baseText);
  const std::size_t n = base.size();
  const auto length = static_cast<std::uint8_t>(n);
  dic.BeginRange('a', length, 'z', length);

  // NextWord returns only words of length n.
  std::string word;
  bool mark40, mark20, mark10;  // the search has no use for them
#if defined(__SSE2__)
  if (n <= TShortWordTest::kLongest) {
    const TShortWordTest test(base);
    while (dic.NextWord(word, mark40, mark20, mark10)) {
      if (test.DiffersOnce(word)) results.push_back(Capitalise(word));
    }
    return;
  }
#endif
  while (dic.NextWord(word, mark40, mark20, mark10)) {
    if (CountDifferences(word, base) == 1) results.push_back(Capitalise(word));
  }
}

}  // namespace quorvel
