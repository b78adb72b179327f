// TDic: one dictionary in memory as the rest of the program sees it. It
// holds an immutable word store (the entries, their letter index and notes)
// and the cursor that hands out the words of a range (initial letters and
// lengths) one at a time. Searches read the store itself (Store()).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/entry_list.h"
#include "engine/word_store.h"

namespace quorvel {

// The answer of a confirmation box (platform/backend.h).
enum class TMsgAnswer;

class TDic {
 public:
  // Whether the constructor reads the configuration file.
  enum class TConfiguration { Read, Skip };

  // An empty dictionary with no program folder that reads no configuration
  // file, for dictionaries made in memory (tests, benchmarks, fuzzers).
  TDic();
  // Sets every field to its starting value with `programDir` as the
  // program's folder (a trailing '/' is added if missing), then reads the
  // configuration file unless told to skip it; skipped, the three dictionary
  // paths stay empty.
  explicit TDic(std::string programDir, TConfiguration configuration = TConfiguration::Read);
  TDic(const TDic&) = delete;
  TDic& operator=(const TDic&) = delete;

  // --- the store, the index and range iteration (dictionary.cpp) ---

  // The words as Entries holds them now, for searches; remade from Entries
  // when they changed since it was last made. Valid until Entries change.
  const TWordStore& Store();

  // Replaces Entries with the store's and rebuilds the index from it, as a
  // load does, leaving Loaded, Modified and FileName alone.
  void Replace(TWordStore store);

  // Recomputes LetterIndex and LongestWord from Entries; clears IndexStale.
  void RebuildIndex();

  // Sets the range and rewinds the iteration. Letters are lowercased by ASCII;
  // any other character rejects the range, after which NextWord returns false.
  void BeginRange(char firstLetter, std::uint8_t minLength, char lastLetter,
                  std::uint8_t maxLength);

  // BeginRange without an upper length bound, for callers that must see words
  // longer than 255 letters. MaxLength reads 255 during such a range.
  void BeginRangeAnyLength(char firstLetter, std::uint8_t minLength, char lastLetter);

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
  // a caller that read the range's words from Store() instead.
  void FinishRange();

  // --- files (dictionary_files.cpp) ---

  // Replaces the contents with the file's, packed or plain text. An empty
  // name asks the user with the open-file dialog; a missing file is shown
  // in a message box and leaves the dictionary empty and Loaded false.
  void LoadDictionary(const std::string& fileName);
  // LoadDictionary from the read on, asking nothing: reads `fileName` whole
  // (ReadWordStore) and replaces the contents; Loaded and FileName then
  // describe it and Modified is false, and LoadWarning holds what the user
  // should be told of the file (a plain text that is not UTF-8), or
  // nothing. Raises EDictionaryNotFound or an EInOutError, after which
  // Entries are empty and Loaded is false.
  void LoadFile(const std::string& fileName);
  // Writes the dictionary: the plain word list for a ".txt" name, packed
  // otherwise. An existing file is overwritten only when the user confirms.
  // Returns whether it wrote.
  bool SaveDictionary(const std::string& fileName);
  // Asks whether to save to FileName (Yes, No, Cancel) and saves on Yes.
  TMsgAnswer AskToSave();

  // --- configuration (configuration.cpp) ---

  // The large dictionary's path as the configuration file names it now, or
  // the default ProgramDir + "Full.Dic"; read afresh, kept even when the file
  // is missing.
  std::string ConfiguredLargeDictionary() const;
  // Loads the large dictionary, asking the user for it when it is missing.
  void LoadLargeDictionary();

  // The fields, in this order, as the rest of the program sees them.
  TEntryList Entries;
  char FirstLetter = 0;
  char LastLetter = 0;
  std::uint8_t MinLength = 0;
  std::uint8_t MaxLength = 0;
  std::int32_t Position = -1;
  std::string CurrentWord;   // written by the iteration
  std::string PreviousWord;  // written by the iteration
  TLetterIndex LetterIndex{};
  bool Modified = false;
  bool IndexStale = true;
  std::string ProgramDir;
  std::int32_t LongestWord = 0;
  bool Loaded = false;
  std::string FileName;
  std::string SmallDictionaryPath;
  std::string MediumDictionaryPath;
  std::string LargeDictionaryPath;
  // Set by every load that reads a file: a warning about it, or empty.
  std::string LoadWarning;

 private:
  void ReadConfiguration();
  void StartRange(char firstLetter, std::size_t minLength, char lastLetter, std::size_t maxLength);
  // The end of the current range: one past its last entry, never past the list.
  std::int32_t RangeEnd() const;
  // NextWord, or with `skipWords` FinishRange, which passes over every word.
  bool Advance(bool skipWords, std::string& word, bool& mark40, bool& mark20, bool& mark10);
  // The fields as the iteration leaves them having looked at entry `at`
  // last, the words from `start` on being the store's own; `stop` and `end`
  // as in Advance. Returns whether `at` is a word of the range.
  bool LeaveAt(std::size_t at, std::size_t start, std::size_t stop, std::size_t end, bool& mark40,
               bool& mark20, bool& mark10);
  // Empties Entries, and lets the store's old entries go with them.
  void ClearEntries() {
    if (!Entries.empty()) Entries.Clear();
    EnsureStore();
  }
  void EnsureStore() {
    if (store_.Entries().Stamp() != Entries.Stamp()) store_ = TWordStore(Entries);
  }

  // Shares Entries' buffers while they are unchanged.
  TWordStore store_;
  // The length bounds of the range; maxLength_ can exceed 255.
  std::size_t minLength_ = 0;
  std::size_t maxLength_ = 0;
  // False before the first range and after a rejected one.
  bool rangeOpen_ = false;
};

}  // namespace quorvel
