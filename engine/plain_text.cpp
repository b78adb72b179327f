// The plain-text pipeline: a tokeniser that finds the words 64 bytes at a
// time, a radix sort on a key of their first 12 letters, and the packer.

#include "engine/plain_text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/letters.h"
#include "engine/packed_entry.h"
#include "engine/plain_utf8_text.h"
#include "platform/bits.h"
#include "platform/memory.h"
#include "platform/simd.h"

namespace quorvel {
namespace {

// The text is looked at 64 bytes at a time, with that many zero bytes after
// its end so that the last look stays inside the buffer.
constexpr std::size_t kChunk = kPlainTextSpare;

// A word of a plain text, its letters at bytes[offset, offset + length),
// with a sort key made of its first 12 letters: 5 bits a letter ('a' is 1,
// 'z' 26), the first letter highest, 0 past the word's end. Keys compare as
// their words' first 12 letters do, a shorter word before a longer one.
struct TPlainWord {
  std::uint64_t key;
  std::uint32_t offset;
  std::uint32_t length;
};
// Filled once and thrown away: in huge pages (platform/memory.h), not
// faulted in 4 KiB at a time.
using TPlainWords = THugePageVector<TPlainWord>;
constexpr std::size_t kKeyLetters = 12;
constexpr int kLetterBits = 5;

// The key of the `length` letters at `letters`; 16 bytes must be readable
// there. The low 5 bits of a letter, either case, are 1 for 'a' to 26 for
// 'z'; the letters' 5-bit groups are packed together in pairs, then fours,
// then eights.
std::uint64_t SortKey(const char* letters, std::size_t length) {
  std::uint64_t low, high;
  std::memcpy(&low, letters, 8);
  std::memcpy(&high, letters + 8, 8);
  const std::size_t n = std::min(length, kKeyLetters);
  if (n < 8) {
    low &= (std::uint64_t(1) << (8 * n)) - 1;
    high = 0;
  } else {
    high &= (std::uint64_t(1) << (8 * (n - 8))) - 1;
  }
  // Letter 0 in the top byte.
  std::uint64_t x = ByteSwap64(low & 0x1F1F1F1F1F1F1F1F);
  x = ((x >> 3) & 0x03E003E003E003E0) | (x & 0x001F001F001F001F);
  x = ((x >> 6) & 0x000FFC00000FFC00) | (x & 0x000003FF000003FF);
  x = ((x >> 12) & 0x000000FFFFF00000) | (x & 0x00000000000FFFFF);
  std::uint32_t y = ByteSwap32(static_cast<std::uint32_t>(high) & 0x1F1F1F1F);
  y = ((y >> 3) & 0x03E003E0) | (y & 0x001F001F);
  y = ((y >> 6) & 0x000FFC00) | (y & 0x000003FF);
  return (x << 20) | y;
}

// Plain text lines: LF ends a line, every CR is dropped, a Ctrl-Z at a line's
// start ends the text and one inside a line ends that line. A word is any
// maximal run of letters a to z after lowercasing, so a final one-letter
// word counts like any other.
//
// Words are lowercased where they stand. Only a word with a CR inside
// (which joins the text on its two sides) has its letters moved together,
// within its own span. The text is looked at 64 bytes at a time: where a
// run holds no Ctrl-Z and no CR other than that of a CR LF, every non-letter
// ends a word, and the words' bounds come from bit masks; any other run, and
// one that continues a word with a CR in it, goes byte by byte.
//
// In a text of UTF-8 (given `beyondAscii`), a word is a run of Unicode's
// letters, each with the combining marks after it. A run of 64 bytes below
// 0x80 goes as above; one with bytes beyond goes byte by byte, and a word
// that holds a character beyond ASCII is handed to `beyondAscii` when it
// ends, with its bytes moved together as across a CR.
class TPlainWordGatherer {
 public:
  // Words are added to `words`, which Gather may be given again emptied.
  TPlainWordGatherer(TFileBytes& bytes, TPlainWords& words, TUtf8Words* beyondAscii)
      : data_(bytes.data()), size_(bytes.size()), words_(words), beyondAscii_(beyondAscii) {
    // Room for a whole chunk past the end, as zeros: no letter, no line end.
    bytes.resize(size_ + kChunk, '\0');
    data_ = bytes.data();
  }

