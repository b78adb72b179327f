// Whole-file reading and safe replacement of files, behind an interface that
// tests can swap to inject failures.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <sys/types.h>

#include "platform/memory.h"

namespace quorvel {

// A whole file's bytes, in memory that a large file fills without a fault
// per page.
using TFileBytes = THugePageVector<char>;

class TFileSystem {
 public:
  virtual ~TFileSystem() = default;

  // Whether `path` names an existing file; a folder does not count.
  virtual bool FileExists(const std::string& path) const;

  // The whole contents of `path`, read in one go. The returned bytes have
  // room for at least `spare` more, so a caller that appends that much
  // causes no reallocation. Raises EFOpenError when the file cannot be opened
  // (a folder included) and EInOutError when reading fails or the contents
  // pass 2 GiB; both texts name the file and the system's reason.
  virtual TFileBytes ReadWholeFileBytes(const std::string& path, std::size_t spare = 0) const;

  // ReadWholeFileBytes as a string, for small files such as the
  // configuration.
  std::string ReadWholeFile(const std::string& path, std::size_t spare = 0) const;

  // Replaces the contents of `path` with `contents`: writes a temporary file
  // in the same folder, flushes it to disk and renames it over `path`, so a
  // failure leaves any old file as it was and no half-written file behind.
  // A symbolic link is followed, so the file it names is replaced and the
  // link kept. A target that is not a regular file (a device such as
  // /dev/full, a pipe) is written directly, never replaced. When
  // `allowInPlace` is set and the folder refuses a new file but `path` itself
  // exists and is writable, writes `path` in place instead. Raises
  // EFCreateError when no file can be created (a folder given as the file
  // included), EInOutError when writing, flushing or renaming fails.
  virtual void ReplaceFile(const std::string& path, std::string_view contents,
                           bool allowInPlace = false) const;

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
  void WriteInPlace(const std::string& path, std::string_view contents) const;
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

// Shorthands for the active file system.
inline bool FileExists(const std::string& path) { return FileSystem().FileExists(path); }

}  // namespace quorvel
