/*
 * Checks how a dictionary is loaded from plain text and from packed files, and what state a load
 * leaves behind when it succeeds, fails or is cancelled. Most tests write bytes into the temporary
 * folder, call LoadDictionary and compare the words, the raw entries or the fields. Answers to
 * dialogs and messages are queued on the backend before the load that will ask for them, and what
 * was shown is read from its Events afterwards. Read failures come from TFileSystem subclasses
 * that a TScopedFileSystem puts in place for one scope. Two random tests compare the loader with
 * simple, slow splitting.
 */
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <set>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/application.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "tests/files/dictionary_fixture.h"

namespace quorvel::testing {
namespace {

using LoadTest = DictionaryFileTest;

// `words` is in dictionary order, not file order. `bytes` is a std::string so that it can hold a
// NUL, but such a value must be built with an explicit length, because a bare literal would stop
// at the NUL.
struct TTextCase {
  const char* what;
  std::string bytes;
  Words words;
};

TEST_F(LoadTest, PlainTextLineRules) {
  const TTextCase cases[] = {
      {"letters are lowercased", "Hello, World!\nhello\n", {"hello", "world"}},
      {"apostrophe separates", "don't stop", {"don", "stop", "t"}},
      {"bytes above 0x7F separate", "Caf\xE9", {"caf"}},
      {"CR alone joins lines", "cat\rdog\r", {"catdog"}},
      {"CR LF ends a line", "cat\r\ndog\r\n", {"cat", "dog"}},
      {"Ctrl-Z at a line start ends the text", "one\n\x1Atwo\nthree", {"one"}},
      {"CR before Ctrl-Z keeps it at the line start", "one\n\r\x1Atwo", {"one"}},
      {"Ctrl-Z inside a line ends that line only", "one\x1Atwo\nthree", {"one", "three"}},
      {"Ctrl-Z on the last line", "one two\x1A three", {"one", "two"}},
      {"NUL is an ordinary separator", std::string("ab\0cd", 5), {"ab", "cd"}},
      {"a final one-letter word counts", "a", {"a"}},
      {"two one-letter words", "x y", {"x", "y"}},
      {"a shorter word first", "abc ab a b", {"a", "ab", "abc", "b"}},
      {"repeats in any case once", "ABC abc Abc", {"abc"}},
      {"long repeats once", "Internationalization internationalization", {"internationalization"}},
      {"words sharing twelve letters",
       "abcdefghijklz abcdefghijkla abcdefghijkl",
       {"abcdefghijkl", "abcdefghijkla", "abcdefghijklz"}},
      {"empty first line is plain text", "\r\nword", {"word"}},
      {"Ctrl-Z first is an empty plain text", "\x1A\xFFword", {}},
      {"empty file", "", {}},
      {"no letters at all", "123 -- ?!\n\n", {}},
  };
  for (const TTextCase& c : cases) {
    // Each case loads over the result of the one before. No save question comes up, because a
    // finished load leaves Modified false.
    LoadBytes(c.bytes);
    EXPECT_EQ(AllWords(), c.words) << c.what;
  }
}

TEST_F(LoadTest, PlainTextPacksAgainstThePreviousWord) {
  LoadBytes("Hello, World!\nhello\n");
  EXPECT_EQ(EntryList(), (Words{"\x80hello", "\x80world"}));
  LoadBytes("internationally international");
  // An entry is a flag byte, 0x80 plus the number of letters shared with the previous word, and
  // then the remaining letters. "internationally" shares the 13 letters of "international", so it
  // is stored as 0x8D and "ly".
  EXPECT_EQ(EntryList(), (Words{"\x80international", "\x8Dly"}));
  // LongestWord counts the letters of the whole word, here 15, and not the three bytes its entry
  // takes.
  EXPECT_EQ(dic.LongestWord, 15);
}

TEST_F(LoadTest, PlainTextKeepsWordsOfAnyLength) {
  // 300 letters are more than a one-byte length could hold, and the word comes twice so that
  // dropping repeats is tried at that length too.
  const std::string giant(300, 'q');
  LoadBytes("short " + giant + " " + giant);
  EXPECT_EQ(AllWords(), (Words{giant, "short"}));
  EXPECT_EQ(dic.LongestWord, 300);
}

// `entries` holds the raw entries with their flag bytes, in file order, since a packed file's
// lines are taken as they stand.
struct TPackedCase {
  const char* what;
  std::string bytes;
  Words entries;
};

TEST_F(LoadTest, PackedFileLineRules) {
  // The literals are split after an escape such as \x80 because a hex escape takes in every hex
  // digit that follows: "\x80abc" would be read as one escape, not as a flag byte and three
  // letters.
  const TPackedCase cases[] = {
      {"CR LF",
       "\x80"
       "abc\r\n\x83"
       "d\r\n",
       {"\x80"
        "abc",
        "\x83"
        "d"}},
      {"LF alone",
       "\x80"
       "abc\n\x83"
       "d\n",
       {"\x80"
        "abc",
        "\x83"
        "d"}},
      {"CR alone",
       "\x80"
       "abc\r\x83"
       "d\r",
       {"\x80"
        "abc",
        "\x83"
        "d"}},
      {"last line without a line end",
       "\x80"
       "abc\r\n\x83"
       "d",
       {"\x80"
        "abc",
        "\x83"
        "d"}},
      {"empty lines carry no entry",
       "\x80"
       "a\n\n\r\n\r\r\x80"
       "b\n\n",
       {"\x80"
        "a",
        "\x80"
        "b"}},
      {"NUL ends the text",
       std::string("\x80"
                   "a\r\n\x80"
                   "b\0\r\n\x80"
                   "c",
                   12),
       {"\x80"
        "a",
        "\x80"
        "b"}},
      {"Ctrl-Z is an ordinary byte",
       "\x80"
       "a\x1A"
       "b\r\n",
       {"\x80"
        "a\x1A"
        "b"}},
      {"a CR before the first entry",
       "\r\x80"
       "abc",
       {"\x80"
        "abc"}},
      {"a Latin-1 accented first letter, no UTF-8 character", "\xE9t\xE9\n", {"\xE9t\xE9"}},
  };
  for (const TPackedCase& c : cases) {
    LoadBytes(c.bytes);
    EXPECT_EQ(EntryList(), c.entries) << c.what;
  }
}

// Text saved in UTF-8 on other systems begins with a byte-order mark or an
// accented letter, whose first byte has bit 7 set as a packed flag byte has.
TEST_F(LoadTest, TextThatBeginsInUtf8IsPlainText) {
  // A first byte with bit 7 set means a packed file unless it starts a valid UTF-8 character. 0xC3
  // 0xA9 is one, so that text is plain, whereas the lone 0xE9 before a 't' in the test above is
  // not. Accented UTF-8 letters stay inside their word, and "zoo" sorts first because 0xC3 is
  // above 'z'.
  const struct {
    const char* what;
    std::string bytes;
    Words entries;
  } cases[] = {
      {"a byte-order mark", "\xEF\xBB\xBFHello\r\nworld\r\n", {"\x80hello", "\x80world"}},
      {"a byte-order mark, then Ctrl-Z at the first line's start", "\xEF\xBB\xBF\x1Ahidden\n", {}},
      {"an accented first letter",
       "\xC3\xA9l\xC3\xA8ve\nzoo\n",
       {"\x80zoo", "\x80\xC3\xA9l\xC3\xA8ve"}},
      {"a four-byte character",
       "\xF0\x9F\x93\x96 book\n",
       {"\x80"
        "book"}},
  };
  for (const auto& c : cases) {
    LoadBytes(c.bytes);
    // One case rightly yields no entries, so Loaded is what tells an empty text from a failed
    // load.
    EXPECT_TRUE(dic.Loaded) << c.what;
    EXPECT_EQ(EntryList(), c.entries) << c.what;
  }
}

TEST_F(LoadTest, Utf16IsRefusedWithItsName) {
  // Loads something first, so that the checks below can see the entries emptied and the earlier
  // name kept.
  LoadBytes("lick\n");
  // The first two texts carry a byte-order mark, little-endian and then big-endian. The last two
  // have none and can be told only by the zero in every second byte.
  for (const std::string& bytes :
       {std::string("\xFF\xFEl\0i\0", 6), std::string("\xFE\xFF\0l\0i", 6),
        std::string("l\0i\0c\0k\0", 8), std::string("\0l\0i\0c\0k", 8)}) {
    const std::string path = temp.Write("utf16.txt", bytes);
    try {
      dic.LoadDictionary(path);
      ADD_FAILURE() << "no error";
    } catch (const EFormatError& error) {
      EXPECT_EQ(error.what(), path + " is UTF-16 text; save it as UTF-8 or ASCII");
    }
    EXPECT_TRUE(dic.Entries.empty());
    EXPECT_EQ(dic.FileName, temp.File("input"));
  }
}

// The packed splitter works on 64 bytes at a time and moves short lines with
// fixed-size copies, so line lengths and line ends of every kind are mixed
// here and set against splitting one byte at a time.
TEST_F(LoadTest, PackedFileOfMixedLinesMatchesBytewiseSplitting) {
  // The seed is fixed, so a failing round comes out the same on every run.
  std::mt19937 random(7);
  for (int round = 0; round < 40; ++round) {
    // 0x80 cannot begin a UTF-8 character, so the file is sure to be read as packed.
    std::string bytes = "\x80";
    const int lines = 1 + static_cast<int>(random() % 300);
    for (int i = 0; i < lines; ++i) {
      // About one line in eight may have up to 69 bytes, enough to span a whole 64-byte block; the
      // others have at most 13.
      const std::size_t length = random() % 8 == 0 ? random() % 70 : random() % 14;
      // The bytes run from 0x80 to 0xD9, so none is a CR, an LF or the NUL that would end the
      // text.
      for (std::size_t j = 0; j < length; ++j) bytes += static_cast<char>(0x80 + random() % 90);
      static const char* const ends[] = {"\r\n", "\n", "\r", "\r\n\r\n", "\n\r"};
      bytes += ends[random() % 5];
    }
    // In about half the rounds the last byte is cut off, which leaves the last line with part of
    // its line end or with none.
    if (random() % 2) bytes.resize(bytes.size() - 1);

    Words expected;
    std::string line;
    for (const char c : bytes) {
      if (c == '\r' || c == '\n') {
        if (!line.empty()) expected.push_back(line);
        line.clear();
      } else {
        line += c;
      }
    }
    if (!line.empty()) expected.push_back(line);

    LoadBytes(bytes);
    ASSERT_EQ(EntryList(), expected) << "round " << round;
  }
}

// The plain loader gathers words in one pass over the buffer; here random
// texts are read the plain way, line by line with ScanWord, and the two
// must agree.
TEST_F(LoadTest, PlainTextMatchesScanningLineByLine) {
  std::mt19937 random(11);
  // The length 18 takes in the literal's own closing NUL, and one more is added, so NUL is drawn
  // twice as often as a letter, as are blank, CR and LF.
  const std::string alphabet = std::string("abqzAQZ  '.\r\r\n\n\x1A\xE9", 18) + '\0';
  for (int round = 0; round < 200; ++round) {
    std::string bytes;
    const std::size_t length = random() % 400;
    for (std::size_t i = 0; i < length; ++i) bytes += alphabet[random() % alphabet.size()];
    // Keep it plain text: no byte of 0x80 or above may come first.
    const std::size_t first = bytes.find_first_not_of('\r');
    if (first != std::string::npos && bytes[first] == '\xE9') bytes[first] = ' ';

    // Lines end at LF alone and CRs are dropped, so "cat\rdog" becomes "catdog". Dropping them
    // first also puts a Ctrl-Z that follows a CR at the line start, where it ends the text.
    std::vector<std::string> lines(1);
    for (const char c : bytes) {
      if (c == '\n') {
        lines.emplace_back();
      } else if (c != '\r') {
        lines.back() += c;
      }
    }
    // The set drops repeats and sorts by byte value, which is the order AllWords must give.
    std::set<std::string> expected;
    for (std::string line : lines) {
      if (!line.empty() && line[0] == '\x1A') break;
      // Without a Ctrl-Z, find returns npos and substr keeps the whole line.
      line = line.substr(0, line.find('\x1A'));
      for (char& c : line) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 'a' - 'A');
      }
      // Positions count from 1. ScanWord has to move `position` on, or the loop would not end;
      // both 0 and a value past the line's length stop it. An empty result means no word was found
      // and is skipped.
      std::size_t position = 1;
      while (position > 0 && position <= line.size()) {
        const std::string word = ScanWord(line, position);
        if (!word.empty()) expected.insert(word);
      }
    }

