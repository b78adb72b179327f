// Reading a dictionary file whole into one buffer and working inside it: the
// packed reader drops the line ends so the entries lie back to back
// (packed_lines.cpp), the plain reader lowercases the words where they stand
// and sorts references to them (plain_text.cpp). Neither allocates per entry
// or per word.

#include "engine/store_files.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>

#include "engine/file_format.h"
#include "engine/letters.h"
#include "engine/packed_lines.h"
#include "engine/plain_text.h"
#include "platform/errors.h"

namespace quorvel {
namespace {

// Offsets into the buffer are 32-bit, and the entry count must stay below
// 2^31; a file of less than 2 GiB keeps both in range, whichever its format.
constexpr std::size_t kLargestFile = std::numeric_limits<std::int32_t>::max() - 64;

// Both readers look at the text 64 bytes at a time, and keep that many zero
// bytes after its end so that the last look stays inside the buffer.
constexpr std::size_t kChunk = 64;

}  // namespace

std::string DictionaryNotFoundText(const std::string& fileName) {
  return "Dictionary file " + fileName + " not found";
}

TWordStore WordStoreFromBytes(TFileBytes bytes, const std::string& fileName, std::string* warning) {
  if (warning) warning->clear();
  TEntryList::TStarts starts;
  const std::string_view head(bytes.data(), bytes.size());
  switch (const TFileFormat format = FileFormatOf(head)) {
    case TFileFormat::Utf16:
    case TFileFormat::Utf32:
      throw EFormatError(RefusalText(format, fileName));
    case TFileFormat::Packed:
      return TWordStore::FromPackedText(std::move(bytes));
    case TFileFormat::Plain: {
      bytes.erase(bytes.begin(), bytes.begin() + Utf8SignatureLength(head));
      TPlainTextLetters letters;
      bytes = PackPlainText(bytes, starts, &letters);
      if (warning && letters == TPlainTextLetters::NotUtf8) *warning = NotUtf8Warning(fileName);
      break;
    }
  }
  TEntryList entries;
  entries.AssignAscending(std::move(bytes), std::move(starts));
  return TWordStore(std::move(entries));
}

TWordStore ReadWordStore(const std::string& fileName, std::string* warning) {
  if (!FileExists(fileName)) throw EDictionaryNotFound(DictionaryNotFoundText(fileName));
  return WordStoreFromBytes(
      FileSystem().ReadWholeFileBytes(fileName, kChunk + TEntryList::kPadding, kLargestFile),
      fileName, warning);
}

bool IsPlainWordListName(const std::string& fileName) {
  const std::size_t dot = fileName.rfind('.');
  if (dot == std::string::npos || fileName.find_first_of("/\\:", dot) != std::string::npos) {
    return false;
  }
  return Lowercase(std::string_view(fileName).substr(dot)) == ".txt";
}

std::string PackedText(const TWordStore& store) {
  const TEntryList& entries = store.Entries();
  const std::size_t count = entries.size();
  const std::uint32_t* starts = entries.Starts();
  std::string text(starts[count] + 2 * count, '\0');
  char* out = text.data();
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t length = starts[i + 1] - starts[i];
    std::memcpy(out, entries.Data() + starts[i], length);
    out += length;
    *out++ = '\r';
    *out++ = '\n';
  }
  return text;
}

// Every word from length 1 on: an 8-bit length bound would lose the words
// beyond 255 letters.
std::string WordListText(const TWordStore& store) {
  std::string text;
  store.Scan({'a', 'z', 1, SIZE_MAX}, [&text](std::string_view word) {
    text += word;
    text += "\r\n";
  });
  return text;
}

std::string ScanWord(std::string_view line, std::size_t& position) {
  if (line.empty() || position == 0) return {};
  const std::size_t length = line.size();
  std::size_t i = position;  // 1-based, as `position` is
  while (i <= length && !IsLowercaseLetter(line[i - 1])) ++i;
  position = i;
  if (i > length) {
    position = 0;
    return {};
  }
  while (i <= length && IsLowercaseLetter(line[i - 1])) ++i;
  std::string word(line.substr(position - 1, i - position));
  position = i + 1;
  return word;
}

}  // namespace quorvel
