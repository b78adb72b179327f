// Loading and saving dictionary files, and the hidden dictionary form.
//
// Both loaders read the whole file into one buffer and work inside it: the
// packed loader drops the line ends so the entries lie back to back
// (packed_lines.cpp), the plain loader lowercases the words where they stand
// and sorts references to them (plain_text.cpp). Neither allocates per entry
// or per word, and the dictionary's entries are replaced only once the whole
// file was read.

#include "dictionary/dictionary_files.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <utility>

#include "dictionary/dic_form.h"
#include "dictionary/dictionary.h"
#include "dictionary/file_format.h"
#include "dictionary/packed_entry.h"
#include "dictionary/packed_lines.h"
#include "dictionary/plain_text.h"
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

// Offsets into the buffer are 32-bit, and the entry count must stay below
// 2^31; a file of less than 2 GiB keeps both in range, whichever its format.
constexpr std::size_t kLargestFile = std::numeric_limits<std::int32_t>::max() - 64;

constexpr bool IsLowerLetter(unsigned char c) { return c >= 'a' && c <= 'z'; }

// Both loaders look at the text 64 bytes at a time, and keep that many zero
// bytes after its end so that the last look stays inside the buffer.
constexpr std::size_t kChunk = 64;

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
  TFileBytes bytes =
      FileSystem().ReadWholeFileBytes(fileName, kChunk + TEntryList::kPadding, kLargestFile);
  TEntryList::TStarts starts;
  const std::string_view head(bytes.data(), bytes.size());
  switch (FileFormatOf(head)) {
    case TFileFormat::Utf16:
      throw EFormatError(Utf16Refusal(fileName));
    case TFileFormat::Packed:
      starts = SplitPackedLines(bytes);
      break;
    case TFileFormat::Plain:
      bytes.erase(bytes.begin(), bytes.begin() + Utf8SignatureLength(head));
      bytes = PackPlainText(bytes, starts);
      break;
  }
  Entries.AssignAscending(std::move(bytes), std::move(starts));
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
    ScanRange([&text](std::string_view word) {
      text += word;
      text += "\r\n";
    });
  } else {
    const std::size_t count = Entries.size();
    const std::uint32_t* starts = Entries.Starts();
    text.resize(starts[count] + 2 * count);
    char* out = text.data();
    for (std::size_t i = 0; i < count; ++i) {
      const std::size_t length = starts[i + 1] - starts[i];
      std::memcpy(out, Entries.Data() + starts[i], length);
      out += length;
      *out++ = '\r';
      *out++ = '\n';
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
