#include "dictionary/dictionary.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>

#include "dictionary/packed_entry.h"
#include "platform/application.h"

namespace quorvel {
namespace {

constexpr int Slot(unsigned char letter) { return letter - 'a'; }

constexpr bool IsLetter(unsigned char c) { return c >= 'a' && c <= 'z'; }

// Copies n bytes (the ranges must not overlap). Words are mostly short and
// of few lengths, where a call to memcpy costs more than the copy: sizes up
// to 16 go as two fixed-size moves that may overlap each other.
inline void CopyBytes(char* out, const char* in, std::size_t n) {
  if (n > 16) {
    std::memcpy(out, in, n);
  } else if (n >= 8) {
    std::uint64_t low, high;
    std::memcpy(&low, in, 8);
    std::memcpy(&high, in + n - 8, 8);
    std::memcpy(out, &low, 8);
    std::memcpy(out + n - 8, &high, 8);
  } else if (n >= 4) {
    std::uint32_t low, high;
    std::memcpy(&low, in, 4);
    std::memcpy(&high, in + n - 4, 4);
    std::memcpy(out, &low, 4);
    std::memcpy(out + n - 4, &high, 4);
  } else if (n > 0) {
    out[0] = in[0];
    out[n / 2] = in[n / 2];
    out[n - 1] = in[n - 1];
  }
}

// `word` = first[0, firstSize) followed by second[0, secondSize), through
// resize (free when the length stays, as it does from word to word of a
// search) rather than the general assign.
inline void SetWord(std::string& word, const char* first, std::size_t firstSize, const char* second,
                    std::size_t secondSize) {
  word.resize(firstSize + secondSize);
  CopyBytes(word.data(), first, firstSize);
  CopyBytes(word.data() + firstSize, second, secondSize);
}

// The bytes of a word's head buffer (TDic::previousHead_, currentHead_).
constexpr std::size_t kHeadBytes = 16;
static_assert(kMaxShared < kHeadBytes && kHeadBytes <= TEntryList::kPadding);

// `word` = a word of `shared` + `tailSize` bytes whose first kHeadBytes (or
// all, when shorter) are in `head` and the rest at the end of `tail`.
inline void SetHeadAndRest(std::string& word, const char* head, std::size_t shared,
                           const char* tail, std::size_t tailSize) {
  const std::size_t length = shared + tailSize;
  if (length <= kHeadBytes) {
    SetWord(word, head, length, nullptr, 0);
  } else {
    SetWord(word, head, kHeadBytes, tail + (kHeadBytes - shared), length - kHeadBytes);
  }
}

// Words up to this length keep the checked loop's arithmetic within 32 bits.
constexpr std::size_t kLongestCheckedWord = std::size_t{1} << 24;

// The checked loop (see NextWordChecked) from entry `i` up to `end`: the first
// entry whose word length L satisfies L - lowest <= span (unsigned), or
// `end`. For each entry passed it records the entry under its shared count.
//
// With the flag byte being 0x80 + S, L - lowest = flag + size - (0x81 +
// lowest), so neither a mask nor the shared count is needed apart; and when
// the range has one length only (the search's case), the test is one
// comparison. Two entries per turn save the loop's own bookkeeping, which
// is most of what is left.
template <bool kOneLength>
[[gnu::always_inline]] inline std::int32_t ScanChecked(const unsigned char* bytes,
                                                       const std::uint32_t* starts, std::int32_t i,
                                                       std::int32_t end, std::uint32_t lowest,
                                                       std::uint32_t span,
                                                       std::int32_t* lastWithShared) {
  // Offsets are widened once to the address width, so that no instruction
  // goes to extending them again before each load.
  const std::size_t bias = kEntryBit + 1 + std::size_t{lowest};
  const auto matches = [&](std::size_t flags, std::size_t size) {
    if constexpr (kOneLength) {
      return flags + size == bias;
    } else {
      return static_cast<std::uint32_t>(flags + size - bias) <= span;
    }
  };
  const auto note = [&](std::size_t flags, std::int32_t position) {
    lastWithShared[flags - kEntryBit] = position;
  };
  std::size_t begin = starts[i];
  for (; i + 1 < end; i += 2) {
    const std::size_t middle = starts[i + 1];
    const std::size_t after = starts[i + 2];
    const std::size_t first = bytes[begin];
    const std::size_t second = bytes[middle];
    if (matches(first, middle - begin)) return i;
    note(first, i);
    if (matches(second, after - middle)) return i + 1;
    note(second, i + 1);
    begin = after;
  }
  if (i < end) {
    const std::size_t flags = bytes[begin];
    if (matches(flags, starts[i + 1] - begin)) return i;
    note(flags, i);
    ++i;
  }
  return i;
}

}  // namespace

TDic::TDic(std::string programDir) : ProgramDir(std::move(programDir)) {
  if (ProgramDir.empty() || ProgramDir.back() != '/') ProgramDir.push_back('/');
  ReadConfiguration();
}

std::unique_ptr<TDic> CreateDic() { return std::make_unique<TDic>(ProgramFolder()); }

std::unique_ptr<TDic> CreateDic(std::string programDir) {
  return std::make_unique<TDic>(std::move(programDir));
}

// RebuildIndex follows the words themselves: a word's length is
// min(S, length of the word before) + tail, and it keeps the initial of the
// word before only when it shares at least one character with it. For the
// entries this system packs that is S + tail and "S > 0", but a packed file
// made elsewhere can claim more shared characters than the word before has.
//
// Entries whose word does not begin with a letter a to z (or is empty) write
// no slot and leave `previous` as it was: they sit inside the block of the
// letter before them and are passed over by NextWord. Entries out of
// alphabetical order write nothing either but do move `previous` back, so the
// next letter's slots are written again.
//
// On the way it notes whether every entry is well formed: it has a flag byte
// with bit 7 set and no marks (as every entry this system packs), shares no
// more than the word before has, its word is no longer than
// kLongestCheckedWord and begins with a letter no earlier than the one
// before. NextWord relies on exactly that for its fast path (NextWordChecked).
void TDic::RebuildIndex() {
  LetterIndex.fill(-1);
  unsigned char previous = 'a' - 1;
  unsigned char current = 0;   // initial of the word just unpacked; 0 for none
  std::size_t wordLength = 0;  // of the word just unpacked
  std::size_t longest = 0;
  // Nonzero once an entry is not well formed. A flag byte is well formed
  // exactly when it equals kEntryBit | shared: that rules out marks, a
  // missing bit 7 and a claim of more than the word before has in one test.
  unsigned notWellFormed = 0;

  const std::size_t count = Entries.size();
  const auto* data = reinterpret_cast<const unsigned char*>(Entries.Data());
  const std::uint32_t* starts = Entries.Starts();
  std::uint32_t begin = starts[0];
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t end = starts[i + 1];
    const std::size_t length = end - begin;
    // An empty entry's "flag byte" is the next entry's, or padding: always
    // readable, and not used.
    const unsigned flags = data[begin];
    const std::size_t shared = std::min<std::size_t>(flags & kSharedMask, wordLength);
    // A word that shares its initial with the word before keeps `current`,
    // which the entry that set it has already checked and indexed (it left
    // `previous` equal to it, or marked the entries not well formed).
    if (shared != 0 && length != 0) [[likely]] {
      notWellFormed |= flags ^ (kEntryBit | shared);
      wordLength = shared + length - 1;
      longest = std::max(longest, wordLength);
      begin = end;
      continue;
    }
    if (length == 0) {  // no flag byte: an empty word
      wordLength = 0;
      current = 0;
      notWellFormed = 1;
      continue;
    }
    notWellFormed |= flags ^ kEntryBit;
    wordLength = length - 1;
    longest = std::max(longest, wordLength);
    current = length > 1 ? data[begin + 1] : 0;
    begin = end;
    if (!IsLetter(current)) {
      notWellFormed = 1;
      continue;
    }
    if (current == previous) continue;
    if (current > previous) {
      for (int slot = Slot(previous) + 1; slot <= Slot(current); ++slot) {
        LetterIndex[slot] = static_cast<std::int32_t>(i);
      }
    } else {
      notWellFormed = 1;
    }
    previous = current;
  }
  for (int slot = Slot(previous) + 1; slot < kIndexSlots; ++slot) {
    LetterIndex[slot] = static_cast<std::int32_t>(count);
  }
  LongestWord = static_cast<std::int32_t>(
      std::min<std::size_t>(longest, std::numeric_limits<std::int32_t>::max()));
  IndexStale = false;
  checkedWellFormed_ = notWellFormed == 0 && longest <= kLongestCheckedWord;
  checkedStamp_ = Entries.Stamp();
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
  // Setting bit 0x20 is the ASCII lowercase only for letters; anything else
  // (digits, punctuation, bytes above 0x7F) rejects the range.
  const auto isAsciiLetter = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  };
  if (!isAsciiLetter(firstLetter) || !isAsciiLetter(lastLetter)) {
    Position = static_cast<std::int32_t>(Entries.size());
    rangeOpen_ = false;
    checkedRange_ = false;
    return;
  }
  const unsigned char first = static_cast<unsigned char>(firstLetter) | 0x20;
  FirstLetter = static_cast<char>(first);
  LastLetter = static_cast<char>(static_cast<unsigned char>(lastLetter) | 0x20);
  MinLength = static_cast<std::uint8_t>(std::min<std::size_t>(minLength, 255));
  MaxLength = static_cast<std::uint8_t>(std::min<std::size_t>(maxLength, 255));
  minLength_ = minLength;
  maxLength_ = maxLength;
  if (IndexStale) RebuildIndex();
  Position = std::max(LetterIndex[Slot(first)], 0) - 1;
  PreviousWord.clear();
  CurrentWord.clear();
  rangeOpen_ = true;
  checkedRange_ = checkedWellFormed_ && checkedStamp_ == Entries.Stamp();
  checkedPosition_ = Position;
  lastWithShared_.fill(-1);
}

