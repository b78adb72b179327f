// A packed entry, byte by byte:
//
//   +--------+---------------------------+
//   |  flag  |  tail (0 or more bytes)   |
//   +--------+---------------------------+
//    7 6 5 4 3..0
//    | | | | +---- S: leading characters shared with the previous word, 0..15
//    | | | +------ mark 0x10
//    | | +-------- mark 0x20
//    | +---------- mark 0x40
//    +------------ always 1
//
// The word is the first S characters of the previous word followed by the
// tail. S is capped at 15, so a word that agrees with its predecessor in 16 or
// more characters stores everything from its 16th character on. An entry
// with S = 0 needs no predecessor, which is what lets the letter index start
// unpacking at the first word of any letter.
//
// The three marks together carry the word's class, how common it is, as
// 8 - v for v the marks read as a 3-bit number (Mark40 the high bit):
//
//   marks 40 20 10:  1 1 1  1 1 0  1 0 1  1 0 0  0 1 1  0 1 0  0 0 1  0 0 0
//   class:             1      2      3      4      5      6      7      8
//
// so an entry whose marks are all 0, as packing without classes writes
// them, holds a word of class 8 (rare, or in no list), and the words and
// their order never depend on the marks.

#include "engine/packed_entry.h"

#include <algorithm>

namespace quorvel {

std::string EncodeEntry(std::string_view previous, std::string_view word, bool mark40, bool mark20,
                        bool mark10) {
  const std::size_t limit = std::min({previous.size(), word.size(), kMaxShared});
  std::size_t shared = 0;
  while (shared < limit && word[shared] == previous[shared]) ++shared;

  std::uint8_t flags = kEntryBit | static_cast<std::uint8_t>(shared);
  if (mark40) flags |= kMark40;
  if (mark20) flags |= kMark20;
  if (mark10) flags |= kMark10;

  std::string entry;
  entry.reserve(1 + word.size() - shared);
  entry.push_back(static_cast<char>(flags));
  entry.append(word.substr(shared));
  return entry;
}

TDecodedEntry DecodeEntry(std::string_view previous, std::string_view entry) {
  TDecodedEntry decoded;
  if (entry.empty()) return decoded;
  const std::uint8_t flags = EntryFlags(entry);
  const std::size_t shared = std::min<std::size_t>(flags & kSharedMask, previous.size());
  decoded.word.reserve(shared + entry.size() - 1);
  decoded.word.assign(previous.substr(0, shared));
  decoded.word.append(entry.substr(1));
  decoded.mark40 = flags & kMark40;
  decoded.mark20 = flags & kMark20;
  decoded.mark10 = flags & kMark10;
  return decoded;
}

}  // namespace quorvel
