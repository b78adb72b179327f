#include "engine/word_cursor.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "engine/letters.h"
#include "engine/packed_entry.h"

namespace quorvel {

void TWordCursor::BeginRange(char firstLetter, std::size_t minLength, char lastLetter,
                             std::size_t maxLength) {
  // Setting bit 0x20 is the ASCII lowercase only for letters; anything else
  // (digits, punctuation, bytes above 0x7F) rejects the range.
  if (!IsLetter(firstLetter) || !IsLetter(lastLetter)) {
    Position = static_cast<std::int32_t>(store_->size());
    rangeOpen_ = false;
    return;
  }
  FirstLetter = LowercaseOf(firstLetter);
  LastLetter = LowercaseOf(lastLetter);
  MinLength = static_cast<std::uint8_t>(std::min<std::size_t>(minLength, 255));
  MaxLength = static_cast<std::uint8_t>(std::min<std::size_t>(maxLength, 255));
  minLength_ = minLength, maxLength_ = maxLength;
  Position = std::max((*index_)[LetterSlot(FirstLetter)], 0) - 1;
  PreviousWord.clear(), CurrentWord.clear();
  rangeOpen_ = true;
}

TWordRange TWordCursor::Range() const {
  if (!rangeOpen_) return {0, 0, 1, 0};
  return {FirstLetter, LastLetter, minLength_, maxLength_};
}

std::int32_t TWordCursor::RangeEnd() const {
  const auto last = static_cast<unsigned char>(LastLetter);
  const auto count = static_cast<std::int32_t>(store_->size());
  // After a load that found no file, the index may still describe the old
  // entries; the entry count bounds the range all the same.
  return std::clamp(last < 'z' ? (*index_)[LetterSlot(LastLetter) + 1] : count, 0, count);
}

bool TWordCursor::NextWord(std::string& word) {
  bool mark40, mark20, mark10;
  return NextWord(word, mark40, mark20, mark10);
}

bool TWordCursor::NextWord(std::string& word, bool& mark40, bool& mark20, bool& mark10) {
  return Advance(false, word, mark40, mark20, mark10);
}

void TWordCursor::FinishRange() {
  std::string word;
  bool mark40, mark20, mark10;
  Advance(true, word, mark40, mark20, mark10);
}

// Unpacks one entry after another against CurrentWord until an entry gives
// the store's own word (at once, unless a caller moved Position or set
// CurrentWord, or the entries changed); from there on so do all the entries
// after it, and the store finds the next word from its notes.
bool TWordCursor::Advance(bool skipWords, std::string& word, bool& mark40, bool& mark20,
                          bool& mark10) {
  if (!rangeOpen_ || !IsLowercaseLetter(LastLetter)) {
    // No range: the word just looked at still moves back and the position on.
    std::swap(PreviousWord, CurrentWord);
    CurrentWord.clear();
    if (Position < std::numeric_limits<std::int32_t>::max()) ++Position;
    return false;
  }
  const TWordStore& store = *store_;
  const auto last = static_cast<unsigned char>(LastLetter);
  const auto end = static_cast<std::size_t>(RangeEnd());
  // Position may lie anywhere a caller put it; the next entry is i.
  std::size_t i = Position < std::numeric_limits<std::int32_t>::max()
                      ? static_cast<std::size_t>(std::max(Position, -1) + 1)
                      : static_cast<std::size_t>(Position);

  while (i < end && !store.Continues(i, CurrentWord)) {
    std::swap(PreviousWord, CurrentWord);
    TDecodedEntry decoded = DecodeEntry(PreviousWord, store.Entries()[i]);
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
  const std::size_t stop = i < end ? std::min(store.FirstInitialAfter(i, last), end) : end;
  // Words beyond z lie in a range that ends at z.
  const std::uint32_t initials = last == 'z' ? kEveryInitial : kEveryInitial & ~kInitialsBeyondZ;
  const std::size_t found =
      skipWords ? stop : store.FindWord(start, stop, minLength_, maxLength_, initials);
  if (!LeaveAt(found, start, stop, end, mark40, mark20, mark10)) return false;
  word = CurrentWord;
  return true;
}

// `at` is the word returned, the word whose initial ended the range, or the
// range's end.
bool TWordCursor::LeaveAt(std::size_t at, std::size_t start, std::size_t stop, std::size_t end,
                          bool& mark40, bool& mark20, bool& mark10) {
  const TWordStore& store = *store_;
  const auto setMarks = [&](std::size_t i) {
    const std::uint8_t flags = EntryFlags(store.Entries()[i]);
    mark40 = flags & kMark40, mark20 = flags & kMark20, mark10 = flags & kMark10;
  };
  if (at < end) {
    if (at == start) {
      std::swap(PreviousWord, CurrentWord);
    } else {
      store.WordAt(at - 1, PreviousWord);
    }
    store.WordAt(at, CurrentWord);
    Position = static_cast<std::int32_t>(at);
    setMarks(at);
    return at < stop;
  }
  if (end > start) {
    store.WordAt(end - 1, PreviousWord);
    setMarks(end - 1);
  } else {
    std::swap(PreviousWord, CurrentWord);
  }
  CurrentWord.clear();
  Position = static_cast<std::int32_t>(std::max(start, end));
  return false;
}

}  // namespace quorvel
