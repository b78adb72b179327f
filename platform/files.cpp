#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/errors.h"

namespace quorvel {
namespace {

const TFileSystem realFileSystem;
const TFileSystem* activeFileSystem = &realFileSystem;

std::string Reason(int error) { return std::strerror(error); }

std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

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

void WriteAll(int fd, std::string_view contents, const std::string& path) {
  while (!contents.empty()) {
    const ssize_t written = ::write(fd, contents.data(), contents.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      throw EInOutError("Cannot write file " + Quoted(path) + ". " + Reason(errno));
    }
    contents.remove_prefix(static_cast<std::size_t>(written));
  }
}

void SyncAndClose(TFd& fd, const std::string& path) {
  if (::fsync(fd.get()) != 0 && errno != EINVAL && errno != EROFS) {
    throw EInOutError("Cannot write file " + Quoted(path) + ". " + Reason(errno));
  }
  if (fd.Close() != 0) {
    throw EInOutError("Cannot write file " + Quoted(path) + ". " + Reason(errno));
  }
}

void WriteInPlace(const std::string& path, std::string_view contents) {
  TFd fd(::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC));
  if (fd.get() < 0) throw EFCreateError("Cannot create file " + Quoted(path) + ". " + Reason(errno));
  WriteAll(fd.get(), contents, path);
  SyncAndClose(fd, path);
}

}  // namespace

bool TFileSystem::FileExists(const std::string& path) const {
  struct stat info;
  return !path.empty() && ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

std::string TFileSystem::ReadWholeFile(const std::string& path) const {
  TFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) throw EFOpenError("Cannot open file " + Quoted(path) + ". " + Reason(errno));
  struct stat info;
  std::size_t expected = 0;
  if (::fstat(fd.get(), &info) == 0 && info.st_size > 0) {
    expected = static_cast<std::size_t>(info.st_size);
  }
  // One read of the announced size normally suffices; the loop also serves
  // files whose size is not known up front (pipes, /proc).
  std::string contents(expected + 1, '\0');
  std::size_t used = 0;
  for (;;) {
    if (used == contents.size()) contents.resize(contents.size() * 2 + 4096);
    const ssize_t got = ::read(fd.get(), contents.data() + used, contents.size() - used);
    if (got < 0) {
      if (errno == EINTR) continue;
      throw EInOutError("Cannot read file " + Quoted(path) + ". " + Reason(errno));
    }
    if (got == 0) break;
    used += static_cast<std::size_t>(got);
  }
  contents.resize(used);
  return contents;
}

void TFileSystem::ReplaceFile(const std::string& path, std::string_view contents,
                              bool allowInPlace) const {
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  std::string temporary = folder + "." + name + ".XXXXXX";

  TFd fd(::mkstemp(temporary.data()));
  if (fd.get() < 0) {
    const int error = errno;
    if (allowInPlace && ::access(path.c_str(), W_OK) == 0 && FileExists(path)) {
      WriteInPlace(path, contents);
      return;
    }
    throw EFCreateError("Cannot create file " + Quoted(path) + ". " + Reason(error));
  }
  try {
    // mkstemp makes the file private; give it the old file's mode, or the
    // mode a newly created file would get.
    struct stat old;
    mode_t mode;
    if (::stat(path.c_str(), &old) == 0) {
      mode = old.st_mode & 07777;
    } else {
      const mode_t mask = ::umask(0);
      ::umask(mask);
      mode = 0666 & ~mask;
    }
    ::fchmod(fd.get(), mode);
    WriteAll(fd.get(), contents, path);
    SyncAndClose(fd, path);
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
      throw EInOutError("Cannot write file " + Quoted(path) + ". " + Reason(errno));
    }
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