    LoadBytes(bytes);
    ASSERT_EQ(AllWords(), Words(expected.begin(), expected.end())) << "round " << round;
  }
}

TEST_F(LoadTest, CompletedLoadSetsTheFields) {
  dic.Modified = true;  // not Loaded, so no question
  const std::string path = temp.Write("small.txt", "cab abc");
  dic.LoadDictionary(path);
  EXPECT_TRUE(dic.Loaded);
  EXPECT_FALSE(dic.Modified);
  EXPECT_FALSE(dic.IndexStale);
  EXPECT_EQ(dic.FileName, path);
  // LetterIndex gives, for each letter, the first entry at or after it. With "abc" at 0 and "cab"
  // at 1, 'b' has no word of its own and points to "cab", and '{', the character after 'z', holds
  // the entry count, 2.
  EXPECT_EQ(dic.LetterIndex[0], 0);   // 'a'
  EXPECT_EQ(dic.LetterIndex[1], 1);   // 'b'
  EXPECT_EQ(dic.LetterIndex[26], 2);  // '{'
  EXPECT_EQ(backend.CursorChanges,
            (std::vector<TCursorShape>{TCursorShape::HourGlass, TCursorShape::Default}));
}

TEST_F(LoadTest, MissingFileAfterALoadEmptiesTheDictionary) {
  const std::string first = temp.Write("first.txt", "some words");
  dic.LoadDictionary(first);
  const std::string missing = temp.File("missing.dic");
  // A missing file is reported in a message box and not thrown, so the answer must be queued
  // before the load.
  backend.ExpectMessage();
  dic.LoadDictionary(missing);
  ASSERT_EQ(backend.Events.size(), 1u);
  EXPECT_EQ(backend.Events[0].text, "Dictionary file " + missing + " not found");
  EXPECT_EQ(backend.Events[0].caption, ApplicationTitle());
  EXPECT_FALSE(dic.Loaded);
  EXPECT_TRUE(dic.Entries.empty());
  EXPECT_TRUE(AllWords().empty());
  EXPECT_EQ(dic.FileName, first);
}

