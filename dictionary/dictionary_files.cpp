// Loading and saving dictionary files as the dictionary does it: the
// dialog, the messages and the busy cursor around the engine's reading
// (engine/store_files.h). The read makes a new word store; the dictionary
// takes it over only once the whole file was read.

#include "dictionary/dic_form.h"
#include "dictionary/dictionary.h"
#include "engine/store_files.h"
#include "platform/backend.h"
#include "platform/cursor.h"
#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/files.h"

namespace quorvel {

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
    // The range is set and left walked to its end, as handing out its
    // words one by one would leave it; the words come from the store.
    BeginRangeAnyLength('a', 1, 'z');
    text = WordListText(Store());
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
