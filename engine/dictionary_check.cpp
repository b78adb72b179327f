#include "engine/dictionary_check.h"

#include <algorithm>

#include "engine/letters.h"
#include "engine/packed_entry.h"
#include "engine/plain_text.h"

namespace quorvel {
namespace {

// A word as a message shows it: quoted, the letters of UTF-8 beyond ASCII
// as they are, every other byte that is not printable ASCII as \xHH, and
// cut short after 40 bytes.
std::string Shown(std::string_view word) {
  constexpr std::size_t kLongest = 40;
  const std::string_view shownPart = word.substr(0, kLongest);
  std::string shown = "'";
  for (std::size_t at = 0; at < shownPart.size();) {
    const auto byte = static_cast<unsigned char>(shownPart[at]);
    char32_t c;
    const std::size_t length = DecodeCharacter(shownPart, at, c);
    if (length > 1 && (IsUnicodeLetter(c) || IsCombiningMark(c))) {
      shown += shownPart.substr(at, length);
    } else if (byte >= 0x20 && byte < 0x7F) {
      shown += static_cast<char>(byte);
    } else {
      const char* const digits = "0123456789ABCDEF";
      for (std::size_t i = 0; i < length; ++i) {
        const auto b = static_cast<unsigned char>(shownPart[at + i]);
        shown += std::string("\\x") + digits[b >> 4] + digits[b & 0x0F];
      }
    }
    at += length;
  }
  if (word.size() > kLongest) shown += "...";
  return shown + "'";
}

class TFaults {
 public:
  TFaults(TDictionaryCheck& check, std::size_t kept) : check_(check), kept_(kept) {}
  void Add(std::size_t line, std::string text) {
    if (check_.faults.size() < kept_) check_.faults.push_back({line, std::move(text)});
    ++check_.faultCount;
  }

 private:
  TDictionaryCheck& check_;
  std::size_t kept_;
};

// Whether `word` begins with a letter of UTF-8 beyond a to z, such as é.
bool BeginsWithUnicodeLetter(std::string_view word) {
  char32_t c;
  return DecodeCharacter(word, 0, c) > 1 && IsUnicodeLetter(c);
}

// Whether `word` begins with a letter words begin with: a to z, or one of
// UTF-8 beyond them (which sorts after z).
bool BeginsWithLetter(std::string_view word) {
  return IsLowercaseLetter(word[0]) || BeginsWithUnicodeLetter(word);
}

// The fault of `word`'s place after `previous`, or "" when it has none.
std::string OrderFault(const std::string& previous, const std::string& word, bool first) {
  if (word.empty()) return "the entry holds no word";
  const auto initial = static_cast<unsigned char>(word[0]);
  if (!BeginsWithLetter(word)) {
    return Shown(word) + (initial < 0x80 ? " does not begin with a letter a to z"
                                         : " does not begin with a letter");
  }
  if (first || previous.empty() || !BeginsWithLetter(previous)) return {};
  if (initial < static_cast<unsigned char>(previous[0])) {
    if (initial >= 0x80 || static_cast<unsigned char>(previous[0]) >= 0x80) {
      return Shown(word) +
             " comes after words that begin with a later letter: out of the "
             "grouping by initial";
    }
    return Shown(word) + " begins with '" + word[0] + "' after words that begin with '" +
           previous[0] + "': out of the a-to-z grouping";
  }
  if (word == previous) return Shown(word) + " repeats the word before";
  if (word < previous) return Shown(word) + " does not come after " + Shown(previous);
  return {};
}

// Calls entry(line, bytes) for each line of a packed text, by the loader's
// line rules, empty lines included.
template <typename TEntry>
void ForEachLine(std::string_view text, TEntry&& entry) {
  std::size_t line = 0;
  for (std::size_t at = 0; at < text.size();) {
    ++line;
    const std::size_t end = std::min(text.find_first_of("\r\n", at), text.size());
    entry(line, text.substr(at, end - at));
    at = end;
    if (at < text.size()) at += text.substr(at, 2) == "\r\n" ? 2 : 1;
  }
}

// Whether some entry's tail holds UTF-8 beyond ASCII: the words are then
// taken to be UTF-8, and a tail that breaks it is a fault.
bool HoldsUtf8(std::string_view text) {
  bool utf8 = false;
  ForEachLine(text, [&utf8](std::size_t, std::string_view entry) {
    if (!utf8 && entry.size() > 1) {
      const std::string_view tail = entry.substr(1);
      utf8 = !IsAscii(tail) && IsUtf8(tail);
    }
  });
  return utf8;
}

void CheckPacked(std::string_view bytes, TDictionaryCheck& check, TFaults& faults) {
  const std::size_t nul = std::min(bytes.find('\0'), bytes.size());
  const std::string_view text = bytes.substr(0, nul);
  const bool utf8 = HoldsUtf8(text);
  std::string previous;
  bool first = true;
  std::size_t line = 0;
  ForEachLine(text, [&](std::size_t number, std::string_view entry) {
    line = number;
    if (entry.empty()) {
      faults.Add(line, "an empty line: no flag byte and no word");
      return;
    }
    const auto flags = static_cast<unsigned char>(entry[0]);
    if (!(flags & kEntryBit)) {
      faults.Add(line, "no flag byte: the line begins with " + Shown(entry.substr(0, 1)) +
                           ", which lacks bit 7");
    }
    const std::size_t shared = flags & kSharedMask;
    if (first && shared > 0) {
      faults.Add(line, "the first entry shares " + std::to_string(shared) +
                           " letters, but no word comes before it");
    } else if (shared > previous.size()) {
      faults.Add(line, "the entry shares " + std::to_string(shared) +
                           " letters with the word before, which has " +
                           std::to_string(previous.size()));
    }
    std::string word = DecodeEntry(previous, entry).word;
    // The word, not the tail alone: a shared count may cut a character,
    // which the tail completes.
    if (utf8 && !IsUtf8(word)) {
      faults.Add(line, Shown(word) + " is not UTF-8, as the other words are");
    } else if (std::string fault = OrderFault(previous, word, first); !fault.empty()) {
      faults.Add(line, std::move(fault));
    }
    previous = std::move(word);
    first = false;
    ++check.words;
  });
  if (nul < bytes.size()) {
    const bool atLineStart = text.empty() || text.back() == '\r' || text.back() == '\n';
    faults.Add(line + atLineStart, "a NUL byte ends the text here; the " +
                                       std::to_string(bytes.size() - nul - 1) +
                                       " bytes after it are not read");
  }
}

}  // namespace

TDictionaryCheck CheckDictionary(std::string_view bytes, std::size_t kept) {
  TDictionaryCheck check;
  check.format = FileFormatOf(bytes);
  TFaults faults(check, kept);
  switch (check.format) {
    case TFileFormat::Utf16:
    case TFileFormat::Utf32:
      break;
    case TFileFormat::Packed:
      CheckPacked(bytes, check, faults);
      break;
    case TFileFormat::Plain: {
      bytes.remove_prefix(Utf8SignatureLength(bytes));
      TFileBytes text;
      text.reserve(bytes.size() + kPlainTextSpare);
      text.assign(bytes.begin(), bytes.end());
      TEntryList::TStarts starts;
      PackPlainText(text, starts, &check.letters);
      check.words = starts.empty() ? 0 : starts.size() - 1;
      break;
    }
  }
  return check;
}

}  // namespace quorvel
