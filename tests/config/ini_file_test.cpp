/*
 * Checks how INI text is read and rewritten, on tables of small files, on random texts and on a
 * file system made to fail. A typical test puts bytes into a scratch folder, opens a TIniFile on
 * the path, reads or sets a value and compares the whole file afterwards. Two promises run through
 * the cases: a read that finds nothing gives the caller's default, and a write either keeps the
 * other lines or raises EIniFileException and leaves the file as it was. The random test works on
 * strings alone, through IniCanWrite and WithIniValue.
 */
#include "platform/ini_file.h"

#include <cerrno>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/errors.h"
#include "platform/files.h"
#include "tests/support/ini_check.h"
#include "tests/support/test_backend.h"

namespace quorvel {
namespace {

using testing::ReadAll;
using testing::TTempDir;

// A file system whose reads or writes fail the way a bad or full disk does.
class TFailingFileSystem : public TFileSystem {
 public:
  // With both flags false the class behaves like its base; each flag turns one of the two calls
  // below into a failure, with -1 returned and the reason in errno.
  bool failReads = false;
  bool failWrites = false;

 protected:
  ssize_t ReadSome(int fd, void* buffer, std::size_t size) const override {
    if (!failReads) return TFileSystem::ReadSome(fd, buffer, size);
    errno = EIO;
    return -1;
  }
  ssize_t WriteSome(int fd, const void* data, std::size_t size) const override {
    if (!failWrites) return TFileSystem::WriteSome(fd, data, size);
    errno = ENOSPC;
    return -1;
  }
};

// Expects setting [Files] "Large Dictionary" to `value` to raise the
// INI writer's error, which names the file.
void ExpectUnableToWrite(TIniFile& ini, const std::string& value = "/new") {
  try {
    ini.WriteString("Files", "Large Dictionary", value);
    // Reached only if WriteString returns normally. An exception of another type is not caught
    // here and fails the test by itself.
    ADD_FAILURE() << "no error";
  } catch (const EIniFileException& error) {
    EXPECT_STREQ(error.what(), ("Unable to write to " + ini.FileName()).c_str());
  }
}

struct TReadCase {
  const char* name;
  std::string contents;
  const char* section;
  const char* key;
  std::string expected;  // "<default>" when the default must come back
};

TEST(IniFile, ReadsByTheFilesRules) {
  // Longer than a read gives back: of these 3000 bytes, the first 2047 return.
  const std::string longValue(3000, 'x');
  // Several rows pin down how a search goes on. A second [Files] is searched when the first lacks
  // the key, while of two equal keys the first wins. A '[' line without ']' opens no section, so
  // Key=old still belongs to [Files]. A lone CR ends a line. The NUL row passes a length of 17,
  // because the literal would otherwise be cut at the NUL: 12 bytes through the second line end,
  // then the 5 of Key=1 with no line end after them.
  const TReadCase cases[] = {
      {"plain", "[Files]\nKey=value\n", "Files", "Key", "value"},
      {"names ignore case", "[fILES]\nlarge DICTIONARY=v\n", "Files", "Large Dictionary", "v"},
      {"blanks trimmed", "  [ Files ]  \n  Key  =  a b  \n", "Files", "Key", "a b"},
      {"empty value is empty", "[Files]\nKey=\n", "Files", "Key", ""},
      {"missing key", "[Files]\nOther=1\n", "Files", "Key", "<default>"},
      {"missing section", "[Other]\nKey=1\n", "Files", "Key", "<default>"},
      {"key of another section", "[Other]\nKey=1\n[Files]\n", "Files", "Key", "<default>"},
      {"key before any section", "Key=1\n[Files]\n", "Files", "Key", "<default>"},
      {"key without equals", "[Files]\nKey\n", "Files", "Key", "<default>"},
      {"comment is no key", "[Files]\n;Key=1\n#Key=2\n", "Files", "Key", "<default>"},
      {"first of repeated keys", "[Files]\nKey=1\nKey=2\n", "Files", "Key", "1"},
      {"repeated section", "[Files]\nA=1\n[Other]\n[Files]\nKey=2\n", "Files", "Key", "2"},
      {"equals inside value", "[Files]\nKey=a=b\n", "Files", "Key", "a=b"},
      {"CR LF and CR alone", "[Files]\r\nA=1\rKey=2\r\n", "Files", "Key", "2"},
      {"signature at start", "\xEF\xBB\xBF[Files]\nKey=1\n", "Files", "Key", "1"},
      {"value cut", "[Files]\nKey=" + longValue + "\n", "Files", "Key", longValue.substr(0, 2047)},
      {"'[' without ']' counts for nothing", "[Files]\n[Other\nKey=old\n", "Files", "Key", "old"},
      {"text after ']' ignored", "[Files] ; mine\nKey=1\n", "Files", "Key", "1"},
      {"tabs trimmed", "[Files]\n\tKey\t=\tv\t\n", "Files", "Key", "v"},
      {"NUL is an ordinary byte", std::string("[Files]\nA=\0\nKey=1\n", 17), "Files", "Key", "1"},
      {"section before the first header", "Key=0\n[Files]\nKey=1\n", "", "Key", "0"},
  };
  for (const TReadCase& c : cases) {
    TTempDir temp;
    const std::string path = temp.Write("Dic.ini", c.contents);
    const TIniFile ini(path);
    EXPECT_EQ(ini.ReadString(c.section, c.key, "<default>"), c.expected) << c.name;
  }
}

TEST(IniFile, MissingFileReadsDefaultsAndIsNotCreated) {
  TTempDir temp;
  const std::string path = temp.File("Dic.ini");
  {
    // The object is gone before the check below, so a file created by its destructor would be
    // noticed as well.
    const TIniFile ini(path);
    EXPECT_EQ(ini.ReadString("Files", "Key", "fallback"), "fallback");
  }
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(IniFile, FolderInPlaceOfFileReadsDefaultsAndRefusesWrite) {
  TTempDir temp;
  const std::string path = temp.File("Dic.ini");
  std::filesystem::create_directory(path);
  TIniFile ini(path);
  EXPECT_EQ(ini.ReadString("Files", "Key", "fallback"), "fallback");
  ExpectUnableToWrite(ini);
}

struct TWriteCase {
  const char* name;
  std::string before;
  std::string after;
};

// Every case sets [Files] "Large Dictionary" to "/d/Full.Dic".
TEST(IniFile, WriteChangesOnlyTheKeysLine) {
  // A new key goes right after the last key of the section, ahead of blank lines and comments, or
  // straight below the header when the section has no key. A key already present in a later
  // [Files] is replaced there and not added to the first. A key added behind a last line without a
  // line end gives that line one and goes without itself. A new section follows a blank line,
  // except in a file that is empty or holds the signature alone.
  const TWriteCase cases[] = {
      {"new file", "", "[Files]\nLarge Dictionary=/d/Full.Dic\n"},
      {"value replaced, spelling and spacing kept",
       "; mine\r\n[files]\r\nlarge dictionary = /old\r\n; after\r\n",
       "; mine\r\n[files]\r\nlarge dictionary = /d/Full.Dic\r\n; after\r\n"},
      {"empty value filled", "[Files]\nLarge Dictionary=\n",
       "[Files]\nLarge Dictionary=/d/Full.Dic\n"},
      {"key added after the section's last key",
       "[Files]\nSmall Dictionary=/s\n\n; other\n[Other]\nX=1\n",
       "[Files]\nSmall Dictionary=/s\nLarge Dictionary=/d/Full.Dic\n\n; other\n[Other]\nX=1\n"},
      {"key added to an empty section", "[Files]\n[Other]\n",
       "[Files]\nLarge Dictionary=/d/Full.Dic\n[Other]\n"},
      {"key added after a last line without line end", "[Files]\nA=1",
       "[Files]\nA=1\nLarge Dictionary=/d/Full.Dic"},
      {"section added, CR LF kept", "[Other]\r\nX=1",
       "[Other]\r\nX=1\r\n\r\n[Files]\r\nLarge Dictionary=/d/Full.Dic\r\n"},
      {"first of repeated keys", "[Files]\nLarge Dictionary=1\nLarge Dictionary=2\n",
       "[Files]\nLarge Dictionary=/d/Full.Dic\nLarge Dictionary=2\n"},
      {"key in a repeated section", "[Files]\nA=1\n[Files]\nLarge Dictionary=2\n",
       "[Files]\nA=1\n[Files]\nLarge Dictionary=/d/Full.Dic\n"},
      {"commented key left alone", "[Files]\nA=1\n;Large Dictionary=1\n",
       "[Files]\nA=1\nLarge Dictionary=/d/Full.Dic\n;Large Dictionary=1\n"},
      {"lines that mean nothing kept", "junk\n[Files\n=x\n[Files]\nno equals\n",
       "junk\n[Files\n=x\n[Files]\nLarge Dictionary=/d/Full.Dic\nno equals\n"},
      {"signature alone", "\xEF\xBB\xBF", "\xEF\xBB\xBF[Files]\nLarge Dictionary=/d/Full.Dic\n"},
      {"signature kept", "\xEF\xBB\xBFX=1\n",
       "\xEF\xBB\xBFX=1\n\n[Files]\nLarge Dictionary=/d/Full.Dic\n"},
      // Read and write once disagreed here: the write edited the key while
      // the read took "[Other" for a section and returned the default.
      {"'[' without ']' counts for nothing", "[Files]\n[Other\nLarge Dictionary=old\n",
       "[Files]\n[Other\nLarge Dictionary=/d/Full.Dic\n"},
      {"trailing blanks of the old value replaced", "[Files]\nLarge Dictionary=\told \t\r\n",
       "[Files]\nLarge Dictionary=\t/d/Full.Dic\r\n"},
      {"after a lone CR the blank line ends in CR LF", "[Other]\r",
       "[Other]\r\r\n[Files]\nLarge Dictionary=/d/Full.Dic\n"},
  };
  for (const TWriteCase& c : cases) {
    TTempDir temp;
    // An empty before means that no file exists at all, since File() just gives a path.
    const std::string path =
        c.before.empty() ? temp.File("Dic.ini") : temp.Write("Dic.ini", c.before);
    TIniFile ini(path);
    ini.WriteString("Files", "Large Dictionary", "/d/Full.Dic");
    EXPECT_EQ(ReadAll(path), c.after) << c.name;
    // What was written reads back, in this object and from the file.
    EXPECT_EQ(ini.ReadString("Files", "Large Dictionary", ""), "/d/Full.Dic") << c.name;
    EXPECT_EQ(TIniFile(path).ReadString("Files", "Large Dictionary", ""), "/d/Full.Dic") << c.name;
  }
}

TEST(IniFile, SecondWriteBuildsOnTheFirst) {
  TTempDir temp;
  const std::string path = temp.File("Dic.ini");
  TIniFile ini(path);
  ini.WriteString("Files", "Large Dictionary", "/a");
  ini.WriteString("Files", "Small Dictionary", "/b");
  // Replaces the line in place, so Large Dictionary stays first although it is written last. Each
  // write has to start from the result of the one before, or earlier keys would be lost.
  ini.WriteString("Files", "Large Dictionary", "/c");
  EXPECT_EQ(ReadAll(path), "[Files]\nLarge Dictionary=/c\nSmall Dictionary=/b\n");
}

TEST(IniFile, FailedWriteRaisesAndLeavesTheFileWhole) {
  TTempDir temp;
  const std::string before = "[Files]\nLarge Dictionary=/old\n";
  const std::string path = temp.Write("Dic.ini", before);
  TFailingFileSystem failing;
  failing.failWrites = true;
  // Set after the starting file is written, and declared after failing so that it ends before the
  // object it refers to.
  TScopedFileSystem scoped(failing);
  TIniFile ini(path);
  ExpectUnableToWrite(ini);
  EXPECT_EQ(ReadAll(path), before);
  EXPECT_EQ(ini.ReadString("Files", "Large Dictionary", ""), "/old");
  // No temporary file is left behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp.Path()), {}), 1);
}

TEST(IniFile, UnreadableFileReadsDefaultsAndIsNeverOverwritten) {
  TTempDir temp;
  const std::string before = "[Files]\nLarge Dictionary=/old\n[Other]\nX=1\n";
  const std::string path = temp.Write("Dic.ini", before);
  TFailingFileSystem failing;
  failing.failReads = true;
  TScopedFileSystem scoped(failing);
  TIniFile ini(path);
  EXPECT_EQ(ini.ReadString("Files", "Large Dictionary", "fallback"), "fallback");
  // Writes would succeed here; the refusal comes from the failed read, since a file built without
  // the old text would lose [Other] and its key.
  ExpectUnableToWrite(ini);
  EXPECT_EQ(ReadAll(path), before);
}

// Values that would not read back as written are refused, and the file is
// left as it was.
TEST(IniFile, ValueThatCannotReadBackIsRefused) {
  const std::string before = "[Files]\nLarge Dictionary=/old\n";
  // A line break would end the value early, and blanks at either end would be trimmed away on
  // reading. The 2048 bytes are one more than a read returns. The length 4 keeps the NUL and the b
  // behind it.
  const std::string refused[] = {
      "/a\n[Evil]", "/a\r", std::string("/a\0b", 4), " /a", "/a ", "/a\t", std::string(2048, 'v'),
  };
  for (const std::string& value : refused) {
    SCOPED_TRACE(::testing::PrintToString(value));
    TTempDir temp;
    const std::string path = temp.Write("Dic.ini", before);
    TIniFile ini(path);
    ExpectUnableToWrite(ini, value);
    EXPECT_EQ(ReadAll(path), before);
    EXPECT_EQ(ini.ReadString("Files", "Large Dictionary", ""), "/old");
  }
  // With no file there to begin with, a refused value must not create one either.
  TTempDir temp;
  TIniFile ini(temp.File("Dic.ini"));
  EXPECT_THROW(ini.WriteString("Files", "Large Dictionary", "/a\n"), EIniFileException);
  EXPECT_FALSE(std::filesystem::exists(temp.File("Dic.ini")));
}

// Mode 0444 marks a file read-only for everyone, root included, although
// the system would let root replace it.
TEST(IniFile, ReadOnlyFileIsNeverRewritten) {
  TTempDir temp;
  const std::string before = "[Files]\nLarge Dictionary=/old\n";
  const std::string path = temp.Write("Dic.ini", before);
  std::filesystem::permissions(path, std::filesystem::perms(0444));
  TIniFile ini(path);
  // Replacing a file through a temporary one needs write permission on the folder, not on the
  // file, so the file's mode has to be looked at separately.
  ExpectUnableToWrite(ini);
  EXPECT_EQ(ReadAll(path), before);
  EXPECT_EQ(std::filesystem::status(path).permissions(), std::filesystem::perms(0444));
}

TEST(IniFile, MayWriteByTheSystemAndTheMode) {
  TTempDir temp;
  const std::string file = temp.Write("file", "");
  const std::string folder = temp.File("folder");
  std::filesystem::create_directory(folder);
  struct {
    std::string path;
    unsigned mode;  // 0: as made
    bool expected;
  } const cases[] = {
      {file, 0644, true},   {file, 0200, true},    {file, 0444, false},           {file, 0, false},
      {folder, 0755, true}, {folder, 0555, false}, {temp.File("none"), 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path + " " + std::to_string(c.mode));
    // The mode is set on any path that exists, 0 included, which takes all permission bits away.
    // The path "none" is skipped, since permissions() throws for a missing file.
    if (std::filesystem::exists(c.path)) {
      std::filesystem::permissions(c.path, std::filesystem::perms(c.mode));
    }
    EXPECT_EQ(MayWrite(c.path), c.expected);
  }
  // The rows leave the folder at 0555; it gets its write bit back for the clean-up of temp.
  std::filesystem::permissions(folder, std::filesystem::perms(0755));
}

// Random INI texts made of lines that the rules treat differently, and
// random values: every write must keep the promise that IniWriteProblem
// checks.
TEST(IniFile, EveryWriteReadsBackAndKeepsEveryOtherLine) {
  // Many pieces are near misses of one another: headers with blanks or without ']', keys in other
  // case or spacing, comments that hold a key. The last needs its length, 3, to keep the NUL.
  const std::vector<std::string> lineTexts{"[Files]",
                                           "[files ]",
                                           " [ FILES ] after",
                                           "[Other]",
                                           "[Other",
                                           "[]",
                                           "[A b]",
                                           "\t[Files]",
                                           "Large Dictionary=old",
                                           "large dictionary =  spaced  ",
                                           "LARGE DICTIONARY\t=\tx",
                                           "Small Dictionary=s",
                                           "k=1",
                                           "K =",
                                           "=x",
                                           "a=b=c",
                                           "a = b",
                                           "no equals",
                                           "Large Dictionary",
                                           "; Large Dictionary=c",
                                           "# k=2",
                                           "  ;x",
                                           "",
                                           "   ",
                                           "\x80\xff",
                                           std::string("k=\0", 3)};
  // The empty end joins a piece to the next one, so "k=1" followed by "[Other]" becomes the single
  // line k=1[Other].
  const std::vector<std::string> lineEnds{"\n", "\r\n", "\r", ""};
  // Values that look like a comment, a header or a pair are allowed, as is one of 2047 bytes, the
  // longest that reads back whole.
  const std::vector<std::string> values{"",
                                        "/d/Full.Dic",
                                        "a b",
                                        "x=y",
                                        ";c",
                                        "[s]",
                                        "\xff",
                                        "C:\\Words\\big dic.txt",
                                        std::string(2047, 'v')};
  // A fixed seed gives the same rounds again on the next run, so a failure can be repeated.
  std::mt19937 random(20261222);
  const auto pick = [&random](const auto& list) -> const auto& {
    return list[std::uniform_int_distribution<std::size_t>(0, list.size() - 1)(random)];
  };
  for (int round = 0; round < 20000; ++round) {
    std::string text = random() % 8 == 0 ? "\xEF\xBB\xBF" : "";
    // Gives 0 to 8 pieces; 0 tests a text that is empty or holds the signature alone.
    const int lines = static_cast<int>(random() % 9);
    for (int i = 0; i < lines; ++i) text += pick(lineTexts) + pick(lineEnds);
    const std::string& section = pick(testing::kIniSections);
    const std::string& key = pick(testing::kIniKeys);
    const std::string& value = pick(values);
    if (!IniCanWrite(section, key, value)) {
      // The one key that may be refused: a line is split at its first equals sign, so a=b would
      // read back as key a. Adding a section or value that cannot be written would stop the test
      // here.
      ASSERT_EQ(key, "a=b");
      continue;
    }
    const std::string written = WithIniValue(text, section, key, value);
    ASSERT_EQ(testing::IniWriteProblem(text, written, section, key, value), "")
        << ::testing::PrintToString(text) << " [" << section << "] " << key << "=" << value
        << " gave " << ::testing::PrintToString(written);
  }
}

// A name at the folder's limit still leaves room for the temporary file's
// name, which is cut short, so the file is replaced as any other.
TEST(IniFile, NameAtTheFoldersLimitIsReplacedThroughATemporaryFile) {
  TTempDir temp;
  // 250 letters and .ini make 254 bytes, one short of the 255 that common Linux file systems
  // allow, so a longer suffix on the whole name would not fit.
  const std::string path = temp.Write(std::string(250, 'n') + ".ini", "; keep\n[Files]\nA=1\n");
  TIniFile ini(path);
  ini.WriteString("Files", "A", "2");
  EXPECT_EQ(ReadAll(path), "; keep\n[Files]\nA=2\n");
  // The {} is the end iterator, so this counts the folder's entries: the file itself and no
  // temporary one.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp.Path()), {}), 1);
}

// Another window or an editor that changed the file after it was read (while
// the open-file dialog was shown, say) keeps its change.
TEST(IniFile, WriteReadsTheFileAgainAndKeepsWhatOthersWrote) {
  TTempDir temp;
  const std::string path = temp.Write("Dic.ini", "[Files]\nLarge Dictionary=/old\n");
  TIniFile ini(path);
  temp.Write("Dic.ini", "; edited\n[Files]\nLarge Dictionary=/old\nSmall Dictionary=/theirs\n");
  ini.WriteString("Files", "Large Dictionary", "/mine");
  EXPECT_EQ(ReadAll(path), "; edited\n[Files]\nLarge Dictionary=/mine\nSmall Dictionary=/theirs\n");
  // The write also took the newer text into the object, which now knows a key it had not read at
  // the start.
  EXPECT_EQ(ini.ReadString("Files", "Small Dictionary", ""), "/theirs");
}

// The empty file that carries the lock while a new Dic.ini is written goes
// again when the write fails.
TEST(IniFile, FailedFirstWriteLeavesNoFile) {
  TTempDir temp;
  TFailingFileSystem failing;
  failing.failWrites = true;
  TScopedFileSystem scoped(failing);
  TIniFile ini(temp.File("Dic.ini"));
  ExpectUnableToWrite(ini);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp.Path()), {}), 0);
}

}  // namespace
}  // namespace quorvel
