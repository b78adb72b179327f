// Whole-file reading and safe replacement of files, behind an interface that
// tests can swap to inject failures.
#pragma once

#include <string>
#include <string_view>

namespace quorvel {

class TFileSystem {
 public:
  virtual ~TFileSystem() = default;

  // Whether `path` names an existing file; a folder does not count.
  virtual bool FileExists(const std::string& path) const;

  // The whole contents of `path`, read in one go. Raises EFOpenError when the
  // file cannot be opened and EInOutError when reading fails; both texts name
  // the file and the system's reason.
  virtual std::string ReadWholeFile(const std::string& path) const;

  // Replaces the contents of `path` with `contents`: writes a temporary file
  // in the same folder, flushes it to disk and renames it over `path`, so a
  // failure leaves any old file as it was and no half-written file behind.
  // When `allowInPlace` is set and the folder refuses a new file but `path`
  // itself exists and is writable, writes `path` in place instead. Raises
  // EFCreateError when no file can be created, EInOutError when writing,
  // flushing or renaming fails.
  virtual void ReplaceFile(const std::string& path, std::string_view contents,
                           bool allowInPlace = false) const;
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
