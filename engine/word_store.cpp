#include "engine/word_store.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <utility>

#include "engine/letters.h"
#include "engine/packed_entry.h"
#include "engine/packed_lines.h"
#include "platform/bits.h"
#include "platform/simd.h"

namespace quorvel {
namespace {

// A flag byte with a mark set; a line of a file made elsewhere that has no
// flag byte marks nothing.
constexpr bool IsMarked(std::uint8_t flags) {
  return (flags & kEntryBit) != 0 && (flags & kMarks) != 0;
}

// A word's head: its first 16 bytes, more than any entry shares, as two
// 64-bit values. In registers, an unpacking step is a few masks and never
// waits for a store to be read back.
static_assert(std::endian::native == std::endian::little, "heads are read as little-endian");
constexpr std::size_t kHeadBytes = 16;
static_assert(kMaxShared < kHeadBytes && kHeadBytes <= TEntryList::kPadding);
static_assert(kHeadBytes >= TWordStore::kScanReadable);
// Every kHeadStride-th entry's head is noted: a restart point.
constexpr std::size_t kHeadStride = 4;

struct THead {
  std::uint64_t low = 0, high = 0;
};
static_assert(sizeof(THead) == kHeadBytes);

inline THead LoadHead(const char* bytes) {
  THead head;
  std::memcpy(&head, bytes, kHeadBytes);
  return head;
}

// kKeep[s] keeps a head's first s bytes.
constexpr auto kKeep = [] {
  std::array<THead, kHeadBytes> masks{};
  for (std::size_t s = 0; s < kHeadBytes; ++s) {
    masks[s].low = s >= 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * s)) - 1;
    masks[s].high = s > 8 ? (std::uint64_t{1} << (8 * (s - 8))) - 1 : 0;
  }
  return masks;
}();

// kKeepUpTo16[s] keeps a head's first s bytes, all 16 for s = 16.
constexpr auto kKeepUpTo16 = [] {
  std::array<THead, kHeadBytes + 1> masks{};
  for (std::size_t s = 0; s < kHeadBytes; ++s) masks[s] = kKeep[s];
  masks[kHeadBytes] = {~std::uint64_t{0}, ~std::uint64_t{0}};
  return masks;
}();

// One unpacking step: the entry keeps the head's first `shared` bytes and
// takes the rest from its tail, read as a fixed 16 bytes from `shared`
// bytes before the tail. Those lie inside the list: each byte of the word
// before is in an earlier entry's tail, and the list ends in padding.
inline THead UnpackStep(THead head, std::size_t shared, const char* tail) {
  const THead fresh = LoadHead(tail - shared);
  const THead keep = kKeep[shared];
  return {(head.low & keep.low) | (fresh.low & ~keep.low),
          (head.high & keep.high) | (fresh.high & ~keep.high)};
}

// The noted lengths are looked at this many at a time (platform/simd.h);
// they end in as many spare bytes.
constexpr std::size_t kLengthGroup = 64;

constexpr std::uint64_t kTopBits = 0x8080808080808080u;

// The bytes of 0x80 or above in data[0, size).
std::size_t CountHighBytes(const char* data, std::size_t size) {
  std::size_t count = 0;
  std::size_t at = 0;
  for (; at + 8 <= size; at += 8) {
    std::uint64_t x;
    std::memcpy(&x, data + at, 8);
    count += CountBits64(x & kTopBits);
  }
  for (; at < size; ++at) count += static_cast<unsigned char>(data[at]) >= 0x80;
  return count;
}

}  // namespace

TWordStore::TWordStore() : TWordStore(TEntryList()) {}

TWordStore::TWordStore(TEntryList entries) : entries_(std::move(entries)) {
  NoteEntries();
  IndexLetters();
}

TWordStore TWordStore::FromWords(const std::vector<std::string>& words) {
  TEntryList entries;
  std::string previous;
  for (const std::string& word : words) {
    entries.Add(EncodeEntry(previous, word, false, false, false));
    previous = word;
  }
  return TWordStore(std::move(entries));
}

