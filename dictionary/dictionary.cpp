#include "dictionary/dictionary.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <utility>

#include "dictionary/packed_entry.h"
#include "platform/application.h"
#include "platform/simd.h"

namespace quorvel {
namespace {

constexpr int Slot(unsigned char letter) { return letter - 'a'; }

constexpr bool IsLetter(unsigned char c) { return c >= 'a' && c <= 'z'; }

// A word's head: its first 16 bytes, more than any entry shares, as two
// 64-bit values. In registers, an unpacking step is a few masks and never
// waits for a store to be read back.
static_assert(std::endian::native == std::endian::little, "heads are read as little-endian");
constexpr std::size_t kHeadBytes = 16;
static_assert(kMaxShared < kHeadBytes && kHeadBytes <= TEntryList::kPadding);
static_assert(kHeadBytes >= TDic::kScanReadable);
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

// Unpacks every entry in sequence, as NextWord would: a word is min(S,
// length of the word before) characters of that word and the tail, and an
// entry without a flag byte is the empty word.
void TDic::NoteEntries() {
  const std::size_t count = Entries.size();
  const char* data = Entries.Data();
  const std::uint32_t* starts = Entries.Starts();

  const std::size_t headsAt = (count + 1 + kLengthGroup + kHeadBytes - 1) & ~(kHeadBytes - 1);
  notes_.resize(headsAt + (count / kHeadStride + 1) * kHeadBytes);
  auto* lengths = reinterpret_cast<std::uint8_t*>(notes_.data()) + 1;
  char* heads = notes_.data() + headsAt;
  lengths[-1] = 0;
  initialRuns_.clear();

  THead head;
  std::size_t length = 0;  // of the word before
  std::size_t longest = 0;
  int initial = -1;  // none yet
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
    longest = std::max(longest, length);
    if (i % kHeadStride == 0) std::memcpy(heads + i / kHeadStride * kHeadBytes, &head, kHeadBytes);
    if (shared == 0 || bytes == 0) [[unlikely]] {
      const int now = length == 0 ? 0 : static_cast<unsigned char>(head.low);
      if (now != initial) {
        initialRuns_.push_back({static_cast<std::uint32_t>(i), static_cast<unsigned char>(now)});
        initial = now;
      }
    }
  }
  lengths_ = lengths;
  heads_ = heads;
  notedLongest_ = longest;
  notedStamp_ = Entries.Stamp();
}

// Words that do not begin with a letter a to z (or are empty) write no slot:
// they sit inside the block of the letter before them. Initials out of
// alphabetical order write nothing either but move `previous` back, so the
// next letter's slots are written again.
void TDic::RebuildIndex() {
  NoteEntries();
  LetterIndex.fill(-1);
  unsigned char previous = 'a' - 1;
  for (const TInitialRun& run : initialRuns_) {
    if (!IsLetter(run.initial) || run.initial == previous) continue;
    for (int slot = Slot(previous) + 1; slot <= Slot(run.initial); ++slot) {
      LetterIndex[slot] = static_cast<std::int32_t>(run.first);
    }
    previous = run.initial;
  }
  for (int slot = Slot(previous) + 1; slot < kIndexSlots; ++slot) {
    LetterIndex[slot] = static_cast<std::int32_t>(Entries.size());
  }
  LongestWord = static_cast<std::int32_t>(
      std::min<std::size_t>(notedLongest_, std::numeric_limits<std::int32_t>::max()));
  IndexStale = false;
}

std::size_t TDic::SharedAt(std::size_t i) const {
  const auto flags = static_cast<unsigned char>(Entries.Data()[Entries.Starts()[i]]);
  return std::min<std::size_t>(flags & kSharedMask,
                               lengths_[static_cast<std::ptrdiff_t>(i) - 1]);  // [-1] is 0
}

std::size_t TDic::LengthAt(std::size_t i) const {
  const std::size_t bytes = Entries.Starts()[i + 1] - Entries.Starts()[i];
  return bytes == 0 ? 0 : SharedAt(i) + bytes - 1;
}

// Unpacks forward from the restart point at or before i, always in
// kHeadStride - 1 steps: those past i unpack i again, which changes nothing,
// whereas a loop that stopped at i would mispredict its end nearly always.
void TDic::HeadAt(std::size_t i, char* head) const {
  const std::size_t restart = i & ~(kHeadStride - 1);
  THead value = LoadHead(heads_ + restart / kHeadStride * kHeadBytes);
  const char* data = Entries.Data();
  const std::uint32_t* starts = Entries.Starts();
#pragma GCC unroll 4
  for (std::size_t step = 1; step < kHeadStride; ++step) {
    const std::size_t k = std::min(restart + step, i);
    value = UnpackStep(value, SharedAt(k), data + std::min(starts[k] + 1, starts[k + 1]));
  }
  std::memcpy(head, &value, kHeadBytes);
}

// Bytes from kHeadBytes on all lie in the entry's own tail, as no entry
// shares that many.
void TDic::WordAt(std::size_t i, std::string& word) const {
  alignas(16) char head[kHeadBytes];
  HeadAt(i, head);
  WordAt(i, head, word);
}

void TDic::WordAt(std::size_t i, const char* head, std::string& word) const {
  const std::size_t length = LengthAt(i);
  if (length <= kHeadBytes) {
    word.assign(head, length);
    return;
  }
  word.assign(head, kHeadBytes);
  word.append(Entries.Data() + Entries.Starts()[i] + 1 + kHeadBytes - SharedAt(i),
              length - kHeadBytes);
}

// Entry i gives the noted word when it keeps as many characters of
// CurrentWord as of the noted word before it, and the same ones.
bool TDic::ContinuesNotedWords(std::size_t i) const {
  const std::uint32_t* starts = Entries.Starts();
  if (starts[i] == starts[i + 1]) return true;  // the empty word, whatever came before
  const std::size_t claimed = static_cast<unsigned char>(Entries.Data()[starts[i]]) & kSharedMask;
  const std::size_t kept = std::min(claimed, CurrentWord.size());
  if (kept != SharedAt(i)) return false;
  if (kept == 0) return true;
  alignas(16) char head[kHeadBytes];
  HeadAt(i - 1, head);
  return std::memcmp(CurrentWord.data(), head, kept) == 0;
}

// The answer holds for every `from` up to it, so a range asks again only
// when its last letter or the entries change, or a caller moves it back.
std::size_t TDic::FirstInitialAfter(std::size_t from, unsigned char last) {
  if (after_.stamp != notedStamp_ || after_.letter != last || from < after_.from ||
      from > after_.at) {
    std::size_t at = Entries.size();
    for (std::size_t r = 0; r < initialRuns_.size(); ++r) {
      const std::size_t runEnd = r + 1 < initialRuns_.size() ? initialRuns_[r + 1].first : at;
      const unsigned char initial = initialRuns_[r].initial;
      if (runEnd > from && IsLetter(initial) && initial > last) {
        at = std::max<std::size_t>(initialRuns_[r].first, from);
        break;
      }
    }
    after_ = {notedStamp_, last, std::min(from, at), at};
  }
  return after_.at;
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
    return;
  }
  const unsigned char first = static_cast<unsigned char>(firstLetter) | 0x20;
  FirstLetter = static_cast<char>(first);
  LastLetter = static_cast<char>(static_cast<unsigned char>(lastLetter) | 0x20);
  MinLength = static_cast<std::uint8_t>(std::min<std::size_t>(minLength, 255));
  MaxLength = static_cast<std::uint8_t>(std::min<std::size_t>(maxLength, 255));
  minLength_ = minLength, maxLength_ = maxLength;
  if (IndexStale) RebuildIndex();
  Position = std::max(LetterIndex[Slot(first)], 0) - 1;
  PreviousWord.clear(), CurrentWord.clear();
  rangeOpen_ = true;
}

