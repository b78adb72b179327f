// The configuration file "Dic.ini" and the program's shared dictionary.
//
// "Dic.ini" lies in the program's folder. Its section [Files] names the
// dictionary files under the keys "Small Dictionary", "Medium Dictionary" and
// "Large Dictionary"; a missing key stands for the program's folder followed
// by "Small.Dic", "General.Dic" or "Full.Dic". Values are used as written, so
// a name without a folder is looked for in the process's current folder.

#include <string>

#include "dictionary/dic_form.h"
#include "dictionary/dictionary.h"
#include "platform/files.h"
#include "platform/ini_file.h"

namespace quorvel {
namespace {

constexpr const char* kConfigurationFile = "Dic.ini";
constexpr const char* kFilesSection = "Files";
constexpr const char* kLargeKey = "Large Dictionary";
constexpr const char* kLargeDefault = "Full.Dic";

}  // namespace

std::unique_ptr<TDic> WordDic;

void StartDictionaryUnit() { WordDic = CreateDic(); }

void TDic::ReadConfiguration() {
  const TIniFile ini(ProgramDir + kConfigurationFile);
  struct TSetting {
    const char* key;
    const char* defaultName;
    std::string& field;
  };
  const TSetting settings[] = {
      {"Small Dictionary", "Small.Dic", SmallDictionaryPath},
      {"Medium Dictionary", "General.Dic", MediumDictionaryPath},
      {kLargeKey, kLargeDefault, LargeDictionaryPath},
  };
  for (const TSetting& setting : settings) {
    setting.field = ini.ReadString(kFilesSection, setting.key, ProgramDir + setting.defaultName);
    if (!FileExists(setting.field)) setting.field.clear();
  }
}

std::string TDic::ConfiguredLargeDictionary() const {
  const TIniFile ini(ProgramDir + kConfigurationFile);
  return ini.ReadString(kFilesSection, kLargeKey, ProgramDir + kLargeDefault);
}

// A name confirmed in the dialog is written before the load, so the next run
// finds the dictionary without asking even when this load fails. A failed
// write ends the operation with its error and nothing loaded. An empty
// configured name reaches LoadDictionary as it is, which then asks once more;
// that second choice is loaded but not remembered.
void TDic::LoadLargeDictionary() {
  TIniFile ini(ProgramDir + kConfigurationFile);
  LargeDictionaryPath = ini.ReadString(kFilesSection, kLargeKey, ProgramDir + kLargeDefault);
  if (!FileExists(LargeDictionaryPath)) {
    EnsureDicForm();
    TOpenDialog& dialog = DicForm->OpenDialog1;
    dialog.Title = "Select Large dictionary";
    dialog.InitialDir = ProgramDir;
    if (dialog.Execute()) {
      LargeDictionaryPath = dialog.FileName;
      ini.WriteString(kFilesSection, kLargeKey, LargeDictionaryPath);
    }
  }
  LoadDictionary(LargeDictionaryPath);
}

}  // namespace quorvel