namespace {

// The store of the entries that a packed text's lines make, split where
// they lie.
TWordStore StoreOfLines(TFileBytes text) {
  TEntryList::TStarts starts = SplitPackedLines(text);
  TEntryList entries;
  entries.AssignAscending(std::move(text), std::move(starts));
  return TWordStore(std::move(entries));
}

}  // namespace

TWordStore TWordStore::FromPackedText(TFileBytes text) {
  TWordStore store;
  store.packed_ = std::make_shared<TPackedText>();
  store.packed_->size = PadPackedText(text);
  store.packed_->text = std::move(text);
  return store;
}

TWordStore TWordStore::WithEntries(TWordStore store) {
  if (!store.packed_) return store;
  if (store.packed_.use_count() == 1 && !store.packed_->made.load(std::memory_order_acquire)) {
    TFileBytes text = std::move(store.packed_->text);
    return StoreOfLines(std::move(text));
  }
  return store.Indexed();
}

const TWordStore& TWordStore::Indexed() const {
  if (!packed_) return *this;
  TPackedText& packed = *packed_;
  std::call_once(packed.once, [&packed] {
    TFileBytes bytes;
    bytes.reserve(packed.size + kPackedLinesSpare + TEntryList::kPadding);
    bytes.resize(packed.size);
    if (packed.size != 0) std::memcpy(bytes.data(), packed.text.data(), packed.size);
    packed.indexed = std::make_unique<const TWordStore>(StoreOfLines(std::move(bytes)));
    packed.made.store(true, std::memory_order_release);
  });
  return *packed.indexed;
}

// Each entry but an empty one holds one byte of 0x80 or above, its flag
// byte; any more lie in words.
bool TWordStore::HoldsBeyondAscii() const {
  TBeyondAscii& note = *beyondAscii_;
  std::call_once(note.once, [this, &note] {
    if (packed_) {
      note.holds = HighBytesPastLineStarts(packed_->text.data(), packed_->size);
      return;
    }
    const std::size_t count = entries_.size();
    std::size_t flags = 0;
    for (std::size_t i = 0; i < count; ++i) flags += starts_[i] != starts_[i + 1];
    note.holds = CountHighBytes(data_, starts_[count]) != flags;
  });
  return note.holds;
}

