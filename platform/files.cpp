#include "platform/files.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include "platform/errors.h"

namespace quorvel {
namespace {

const TFileSystem realFileSystem;
const TFileSystem* activeFileSystem = &realFileSystem;

// Reasons that the system has no error number for.
constexpr const char* kNoWriter = "No process is writing to it";
constexpr const char* kNoReader = "No process is reading from it";
constexpr const char* kNothingReady = "It has nothing to read at once";
constexpr const char* kChanged = "It changed while it was read";

std::string Reason(int error) { return std::strerror(error); }

std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

[[noreturn]] void RaiseOpenError(const std::string& path, const std::string& reason) {
  throw EFOpenError("Cannot open file " + Quoted(path) + ". " + reason);
}

[[noreturn]] void RaiseReadError(const std::string& path, const std::string& reason) {
  throw EInOutError("Cannot read file " + Quoted(path) + ". " + reason);
}

[[noreturn]] void RaiseWriteError(const std::string& path, int error) {
  throw EInOutError("Cannot write file " + Quoted(path) + ". " + Reason(error));
}

[[noreturn]] void RaiseCreateError(const std::string& path, const std::string& reason) {
  throw EFCreateError("Cannot create file " + Quoted(path) + ". " + reason);
}

[[noreturn]] void RaiseCreateError(const std::string& path, int error) {
  RaiseCreateError(path, Reason(error));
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

// Opening never waits (for a pipe's other end); reading and writing then do.
bool StopNonBlocking(int fd) {
  const int flags = ::fcntl(fd, F_GETFL);
  return flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

// A pipe made by pipe(2) rather than mkfifo, reached through /dev/stdin or
// /proc/self/fd.
bool IsUnnamedPipe(int fd) {
  struct statfs info;
  return ::fstatfs(fd, &info) == 0 && info.f_type == PIPEFS_MAGIC;
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether `a` and `b`, two looks at one file, show it unchanged: the same
// size, modification time and change time, to the nanosecond. Any write
// moves both times (and a tool that sets the modification time back moves
// the change time); the times only tell apart writes that the system's
// clock, a few milliseconds a tick, tells apart.
bool SameContentsStamp(const struct stat& a, const struct stat& b) {
  return a.st_size == b.st_size && a.st_mtim.tv_sec == b.st_mtim.tv_sec &&
         a.st_mtim.tv_nsec == b.st_mtim.tv_nsec && a.st_ctim.tv_sec == b.st_ctim.tv_sec &&
         a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

// As many links as the system follows in one name before it gives ELOOP.
constexpr int kMostLinks = 40;

// The file that `givenPath` names once the symbolic links of its last part
// are followed, so that replacing that file keeps the links. A link to a
// file that does not exist yet gives the name of that file. Raises
// EFCreateError for a loop of links.
std::string FollowLinks(const std::string& givenPath) {
  struct stat info;
  if (::lstat(givenPath.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return givenPath;
  if (::stat(givenPath.c_str(), &info) == 0) {
    // A link whose file exists. realpath fails for the system's own links to
    // pipes (/dev/stdout in a pipeline); the name serves for those, which
    // are written in place.
    char resolved[PATH_MAX];
    return ::realpath(givenPath.c_str(), resolved) ? std::string(resolved) : givenPath;
  }
  if (errno != ENOENT) RaiseCreateError(givenPath, errno);
  // A dangling link: follow it one step at a time to the name at its end.
  std::string path = givenPath;
  for (int links = 0; links < kMostLinks; ++links) {
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    char target[PATH_MAX];
    const ssize_t length = ::readlink(path.c_str(), target, sizeof target);
    if (length < 0) return path;
    if (static_cast<std::size_t>(length) == sizeof target) {
      RaiseCreateError(givenPath, ENAMETOOLONG);
    }
    const std::string_view step(target, static_cast<std::size_t>(length));
    const std::size_t slash = path.rfind('/');
    if (step.starts_with('/') || slash == std::string::npos) {
      path = step;
    } else {
      path = path.substr(0, slash + 1) + std::string(step);
    }
  }
  RaiseCreateError(givenPath, ELOOP);
}

// Temporary files and signals. While a replacement writes its temporary
// file, the file's name waits here, so that a signal handler can remove it
// with nothing but async-signal-safe calls.
char signalRemovesName[PATH_MAX];
volatile std::sig_atomic_t signalRemovesFile = 0;

// The signals that end the program by default and come from outside it.
// Faults (SIGSEGV and the like) are left to their default or to a sanitizer.
constexpr int kEndingSignals[] = {SIGHUP,  SIGINT,  SIGQUIT, SIGTERM, SIGPIPE,   SIGALRM,
                                  SIGUSR1, SIGUSR2, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF};

void RemoveTemporaryFileAndEnd(int signal) {
  if (signalRemovesFile) ::unlink(signalRemovesName);
  // SA_RESETHAND restored the default action, so the signal raised again
  // ends the program as it would have (once this handler returns).
  ::raise(signal);
}

// Holds back the ending signals for its lifetime, so that none arrives
// between creating a temporary file and noting its name.
class TEndingSignalsHeld {
 public:
  TEndingSignalsHeld() {
    sigset_t held;
    sigemptyset(&held);
    for (const int signal : kEndingSignals) sigaddset(&held, signal);
    pthread_sigmask(SIG_BLOCK, &held, &previous_);
  }
  ~TEndingSignalsHeld() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
  TEndingSignalsHeld(const TEndingSignalsHeld&) = delete;
  TEndingSignalsHeld& operator=(const TEndingSignalsHeld&) = delete;

 private:
  sigset_t previous_;
};

// FNV-1a, 64 bits.
std::uint64_t NameHash(std::string_view name) {
  std::uint64_t hash = 0xcbf29ce484222325u;
  for (const char c : name) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3u;
  }
  return hash;
}

// mkstemp's six characters end every temporary name.
constexpr std::size_t kUniqueLength = 6;

// The start of the names of the temporary files for `name` in a folder that
// allows names of `nameMax` bytes:
//
//   "." + name + ".quorvel-" + 16 hex digits of a hash of name + "-"
//
// followed by mkstemp's six characters. Where the whole would pass the
// limit, name is cut short (not inside a UTF-8 character); the hash still
// tells apart targets whose cut names agree.
std::string TemporaryPrefix(std::string_view name, std::size_t nameMax) {
  char tail[40];
  std::snprintf(tail, sizeof tail, ".quorvel-%016llx-",
                static_cast<unsigned long long>(NameHash(name)));
  const std::size_t fixed = 1 + std::strlen(tail) + kUniqueLength;
  std::size_t kept = nameMax > fixed ? std::min(name.size(), nameMax - fixed) : 0;
  while (kept > 0 && kept < name.size() &&
         (static_cast<unsigned char>(name[kept]) & 0xC0) == 0x80) {
    --kept;
  }
  return "." + std::string(name.substr(0, kept)) + tail;
}

bool IsUniquePart(std::string_view part) {
  return part.size() == kUniqueLength && std::all_of(part.begin(), part.end(), [](char c) {
           return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
         });
}

// Removes from `folder` what replacements killed before they could clean up
// left there: files named `prefix` and six characters, owned by this user,
// that no running replacement holds locked (TTemporaryFile locks its file).
void RemoveLeftovers(const std::string& folder, const std::string& prefix) {
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return;
  const int dirFd = ::dirfd(dir);
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (!name.starts_with(prefix) || !IsUniquePart(name.substr(prefix.size()))) continue;
    TFd fd(
        ::openat(dirFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat byFd, byName;
    if (fd.get() < 0 || ::fstat(fd.get(), &byFd) != 0 || !S_ISREG(byFd.st_mode) ||
        byFd.st_uid != ::geteuid() || ::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
      continue;
    }
    if (::fstatat(dirFd, entry->d_name, &byName, AT_SYMLINK_NOFOLLOW) == 0 &&
        SameFile(byFd, byName)) {
      ::unlinkat(dirFd, entry->d_name, 0);
    }
  }
  ::closedir(dir);
}

// A temporary file beside a target: removed again unless Keep is called
// (after it was renamed), and by the handler of an ending signal while it
// exists. Only one is written at a time.
class TTemporaryFile {
 public:
  TTemporaryFile() = default;
  ~TTemporaryFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!name_.empty()) ::unlink(name_.c_str());
    signalRemovesFile = 0;
  }
  TTemporaryFile(const TTemporaryFile&) = delete;
  TTemporaryFile& operator=(const TTemporaryFile&) = delete;

  // Creates a file named `prefix` and six characters, and locks it so that
  // no other replacement takes it for a leftover. Returns false, errno set,
  // when the folder takes no new file.
  bool Create(const std::string& prefix) {
    if (prefix.size() + kUniqueLength >= sizeof signalRemovesName) {
      errno = ENAMETOOLONG;
      return false;
    }
    // A leftover remover may take the new file between its creation and the
    // lock; then it is gone (or going), and another name is tried.
    for (int attempt = 0; attempt < 8; ++attempt) {
      std::string name = prefix + std::string(kUniqueLength, 'X');
      int error = 0;
      {
        const TEndingSignalsHeld held;
        fd_ = ::mkostemp(name.data(), O_CLOEXEC);
        error = errno;
        if (fd_ >= 0) {
          std::memcpy(signalRemovesName, name.c_str(), name.size() + 1);
          signalRemovesFile = 1;
        }
      }
      if (fd_ < 0) {
        errno = error;
        return false;
      }
      const bool locked = ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
      struct stat byFd, byName;
      if ((locked || errno != EWOULDBLOCK) && ::fstat(fd_, &byFd) == 0 &&
          ::stat(name.c_str(), &byName) == 0 && SameFile(byFd, byName)) {
        name_ = std::move(name);
        return true;
      }
      signalRemovesFile = 0;
      ::close(fd_);
      fd_ = -1;
    }
    errno = EEXIST;
    return false;
  }

  int Fd() const { return fd_; }
  const std::string& Name() const { return name_; }

  // Flushes the file to disk, reporting a failure as `path`'s. The file
  // stays open, and so locked: until it is renamed, another replacement's
  // clean-up must not take it for a leftover.
  void Sync(const std::string& path) {
    if (::fsync(fd_) != 0 && errno != EINVAL && errno != EROFS) RaiseWriteError(path, errno);
  }

  // The file was renamed: nothing to remove any more. Closing releases the
  // lock; the data was flushed before the rename, so the close loses nothing.
  void Keep() {
    signalRemovesFile = 0;
    name_.clear();
    ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
  std::string name_;
};

}  // namespace

void RemoveTemporaryFileOnSignals() {
  struct sigaction action {};
  action.sa_handler = RemoveTemporaryFileAndEnd;
  action.sa_flags = SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  for (const int signal : kEndingSignals) {
    struct sigaction current {};
    if (::sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_DFL &&
        !(current.sa_flags & SA_SIGINFO)) {
      ::sigaction(signal, &action, nullptr);
    }
  }
}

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

void TFileSystem::WriteInPlace(const std::string& path, const std::string& givenPath,
                               std::string_view contents) const {
  TFd fd(::open(path.c_str(), O_WRONLY | O_TRUNC | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (fd.get() < 0) {
    // Opening a pipe that no process reads fails at once with ENXIO.
    struct stat info;
    if (errno == ENXIO && ::stat(path.c_str(), &info) == 0 && S_ISFIFO(info.st_mode)) {
      RaiseCreateError(givenPath, kNoReader);
    }
    RaiseCreateError(givenPath, errno);
  }
  if (!StopNonBlocking(fd.get())) RaiseWriteError(givenPath, errno);
  WriteAll(fd.get(), contents, givenPath);
  SyncAndClose(fd, givenPath);
}

bool TFileSystem::FileExists(const std::string& path) const {
  struct stat info;
  return !path.empty() && ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

TFileBytes TFileSystem::ReadWholeFileBytes(const std::string& path, std::size_t spare,
                                           std::size_t limit) const {
  limit = std::min(limit, kLargestWholeFile);
  TFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (fd.get() < 0) RaiseOpenError(path, Reason(errno));
  struct stat info;
  if (::fstat(fd.get(), &info) != 0) RaiseOpenError(path, Reason(errno));
  // Reading a folder fails with EISDIR only on some systems; say so on all.
  if (S_ISDIR(info.st_mode)) RaiseOpenError(path, Reason(EISDIR));
  // A regular file announces its size, except some of the system's own
  // (/proc) that say 0; pipes and devices announce none.
  const bool sized = S_ISREG(info.st_mode) && info.st_size > 0;
  const std::size_t expected = sized ? static_cast<std::size_t>(info.st_size) : 0;
  if (expected > limit) RaiseReadError(path, Reason(EFBIG));

  // One read of the announced size normally suffices, and the extra byte
  // lets it see the end (or that the file grew) without a second buffer;
  // the loop serves what announces no size. Resizing leaves the bytes as
  // they were: the read overwrites them.
  TFileBytes contents;
  const std::size_t first = sized ? expected + 1 : std::min<std::size_t>(limit + 1, 1 << 16);
  contents.reserve(first + spare);
  contents.resize(first);
  std::size_t used = 0;
  // A pipe or a device is first read without waiting, to learn whether
  // waiting is worth it. A named pipe that no process writes to reads as
  // ended, one with a writer as empty for now; an unnamed pipe (/dev/stdin
  // in a pipeline) had its writer from the start, so its end is the real
  // end. A device must have data at once.
  bool waits = S_ISREG(info.st_mode);
  for (;;) {
    if (used == contents.size()) {
      if (sized) RaiseReadError(path, kChanged);
      if (used > limit) RaiseReadError(path, Reason(EFBIG));
      const std::size_t size = std::min(contents.size() * 2 + 4096, limit + 1);
      contents.reserve(size + spare);
      contents.resize(size);
    }
    const ssize_t got = ReadSome(fd.get(), contents.data() + used, contents.size() - used);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && errno == EAGAIN && !waits) {
      if (!S_ISFIFO(info.st_mode)) RaiseOpenError(path, kNothingReady);
    } else if (got < 0) {
      RaiseReadError(path, Reason(errno));
    } else if (got == 0 && !waits && S_ISFIFO(info.st_mode) && !IsUnnamedPipe(fd.get())) {
      RaiseOpenError(path, kNoWriter);
    }
    if (!waits) {
      if (!StopNonBlocking(fd.get())) RaiseReadError(path, Reason(errno));
      waits = true;
    }
    if (got < 0) continue;
    if (got == 0) break;
    used += static_cast<std::size_t>(got);
  }
  if (sized && used != expected) RaiseReadError(path, kChanged);
  // A rewrite in place at the same size leaves the size as it was but not
  // the times: the bytes read may mix the old text and the new.
  if (S_ISREG(info.st_mode)) {
    struct stat after;
    if (::fstat(fd.get(), &after) != 0) RaiseReadError(path, Reason(errno));
    if (!SameContentsStamp(info, after)) RaiseReadError(path, kChanged);
  }
  contents.resize(used);
  return contents;
}

std::string TFileSystem::ReadWholeFile(const std::string& path, std::size_t limit) const {
  const TFileBytes bytes = ReadWholeFileBytes(path, 0, limit);
  return std::string(bytes.data(), bytes.size());
}

void TFileSystem::ReplaceFile(const std::string& givenPath, std::string_view contents) const {
  if (givenPath.empty()) RaiseCreateError(givenPath, ENOENT);
  const std::string path = FollowLinks(givenPath);
  struct stat old;
  const bool exists = ::stat(path.c_str(), &old) == 0;
  if (exists && S_ISDIR(old.st_mode)) RaiseCreateError(givenPath, EISDIR);
  // Renaming over a device or a pipe would put a plain file in its place.
  if (exists && !S_ISREG(old.st_mode)) {
    WriteInPlace(path, givenPath, contents);
    return;
  }

  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const long folderNameMax = ::pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
  const std::size_t nameMax =
      folderNameMax > 0 ? static_cast<std::size_t>(folderNameMax) : NAME_MAX;
  if (name.size() > nameMax) RaiseCreateError(givenPath, ENAMETOOLONG);
  const std::string prefix = TemporaryPrefix(name, nameMax);
  RemoveLeftovers(folder, prefix);

  TTemporaryFile temporary;
  if (!temporary.Create(folder + prefix)) RaiseCreateError(givenPath, errno);
  WriteAll(temporary.Fd(), contents, givenPath);
  // mkstemp makes the file private; give it the old file's owner, group and
  // mode (the owner only as root, the group where this user is in it), or
  // the mode a newly created file would get. Both come after the writing,
  // and the mode after the owner, as a write by a user and a change of
  // owner clear the set-user-ID and set-group-ID bits.
  mode_t mode;
  if (exists) {
    if (::fchown(temporary.Fd(), old.st_uid, old.st_gid) != 0) {
      [[maybe_unused]] const int ignored =
          ::fchown(temporary.Fd(), static_cast<uid_t>(-1), old.st_gid);
    }
    mode = old.st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  ::fchmod(temporary.Fd(), mode);
  temporary.Sync(givenPath);
  if (RenameFile(temporary.Name(), path) != 0) RaiseWriteError(givenPath, errno);
  temporary.Keep();
}

namespace {

// The file `path` names, open and exclusively locked, and whether it was
// created for the lock. A replacement renames a new file over the name, so
// whoever waited for the old file's lock locks the new one instead, until
// the file it holds locked is still the one the name gives. Not locked:
// what is not a regular file, and a file on a system without such locks.
struct TLockedFile {
  std::unique_ptr<TFd> fd;
  bool created = false;
};

TLockedFile LockFileByName(const std::string& path, const std::string& givenPath) {
  for (;;) {
    TLockedFile locked;
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) {
      fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
      if (fd < 0 && errno == EEXIST) continue;
      locked.created = fd >= 0;
    }
    if (fd < 0) RaiseCreateError(givenPath, errno);
    locked.fd = std::make_unique<TFd>(fd);
    struct stat byFd, byName;
    if (::fstat(fd, &byFd) != 0) RaiseCreateError(givenPath, errno);
    if (!S_ISREG(byFd.st_mode)) return locked;
    int result;
    while ((result = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
    }
    if (result != 0) return locked;  // no such locks here (ENOLCK): update unlocked
    if (::stat(path.c_str(), &byName) == 0 && SameFile(byFd, byName)) return locked;
  }
}

}  // namespace

void TFileSystem::UpdateFile(const std::string& givenPath, std::size_t limit,
                             const std::function<std::string(std::string_view)>& change) const {
  if (givenPath.empty()) RaiseCreateError(givenPath, ENOENT);
  const std::string path = FollowLinks(givenPath);
  TLockedFile locked = LockFileByName(path, givenPath);
  try {
    const TFileBytes old = ReadWholeFileBytes(path, 0, limit);
    ReplaceFile(givenPath, change(std::string_view(old.data(), old.size())));
  } catch (...) {
    // The empty file made for the lock goes again, unless something else
    // has taken its name meanwhile.
    struct stat byFd, byName;
    if (locked.created && ::fstat(locked.fd->get(), &byFd) == 0 &&
        ::stat(path.c_str(), &byName) == 0 && SameFile(byFd, byName) && byName.st_size == 0) {
      ::unlink(path.c_str());
    }
    throw;
  }
}

const TFileSystem& FileSystem() { return *activeFileSystem; }

TScopedFileSystem::TScopedFileSystem(const TFileSystem& fs) : previous_(activeFileSystem) {
  activeFileSystem = &fs;
}

TScopedFileSystem::~TScopedFileSystem() { activeFileSystem = previous_; }

}  // namespace quorvel
