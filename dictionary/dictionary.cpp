#include "dictionary/dictionary.h"

#include <algorithm>
#include <bit>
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
[[gnu::always_inline]] inline void CopyBytes(char* out, const char* in, std::size_t n) {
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
[[gnu::always_inline]] inline void SetHeadAndRest(std::string& word, const char* head,
                                                  std::size_t shared, const char* tail,
                                                  std::size_t tailSize) {
  const std::size_t length = shared + tailSize;
  if (length <= kHeadBytes) {
    SetWord(word, head, length, nullptr, 0);
  } else {
    SetWord(word, head, kHeadBytes, tail + (kHeadBytes - shared), length - kHeadBytes);
  }
}

// `word` = the first `length` (at most kHeadBytes) bytes of `head`, for
// the words a range returns, which mostly have one length: the resize is
// then skipped and the copy's branches go the same way every time.
[[gnu::always_inline]] inline void SetFromHead(std::string& word, const char* head,
                                               std::size_t length) {
  if (word.size() != length) word.resize(length);
  CopyBytes(word.data(), head, length);
}

// The same for the words before the ones a range returns. Those have any
// length, so a copy sized to the length (and a resize that grows one time and shrinks the next)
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
constexpr std::size_t kHeadStride = 4;

// The head of the word at entry `at`, unpacked forward from `head`, the
// head of the word at entry `from` (at most kHeadStride - 1 entries before
// `at`). It always takes kHeadStride - 1 steps: those past `at` unpack `at`
// again, which changes nothing (the entry keeps the bytes it shares and
// writes the same bytes over the rest), whereas a loop that stopped at `at`
// would mispredict its end about every time.
inline THeadValue UnpackForward(THeadValue head, const char* data, const std::uint32_t* starts,
                                std::size_t from, std::size_t at) {
#pragma GCC unroll 4
  for (std::size_t step = 1; step < kHeadStride; ++step) {
    const std::uint32_t begin = starts[std::min(from + step, at)];
    head =
        UnpackHead(head, static_cast<unsigned char>(data[begin]) & kSharedMask, data + begin + 1);
  }
  return head;
}

// FillBatch looks at the noted lengths this many entries at a time.
constexpr std::size_t kLengthGroup = 64;

// The entries among `lengths[0, kLengthGroup)` whose noted length lies in
// [lowest, lowest + span]: bit k of `found` for entry k, and their number.
struct TLengthsFound {
  std::uint64_t found;
  std::size_t count;
};
inline TLengthsFound LengthsInBounds(const std::uint8_t* lengths, std::uint8_t lowest,
                                     std::uint8_t span) {
  std::uint64_t found = 0;
#if defined(__SSE2__)
  // L is in bounds when L - lowest <= span (in bytes, unsigned): one
  // subtraction and an unsigned minimum per 16 entries. The count is a sum
  // of bytes (psadbw), as the baseline processor has no popcount.
  const __m128i low = _mm_set1_epi8(static_cast<char>(lowest));
  const __m128i most = _mm_set1_epi8(static_cast<char>(span));
  __m128i sums = _mm_setzero_si128();
#pragma GCC unroll 4
  for (std::size_t block = 0; block < kLengthGroup; block += 16) {
    const __m128i offset =
        _mm_sub_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(lengths + block)), low);
    const __m128i in = _mm_cmpeq_epi8(_mm_min_epu8(offset, most), offset);
    found |= std::uint64_t{static_cast<std::uint32_t>(_mm_movemask_epi8(in))} << block;
    sums =
        _mm_add_epi64(sums, _mm_sad_epu8(_mm_and_si128(in, _mm_set1_epi8(1)), _mm_setzero_si128()));
  }
  const auto count = static_cast<std::size_t>(_mm_cvtsi128_si64(sums)) +
                     static_cast<std::size_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums)));
  return {found, count};
#else
  for (std::size_t k = 0; k < kLengthGroup; ++k) {
    found |= std::uint64_t{static_cast<std::uint8_t>(lengths[k] - lowest) <= span} << k;
  }
  return {found, static_cast<std::size_t>(std::popcount(found))};
#endif
}

}  // namespace

TDic::TDic(std::string programDir, TConfiguration configuration)
    : ProgramDir(std::move(programDir)) {
  if (ProgramDir.empty() || ProgramDir.back() != '/') ProgramDir.push_back('/');
  if (configuration == TConfiguration::Read) ReadConfiguration();
}

