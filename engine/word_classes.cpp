/*
 * Turns word lists into a hash table from lowercase word to class, then uses it to rewrite the
 * mark bits of packed dictionary entries. The table copies no words: its slots point into the list
 * texts, which are lowercased in place and must live as long as the table. A loader sizes the
 * table once, before the first word is noted, because sizing empties it and probing relies on free
 * slots. Lookups treat a missing word as the rarest class, so that class is never stored. The last
 * two functions work on whole stores, one remarking entries where they lie and the other packing a
 * smaller store from the marks.
 */
#include "engine/word_classes.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>
#include <utility>

#include <sys/stat.h>

#include "engine/letters.h"
#include "platform/errors.h"

namespace quorvel {
namespace {

// A failed stat also gives false, so Read has to tell a missing path from a plain file itself.
bool IsFolder(const std::string& path) {
  struct stat status;
  return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

void LowercaseInPlace(char* begin, char* end) {
  for (char* c = begin; c != end; ++c) *c = LowercaseOf(*c);
}

// Calls line(begin, end, number) for each line of `text` (LF or CR LF ends
// one), numbered from 1, without its line end.
template <typename TLine>
void ForEachLine(TFileBytes& text, TLine&& line) {
  char* const data = text.data();
  const std::size_t size = text.size();
  std::size_t number = 0;
  for (std::size_t at = 0; at < size;) {
    const char* newline = static_cast<const char*>(std::memchr(data + at, '\n', size - at));
    // A last line without a newline ends at the text's size, which puts `next` one past it and
    // stops the loop. A text that ends in a newline yields no extra empty line.
    std::size_t end = newline == nullptr ? size : static_cast<std::size_t>(newline - data);
    const std::size_t next = end + 1;
    // The `end > at` test keeps an empty line from looking at the byte before its own start.
    if (end > at && data[end - 1] == '\r') --end;
    line(data + at, data + end, ++number);
    at = next;
  }
}

constexpr bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The fields of a line, split by runs of blanks.
std::vector<std::string_view> FieldsOf(const char* begin, const char* end) {
  std::vector<std::string_view> fields;
  for (const char* at = begin; at != end;) {
    if (IsBlank(*at)) {
      ++at;
      continue;
    }
    const char* field = at;
    while (at != end && !IsBlank(*at)) ++at;
    fields.emplace_back(field, static_cast<std::size_t>(at - field));
  }
  return fields;
}

// A count: a number of decimal digits, perhaps with a fraction or an
// exponent, as frequency lists write them; never negative.
std::optional<double> CountOf(std::string_view field) {
  // from_chars would also take a minus sign, "inf" or "nan"; requiring a leading digit shuts these
  // out, and ".5" too.
  if (field.empty() || !(field.front() >= '0' && field.front() <= '9')) return std::nullopt;
  double count = 0;
  const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), count);
  // The whole field must be used up, so "12x" is no count, and a number too large for a double,
  // such as 1e999, comes back as an error.
  if (error != std::errc() || end != field.data() + field.size() || !std::isfinite(count)) {
    return std::nullopt;
  }
  return count;
}

TWordClass ClassOfRank(std::size_t rank) {
  // Ranks count from 0, so a cut is the first rank of the next class: rank 3993 finds cut 3994 at
  // index 0 and gets the commonest class, while rank 3994 finds 10958 at index 1 and gets the
  // class after it.
  const auto cut = std::upper_bound(kClassCuts.begin(), kClassCuts.end(), rank);
  return static_cast<TWordClass>(kCommonestClass + (cut - kClassCuts.begin()));
}

// FNV-1a over the bytes, then a finaliser that spreads every bit over the
// low ones that pick the slot.
std::uint32_t HashOf(std::string_view word) {
  std::uint64_t hash = 0xCBF29CE484222325u;
  // Without the cast, a byte of 0x80 or above would be sign-extended where char is signed, and
  // would hash differently there.
  for (const char c : word) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001B3u;
  hash = (hash ^ (hash >> 33)) * 0xFF51AFD7ED558CCDu;
  hash = (hash ^ (hash >> 33)) * 0xC4CEB9FE1A85EC53u;
  return static_cast<std::uint32_t>(hash ^ (hash >> 33));
}

}  // namespace

