/*
 * Saves dictionaries and checks what reaches the disk, which names are left in the folder and
 * whether Modified is cleared. A name ending in .txt gets the list of words, other names the
 * packed entries. A plain file is replaced through a temporary file and a rename, so a failed save
 * leaves the old contents; links are followed, and pipes and devices are written in place. Where
 * the target exists, a test queues the answer to the overwrite question before it saves.
 * Subclasses of TFileSystem fail, pause or kill a save at a chosen step.
 */
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/errors.h"
#include "platform/files.h"
#include "tests/files/deadline.h"
#include "tests/files/dictionary_fixture.h"

namespace quorvel::testing {
namespace {

namespace fs = std::filesystem;

class SaveTest : public DictionaryFileTest {
 protected:
  // Loads a small dictionary of three words from a plain text.
  void LoadSmall() {
    // Sorted, the words are lack, lick and lock. The last two share only the l with the word
    // before, hence 0x80 + 1 = 0x81 and three stored letters.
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

// Only the last extension counts, in upper or lower case. The bare name ".txt" gives a word list
// too, although path::extension would report no extension for it. The names words.txt and
// WORDS.TXT must be two files, or the second save would ask about overwriting.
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

// Entries go out as they were read: only the LF, the CR and the missing last line end become CR
// LF. The entry 0x91 asks for 17 shared letters after a word of three bytes, yet it is neither
// dropped nor changed.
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
  EXPECT_TRUE(dic.SaveDictionary(temp.File("new.dic")));
  EXPECT_FALSE(dic.Modified);
}

// The false return tells the caller that nothing was written, so the changes are still unsaved.
TEST_F(SaveTest, DecliningTheOverwriteLeavesFileAndModified) {
  LoadSmall();
  dic.Modified = true;
  const std::string path = temp.Write("kept.dic", "old contents");
  backend.ExpectConfirm(TMsgAnswer::No);
  EXPECT_FALSE(dic.SaveDictionary(path));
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

// Root can give the new file any owner; another user keeps their own.
TEST_F(SaveTest, ReplacedFileKeepsOwnerGroupAndMode) {
  LoadSmall();
  const bool root = ::geteuid() == 0;
  const uid_t owner = root ? 4242 : ::geteuid();
  const gid_t group = root ? 4343 : ::getegid();
  // A file of mode 0444 can still be replaced, since a rename needs write permission on the folder
  // and not on the file. 02755 has the set-group-ID bit, which a chown can clear, so below the
  // owner is set before the mode.
  for (const mode_t mode : {0640, 0604, 0444, 02755}) {
    const std::string path = temp.Write("kept.dic", "old");
    ASSERT_EQ(::chown(path.c_str(), owner, group), 0);
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
    backend.ExpectConfirm(TMsgAnswer::Yes);
    dic.SaveDictionary(path);
    struct stat info;
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, mode) << std::oct << mode;
    EXPECT_EQ(info.st_uid, owner) << std::oct << mode;
    EXPECT_EQ(info.st_gid, group) << std::oct << mode;
    EXPECT_EQ(ReadAll(path), "\x80lack\r\n\x81ick\r\n\x81ock\r\n");
  }
}

// Each name in a folder of its own, so the folder shows what the save left.
TEST_F(SaveTest, NamesUpToTheFolderLimitSave) {
  LoadSmall();
  const std::string packed = "\x80lack\r\n\x81ick\r\n\x81ock\r\n";
  const std::string wordList = "lack\r\nlick\r\nlock\r\n";
  const std::string accented = "\xC3\xA9";  // two bytes of UTF-8
  std::string accentedName;
  while (accentedName.size() < 250) accentedName += accented;
  const std::string names[] = {
      std::string(244, 'w') + ".dic",
      std::string(247, 'w') + ".dic",
      std::string(251, 'w') + ".txt",
      accentedName + "x.dic",
  };
  int folder = 0;
  for (const std::string& name : names) {
    ASSERT_LE(name.size(), 255u);
    const std::string dir = temp.File(std::to_string(++folder));
    fs::create_directory(dir);
    dic.SaveDictionary(dir + "/" + name);
    EXPECT_EQ(ReadAll(dir + "/" + name), name.ends_with(".txt") ? wordList : packed) << name.size();
    std::set<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir)) left.insert(entry.path().filename());
    EXPECT_EQ(left, std::set<std::string>{name}) << name.size();
  }
  // 252 + 4 gives 256 bytes, one too many. The error must name the file asked for, not a temporary
  // one.
  const std::string tooLong = temp.File(std::string(252, 'w') + ".dic");
  const std::set<std::string> before = FolderNames();
  try {
    dic.SaveDictionary(tooLong);
    ADD_FAILURE() << "no error";
  } catch (const EFCreateError& error) {
    EXPECT_EQ(std::string(error.what()),
              "Cannot create file \"" + tooLong + "\". " + std::strerror(ENAMETOOLONG));
  }
  EXPECT_EQ(FolderNames(), before);
}

// A link to a missing file counts as not existing, so no answer to an overwrite question is
// queued. A relative target is looked up from the folder of the link, not from the working folder:
// sub/d.dic with ../d-target.dic ends up beside sub.
TEST_F(SaveTest, LinkToAMissingFileWritesThatFile) {
  LoadSmall();
  fs::create_directory(temp.File("sub"));
  const struct {
    const char* what;
    std::vector<std::pair<std::string, std::string>> links;  // name, what it names
    std::string written;
  } cases[] = {
      {"relative", {{"a.dic", "a-target.dic"}}, "a-target.dic"},
      {"absolute", {{"b.dic", temp.File("b-target.dic")}}, "b-target.dic"},
      {"into a folder", {{"c.dic", "sub/c-target.dic"}}, "sub/c-target.dic"},
      {"from a folder", {{"sub/d.dic", "../d-target.dic"}}, "d-target.dic"},
      {"a chain", {{"e.dic", "e-next.dic"}, {"e-next.dic", "e-target.dic"}}, "e-target.dic"},
  };
  for (const auto& c : cases) {
    for (const auto& [name, target] : c.links) fs::create_symlink(target, temp.File(name));
    dic.SaveDictionary(temp.File(c.links.front().first));
    for (const auto& link : c.links) EXPECT_TRUE(fs::is_symlink(temp.File(link.first))) << c.what;
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(temp.File(c.written)))) << c.what;
    EXPECT_EQ(ReadAll(temp.File(c.written)), "\x80lack\r\n\x81ick\r\n\x81ock\r\n") << c.what;
  }
}

