#include "dictionary/dictionary.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "dictionary/packed_entry.h"
#include "platform/application.h"

namespace quorvel {
namespace {

constexpr int Slot(unsigned char letter) { return letter - 'a'; }

constexpr bool IsLetter(unsigned char c) { return c >= 'a' && c <= 'z'; }

}  // namespace

TDic::TDic(std::string programDir) : ProgramDir(std::move(programDir)) {
  if (ProgramDir.empty() || ProgramDir.back() != '/') ProgramDir.push_back('/');
  ReadConfiguration();
}

std::unique_ptr<TDic> CreateDic() { return std::make_unique<TDic>(ProgramFolder()); }

std::unique_ptr<TDic> CreateDic(std::string programDir) {
  return std::make_unique<TDic>(std::move(programDir));
}

// Entries whose word does not begin with a letter a to z (or is empty) write
// no slot and leave `previous` as it was: they sit inside the block of the
// letter before them and are passed over by NextWord. Entries out of
// alphabetical order write nothing either but do move `previous` back, so the
// next letter's slots are written again.
void TDic::RebuildIndex() {
  LetterIndex.fill(-1);
  unsigned char previous = 'a' - 1;
  unsigned char current = 0;
  std::int32_t longest = 0;

  const std::size_t count = Entries.size();
  const char* data = Entries.Data();
  const std::uint32_t* starts = Entries.Starts();
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t begin = starts[i];
    const std::uint32_t length = starts[i + 1] - begin;
    if (length == 0) {  // no flag byte: an empty word
      current = 0;
      continue;
    }
    const std::size_t shared = static_cast<unsigned char>(data[begin]) & kSharedMask;
    longest = std::max<std::int32_t>(longest, static_cast<std::int32_t>(shared + length - 1));
    if (shared == 0) current = length > 1 ? static_cast<unsigned char>(data[begin + 1]) : 0;
    if (!IsLetter(current) || current == previous) continue;
    if (current > previous) {
      for (int slot = Slot(previous) + 1; slot <= Slot(current); ++slot) {
        LetterIndex[slot] = static_cast<std::int32_t>(i);
      }
    }
    previous = current;
  }
  for (int slot = Slot(previous) + 1; slot < kIndexSlots; ++slot) {
    LetterIndex[slot] = static_cast<std::int32_t>(count);
  }
  LongestWord = longest;
  IndexStale = false;
}

void TDic::BeginRange(char firstLetter, std::uint8_t minLength, char lastLetter,
                      std::uint8_t maxLength) {
  StartRange(firstLetter, minLength, lastLetter, maxLength);
}

void TDic::BeginRangeAnyLength(char firstLetter, std::uint8_t minLength, char lastLetter) {
  StartRange(firstLetter, minLength, lastLetter, SIZE_MAX);
}

void TDic::StartRange(char firstLetter, std::size_t minLength, char lastLetter,
                      std::size_t maxLength) {
  const unsigned char first = static_cast<unsigned char>(firstLetter) | 0x20;
  const unsigned char last = static_cast<unsigned char>(lastLetter) | 0x20;
  // Setting bit 0x20 is the ASCII lowercase only for letters; anything else
  // (digits, punctuation, bytes above 0x7F) rejects the range.
  const auto isAsciiLetter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  if (!isAsciiLetter(firstLetter) || !isAsciiLetter(lastLetter)) {
    Position = static_cast<std::int32_t>(Entries.size());
    return;
  }
  FirstLetter = static_cast<char>(first);
  LastLetter = static_cast<char>(last);
  MinLength = static_cast<std::uint8_t>(std::min<std::size_t>(minLength, 255));
  MaxLength = static_cast<std::uint8_t>(std::min<std::size_t>(maxLength, 255));
  minLength_ = minLength;
  maxLength_ = maxLength;
  if (IndexStale) RebuildIndex();
  Position = std::max(LetterIndex[Slot(first)], 0) - 1;
  PreviousWord.clear();
  CurrentWord.clear();
}

bool TDic::NextWord(std::string& word) {
  bool mark40, mark20, mark10;
  return NextWord(word, mark40, mark20, mark10);
}

