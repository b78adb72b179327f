// Loading and saving dictionary files, and the hidden dictionary form.
//
// Both loaders read the whole file into one buffer and work inside it: the
// packed loader drops the line ends so the entries lie back to back, the
// plain loader gathers the words' letters at the buffer's front and sorts
// references to them. Neither allocates per entry or per word, and the
// dictionary's entries are replaced only once the whole file was read.

#include "dictionary/dictionary_files.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include "dictionary/dic_form.h"
#include "dictionary/dictionary.h"
#include "dictionary/packed_entry.h"
#include "platform/cursor.h"
#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/files.h"

namespace quorvel {

std::unique_ptr<TDicForm> DicForm;

TDicForm::TDicForm() {
  OpenDialog1.Title = "Select a dictionary";
  OpenDialog1.DefaultExt = "*.dic";
  OpenDialog1.Filter = "Dictionaries (*.dic)|*.dic|Text files (*.txt)|*.txt|Any file (*.*)|*.*";
}

void EnsureDicForm() {
  if (!DicForm) DicForm = std::make_unique<TDicForm>();
}

namespace {

constexpr char kCtrlZ = '\x1A';

// Offsets into the buffer are 32-bit, and the entry count must stay below
// 2^31; a file of less than 2 GiB keeps both in range, whichever its format.
constexpr std::size_t kLargestFile = std::numeric_limits<std::int32_t>::max() - 64;

constexpr bool IsLowerLetter(unsigned char c) { return c >= 'a' && c <= 'z'; }

// Setting bit 0x20 lowercases A to Z and leaves a to z; for any other byte
// the result is not a lowercase letter.
constexpr bool IsLetter(unsigned char c) { return IsLowerLetter(c | 0x20); }

// The first byte of the first line, read by the plain-text rules (which drop
// every CR), decides: bit 7 set means packed. A first line that is empty (no
// byte, or a line end or Ctrl-Z first) has no such byte and counts as plain.
bool IsPackedFile(std::string_view bytes) {
  for (const char c : bytes) {
    if (c != '\r') return static_cast<unsigned char>(c) >= 0x80;
  }
  return false;
}

// Bit i of `cr` (`lf`) is set where chunk[i] is CR (LF), for the 64 bytes
// at `chunk`.
void LineEndMasks(const char* chunk, std::uint64_t& cr, std::uint64_t& lf) {
#if defined(__SSE2__)
  const __m128i crs = _mm_set1_epi8('\r');
  const __m128i lfs = _mm_set1_epi8('\n');
  cr = lf = 0;
  for (int i = 0; i < 4; ++i) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chunk + 16 * i));
    cr |= std::uint64_t(std::uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, crs)))) << (16 * i);
    lf |= std::uint64_t(std::uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, lfs)))) << (16 * i);
  }
#else
  cr = lf = 0;
  for (int i = 0; i < 64; ++i) {
    cr |= std::uint64_t(chunk[i] == '\r') << i;
    lf |= std::uint64_t(chunk[i] == '\n') << i;
  }
#endif
}

// Bytes readable past the text while splitting packed lines: a whole chunk.
constexpr std::size_t kChunk = 64;

