// TDic: one dictionary in memory. It holds the packed entries in dictionary
// order, an index from each initial letter to its first entry, and hands out
// the words of a range (initial letters and lengths) one at a time.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "dictionary/entry_list.h"
#include "platform/backend.h"
#include "platform/memory.h"

namespace quorvel {

// Slots of the letter index: 'a' to 'z' and '{', the character after 'z'.
inline constexpr int kIndexSlots = 27;

class TDic {
 public:
  // Whether the constructor reads the configuration file.
  enum class TConfiguration { Read, Skip };

  // Sets every field to its starting value with `programDir` as the
  // program's folder (a trailing '/' is added if missing), then reads the
  // configuration file unless told to skip it; skipped, the three dictionary
  // paths stay empty.
  explicit TDic(std::string programDir, TConfiguration configuration = TConfiguration::Read);
  TDic(const TDic&) = delete;
  TDic& operator=(const TDic&) = delete;

  // --- the index and range iteration (dictionary.cpp) ---

  // Recomputes LetterIndex and LongestWord from Entries; clears IndexStale.
  void RebuildIndex();

  // Sets the range and rewinds the iteration. Letters are lowercased by ASCII;
  // any other character rejects the range, after which NextWord returns false.
  void BeginRange(char firstLetter, std::uint8_t minLength, char lastLetter,
                  std::uint8_t maxLength);

  // BeginRange without an upper length bound, for callers that must see words
  // longer than 255 letters. MaxLength reads 255 during such a range.
  void BeginRangeAnyLength(char firstLetter, std::uint8_t minLength, char lastLetter);

  // Advances to the next word of the range: true with the word in `word` and
  // its marks, false once the range is exhausted (`word` is then untouched).
  // The marks are those of the last entry unpacked. Words whose first byte is
  // not a letter a to z (or that are empty), which only a packed file made
  // elsewhere holds, are unpacked, since later entries are packed against
  // them, but never returned; they neither end a range nor belong to one.
  bool NextWord(std::string& word, bool& mark40, bool& mark20, bool& mark10);
  bool NextWord(std::string& word);

  // --- files (dictionary_files.cpp) ---

  // Replaces the contents with the file's, packed or plain text. An empty
  // name asks the user with the open-file dialog.
  void LoadDictionary(const std::string& fileName);
  // Writes the dictionary: the plain word list for a ".txt" name, packed otherwise.
  void SaveDictionary(const std::string& fileName);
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
  std::array<std::int32_t, kIndexSlots> LetterIndex{};
  bool Modified = false;
  bool IndexStale = true;
  std::string ProgramDir;
  std::int32_t LongestWord = 0;
  bool Loaded = false;
  std::string FileName;
  std::string SmallDictionaryPath;
  std::string MediumDictionaryPath;
  std::string LargeDictionaryPath;

 private:
  void ReadConfiguration();
  void StartRange(char firstLetter, std::size_t minLength, char lastLetter, std::size_t maxLength);
  // The end of the current range: one past its last entry, never past the list.
  std::int32_t RangeEnd() const;
  bool NextWordChecked(std::string& word, bool& mark40, bool& mark20, bool& mark10);
  bool NextWordAnyEntries(std::string& word, bool& mark40, bool& mark20, bool& mark10);
  // Refills batch_ with the entries from scanFrom_ up to `end` whose word
  // length is within the range's bounds, as many as fit; for NextWordChecked.
  void FillBatch(std::int32_t end);

  // The length bounds of the range; maxLength_ can exceed 255.
  std::size_t minLength_ = 0;
  std::size_t maxLength_ = 0;
  // False before the first range and after a rejected one.
  bool rangeOpen_ = false;

  // What the last RebuildIndex found: whether Entries, in the state that
  // Entries.Stamp() then had, are all well formed (see RebuildIndex).
  bool checkedWellFormed_ = false;
  std::uint64_t checkedStamp_ = 0;

  // What RebuildIndex notes of well-formed entries for NextWordChecked:
  // each entry's word length (255 standing for 255 or more), followed by
  // kLengthsPadding zero bytes, and the first 16 bytes of every 4th word
  // (entry 4k at k).
  // Bytes of a head past its word's end are left over from earlier words.
  // Both live in one block, so that a large dictionary's come in a huge
  // page (see THugePageAllocator) instead of a page fault per 4 KiB.
  THugePageVector<char> searchAids_;
  const std::uint8_t* wordLengths_ = nullptr;
  const char* chunkHeads_ = nullptr;  // 16 bytes each

  static constexpr std::size_t kLengthsPadding = 64;

  // The iteration over checked entries (NextWordChecked).
  bool checkedRange_ = false;
  std::int32_t checkedPosition_ = -1;
  // The range's length bounds as the search in wordLengths_ takes them, and
  // whether lengths noted as 255 need an exact look at their entries.
  bool lengthsMatch_ = false;
  std::uint8_t lengthsLowest_ = 0;
  std::uint8_t lengthsSpan_ = 0;
  bool checkLongLengths_ = false;
  // The next words of the range, found ahead of NextWord a few hundred at a
  // time: batch_[batchNext_, batchSize_) are their positions, and scanFrom_
  // the first entry not looked at yet. Knowing them ahead lets NextWord ask
  // for the memory of the words to come while it unpacks the current one.
  // Filling writes in groups past the last position found, hence the room.
  static constexpr std::size_t kBatchSize = 256;
  static constexpr std::size_t kBatchRoom = 64;
  std::array<std::int32_t, kBatchSize + kBatchRoom> batch_{};
  std::size_t batchNext_ = 0;
  std::size_t batchSize_ = 0;
  std::int32_t scanFrom_ = 0;
  // The first 16 bytes of CurrentWord as NextWordChecked last made them, and
  // its position; -1 before the range's first word.
  std::array<char, 16> currentHead_{};
  std::int32_t currentHeadAt_ = -1;
};

// Makes a dictionary for the running program: its folder is the program's.
std::unique_ptr<TDic> CreateDic();
// Makes a dictionary whose program folder is `programDir` (a trailing '/' is added if missing).
std::unique_ptr<TDic> CreateDic(std::string programDir);
// Makes a dictionary for the running program that never opens the
// configuration file, for callers that name the file to load themselves.
std::unique_ptr<TDic> CreateDicWithoutConfiguration();

// The program's one dictionary, made by StartDictionaryUnit.
extern std::unique_ptr<TDic> WordDic;

// Starts the dictionary unit: WordDic = CreateDic(). Call once the platform
// has started (for a window, after the application object exists) and before
// any window is made.
void StartDictionaryUnit();

}  // namespace quorvel
