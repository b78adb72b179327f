#include "engine/dictionary_check.h"

#include <algorithm>

#include "engine/letters.h"
#include "engine/packed_entry.h"
#include "engine/plain_text.h"

namespace quorvel {
namespace {
// A word as a message shows it: quoted, bytes that are not printable ASCII
// as \xHH, and cut short after 40 bytes.
std::string Shown(std::string_view word) {
  constexpr std::size_t kLongest = 40;
  std::string shown = "'";
  for (const char c : word.substr(0, kLongest)) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F) {
      shown += c;
    } else {
      const char* const digits = "0123456789ABCDEF";
      shown += std::string("\\x") + digits[byte >> 4] + digits[byte & 0x0F];
    }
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

// The fault of `word`'s place after `previous`, or "" when it has none.
std::string OrderFault(const std::string& previous, const std::string& word, bool first) {
  if (word.empty()) return "the entry holds no word";
  const auto initial = static_cast<unsigned char>(word[0]);
  if (!IsLowercaseLetter(word[0])) return Shown(word) + " does not begin with a letter a to z";
  if (first || previous.empty() || !IsLowercaseLetter(previous[0])) return {};
  if (initial < static_cast<unsigned char>(previous[0])) {
    return Shown(word) + " begins with '" + word[0] + "' after words that begin with '" +
           previous[0] + "': out of the a-to-z grouping";
  }
  if (word == previous) return Shown(word) + " repeats the word before";
  if (word < previous) return Shown(word) + " does not come after " + Shown(previous);
  return {};
}

void CheckPacked(std::string_view bytes, TDictionaryCheck& check, TFaults& faults) {
  const std::size_t nul = std::min(bytes.find('\0'), bytes.size());
  const std::string_view text = bytes.substr(0, nul);
  std::string previous;
  bool first = true;
  std::size_t line = 0;
  std::size_t at = 0;
  for (; at < text.size();) {
    ++line;
    const std::size_t end = std::min(text.find_first_of("\r\n", at), text.size());
    const std::string_view entry = text.substr(at, end - at);
    at = end;
    if (at < text.size()) at += text.substr(at, 2) == "\r\n" ? 2 : 1;
    if (entry.empty()) {
      faults.Add(line, "an empty line: no flag byte and no word");
      continue;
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
    if (std::string fault = OrderFault(previous, word, first); !fault.empty()) {
      faults.Add(line, std::move(fault));
    }
    previous = std::move(word);
    first = false;
    ++check.words;
  }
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
      PackPlainText(text, starts);
      check.words = starts.empty() ? 0 : starts.size() - 1;
      break;
    }
  }
  return check;
}

}  // namespace quorvel