std::unique_ptr<TDic> CreateDic() { return std::make_unique<TDic>(ProgramFolder()); }

std::unique_ptr<TDic> CreateDic(std::string programDir) {
  return std::make_unique<TDic>(std::move(programDir));
}

std::unique_ptr<TDic> CreateDicWithoutConfiguration() {
  return std::make_unique<TDic>(ProgramFolder(), TDic::TConfiguration::Skip);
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

  // Entry i's head goes to chunkHeads_[(i + 3) / 4]: the last entry to
  // write slot k is entry 4k. The lengths end in zeros, so that FillBatch
  // may read a whole group past the last entry.
  const std::size_t headsAt = (count + kLengthsPadding + kHeadBytes - 1) & ~(kHeadBytes - 1);
  std::size_t aidBytes = headsAt + (count / kHeadStride + 2) * kHeadBytes;
  // Half a MiB and more is worth a huge page of its own.
  if (aidBytes >= (std::size_t{1} << 19)) aidBytes = std::max(aidBytes, std::size_t{1} << 20);
  searchAids_.resize(aidBytes);
  auto* lengths = reinterpret_cast<std::uint8_t*>(searchAids_.data());
  char* heads = searchAids_.data() + headsAt;
  std::fill_n(lengths + count, kLengthsPadding, 0);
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
  // The bounds as FillBatch tests them. No checked word is longer than
  // kLongestCheckedWord, so bounds beyond it are all the same; crossed
  // bounds match no length at all.
  lengthsMatch_ = minLength_ <= maxLength_ && minLength_ <= kLongestCheckedWord;
  lengthsLowest_ = static_cast<std::uint8_t>(std::min<std::size_t>(minLength_, 255));
  lengthsSpan_ = static_cast<std::uint8_t>(std::min<std::size_t>(maxLength_, 255) - lengthsLowest_);
  checkLongLengths_ = lengthsLowest_ + lengthsSpan_ == 255;
  batchNext_ = batchSize_ = 0;
  scanFrom_ = Position + 1;
  currentHeadAt_ = -1;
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
// RebuildIndex noted in wordLengths_: FillBatch finds the next entries of
// lengths in bounds there, 64 entries at a time, and unpacks no word on the
// way. The words that the caller sees (the one returned and the one before
// it) are then unpacked from the nearest head known: CurrentWord's, or one
// that RebuildIndex noted. Inlined into NextWord, as it runs once for every
// word a search looks at.
[[gnu::always_inline]] inline bool TDic::NextWordChecked(std::string& word, bool& mark40,
                                                         bool& mark20, bool& mark10) {
  const std::int32_t end = RangeEnd();
  const char* data = Entries.Data();
  const std::uint32_t* starts = Entries.Starts();

  const std::int32_t first =
      Position < std::numeric_limits<std::int32_t>::max() ? Position + 1 : Position;
  std::int32_t i = first;
  if (first < end) {
    while (batchNext_ == batchSize_ && scanFrom_ < end) FillBatch(end);
    // A caller may have moved LastLetter back since the batch was made.
    i = batchNext_ < batchSize_ ? std::min(batch_[batchNext_++], end) : end;
    // Ask for what the words a few calls ahead will read: first the
    // offsets, then, once those have had time to arrive, the entries and
    // the noted head they unpack from.
    constexpr std::size_t kAhead = 8;
    if (batchNext_ + 2 * kAhead < batchSize_) {
      __builtin_prefetch(starts + (batch_[batchNext_ + 2 * kAhead] & ~(kHeadStride - 1)));
    }
    if (batchNext_ + kAhead < batchSize_) {
      const std::size_t chunk =
          static_cast<std::size_t>(batch_[batchNext_ + kAhead]) & ~(kHeadStride - 1);
      __builtin_prefetch(data + starts[chunk]);
      __builtin_prefetch(data + starts[chunk] + 48);
      __builtin_prefetch(chunkHeads_ + chunk / kHeadStride * kHeadBytes);
    }
  }

  // PreviousWord becomes the word before i: the current one when i follows
  // it, otherwise the last one passed over.
  THeadValue head;
  if (i > first) {
    const auto previous = static_cast<std::size_t>(i - 1);
    const std::size_t chunk = previous & ~(kHeadStride - 1);
    const bool fromCurrent = currentHeadAt_ >= static_cast<std::int32_t>(chunk);
    head = UnpackForward(LoadHead(fromCurrent ? currentHead_.data()
                                              : chunkHeads_ + chunk / kHeadStride * kHeadBytes),
                         data, starts,
                         fromCurrent ? static_cast<std::size_t>(currentHeadAt_) : chunk, previous);
    alignas(16) char previousHead[kHeadBytes];
    StoreHead(previousHead, head);
    const std::size_t length = wordLengths_[previous];
    if (length <= kHeadBytes) {
      SetFixedHead(PreviousWord, previousHead, length);
    } else {
      const std::uint32_t begin = starts[previous];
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
  currentHeadAt_ = i;
  const std::size_t length = shared + tail;
  if (length <= kHeadBytes) [[likely]] {
    SetFromHead(CurrentWord, currentHead_.data(), length);
    SetFromHead(word, currentHead_.data(), length);
  } else {
    SetHeadAndRest(CurrentWord, currentHead_.data(), shared, tailBytes, tail);
    SetWord(word, CurrentWord.data(), CurrentWord.size(), nullptr, 0);
  }
  mark40 = mark20 = mark10 = false;
  return true;
}

void TDic::FillBatch(std::int32_t end) {
  batchNext_ = batchSize_ = 0;
  const auto stop = static_cast<std::size_t>(end);
  if (!lengthsMatch_) {
    scanFrom_ = end;
    return;
  }
  // Locals, so that the stores into batch_ do not make the compiler read
  // the members again for every group.
  const std::uint8_t* lengths = wordLengths_;
  const std::uint8_t lowest = lengthsLowest_;
  const std::uint8_t span = lengthsSpan_;
  std::int32_t* const batch = batch_.data();
  std::size_t size = 0;
  std::size_t group = static_cast<std::size_t>(scanFrom_) & ~(kLengthGroup - 1);
  std::uint64_t unseen = ~std::uint64_t{0} << (static_cast<std::size_t>(scanFrom_) - group);
  // Each group adds at most kLengthGroup positions, which batch_ has room for.
  static_assert(kBatchRoom >= kLengthGroup);
  while (group < stop && size < kBatchSize) {
    auto [found, count] = LengthsInBounds(lengths + group, lowest, span);
    // The first and the last group may hold entries outside the scan.
    const bool whole = unseen == ~std::uint64_t{0} && stop - group >= kLengthGroup;
    if (!whole) [[unlikely]] {
      if (stop - group < kLengthGroup) unseen &= (std::uint64_t{1} << (stop - group)) - 1;
      found &= unseen;
      count = static_cast<std::size_t>(std::popcount(found));
    }
    unseen = ~std::uint64_t{0};
    std::int32_t* out = batch + size;
    size += count;
    const auto base = static_cast<std::int32_t>(group);
    // Four positions at a time, whether or not there are four: a loop per
    // position would mispredict its end for nearly every group. The spare
    // ones lie past the batch's end (the top bit keeps the count defined).
    constexpr std::uint64_t kTop = std::uint64_t{1} << 63;
    while (found != 0) {
#pragma GCC unroll 4
      for (int k = 0; k < 4; ++k) {
        out[k] = base + std::countr_zero(found | kTop);
        found &= found - 1;
      }
      out += 4;
    }
    group += kLengthGroup;
  }
  batchSize_ = size;
  scanFrom_ = static_cast<std::int32_t>(std::min(group, stop));

  // 255 stands for every length from 255 on: check those exactly.
  if (checkLongLengths_) {
    std::size_t kept = 0;
    const auto inBounds = [this](std::size_t at) {
      if (wordLengths_[at] < 255) return true;
      const std::uint32_t begin = Entries.Starts()[at];
      const std::size_t length = (static_cast<unsigned char>(Entries.Data()[begin]) & kSharedMask) +
                                 Entries.Starts()[at + 1] - begin - 1;
      return length >= minLength_ && length <= maxLength_;
    };
    for (std::size_t k = 0; k < batchSize_; ++k) {
      if (inBounds(static_cast<std::size_t>(batch_[k]))) batch_[kept++] = batch_[k];
    }
    batchSize_ = kept;
  }
}

}  // namespace quorvel
