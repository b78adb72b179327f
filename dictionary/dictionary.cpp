#include "dictionary/dictionary.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// The bytes of a word's head (TDic::currentHead_, chunkHeads_).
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

// `word` = the first `length` (at most kHeadBytes) bytes of `head`. The
// words before the ones a search returns have any length, so a copy sized
// to the length (and a resize that grows one time and shrinks the next)
// takes branches that miss about every other time. Sixteen bytes are
// copied whatever the length and the string is cut back to it: the same
// steps for every length. The string keeps its capacity, so only its first
// such copy allocates.
inline void SetFixedHead(std::string& word, const char* head, std::size_t length) {
  word.assign(head, kHeadBytes);
  word.resize(length);
}

// Words up to this length keep the checked iteration's arithmetic within 32 bits.
constexpr std::size_t kLongestCheckedWord = std::size_t{1} << 24;

// A word's head held in a register while entries are unpacked into it. An
// entry with shared count S keeps the head's first S bytes and takes the
// rest from its tail, read as a fixed 16 bytes from S bytes before the tail
// (still inside the list: every byte of the word before lies in an earlier
// tail, and the list ends in padding).
#if defined(__SSE2__)
using THeadValue = __m128i;

struct TKeepMasks {
  // masks[s] keeps the first s bytes.
  alignas(16) std::uint8_t masks[kHeadBytes][kHeadBytes];
  constexpr TKeepMasks() : masks{} {
    for (std::size_t s = 0; s < kHeadBytes; ++s) {
      for (std::size_t j = 0; j < s; ++j) masks[s][j] = 0xFF;
    }
  }
};
constexpr TKeepMasks kKeep;

inline THeadValue LoadHead(const char* head) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(head));
}
inline void StoreHead(char* head, THeadValue value) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(head), value);
}
inline THeadValue UnpackHead(THeadValue head, std::size_t shared, const char* tail) {
  const __m128i keep = _mm_load_si128(reinterpret_cast<const __m128i*>(kKeep.masks[shared]));
  const __m128i fresh = _mm_loadu_si128(reinterpret_cast<const __m128i*>(tail - shared));
  return _mm_or_si128(_mm_and_si128(keep, head), _mm_andnot_si128(keep, fresh));
}
#else
struct THeadValue {
  char bytes[kHeadBytes];
};
inline THeadValue LoadHead(const char* head) {
  THeadValue value;
  std::memcpy(value.bytes, head, kHeadBytes);
  return value;
}
inline void StoreHead(char* head, THeadValue value) { std::memcpy(head, value.bytes, kHeadBytes); }
inline THeadValue UnpackHead(THeadValue head, std::size_t shared, const char* tail) {
  std::memcpy(head.bytes + shared, tail, kHeadBytes - shared);
  return head;
}
#endif

// Every kHeadStride-th entry's head is noted by RebuildIndex (TDic::chunkHeads_).
constexpr std::size_t kHeadStride = 8;