void TWordClasses::Reserve(std::size_t words) {
  // The size stays a power of two so that a mask can replace the modulo. For 100 words it doubles
  // from 64 to 128 to 256, the first size not below 200.
  std::size_t size = 64;
  while (size < 2 * words) size *= 2;
  slots_.assign(size, TSlot{});
}

const TWordClasses::TSlot& TWordClasses::SlotOf(std::string_view word, std::uint32_t hash) const {
  const std::size_t mask = slots_.size() - 1;
  // Linear probing from the hash's low bits, wrapping at the end. It stops only at a match or an
  // empty slot, so the table must have been sized and must never fill up. Slots are not freed one
  // by one, so an empty one proves the word absent.
  for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
    const TSlot& slot = slots_[at];
    if (slot.word == nullptr || (slot.hash == hash && slot.size == word.size() &&
                                 std::memcmp(slot.word, word.data(), word.size()) == 0)) {
      return slot;
    }
  }
}

bool TWordClasses::Note(std::string_view lowercaseWord, std::uint32_t hash, TWordClass wordClass) {
  // Blank lines of a list end here as empty words. The length limit is that of the slot's 16-bit
  // size field.
  if (lowercaseWord.empty() || lowercaseWord.size() > UINT16_MAX || wordClass >= kRarestClass) {
    return false;
  }
  auto& slot = const_cast<TSlot&>(SlotOf(lowercaseWord, hash));
  if (slot.word != nullptr) {
    // Keeping the smaller class makes the result independent of the order in which lists are read.
    slot.wordClass = std::min(slot.wordClass, wordClass);
    return false;
  }
  // Only the pointer is stored, so the bytes behind `lowercaseWord` must stay in place and
  // unchanged from here on.
  slot = {lowercaseWord.data(), hash, static_cast<std::uint16_t>(lowercaseWord.size()), wordClass};
  ++count_;
  return true;
}

TWordClasses TWordClasses::Read(const std::string& source) {
  if (!IsFolder(source)) {
    if (!FileExists(source)) throw EFOpenError(source + ": no such file or folder");
    return OfFrequencies(FileSystem().ReadWholeFileBytes(source), source);
  }
  TWordClasses classes;
  const std::string folder = source.ends_with('/') ? source : source + "/";
  bool found = false;
  // Runs parallel to texts_: levels[i] belongs to texts_[i], so both are pushed together or not at
  // all.
  std::vector<TWordClass> levels;  // of each text
  for (const std::string_view list : kScowlLists) {
    for (const TScowlLevel level : kScowlLevels) {
      const std::string path = folder + std::string(list) + "." + std::to_string(level.size);
      if (!FileExists(path)) continue;
      // Set before the rarest level is skipped, so a folder holding only that level is accepted
      // and gives an empty table.
      found = true;
      // Class 8 is what every word not noted has.
      if (level.wordClass == kRarestClass) continue;
      classes.texts_.push_back(FileSystem().ReadWholeFileBytes(path));
      levels.push_back(level.wordClass);
    }
  }
  // Newlines plus one per text is an upper bound on the words, counting a last line without a
  // newline; blank lines and repeats only leave the table emptier.
  std::size_t lines = 0;
  for (const TFileBytes& text : classes.texts_)
    lines += static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
  classes.Reserve(lines);
  // The words go in batches, each word's slot fetched before the first of
  // them is noted.
  constexpr std::size_t kBatch = 16;
  struct TPending {
    std::string_view word;
    std::uint32_t hash;
    TWordClass wordClass;
  };
  std::vector<TPending> batch;
  const auto noteBatch = [&] {
    for (const TPending& pending : batch)
      classes.Note(pending.word, pending.hash, pending.wordClass);
    batch.clear();
  };
  for (std::size_t i = 0; i < classes.texts_.size(); ++i) {
    ForEachLine(classes.texts_[i], [&](char* begin, char* end, std::size_t) {
      LowercaseInPlace(begin, end);
      const std::string_view word(begin, static_cast<std::size_t>(end - begin));
      const std::uint32_t hash = HashOf(word);
      __builtin_prefetch(&classes.slots_[hash & (classes.slots_.size() - 1)]);
      batch.push_back({word, hash, levels[i]});
      if (batch.size() == kBatch) noteBatch();
    });
  }
  // Notes the remainder, up to 15 words, since a batch is otherwise flushed only when full.
  noteBatch();
  if (!found) {
    throw EFormatError(source + " holds no SCOWL word list (such as english-words.10)");
  }
  return classes;
}