std::int32_t TDic::RangeEnd() const {
  const auto last = static_cast<unsigned char>(LastLetter);
  const auto count = static_cast<std::int32_t>(Entries.size());
  // After a load that found no file, the index may still describe the old
  // entries; the entry count bounds the range all the same.
  return std::min(last < 'z' ? LetterIndex[Slot(last) + 1] : count, count);
}

bool TDic::NextWord(std::string& word) {
  bool mark40, mark20, mark10;
  return NextWord(word, mark40, mark20, mark10);
}

bool TDic::NextWord(std::string& word, bool& mark40, bool& mark20, bool& mark10) {
  if (!rangeOpen_ || !IsLetter(static_cast<unsigned char>(LastLetter))) {
    // No range: the word just looked at still moves back and the position on.
    std::swap(PreviousWord, CurrentWord);
    CurrentWord.clear();
    if (Position < std::numeric_limits<std::int32_t>::max()) ++Position;
    return false;
  }
  // The fast path holds only while nobody has touched the entries or the
  // position since the range began on entries RebuildIndex found well formed.
  if (checkedRange_ && Position == checkedPosition_ && Entries.Stamp() == checkedStamp_) {
    return NextWordChecked(word, mark40, mark20, mark10);
  }
  checkedRange_ = false;
  return NextWordAnyEntries(word, mark40, mark20, mark10);
}