  // Adds the next words until `words` holds at least `enough` (at most a
  // chunk's more) or the text ends. Returns whether any text is left.
  bool Gather(std::size_t enough) {
    while (position_ < size_ && words_.size() < enough) {
      const std::size_t position = position_;
      const TByteClasses64 classes = ClassifyBytes64(data_ + position);
      const bool nextIsLf = data_[position + kChunk] == '\n';
      const std::uint64_t loneCr =
          classes.cr & ~((classes.lf >> 1) | (std::uint64_t(nextIsLf) << 63));
      const bool plainRun = classes.ctrlZ == 0 && loneCr == 0 && !(inWord_ && wordEnd_ != position);
      if (plainRun && (classes.high == 0 || !beyondAscii_)) {
        TakeChunk<false>(position, classes.letters, 0);
        position_ += kChunk;
      } else if (plainRun && OnlyLettersBeyondAscii(position, classes)) {
        TakeChunk<true>(position, classes.letters, classes.high);
        position_ = position + kChunk;
        // The rest of a letter that the run cut: the run starts on a
        // character, and the word goes on.
        while ((static_cast<unsigned char>(data_[position_]) & 0xC0) == 0x80) ++position_;
        if (position_ != position + kChunk) wordEnd_ = position_;
      } else {
        position_ = TakeBytes(position, std::min(position + kChunk, size_));
      }
    }
    if (position_ < size_) return true;
    if (inWord_) EndWord();
    return false;
  }

 private:
  void EndWord() {
    inWord_ = false;
    const std::size_t length = wordEnd_ - wordStart_;
    if (utf8Word_) [[unlikely]] {
      utf8Word_ = false;
      beyondAscii_->Add(std::string_view(data_ + wordStart_, length));
      return;
    }
    const std::uint64_t key = SortKey(data_ + wordStart_, length);
    // Repeats come close together in most texts (a word list holds "Aachen"
    // and "Aachen's"); those of the last few hundred words are dropped here,
    // before the sort. A key of fewer than 12 letters is the whole word.
    if (length < kKeyLetters) {
      std::uint64_t& seen = recent_[(key * 0x9E3779B97F4A7C15u) >> (64 - kRecentBits)];
      if (seen == key) return;
      seen = key;
    }
    words_.push_back(
        {key, static_cast<std::uint32_t>(wordStart_), static_cast<std::uint32_t>(length)});
  }

  // Whether every character beyond ASCII in the run at `position` (one of
  // UTF-8, starting on a character) is a letter, or a mark after a letter
  // or after another mark: the run's bytes beyond ASCII then all lie in
  // words, as its letters a to z do.
  bool OnlyLettersBeyondAscii(std::size_t position, const TByteClasses64& classes) const {
    const char* run = data_ + position;
    std::uint64_t firsts = 0;  // the first bytes of the characters
    for (std::uint64_t high = classes.high; high != 0; high &= high - 1) {
      const int bit = std::countr_zero(high);
      if ((static_cast<unsigned char>(run[bit]) & 0xC0) != 0x80) firsts |= std::uint64_t{1} << bit;
    }
    const std::uint64_t inWords = classes.letters | classes.high;
    for (; firsts != 0; firsts &= firsts - 1) {
      const int bit = std::countr_zero(firsts);
      const TUtf8Character character = beyondAscii_->CharacterAt(run + bit, size_ - position - bit);
      if (character.letter) continue;
      const bool afterLetter = bit == 0 ? inWord_ : ((inWords >> (bit - 1)) & 1) != 0;
      if (!character.mark || !afterLetter) return false;
    }
    return true;
  }

