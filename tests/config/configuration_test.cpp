/*
 * Drives the start of the dictionary program in scratch folders and checks which dictionary gets
 * loaded, what the user is asked and what ends up in Dic.ini. A typical test lays out files,
 * queues the answers to the coming dialogs and messages, then builds a TDic and loads the large
 * dictionary. After that it compares the recorded events, the words and the bytes of the file. A
 * second fixture points XDG_CONFIG_HOME at a scratch folder and can write-protect the program
 * folder, which moves the file to the user's side.
 */
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "dictionary/UDict.h"
#include "platform/application.h"
#include "platform/errors.h"
#include "tests/support/test_backend.h"

namespace quorvel {
namespace {

using testing::ReadAll;
using testing::TTempDir;
using testing::TTestBackend;
using TKind = TScriptedBackend::TKind;
using Words = std::vector<std::string>;

// Each test is a program folder of its own; each Run() is one start of the
// program in it: a fresh dictionary, no dictionary form yet, and the large
// dictionary loaded.
class ConfigurationTest : public ::testing::Test {
 protected:
  // DicForm is not a member of the fixture and outlives it, so it is cleared on both sides of a
  // test; a form left by one would otherwise reach the next.
  ConfigurationTest() { DicForm.reset(); }
  ~ConfigurationTest() override { DicForm.reset(); }

  // Dialogs and messages come up inside the load, so their answers must be queued before this
  // call. The caller owns the result and may hold two at once, as two successive starts over the
  // same folder.
  std::unique_ptr<TDic> Run() {
    DicForm.reset();
    auto dic = std::make_unique<TDic>(program.Dir());
    dic->LoadLargeDictionary();
    return dic;
  }

  // Walks the range until NextWord returns false. Words come back in alphabetical order, not in
  // that of the file: a file with "second choice" gives choice, second.
  static Words AllWords(TDic& dic) {
    Words words;
    dic.BeginRangeAnyLength('a', 1, 'z');
    std::string word;
    while (dic.NextWord(word)) words.push_back(word);
    return words;
  }

  std::string Ini() const { return program.File("Dic.ini"); }

  // Checks that the next recorded event is the large dictionary's dialog.
  void ExpectDialogShown(std::size_t index) const {
    // A failed ASSERT leaves this helper before the index is used, but the calling test goes on.
    ASSERT_LT(index, backend.Events.size());
    const TScriptedBackend::TEvent& event = backend.Events[index];
    EXPECT_EQ(event.kind, TKind::OpenDialog);
    EXPECT_EQ(event.caption, "Select Large dictionary");
    EXPECT_EQ(event.text, program.Dir());
  }

  void ExpectNotFound(std::size_t index, const std::string& name) const {
    ASSERT_LT(index, backend.Events.size());
    EXPECT_EQ(backend.Events[index].kind, TKind::Message);
    EXPECT_EQ(backend.Events[index].text, "Dictionary file " + name + " not found");
  }

  // Picks a file in the dialog whose choice cannot be written to `iniName`:
  // the error names that file, the choice is kept in LargeDictionaryPath,
  // and nothing is loaded, so no not-found message follows.
  void ExpectChoiceNotWritten(const std::string& iniName) {
    const std::string chosen = elsewhere.Write("words.txt", "some words\n");
    backend.ExpectOpenDialog(chosen);
    // Built here and not through Run(), because the exception would leave Run() and destroy the
    // dictionary, whose fields are examined after the catch.
    auto dic = std::make_unique<TDic>(program.Dir());
    try {
      dic->LoadLargeDictionary();
      ADD_FAILURE() << "no error";
    } catch (const EIniFileException& error) {
      EXPECT_STREQ(error.what(), ("Unable to write to " + iniName).c_str());
    }
    EXPECT_FALSE(dic->Loaded);
    EXPECT_EQ(dic->Entries.size(), 0u);
    EXPECT_EQ(dic->LargeDictionaryPath, chosen);
  }

