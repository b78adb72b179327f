#include <cerrno>
#include <cstring>

#include <gtest/gtest.h>

#include "platform/errors.h"
#include "platform/files.h"
#include "tests/support/test_backend.h"

namespace quorvel::testing {
namespace {

TEST(FileSystem, ReadWholeFileLeavesTheSpareRoom) {
  TTempDir temp;
  const std::string contents(100000, 'x');
  const std::string path = temp.Write("big", contents);
  const TFileBytes read = FileSystem().ReadWholeFileBytes(path, 80);
  EXPECT_EQ(std::string(read.data(), read.size()), contents);
  EXPECT_GE(read.capacity(), contents.size() + 80);
  EXPECT_EQ(FileSystem().ReadWholeFile(temp.Write("empty", "")), "");
}

TEST(FileSystem, ReadWholeFileNamesWhatCannotBeOpened) {
  TTempDir temp;
  const struct {
    std::string path;
    int reason;
  } cases[] = {
      {temp.File("missing"), ENOENT},
      {temp.Dir(), EISDIR},
  };
  for (const auto& c : cases) {
    try {
      FileSystem().ReadWholeFile(c.path);
      ADD_FAILURE() << "no error for " << c.path;
    } catch (const EFOpenError& error) {
      EXPECT_EQ(std::string(error.what()),
                "Cannot open file \"" + c.path + "\". " + std::strerror(c.reason));
    }
  }
}

TEST(FileSystem, FileExistsCountsFilesOnly) {
  TTempDir temp;
  EXPECT_TRUE(FileExists(temp.Write("file", "x")));
  EXPECT_FALSE(FileExists(temp.Dir()));
  EXPECT_FALSE(FileExists(temp.File("missing")));
  EXPECT_FALSE(FileExists(""));
  EXPECT_TRUE(FileExists("/dev/null"));
}

}  // namespace
}  // namespace quorvel::testing
