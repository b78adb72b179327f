// Packed dictionary entries: each word stored front-compressed against the
// word before it, led by a flag byte with three marks and the shared count.
// The layout is drawn at the top of packed_entry.cpp.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quorvel {

// Flag byte bits.
inline constexpr std::uint8_t kEntryBit = 0x80;  // set in every entry this system makes
inline constexpr std::uint8_t kMark40 = 0x40;
inline constexpr std::uint8_t kMark20 = 0x20;
inline constexpr std::uint8_t kMark10 = 0x10;
inline constexpr std::uint8_t kSharedMask = 0x0F;
inline constexpr std::size_t kMaxShared = 15;

struct TDecodedEntry {
  std::string word;
  bool mark40 = false;
  bool mark20 = false;
  bool mark10 = false;
};

// Packs `word` against `previous`, the word packed just before it (empty for
// the first entry). The result is 1 + word.size() - S bytes long, where S is
// the shared count.
std::string EncodeEntry(std::string_view previous, std::string_view word, bool mark40, bool mark20,
                        bool mark10);

// Unpacks `entry` against `previous`, the word unpacked just before it. A
// shared count beyond previous.size() takes all of `previous`. An empty entry
// has no flag byte and unpacks to the empty word without marks.
TDecodedEntry DecodeEntry(std::string_view previous, std::string_view entry);

// The entry's flag byte; 0 for an empty entry.
inline std::uint8_t EntryFlags(std::string_view entry) {
  return entry.empty() ? 0 : static_cast<std::uint8_t>(entry.front());
}

// The shared count S of an entry.
inline std::size_t EntryShared(std::string_view entry) { return EntryFlags(entry) & kSharedMask; }

// How common a word is: class 1 holds the commonest words, class 8 the
// rarest and those that no source lists (see word_classes.h).
using TWordClass = std::uint8_t;
inline constexpr TWordClass kCommonestClass = 1;
inline constexpr TWordClass kRarestClass = 8;
inline constexpr std::uint8_t kMarks = kMark40 | kMark20 | kMark10;

// The three marks read as a number v from 0 to 7, Mark40 its high bit, carry
// a word's class as 8 - v: marks 0 are class 8, so a rare word or one that
// no source lists costs nothing, and class 1 sets all three. Requires
// 1 <= wordClass <= 8.
constexpr std::uint8_t MarksOfClass(TWordClass wordClass) {
  return static_cast<std::uint8_t>((kRarestClass - wordClass) << 4);
}
// The class that a flag byte's marks carry.
constexpr TWordClass ClassOfFlags(std::uint8_t flags) {
  return static_cast<TWordClass>(kRarestClass - ((flags & kMarks) >> 4));
}

}  // namespace quorvel
