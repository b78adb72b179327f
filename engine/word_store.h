// TWordStore: the words of one dictionary, immutable once made. It holds the
// packed entries, the letter index and the notes that let a scan skip
// straight to the words of a length (the length of every word and the first
// 16 bytes of every 4th, see docs/ARCHITECTURE.md), and hands the words of a
// range to a visitor. Every member is const and it keeps no iteration
// state, so any number of scans, on any number of threads, may read one
// store at once; TWordCursor (word_cursor.h) walks a range one word at a
// time. A store made from a packed file's text makes all that only when
// first asked for it, once, whichever thread asks first: a scan from a to z
// before then reads the text's lines where they lie.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/entry_list.h"
#include "engine/letters.h"
#include "platform/files.h"
#include "platform/memory.h"

namespace quorvel {

// Slots of the letter index: 'a' to 'z' and '{', the character after 'z'.
inline constexpr int kIndexSlots = 27;
using TLetterIndex = std::array<std::int32_t, kIndexSlots>;

// The initials a scan tells apart: a to z at bits 0 to 25, and at bit 26
// every initial beyond them, a byte of 0x80 or above. Words of UTF-8 that
// begin with such a letter (é, ł, ö) sort after z, so a range that ends at
// z takes them; one that ends before z does not.
inline constexpr int kBeyondZSlot = 26;
inline constexpr std::uint32_t kInitialsBeyondZ = std::uint32_t{1} << kBeyondZSlot;
inline constexpr std::uint32_t kEveryInitial = (kInitialsBeyondZ << 1) - 1;

// The bit slot of a word's first byte: 0 to 25 for a to z, kBeyondZSlot for
// 0x80 and above, -1 for any other byte (which begins no word a scan hands
// out).
inline constexpr int InitialSlot(unsigned char c) {
  if (c >= 'a' && c <= 'z') return c - 'a';
  return c >= 0x80 ? kBeyondZSlot : -1;
}

// Which words a scan hands out: those whose initial lies from `first` to
// `last` (ASCII letters of either case; any other character selects nothing;
// an initial beyond z lies there when `last` is z) and is one of `initials`,
// and whose length in bytes lies from `minLength` to `maxLength`. A search for some initials names
// them in `initials` rather than in ranges of first and last letters: a store made from a packed
// file answers a range from a to z without making its entries, and finds the words of a file whose
// initials come in any order.
//
// `asciiMaxLength` and `longerInitials` let a scan leave out the words
// longer than asciiMaxLength that hold only bytes below 0x80 or whose
// initial is not one of longerInitials, as a search in a dictionary beyond
// a to z may say when only words with letters of UTF-8 can be longer (a
// letter of UTF-8 takes two bytes or more). They are a hint: a scan of a
// packed text leaves out those of other initials, and those of up to
// kScanReadable bytes of ASCII alone; the visitor still turns away any it
// is given.
struct TWordRange {
  char first = 'a';
  char last = 'z';
  std::size_t minLength = 0;
  std::size_t maxLength = SIZE_MAX;
  std::uint32_t initials = kEveryInitial;
  std::size_t asciiMaxLength = SIZE_MAX;
  std::uint32_t longerInitials = kEveryInitial;
};

class TWordStore {
 public:
  // A scan's visitor gets each word as a view that is valid only during the
  // call, and whose first kScanReadable bytes are readable even when the
  // word is shorter (those past its end hold anything), and the flag byte of
  // its entry, whose marks carry the word's class (ClassOfFlags).
  static constexpr std::size_t kScanReadable = 16;
  using TWordVisitor = void (*)(void* context, std::string_view word, std::uint8_t flags);

  // The empty store.
  TWordStore();
  // A copy shares the entries, the notes and a packed text with its source.
  // A store is never assigned to: once made, it stays as it is.
  TWordStore(const TWordStore&) = default;
  TWordStore(TWordStore&&) = default;
  TWordStore& operator=(const TWordStore&) = delete;
  TWordStore& operator=(TWordStore&&) = delete;
  // The store of `entries`, in their order: walks them once to make the
  // index and the notes. Any entries will do; words that are empty or do not
  // begin with a letter a to z or a byte of 0x80 or above are kept (later
  // entries are packed against them) but never handed out.
  explicit TWordStore(TEntryList entries);
  // The store of `words` packed in the order given, without marks, as a
  // dictionary this system packs holds them when they come sorted.
  static TWordStore FromWords(const std::vector<std::string>& words);
  // The store of a packed dictionary file's bytes as read, line ends and
  // all (see packed_lines.h). Until something asks for more than a scan
  // from a to z (of any initials), the entries, the index and the notes are
  // not made: such a scan reads the lines where they lie, in one pass, which
  // costs less than making them. The first other question makes them, from
  // a copy of the text, once for the store and all its copies.
  static TWordStore FromPackedText(TFileBytes text);

  // `store` with its entries, index and notes made now, for a holder that
  // will ask for them anyway. When no copy shares a packed text, its lines
  // are split where they lie and the text is given up, instead of copied.
  static TWordStore WithEntries(TWordStore store);

  const TEntryList& Entries() const { return Indexed().entries_; }
  std::size_t size() const { return Entries().size(); }
  bool empty() const { return Entries().empty(); }