TEST_F(LoadTest, FolderIsNotAFile) {
  backend.ExpectMessage();
  dic.LoadDictionary(temp.Dir());
  EXPECT_EQ(backend.Events.at(0).text, "Dictionary file " + temp.Dir() + " not found");
  EXPECT_FALSE(dic.Loaded);
}

// Fails every read of one file the way a bad disk does.
class TFailingReads : public TFileSystem {
 protected:
  // Only the read is replaced, so the file still opens and the failure comes afterwards. errno is
  // set because the error text is built from it.
  ssize_t ReadSome(int, void*, std::size_t) const override {
    errno = EIO;
    return -1;
  }
};

// Refuses to open any file, as a locked or unreadable one is refused.
class TRefusedOpens : public TFileSystem {
 public:
  // Throws before any byte is read. The test below catches EInOutError, so EFOpenError must remain
  // a kind of it.
  TFileBytes ReadWholeFileBytes(const std::string& path, std::size_t, std::size_t) const override {
    throw EFOpenError("Cannot open file \"" + path + "\". Permission denied");
  }
};

// A failed read leaves nothing loaded, though the name loaded last is kept.
TEST_F(LoadTest, ReadErrorEmptiesEntriesAndKeepsTheRest) {
  const std::string first = temp.Write("first.txt", "kept words");
  dic.LoadDictionary(first);
  const std::string second = temp.Write("second.txt", "other");

  TFailingReads failingReads;
  TRefusedOpens refusedOpens;
  const TFileSystem* const failures[] = {&failingReads, &refusedOpens};
  for (const TFileSystem* failure : failures) {
    TScopedFileSystem scoped(*failure);
    // The first load and the round before recorded their own cursor changes, which would otherwise
    // be counted here.
    backend.CursorChanges.clear();
    try {
      dic.LoadDictionary(second);
      ADD_FAILURE() << "no error";
    } catch (const EInOutError& error) {
      EXPECT_NE(std::string(error.what()).find(second), std::string::npos) << error.what();
    }
    EXPECT_TRUE(dic.Entries.empty());
    EXPECT_FALSE(dic.Loaded);
    EXPECT_EQ(dic.FileName, first);
    // The cursor must go back to its default shape even when the load ends in an exception.
    EXPECT_EQ(backend.CursorChanges,
              (std::vector<TCursorShape>{TCursorShape::HourGlass, TCursorShape::Default}));
  }
}