std::int32_t TDic::RangeEnd() const {
  const auto last = static_cast<unsigned char>(LastLetter);
  const auto count = static_cast<std::int32_t>(Entries.size());
  // After a load that found no file, the index may still describe the old
  // entries; the entry count bounds the range all the same.
  return std::clamp(last < 'z' ? LetterIndex[Slot(last) + 1] : count, 0, count);
}

bool TDic::NextWord(std::string& word) {
  bool mark40, mark20, mark10;
  return NextWord(word, mark40, mark20, mark10);
}

bool TDic::NextWord(std::string& word, bool& mark40, bool& mark20, bool& mark10) {
  const auto take = [](void* context, std::string_view found) {
    static_cast<std::string*>(context)->assign(found);
  };
  return Advance(take, &word, true, mark40, mark20, mark10);
}

void TDic::ScanRange(TWordVisitor visit, void* context, bool& mark40, bool& mark20, bool& mark10) {
  Advance(visit, context, false, mark40, mark20, mark10);
}

// The loop that unpacks one entry after another, for any entries, skipping
// ahead: once the next entry unpacked against CurrentWord gives the noted
// word (always, unless a caller moved Position, set CurrentWord or replaced
// the entries), so do all after it, and only the noted lengths are looked
// at; until then entries are unpacked one at a time against CurrentWord.
bool TDic::Advance(TWordVisitor visit, void* context, bool firstOnly, bool& mark40, bool& mark20,
                   bool& mark10) {
  if (!rangeOpen_ || !IsLetter(static_cast<unsigned char>(LastLetter))) {
    // No range: the word just looked at still moves back and the position on.
    std::swap(PreviousWord, CurrentWord);
    CurrentWord.clear();
    if (Position < std::numeric_limits<std::int32_t>::max()) ++Position;
    return false;
  }
  EnsureNotes();
  const auto last = static_cast<unsigned char>(LastLetter);
  const auto end = static_cast<std::size_t>(RangeEnd());
  const auto setMarks = [&](std::size_t i) {
    const std::uint8_t flags = EntryFlags(Entries[i]);
    mark40 = flags & kMark40, mark20 = flags & kMark20, mark10 = flags & kMark10;
  };
  const auto inBounds = [this](std::size_t length) {
    return length >= minLength_ && length <= maxLength_;
  };
  // Position may lie anywhere a caller put it; the next entry is i.
  std::size_t i = Position < std::numeric_limits<std::int32_t>::max()
                      ? static_cast<std::size_t>(std::max(Position, -1) + 1)
                      : static_cast<std::size_t>(Position);

  while (i < end && !ContinuesNotedWords(i)) {
    std::swap(PreviousWord, CurrentWord);
    TDecodedEntry decoded = DecodeEntry(PreviousWord, Entries[i]);
    CurrentWord = std::move(decoded.word);
    mark40 = decoded.mark40, mark20 = decoded.mark20, mark10 = decoded.mark10;
    Position = static_cast<std::int32_t>(i++);
    if (CurrentWord.empty() || !IsLetter(static_cast<unsigned char>(CurrentWord[0]))) continue;
    if (static_cast<unsigned char>(CurrentWord[0]) > last) return false;
    if (inBounds(CurrentWord.size())) {
      CurrentWord.reserve(kScanReadable);  // the visitor may read that many bytes
      visit(context, CurrentWord);
      if (firstOnly) return true;
    }
  }

  // From `start` on the words are the noted ones; the range ends at `stop`,
  // the first word whose initial comes after LastLetter, or at `end`.
  const std::size_t start = i;
  const std::size_t stop = i < end ? std::min(FirstInitialAfter(i, last), end) : end;
  // The noted lengths in bounds; 255 stands for every length from 255 on.
  const auto low = static_cast<std::uint8_t>(std::min<std::size_t>(minLength_, 255));
  const auto high = static_cast<std::uint8_t>(std::min<std::size_t>(maxLength_, 255));
  alignas(16) char head[kHeadBytes];
  std::size_t returned = stop;  // the word a NextWord call returns, if any
  // Each group's words in bounds are read in one go: a loop that stopped at
  // every word found would mispredict its end nearly every time. Past a group
  // with none, memchr finds the next that has one.
  for (std::size_t group = start & ~(kLengthGroup - 1);
       group < stop && returned == stop && minLength_ <= maxLength_; group += kLengthGroup) {
    std::uint64_t candidates = low == high ? EqualBytes64(lengths_ + group, low)
                                           : BytesInRange64(lengths_ + group, low, high);
    if (group < start) candidates &= ~std::uint64_t{0} << (start - group);
    if (stop - group < kLengthGroup) candidates &= (std::uint64_t{1} << (stop - group)) - 1;
    if (candidates == 0 && low == high && group + kLengthGroup < stop) {
      const void* next =
          std::memchr(lengths_ + group + kLengthGroup, low, stop - group - kLengthGroup);
      if (next == nullptr) break;
      const auto at = static_cast<std::size_t>(static_cast<const std::uint8_t*>(next) - lengths_);
      group = (at & ~(kLengthGroup - 1)) - kLengthGroup;
      continue;
    }
    for (; candidates != 0; candidates &= candidates - 1) {
      const std::size_t at = group + static_cast<std::size_t>(std::countr_zero(candidates));
      const std::uint8_t length = lengths_[at];
      if (length == 0 || (length == 255 && !inBounds(LengthAt(at)))) continue;
      HeadAt(at, head);
      if (!IsLetter(static_cast<unsigned char>(head[0]))) continue;
      if (length <= kHeadBytes) {
        visit(context, std::string_view(head, length));
      } else {
        WordAt(at, head, longWord_);
        visit(context, longWord_);
      }
      if (firstOnly) {
        returned = at;
        break;
      }
    }
  }

  // The fields as the last entry looked at leaves them: the word returned,
  // the word whose initial ended the range, or none at the range's end.
  if (returned < end) {
    if (returned == start) {
      std::swap(PreviousWord, CurrentWord);
    } else {
      WordAt(returned - 1, PreviousWord);
    }
    WordAt(returned, CurrentWord);
    Position = static_cast<std::int32_t>(returned);
    setMarks(returned);
    return returned < stop;
  }
  if (end > start) {
    WordAt(end - 1, PreviousWord);
    setMarks(end - 1);
  } else {
    std::swap(PreviousWord, CurrentWord);
  }
  CurrentWord.clear();
  Position = static_cast<std::int32_t>(std::max(start, end));
  return false;
}

}  // namespace quorvel