// The plain iteration, for any entries at all: each entry is unpacked against
// the word before it, exactly as DecodeEntry does, into buffers that are
// reused from one entry to the next.
bool TDic::NextWordAnyEntries(std::string& word, bool& mark40, bool& mark20, bool& mark10) {
  const std::int32_t end = RangeEnd();
  const auto last = static_cast<unsigned char>(LastLetter);
  Position = std::max(Position, -1);
  for (;;) {
    std::swap(PreviousWord, CurrentWord);
    CurrentWord.clear();
    if (Position < std::numeric_limits<std::int32_t>::max()) ++Position;
    if (Position >= end) return false;

    const std::string_view entry = Entries[static_cast<std::size_t>(Position)];
    if (entry.empty()) {  // no flag byte: an empty word without marks
      mark40 = mark20 = mark10 = false;
      continue;
    }
    const auto flags = static_cast<unsigned char>(entry.front());
    const std::size_t shared = std::min<std::size_t>(flags & kSharedMask, PreviousWord.size());
    CurrentWord.append(PreviousWord, 0, shared);
    CurrentWord.append(entry.substr(1));
    mark40 = flags & kMark40;
    mark20 = flags & kMark20;
    mark10 = flags & kMark10;

    if (CurrentWord.empty()) continue;
    const auto initial = static_cast<unsigned char>(CurrentWord.front());
    if (!IsLetter(initial)) continue;  // not part of any range
    if (initial > last) return false;
    if (CurrentWord.size() >= minLength_ && CurrentWord.size() <= maxLength_) {
      word = CurrentWord;
      return true;
    }
  }
}