TEST_F(LoadTest, ReadErrorNamesTheReason) {
  TFailingReads failing;
  TScopedFileSystem scoped(failing);
  const std::string path = temp.Write("words.txt", "abc");
  try {
    dic.LoadDictionary(path);
    FAIL() << "no error";
  } catch (const EInOutError& error) {
    EXPECT_EQ(std::string(error.what()),
              "Cannot read file \"" + path + "\". " + std::strerror(EIO));
  }
}

// Changes a file just before its first read, as another program that
// rewrites it would.
class TChangedUnderTheRead : public TFileSystem {
 public:
  explicit TChangedUnderTheRead(std::function<void()> change) : change_(std::move(change)) {}

 protected:
  ssize_t ReadSome(int fd, void* buffer, std::size_t size) const override {
    // The flag is set before the change runs, so the change happens once and later reads go
    // straight to the real file. It is mutable because ReadSome is const.
    if (!changed_) {
      changed_ = true;
      change_();
    }
    return TFileSystem::ReadSome(fd, buffer, size);
  }

 private:
  std::function<void()> change_;
  mutable bool changed_ = false;
};

bool SameTime(const timespec& a, const timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// Writes `text` over the start of `path` in place, as an editor that saves
// into the same file does, again until the clock has moved past the times
// the file had, so that the change shows in them. With `timesKept`, the
// modification time is then set back to what it was, as `touch -r` or a
// copy that keeps times would do, leaving only the change time moved.
void RewriteInPlace(const std::string& path, const std::string& text, bool timesKept) {
  struct stat before;
  ASSERT_EQ(::stat(path.c_str(), &before), 0);
  struct stat now = before;
  // Two writes within one tick of the file system's clock get the same change time, so one write
  // may not show.
  while (SameTime(now.st_ctim, before.st_ctim)) {
    // Opened without O_TRUNC, so the file keeps its size and only its first bytes change: "aaab"
    // turns "conjugate" into "aaabugate".
    const int fd = ::open(path.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, text.data(), text.size(), 0), static_cast<ssize_t>(text.size()));
    if (timesKept) {
      // UTIME_OMIT leaves the access time alone. Setting the modification time back moves the
      // change time itself, and futimens has no way to restore that one.
      const timespec times[2] = {{0, UTIME_OMIT}, before.st_mtim};
      ASSERT_EQ(::futimens(fd, times), 0);
    }
    ::close(fd);
    ASSERT_EQ(::stat(path.c_str(), &now), 0);
  }
  // Makes sure the rewrite did what the case claims, since a changed size would let the load fail
  // for another reason.
  ASSERT_EQ(now.st_size, before.st_size);
  ASSERT_EQ(SameTime(now.st_mtim, before.st_mtim), timesKept);
}

