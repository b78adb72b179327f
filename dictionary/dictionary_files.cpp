// Loading and saving dictionary files.
//
// Both loaders read the whole file into one buffer and work inside it: the
// packed loader drops the line ends so the entries lie back to back
// (packed_lines.cpp), the plain loader lowercases the words where they stand
// and sorts references to them (plain_text.cpp). Neither allocates per entry
// or per word. The read makes a new word store; the dictionary takes it over
// only once the whole file was read.

#include "dictionary/dictionary_files.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>

#include "dictionary/dic_form.h"
#include "dictionary/dictionary.h"
#include "engine/file_format.h"
#include "engine/letters.h"
#include "engine/packed_lines.h"
#include "engine/plain_text.h"
#include "platform/backend.h"
#include "platform/cursor.h"
#include "platform/dialogs.h"
#include "platform/errors.h"

namespace quorvel {
namespace {

// Offsets into the buffer are 32-bit, and the entry count must stay below
// 2^31; a file of less than 2 GiB keeps both in range, whichever its format.
constexpr std::size_t kLargestFile = std::numeric_limits<std::int32_t>::max() - 64;

// Both loaders look at the text 64 bytes at a time, and keep that many zero
// bytes after its end so that the last look stays inside the buffer.
constexpr std::size_t kChunk = 64;

// Whether a save to `fileName` writes the plain word list: its extension
// (from the last '.' on, unless a folder separator follows) is ".txt" in any
// case.
bool IsPlainWordListName(const std::string& fileName) {
  const std::size_t dot = fileName.rfind('.');
  if (dot == std::string::npos || fileName.find_first_of("/\\:", dot) != std::string::npos) {
    return false;
  }
  return Lowercase(std::string_view(fileName).substr(dot)) == ".txt";
}

// The packed file of `store`: every entry as it is, each line ending in CR LF.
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

}  // namespace

std::string DictionaryNotFoundText(const std::string& fileName) {
  return "Dictionary file " + fileName + " not found";
}

TWordStore WordStoreFromBytes(TFileBytes bytes, const std::string& fileName, std::string* warning) {
  if (warning) warning->clear();
  TEntryList::TStarts starts;
  const std::string_view head(bytes.data(), bytes.size());
  switch (FileFormatOf(head)) {
    case TFileFormat::Utf16:
      throw EFormatError(Utf16Refusal(fileName));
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

// The entries are cleared before the file is looked for, so that a load
// that fails for any reason leaves the dictionary empty.
void TDic::LoadDictionary(const std::string& givenName) {
  if (Loaded && Modified && AskToSave() == TMsgAnswer::Cancel) return;
  ClearEntries();

  std::string fileName = givenName;
  if (fileName.empty()) {
    EnsureDicForm();
    // A cancelled dialog keeps the name chosen last time, or none.
    DicForm->OpenDialog1.Execute();
    fileName = DicForm->OpenDialog1.FileName;
  }
  if (!FileExists(fileName)) {
    Loaded = false;
    ShowMessage(DictionaryNotFoundText(fileName));
    return;
  }
  TBusyCursor busy;
  LoadFile(fileName);
}

void TDic::LoadFile(const std::string& fileName) {
  LoadWarning.clear();
  try {
    Replace(ReadWordStore(fileName, &LoadWarning));
  } catch (...) {
    ClearEntries();
    Loaded = false;
    throw;
  }
  Loaded = true;
  Modified = false;
  FileName = fileName;
}

bool TDic::SaveDictionary(const std::string& fileName) {
  if (FileExists(fileName) && ConfirmDlg("Overwrite " + fileName + "?", false) != TMsgAnswer::Yes) {
    return false;
  }
  std::string text;
  if (IsPlainWordListName(fileName)) {
    // Every word, whatever its length: an 8-bit length bound would lose
    // the words beyond 255 letters.
    BeginRangeAnyLength('a', 1, 'z');
    Store().Scan(Range(), [&text](std::string_view word) {
      text += word;
      text += "\r\n";
    });
    FinishRange();
  } else {
    text = PackedText(Store());
  }
  FileSystem().ReplaceFile(fileName, text);
  Modified = false;
  return true;
}

TMsgAnswer TDic::AskToSave() {
  const TMsgAnswer answer = ConfirmDlg("Save " + FileName + "?", true);
  if (answer == TMsgAnswer::Yes) SaveDictionary(FileName);
  return answer;
}

}  // namespace quorvel