  // A run in which every non-letter ends a word. With `kBeyondAscii`, every
  // byte of `high` (0x80 or above) is in a word too, and marks its word as
  // one of UTF-8.
  template <bool kBeyondAscii>
  void TakeChunk(std::size_t position, std::uint64_t letters, std::uint64_t high) {
    LowercaseLetters64(data_ + position, letters);
    const std::uint64_t inWords = kBeyondAscii ? letters | high : letters;
    const std::uint64_t before = (inWords << 1) | std::uint64_t(inWord_);
    std::uint64_t bounds = (inWords & ~before) | (~inWords & before);
    std::uint64_t fromStart = ~std::uint64_t{0};  // the run's bits from the word's start on
    while (bounds) {
      const unsigned bit = static_cast<unsigned>(std::countr_zero(bounds));
      bounds &= bounds - 1;
      if ((inWords >> bit) & 1) {
        wordStart_ = position + bit;
        inWord_ = true;
        if (kBeyondAscii) fromStart = ~std::uint64_t{0} << bit;
      } else {
        wordEnd_ = position + bit;
        if (kBeyondAscii && (high & fromStart & ((std::uint64_t{1} << bit) - 1)) != 0) {
          utf8Word_ = true;
        }
        EndWord();
      }
    }
    if (inWord_) {
      wordEnd_ = position + kChunk;
      if (kBeyondAscii && (high & fromStart) != 0) utf8Word_ = true;
    }
    lineStart_ = data_[position + kChunk - 1] == '\n';
  }

  // Bytes [position, end) one at a time. Returns where to go on: `end`,
  // beyond it after a Ctrl-Z that skipped the rest of its line, or the
  // text's size once a Ctrl-Z ended the text.
  std::size_t TakeBytes(std::size_t position, std::size_t end) {
    std::size_t in = position;
    for (; in < end; ++in) {
      const unsigned char c = static_cast<unsigned char>(data_[in]);
      if (c >= 0x80 && beyondAscii_) {
        in = TakeCharacter(in) - 1;
        continue;
      }
      if (IsLetter(static_cast<char>(c))) {
        if (!inWord_) {
          wordStart_ = wordEnd_ = in;
          inWord_ = true;
        }
        data_[wordEnd_++] = static_cast<char>(c | 0x20);
        lineStart_ = false;
        continue;
      }
      if (c == '\r') continue;  // dropped: the text on its two sides joins
      if (inWord_) EndWord();
      if (c == '\n') {
        lineStart_ = true;
      } else if (c == kCtrlZ) {
        if (lineStart_) return size_;
        const void* lineEnd = std::memchr(data_ + in, '\n', size_ - in);
        if (!lineEnd) return size_;
        lineStart_ = true;
        return static_cast<std::size_t>(static_cast<const char*>(lineEnd) - data_) + 1;
      } else {
        lineStart_ = false;
      }
    }
    return in;  // past `end` when a character of UTF-8 straddles it
  }

  // The character of UTF-8 beyond ASCII at data_[in]: a letter, or a mark
  // after a letter, joins the word; any other ends it. Returns where it ends.
  std::size_t TakeCharacter(std::size_t in) {
    const TUtf8Character character = beyondAscii_->CharacterAt(data_ + in, size_ - in);
    lineStart_ = false;
    if (character.letter || (inWord_ && character.mark)) {
      if (!inWord_) {
        wordStart_ = wordEnd_ = in;
        inWord_ = true;
      }
      std::memmove(data_ + wordEnd_, data_ + in, character.length);
      wordEnd_ += character.length;
      utf8Word_ = true;
    } else if (inWord_) {
      EndWord();
    }
    return in + character.length;
  }

  char* data_;
  std::size_t size_;
  std::size_t position_ = 0;  // where Gather goes on
  static constexpr int kRecentBits = 8;
  TPlainWords& words_;
  TUtf8Words* beyondAscii_;  // null: a to z alone make words
  std::array<std::uint64_t, std::size_t(1) << kRecentBits> recent_{};  // 0: no word
  std::size_t wordStart_ = 0;
  std::size_t wordEnd_ = 0;  // where the current word's next letter goes
  bool inWord_ = false;
  bool utf8Word_ = false;  // the current word holds a character beyond ASCII
  bool lineStart_ = true;
};

// Orders words by key and, where the keys agree, by the letters after the
// twelfth. As words hold only the letters a to z, byte order is alphabetical
// order and a word comes before every longer word that begins with it.
class TWordOrder {
 public:
  explicit TWordOrder(const char* letters) : letters_(letters) {}
  bool operator()(const TPlainWord& a, const TPlainWord& b) const {
    if (a.key != b.key) return a.key < b.key;
    if ((a.key & 31) == 0) return false;  // fewer than 12 letters: the same word
    return std::string_view(letters_ + a.offset, a.length) <
           std::string_view(letters_ + b.offset, b.length);
  }