// self.dic names itself, and ping and pong name each other. Following them never ends at a file,
// so the save has to give up with ELOOP and leave no temporary file behind.
TEST_F(SaveTest, LoopOfLinksIsAnError) {
  LoadSmall();
  fs::create_symlink("self.dic", temp.File("self.dic"));
  fs::create_symlink("pong.dic", temp.File("ping.dic"));
  fs::create_symlink("ping.dic", temp.File("pong.dic"));
  const std::set<std::string> before = FolderNames();
  for (const char* name : {"self.dic", "ping.dic"}) {
    const std::string path = temp.File(name);
    try {
      dic.SaveDictionary(path);
      ADD_FAILURE() << "no error for " << name;
    } catch (const EFCreateError& error) {
      EXPECT_EQ(std::string(error.what()),
                "Cannot create file \"" + path + "\". " + std::strerror(ELOOP));
    }
    EXPECT_EQ(FolderNames(), before) << name;
  }
}

// Opening a pipe to write waits for a reader; a save must not.
TEST_F(SaveTest, PipeIsWrittenOnlyWhileSomethingReadsIt) {
  const TDeadline deadline(30);
  LoadSmall();
  dic.Modified = true;
  const std::string pipe = temp.File("pipe.dic");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  backend.ExpectConfirm(TMsgAnswer::Yes);
  try {
    dic.SaveDictionary(pipe);
    ADD_FAILURE() << "no error";
  } catch (const EFCreateError& error) {
    EXPECT_EQ(std::string(error.what()),
              "Cannot create file \"" + pipe + "\". No process is reading from it");
  }
  EXPECT_TRUE(dic.Modified);

  // With O_NONBLOCK this open returns at once although nobody is writing. The reader has to be
  // there before the save starts; the 19 bytes then wait in the pipe's buffer until they are read.
  const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  backend.ExpectConfirm(TMsgAnswer::Yes);
  dic.SaveDictionary(pipe);
  char got[64];
  EXPECT_EQ(std::string(got, static_cast<std::size_t>(::read(reader, got, sizeof got))),
            "\x80lack\r\n\x81ick\r\n\x81ock\r\n");
  ::close(reader);
  EXPECT_TRUE(fs::is_fifo(pipe));
}