// The lines unpacked in sequence, as NoteEntries unpacks the entries they
// make, handing out the words that Walk would over all of them from the
// letter index's slot of a. A word that
// shares nothing with the one before it begins a block of its initial, up
// to the next line that shares nothing: every word between keeps its first
// letter. The block of an initial not wanted is passed over unread.
void TWordStore::ScanText(const TWordRange& range, TWordVisitor visit, void* context) const {
  const char* data = packed_->text.data();
  const std::size_t size = packed_->size;
  const std::uint32_t initials = range.initials;
  const auto wanted = [initials](unsigned char initial) {
    const int slot = InitialSlot(initial);
    return slot >= 0 && ((initials >> slot) & 1) != 0;
  };
  THead head;
  std::size_t length = 0;  // of the word before
  std::size_t blockEnd = 0;
  alignas(16) char word[kHeadBytes];
  std::string longWord;
  // Words beyond z before the first word of a to z, which the letter index
  // puts before the range (a file made elsewhere may hold such): held back
  // until a word of a to z drops them, or the text ends without one.
  bool seenLetter = false;
  std::vector<std::pair<std::string, std::uint8_t>> beforeLetters;  // words, flag bytes
  // The longest word wanted in the current initial's block: in the block of
  // an initial not among the hint's longerInitials, no word longer than
  // asciiMaxLength is, and the test of a word's length stays as simple as
  // in a range of one length.
  std::size_t blockMaxLength = range.maxLength;
  bool holdBack = false;  // the words of this block, until a word of a to z
  bool rareBlock = blockMaxLength > range.asciiMaxLength;  // holdBack, or long words to test
  const auto longestIn = [&range](unsigned char initial) {
    const int slot = InitialSlot(initial);
    return slot >= 0 && ((range.longerInitials >> slot) & 1) != 0
               ? range.maxLength
               : std::min(range.maxLength, range.asciiMaxLength);
  };
  const auto line = [&](std::size_t begin, std::size_t end) QUORVEL_ALWAYS_INLINE {
    const std::size_t shared =
        std::min<std::size_t>(static_cast<unsigned char>(data[begin]) & kSharedMask, length);
    head = UnpackStep(head, shared, data + begin + 1);
    length = shared + (end - begin) - 1;
    const auto initial = static_cast<unsigned char>(head.low);
    if (shared == 0 && length != 0) [[unlikely]] {
      if (IsLowercaseLetter(static_cast<char>(initial)) && !seenLetter) {
        seenLetter = true;
        beforeLetters.clear();
      }
      if (!wanted(initial)) {
        blockEnd = end;
        return false;
      }
      blockMaxLength = longestIn(initial);
      holdBack = initial >= 0x80 && !seenLetter;
      rareBlock = holdBack || blockMaxLength > range.asciiMaxLength;
    }
    if (length < range.minLength || length > blockMaxLength || length == 0) return true;
    // Every word of a block has the initial its first word was let in by,
    // so one test per word tells whether either rule below can apply.
    if (rareBlock) [[unlikely]] {
      if (length > range.asciiMaxLength && length <= kHeadBytes) {
        const THead keep = kKeepUpTo16[length];
        if ((((head.low & keep.low) | (head.high & keep.high)) & kTopBits) == 0) return true;
      }
      if (holdBack) {
        std::string held(reinterpret_cast<const char*>(&head),
                         std::min<std::size_t>(length, kHeadBytes));
        if (length > kHeadBytes)
          held.append(data + begin + 1 + kHeadBytes - shared, length - kHeadBytes);
        beforeLetters.emplace_back(std::move(held), static_cast<std::uint8_t>(data[begin]));
        return true;
      }
    }
    const auto flags = static_cast<std::uint8_t>(data[begin]);
    if (length <= kHeadBytes) {
      std::memcpy(word, &head, kHeadBytes);
      visit(context, std::string_view(word, length), flags);
    } else {
      longWord.assign(reinterpret_cast<const char*>(&head), kHeadBytes);
      longWord.append(data + begin + 1 + kHeadBytes - shared, length - kHeadBytes);
      visit(context, longWord, flags);
    }
    return true;
  };
  for (std::size_t from = 0; from < size && !WalkPackedLines(data, from, size, line);) {
    from = NextFreshLine(data, blockEnd + 1, size);
  }
  // Without a word of a to z, the words beyond z are all there is.
  if (!seenLetter) {
    for (const auto& [beyond, flags] : beforeLetters) {
      std::memcpy(word, beyond.data(), std::min(beyond.size(), kHeadBytes));
      visit(context,
            beyond.size() <= kHeadBytes ? std::string_view(word, beyond.size())
                                        : std::string_view(beyond),
            flags);
    }
  }
}