  // Keeps dialogs and messages in one list that spans the starts within a test, so numbering goes
  // on: after two events in the first start, the second begins at 2.
  TTestBackend backend;
  TTempDir program;
  TTempDir elsewhere;
};

TEST_F(ConfigurationTest, FirstRunLoadsFullDicWithoutAskingOrWriting) {
  program.Write("Full.Dic", "cat dog\n");
  auto dic = Run();
  EXPECT_TRUE(backend.Events.empty());
  EXPECT_TRUE(dic->Loaded);
  EXPECT_EQ(dic->FileName, program.Dir() + "Full.Dic");
  EXPECT_EQ(AllWords(*dic), (Words{"cat", "dog"}));
  EXPECT_FALSE(std::filesystem::exists(Ini()));
}

// Neither Dic.ini nor Full.Dic exists, so the load has to ask. The answer is stored before the
// dictionary is read, which lets the second start go straight to it.
TEST_F(ConfigurationTest, ChoiceInFirstRunIsRememberedForTheNext) {
  const std::string chosen = elsewhere.Write("words.txt", "Hello, World!\n");
  backend.ExpectOpenDialog(chosen);
  auto dic = Run();
  ASSERT_EQ(backend.Events.size(), 1u);
  ExpectDialogShown(0);
  EXPECT_EQ(ReadAll(Ini()), "[Files]\nLarge Dictionary=" + chosen + "\n");
  EXPECT_EQ(dic->LargeDictionaryPath, chosen);
  EXPECT_EQ(AllWords(*dic), (Words{"hello", "world"}));

  // The next start finds it at once, and it stays configured.
  auto next = Run();
  EXPECT_EQ(backend.Events.size(), 1u);
  EXPECT_EQ(next->FileName, chosen);
  EXPECT_EQ(AllWords(*next), (Words{"hello", "world"}));
  EXPECT_EQ(ReadAll(Ini()), "[Files]\nLarge Dictionary=" + chosen + "\n");
}

// A configured file that is gone opens the dialog. Cancelling leaves the configured path in force,
// so the load fails on that very name and the message shows it.
TEST_F(ConfigurationTest, StalePathAsksAgainAndCancelEndsNotFound) {
  const std::string before = "[Files]\nLarge Dictionary=" + elsewhere.File("gone.dic") + "\n";
  program.Write("Dic.ini", before);
  backend.ExpectOpenDialog(std::nullopt);
  backend.ExpectMessage();
  auto dic = Run();
  ExpectDialogShown(0);
  ExpectNotFound(1, elsewhere.File("gone.dic"));
  EXPECT_FALSE(dic->Loaded);
  EXPECT_EQ(dic->Entries.size(), 0u);
  EXPECT_EQ(ReadAll(Ini()), before);
}

// The answer is written without a check that the file exists, so the mistyped name lands in
// Dic.ini although the load fails. The next start finds that path missing and asks again.
TEST_F(ConfigurationTest, TypedNameOfMissingFileIsWrittenAndAskedForNextRun) {
  const std::string typed = elsewhere.File("typo.dic");
  backend.ExpectOpenDialog(typed);
  backend.ExpectMessage();
  auto dic = Run();
  ExpectNotFound(1, typed);
  EXPECT_FALSE(dic->Loaded);
  EXPECT_EQ(ReadAll(Ini()), "[Files]\nLarge Dictionary=" + typed + "\n");

  backend.ExpectOpenDialog(std::nullopt);
  backend.ExpectMessage();
  Run();
  ExpectDialogShown(2);
  ExpectNotFound(3, typed);
}

struct TEmptyValueCase {
  const char* name;
  std::optional<std::string> secondChoice;  // of the second dialog; nullopt cancels it
};

// An empty configured name makes the load itself ask once more after a
// cancelled dialog; neither answer is written.
TEST_F(ConfigurationTest, EmptyValueAsksTwiceAndWritesNothing) {
  // The key is present with nothing after the equals sign. That counts as a configured empty name,
  // unlike a missing key, which would give Full.Dic beside the program.
  const std::string before = "[Files]\nLarge Dictionary=\n";
  const std::string chosen = elsewhere.Write("second.txt", "second choice\n");
  const TEmptyValueCase cases[] = {{"both cancelled", std::nullopt}, {"second chosen", chosen}};
  for (const TEmptyValueCase& c : cases) {
    SCOPED_TRACE(c.name);
    backend.Events.clear();
    program.Write("Dic.ini", before);
    backend.ExpectOpenDialog(std::nullopt);
    backend.ExpectOpenDialog(c.secondChoice);
    if (!c.secondChoice) backend.ExpectMessage();
    auto dic = Run();
    ExpectDialogShown(0);
    ExpectDialogShown(1);
    if (c.secondChoice) {
      EXPECT_EQ(backend.Events.size(), 2u);
      EXPECT_EQ(AllWords(*dic), (Words{"choice", "second"}));
    } else {
      ExpectNotFound(2, "");
      EXPECT_EQ(backend.Events[2].text, "Dictionary file  not found");
      EXPECT_FALSE(dic->Loaded);
    }
    // Even a file chosen in the second dialog serves this one load: the stored path stays empty,
    // like the value in Dic.ini.
    EXPECT_EQ(dic->LargeDictionaryPath, "");
    EXPECT_EQ(ReadAll(Ini()), before);
  }
}

// Switches the process's current folder for the guard's lifetime.
class TCurrentFolder {
 public:
  // The old folder is read in the initialiser, before the body changes it. If the change throws,
  // the destructor does not run, and there is nothing to restore.
  explicit TCurrentFolder(const std::filesystem::path& folder)
      : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~TCurrentFolder() { std::filesystem::current_path(previous_); }
  TCurrentFolder(const TCurrentFolder&) = delete;
  TCurrentFolder& operator=(const TCurrentFolder&) = delete;