 private:
  const char* letters_;
};

// Sorts words[0, size) with a radix sort, one letter a pass from the letter
// whose 5 bits lie at `shift` on, using scratch[0, size) as room. Buckets
// shrink fast (a few hundred words after two letters, and those stay in the
// processor's cache); a bucket of a few dozen words is finished by
// insertion, one whose keys all agree by comparing the words.
void RadixSortWords(TPlainWord* words, TPlainWord* scratch, std::size_t size, int shift,
                    const TWordOrder& before) {
  constexpr std::size_t kSmall = 24;
  constexpr std::size_t kDigits = std::size_t(1) << kLetterBits;
  for (;;) {
    if (size <= kSmall) {
      for (TPlainWord* i = words + 1; i < words + size; ++i) {
        const TPlainWord word = *i;
        TPlainWord* j = i;
        for (; j > words && before(word, j[-1]); --j) *j = j[-1];
        *j = word;
      }
      return;
    }
    if (shift < 0) {
      std::sort(words, words + size, before);
      return;
    }
    std::array<std::uint32_t, kDigits + 1> buckets{};
    for (std::size_t i = 0; i < size; ++i) ++buckets[((words[i].key >> shift) & (kDigits - 1)) + 1];
    // A letter that every word here shares orders nothing: on to the next.
    if (buckets[((words[0].key >> shift) & (kDigits - 1)) + 1] == size) {
      shift -= kLetterBits;
      continue;
    }
    for (std::size_t d = 0; d < kDigits; ++d) buckets[d + 1] += buckets[d];
    std::array<std::uint32_t, kDigits> next;
    std::copy(buckets.begin(), buckets.end() - 1, next.begin());
    for (std::size_t i = 0; i < size; ++i) {
      scratch[next[(words[i].key >> shift) & (kDigits - 1)]++] = words[i];
    }
    for (std::size_t d = 0; d < kDigits; ++d) {
      const std::size_t count = buckets[d + 1] - buckets[d];
      if (count > 1) {
        RadixSortWords(scratch + buckets[d], words + buckets[d], count, shift - kLetterBits,
                       before);
      }
    }
    std::copy(scratch, scratch + size, words);
    return;
  }
}

void SortWords(const char* letters, TPlainWords& words) {
  if (words.size() < 2) return;
  TPlainWords scratch(words.size());
  RadixSortWords(words.data(), scratch.data(), words.size(), kLetterBits * (kKeyLetters - 1),
                 TWordOrder(letters));
}

// Sorts the words, drops repeats and packs each against the one before it.
// Returns the entries' bytes and sets `starts` to their offsets.
// The entries begin after `leadBytes` bytes, their starts after
// `leadStarts` starts, both unset: room for InsertWords.
TEntryList::TBytes PackWords(const char* letters, TPlainWords& words, TEntryList::TStarts& starts,
                             std::size_t leadBytes = 0, std::size_t leadStarts = 0) {
  SortWords(letters, words);

  // Drops repeats and finds each word's shared count with the one before
  // it. Where the keys differ, their leading equal 5-bit groups are the
  // shared letters (a word's end, coded 0, differs from any letter).
  std::vector<std::uint8_t> shared(words.size());
  std::size_t kept = 0;
  std::size_t total = 0;
  for (std::size_t i = 0; i < words.size(); ++i) {
    std::size_t s = 0;
    if (kept > 0) {
      const TPlainWord& previous = words[kept - 1];
      const std::uint64_t differ = previous.key ^ words[i].key;
      if (differ != 0) {
        s = static_cast<std::size_t>(std::countl_zero(differ) - (64 - 60)) / kLetterBits;
      } else {
        const std::string_view a(letters + previous.offset, previous.length);
        const std::string_view b(letters + words[i].offset, words[i].length);
        if (a == b) continue;
        const std::size_t limit = std::min({a.size(), b.size(), kMaxShared});
        s = std::min(kKeyLetters, limit);
        while (s < limit && a[s] == b[s]) ++s;
      }
      s = std::min(s, kMaxShared);
    }
    shared[kept] = static_cast<std::uint8_t>(s);
    words[kept++] = words[i];
    total += 1 + words[i].length - s;
  }
  words.resize(kept);

  TEntryList::TBytes bytes(leadBytes + total + TEntryList::kPadding, '\0');
  starts.clear();
  starts.reserve(leadStarts + words.size() + 1);
  starts.resize(leadStarts);
  starts.push_back(static_cast<std::uint32_t>(leadBytes));
  char* out = bytes.data() + leadBytes;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::size_t s = shared[i];
    *out++ = static_cast<char>(kEntryBit | s);
    std::memcpy(out, letters + words[i].offset + s, words[i].length - s);
    out += words[i].length - s;
    starts.push_back(static_cast<std::uint32_t>(out - bytes.data()));
  }
  bytes.resize(leadBytes + total);
  return bytes;
}

// Writes the entry of `word` after that of `previous` at `out`; returns
// where it ends.
char* PutEntry(char* out, std::string_view previous, std::string_view word) {
  const std::size_t limit = std::min({previous.size(), word.size(), kMaxShared});
  std::size_t s = 0;
  while (s < limit && previous[s] == word[s]) ++s;
  *out++ = static_cast<char>(kEntryBit | s);
  std::memcpy(out, word.data() + s, word.size() - s);
  return out + word.size() - s;
}

// Packs `words`, sorted and without repeats, each against the one before.
TEntryList::TBytes PackSorted(const std::vector<std::string_view>& words,
                              TEntryList::TStarts& starts) {
  std::size_t total = 0;
  for (const std::string_view word : words) total += 1 + word.size();
  TEntryList::TBytes bytes(total + TEntryList::kPadding, '\0');
  starts.clear();
  starts.reserve(words.size() + 1);
  starts.push_back(0);
  char* out = bytes.data();
  std::string_view previous;
  for (const std::string_view word : words) {
    out = PutEntry(out, previous, word);
    starts.push_back(static_cast<std::uint32_t>(out - bytes.data()));
    previous = word;
  }
  bytes.resize(static_cast<std::size_t>(out - bytes.data()));
  return bytes;
}

// Puts `more` (sorted, without repeats) among the entries that PackWords
// made of `words` after room for them (`leadBytes`, at least 1 + the size
// of each of `more`, and `leadStarts`, at least their number), leaving out
// those `words` holds. The entries are moved to the front in order, those
// between two of `more` as they stand but for the first, which is packed
// anew against the word put before it: in a word list where few words are
// beyond a to z, the merge costs little more than the move. What is
// written never passes what is still to be read, as no more is put in
// than the room.
void InsertWords(const char* letters, const TPlainWords& words, TEntryList::TBytes& bytes,
                 TEntryList::TStarts& starts, const std::vector<std::string_view>& more,
                 std::size_t leadStarts) {
  const auto wordAt = [&](std::size_t i) {
    return std::string_view(letters + words[i].offset, words[i].length);
  };
  char* const out = bytes.data();
  const std::uint32_t* const from = starts.data() + leadStarts;  // the entries' starts
  std::uint32_t* nextStart = starts.data();
  *nextStart++ = 0;
  char* at = out;
  std::string_view previous;
  std::size_t next = 0;  // of `words`, the first not yet written
  bool anew = false;     // whether words[next] follows a word of `more`
  // Writes words[next, end).
  const auto copyUpTo = [&](std::size_t end) {
    if (next == end) return;
    // Read before the entry packed anew writes its end, which may be where
    // the start of the one after it was.
    const std::uint32_t first = from[anew ? next + 1 : next];
    if (anew) {
      at = PutEntry(at, previous, wordAt(next));
      *nextStart++ = static_cast<std::uint32_t>(at - out);
      ++next;
      anew = false;
    }
    if (next < end) {
      const std::size_t length = from[end] - first;
      std::memmove(at, out + first, length);
      const auto shift = static_cast<std::uint32_t>(at - out) - first;
      for (std::size_t i = next + 1; i <= end; ++i) *nextStart++ = from[i] + shift;
      at += length;
    }
    previous = wordAt(end - 1);
    next = end;
  };
  for (const std::string_view word : more) {
    // Where `word` goes, found by steps that double from the last place,
    // then by halves: in a list where most words are beyond a to z, the
    // place is a word or two on.
    std::size_t low = next, high = next, step = 1;
    while (high < words.size() && wordAt(high) < word) {
      low = high + 1;
      high += step;
      step *= 2;
    }
    high = std::min(high, words.size());
    while (low < high) {
      const std::size_t middle = low + (high - low) / 2;
      if (wordAt(middle) < word) {
        low = middle + 1;
      } else {
        high = middle;
      }
    }
    copyUpTo(low);
    if (low < words.size() && wordAt(low) == word) continue;
    at = PutEntry(at, previous, word);
    *nextStart++ = static_cast<std::uint32_t>(at - out);
    previous = word;
    anew = true;
  }
  copyUpTo(words.size());
  starts.resize(static_cast<std::size_t>(nextStart - starts.data()));
  bytes.resize(static_cast<std::size_t>(at - out));
}

// The words of one run of packed entries in order, as PackWords or
// PackSorted made them.
class TRunReader {
 public:
  TRunReader(const TEntryList::TBytes& run, const TEntryList::TStarts& starts)
      : data_(run.data()), starts_(&starts) {}

