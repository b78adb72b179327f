// TWordCursor: hands out the words of one range of a word store (initial
// letters and lengths) one at a time, with the marks of each entry. The
// store is read `const`; all the state of the walk lives here, so any
// number of cursors may walk one store at once, one cursor on one thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/word_store.h"

namespace quorvel {

class TWordCursor {
 public:
  // A cursor over `store` whose ranges begin and end where `index` says.
  // Both must outlive the cursor (or the next Over). A holder whose index
  // may lag behind its entries passes its own; the store's own is right.
  TWordCursor(const TWordStore& store, const TLetterIndex& index)
      : store_(&store), index_(&index) {}
  explicit TWordCursor(const TWordStore& store) : TWordCursor(store, store.LetterIndex()) {}

  // Walks `store` from now on, keeping the range and the position, for a
  // holder whose entries were remade.
  void Over(const TWordStore& store) { store_ = &store; }

  // Sets the range and rewinds the walk. Letters are lowercased by ASCII;
  // any other character rejects the range, after which NextWord returns
  // false. MinLength and MaxLength read the bounds cut to 255.
  void BeginRange(char firstLetter, std::size_t minLength, char lastLetter, std::size_t maxLength);

  // The range as a scan of the store takes it.
  TWordRange Range() const;

  // Advances to the next word of the range: true with the word in `word` and
  // its marks, false once the range is exhausted (`word` is then untouched).
  // The marks are those of the last entry unpacked; a call that unpacks no
  // entry leaves them as they were. Words whose first byte is not a letter a
  // to z (or that are empty), which only a packed file made elsewhere holds,
  // are unpacked, since later entries are packed against them, but never
  // returned; they neither end a range nor belong to one. The next entry is
  // unpacked against CurrentWord, whoever set it last.
  bool NextWord(std::string& word, bool& mark40, bool& mark20, bool& mark10);
  bool NextWord(std::string& word);

  // Leaves Position, CurrentWord and PreviousWord as calls of NextWord would
  // until the first that returns false, without handing out the words: for
  // a caller that read the range's words from the store instead.
  void FinishRange();

  // The walk's state, which a caller may read and move between calls.
  char FirstLetter = 0;
  char LastLetter = 0;
  std::uint8_t MinLength = 0;
  std::uint8_t MaxLength = 0;
  // The entry looked at last; one before the range's first after BeginRange.
  std::int32_t Position = -1;
  std::string CurrentWord;   // the word unpacked at Position
  std::string PreviousWord;  // the word unpacked just before it

 private:
  // The end of the current range: one past its last entry, never past the list.
  std::int32_t RangeEnd() const;
  // NextWord, or with `skipWords` FinishRange, which passes over every word.
  bool Advance(bool skipWords, std::string& word, bool& mark40, bool& mark20, bool& mark10);
  // The fields as the walk leaves them having looked at entry `at` last, the
  // words from `start` on being the store's own; `stop` and `end` as in
  // Advance. Returns whether `at` is a word of the range.
  bool LeaveAt(std::size_t at, std::size_t start, std::size_t stop, std::size_t end, bool& mark40,
               bool& mark20, bool& mark10);

  const TWordStore* store_;
  const TLetterIndex* index_;
  // The length bounds of the range; maxLength_ can exceed 255.
  std::size_t minLength_ = 0;
  std::size_t maxLength_ = 0;
  // False before the first range and after a rejected one.
  bool rangeOpen_ = false;
};

}  // namespace quorvel