// Half words such as "conjug" must not slip in from a file cut short, nor
// a mix of the old text and the new from a file rewritten at the same size;
// the load fails as any failed read does.
TEST_F(LoadTest, FileThatChangesWhileReadFailsTheLoad) {
  const std::string first = temp.Write("first.txt", "kept words");
  dic.LoadDictionary(first);
  const std::string path = temp.File("changing.txt");
  // The text is 22 bytes long, so 10 cuts it after "conjugate " and 100 extends it with zero
  // bytes. In the last case size and modification time both match, and only the change time gives
  // the rewrite away.
  const struct {
    const char* what;
    std::function<void()> change;
  } cases[] = {
      {"shrinks", [&] { EXPECT_EQ(::truncate(path.c_str(), 10), 0); }},
      {"grows", [&] { EXPECT_EQ(::truncate(path.c_str(), 100), 0); }},
      {"rewritten at the same size", [&] { RewriteInPlace(path, "aaab", false); }},
      {"rewritten, its modification time set back", [&] { RewriteInPlace(path, "aaab", true); }},
  };
  for (const auto& c : cases) {
    // Written anew for each case, because the change before it left the file altered.
    temp.Write("changing.txt", "conjugate conjugation\n");
    TChangedUnderTheRead changing(c.change);
    TScopedFileSystem scoped(changing);
    try {
      dic.LoadDictionary(path);
      ADD_FAILURE() << "no error: " << c.what;
    } catch (const EInOutError& error) {
      EXPECT_EQ(std::string(error.what()),
                "Cannot read file \"" + path + "\". It changed while it was read")
          << c.what;
    }
    EXPECT_TRUE(dic.Entries.empty()) << c.what;
    EXPECT_FALSE(dic.Loaded) << c.what;
    EXPECT_EQ(dic.FileName, first) << c.what;
  }
}