// The head of the word at entry `at`, unpacked from the head noted for the
// last multiple of kHeadStride at or before it: at most kHeadStride - 1
// entries, each a few register operations.
inline THeadValue RebuildHead(const char* data, const std::uint32_t* starts, const char* chunkHeads,
                              std::size_t at) {
  THeadValue value = LoadHead(chunkHeads + at / kHeadStride * kHeadBytes);
  for (std::size_t q = (at & ~(kHeadStride - 1)) + 1; q <= at; ++q) {
    const std::uint32_t begin = starts[q];
    value =
        UnpackHead(value, static_cast<unsigned char>(data[begin]) & kSharedMask, data + begin + 1);
  }
  return value;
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
// before. NextWord relies on exactly that for its fast path (NextWordChecked),
// and on the word lengths and heads noted here for it.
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
  const char* text = Entries.Data();
  const auto* data = reinterpret_cast<const unsigned char*>(text);
  const std::uint32_t* starts = Entries.Starts();

  // Entry i's head goes to chunkHeads_[(i + 7) / 8]: the last entry to
  // write slot k is entry 8k. The lengths end in a block of zeros, so that
  // NextInLengths may read a whole block past the last entry.
  const std::size_t headsAt = (count + 2 * kHeadBytes - 1) & ~(kHeadBytes - 1);
  std::size_t aidBytes = headsAt + (count / kHeadStride + 2) * kHeadBytes;
  // Half a MiB and more is worth a huge page of its own.
  if (aidBytes >= (std::size_t{1} << 19)) aidBytes = std::max(aidBytes, std::size_t{1} << 20);
  searchAids_.resize(aidBytes);
  auto* lengths = reinterpret_cast<std::uint8_t*>(searchAids_.data());
  char* heads = searchAids_.data() + headsAt;
  std::fill_n(lengths + count, kHeadBytes, 0);
  wordLengths_ = lengths;
  chunkHeads_ = heads;
  THeadValue head = LoadHead(text);  // any bytes: the first word shares none
  const auto note = [&](std::size_t i) {
    lengths[i] = static_cast<std::uint8_t>(std::min<std::size_t>(wordLength, 255));
    StoreHead(heads + (i + kHeadStride - 1) / kHeadStride * kHeadBytes, head);
  };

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
      head = UnpackHead(head, shared, text + begin + 1);
      note(i);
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
    head = UnpackHead(head, 0, text + begin + 1);
    note(i);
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
  // The bounds as NextInLengths tests them. No checked word is longer than
  // kLongestCheckedWord, so bounds beyond it are all the same; crossed
  // bounds match no length at all.
  lengthsMatch_ = minLength_ <= maxLength_ && minLength_ <= kLongestCheckedWord;
  lengthsLowest_ = static_cast<std::uint8_t>(std::min<std::size_t>(minLength_, 255));
  lengthsSpan_ = static_cast<std::uint8_t>(std::min<std::size_t>(maxLength_, 255) - lengthsLowest_);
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
// so whether an entry is returned follows from its length alone, which
// RebuildIndex noted in wordLengths_: the iteration looks for the next
// length in bounds there, 16 entries at a time, and unpacks no word on the
// way. The words that the caller sees (the one returned and the one before
// it) are then unpacked from the nearest head that RebuildIndex noted.
// Inlined into NextWord, as it runs once for every word a search looks at.
[[gnu::always_inline]] inline bool TDic::NextWordChecked(std::string& word, bool& mark40,
                                                         bool& mark20, bool& mark10) {
  const std::int32_t end = RangeEnd();
  const char* data = Entries.Data();
  const std::uint32_t* starts = Entries.Starts();

  const std::int32_t first =
      Position < std::numeric_limits<std::int32_t>::max() ? Position + 1 : Position;
  const std::int32_t i = first < end ? NextInLengths(first, end) : first;

  // PreviousWord becomes the word before i: the current one when the search
  // stopped at once, otherwise the last one passed over.
  THeadValue head;
  if (i > first) {
    head = RebuildHead(data, starts, chunkHeads_, static_cast<std::size_t>(i - 1));
    alignas(16) char previousHead[kHeadBytes];
    StoreHead(previousHead, head);
    const std::size_t length = wordLengths_[static_cast<std::size_t>(i - 1)];
    if (length <= kHeadBytes) {
      SetFixedHead(PreviousWord, previousHead, length);
    } else {
      const std::uint32_t begin = starts[i - 1];
      SetHeadAndRest(PreviousWord, previousHead,
                     static_cast<unsigned char>(data[begin]) & kSharedMask, data + begin + 1,
                     starts[i] - begin - 1);
    }
  } else {
    head = LoadHead(currentHead_.data());
    PreviousWord.swap(CurrentWord);
  }
  Position = checkedPosition_ = i;

  if (i >= end) {
    CurrentWord.clear();
    if (i > first) mark40 = mark20 = mark10 = false;  // checked entries carry no marks
    return false;
  }

  // The word at i: its shared characters from the word before, then its tail.
  const std::uint32_t begin = starts[i];
  const std::size_t shared = static_cast<unsigned char>(data[begin]) & kSharedMask;
  const std::size_t tail = starts[i + 1] - begin - 1;
  const char* tailBytes = data + begin + 1;
  StoreHead(currentHead_.data(), UnpackHead(head, shared, tailBytes));
  SetHeadAndRest(CurrentWord, currentHead_.data(), shared, tailBytes, tail);
  mark40 = mark20 = mark10 = false;
  SetWord(word, CurrentWord.data(), CurrentWord.size(), nullptr, 0);
  return true;
}

[[gnu::always_inline]] inline std::int32_t TDic::NextInLengths(std::int32_t from,
                                                               std::int32_t end) const {
  if (!lengthsMatch_) return end;
  const std::uint8_t* lengths = wordLengths_;
  const auto count = static_cast<std::size_t>(end);
  std::size_t i = static_cast<std::size_t>(from);
  for (;;) {
#if defined(__SSE2__)
    // Length L is in bounds when L - lowest <= span (in bytes, unsigned):
    // one subtraction and an unsigned minimum per 16 entries.
    const __m128i low = _mm_set1_epi8(static_cast<char>(lengthsLowest_));
    const __m128i span = _mm_set1_epi8(static_cast<char>(lengthsSpan_));
    const auto inBounds = [&](std::size_t block) {
      const __m128i offset =
          _mm_sub_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(lengths + block)), low);
      return static_cast<unsigned>(
          _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(offset, span), offset)));
    };
    std::size_t block = i & ~(kHeadBytes - 1);
    unsigned found = inBounds(block) & (~0u << (i - block));
    while (found == 0) {
      block += kHeadBytes;
      if (block >= count) return end;
      found = inBounds(block);
    }
    i = block + static_cast<std::size_t>(__builtin_ctz(found));
#else
    while (i<count&& static_cast<std::uint8_t>(lengths[i] - lengthsLowest_)> lengthsSpan_) ++i;
#endif
    if (i >= count) return end;
    // 255 stands for every length from 255 on: check those exactly.
    if (lengths[i] < 255) [[likely]]
      return static_cast<std::int32_t>(i);
    const std::uint32_t begin = Entries.Starts()[i];
    const std::size_t length = (static_cast<unsigned char>(Entries.Data()[begin]) & kSharedMask) +
                               Entries.Starts()[i + 1] - begin - 1;
    if (length >= minLength_ && length <= maxLength_) return static_cast<std::int32_t>(i);
    ++i;
    if (i >= count) return end;
  }
}

}  // namespace quorvel