// Unpacks every entry in sequence: a word is min(S, length of the word
// before) characters of that word and the tail, and an entry without a flag
// byte is the empty word.
void TWordStore::NoteEntries() {
  const std::size_t count = entries_.size();
  const char* data = data_ = entries_.Data();
  const std::uint32_t* starts = starts_ = entries_.Starts();

  const std::size_t headsAt = (count + 1 + kLengthGroup + kHeadBytes - 1) & ~(kHeadBytes - 1);
  auto notes =
      std::make_shared<THugePageVector<char>>(headsAt + (count / kHeadStride + 1) * kHeadBytes);
  auto* lengths = reinterpret_cast<std::uint8_t*>(notes->data()) + 1;
  char* heads = notes->data() + headsAt;
  lengths_ = lengths;
  heads_ = heads;
  notes_ = std::move(notes);
  lengths[-1] = 0;

  THead head;
  std::size_t length = 0;  // of the word before
  int initial = -1;        // none yet
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t begin = starts[i];
    const std::size_t bytes = starts[i + 1] - begin;
    // An empty entry's "flag byte" and "tail" belong to the next entry or
    // the padding: readable, and its step writes only bytes past the empty word.
    const std::size_t shared =
        std::min<std::size_t>(static_cast<unsigned char>(data[begin]) & kSharedMask, length);
    head = UnpackStep(head, shared, data + begin + (bytes != 0));
    length = bytes == 0 ? 0 : shared + bytes - 1;
    lengths[i] = static_cast<std::uint8_t>(std::min<std::size_t>(length, 255));
    longest_ = std::max(longest_, length);
    if (i % kHeadStride == 0) std::memcpy(heads + i / kHeadStride * kHeadBytes, &head, kHeadBytes);
    if (shared == 0 || bytes == 0) [[unlikely]] {
      const int now = length == 0 ? 0 : static_cast<unsigned char>(head.low);
      if (now != initial) {
        initialRuns_.push_back({static_cast<std::uint32_t>(i), static_cast<unsigned char>(now)});
        initial = now;
      }
    }
  }
}

// Words that do not begin with a letter a to z (or are empty) write no slot:
// they sit inside the block of the letter before them. So do words beyond z
// (of a byte of 0x80 or above) before the last letter's block; after it, as
// a dictionary this system packs holds them, they come after z and write
// the slots of the letters after the last initial, up to z, as the first
// words of a range that ends at z. Initials out of alphabetical order write
// nothing either but move `previous` back, so the next letter's slots are
// written again.
void TWordStore::IndexLetters() {
  letterIndex_.fill(-1);
  std::size_t lastLetterRun = 0;  // one past the last run of a letter a to z
  for (std::size_t r = 0; r < initialRuns_.size(); ++r) {
    if (IsLowercaseLetter(static_cast<char>(initialRuns_[r].initial))) lastLetterRun = r + 1;
  }
  unsigned char previous = 'a' - 1;
  for (std::size_t r = 0; r < initialRuns_.size(); ++r) {
    const TInitialRun& run = initialRuns_[r];
    const int slot = InitialSlot(run.initial);
    if (slot < 0 || (slot == kBeyondZSlot && r < lastLetterRun)) continue;
    const unsigned char initial = slot == kBeyondZSlot ? 'z' : run.initial;
    if (initial == previous) continue;
    for (int i = LetterSlot(previous) + 1; i <= LetterSlot(initial); ++i) {
      letterIndex_[i] = static_cast<std::int32_t>(run.first);
    }
    previous = initial;
  }
  for (int slot = LetterSlot(previous) + 1; slot < kIndexSlots; ++slot) {
    letterIndex_[slot] = static_cast<std::int32_t>(entries_.size());
  }
}

std::size_t TWordStore::SharedAt(std::size_t i) const {
  const auto flags = static_cast<unsigned char>(data_[starts_[i]]);
  return std::min<std::size_t>(flags & kSharedMask,
                               lengths_[static_cast<std::ptrdiff_t>(i) - 1]);  // [-1] is 0
}

std::size_t TWordStore::LengthAt(std::size_t i) const {
  const std::size_t bytes = starts_[i + 1] - starts_[i];
  return bytes == 0 ? 0 : SharedAt(i) + bytes - 1;
}

// Unpacks forward from the restart point at or before i, always in
// kHeadStride - 1 steps: those past i unpack i again, which changes nothing,
// whereas a loop that stopped at i would mispredict its end nearly always.
void TWordStore::HeadAt(std::size_t i, char* head) const {
  const std::size_t restart = i & ~(kHeadStride - 1);
  THead value = LoadHead(heads_ + restart / kHeadStride * kHeadBytes);
  const char* data = data_;
  const std::uint32_t* starts = starts_;
#pragma GCC unroll 4
  for (std::size_t step = 1; step < kHeadStride; ++step) {
    const std::size_t k = std::min(restart + step, i);
    value = UnpackStep(value, SharedAt(k), data + std::min(starts[k] + 1, starts[k + 1]));
  }
  std::memcpy(head, &value, kHeadBytes);
}

