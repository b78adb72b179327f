#include "engine/plain_utf8_text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/letters.h"
#include "engine/packed_entry.h"
#include "platform/simd.h"

namespace quorvel {
namespace {

// The words of a UTF-8 text, by the same line rules: a word is a run of
// Unicode's letters, each with the combining marks after it; a mark after
// anything else separates like any other character. Each word is kept in
// NFC and lowercase, back to back in one string.
class TUtf8WordGatherer {
 public:
  explicit TUtf8WordGatherer(std::string_view text) : text_(text) {}

  void Gather() {
    const std::size_t size = text_.size();
    for (std::size_t at = 0; at < size;) {
      const auto c = static_cast<unsigned char>(text_[at]);
      if (c < 0x80) {
        if (IsLetter(static_cast<char>(c))) {
          word_ += static_cast<char>(c | 0x20);
          lineStart_ = false;
          ++at;
          continue;
        }
        ++at;
        if (c == '\r') continue;  // dropped: the text on its two sides joins
        EndWord();
        if (c == '\n') {
          lineStart_ = true;
        } else if (c == kCtrlZ) {
          if (lineStart_) return;
          const std::size_t lineEnd = text_.find('\n', at);
          if (lineEnd == std::string_view::npos) return;
          at = lineEnd + 1;
          lineStart_ = true;
        } else {
          lineStart_ = false;
        }
        continue;
      }
      lineStart_ = false;
      char32_t character;
      const std::size_t length = DecodeCharacter(text_, at, character);
      if (IsUnicodeLetter(character) || (!word_.empty() && IsCombiningMark(character))) {
        word_.append(text_.substr(at, length));
        beyondAscii_ = true;
      } else {
        EndWord();
      }
      at += length;
    }
    EndWord();
  }

  const std::string& Letters() const { return letters_; }
  const std::vector<std::pair<std::uint32_t, std::uint32_t>>& Words() const { return words_; }

 private:
  void EndWord() {
    if (word_.empty()) return;
    const std::size_t offset = letters_.size();
    if (beyondAscii_) {
      letters_ += NormalisedWord(word_);
    } else {
      letters_ += word_;
    }
    const std::string_view added(letters_.data() + offset, letters_.size() - offset);
    // A word list repeats words close together ("Aachen" and "Aachen's"):
    // a repeat of the word before is dropped before the sort.
    if (!words_.empty() &&
        std::string_view(letters_.data() + words_.back().first, words_.back().second) == added) {
      letters_.resize(offset);
    } else {
      words_.emplace_back(static_cast<std::uint32_t>(offset),
                          static_cast<std::uint32_t>(added.size()));
    }
    word_.clear();
    beyondAscii_ = false;
  }

  std::string_view text_;
  std::string letters_;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> words_;  // offset, length
  std::string word_;
  bool beyondAscii_ = false;
  bool lineStart_ = true;
};

}  // namespace

TEntryList::TBytes PackUtf8Text(std::string_view text, TEntryList::TStarts& starts) {
  TUtf8WordGatherer gatherer(text);
  gatherer.Gather();
  const std::string& letters = gatherer.Letters();
  // Sorted by a key of their first 8 bytes, most words need no more: the
  // bytes after it are compared only where two keys agree.
  struct TKeyedWord {
    std::uint64_t key;
    std::string_view word;
  };
  std::vector<TKeyedWord> keyed;
  keyed.reserve(gatherer.Words().size());
  for (const auto& [offset, length] : gatherer.Words()) {
    char head[8] = {};
    std::memcpy(head, letters.data() + offset, std::min<std::size_t>(length, 8));
    std::uint64_t key;
    std::memcpy(&key, head, 8);
    keyed.push_back({__builtin_bswap64(key), std::string_view(letters.data() + offset, length)});
  }
  std::sort(keyed.begin(), keyed.end(), [](const TKeyedWord& a, const TKeyedWord& b) {
    if (a.key != b.key) return a.key < b.key;
    return a.word < b.word;
  });
  std::vector<std::string_view> words;
  words.reserve(keyed.size());
  for (const TKeyedWord& k : keyed) {
    if (words.empty() || words.back() != k.word) words.push_back(k.word);
  }
  keyed = {};

  std::size_t total = 0;
  for (const std::string_view word : words) total += 1 + word.size();
  TEntryList::TBytes bytes(total + TEntryList::kPadding, '\0');
  starts.clear();
  starts.reserve(words.size() + 1);
  starts.push_back(0);
  char* out = bytes.data();
  std::string_view previous;
  for (const std::string_view word : words) {
    const std::size_t limit = std::min({previous.size(), word.size(), kMaxShared});
    std::size_t s = 0;
    while (s < limit && previous[s] == word[s]) ++s;
    *out++ = static_cast<char>(kEntryBit | s);
    std::memcpy(out, word.data() + s, word.size() - s);
    out += word.size() - s;
    starts.push_back(static_cast<std::uint32_t>(out - bytes.data()));
    previous = word;
  }
  bytes.resize(static_cast<std::size_t>(out - bytes.data()));
  return bytes;
}

}  // namespace quorvel
