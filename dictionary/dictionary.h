// TDic: one dictionary in memory. It holds the packed entries in dictionary
// order, an index from each initial letter to its first entry, and hands out
// the words of a range (initial letters and lengths) one at a time.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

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
  // The marks are those of the last entry unpacked; a call that unpacks no
  // entry leaves them as they were. Words whose first byte is not a letter a
  // to z (or that are empty), which only a packed file made elsewhere holds,
  // are unpacked, since later entries are packed against them, but never
  // returned; they neither end a range nor belong to one. The next entry is
  // unpacked against CurrentWord, whoever set it last.
  bool NextWord(std::string& word, bool& mark40, bool& mark20, bool& mark10);
  bool NextWord(std::string& word);

  // Called by ScanRange with each word. The view is valid only during the
  // call, and its first kScanReadable bytes are readable even when the word
  // is shorter (those past its end hold anything).
  static constexpr std::size_t kScanReadable = 16;
  using TWordVisitor = void (*)(void* context, std::string_view word);

  // The rest of the range in one call, for searches that look at every word
  // of a range: hands every word that calls of
  // NextWord would return, until the first that returns false, to
  // `visit(context, word)`, in order, and leaves Position, CurrentWord,
  // PreviousWord and the marks as those calls would. The fields are set
  // only once the scan is over, so `visit` must not look at this TDic.
  void ScanRange(TWordVisitor visit, void* context, bool& mark40, bool& mark20, bool& mark10);
  // The same with any callable taking a std::string_view.
  template <typename TVisit>
  void ScanRange(TVisit&& visit) {
    bool mark40, mark20, mark10;
    ScanRange(
        [](void* context, std::string_view word) {
          (*static_cast<std::remove_reference_t<TVisit>*>(context))(word);
        },
        &visit, mark40, mark20, mark10);
  }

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
  // NextWord (first only) and ScanRange (every word) alike.
  bool Advance(TWordVisitor visit, void* context, bool firstOnly, bool& mark40, bool& mark20,
               bool& mark10);

  // What NoteEntries learns from walking all the entries, valid while
  // Entries.Stamp() equals notedStamp_. The iteration reads the words from
  // it rather than unpacking every entry, and holds to NextWord's contract
  // on any entries, since the notes follow the words as sequential
  // unpacking makes them.
  void NoteEntries();
  void EnsureNotes() {
    if (notedStamp_ != Entries.Stamp()) NoteEntries();
  }
  // Entry i's shared count as unpacking applies it (never more than the
  // word before has), its word's length, its word's first 16 bytes into
  // `head` (those past the word hold anything), its whole word.
  std::size_t SharedAt(std::size_t i) const;
  std::size_t LengthAt(std::size_t i) const;
  void HeadAt(std::size_t i, char* head) const;
  void WordAt(std::size_t i, const char* head, std::string& word) const;
  void WordAt(std::size_t i, std::string& word) const;
  // Whether unpacking entry i against CurrentWord gives the word noted there.
  bool ContinuesNotedWords(std::size_t i) const;
  // The first entry from `from` on whose word begins with a letter after `last`.
  std::size_t FirstInitialAfter(std::size_t from, unsigned char last);

  std::uint64_t notedStamp_ = 0;
  // Each entry's word length (255 standing for 255 or more), after a slot
  // for "entry -1" that holds 0 and followed by 64 spare bytes, then the first 16 bytes of the word
  // of every 4th entry (entry 4k at k): the restart points, from which any word is at most three
  // entries away. One block, so that a large dictionary's come in a huge page (see
  // THugePageAllocator) instead of a fault per 4 KiB.
  THugePageVector<char> notes_;
  const std::uint8_t* lengths_ = nullptr;
  const char* heads_ = nullptr;
  std::size_t notedLongest_ = 0;
  // Where the words' initial changes: the entry and the new initial (0 for
  // an empty word), in entry order. A dictionary this system packs has one
  // per letter.
  struct TInitialRun {
    std::uint32_t first;
    unsigned char initial;
  };
  std::vector<TInitialRun> initialRuns_;
  // FirstInitialAfter's last answer `at`, for entries from `from` on.
  struct TInitialAfter {
    std::uint64_t stamp = 0;
    unsigned char letter = 0;
    std::size_t from = 0, at = 0;
  };
  TInitialAfter after_;

  // The length bounds of the range; maxLength_ can exceed 255.
  std::size_t minLength_ = 0;
  std::size_t maxLength_ = 0;
  // False before the first range and after a rejected one.
  bool rangeOpen_ = false;
  // A word longer than a head, made for ScanRange's visitor.
  std::string longWord_;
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