TWordClasses TWordClasses::OfFrequencies(TFileBytes text, const std::string& name) {
  struct TCounted {
    std::string_view word;
    double count;
  };
  std::vector<TCounted> counted;
  TWordClasses classes;
  ForEachLine(text, [&](char* begin, char* end, std::size_t number) {
    const std::vector<std::string_view> fields = FieldsOf(begin, end);
    if (fields.empty()) return;  // a blank line
    std::optional<double> count;
    std::string_view word;
    if (fields.size() == 2) {
      // A word and its count, or the count first as `uniq -c` writes it.
      word = fields[0];
      // The second field is tried first, so "the 512" and "512 the" both give the word "the",
      // while "7 8" gives the word "7" with count 8.
      count = CountOf(fields[1]);
      if (!count && (count = CountOf(fields[0]))) word = fields[1];
    }
    // Also reached by lines with one field or more than two, for which no count was ever tried.
    if (!count) {
      throw EFormatError(name + ":" + std::to_string(number) +
                         ": expected a word and its count, split by blanks or a tab");
    }
    // The views point into `text`, which this function owns, so writing through them is allowed.
    char* const first = const_cast<char*>(word.data());
    LowercaseInPlace(first, first + word.size());
    counted.push_back({word, *count});
  });
  if (counted.empty()) throw EFormatError(name + " holds no word and count");
  // Stable, so words with equal counts rank in file order. CountOf lets no NaN through, which
  // would break the ordering.
  std::stable_sort(counted.begin(), counted.end(),
                   [](const TCounted& a, const TCounted& b) { return a.count > b.count; });
  classes.Reserve(std::min(counted.size(), kClassCuts.back()));
  // A word that comes again (in another case) keeps its first, highest rank.
  std::size_t rank = 0;
  for (const TCounted& entry : counted) {
    if (rank >= kClassCuts.back()) break;
    // The rank advances only for a new word: if "The" and "the" come first and second, the third
    // entry still gets rank 1.
    if (classes.Note(entry.word, HashOf(entry.word), ClassOfRank(rank))) ++rank;
  }
  // The slots already point into this text, so they rely on the move handing over the buffer
  // without relocating its bytes.
  classes.texts_.push_back(std::move(text));
  return classes;
}

void TWordClasses::Prefetch(std::string_view word) const {
  if (count_ != 0) __builtin_prefetch(&slots_[HashOf(word) & (slots_.size() - 1)]);
}

TWordClass TWordClasses::ClassOf(std::string_view word) const {
  // A default-constructed table has no slots to probe, so this test must come before SlotOf.
  if (count_ == 0) return kRarestClass;
  const bool lowercase =
      std::none_of(word.begin(), word.end(), [](char c) { return IsCapitalLetter(c); });
  // Only a word with capitals pays for a copy; `lowered` lives to the end of the function because
  // `key` may view it.
  const std::string lowered = lowercase ? std::string() : Lowercase(word);
  const std::string_view key = lowercase ? word : std::string_view(lowered);
  const TSlot& slot = SlotOf(key, HashOf(key));
  return slot.word == nullptr ? kRarestClass : slot.wordClass;
}

