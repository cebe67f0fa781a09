#include "companions/hook/HookFileStore.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace gp::hook {
namespace {

bool writeAll(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// A plain name inside the folder: reaching through "/" or ".." would leave it.
bool plainName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

void logToStandardError(const std::string& line) {
  std::string out = "glimmerpod-hook: " + line + "\n";
  writeAll(2, out);
}

}  // namespace

bool lockExclusive(int fd, int attempts) {
  for (int attempt = 0; attempt < attempts; ++attempt) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno != EWOULDBLOCK && errno != EINTR) return false;
    struct timespec pause {0, 1'000'000};
    ::nanosleep(&pause, nullptr);
  }
  return false;
}

HookFileStore::HookFileStore(std::string dataDir, std::function<void(const std::string&)> log)
    : dir_(std::move(dataDir)), log_(log ? std::move(log) : logToStandardError) {
  while (dir_.size() > 1 && dir_.back() == '/') dir_.pop_back();
}

HookFileStore::~HookFileStore() {
  if (fd_ >= 0) ::close(fd_);
}

void HookFileStore::refuse(const std::string& why) const {
  log_("data folder " + dir_ + " " + why + "; nothing written");
}

bool HookFileStore::prepare() {
  if (fd_ >= 0) return true;
  // The parent may be a link (a user's own arrangement); only the data folder
  // itself is held to our rules.
  auto slash = dir_.rfind('/');
  if (slash != std::string::npos && slash > 0) ::mkdir(dir_.substr(0, slash).c_str(), 0700);
  ::mkdir(dir_.c_str(), 0700);
  int fd = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    struct stat st {};
    if (::lstat(dir_.c_str(), &st) == 0) refuse(S_ISLNK(st.st_mode) ? "is a link" : "is not a folder");
    return false;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    ::close(fd);
    return false;
  }
  if (st.st_uid != ::geteuid()) {
    ::close(fd);
    refuse("belongs to another user");
    return false;
  }
  if ((st.st_mode & 07777) != 0700) ::fchmod(fd, 0700);
  fd_ = fd;
  return true;
}

bool HookFileStore::write(std::string_view name, std::string_view content) const {
  if (fd_ < 0 || !plainName(name)) return false;
  std::string target(name);
  // The pid keeps concurrent hook processes off each other's temporary files.
  std::string temp = "." + target + ".tmp-" + std::to_string(::getpid());
  int fd = -1;
  for (int attempt = 0; attempt < 2 && fd < 0; ++attempt) {
    fd = ::openat(fd_, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0 && errno == EEXIST) ::unlinkat(fd_, temp.c_str(), 0);  // left by a process that died
  }
  if (fd < 0) return false;
  struct stat existing {};
  bool hasTarget = ::fstatat(fd_, target.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0;
  if (hasTarget && S_ISDIR(existing.st_mode)) {
    ::close(fd);
    ::unlinkat(fd_, temp.c_str(), 0);
    return false;
  }
  if (hasTarget && S_ISREG(existing.st_mode)) ::fchmod(fd, existing.st_mode & 07777);
  bool ok = writeAll(fd, content);
  ok = (::close(fd) == 0) && ok;
  if (!ok) {
    ::unlinkat(fd_, temp.c_str(), 0);
    return false;
  }
  // Swapping the two names is as atomic as a rename for readers, and unlike a
  // rename over an existing file it does not make ext4 write the new data out
  // at once (a cost of milliseconds per file). The old content, now under the
  // temporary name, is then removed.
  if (hasTarget && ::renameat2(fd_, temp.c_str(), fd_, target.c_str(), RENAME_EXCHANGE) == 0) {
    ::unlinkat(fd_, temp.c_str(), 0);
    return true;
  }
  if (::renameat(fd_, temp.c_str(), fd_, target.c_str()) == 0) return true;
  ::unlinkat(fd_, temp.c_str(), 0);
  return false;
}

bool HookFileStore::remove(std::string_view name) const {
  if (fd_ < 0 || !plainName(name)) return false;
  return ::unlinkat(fd_, std::string(name).c_str(), 0) == 0 || errno == ENOENT;
}

std::optional<std::string> HookFileStore::read(std::string_view name, std::size_t cap) const {
  if (fd_ < 0 || !plainName(name)) return std::nullopt;
  int fd = ::openat(fd_, std::string(name).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  std::optional<std::string> out;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    std::string data;
    char buf[8192];
    bool failed = false;
    while (data.size() <= cap) {
      ssize_t n = ::read(fd, buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) failed = true;
      if (n <= 0) break;
      data.append(buf, static_cast<std::size_t>(n));
    }
    if (!failed && data.size() <= cap) out = std::move(data);
  }
  ::close(fd);
  return out;
}

bool HookFileStore::readLines(std::string_view name, const std::function<void(std::string_view)>& take,
                              std::size_t chunk, std::size_t maxLine) const {
  if (fd_ < 0 || !plainName(name)) return false;
  int fd = ::openat(fd_, std::string(name).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW);
  if (fd < 0) return false;
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  std::string buf(std::max<std::size_t>(chunk, 4096), '\0');
  std::size_t held = 0;       // bytes of a line not handed over yet
  bool skipping = false;      // inside a line longer than maxLine
  while (ok) {
    if (held == buf.size()) {
      if (buf.size() >= maxLine) {
        skipping = true;  // the line is dropped; what follows its line feed counts
        held = 0;
      } else {
        buf.resize(std::min(buf.size() * 2, maxLine));
      }
    }
    ssize_t n = ::read(fd, buf.data() + held, buf.size() - held);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n <= 0) break;
    const std::size_t end = held + static_cast<std::size_t>(n);
    std::string_view data(buf.data(), end);
    std::size_t start = 0;
    if (skipping) {
      const std::size_t nl = data.find('\n', held);
      if (nl == std::string_view::npos) {
        held = 0;
        continue;
      }
      skipping = false;
      start = nl + 1;
    }
    const std::size_t last = data.rfind('\n');
    if (last != std::string_view::npos && last >= start) take(data.substr(start, last + 1 - start));
    const std::size_t keep = last == std::string_view::npos || last < start ? start : last + 1;
    held = end - keep;
    std::memmove(buf.data(), buf.data() + keep, held);
  }
  ::close(fd);
  return ok;
}

