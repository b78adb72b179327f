#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>

#include <sys/stat.h>

#include "platform/errors.h"
#include "platform/files.h"
#include "tests/files/dictionary_fixture.h"

namespace quorvel::testing {
namespace {

namespace fs = std::filesystem;

class SaveTest : public DictionaryFileTest {
 protected:
  // Loads a small dictionary of three words from a plain text.
  void LoadSmall() {
    LoadBytes("Lick lock LACK");
    ASSERT_EQ(EntryList(), (Words{"\x80lack", "\x81ick", "\x81ock"}));
  }

  // The names in the test folder, temporary files included.
  std::set<std::string> FolderNames() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(temp.Path())) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }
};

TEST_F(SaveTest, ExtensionChoosesTheFormat) {
  LoadSmall();
  const std::string packed = "\x80lack\r\n\x81ick\r\n\x81ock\r\n";
  const std::string wordList = "lack\r\nlick\r\nlock\r\n";
  const struct {
    const char* name;
    const std::string& expected;
  } cases[] = {
      {"words.txt", wordList}, {"WORDS.TXT", wordList}, {"mixed.tXt", wordList},
      {".txt", wordList},      {"words.dic", packed},   {"words.txt.bak", packed},
      {"words", packed},       {"words.txtx", packed},
  };
  for (const auto& c : cases) {
    dic.SaveDictionary(temp.File(c.name));
    EXPECT_EQ(ReadAll(temp.File(c.name)), c.expected) << c.name;
  }
}

TEST_F(SaveTest, WordListHoldsWordsOfAnyLength) {
  const std::string giant(260, 'g');
  LoadBytes("zz " + giant);
  dic.SaveDictionary(temp.File("out.txt"));
  EXPECT_EQ(ReadAll(temp.File("out.txt")), giant + "\r\nzz\r\n");
}

TEST_F(SaveTest, EmptyDictionaryWritesAnEmptyFile) {
  for (const char* name : {"empty.dic", "empty.txt"}) {
    temp.Write(name, "old contents");
    backend.ExpectConfirm(TMsgAnswer::Yes);
    dic.SaveDictionary(temp.File(name));
    EXPECT_TRUE(fs::exists(temp.File(name)));
    EXPECT_EQ(ReadAll(temp.File(name)), "") << name;
  }
}

TEST_F(SaveTest, PackedFileIsWrittenBackLineForLine) {
  const std::string path = temp.Write("mixed.dic",
                                      "\x80"
                                      "abc\n\x83"
                                      "d\r\x80"
                                      "e\xF2x\r\n\x91");
  dic.LoadDictionary(path);
  backend.ExpectConfirm(TMsgAnswer::Yes);
  dic.SaveDictionary(path);
  EXPECT_EQ(backend.Events.at(0).text, "Overwrite " + path + "?");
  EXPECT_FALSE(backend.Events.at(0).withCancel);
  EXPECT_EQ(ReadAll(path),
            "\x80"
            "abc\r\n\x83"
            "d\r\n\x80"
            "e\xF2x\r\n\x91\r\n");
}

TEST_F(SaveTest, SavingClearsModified) {
  LoadSmall();
  dic.Modified = true;
  dic.SaveDictionary(temp.File("new.dic"));
  EXPECT_FALSE(dic.Modified);
}

TEST_F(SaveTest, DecliningTheOverwriteLeavesFileAndModified) {
  LoadSmall();
  dic.Modified = true;
  const std::string path = temp.Write("kept.dic", "old contents");
  backend.ExpectConfirm(TMsgAnswer::No);
  dic.SaveDictionary(path);
  EXPECT_EQ(ReadAll(path), "old contents");
  EXPECT_TRUE(dic.Modified);
}

TEST_F(SaveTest, SymbolicLinkIsKeptAndItsFileReplaced) {
  LoadSmall();
  const std::string target = temp.Write("target.dic", "old");
  const std::string link = temp.File("link.dic");
  fs::create_symlink(target, link);
  backend.ExpectConfirm(TMsgAnswer::Yes);
  dic.SaveDictionary(link);
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(ReadAll(target), "\x80lack\r\n\x81ick\r\n\x81ock\r\n");
}

TEST_F(SaveTest, ReplacedFileKeepsItsMode) {
  LoadSmall();
  const std::string path = temp.Write("mode.dic", "old");
  ::chmod(path.c_str(), 0640);
  backend.ExpectConfirm(TMsgAnswer::Yes);
  dic.SaveDictionary(path);
  EXPECT_EQ(fs::status(path).permissions(), fs::perms(0640));
}

// Saving where no file can be made: the error names the file and the reason,
// and the dictionary stays marked as modified.
TEST_F(SaveTest, NoFileCanBeCreated) {
  LoadSmall();
  dic.Modified = true;
  const std::string plainFile = temp.Write("plain", "a file, not a folder");
  const struct {
    std::string path;
    int reason;
  } cases[] = {
      {plainFile + "/words.dic", ENOTDIR},
      {temp.File("missing/words.dic"), ENOENT},
      {temp.Dir(), EISDIR},  // a folder is no file, so no overwrite question
      {"", ENOENT},
  };
  for (const auto& c : cases) {
    try {
      dic.SaveDictionary(c.path);
      ADD_FAILURE() << "no error for " << c.path;
    } catch (const EFCreateError& error) {
      EXPECT_EQ(std::string(error.what()),
                "Cannot create file \"" + c.path + "\". " + std::strerror(c.reason));
    }
    EXPECT_TRUE(dic.Modified);
  }
}

