#include "dictionary/dictionary.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "engine/letters.h"
#include "engine/packed_entry.h"

namespace quorvel {
namespace {

constexpr int Slot(unsigned char letter) { return letter - 'a'; }

constexpr bool IsInitial(char c) { return IsLowercaseLetter(c); }

}  // namespace

TDic::TDic() : store_(Entries) {}

TDic::TDic(std::string programDir, TConfiguration configuration)
    : ProgramDir(std::move(programDir)), store_(Entries) {
  if (ProgramDir.empty() || ProgramDir.back() != '/') ProgramDir.push_back('/');
  if (configuration == TConfiguration::Read) ReadConfiguration();
}

const TWordStore& TDic::Store() {
  EnsureStore();
  return store_;
}

void TDic::Replace(TWordStore store) {
  store.Index();
  store_ = std::move(store);
  Entries = store_.Entries();
  RebuildIndex();
}

void TDic::RebuildIndex() {
  EnsureStore();
  LetterIndex = store_.LetterIndex();
  LongestWord = static_cast<std::int32_t>(
      std::min<std::size_t>(store_.LongestWord(), std::numeric_limits<std::int32_t>::max()));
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
  // Setting bit 0x20 is the ASCII lowercase only for letters; anything else
  // (digits, punctuation, bytes above 0x7F) rejects the range.
  if (!IsLetter(firstLetter) || !IsLetter(lastLetter)) {
    Position = static_cast<std::int32_t>(Entries.size());
    rangeOpen_ = false;
    return;
  }
  FirstLetter = LowercaseOf(firstLetter);
  LastLetter = LowercaseOf(lastLetter);
  MinLength = static_cast<std::uint8_t>(std::min<std::size_t>(minLength, 255));
  MaxLength = static_cast<std::uint8_t>(std::min<std::size_t>(maxLength, 255));
  minLength_ = minLength, maxLength_ = maxLength;
  if (IndexStale) RebuildIndex();
  Position = std::max(LetterIndex[Slot(FirstLetter)], 0) - 1;
  PreviousWord.clear(), CurrentWord.clear();
  rangeOpen_ = true;
}

TWordRange TDic::Range() const {
  if (!rangeOpen_) return {0, 0, 1, 0};
  return {FirstLetter, LastLetter, minLength_, maxLength_};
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
  return Advance(false, word, mark40, mark20, mark10);
}

void TDic::FinishRange() {
  std::string word;
  bool mark40, mark20, mark10;
  Advance(true, word, mark40, mark20, mark10);
}

// Unpacks one entry after another against CurrentWord until an entry gives
// the store's own word (at once, unless a caller moved Position or set
// CurrentWord, or the entries changed); from there on so do all the entries
// after it, and the store finds the next word from its notes.
bool TDic::Advance(bool skipWords, std::string& word, bool& mark40, bool& mark20, bool& mark10) {
  if (!rangeOpen_ || !IsInitial(LastLetter)) {
    // No range: the word just looked at still moves back and the position on.
    std::swap(PreviousWord, CurrentWord);
    CurrentWord.clear();
    if (Position < std::numeric_limits<std::int32_t>::max()) ++Position;
    return false;
  }
  EnsureStore();
  const auto last = static_cast<unsigned char>(LastLetter);
  const auto end = static_cast<std::size_t>(RangeEnd());
  // Position may lie anywhere a caller put it; the next entry is i.
  std::size_t i = Position < std::numeric_limits<std::int32_t>::max()
                      ? static_cast<std::size_t>(std::max(Position, -1) + 1)
                      : static_cast<std::size_t>(Position);

  while (i < end && !store_.Continues(i, CurrentWord)) {
    std::swap(PreviousWord, CurrentWord);
    TDecodedEntry decoded = DecodeEntry(PreviousWord, Entries[i]);
    CurrentWord = std::move(decoded.word);
    mark40 = decoded.mark40, mark20 = decoded.mark20, mark10 = decoded.mark10;
    Position = static_cast<std::int32_t>(i++);
    if (CurrentWord.empty()) continue;
    const int slot = InitialSlot(static_cast<unsigned char>(CurrentWord[0]));
    if (slot < 0 || (slot == kBeyondZSlot && last != 'z')) continue;
    if (slot != kBeyondZSlot && static_cast<unsigned char>(CurrentWord[0]) > last) return false;
    if (!skipWords && CurrentWord.size() >= minLength_ && CurrentWord.size() <= maxLength_) {
      word = CurrentWord;
      return true;
    }
  }

  // From `start` on the words are the store's; the range ends at `stop`, the
  // first word whose initial comes after LastLetter, or at `end`.
  const std::size_t start = i;
  const std::size_t stop = i < end ? std::min(store_.FirstInitialAfter(i, last), end) : end;
  const std::uint32_t initials = last == 'z' ? kEveryInitial : kEveryInitial & ~kInitialsBeyondZ;
  const std::size_t found =
      skipWords ? stop : store_.FindWord(start, stop, minLength_, maxLength_, initials);
  if (!LeaveAt(found, start, stop, end, mark40, mark20, mark10)) return false;
  word = CurrentWord;
  return true;
}

// `at` is the word returned, the word whose initial ended the range, or the
// range's end.
bool TDic::LeaveAt(std::size_t at, std::size_t start, std::size_t stop, std::size_t end,
                   bool& mark40, bool& mark20, bool& mark10) {
  const auto setMarks = [&](std::size_t i) {
    const std::uint8_t flags = EntryFlags(Entries[i]);
    mark40 = flags & kMark40, mark20 = flags & kMark20, mark10 = flags & kMark10;
  };
  if (at < end) {
    if (at == start) {
      std::swap(PreviousWord, CurrentWord);
    } else {
      store_.WordAt(at - 1, PreviousWord);
    }
    store_.WordAt(at, CurrentWord);
    Position = static_cast<std::int32_t>(at);
    setMarks(at);
    return at < stop;
  }
  if (end > start) {
    store_.WordAt(end - 1, PreviousWord);
    setMarks(end - 1);
  } else {
    std::swap(PreviousWord, CurrentWord);
  }
  CurrentWord.clear();
  Position = static_cast<std::int32_t>(std::max(start, end));
  return false;
}

}  // namespace quorvel
