/*
 * Checks how whole files are read and which paths count as existing, using real files, pipes,
 * devices and a pseudo-terminal. Most read tests go through ReadOrError, which turns the outcome
 * into one string, so that success and refusal fit in the same table. Reads that could block run
 * under a TDeadline, and TCountedReads replaces the file system where a test must know whether any
 * read took place.
 */
#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <thread>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/errors.h"
#include "platform/files.h"
#include "tests/files/deadline.h"
#include "tests/support/test_backend.h"

namespace quorvel::testing {
namespace {

using namespace std::chrono_literals;

// What a whole-file read of `path` gives: "bytes: " and its bytes, or the
// error's text.
std::string ReadOrError(const std::string& path, std::size_t limit = kLargestWholeFile) {
  // The "bytes: " prefix keeps an empty read apart from an error and keeps file contents from
  // passing for an error's text.
  try {
    const TFileBytes bytes = FileSystem().ReadWholeFileBytes(path, 0, limit);
    return "bytes: " + std::string(bytes.data(), bytes.size());
  } catch (const EInOutError& error) {
    return error.what();
  }
}

// Gives an unnamed pipe a path that can be opened. The reader gets a descriptor of its own through
// it, so the tests still close theirs.
std::string FdPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

TEST(FileSystem, ReadWholeFileLeavesTheSpareRoom) {
  TTempDir temp;
  const std::string contents(100000, 'x');
  const std::string path = temp.Write("big", contents);
  // The 80 bytes are room behind the contents: they show in the capacity and not in the size.
  const TFileBytes read = FileSystem().ReadWholeFileBytes(path, 80);
  EXPECT_EQ(std::string(read.data(), read.size()), contents);
  EXPECT_GE(read.capacity(), contents.size() + 80);
  EXPECT_EQ(FileSystem().ReadWholeFile(temp.Write("empty", "")), "");
}

TEST(FileSystem, ReadWholeFileNamesWhatCannotBeOpened) {
  TTempDir temp;
  // Linux lets a directory be opened for reading, so a successful open alone does not settle the
  // second case; it must still be reported as one that cannot be opened.
  const struct {
    std::string path;
    int reason;
  } cases[] = {
      {temp.File("missing"), ENOENT},
      {temp.Dir(), EISDIR},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReadOrError(c.path),
              "Cannot open file \"" + c.path + "\". " + std::strerror(c.reason));
  }
}

// A pipe or a device is read to its end when it has data or, for a pipe, a
// writer; one that would make the reader wait for ever is refused at once.
TEST(FileSystem, PipeOrDeviceIsReadWhenItHasDataOrAWriter) {
  const TDeadline deadline(30);
  TTempDir temp;
  const std::string fifo = temp.File("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // This is the controlling side; what is written to it arrives at the other side as if typed.
  // grantpt and unlockpt have to come before that other side is opened, and O_NOCTTY keeps it from
  // becoming the test program's own terminal.
  const int terminal = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(terminal, 0);
  ASSERT_EQ(::grantpt(terminal), 0);
  ASSERT_EQ(::unlockpt(terminal), 0);
  const std::string typedInto = ::ptsname(terminal);
  // A pipe whose other end stays open until `delay` has passed.
  const auto closeLater = [](int fd, auto delay) {
    // The thread takes copies because the parameters are gone once closeLater returns. A jthread
    // joins when destroyed, so the descriptor is closed before the case that started it ends.
    return std::jthread([fd, delay] {
      std::this_thread::sleep_for(delay);
      ::close(fd);
    });
  };

  // The bodies run one after another in the loop below, and the order counts: both terminal cases
  // share one terminal, so the one with nothing typed must come before the one that types.
  const struct {
    const char* what;
    std::function<std::string()> read;
    std::string expected;
  } cases[] = {
      {"named pipe that nothing writes to", [&] { return ReadOrError(fifo); },
       "Cannot open file \"" + fifo + "\". No process is writing to it"},
      {"named pipe whose writer keeps it open a while",
       [&] {
         // Opening a pipe for writing alone without blocking fails while nobody reads it; on
         // Linux, opening it for both directions succeeds.
         const int writer = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK);
         EXPECT_EQ(::write(writer, "lick", 4), 4);
         // The reader gets "lick" at once but meets the end of the pipe only when this thread
         // closes the writer, so it has to wait instead of returning early.
         const std::jthread closer = closeLater(writer, 100ms);
         return ReadOrError(fifo);
       },
       "bytes: lick"},
      {"unnamed pipe holding data",
       [] {
         int ends[2];
         EXPECT_EQ(::pipe(ends), 0);
         EXPECT_EQ(::write(ends[1], "lock", 4), 4);
         ::close(ends[1]);
         const std::string read = ReadOrError(FdPath(ends[0]));
         ::close(ends[0]);
         return read;
       },
       "bytes: lock"},
      {"unnamed pipe whose writer is slow",
       [] {
         int ends[2];
         EXPECT_EQ(::pipe(ends), 0);
         // The pipe is still empty when reading starts, but its write end is open, so the reader
         // must wait for data and not refuse it.
         const std::jthread writer([&ends] {
           std::this_thread::sleep_for(100ms);
           EXPECT_EQ(::write(ends[1], "late", 4), 4);
           ::close(ends[1]);
         });
         const std::string read = ReadOrError(FdPath(ends[0]));
         ::close(ends[0]);
         return read;
       },
       "bytes: late"},
      {"unnamed pipe that ended empty",
       [] {
         int ends[2];
         EXPECT_EQ(::pipe(ends), 0);
         ::close(ends[1]);
         // No writer is left here either, yet the result is an empty read, unlike the named pipe
         // that nothing writes to.
         const std::string read = ReadOrError(FdPath(ends[0]));
         ::close(ends[0]);
         return read;
       },
       "bytes: "},
      {"/dev/null", [] { return ReadOrError("/dev/null"); }, "bytes: "},
      {"a device that never ends stops at the limit",
       [] { return ReadOrError("/dev/zero", 1 << 20); },
       "Cannot read file \"/dev/zero\". File too large"},
      {"a terminal with nothing typed", [&] { return ReadOrError(typedInto); },
       "Cannot open file \"" + typedInto + "\". It has nothing to read at once"},
      {"a terminal with a line and an end typed",
       [&] {
         // Ten bytes of text and one end-of-file character, which the terminal consumes: it ends
         // the input after the line and does not appear in the bytes read.
         EXPECT_EQ(::write(terminal, "lick lock\n\x04", 11), 11);
         std::this_thread::sleep_for(50ms);  // for the line to reach the reading side
         return ReadOrError(typedInto);
       },
       "bytes: lick lock\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.read(), c.expected) << c.what;
  ::close(terminal);
}

// Counts the reads, so a test can tell that a file was refused before any.
class TCountedReads : public TFileSystem {
 public:
  // Mutable because ReadSome is const and still has to count.
  mutable int reads = 0;

 protected:
  ssize_t ReadSome(int fd, void* buffer, std::size_t size) const override {
    ++reads;
    return TFileSystem::ReadSome(fd, buffer, size);
  }
};

TEST(FileSystem, RegularFileIsMeasuredBeforeItIsRead) {
  TTempDir temp;
  const std::string tooLarge = "\". " + std::string(std::strerror(EFBIG));
  const struct {
    const char* what;
    off_t size;
    std::size_t limit;
    bool refused;
  } cases[] = {
      {"3 GiB, almost all of it a hole", off_t(3) << 30, kLargestWholeFile, true},
      {"one byte past a limit", 1001, 1000, true},
      {"at a limit", 1000, 1000, false},
  };
  for (const auto& c : cases) {
    const std::string path = temp.File("sized");
    // Truncate stretches the empty file without writing data, so even 3 GiB takes up next to no
    // disk space.
    ASSERT_EQ(::truncate(temp.Write("sized", "").c_str(), c.size), 0);
    // Declared before `scoped` so that it outlives the object that refers to it.
    TCountedReads counted;
    const TScopedFileSystem scoped(counted);
    const std::string read = ReadOrError(path, c.limit);
    if (c.refused) {
      EXPECT_EQ(read, "Cannot read file \"" + path + tooLarge) << c.what;
      // No reads at all means the size alone led to the refusal. The limit itself is allowed: 1000
      // bytes pass a limit of 1000 and 1001 do not.
      EXPECT_EQ(counted.reads, 0) << c.what;
    } else {
      EXPECT_EQ(read, "bytes: " + std::string(static_cast<std::size_t>(c.size), '\0')) << c.what;
    }
  }
}

// A device such as /dev/null counts as a file here; a directory and the empty path do not.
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