// Fails the writing of any file after `allowed` bytes the way a full disk
// does, or the final rename as a vanished folder would.
class TFailingWrites : public TFileSystem {
 public:
  explicit TFailingWrites(std::size_t allowed, bool failRename = false)
      : allowed_(allowed), failRename_(failRename) {}

 protected:
  ssize_t WriteSome(int fd, const void* data, std::size_t size) const override {
    if (allowed_ == 0) {
      errno = ENOSPC;
      return -1;
    }
    const std::size_t now = std::min(size, allowed_);
    allowed_ -= now;
    return TFileSystem::WriteSome(fd, data, now);
  }
  int RenameFile(const std::string& from, const std::string& to) const override {
    if (!failRename_) return TFileSystem::RenameFile(from, to);
    errno = ENOENT;
    return -1;
  }

 private:
  mutable std::size_t allowed_;
  bool failRename_;
};

TEST_F(SaveTest, FailedSaveLeavesTheOldFileAndNoTemporary) {
  const struct {
    const char* what;
    std::size_t allowed;
    bool failRename;
    int reason;
  } cases[] = {
      {"disk full at once", 0, false, ENOSPC},
      {"disk full midway", 7, false, ENOSPC},
      {"rename fails", SIZE_MAX, true, ENOENT},
  };
  LoadSmall();
  dic.Modified = true;
  for (const auto& c : cases) {
    for (const char* name : {"old.dic", "old.txt"}) {
      const std::string path = temp.Write(name, "old contents");
      const std::set<std::string> before = FolderNames();
      TFailingWrites failing(c.allowed, c.failRename);
      TScopedFileSystem scoped(failing);
      backend.ExpectConfirm(TMsgAnswer::Yes);
      try {
        dic.SaveDictionary(path);
        ADD_FAILURE() << "no error: " << c.what;
      } catch (const EInOutError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Cannot write file \"" + path + "\". " + std::strerror(c.reason))
            << c.what;
      }
      EXPECT_EQ(ReadAll(path), "old contents") << c.what;
      EXPECT_EQ(FolderNames(), before) << c.what;
      EXPECT_TRUE(dic.Modified) << c.what;
    }
  }
}

// A device is written, never replaced by a plain file: /dev/full takes
// nothing and reports a full disk.
TEST_F(SaveTest, FullDeviceReportsAndStaysADevice) {
  struct stat info;
  ASSERT_EQ(::stat("/dev/full", &info), 0);
  ASSERT_TRUE(S_ISCHR(info.st_mode));
  LoadSmall();
  dic.Modified = true;
  backend.ExpectConfirm(TMsgAnswer::Yes);
  try {
    dic.SaveDictionary("/dev/full");
    ADD_FAILURE() << "no error";
  } catch (const EInOutError& error) {
    EXPECT_EQ(std::string(error.what()),
              std::string("Cannot write file \"/dev/full\". ") + std::strerror(ENOSPC));
  }
  ASSERT_EQ(::stat("/dev/full", &info), 0);
  EXPECT_TRUE(S_ISCHR(info.st_mode));
  EXPECT_TRUE(dic.Modified);
  for (const auto& entry : fs::directory_iterator("/dev")) {
    EXPECT_NE(entry.path().filename().string().rfind(".full.", 0), 0u) << entry.path();
  }
}

// A text no one here wrote, read as plain text and saved as a word list,
// set against a tokenisation of its own.
TEST_F(SaveTest, RealTextRoundTripsAsAWordList) {
  const std::string source = "/usr/share/common-licenses/GPL-3";
  std::ifstream in(source, std::ios::binary);
  ASSERT_TRUE(in) << source << " is missing";
  std::set<std::string> words;
  std::string word;
  for (char c; in.get(c);) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c >= 'a' && c <= 'z') {
      word += c;
    } else if (c != '\r') {
      if (!word.empty()) words.insert(word);
      word.clear();
    }
  }
  if (!word.empty()) words.insert(word);
  ASSERT_GT(words.size(), 500u);
  std::string expected;
  for (const std::string& w : words) expected += w + "\r\n";

  dic.LoadDictionary(source);
  const std::string list = temp.File("gpl.txt");
  dic.SaveDictionary(list);
  EXPECT_EQ(ReadAll(list), expected);

  // The word list read back is the same dictionary.
  const std::string packed = temp.File("gpl.dic");
  dic.SaveDictionary(packed);
  dic.LoadDictionary(list);
  const std::string again = temp.File("again.dic");
  dic.SaveDictionary(again);
  EXPECT_EQ(ReadAll(again), ReadAll(packed));
}

}  // namespace
}  // namespace quorvel::testing