namespace {

// The first 16 bytes of a word, byte i in bits 8i to 8i + 7 (little-endian
// loads). Holding them in a register lets each entry be unpacked with a
// shift and a mask instead of copies through memory, whose loads would wait
// on the stores just made.
__extension__ typedef unsigned __int128 TWordHead;
static_assert(std::endian::native == std::endian::little, "TWordHead assumes little-endian loads");
constexpr std::size_t kHeadBytes = sizeof(TWordHead);
static_assert(kHeadBytes == TEntryList::kPadding && kMaxShared < kHeadBytes);

TWordHead LoadHead(const char* bytes) {
  TWordHead head;
  std::memcpy(&head, bytes, kHeadBytes);
  return head;
}

// A word as the iteration holds it: its head, and where its bytes from the
// 17th on lie (they always come from one entry's tail, as no more than 15
// characters are ever shared).
struct TWordView {
  TWordHead head = 0;
  std::size_t length = 0;
  const char* rest = nullptr;

  void CopyTo(std::string& word) const {
    char head_bytes[kHeadBytes];
    std::memcpy(head_bytes, &head, kHeadBytes);
    word.assign(head_bytes, std::min(length, kHeadBytes));
    if (length > kHeadBytes) word.append(rest, length - kHeadBytes);
  }
};

TWordView ViewOf(const std::string& word) {
  char head_bytes[kHeadBytes] = {};
  std::memcpy(head_bytes, word.data(), std::min(word.size(), kHeadBytes));
  return {LoadHead(head_bytes), word.size(), word.data() + std::min(word.size(), kHeadBytes)};
}

}  // namespace

bool TDic::NextWord(std::string& word, bool& mark40, bool& mark20, bool& mark10) {
  const unsigned char last = static_cast<unsigned char>(LastLetter);
  if (!IsLetter(last)) return false;  // no range accepted yet

  const std::int32_t count = static_cast<std::int32_t>(Entries.size());
  // After a load that found no file, the index may still describe the old
  // entries; the entry count bounds the range all the same.
  const std::int32_t end = std::min(last < 'z' ? LetterIndex[Slot(last) + 1] : count, count);

  const char* data = Entries.Data();
  const std::uint32_t* starts = Entries.Starts();
  std::int32_t position = std::max(Position, -1);
  TWordView current = ViewOf(CurrentWord);
  TWordView previous;
  int flags = -1;  // of the last entry unpacked; -1 while none was
  bool found = false;

  for (;;) {
    // The word just made becomes the previous one.
    previous = current;
    current = TWordView();
    if (position < INT32_MAX) ++position;
    if (position >= end) break;

    const std::uint32_t begin = starts[position];
    const std::size_t length = starts[position + 1] - begin;
    if (length == 0) {  // no flag byte: an empty word without marks
      flags = 0;
      continue;
    }
    flags = static_cast<unsigned char>(data[begin]);
    const std::size_t shared =
        std::min<std::size_t>(static_cast<std::size_t>(flags) & kSharedMask, previous.length);
    const char* tail = data + begin + 1;  // the list's padding makes 16 bytes readable here
    const TWordHead kept = (TWordHead(1) << (8 * shared)) - 1;
    current.head = (previous.head & kept) | (LoadHead(tail) << (8 * shared));
    current.length = shared + length - 1;
    current.rest = tail + (kHeadBytes - shared);

    if (current.length == 0) continue;
    const unsigned char initial = static_cast<unsigned char>(current.head);
    if (!IsLetter(initial)) continue;
    if (initial > last) break;
    if (current.length >= minLength_ && current.length <= maxLength_) {
      found = true;
      break;
    }
  }

  Position = position;
  // `previous` may still point into CurrentWord, so it is copied first.
  previous.CopyTo(PreviousWord);
  current.CopyTo(CurrentWord);
  if (flags >= 0) {
    mark40 = flags & kMark40;
    mark20 = flags & kMark20;
    mark10 = flags & kMark10;
  }
  if (found) word = CurrentWord;
  return found;
}

}  // namespace quorvel