// Packed lines: CR LF, CR or LF ends a line and NUL ends the text. Drops the
// line ends in place, so entry i is bytes[starts[i], starts[i + 1]), and
// returns the starts. Empty lines carry no flag byte and hence no entry;
// they are skipped.
//
// Entries are a few bytes long, so a byte-by-byte loop would spend its time
// on mispredicted branches at line ends. Instead the line ends of 64 bytes
// at a time become a bit mask, and each line moves down with one fixed
// 16-byte copy once the text has shrunk far enough behind the reading
// position that the copy cannot overwrite unread bytes.
std::vector<std::uint32_t> SplitPackedLines(std::string& bytes) {
  const std::size_t size = std::min(bytes.size(), std::strlen(bytes.c_str()));
  bytes.resize(size);
  bytes.resize(size + kChunk + 1);  // zeros: neither CR nor LF
  char* data = bytes.data();

  // A line end is every CR and every LF that does not complete a CR LF.
  const auto separators = [data](std::size_t base, std::uint64_t& crCarry, std::uint64_t& crlf) {
    std::uint64_t cr, lf;
    LineEndMasks(data + base, cr, lf);
    const std::uint64_t separators = cr | (lf & ~((cr << 1) | crCarry));
    crCarry = cr >> 63;
    crlf = cr & ((lf >> 1) | (std::uint64_t(data[base + kChunk] == '\n') << 63));
    return separators;
  };
  const auto valid = [size](std::size_t base) {
    return size - base >= kChunk ? ~std::uint64_t(0) : (std::uint64_t(1) << (size - base)) - 1;
  };

  std::size_t lineEnds = 0;
  std::uint64_t crCarry = 0, crlf = 0;
  for (std::size_t base = 0; base < size; base += kChunk) {
    lineEnds +=
        static_cast<std::size_t>(std::popcount(separators(base, crCarry, crlf) & valid(base)));
  }

  // starts[k] is written ahead of knowing whether line k is empty, hence
  // one slot beyond the most entries there can be.
  std::vector<std::uint32_t> starts(lineEnds + 3);
  std::size_t k = 1;
  std::size_t out = 0;
  std::size_t lineStart = 0;
  const auto moveLine = [&](std::size_t end) {
    const std::size_t length = end - lineStart;
    if (length <= 16 && out + 16 <= end + 1) {
      char chunk[16];
      std::memcpy(chunk, data + lineStart, 16);
      std::memcpy(data + out, chunk, 16);
    } else {
      std::memmove(data + out, data + lineStart, length);
    }
    out += length;
    starts[k] = static_cast<std::uint32_t>(out);
    k += length != 0;
  };
  crCarry = 0;
  for (std::size_t base = 0; base < size; base += kChunk) {
    std::uint64_t ends = separators(base, crCarry, crlf) & valid(base);
    while (ends) {
      const unsigned bit = static_cast<unsigned>(std::countr_zero(ends));
      ends &= ends - 1;
      moveLine(base + bit);
      lineStart = base + bit + 1 + ((crlf >> bit) & 1);
    }
  }
  if (lineStart < size) moveLine(size);
  starts.resize(k);
  bytes.resize(out);
  return starts;
}

// A word of a plain text, its letters at bytes[offset, offset + length),
// with a sort key made of its first 12 letters: 5 bits a letter ('a' is 1,
// 'z' 26), the first letter highest, 0 past the word's end. Keys compare as
// their words' first 12 letters do, a shorter word before a longer one.
struct TPlainWord {
  std::uint64_t key;
  std::uint32_t offset;
  std::uint32_t length;
};
constexpr std::size_t kKeyLetters = 12;
constexpr int kLetterBits = 5;

// Plain text lines: LF ends a line, every CR is dropped, a Ctrl-Z at a line's
// start ends the text and one inside a line ends that line. Lowercases the
// words and gathers their letters at the front of the buffer, where the
// returned words point. A word is any maximal run of letters a to z, so a
// final one-letter word counts like any other.
std::vector<TPlainWord> GatherPlainWords(std::string& bytes) {
  std::vector<TPlainWord> words;
  words.reserve(bytes.size() / 8 + 16);
  char* data = bytes.data();
  const std::size_t size = bytes.size();
  std::uint32_t out = 0;
  std::uint32_t wordStart = 0;
  std::uint64_t key = 0;
  bool inWord = false;
  bool lineStart = true;
  const auto endWord = [&] {
    const std::uint32_t length = out - wordStart;
    const std::size_t keyed = std::min<std::size_t>(length, kKeyLetters);
    words.push_back({key << (kLetterBits * (kKeyLetters - keyed)), wordStart, length});
    inWord = false;
  };
  for (std::size_t in = 0; in < size; ++in) {
    const unsigned char c = static_cast<unsigned char>(data[in]);
    if (IsLetter(c)) {
      if (!inWord) {
        wordStart = out;
        key = 0;
        inWord = true;
      }
      // The low 5 bits of a letter, either case, are 1 for 'a' to 26 for 'z'.
      if (out - wordStart < kKeyLetters) key = (key << kLetterBits) | (c & 31);
      data[out++] = static_cast<char>(c | 0x20);
      lineStart = false;
      continue;
    }
    if (c == '\r') continue;  // dropped: the text on its two sides joins
    if (inWord) endWord();
    if (c == '\n') {
      lineStart = true;
    } else if (c == kCtrlZ) {
      if (lineStart) break;
      const void* lineEnd = std::memchr(data + in, '\n', size - in);
      if (!lineEnd) break;
      in = static_cast<std::size_t>(static_cast<const char*>(lineEnd) - data);
      lineStart = true;
    } else {
      lineStart = false;
    }
  }
  if (inWord) endWord();
  return words;
}

