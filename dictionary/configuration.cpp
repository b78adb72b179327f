// The configuration file "Dic.ini" and the program's shared dictionary.
//
// "Dic.ini" lies in the program's folder when that folder can be written
// (the portable layout: a build folder, an unpacked copy). Otherwise, as for
// an installed program, the user's own $XDG_CONFIG_HOME/quorvel/Dic.ini takes
// its place for reading and writing, and the one beside the program, when
// present, gives the values the user's file lacks. Its section [Files] names
// the dictionary files under the keys "Small Dictionary", "Medium
// Dictionary" and "Large Dictionary"; a missing key stands for the
// program's folder followed by "Small.Dic", "General.Dic" or "Full.Dic".
// Values are used as written, so a name without a folder is looked for in
// the process's current folder.

#include "dictionary/configuration.h"

#include <optional>
#include <string>
#include <utility>

#include "dictionary/dic_form.h"
#include "dictionary/dictionary.h"
#include "platform/application.h"
#include "platform/files.h"
#include "platform/ini_file.h"

namespace quorvel {
namespace {

constexpr const char* kConfigurationFile = "Dic.ini";
constexpr const char* kUserFolder = "quorvel/";
constexpr const char* kFilesSection = "Files";
constexpr const char* kLargeKey = "Large Dictionary";
constexpr const char* kLargeDefault = "Full.Dic";

// Dic.ini as the program sees it, in either layout: the file it reads and
// writes, and in the installed layout the one beside the program that gives
// the starting values.
class TDicIni {
 public:
  explicit TDicIni(const std::string& programDir)
      : TDicIni(programDir + kConfigurationFile, UserFileFor(programDir)) {}

  std::string Read(const std::string& key, const std::string& defaultValue) const {
    const std::string startingValue =
        starting_ ? starting_->ReadString(kFilesSection, key, defaultValue) : defaultValue;
    return own_.ReadString(kFilesSection, key, startingValue);
  }

  void Write(const std::string& key, const std::string& value) {
    own_.WriteString(kFilesSection, key, value);
  }

 private:
  TDicIni(const std::string& besideProgram, const std::string& userFile)
      : own_(userFile.empty() ? besideProgram : userFile) {
    if (!userFile.empty()) starting_.emplace(besideProgram);
  }

  // The user's own Dic.ini when it takes the place of the one beside the
  // program, that is when the program's folder cannot be written and the
  // user's configuration folder is known; else empty.
  static std::string UserFileFor(const std::string& programDir) {
    if (MayWrite(programDir)) return {};
    const std::string folder = UserConfigFolder();
    return folder.empty() ? folder : folder + kUserFolder + kConfigurationFile;
  }

  TIniFile own_;
  std::optional<TIniFile> starting_;
};

}  // namespace

std::unique_ptr<TDic> WordDic;

void StartDictionaryUnit() { WordDic = CreateDic(); }

std::unique_ptr<TDic> CreateDic() { return std::make_unique<TDic>(ProgramFolder()); }

std::unique_ptr<TDic> CreateDic(std::string programDir) {
  return std::make_unique<TDic>(std::move(programDir));
}

std::unique_ptr<TDic> CreateDicWithoutConfiguration() {
  return std::make_unique<TDic>(ProgramFolder(), TDic::TConfiguration::Skip);
}

void TDic::ReadConfiguration() {
  const TDicIni ini(ProgramDir);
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
    setting.field = ini.Read(setting.key, ProgramDir + setting.defaultName);
    if (!FileExists(setting.field)) setting.field.clear();
  }
}

std::string TDic::ConfiguredLargeDictionary() const {
  return TDicIni(ProgramDir).Read(kLargeKey, ProgramDir + kLargeDefault);
}

// A name confirmed in the dialog is written before the load, so the next run
// finds the dictionary without asking even when this load fails. A failed
// write ends the operation with its error and nothing loaded. An empty
// configured name reaches LoadDictionary as it is, which then asks once more;
// that second choice is loaded but not remembered.
void TDic::LoadLargeDictionary() {
  TDicIni ini(ProgramDir);
  LargeDictionaryPath = ini.Read(kLargeKey, ProgramDir + kLargeDefault);
  if (!FileExists(LargeDictionaryPath)) {
    EnsureDicForm();
    TOpenDialog& dialog = DicForm->OpenDialog1;
    dialog.Title = "Select Large dictionary";
    dialog.InitialDir = ProgramDir;
    if (dialog.Execute()) {
      LargeDictionaryPath = dialog.FileName;
      ini.Write(kLargeKey, LargeDictionaryPath);
    }
  }
  LoadDictionary(LargeDictionaryPath);
}

}  // namespace quorvel
