// Whole-file reading and safe replacement of files, behind an interface that
// tests can swap to inject failures.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include <sys/types.h>

#include "platform/memory.h"

namespace quorvel {

// A whole file's bytes, in memory that a large file fills without a fault
// per page.
using TFileBytes = THugePageVector<char>;

// The most that a whole-file read takes unless its caller sets less: 2 GiB
// less one byte.
inline constexpr std::size_t kLargestWholeFile = (std::size_t(1) << 31) - 1;

class TFileSystem {
 public:
  virtual ~TFileSystem() = default;

  // Whether `path` names an existing file; a folder does not count. Only
  // looks at the name, never opens it, so a pipe counts and nothing blocks.
  virtual bool FileExists(const std::string& path) const;

  // The whole contents of `path`, at most `limit` bytes (and never more
  // than kLargestWholeFile, the stop for what announces no size). The returned bytes
  // have room for at least `spare` more, so a caller that appends that much
  // causes no reallocation.
  //
  // Nothing here waits for data that may never come: a pipe (FIFO) that no
  // process holds open for writing, and a device with nothing to read at
  // once, are refused. A pipe with a writer is read to its end, as is a
  // device that has data.
  //
  // Raises EFOpenError when the file cannot be opened (a folder, a pipe
  // without a writer, a device with nothing to read included), and
  // EInOutError when reading fails, when the file holds more than `limit`
  // bytes (a regular file is refused by its size before any read), or when
  // a regular file changes while it is read: its size, modification time or
  // change time after the read differs from before, as when it is rewritten
  // in place at the same size ("It changed while it was read"). Every text
  // names the file and the reason.
  virtual TFileBytes ReadWholeFileBytes(const std::string& path, std::size_t spare = 0,
                                        std::size_t limit = kLargestWholeFile) const;

  // ReadWholeFileBytes as a string, for small files such as the
  // configuration.
  std::string ReadWholeFile(const std::string& path, std::size_t limit = kLargestWholeFile) const;

  // Replaces the contents of `path` with `contents`: writes a temporary file
  // in the same folder, flushes it to disk and renames it over `path`, so a
  // failure leaves any old file as it was and no half-written file behind.
  // The new file keeps the old one's mode, and its owner and group where the
  // system allows. A symbolic link is followed, so the file it names is
  // written and the link kept, also when that file does not exist yet; a
  // loop of links is an error. A target that is not a regular file (a device
  // such as /dev/full, a pipe) is written directly, never replaced, and a
  // pipe that no process reads is refused rather than waited for. A regular
  // file is never written in place: a folder that takes no new file is an
  // error, as an interrupted rewrite would leave the file cut short.
  //
  // The temporary file's name (see TemporaryPrefix in files.cpp) tells which
  // target it belongs to, and a replacement first removes what a killed
  // earlier one left for the same target. The temporary file is locked
  // until it has been renamed, so that no other replacement, running at the
  // same time, takes it for a leftover; replacements of one target that run
  // at once each leave a complete file, the last rename's. Raises EFCreateError when no file
  // can be created (a folder given as the file, a name too long for its
  // folder, a loop of links included), EInOutError when writing, flushing or
  // renaming fails.
  virtual void ReplaceFile(const std::string& path, std::string_view contents) const;

  // Changes the file `path` under an exclusive lock that every UpdateFile of
  // the same file, in any process, waits for: reads its contents (at most
  // `limit` bytes; "" when the file does not exist), passes them to
  // `change` and replaces the file with what `change` returns, by
  // ReplaceFile. The lock is held from before the read until after the
  // rename, so updates that run at once each see the one before and none is
  // lost. A missing file is created empty to carry the lock, and removed
  // again when the update fails. A symbolic link is followed, and a file
  // that is not a regular one (a device) is updated without a lock. Raises
  // what ReadWholeFileBytes and ReplaceFile raise, and what `change` raises.
  void UpdateFile(const std::string& path, std::size_t limit,
                  const std::function<std::string(std::string_view)>& change) const;

 protected:
  // The system calls behind ReadWholeFileBytes and ReplaceFile. A subclass
  // overrides them to fail the way a bad disk, a full disk or a vanished
  // folder does, while the rest of the real code runs. Each returns what the
  // system call returns and sets errno on failure.
  virtual ssize_t ReadSome(int fd, void* buffer, std::size_t size) const;
  virtual ssize_t WriteSome(int fd, const void* data, std::size_t size) const;
  virtual int RenameFile(const std::string& from, const std::string& to) const;

 private:
  void WriteAll(int fd, std::string_view contents, const std::string& path) const;
  void WriteInPlace(const std::string& path, const std::string& givenPath,
                    std::string_view contents) const;
};

// The active file system (the real one unless a test set another).
const TFileSystem& FileSystem();

// Makes `fs` the active file system for the lifetime of the guard.
class TScopedFileSystem {
 public:
  explicit TScopedFileSystem(const TFileSystem& fs);
  ~TScopedFileSystem();
  TScopedFileSystem(const TScopedFileSystem&) = delete;
  TScopedFileSystem& operator=(const TScopedFileSystem&) = delete;

 private:
  const TFileSystem* previous_;
};

// Makes every signal that ends the program by default and comes from outside
// it (SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE and the like) first remove
// the temporary file of a replacement in progress, then end the program as
// that signal would have. A signal the program ignores or handles itself is
// left alone. Call once, early in main.
void RemoveTemporaryFileOnSignals();

// Shorthands for the active file system.
inline bool FileExists(const std::string& path) { return FileSystem().FileExists(path); }

}  // namespace quorvel