// Sorts by key with a least-significant-digit radix sort, 12 bits a pass.
void RadixSort(std::vector<TPlainWord>& words) {
  constexpr int kDigitBits = 12;
  constexpr int kPasses = 5;  // the key's 60 bits
  constexpr std::size_t kBuckets = std::size_t(1) << kDigitBits;
  std::vector<std::uint32_t> counts(kBuckets * kPasses, 0);
  for (const TPlainWord& w : words) {
    for (int pass = 0; pass < kPasses; ++pass) {
      ++counts[pass * kBuckets + ((w.key >> (kDigitBits * pass)) & (kBuckets - 1))];
    }
  }
  std::vector<TPlainWord> other(words.size());
  for (int pass = 0; pass < kPasses; ++pass) {
    std::uint32_t* count = counts.data() + pass * kBuckets;
    const int shift = kDigitBits * pass;
    // A digit that every word shares orders nothing.
    if (count[(words.front().key >> shift) & (kBuckets - 1)] == words.size()) continue;
    std::uint32_t sum = 0;
    for (std::size_t b = 0; b < kBuckets; ++b) sum += std::exchange(count[b], sum);
    for (const TPlainWord& w : words) other[count[(w.key >> shift) & (kBuckets - 1)]++] = w;
    words.swap(other);
  }
}

// Sorts the words, drops repeats and packs each against the one before it.
// Returns the entries' bytes and sets `starts` to their offsets.
std::string PackWords(const char* letters, std::vector<TPlainWord>& words,
                      std::vector<std::uint32_t>& starts) {
  const auto view = [letters](const TPlainWord& word) {
    return std::string_view(letters + word.offset, word.length);
  };
  if (!words.empty()) RadixSort(words);
  // Words that agree in their first 12 letters are ordered by the rest.
  // Words hold only the letters a to z, so byte order is alphabetical order
  // and a word comes before every longer word that begins with it.
  for (std::size_t i = 0; i < words.size();) {
    std::size_t j = i + 1;
    while (j < words.size() && words[j].key == words[i].key) ++j;
    if (j - i > 1 && (words[i].key & 31) != 0) {
      std::sort(words.begin() + static_cast<std::ptrdiff_t>(i),
                words.begin() + static_cast<std::ptrdiff_t>(j),
                [&view](const TPlainWord& a, const TPlainWord& b) { return view(a) < view(b); });
    }
    i = j;
  }
  words.erase(std::unique(words.begin(), words.end(),
                          [&view](const TPlainWord& a, const TPlainWord& b) {
                            return a.key == b.key && view(a) == view(b);
                          }),
              words.end());

  // The shared count of each word with the one before it, found from the
  // keys where they differ: the leading equal 5-bit groups are the shared
  // letters (a word's end, coded 0, differs from any letter).
  std::vector<std::uint8_t> shared(words.size());
  std::size_t total = 0;
  for (std::size_t i = 0; i < words.size(); ++i) {
    std::size_t s = 0;
    if (i > 0) {
      const std::uint64_t differ = words[i - 1].key ^ words[i].key;
      if (differ != 0) {
        s = static_cast<std::size_t>(std::countl_zero(differ) - (64 - 60)) / kLetterBits;
      } else {
        const std::string_view a = view(words[i - 1]), b = view(words[i]);
        const std::size_t limit = std::min({a.size(), b.size(), kMaxShared});
        s = std::min(kKeyLetters, limit);
        while (s < limit && a[s] == b[s]) ++s;
      }
      s = std::min(s, kMaxShared);
    }
    shared[i] = static_cast<std::uint8_t>(s);
    total += 1 + words[i].length - s;
  }

  std::string bytes(total + TEntryList::kPadding, '\0');
  starts.clear();
  starts.reserve(words.size() + 1);
  starts.push_back(0);
  char* out = bytes.data();
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::size_t s = shared[i];
    *out++ = static_cast<char>(kEntryBit | s);
    std::memcpy(out, letters + words[i].offset + s, words[i].length - s);
    out += words[i].length - s;
    starts.push_back(static_cast<std::uint32_t>(out - bytes.data()));
  }
  bytes.resize(total);
  return bytes;
}