// The iteration over well-formed entries. There, a word's length is S + tail
// and every word of the range's letters lies between the range's index slots,
// so whether an entry is returned follows from its flag byte and its size
// alone. The loop therefore reads two offsets and one byte per entry and
// builds no word; it only notes, per shared count, the last entry that had
// it. A word's byte j (j < 16) was last written by the latest entry whose
// shared count is at most j, so the words that the caller sees (the one
// returned and the one before it) are put together from those entries when
// the loop stops.
bool TDic::NextWordChecked(std::string& word, bool& mark40, bool& mark20, bool& mark10) {
  const std::int32_t end = RangeEnd();
  const auto* bytes = reinterpret_cast<const unsigned char*>(Entries.Data());
  const std::uint32_t* starts = Entries.Starts();

  const std::int32_t first =
      Position < std::numeric_limits<std::int32_t>::max() ? Position + 1 : Position;
  std::int32_t i = first;
  if (i < end) {
    // No checked word is longer than kLongestCheckedWord, so bounds beyond it
    // are all the same; crossed bounds match no length at all.
    constexpr std::size_t kBeyond = kLongestCheckedWord + 1;
    const auto lowest = static_cast<std::uint32_t>(std::min(minLength_, kBeyond));
    const auto highest = static_cast<std::uint32_t>(std::min(maxLength_, kBeyond));
    if (lowest == highest) {
      i = ScanChecked<true>(bytes, starts, i, end, lowest, 0, lastWithShared_.data());
    } else if (lowest < highest) {
      i = ScanChecked<false>(bytes, starts, i, end, lowest, highest - lowest,
                             lastWithShared_.data());
    } else {
      i = ScanChecked<true>(bytes, starts, i, end, kBeyond, 0, lastWithShared_.data());
    }
  }

  // PreviousWord becomes the word before i: the current one when the loop
  // stopped at once, otherwise the last one it passed over.
  if (i > first) {
    RebuildWord(i - 1, PreviousWord);
  } else {
    previousHead_ = currentHead_;
    SetWord(PreviousWord, CurrentWord.data(), CurrentWord.size(), nullptr, 0);
  }
  Position = checkedPosition_ = i;

  if (i >= end) {
    CurrentWord.clear();
    if (i > first) mark40 = mark20 = mark10 = false;  // checked entries carry no marks
    return false;
  }

  // The word at i: its shared characters from the word before, then its tail.
  const std::uint32_t begin = starts[i];
  const std::size_t shared = bytes[begin] & kSharedMask;  // well formed: <= PreviousWord.size()
  const std::size_t tail = starts[i + 1] - begin - 1;
  const char* tailBytes = Entries.Data() + begin + 1;
  lastWithShared_[shared] = i;
  // Both copies are of a fixed 16 bytes (the tail's are inside the list's
  // padding), so only the word's length, the same for every word of a
  // search, steers the copies into the strings.
  std::memcpy(currentHead_.data(), previousHead_.data(), kHeadBytes);
  std::memcpy(currentHead_.data() + shared, tailBytes, kHeadBytes);
  SetHeadAndRest(CurrentWord, currentHead_.data(), shared, tailBytes, tail);
  mark40 = mark20 = mark10 = false;
  SetWord(word, CurrentWord.data(), CurrentWord.size(), nullptr, 0);
  return true;
}

// Puts together the word at `position` (at most the last entry the checked
// loop passed) from the entries noted in lastWithShared_, into `word` and its
// first 16 bytes into previousHead_.
void TDic::RebuildWord(std::int32_t position, std::string& word) {
  const char* data = Entries.Data();
  const std::uint32_t* starts = Entries.Starts();
  const std::uint32_t begin = starts[position];
  const std::size_t shared = static_cast<unsigned char>(data[begin]) & kSharedMask;
  const std::size_t tail = starts[position + 1] - begin - 1;
  // Byte j comes from the latest entry noted under a shared count of at most
  // j. The running maximum is kept with conditional moves rather than
  // branches: which entry wins changes from byte to byte in no pattern that
  // a branch predictor could learn.
  char* head = previousHead_.data();
  std::int32_t source = -1;
  std::size_t sourceShared = 0;
  for (std::size_t j = 0; j < shared; ++j) {
    // The range's first entry has S = 0, so lastWithShared_[0] is one of the
    // range's entries by now.
    const std::int32_t candidate = lastWithShared_[j];
    const bool later = candidate > source;
    source = later ? candidate : source;
    sourceShared = later ? j : sourceShared;
    head[j] = data[starts[source] + 1 + (j - sourceShared)];
  }
  std::memcpy(head + shared, data + begin + 1, kHeadBytes);
  // The word before a match has any length, so a copy sized to it (and a
  // resize that grows one time and shrinks the next) takes branches that
  // miss about every other time. Sixteen bytes are copied whatever the
  // length, and the string is cut back to it: the same steps for every word
  // up to 16 bytes. The string keeps its capacity, so only its first such
  // copy allocates.
  const std::size_t length = shared + tail;
  word.assign(head, kHeadBytes);
  if (length <= kHeadBytes) {
    word.resize(length);
  } else {
    word.append(data + begin + 1 + (kHeadBytes - shared), length - kHeadBytes);
  }
}

}  // namespace quorvel