TEntryList WithClasses(const TWordStore& store, const TWordClasses& classes) {
  const TEntryList& entries = store.Entries();
  const std::uint32_t* from = entries.Starts();
  const std::size_t count = entries.size();
  TEntryList::TBytes bytes(entries.Data(), entries.Data() + from[count]);
  TEntryList::TStarts starts(from, from + count + 1);
  // Each word's class is looked up kAhead words after it was unpacked and
  // its slot prefetched.
  constexpr std::size_t kAhead = 16;
  std::array<std::string, kAhead> words;
  std::array<std::size_t, kAhead> entryOf{};
  std::size_t unpacked = 0;  // words in the ring
  // Replaces only the mark bits of the entry's first byte, keeping its entry bit and shared count,
  // so no offset in `starts` changes.
  const auto mark = [&](std::size_t at) {
    char& flags = bytes[from[entryOf[at % kAhead]]];
    flags = static_cast<char>((static_cast<std::uint8_t>(flags) & ~kMarks) |
                              MarksOfClass(classes.ClassOf(words[at % kAhead])));
  };
  std::string word;
  for (std::size_t i = 0; i < count; ++i) {
    const std::string_view entry = entries[i];
    if (entry.empty()) {
      word.clear();
      continue;
    }
    // Each word is rebuilt from the one before: after "cart", an entry sharing 3 with tail "e"
    // gives "care". This must happen even for entries that are not marked, as later ones build on
    // them.
    word.resize(std::min(EntryShared(entry), word.size()));
    word.append(entry.substr(1));
    // A line with no flag byte (made elsewhere) is left as it is.
    if ((static_cast<std::uint8_t>(entry.front()) & kEntryBit) == 0) continue;
    // The ring place about to be overwritten holds the word from kAhead steps ago, so it is marked
    // first: at 16 unpacked words, word 0 is marked and then replaced.
    if (unpacked >= kAhead) mark(unpacked - kAhead);
    words[unpacked % kAhead] = word;
    entryOf[unpacked % kAhead] = i;
    classes.Prefetch(word);
    ++unpacked;
  }
  // Marks what is still in the ring: after 20 words the loop has marked 0 to 3, leaving 4 to 19.
  for (std::size_t at = unpacked > kAhead ? unpacked - kAhead : 0; at < unpacked; ++at) mark(at);
  TEntryList marked;
  marked.AssignAscending(std::move(bytes), std::move(starts));
  return marked;
}

TWordStore CommonWords(const TWordStore& store, TWordClass commonest) {
  TEntryList::TBytes bytes;
  TEntryList::TStarts starts{0};
  std::string previous;
  store.Scan(TWordRange{}, [&](std::string_view word, std::uint8_t flags) {
    if (ClassOfFlags(flags) > commonest) return;
    // Sharing is worked out anew against the last word kept, since dropped words can no longer be
    // built on: with "car" kept and "care" dropped, "cart" shares 3 and stores "t". The kMaxShared
    // cap keeps the count within its bits of the flag byte.
    const std::size_t limit = std::min({previous.size(), word.size(), kMaxShared});
    std::size_t shared = 0;
    while (shared < limit && word[shared] == previous[shared]) ++shared;
    bytes.push_back(static_cast<char>(kEntryBit | (flags & kMarks) | shared));
    bytes.insert(bytes.end(), word.begin() + static_cast<std::ptrdiff_t>(shared), word.end());
    // Offsets are 32-bit, so the size is checked before the cast below could cut it.
    if (bytes.size() > UINT32_MAX) throw EDictionaryTooLarge("too many common words");
    starts.push_back(static_cast<std::uint32_t>(bytes.size()));
    // Copied because the scan reuses the buffer behind `word` for later words.
    previous.assign(word);
  });
  TEntryList entries;
  entries.AssignAscending(std::move(bytes), std::move(starts));
  return TWordStore(std::move(entries));
}

}  // namespace quorvel