// The extension is the name's part from its last '.' on, unless a folder
// separator follows that '.'.
bool IsPlainWordListName(const std::string& fileName) {
  const std::size_t dot = fileName.rfind('.');
  if (dot == std::string::npos || fileName.find_first_of("/\\:", dot) != std::string::npos) {
    return false;
  }
  std::string extension = fileName.substr(dot);
  for (char& c : extension) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c | 0x20);
  }
  return extension == ".txt";
}

}  // namespace

std::string ScanWord(std::string_view line, std::size_t& position) {
  if (line.empty() || position == 0) return {};
  const std::size_t length = line.size();
  std::size_t i = position;  // 1-based, as `position` is
  while (i <= length && !IsLowerLetter(static_cast<unsigned char>(line[i - 1]))) ++i;
  position = i;
  if (i > length) {
    position = 0;
    return {};
  }
  while (i <= length && IsLowerLetter(static_cast<unsigned char>(line[i - 1]))) ++i;
  std::string word(line.substr(position - 1, i - position));
  position = i + 1;
  return word;
}

void TDic::LoadDictionary(const std::string& givenName) {
  if (Loaded && Modified && AskToSave() == TMsgAnswer::Cancel) return;
  if (!Entries.empty()) Entries.Clear();

  std::string fileName = givenName;
  if (fileName.empty()) {
    EnsureDicForm();
    // A cancelled dialog keeps the name chosen last time, or none.
    DicForm->OpenDialog1.Execute();
    fileName = DicForm->OpenDialog1.FileName;
  }
  if (!FileExists(fileName)) {
    Loaded = false;
    ShowMessage("Dictionary file " + fileName + " not found");
    return;
  }

  TBusyCursor busy;
  std::string bytes = FileSystem().ReadWholeFile(fileName, kChunk + TEntryList::kPadding);
  if (bytes.size() > kLargestFile) {
    throw EInOutError("Cannot read file \"" + fileName + "\". " + std::strerror(EFBIG));
  }
  std::vector<std::uint32_t> starts;
  if (IsPackedFile(bytes)) {
    starts = SplitPackedLines(bytes);
  } else {
    std::vector<TPlainWord> words = GatherPlainWords(bytes);
    bytes = PackWords(bytes.data(), words, starts);
  }
  Entries.Assign(std::move(bytes), std::move(starts));
  RebuildIndex();
  Loaded = true;
  Modified = false;
  FileName = fileName;
}

void TDic::SaveDictionary(const std::string& fileName) {
  if (FileExists(fileName) && ConfirmDlg("Overwrite " + fileName + "?", false) != TMsgAnswer::Yes) {
    return;
  }
  std::string text;
  if (IsPlainWordListName(fileName)) {
    // Every word, whatever its length: an 8-bit length bound would lose
    // the words beyond 255 letters.
    BeginRangeAnyLength('a', 1, 'z');
    std::string word;
    while (NextWord(word)) {
      text += word;
      text += "\r\n";
    }
  } else {
    const std::size_t count = Entries.size();
    text.reserve(Entries.Starts()[count] + 2 * count);
    for (std::size_t i = 0; i < count; ++i) {
      text += Entries[i];
      text += "\r\n";
    }
  }
  FileSystem().ReplaceFile(fileName, text);
  Modified = false;
}

TMsgAnswer TDic::AskToSave() {
  const TMsgAnswer answer = ConfirmDlg("Save " + FileName + "?", true);
  if (answer == TMsgAnswer::Yes) SaveDictionary(FileName);
  return answer;
}

}  // namespace quorvel