  // Moves to the next word: false at the run's end.
  bool Next() {
    if (next_ + 1 >= starts_->size()) return false;
    const char* at = data_ + (*starts_)[next_];
    const char* end = data_ + (*starts_)[next_ + 1];
    ++next_;
    const std::size_t shared = static_cast<unsigned char>(*at) & kSharedMask;
    word_.resize(shared);
    word_.append(at + 1, end);
    return true;
  }
  const std::string& Word() const { return word_; }

 private:
  const char* data_;
  const TEntryList::TStarts* starts_;
  std::size_t next_ = 0;
  std::string word_;
};

// Merges sorted runs of entries without repeats into one, dropping the words
// that more than one run holds. No entry grows: a word shares at least as
// many letters with the word before it in all the runs as in its own.
TEntryList::TBytes MergeRuns(const std::vector<TEntryList::TBytes>& runs,
                             const std::vector<TEntryList::TStarts>& runStarts,
                             TEntryList::TStarts& starts) {
  std::size_t bytesAtMost = 0, countAtMost = 0;
  std::vector<TRunReader> readers;
  for (std::size_t r = 0; r < runs.size(); ++r) {
    bytesAtMost += runs[r].size();
    countAtMost += runStarts[r].size() - 1;
    readers.emplace_back(runs[r], runStarts[r]);
    if (!readers.back().Next()) readers.pop_back();
  }
  TEntryList::TBytes bytes(bytesAtMost + TEntryList::kPadding);
  starts.clear();
  starts.reserve(countAtMost + 1);
  starts.push_back(0);
  char* out = bytes.data();
  std::string last;
  while (!readers.empty()) {
    std::size_t least = 0;
    for (std::size_t r = 1; r < readers.size(); ++r) {
      if (readers[r].Word() < readers[least].Word()) least = r;
    }
    const std::string& word = readers[least].Word();
    if (starts.size() == 1 || word != last) {
      const std::size_t limit = std::min({last.size(), word.size(), kMaxShared});
      std::size_t s = 0;
      while (s < limit && last[s] == word[s]) ++s;
      *out++ = static_cast<char>(kEntryBit | s);
      std::memcpy(out, word.data() + s, word.size() - s);
      out += word.size() - s;
      starts.push_back(static_cast<std::uint32_t>(out - bytes.data()));
      last = word;
    }
    if (!readers[least].Next()) readers.erase(readers.begin() + static_cast<std::ptrdiff_t>(least));
  }
  // Repeats across the runs may have left most of the room unused (and
  // untouched); the list keeps only what it needs.
  const auto size = static_cast<std::size_t>(out - bytes.data());
  bytes.resize(size + TEntryList::kPadding);
  bytes.shrink_to_fit();
  bytes.resize(size);
  starts.shrink_to_fit();
  return bytes;
}

}  // namespace

