#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "dictionary/UDict.h"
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
  ConfigurationTest() { DicForm.reset(); }
  ~ConfigurationTest() override { DicForm.reset(); }

  std::unique_ptr<TDic> Run() {
    DicForm.reset();
    auto dic = std::make_unique<TDic>(program.Dir());
    dic->LoadLargeDictionary();
    return dic;
  }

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
    EXPECT_EQ(dic->LargeDictionaryPath, "");
    EXPECT_EQ(ReadAll(Ini()), before);
  }
}

// Switches the process's current folder for the guard's lifetime.
class TCurrentFolder {
 public:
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

TEST_F(ConfigurationTest, NameWithoutFolderIsTakenFromTheCurrentFolder) {
  program.Write("Dic.ini", "[Files]\nLarge Dictionary=words.dic\n");
  program.Write("words.dic", "program folder\n");
  elsewhere.Write("words.dic", "current folder\n");
  TCurrentFolder current(elsewhere.Path());
  auto dic = Run();
  EXPECT_TRUE(backend.Events.empty());
  EXPECT_EQ(dic->FileName, "words.dic");
  EXPECT_EQ(AllWords(*dic), (Words{"current", "folder"}));
}

// The write fails before anything is loaded: the error names the file, the
// choice is kept in LargeDictionaryPath, no not-found message follows, and
// what stands at the file's place stays as it was.
TEST_F(ConfigurationTest, FailedWriteRaisesBeforeLoading) {
  const std::string readOnly = "[Files]\nLarge Dictionary=" + elsewhere.File("gone.dic") + "\n";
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
    const std::string chosen = elsewhere.Write("words.txt", "some words\n");
    backend.ExpectOpenDialog(chosen);
    auto dic = std::make_unique<TDic>(program.Dir());
    try {
      dic->LoadLargeDictionary();
      FAIL() << "no error";
    } catch (const EIniFileException& error) {
      EXPECT_STREQ(error.what(), ("Unable to write to " + program.Dir() + "Dic.ini").c_str());
    }
    EXPECT_FALSE(dic->Loaded);
    EXPECT_EQ(dic->Entries.size(), 0u);
    EXPECT_EQ(dic->LargeDictionaryPath, chosen);
    c.expectKept();
  }
}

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
  std::filesystem::remove(program.File("Full.Dic"));
  EXPECT_EQ(dic.ConfiguredLargeDictionary(), program.Dir() + "Full.Dic");
  EXPECT_FALSE(std::filesystem::exists(Ini()));
}

}  // namespace
}  // namespace quorvel