  // Slot c - 'a' holds the first entry whose word begins with c or a later
  // letter; slot '{' holds the entry count. Entries out of alphabetical order
  // write no slot, so the letters after them are indexed where they come again.
  const TLetterIndex& LetterIndex() const { return Indexed().letterIndex_; }
  // The length of the longest word.
  std::size_t LongestWord() const { return Indexed().longest_; }
  // Whether some word holds a byte of 0x80 or above: a letter of UTF-8
  // beyond a to z, say. Searches whose answers then need each word cut into
  // its letters ask it, to keep their byte-wise way for the dictionaries of
  // a to z. Found once, on the first question, for the store and its copies.
  bool HoldsBeyondAscii() const;

  // Hands every word of `range` to `visit(context, word)` in dictionary
  // order: the words from the first entry of the first letter's block up to
  // the first entry whose word begins with a letter after the last letter.
  void Scan(const TWordRange& range, TWordVisitor visit, void* context) const;
  // The same with any callable taking a std::string_view, or a
  // std::string_view and the entry's flag byte.
  template <typename TVisit>
  void Scan(const TWordRange& range, TVisit&& visit) const {
    Scan(range, &CallVisitor<std::remove_reference_t<TVisit>>, &visit);
  }

  // Whether any entry has a mark set: whether the words carry classes.
  // Reads every flag byte up to the first marked one.
  bool HasMarks() const;

 private:
  // What a cursor that walks the entries itself asks.
  friend class TWordCursor;
  // The first entry from `from` on whose word begins with a letter after
  // `last`, or the entry count.
  std::size_t FirstInitialAfter(std::size_t from, unsigned char last) const;
  // The first entry of [from, to) whose word's initial is one of
  // `initials` (see InitialSlot) and has a length from minLength to
  // maxLength; `to` when there is none.
  std::size_t FindWord(std::size_t from, std::size_t to, std::size_t minLength,
                       std::size_t maxLength, std::uint32_t initials = kEveryInitial) const;
  // The word of entry i.
  void WordAt(std::size_t i, std::string& word) const;
  // Whether unpacking entry i against `previous` gives entry i's word, as
  // unpacking all entries in sequence makes it.
  bool Continues(std::size_t i, std::string_view previous) const;

  template <typename TVisit>
  static void CallVisitor(void* context, std::string_view word, std::uint8_t flags) {
    if constexpr (std::is_invocable_v<TVisit&, std::string_view, std::uint8_t>) {
      (*static_cast<TVisit*>(context))(word, flags);
    } else {
      (*static_cast<TVisit*>(context))(word);
    }
  }

  // The store that holds the entries: this one, or the one made from the
  // packed text.
  const TWordStore& Indexed() const;
  // A scan from 'a' to 'z' over the packed text's lines.
  void ScanText(const TWordRange& range, TWordVisitor visit, void* context) const;

  void NoteEntries();
  void IndexLetters();
  template <bool kFirstOnly>
  std::size_t Walk(std::size_t from, std::size_t to, std::size_t minLength, std::size_t maxLength,
                   std::uint32_t initials, TWordVisitor visit, void* context) const;
  // Entry i's shared count as unpacking applies it (never more than the
  // word before has), its word's length, its word's first 16 bytes into
  // `head` (those past the word hold anything), its whole word.
  std::size_t SharedAt(std::size_t i) const;
  std::size_t LengthAt(std::size_t i) const;
  void HeadAt(std::size_t i, char* head) const;
  void WordAt(std::size_t i, const char* head, std::string& word) const;

  TEntryList entries_;
  // Each entry's word length (255 standing for 255 or more), after a slot
  // for "entry -1" that holds 0 and followed by 64 spare bytes, then the
  // first 16 bytes of the word of every 4th entry (entry 4k at k): the
  // restart points, from which any word is at most three entries away. One
  // block, so that a large dictionary's come in a huge page (see
  // THugePageAllocator) instead of a fault per 4 KiB.
  // Shared by copies of the store, as the entries are, so that the
  // pointers into both stay valid in every copy.
  std::shared_ptr<const THugePageVector<char>> notes_;
  const std::uint8_t* lengths_ = nullptr;
  const char* heads_ = nullptr;
  // The entries' storage, as Entries().Data() and Starts() give it.
  const char* data_ = nullptr;
  const std::uint32_t* starts_ = nullptr;
  std::size_t longest_ = 0;
  // Where the words' initial changes: the entry and the new initial (0 for
  // an empty word), in entry order. A dictionary this system packs has one
  // per letter.
  struct TInitialRun {
    std::uint32_t first;
    unsigned char initial;
  };
  std::vector<TInitialRun> initialRuns_;
  TLetterIndex letterIndex_{};

  // A packed file's text and, once asked for, the store of its entries;
  // shared by copies, so that it is made at most once.
  struct TPackedText {
    TFileBytes text;  // padded, see PadPackedText
    std::size_t size = 0;
    std::once_flag once;
    std::unique_ptr<const TWordStore> indexed;
    std::atomic<bool> made{false};
  };
  std::shared_ptr<TPackedText> packed_;

  struct TBeyondAscii {
    std::once_flag once;
    bool holds = false;
  };
  std::shared_ptr<TBeyondAscii> beyondAscii_ = std::make_shared<TBeyondAscii>();
};

}  // namespace quorvel
