// Feeds arbitrary bytes to the dictionary loader as a file, packed or plain
// text as its first lines decide, then walks ranges over what it loaded and
// runs the one-letter search. Beyond the sanitizers it checks that the
// format follows the rule walked a byte at a time, that a plain
// text yields its words sorted and without repeats, that a packed file that
// `check` finds sound yields all its entries in order, that `check` counts
// the words the load holds, and that saving and loading again gives the
// same entries, and that a scan of every initial over a packed file's lines
// hands out what the scan of its entries does, marks and all. Files with
// marks also check that the words' classes, written into the marks afresh,
// change no word and that the store of the common words holds exactly
// those.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "dictionary/UDict.h"
#include "engine/dictionary_check.h"
#include "engine/file_format.h"
#include "engine/packed_entry.h"
#include "engine/word_classes.h"
#include "platform/backend.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/utf8.h"
#include "search/variant_search.h"
#include "search/word_letters.h"
#include "tests/support/check.h"
#include "tests/support/silent_backend.h"

namespace quorvel {
namespace {

// Files held in memory, so no input touches the disk.
class TMemoryFileSystem final : public TFileSystem {
 public:
  bool FileExists(const std::string& path) const override { return files.count(path) != 0; }
  TFileBytes ReadWholeFileBytes(const std::string& path, std::size_t spare,
                                std::size_t) const override {
    const std::string& file = files.at(path);
    TFileBytes contents;
    contents.reserve(file.size() + spare + 1);
    contents.assign(file.begin(), file.end());
    return contents;
  }
  void ReplaceFile(const std::string& path, std::string_view contents) const override {
    files[path] = std::string(contents);
  }
  mutable std::map<std::string, std::string> files;
};

using testing::Check;

bool IsPlainText(const std::string& bytes) { return FileFormatOf(bytes) == TFileFormat::Plain; }

// The rule that makes a file packed, walked a byte at a time: its first byte
// after any CRs has bit 7 set and starts no UTF-8 character of two or more
// bytes, and each of its first kPackedLinesLookedAt lines that are not empty
// (CR and LF end lines, NUL ends the text) begins with a byte of 0x80 or
// above.
bool PackedByTheRule(const std::string& bytes) {
  std::size_t first = 0;
  while (first < bytes.size() && bytes[first] == '\r') ++first;
  if (first == bytes.size() || static_cast<unsigned char>(bytes[first]) < 0x80 ||
      Utf8SequenceLength(std::string_view(bytes).substr(first)) > 0) {
    return false;
  }
  std::size_t lines = 0;
  bool atLineStart = true;
  for (std::size_t i = first; i < bytes.size() && bytes[i] != '\0'; ++i) {
    if (bytes[i] == '\r' || bytes[i] == '\n') {
      atLineStart = true;
    } else if (atLineStart) {
      atLineStart = false;
      if (static_cast<unsigned char>(bytes[i]) < 0x80) return false;
      if (++lines == kPackedLinesLookedAt) break;
    }
  }
  return true;
}

std::vector<std::string> EntriesOf(const TDic& dic) {
  std::vector<std::string> entries;
  for (std::size_t i = 0; i < dic.Entries.size(); ++i) entries.emplace_back(dic.Entries[i]);
  return entries;
}

// The words a scan hands out, each with its flag byte.
std::vector<std::pair<std::string, std::uint8_t>> ScanAll(const TWordStore& store,
                                                          std::size_t shortest, std::size_t longest,
                                                          std::uint32_t initials) {
  std::vector<std::pair<std::string, std::uint8_t>> words;
  store.Scan({'a', 'z', shortest, longest, initials},
             [&](std::string_view word, std::uint8_t flags) { words.emplace_back(word, flags); });
  return words;
}

// Classes for some of the words, the first few with a count each: in the
// marks afresh, and the store of the common ones.
void CheckClasses(const TWordStore& store) {
  const std::vector<std::pair<std::string, std::uint8_t>> scanned =
      ScanAll(store, 0, SIZE_MAX, kEveryLetter);
  std::string counts;
  for (std::size_t i = 0; i < scanned.size() && i < 20; i += 2) {
    const std::string& word = scanned[i].first;
    if (std::all_of(word.begin(), word.end(), [](char c) { return c >= 'a' && c <= 'z'; })) {
      counts += word + " " + std::to_string(20 - i) + "\n";
    }
  }
  if (counts.empty()) return;
  const TWordClasses classes =
      TWordClasses::OfFrequencies(TFileBytes(counts.begin(), counts.end()), "counts");
  const TWordStore marked(WithClasses(store, classes));
  Check(marked.size() == store.Entries().size());
  const auto markedWords = ScanAll(marked, 0, SIZE_MAX, kEveryLetter);
  Check(markedWords.size() == scanned.size());
  for (std::size_t i = 0; i < scanned.size(); ++i) {
    Check(markedWords[i].first == scanned[i].first);
    // A line without a flag byte is left as it is: its first byte is the
    // word's own, whatever bits it has.
    const bool flagged = (scanned[i].second & kEntryBit) != 0;
    Check(ClassOfFlags(markedWords[i].second) ==
          (flagged ? classes.ClassOf(scanned[i].first) : ClassOfFlags(scanned[i].second)));
  }
  for (const TWordClass commonest : {TWordClass{1}, TWordClass{8}}) {
    const auto classed = [](const std::vector<std::pair<std::string, std::uint8_t>>& words,
                            TWordClass most) {
      std::vector<std::pair<std::string, TWordClass>> kept;
      for (const auto& [word, flags] : words) {
        if (ClassOfFlags(flags) <= most) kept.emplace_back(word, ClassOfFlags(flags));
      }
      return kept;
    };
    Check(classed(ScanAll(CommonWords(marked, commonest), 0, SIZE_MAX, kEveryLetter), 8) ==
          classed(markedWords, commonest));
  }
}

std::size_t Walk(TDic& dic, char first, std::uint8_t shortest, char last, std::uint8_t longest) {
  dic.BeginRange(first, shortest, last, longest);
  std::size_t count = 0;
  std::string word;
  bool mark40, mark20, mark10;
  while (dic.NextWord(word, mark40, mark20, mark10)) {
    Check(word.size() >= shortest && word.size() <= longest);
    ++count;
  }
  return count;
}

}  // namespace
}  // namespace quorvel

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quorvel;
  static testing::TSilentBackend backend;
  SetBackend(&backend);
  TMemoryFileSystem files;
  TScopedFileSystem scoped(files);
  const std::string input(reinterpret_cast<const char*>(data), size);
  files.files["/fuzz/input"] = input;

  TDic dic;
  const TDictionaryCheck check = CheckDictionary(input);
  if (!IsRefusedFormat(check.format)) {
    Check((check.format == TFileFormat::Packed) == PackedByTheRule(input));
  }
  if (IsRefusedFormat(check.format)) {
    try {
      dic.LoadDictionary("/fuzz/input");
      Check(false);
    } catch (const EFormatError&) {
    }
    return 0;
  }
  dic.LoadDictionary("/fuzz/input");
  Check(dic.Loaded && !dic.IndexStale);
  Check(check.words == dic.Entries.size());

  // Every word, in order; a plain text's are sorted letters without repeats.
  std::vector<std::string> words;
  dic.BeginRangeAnyLength('a', 1, 'z');
  for (std::string word; dic.NextWord(word);) words.push_back(word);
  // A packed file without faults may hold any bytes after a word's initial.
  if (IsPlainText(input) || check.faultCount == 0) {
    Check(words.size() == dic.Entries.size());
    for (std::size_t i = 0; i < words.size(); ++i) {
      if (IsPlainText(input) && check.letters == TPlainTextLetters::Utf8) {
        // Runs of Unicode's letters with their marks, in UTF-8.
        TWordLetters letters;
        Check(IsUtf8(words[i]) && CutIntoLetters(words[i], false, SIZE_MAX, letters));
      } else if (IsPlainText(input)) {
        for (const char c : words[i]) Check(c >= 'a' && c <= 'z');
      }
      if (i > 0) Check(words[i - 1] < words[i]);
    }
  }

  Walk(dic, 'a', 1, 'z', 255);
  Walk(dic, 'A', 0, 'Z', 0);
  Walk(dic, 'm', 2, 'p', 8);
  Walk(dic, 'z', 1, 'z', 255);
  Walk(dic, 'c', 3, 'c', 3);
  Walk(dic, 'q', 9, 'b', 1);
  Check(Walk(dic, '1', 1, 'z', 255) == 0);

  // Read again, the file's words scanned over its lines before its entries
  // are made.
  const TWordStore lines = ReadWordStore("/fuzz/input");
  // Some initials too: the scan of the text passes over the others' blocks.
  const std::uint32_t some = static_cast<std::uint32_t>(size * 0x9E3779B9u) & kEveryInitial;
  for (const auto& [shortest, longest, initials] :
       {std::tuple<std::size_t, std::size_t, std::uint32_t>{0, SIZE_MAX, kEveryInitial},
        {1, 3, kEveryInitial},
        {4, 4, kEveryInitial},
        {16, 300, kEveryInitial},
        {0, SIZE_MAX, some},
        {2, 8, 0x3F0u}}) {
    Check(ScanAll(lines, shortest, longest, initials) ==
          ScanAll(dic.Store(), shortest, longest, initials));
  }

  // Marks are set where some entry with a flag byte has them.
  bool marked = false;
  for (std::size_t i = 0; i < dic.Entries.size(); ++i) {
    const std::uint8_t flags = EntryFlags(dic.Entries[i]);
    marked = marked || ((flags & kEntryBit) != 0 && (flags & kMarks) != 0);
  }
  Check(lines.HasMarks() == marked && dic.Store().HasMarks() == marked);
  if (marked) CheckClasses(dic.Store());

  std::vector<std::string> results;
  FindOneLetterVariants(dic, "lick", results);
  // Letter by letter too, and folded.
  if (!words.empty()) {
    FindOneLetterVariants(dic.Store(), words.front(), nullptr, true);
    FindOneLetterVariants(dic.Store(), "caf\xC3\xA9");
  }
  if (!words.empty()) {
    FindOneLetterVariants(dic, words.front(), results);
    FindOneLetterVariants(dic, words.back(), results);
  }

  // The packed file written back loads as the same entries, whichever
  // format the input had: lines hold no line end, and the first entry's
  // flag byte marks the file as packed.
  dic.SaveDictionary("/fuzz/saved.dic");
  TDic again;
  again.LoadDictionary("/fuzz/saved.dic");
  Check(EntriesOf(again) == EntriesOf(dic));

  // A plain text's word list loads as the same dictionary too.
  if (IsPlainText(input)) {
    dic.SaveDictionary("/fuzz/saved.txt");
    TDic fromList;
    fromList.LoadDictionary("/fuzz/saved.txt");
    Check(EntriesOf(fromList) == EntriesOf(dic));
  }
  return 0;
}