// Replaces `path` in a child process that dies by SIGKILL halfway through
// writing, which leaves its temporary file behind.
void KilledWhileReplacing(const std::string& path) {
  class TKilledMidWrite : public TFileSystem {
   protected:
    ssize_t WriteSome(int fd, const void* data, std::size_t) const override {
      // One byte goes out first, so the temporary file exists and is partly written. SIGKILL
      // cannot be caught, so no handler or destructor gets to remove it.
      TFileSystem::WriteSome(fd, data, 1);
      ::raise(SIGKILL);
      return -1;
    }
  };
  const pid_t child = ::fork();
  // The child must not return into the test, where it would run the fixture's clean-up as well, so
  // it ends with _exit. Reaching that exit means it was not killed, and the status check below
  // fails.
  if (child == 0) {
    TKilledMidWrite killed;
    try {
      killed.ReplaceFile(path, "new contents");
    } catch (...) {
    }
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
}

// A save of `path` in a child process that stops once its temporary file is
// written in part, until Finish.
class TSaveInProgress {
 public:
  // Two pipes join the processes: the child reports on started_ that it has reached its first
  // write, and waits on go_ for leave to continue. Both are made before the fork so that both
  // sides hold them.
  explicit TSaveInProgress(const std::string& path) {
    if (::pipe(started_) != 0 || ::pipe(go_) != 0) throw std::runtime_error("no pipe");
    child_ = ::fork();
    if (child_ == 0) {
      // Without the parent's ends, the child's wait ends with the parent.
      ::close(started_[0]);
      ::close(go_[1]);
      TPausedWrite paused(started_[1], go_[0]);
      try {
        paused.ReplaceFile(path, "from the other save");
      } catch (...) {
        ::_exit(1);
      }
      ::_exit(0);
    }
    ::close(started_[1]);
    ::close(go_[0]);
    char c;
    // Blocks until the child has its temporary file open and is paused. The parent has closed its
    // own write end, so a child that dies early makes the read return 0 instead of hanging.
    EXPECT_EQ(::read(started_[0], &c, 1), 1);
  }
  ~TSaveInProgress() {
    // Finish sets child_ to -1, so a child already waited for is not waited for again.
    if (child_ > 0) Finish();
    ::close(started_[0]);
    ::close(go_[1]);
  }
  // A copy would close the same pipe ends and wait for the same child twice.
  TSaveInProgress(const TSaveInProgress&) = delete;
  TSaveInProgress& operator=(const TSaveInProgress&) = delete;

  // Lets the save end; returns whether it succeeded.
  bool Finish() {
    EXPECT_EQ(::write(go_[1], "g", 1), 1);
    int status = 0;
    const bool ended = ::waitpid(child_, &status, 0) == child_;
    child_ = -1;
    return ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

 private:
  class TPausedWrite : public TFileSystem {
   public:
    TPausedWrite(int started, int go) : started_(started), go_(go) {}

   protected:
    ssize_t WriteSome(int fd, const void* data, std::size_t size) const override {
      // Only the first write pauses; a save that needs more writes would otherwise wait for bytes
      // that Finish does not send. Returning -1 makes the save fail if the other end is gone.
      if (!paused_) {
        paused_ = true;
        char c = 's';
        if (::write(started_, &c, 1) != 1 || ::read(go_, &c, 1) != 1) return -1;
      }
      return TFileSystem::WriteSome(fd, data, size);
    }

   private:
    int started_;
    int go_;
    mutable bool paused_ = false;
  };

  int started_[2];
  int go_[2];
  pid_t child_ = -1;
};

TEST_F(SaveTest, SaveRemovesWhatAKilledSaveOfTheSameFileLeftAndNothingElse) {
  const TDeadline deadline(30);
  LoadSmall();
  const std::string target = temp.Write("words.dic", "old");
  temp.Write("other.dic", "old");
  // Each name starts with a dot and the target's name, so a clean-up that went by that alone would
  // delete these files.
  const std::set<std::string> lookalikes = {
      ".words.dic.bak", ".words.dic.quorvel-0000000000000000-abcdef", ".words.dic.XyZ123"};
  for (const std::string& name : lookalikes) temp.Write(name, "keep");
  const std::set<std::string> start = FolderNames();
  // The names that `step` adds to the folder.
  const auto added = [this](const std::function<void()>& step) {
    const std::set<std::string> before = FolderNames();
    step();
    std::set<std::string> names = FolderNames();
    for (const std::string& name : before) names.erase(name);
    return names;
  };

  std::unique_ptr<TSaveInProgress> running;
  // The running save comes first, so its temporary file is there while two more saves of words.dic
  // come by: the one that is killed and the one made by dic. Neither may take it, since Finish
  // still has to rename it.
  const auto runningFile = added([&] { running = std::make_unique<TSaveInProgress>(target); });
  ASSERT_EQ(runningFile.size(), 1u);
  const auto leftover = added([&] { KilledWhileReplacing(target); });
  ASSERT_EQ(leftover.size(), 1u) << "the killed save left nothing, or took the running one's file";
  const auto otherLeftover = added([&] { KilledWhileReplacing(temp.File("other.dic")); });
  ASSERT_EQ(otherLeftover.size(), 1u);

  std::set<std::string> expected = FolderNames();
  // Of the three temporary files only the killed save's own leftover may go: the running save
  // still needs its file, and the third belongs to other.dic.
  expected.erase(*leftover.begin());
  backend.ExpectConfirm(TMsgAnswer::Yes);
  dic.SaveDictionary(target);
  EXPECT_EQ(FolderNames(), expected);
  EXPECT_EQ(ReadAll(target), "\x80lack\r\n\x81ick\r\n\x81ock\r\n");

  // The save that ends last wins. Its temporary file becomes words.dic, so the temporary name
  // leaves the folder.
  EXPECT_TRUE(running->Finish());
  EXPECT_EQ(ReadAll(target), "from the other save");
  expected.erase(*runningFile.begin());
  EXPECT_EQ(FolderNames(), expected);
  for (const std::string& name : lookalikes) EXPECT_EQ(ReadAll(temp.File(name)), "keep");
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
    // The allowance runs across calls. With 7 left and 19 bytes to write, 7 are written and the
    // next call finds 0 and fails with ENOSPC, much as a filling disk gives a short write and then
    // an error.
    const std::size_t now = std::min(size, allowed_);
    allowed_ -= now;
    return TFileSystem::WriteSome(fd, data, now);
  }
  // By now the new contents are written in full, so a failure here tries the clean-up at its
  // latest point.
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
  // SIZE_MAX does not run out, so that case gets as far as the rename.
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
    // With position 0, rfind looks for .full. at the start of the name only; such a name would be
    // a temporary file left in /dev.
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
  // This loop follows the rules for plain text: a CR is dropped without ending a word, and any
  // other byte that is no letter ends it. Ctrl-Z gets no special treatment, so the text must not
  // contain one.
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
  // A short or empty text would let the comparison pass with little shown.
  ASSERT_GT(words.size(), 500u);
  std::string expected;
  for (const std::string& w : words) expected += w + "\r\n";

  dic.LoadDictionary(source);
  const std::string list = temp.File("gpl.txt");
  dic.SaveDictionary(list);
  EXPECT_EQ(ReadAll(list), expected);

  // The word list read back is the same dictionary.
  const std::string packed = temp.File("gpl.dic");
  // Saved before the word list is loaded in its place. Equal packed files mean the same words in
  // the same order with the same shared counts.
  dic.SaveDictionary(packed);
  dic.LoadDictionary(list);
  const std::string again = temp.File("again.dic");
  dic.SaveDictionary(again);
  EXPECT_EQ(ReadAll(again), ReadAll(packed));
}

}  // namespace
}  // namespace quorvel::testing
