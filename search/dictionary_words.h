// The one place where the letter tools (anagrams, racks, phrases and
// patterns) read a dictionary: every word of a range of initials and
// lengths, handed to a visitor in dictionary order.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "dictionary/UDict.h"

namespace quorvel {

// Words whose initial lies from `first` to `last` (letters a to z) and whose
// length lies from `minLength` to `maxLength`; `maxLength` may pass 255.
struct TWordRange {
  char first = 'a';
  char last = 'z';
  std::size_t minLength = 0;
  std::size_t maxLength = SIZE_MAX;
};

// Calls `visit(word)` with every word of `range` in `dic`, in dictionary
// order. The view is valid only during the call.
template <typename TVisit>
void VisitWords(TDic& dic, const TWordRange& range, TVisit&& visit) {
  if (range.minLength > range.maxLength) return;
  // A range's bounds are 8-bit; past 255 the length test here decides.
  const auto lowest = static_cast<std::uint8_t>(std::min<std::size_t>(range.minLength, 255));
  if (range.maxLength > 255) {
    dic.BeginRangeAnyLength(range.first, lowest, range.last);
  } else {
    dic.BeginRange(range.first, lowest, range.last, static_cast<std::uint8_t>(range.maxLength));
  }
  dic.ScanRange([&](std::string_view word) {
    if (word.size() >= range.minLength && word.size() <= range.maxLength) visit(word);
  });
}

// VisitWords over the words whose initial is one of `initials` (a at bit
// 0), a range for each run of them.
template <typename TVisit>
void VisitWordsByInitials(TDic& dic, std::uint32_t initials, std::size_t minLength,
                          std::size_t maxLength, TVisit&& visit) {
  for (int first = 0; first < 26; ++first) {
    if (((initials >> first) & 1) == 0) continue;
    int last = first;
    while (last + 1 < 26 && ((initials >> (last + 1)) & 1) != 0) ++last;
    VisitWords(
        dic, {static_cast<char>('a' + first), static_cast<char>('a' + last), minLength, maxLength},
        visit);
    first = last;
  }
}

}  // namespace quorvel