void TWordStore::WordAt(std::size_t i, std::string& word) const {
  if (packed_) return Indexed().WordAt(i, word);
  alignas(16) char head[kHeadBytes];
  HeadAt(i, head);
  WordAt(i, head, word);
}

// Bytes from kHeadBytes on all lie in the entry's own tail, as no entry
// shares that many.
void TWordStore::WordAt(std::size_t i, const char* head, std::string& word) const {
  const std::size_t length = LengthAt(i);
  if (length <= kHeadBytes) {
    word.assign(head, length);
    return;
  }
  word.assign(head, kHeadBytes);
  word.append(data_ + starts_[i] + 1 + kHeadBytes - SharedAt(i), length - kHeadBytes);
}

// Entry i gives its noted word when it keeps as many characters of
// `previous` as of the noted word before it, and the same ones.
bool TWordStore::Continues(std::size_t i, std::string_view previous) const {
  if (packed_) return Indexed().Continues(i, previous);
  const std::uint32_t* starts = starts_;
  if (starts[i] == starts[i + 1]) return true;  // the empty word, whatever came before
  const std::size_t claimed = static_cast<unsigned char>(data_[starts[i]]) & kSharedMask;
  const std::size_t kept = std::min(claimed, previous.size());
  if (kept != SharedAt(i)) return false;
  if (kept == 0) return true;
  alignas(16) char head[kHeadBytes];
  HeadAt(i - 1, head);
  return std::memcmp(previous.data(), head, kept) == 0;
}

// The runs are few (one per letter in a dictionary this system packs): the
// one holding `from` is found by bisection, the answer after it by a walk.
std::size_t TWordStore::FirstInitialAfter(std::size_t from, unsigned char last) const {
  if (packed_) return Indexed().FirstInitialAfter(from, last);
  auto run = std::upper_bound(initialRuns_.begin(), initialRuns_.end(), from,
                              [](std::size_t at, const TInitialRun& r) { return at < r.first; });
  if (run != initialRuns_.begin()) --run;
  for (; run != initialRuns_.end(); ++run) {
    if (IsLowercaseLetter(static_cast<char>(run->initial)) && run->initial > last) {
      return std::max<std::size_t>(run->first, from);
    }
  }
  return entries_.size();
}

void TWordStore::Scan(const TWordRange& range, TWordVisitor visit, void* context) const {
  if (!IsLetter(range.first) || !IsLetter(range.last)) return;
  const auto first = static_cast<unsigned char>(LowercaseOf(range.first));
  const auto last = static_cast<unsigned char>(LowercaseOf(range.last));
  if (packed_) {
    // Once the entries are made, their notes find the words faster.
    if (first == 'a' && last == 'z' && !packed_->made.load(std::memory_order_acquire)) {
      if (range.minLength <= range.maxLength && range.initials != 0) {
        ScanText(range, visit, context);
      }
      return;
    }
    return Indexed().Scan(range, visit, context);
  }
  const auto count = static_cast<std::int32_t>(size());
  const auto start =
      static_cast<std::size_t>(std::clamp(letterIndex_[LetterSlot(first)], 0, count));
  const auto end = static_cast<std::size_t>(
      last < 'z' ? std::clamp(letterIndex_[LetterSlot(last) + 1], 0, count) : count);
  if (start >= end) return;
  const std::size_t stop = std::min(FirstInitialAfter(start, last), end);
  const std::uint32_t initials = last == 'z' ? range.initials : range.initials & ~kInitialsBeyondZ;
  Walk<false>(start, stop, range.minLength, range.maxLength, initials, visit, context);
}

