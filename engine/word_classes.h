// Word classes: how common each word is, from 1 (the commonest) to 8 (rare,
// or in no list), read from the size levels of SCOWL or from a list of
// word frequencies, and the stores whose entries carry them in their marks
// (packed_entry.h: ClassOfFlags, MarksOfClass).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/entry_list.h"
#include "engine/packed_entry.h"
#include "engine/word_store.h"
#include "platform/files.h"
#include "platform/memory.h"

namespace quorvel {

// The classes of a SCOWL size level: 10 is class 1, 20 class 2, 35 and 40
// class 3, 50 class 4, 55 and 60 class 5, 70 class 6, 80 class 7, 95 class 8.
struct TScowlLevel {
  int size;
  TWordClass wordClass;
};
inline constexpr std::array<TScowlLevel, 10> kScowlLevels = {
    {{10, 1}, {20, 2}, {35, 3}, {40, 3}, {50, 4}, {55, 5}, {60, 5}, {70, 6}, {80, 7}, {95, 8}}};

// The SCOWL lists whose size levels give the classes: NAME.SIZE in the folder.
inline constexpr std::array<std::string_view, 8> kScowlLists = {
    "english-words", "american-words", "british-words", "canadian-words",
    "english-upper", "american-upper", "british-upper", "canadian-upper"};

// A frequency list's classes are cut where SCOWL's classes of the default
// dictionary (Full.Dic, from Debian's wamerican-huge) are: its 3,994 most
// frequent words are class 1, those up to the 10,958th class 2, and so on;
// the words after the 243,612th, and those it lacks, are class 8.
inline constexpr std::array<std::size_t, 7> kClassCuts = {3994,  10958,  44293, 62936,
                                                          78473, 113268, 243612};

class TWordClasses {
 public:
  // No word has a class: every word is class 8.
  TWordClasses() = default;
  // Reads `source`: a folder of SCOWL lists (the smallest size level among
  // kScowlLists that holds a word, compared without regard to case, gives
  // its class) or a frequency file (each line a word and its count, split
  // by blanks or tabs; kClassCuts). Raises EFOpenError when `source` does
  // not exist or cannot be read, and EFormatError for a folder with no SCOWL
  // list, or a file with a line that is not a word and a count (its number
  // given) or with no such line at all.
  static TWordClasses Read(const std::string& source);
  // The classes of a frequency file's `text`; `name` is for the messages.
  static TWordClasses OfFrequencies(TFileBytes text, const std::string& name);

  // The class of `word`, compared without regard to case.
  TWordClass ClassOf(std::string_view word) const;
  // Asks the processor to fetch what ClassOf(word) will read, so that many
  // lookups wait for memory at once rather than one after another.
  void Prefetch(std::string_view word) const;
  // How many words have a class below 8.
  std::size_t size() const { return count_; }

 private:
  // A word of the texts and its class. A dictionary's every word is looked
  // up, so the table is open addressing in one block: a lookup costs one
  // cache miss where a node-based map costs several.
  struct TSlot {
    const char* word = nullptr;  // nullptr: empty
    std::uint32_t hash = 0;
    std::uint16_t size = 0;
    TWordClass wordClass = 0;
  };
  // Room for `words` words with the table at most half full.
  void Reserve(std::size_t words);
  // The slot of `word`, or the empty one where it would go.
  const TSlot& SlotOf(std::string_view word, std::uint32_t hash) const;
  // Notes `wordClass` for `lowercaseWord` (of hash `hash`) unless it has a
  // lower one. Returns whether the word is new.
  bool Note(std::string_view lowercaseWord, std::uint32_t hash, TWordClass wordClass);

  // The texts the slots point into.
  std::vector<TFileBytes> texts_;
  THugePageVector<TSlot> slots_;  // a power of two of them
  std::size_t count_ = 0;
};

// The entries of `store` with each word's class from `classes` in their
// marks, whatever marks they had; words, order and shared counts stay.
TEntryList WithClasses(const TWordStore& store, const TWordClasses& classes);

// The words that a scan of `store` from a to z hands out whose class is at
// most `commonest`, packed afresh in that order with their marks: the
// store that a search for common words alone reads.
TWordStore CommonWords(const TWordStore& store, TWordClass commonest);

}  // namespace quorvel
