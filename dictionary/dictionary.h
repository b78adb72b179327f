// TDic: one dictionary in memory as the rest of the program sees it. It
// holds an immutable word store (the entries, their letter index and notes)
// and a cursor over it (TWordCursor) that hands out the words of a range
// (initial letters and lengths) one at a time. Searches read the store
// itself (Store()), never the cursor.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/entry_list.h"
#include "engine/word_cursor.h"
#include "engine/word_store.h"

namespace quorvel {

// The answer of a confirmation box (platform/backend.h).
enum class TMsgAnswer;

class TDic {
  // Shares Entries' buffers while they are unchanged; a new store is made
  // when they change, never this one altered.
  std::shared_ptr<const TWordStore> store_;
  // The range and its walk over store_; declared before the fields that
  // name its state.
  TWordCursor cursor_;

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
  // when they changed since it was last made. The store itself never
  // changes: valid until Entries change (SharedStore keeps it longer).
  const TWordStore& Store();
  // The same store, held for as long as the caller keeps it: for a search
  // on another thread while this dictionary loads another file.
  std::shared_ptr<const TWordStore> SharedStore();

  // Replaces Entries with the store's and rebuilds the index from it, as a
  // load does, leaving Loaded, Modified and FileName alone.
  void Replace(TWordStore store);

  // Recomputes LetterIndex and LongestWord from Entries; clears IndexStale.
  void RebuildIndex();

  // The range and its walk, by the dictionary's cursor (TWordCursor) over
  // Store(), starting where LetterIndex says. BeginRange rebuilds a stale
  // index first. BeginRangeAnyLength sets no upper length bound, for callers
  // that must see words longer than 255 letters; MaxLength reads 255 then.
  void BeginRange(char firstLetter, std::uint8_t minLength, char lastLetter,
                  std::uint8_t maxLength);
  void BeginRangeAnyLength(char firstLetter, std::uint8_t minLength, char lastLetter);
  TWordRange Range() const { return cursor_.Range(); }
  bool NextWord(std::string& word, bool& mark40, bool& mark20, bool& mark10);
  bool NextWord(std::string& word);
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

  // The fields, in this order, as the rest of the program sees them. The
  // range and its walk are the cursor's own fields, named here.
  TEntryList Entries;
  char& FirstLetter = cursor_.FirstLetter;
  char& LastLetter = cursor_.LastLetter;
  std::uint8_t& MinLength = cursor_.MinLength;
  std::uint8_t& MaxLength = cursor_.MaxLength;
  std::int32_t& Position = cursor_.Position;
  std::string& CurrentWord = cursor_.CurrentWord;
  std::string& PreviousWord = cursor_.PreviousWord;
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
  // Empties Entries, and lets the store's old entries go with them.
  void ClearEntries() {
    if (!Entries.empty()) Entries.Clear();
    EnsureStore();
  }
  void EnsureStore();
};

}  // namespace quorvel
