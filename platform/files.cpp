#include "platform/files.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/errors.h"

namespace quorvel {
namespace {

const TFileSystem realFileSystem;
const TFileSystem* activeFileSystem = &realFileSystem;

constexpr std::size_t kLargestWholeFile = (std::size_t(1) << 31) - 1;

std::string Reason(int error) { return std::strerror(error); }

std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

[[noreturn]] void RaiseWriteError(const std::string& path, int error) {
  throw EInOutError("Cannot write file " + Quoted(path) + ". " + Reason(error));
}

[[noreturn]] void RaiseCreateError(const std::string& path, int error) {
  throw EFCreateError("Cannot create file " + Quoted(path) + ". " + Reason(error));
}

// Closes a descriptor on every way out.
class TFd {
 public:
  explicit TFd(int fd) : fd_(fd) {}
  ~TFd() {
    if (fd_ >= 0) ::close(fd_);
  }
  TFd(const TFd&) = delete;
  TFd& operator=(const TFd&) = delete;
  int get() const { return fd_; }
  // Closes now, reporting the result; a failed close can mean lost data.
  int Close() {
    const int result = ::close(fd_);
    fd_ = -1;
    return result;
  }

 private:
  int fd_;
};

// Devices and pipes refuse fsync with EINVAL; a read-only mount with EROFS.
// Neither means that written data was lost.
void SyncAndClose(TFd& fd, const std::string& path) {
  if (::fsync(fd.get()) != 0 && errno != EINVAL && errno != EROFS) RaiseWriteError(path, errno);
  if (fd.Close() != 0) RaiseWriteError(path, errno);
}

// The file a symbolic link names, so that replacing it keeps the link; any
// other path as it is.
std::string FollowLink(const std::string& path) {
  struct stat info;
  if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
  char resolved[PATH_MAX];
  if (!::realpath(path.c_str(), resolved)) return path;
  return resolved;
}

}  // namespace

ssize_t TFileSystem::ReadSome(int fd, void* buffer, std::size_t size) const {
  return ::read(fd, buffer, size);
}

ssize_t TFileSystem::WriteSome(int fd, const void* data, std::size_t size) const {
  return ::write(fd, data, size);
}

int TFileSystem::RenameFile(const std::string& from, const std::string& to) const {
  return ::rename(from.c_str(), to.c_str());
}

void TFileSystem::WriteAll(int fd, std::string_view contents, const std::string& path) const {
  while (!contents.empty()) {
    const ssize_t written = WriteSome(fd, contents.data(), contents.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      RaiseWriteError(path, errno);
    }
    if (written == 0) RaiseWriteError(path, ENOSPC);
    contents.remove_prefix(static_cast<std::size_t>(written));
  }
}

void TFileSystem::WriteInPlace(const std::string& path, std::string_view contents) const {
  TFd fd(::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC));
  if (fd.get() < 0) RaiseCreateError(path, errno);
  WriteAll(fd.get(), contents, path);
  SyncAndClose(fd, path);
}

bool TFileSystem::FileExists(const std::string& path) const {
  struct stat info;
  return !path.empty() && ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

TFileBytes TFileSystem::ReadWholeFileBytes(const std::string& path, std::size_t spare) const {
  TFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) throw EFOpenError("Cannot open file " + Quoted(path) + ". " + Reason(errno));
  struct stat info;
  std::size_t expected = 0;
  if (::fstat(fd.get(), &info) == 0) {
    // Reading a folder fails with EISDIR only on some systems; say so on all.
    if (S_ISDIR(info.st_mode)) {
      throw EFOpenError("Cannot open file " + Quoted(path) + ". " + Reason(EISDIR));
    }
    if (info.st_size > 0) expected = static_cast<std::size_t>(info.st_size);
  }
  // One read of the announced size normally suffices, and the extra byte
  // lets it see the end without a second buffer; the loop also serves files
  // whose size is not known up front (pipes, /proc). Resizing leaves the
  // bytes as they were: the read overwrites them.
  TFileBytes contents;
  contents.reserve(expected + 1 + spare);
  contents.resize(expected + 1);
  std::size_t used = 0;
  for (;;) {
    if (used == contents.size()) {
      contents.reserve(contents.size() * 2 + 4096 + spare);
      contents.resize(contents.size() * 2 + 4096);
    }
    const ssize_t got = ReadSome(fd.get(), contents.data() + used, contents.size() - used);
    if (got < 0) {
      if (errno == EINTR) continue;
      throw EInOutError("Cannot read file " + Quoted(path) + ". " + Reason(errno));
    }
    if (got == 0) break;
    used += static_cast<std::size_t>(got);
    // A device or pipe that never ends (/dev/zero) must not fill the memory.
    if (used > kLargestWholeFile) {
      throw EInOutError("Cannot read file " + Quoted(path) + ". " + Reason(EFBIG));
    }
  }
  contents.resize(used);
  return contents;
}

std::string TFileSystem::ReadWholeFile(const std::string& path, std::size_t spare) const {
  const TFileBytes bytes = ReadWholeFileBytes(path);
  std::string contents;
  contents.reserve(bytes.size() + spare);
  contents.assign(bytes.data(), bytes.size());
  return contents;
}

void TFileSystem::ReplaceFile(const std::string& givenPath, std::string_view contents,
                              bool allowInPlace) const {
  if (givenPath.empty()) RaiseCreateError(givenPath, ENOENT);
  const std::string path = FollowLink(givenPath);
  struct stat old;
  const bool exists = ::stat(path.c_str(), &old) == 0;
  if (exists && S_ISDIR(old.st_mode)) RaiseCreateError(givenPath, EISDIR);
  // Renaming over a device or a pipe would put a plain file in its place.
  if (exists && !S_ISREG(old.st_mode)) {
    WriteInPlace(path, contents);
    return;
  }

  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  std::string temporary = folder + "." + name + ".XXXXXX";

  TFd fd(::mkstemp(temporary.data()));
  if (fd.get() < 0) {
    const int error = errno;
    if (allowInPlace && exists && ::access(path.c_str(), W_OK) == 0) {
      WriteInPlace(path, contents);
      return;
    }
    RaiseCreateError(givenPath, error);
  }
  try {
    // mkstemp makes the file private; give it the old file's mode, or the
    // mode a newly created file would get.
    mode_t mode;
    if (exists) {
      mode = old.st_mode & 07777;
    } else {
      const mode_t mask = ::umask(0);
      ::umask(mask);
      mode = 0666 & ~mask;
    }
    ::fchmod(fd.get(), mode);
    WriteAll(fd.get(), contents, givenPath);
    SyncAndClose(fd, givenPath);
    if (RenameFile(temporary, path) != 0) RaiseWriteError(givenPath, errno);
  } catch (...) {
    ::unlink(temporary.c_str());
    throw;
  }
}

const TFileSystem& FileSystem() { return *activeFileSystem; }

TScopedFileSystem::TScopedFileSystem(const TFileSystem& fs) : previous_(activeFileSystem) {
  activeFileSystem = &fs;
}

TScopedFileSystem::~TScopedFileSystem() { activeFileSystem = previous_; }

}  // namespace quorvel