bool TWordStore::HasMarks() const {
  if (packed_ && !packed_->made.load(std::memory_order_acquire)) {
    bool marked = false;
    WalkPackedLines(packed_->text.data(), 0, packed_->size, [&](std::size_t begin, std::size_t) {
      marked = IsMarked(static_cast<std::uint8_t>(packed_->text[begin]));
      return !marked;
    });
    return marked;
  }
  const TWordStore& store = Indexed();
  for (std::size_t i = 0; i < store.size(); ++i) {
    const std::uint32_t begin = store.starts_[i];
    if (begin != store.starts_[i + 1] && IsMarked(static_cast<std::uint8_t>(store.data_[begin]))) {
      return true;
    }
  }
  return false;
}

std::size_t TWordStore::FindWord(std::size_t from, std::size_t to, std::size_t minLength,
                                 std::size_t maxLength, std::uint32_t initials) const {
  if (packed_) return Indexed().FindWord(from, to, minLength, maxLength, initials);
  return Walk<true>(from, to, minLength, maxLength, initials, nullptr, nullptr);
}

// Only the noted lengths are read, 64 at a time, and only the words in
// bounds unpacked. Each group's words in bounds are read in one go: a loop
// that stopped at every word found would mispredict its end nearly every
// time. Past a group with none, memchr finds the next that has one. Returns
// the first word found when kFirstOnly, and `to` otherwise.
template <bool kFirstOnly>
std::size_t TWordStore::Walk(std::size_t from, std::size_t to, std::size_t minLength,
                             std::size_t maxLength, std::uint32_t initials, TWordVisitor visit,
                             void* context) const {
  if (minLength > maxLength) return to;
  // 255 stands for every length from 255 on.
  const auto low = static_cast<std::uint8_t>(std::min<std::size_t>(minLength, 255));
  const auto high = static_cast<std::uint8_t>(std::min<std::size_t>(maxLength, 255));
  const std::uint8_t* const lengths = lengths_;
  alignas(16) char head[kHeadBytes];
  std::string longWord;
  for (std::size_t group = from & ~(kLengthGroup - 1); group < to; group += kLengthGroup) {
    std::uint64_t candidates = low == high ? EqualBytes64(lengths + group, low)
                                           : BytesInRange64(lengths + group, low, high);
    if (group < from) candidates &= ~std::uint64_t{0} << (from - group);
    if (to - group < kLengthGroup) candidates &= (std::uint64_t{1} << (to - group)) - 1;
    if (candidates == 0 && low == high && group + kLengthGroup < to) {
      const void* next =
          std::memchr(lengths + group + kLengthGroup, low, to - group - kLengthGroup);
      if (next == nullptr) break;
      const auto at = static_cast<std::size_t>(static_cast<const std::uint8_t*>(next) - lengths);
      group = (at & ~(kLengthGroup - 1)) - kLengthGroup;
      continue;
    }
    for (; candidates != 0; candidates &= candidates - 1) {
      const std::size_t at = group + static_cast<std::size_t>(std::countr_zero(candidates));
      const std::uint8_t length = lengths[at];
      if (length == 0) continue;
      if (length == 255) {
        const std::size_t whole = LengthAt(at);
        if (whole < minLength || whole > maxLength) continue;
      }
      HeadAt(at, head);
      const int slot = InitialSlot(static_cast<unsigned char>(head[0]));
      if (slot < 0 || ((initials >> slot) & 1) == 0) continue;
      if constexpr (kFirstOnly) {
        return at;
      } else if (length <= kHeadBytes) {
        visit(context, std::string_view(head, length),
              static_cast<std::uint8_t>(data_[starts_[at]]));
      } else {
        WordAt(at, head, longWord);
        visit(context, longWord, static_cast<std::uint8_t>(data_[starts_[at]]));
      }
    }
  }
  return to;
}

}  // namespace quorvel