TEST_F(LoadTest, EmptyNameAsksWithTheOpenDialog) {
  const std::string path = temp.Write("chosen.dic",
                                      "\x80"
                                      "abc\r\n");
  backend.ExpectOpenDialog(path);
  dic.LoadDictionary("");
  ASSERT_EQ(backend.Events.size(), 1u);
  const auto& dialog = backend.Events[0];
  EXPECT_EQ(dialog.caption, "Select a dictionary");
  EXPECT_EQ(dialog.defaultExt, "*.dic");
  EXPECT_EQ(dialog.filter,
            "Dictionaries (*.dic)|*.dic|Text files (*.txt)|*.txt|Any file (*.*)|*.*");
  // The fixture cleared DicForm before the test, so the form seen here was made during the load.
  EXPECT_EQ(DicForm->Caption, "DicForm");
  EXPECT_EQ(dic.FileName, path);
  EXPECT_EQ(AllWords(), Words{"abc"});
}

TEST_F(LoadTest, CancelledDialogWithoutEarlierChoiceReportsAnEmptyName) {
  backend.ExpectOpenDialog(std::nullopt);
  backend.ExpectMessage();
  dic.LoadDictionary("");
  // The two blanks are right: the empty name stands between them. A cancelled dialog does not stop
  // the load, which goes on with the empty name and finds no file.
  EXPECT_EQ(backend.Events.at(1).text, "Dictionary file  not found");
  EXPECT_FALSE(dic.Loaded);
}