TPlainTextLetters PlainTextLettersOf(std::string_view text) {
  // Only the text from its first byte beyond ASCII on needs a look as UTF-8.
  constexpr std::size_t kBlock = 256;
  std::size_t ascii = 0;
  while (ascii < text.size() && IsAscii(text.substr(ascii, kBlock))) ascii += kBlock;
  if (ascii >= text.size()) return TPlainTextLetters::Ascii;
  return IsUtf8(text.substr(ascii)) ? TPlainTextLetters::Utf8 : TPlainTextLetters::NotUtf8;
}

std::string NotUtf8Warning(const std::string& fileName) {
  return fileName + " is not UTF-8: only the letters a to z are read";
}

TEntryList::TBytes PackPlainText(TFileBytes& text, TEntryList::TStarts& starts,
                                 TPlainTextLetters* letters) {
  // A text of a few MB comes in one batch. A larger one in batches of a
  // 64th of its bytes, which hold about a sixth as many words as it does:
  // their references, 16 bytes a word and as many again for the sort, take
  // half the text's size.
  constexpr std::size_t kLeastBatch = std::size_t(1) << 20;
  return PackPlainText(text, starts, std::max(kLeastBatch, text.size() / 64), letters);
}

// Each batch of words is sorted and packed into a run as soon as it is
// gathered; the references to the text are then needed no more, and once
// the last run is made the text is not either. With more than one run, the
// runs are merged.
TEntryList::TBytes PackPlainText(TFileBytes& text, TEntryList::TStarts& starts,
                                 std::size_t batchWords, TPlainTextLetters* letters) {
  const TPlainTextLetters kind = PlainTextLettersOf(std::string_view(text.data(), text.size()));
  if (letters) *letters = kind;
  // The words beyond a to z of a text in UTF-8, put among the others at
  // the end.
  TUtf8Words beyondAscii;
  TUtf8Words* const utf8 = kind == TPlainTextLetters::Utf8 ? &beyondAscii : nullptr;
  batchWords = std::max<std::size_t>(batchWords, 1);
  TPlainWords words;
  // Room for most texts' words (a batch may still grow past it).
  words.reserve(std::min(batchWords, text.size() / 8 + 16) + kChunk);
  TPlainWordGatherer gatherer(text, words, utf8);
  bool more = gatherer.Gather(batchWords);
  if (!more) {
    if (!utf8) return PackWords(text.data(), words, starts);
    const std::vector<std::string_view> sorted = beyondAscii.Sorted();
    std::size_t room = 0;
    for (const std::string_view word : sorted) room += 1 + word.size();
    TEntryList::TBytes bytes = PackWords(text.data(), words, starts, room, sorted.size());
    InsertWords(text.data(), words, bytes, starts, sorted, sorted.size());
    text = TFileBytes();
    return bytes;
  }
  std::vector<TEntryList::TBytes> runs;
  std::vector<TEntryList::TStarts> runStarts;
  for (;;) {
    runs.push_back(PackWords(text.data(), words, starts));
    runStarts.push_back(std::move(starts));
    if (!more) break;
    words.clear();
    more = gatherer.Gather(batchWords);
  }
  if (utf8) {
    runs.push_back(PackSorted(beyondAscii.Sorted(), starts));
    runStarts.push_back(std::move(starts));
  }
  words = TPlainWords();
  starts = TEntryList::TStarts();
  text = TFileBytes();
  return MergeRuns(runs, runStarts, starts);
}

}  // namespace quorvel