int HookFileStore::openAppend(const std::string& name) const {
  // Read access is asked for only to look at the last byte.
  constexpr int kFlags = O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW;
  int fd = ::openat(fd_, name.c_str(), kFlags, 0600);
  if (fd >= 0 || errno != ELOOP) return fd;
  // A link in the log's place: replaced by a new file. Under the folder's lock,
  // so a parallel hook that also met the link cannot remove the new file.
  Lock lock(*this);
  struct stat st {};
  if (::fstatat(fd_, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode)) {
    ::unlinkat(fd_, name.c_str(), 0);
  }
  return ::openat(fd_, name.c_str(), kFlags, 0600);
}

bool HookFileStore::append(std::string_view name, std::string_view line) const {
  if (fd_ < 0 || !plainName(name)) return false;
  int fd = openAppend(std::string(name));
  if (fd < 0) return false;
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  if (ok) {
    // The look at the last byte and the write are one step for every hook
    // that takes the lock: otherwise a line being written by another process
    // can show as a missing line feed and leave an empty line behind. Without
    // the lock (a holder that never lets go) the line is still written.
    const bool locked = lockExclusive(fd, 2000);
    std::string data;
    char last = '\n';
    const bool sized = ::fstat(fd, &st) == 0;
    if (sized && st.st_size > 0 && ::pread(fd, &last, 1, st.st_size - 1) == 1 && last != '\n') {
      data.push_back('\n');
    }
    data.append(line);
    ssize_t n;
    do {
      n = ::write(fd, data.data(), data.size());
    } while (n < 0 && errno == EINTR);
    ok = n == static_cast<ssize_t>(data.size());
    // A short write (a full disk, a file size limit) leaves the part that fit,
    // which the next append would close off as a broken line: cut it away.
    // Only under the lock, where no other hook can have appended since.
    if (!ok && n > 0 && locked && sized) {
      while (::ftruncate(fd, st.st_size) != 0 && errno == EINTR) {
      }
    }
  }
  ok = (::close(fd) == 0) && ok;  // also lets go of the lock
  return ok;
}

std::vector<std::string> HookFileStore::namesWithPrefix(std::string_view prefix) const {
  std::vector<std::string> out;
  if (fd_ < 0) return out;
  int fd = ::openat(fd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return out;
  DIR* d = ::fdopendir(fd);
  if (d == nullptr) {
    ::close(fd);
    return out;
  }
  while (dirent* e = ::readdir(d)) {
    std::string_view entry = e->d_name;
    if (entry.starts_with(prefix)) out.emplace_back(entry);
  }
  ::closedir(d);
  return out;
}

HookFileStore::Lock::Lock(const HookFileStore& store, int attempts) {
  if (store.fd_ < 0) return;
  // A handle of its own: the lock belongs to it and ends when it is closed.
  fd_ = ::openat(store.fd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ >= 0) held_ = lockExclusive(fd_, attempts);
}

HookFileStore::Lock::~Lock() {
  if (fd_ >= 0) ::close(fd_);  // releases the lock
}

}  // namespace gp::hook