TEST_F(LoadTest, CancelledDialogLoadsTheEarlierChoiceAgain) {
  const std::string path = temp.Write("chosen.txt", "first");
  backend.ExpectOpenDialog(path);
  dic.LoadDictionary("");
  // New text under the same name shows that the file is read again, and that the words are not
  // just left over from the first load.
  temp.Write("chosen.txt", "second");
  backend.ExpectOpenDialog(std::nullopt);
  dic.LoadDictionary("");
  EXPECT_EQ(backend.Events.at(1).fileName, path);
  EXPECT_EQ(AllWords(), Words{"second"});
  EXPECT_TRUE(dic.Loaded);
}

// The offer to save before a modified dictionary is replaced.
class SaveQuestionTest : public DictionaryFileTest {
 protected:
  void SetUp() override {
    current = temp.Write("current.dic",
                         "\x80"
                         "old\r\n");
    dic.LoadDictionary(current);
    // Set after the load, because a load clears it. The question needs both Loaded and Modified.
    dic.Modified = true;
    next = temp.Write("next.txt", "new");
  }
  std::string current;
  std::string next;
};

TEST_F(SaveQuestionTest, CancelLeavesEverything) {
  backend.ExpectConfirm(TMsgAnswer::Cancel);
  dic.LoadDictionary(next);
  EXPECT_EQ(backend.Events.at(0).text, "Save " + current + "?");
  // Cancel must be on offer here, as it is the one answer that keeps both the dictionary and its
  // unsaved changes.
  EXPECT_TRUE(backend.Events.at(0).withCancel);
  EXPECT_EQ(AllWords(), Words{"old"});
  EXPECT_TRUE(dic.Modified);
  EXPECT_EQ(dic.FileName, current);
}

TEST_F(SaveQuestionTest, NoLoadsWithoutSaving) {
  backend.ExpectConfirm(TMsgAnswer::No);
  dic.LoadDictionary(next);
  EXPECT_EQ(AllWords(), Words{"new"});
  EXPECT_FALSE(dic.Modified);
  EXPECT_EQ(ReadAll(current),
            "\x80"
            "old\r\n");
}

TEST_F(SaveQuestionTest, YesThenDecliningTheOverwriteLeavesTheFileAndLoads) {
  ASSERT_TRUE(std::filesystem::exists(current));
  std::filesystem::resize_file(current, 4);  // drops the CR LF, so a save would show
  backend.ExpectConfirm(TMsgAnswer::Yes);
  // The answers are used in order: Yes to saving, then No to overwriting. Declining the second
  // question does not stop the load, so the unsaved changes are given up.
  backend.ExpectConfirm(TMsgAnswer::No);
  dic.LoadDictionary(next);
  EXPECT_EQ(backend.Events.at(1).text, "Overwrite " + current + "?");
  EXPECT_FALSE(backend.Events.at(1).withCancel);
  EXPECT_EQ(ReadAll(current),
            "\x80"
            "old");
  EXPECT_EQ(AllWords(), Words{"new"});
  EXPECT_EQ(dic.FileName, next);
}

TEST_F(SaveQuestionTest, YesTwiceSavesThenLoads) {
  std::filesystem::resize_file(current, 4);
  backend.ExpectConfirm(TMsgAnswer::Yes);
  backend.ExpectConfirm(TMsgAnswer::Yes);
  dic.LoadDictionary(next);
  // The file was cut to the four bytes 0x80 and "old", so the CR LF at its end proves that the
  // entries were written out again before the new file replaced them.
  EXPECT_EQ(ReadAll(current),
            "\x80"
            "old\r\n");
  EXPECT_EQ(AllWords(), Words{"new"});
}

TEST_F(SaveQuestionTest, UnmodifiedDictionaryIsReplacedWithoutAsking) {
  dic.Modified = false;
  dic.LoadDictionary(next);
  EXPECT_TRUE(backend.Events.empty());
  EXPECT_EQ(AllWords(), Words{"new"});
}

}  // namespace
}  // namespace quorvel::testing