 private:
  std::filesystem::path previous_;
};

// Both folders hold a words.dic with different words, so the words loaded tell which folder a bare
// name was resolved against. FileName keeps the name bare.
TEST_F(ConfigurationTest, NameWithoutFolderIsTakenFromTheCurrentFolder) {
  program.Write("Dic.ini", "[Files]\nLarge Dictionary=words.dic\n");
  program.Write("words.dic", "program folder\n");
  elsewhere.Write("words.dic", "current folder\n");
  // A local of the test body, so the old folder is back before the fixture removes its temporary
  // folders.
  TCurrentFolder current(elsewhere.Path());
  auto dic = Run();
  EXPECT_TRUE(backend.Events.empty());
  EXPECT_EQ(dic->FileName, "words.dic");
  EXPECT_EQ(AllWords(*dic), (Words{"current", "folder"}));
}

// The write fails before anything is loaded, and what stands at the file's
// place stays as it was.
TEST_F(ConfigurationTest, FailedWriteRaisesBeforeLoading) {
  const std::string readOnly = "[Files]\nLarge Dictionary=" + elsewhere.File("gone.dic") + "\n";
  // prepare puts an obstacle at Ini(), and expectKept checks after the failed write that it is
  // still there unchanged.
  struct {
    const char* name;
    std::function<void()> prepare;
    std::function<void()> expectKept;
  } const cases[] = {
      {"folder in place of the file", [&] { std::filesystem::create_directory(Ini()); },
       [&] { EXPECT_TRUE(std::filesystem::is_directory(Ini())); }},
      {"file marked read-only",
       [&] {
         program.Write("Dic.ini", readOnly);
         std::filesystem::permissions(Ini(), std::filesystem::perms(0444));
       },
       [&] { EXPECT_EQ(ReadAll(Ini()), readOnly); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(Ini());
    c.prepare();
    ExpectChoiceNotWritten(Ini());
    c.expectKept();
  }
}

// Section and key are spelled in another case than the program's, the equals sign has blanks
// around it and the lines end in CR LF. The value /gone.dic alone gives way to the chosen path;
// its file being absent is what brings up the dialog.
TEST_F(ConfigurationTest, WriteKeepsTheRestOfTheFile) {
  const std::string chosen = elsewhere.Write("big.dic", "big\n");
  program.Write("Dic.ini",
                "; Quorvel's dictionaries\r\n"
                "[Window]\r\n"
                "Left=10\r\n"
                "\r\n"
                "[files]\r\n"
                "small dictionary=/small.dic\r\n"
                "LARGE DICTIONARY = /gone.dic\r\n"
                "; note\r\n");
  backend.ExpectOpenDialog(chosen);
  auto dic = Run();
  EXPECT_EQ(ReadAll(Ini()),
            "; Quorvel's dictionaries\r\n"
            "[Window]\r\n"
            "Left=10\r\n"
            "\r\n"
            "[files]\r\n"
            "small dictionary=/small.dic\r\n"
            "LARGE DICTIONARY = " +
                chosen +
                "\r\n"
                "; note\r\n");
  EXPECT_EQ(AllWords(*dic), (Words{"big"}));
}

// The constructor reads all three paths and blanks those whose file is
// missing; ConfiguredLargeDictionary reads afresh and keeps a missing one.
TEST_F(ConfigurationTest, ConstructorReadsPathsAndBlanksMissingOnes) {
  const std::string small = elsewhere.Write("small.dic", "a\n");
  program.Write("Full.Dic", "b\n");
  program.Write("Dic.ini", "[Files]\nSmall Dictionary=" + small +
                               "\nMedium Dictionary=" + elsewhere.File("gone.dic") + "\n");
  TDic dic(program.Dir());
  EXPECT_EQ(dic.SmallDictionaryPath, small);
  EXPECT_EQ(dic.MediumDictionaryPath, "");
  EXPECT_EQ(dic.LargeDictionaryPath, program.Dir() + "Full.Dic");

  // Dic.ini changes under a living dictionary. The fresh read returns the new path although
  // nothing is there, while the field keeps what the constructor found.
  program.Write("Dic.ini", "[Files]\nLarge Dictionary=/gone/Full.Dic\n");
  EXPECT_EQ(dic.ConfiguredLargeDictionary(), "/gone/Full.Dic");
  EXPECT_EQ(dic.LargeDictionaryPath, program.Dir() + "Full.Dic");
}

TEST_F(ConfigurationTest, DefaultsStandBesideTheProgram) {
  for (const char* name : {"Small.Dic", "General.Dic", "Full.Dic"}) program.Write(name, "x\n");
  TDic dic(program.Dir());
  EXPECT_EQ(dic.SmallDictionaryPath, program.Dir() + "Small.Dic");
  EXPECT_EQ(dic.MediumDictionaryPath, program.Dir() + "General.Dic");
  EXPECT_EQ(dic.LargeDictionaryPath, program.Dir() + "Full.Dic");
  // With the file gone the default path is still returned, so a caller has to check for the file
  // itself.
  std::filesystem::remove(program.File("Full.Dic"));
  EXPECT_EQ(dic.ConfiguredLargeDictionary(), program.Dir() + "Full.Dic");
  EXPECT_FALSE(std::filesystem::exists(Ini()));
}

// Sets or (with nullptr) unsets an environment variable for the guard's
// lifetime.
class TScopedEnv {
 public:
  // Keeps the pointer to the name without copying the text, so the name must outlive the guard, as
  // a string literal does.
  TScopedEnv(const char* name, const char* value) : name_(name) {
    // Copied into a string at once, because the storage getenv returns may change with the setenv
    // that follows.
    if (const char* old = std::getenv(name)) old_ = old;
    value ? ::setenv(name, value, 1) : ::unsetenv(name);
  }
  ~TScopedEnv() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }
  TScopedEnv(const TScopedEnv&) = delete;
  TScopedEnv& operator=(const TScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// XDG_CONFIG_HOME counts when it is an absolute path; empty, unset or relative, it gives way to
// HOME plus .config. With HOME unset or relative too, the result is an empty string. Otherwise it
// ends in one slash: /cfg// becomes /cfg/, and /home/ann/ gives /home/ann/.config/.
TEST(UserConfigFolder, FollowsXdgConfigHomeThenHome) {
  struct {
    const char* configHome;
    const char* home;
    std::string expected;
  } const cases[] = {
      {"/cfg", "/home/ann", "/cfg/"},
      {"/cfg//", "/home/ann", "/cfg/"},
      {"", "/home/ann", "/home/ann/.config/"},
      {nullptr, "/home/ann/", "/home/ann/.config/"},
      {"relative/cfg", "/home/ann", "/home/ann/.config/"},
      {nullptr, "relative", ""},
      {nullptr, nullptr, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.configHome ? c.configHome : "(unset)") + " " +
                 (c.home ? c.home : "(unset)"));
    TScopedEnv configHome("XDG_CONFIG_HOME", c.configHome);
    TScopedEnv home("HOME", c.home);
    EXPECT_EQ(UserConfigFolder(), c.expected);
  }
}

// The installed layout: the program's folder cannot be written (its mode has
// no write bit, which holds for root too), so the user's own Dic.ini under
// $XDG_CONFIG_HOME is read and written, and the one beside the program gives
// the values it lacks.
class InstalledConfigurationTest : public ConfigurationTest {
 protected:
  InstalledConfigurationTest() : configHome_("XDG_CONFIG_HOME", config.Path().c_str()) {}
  // Runs before the base class removes the program folder, which an ordinary user could not empty
  // without its write bit.
  ~InstalledConfigurationTest() override { ReadOnlyProgram(false); }

  void ReadOnlyProgram(bool readOnly) {
    std::filesystem::permissions(program.Path(), std::filesystem::perms(readOnly ? 0555 : 0755));
  }

  std::string UserIni() const { return config.File("quorvel/Dic.ini"); }

  // Declared before configHome_, whose constructor needs this folder's path; in destruction the
  // variable is put back first.
  TTempDir config;

 private:
  TScopedEnv configHome_;
};

TEST_F(InstalledConfigurationTest, ChoiceIsRememberedInTheUsersFile) {
  const std::string chosen = elsewhere.Write("words.txt", "Hello, World!\n");
  ReadOnlyProgram(true);
  backend.ExpectOpenDialog(chosen);
  auto dic = Run();
  ExpectDialogShown(0);
  EXPECT_EQ(AllWords(*dic), (Words{"hello", "world"}));
  EXPECT_EQ(ReadAll(UserIni()), "[Files]\nLarge Dictionary=" + chosen + "\n");
  // The folder was created by the write and is open to its owner alone, mode 0700.
  EXPECT_EQ(std::filesystem::status(config.File("quorvel")).permissions(),
            std::filesystem::perms::owner_all);
  EXPECT_FALSE(std::filesystem::exists(Ini()));

  auto next = Run();
  EXPECT_EQ(backend.Events.size(), 1u);
  EXPECT_EQ(next->FileName, chosen);
}

TEST_F(InstalledConfigurationTest, FileBesideTheProgramGivesTheStartingValues) {
  const std::string shipped = elsewhere.Write("shipped.txt", "shipped\n");
  const std::string small = elsewhere.Write("small.txt", "small\n");
  const std::string besideProgram =
      "[Files]\nLarge Dictionary=" + shipped + "\nSmall Dictionary=" + small + "\n";
  program.Write("Dic.ini", besideProgram);
  ReadOnlyProgram(true);

  auto dic = Run();
  EXPECT_TRUE(backend.Events.empty());
  EXPECT_EQ(AllWords(*dic), (Words{"shipped"}));
  EXPECT_FALSE(std::filesystem::exists(UserIni())) << "reading created the user's file";

  // The user's own value wins; the keys it lacks still come from beside
  // the program, which is never written.
  const std::string own = elsewhere.Write("own.txt", "own\n");
  std::filesystem::create_directory(config.File("quorvel"));
  config.Write("quorvel/Dic.ini", "[Files]\nLarge Dictionary=" + own + "\n");
  dic = Run();
  EXPECT_EQ(AllWords(*dic), (Words{"own"}));
  EXPECT_EQ(dic->SmallDictionaryPath, small);

  // A stale choice of the user's is asked about again and the answer goes
  // to the user's file.
  std::filesystem::remove(own);
  // The answer equals the value beside the program, yet it is still written to the user's file.
  backend.ExpectOpenDialog(shipped);
  dic = Run();
  EXPECT_EQ(ReadAll(UserIni()), "[Files]\nLarge Dictionary=" + shipped + "\n");
  EXPECT_EQ(ReadAll(Ini()), besideProgram);
}

// No case offers a Large Dictionary value or a Full.Dic, so the dialog appears and its answer
// meets the obstacle. The last check rules out a fallback to the file beside the program.
TEST_F(InstalledConfigurationTest, UsersFileThatCannotBeWrittenIsReported) {
  struct {
    const char* name;
    std::function<void()> prepare;
  } const cases[] = {
      {"folder in place of the file", [&] { std::filesystem::create_directories(UserIni()); }},
      {"file in place of the folder", [&] { config.Write("quorvel", "not a folder\n"); }},
      {"file marked read-only",
       [&] {
         std::filesystem::create_directory(config.File("quorvel"));
         config.Write("quorvel/Dic.ini", "; mine\n");
         std::filesystem::permissions(UserIni(), std::filesystem::perms(0444));
       }},
  };
  // Without this the writable program folder would be used and the user's file left alone.
  ReadOnlyProgram(true);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(config.File("quorvel"));
    c.prepare();
    ExpectChoiceNotWritten(UserIni());
    EXPECT_FALSE(std::filesystem::exists(Ini()));
  }
}

// A program folder that can be written keeps Dic.ini beside the program,
// whatever the user's folder holds.
TEST_F(InstalledConfigurationTest, WritableProgramFolderIgnoresTheUsersFile) {
  std::filesystem::create_directory(config.File("quorvel"));
  // Names a missing file, so if the user's file were read, the load would ask and the event list
  // would not be empty.
  config.Write("quorvel/Dic.ini", "[Files]\nLarge Dictionary=" + elsewhere.File("x") + "\n");
  program.Write("Full.Dic", "beside\n");
  auto dic = Run();
  EXPECT_TRUE(backend.Events.empty());
  EXPECT_EQ(AllWords(*dic), (Words{"beside"}));
}

}  // namespace
}  // namespace quorvel
