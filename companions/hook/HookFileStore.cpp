#include "companions/hook/HookFileStore.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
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

bool makeDir(const std::string& path) {
  if (::mkdir(path.c_str(), 0700) == 0) return true;
  struct stat st {};
  return errno == EEXIST && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

HookFileStore::HookFileStore(std::string dataDir) : dir_(std::move(dataDir)) {
  while (dir_.size() > 1 && dir_.back() == '/') dir_.pop_back();
}

std::string HookFileStore::pathOf(std::string_view name) const { return dir_ + "/" + std::string(name); }

bool HookFileStore::prepare() const {
  struct stat st {};
  if (::stat(dir_.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  auto slash = dir_.rfind('/');
  if (slash != std::string::npos && slash > 0) makeDir(dir_.substr(0, slash));
  return makeDir(dir_);
}

bool HookFileStore::write(std::string_view name, std::string_view content) const {
  std::string target = pathOf(name);
  // The pid keeps concurrent hook processes off each other's temporary files.
  std::string temp = dir_ + "/." + std::string(name) + ".tmp-" + std::to_string(::getpid());
  int fd = -1;
  for (int attempt = 0; attempt < 2 && fd < 0; ++attempt) {
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0 && errno == EEXIST) ::unlink(temp.c_str());  // left by a process that died
  }
  if (fd < 0) return false;
  struct stat existing {};
  bool hasTarget = ::lstat(target.c_str(), &existing) == 0;
  if (hasTarget && S_ISDIR(existing.st_mode)) {
    ::close(fd);
    ::unlink(temp.c_str());
    return false;
  }
  if (hasTarget && S_ISREG(existing.st_mode)) ::fchmod(fd, existing.st_mode & 07777);
  bool ok = writeAll(fd, content);
  ok = (::close(fd) == 0) && ok;
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  // Swapping the two names is as atomic as a rename for readers, and unlike a
  // rename over an existing file it does not make ext4 write the new data out
  // at once (a cost of milliseconds per file). The old content, now under the
  // temporary name, is then removed.
  if (hasTarget && ::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0) {
    ::unlink(temp.c_str());
    return true;
  }
  if (::rename(temp.c_str(), target.c_str()) == 0) return true;
  ::unlink(temp.c_str());
  return false;
}

bool HookFileStore::remove(std::string_view name) const {
  return ::unlink(pathOf(name).c_str()) == 0 || errno == ENOENT;
}

std::optional<std::string> HookFileStore::read(std::string_view name, std::size_t cap) const {
  int fd = ::open(pathOf(name).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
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

bool HookFileStore::append(std::string_view name, std::string_view line) const {
  int fd = ::open(pathOf(name).c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0600);
  if (fd < 0) return false;
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  if (ok) {
    std::string data;
    char last = '\n';
    // Read access is asked for only to look at that last byte.
    if (st.st_size > 0 && ::pread(fd, &last, 1, st.st_size - 1) == 1 && last != '\n') data.push_back('\n');
    data.append(line);
    ssize_t n;
    do {
      n = ::write(fd, data.data(), data.size());
    } while (n < 0 && errno == EINTR);
    ok = n == static_cast<ssize_t>(data.size());
  }
  ok = (::close(fd) == 0) && ok;
  return ok;
}

std::vector<std::string> HookFileStore::namesWithPrefix(std::string_view prefix) const {
  std::vector<std::string> out;
  DIR* d = ::opendir(dir_.c_str());
  if (d == nullptr) return out;
  while (dirent* e = ::readdir(d)) {
    std::string_view entry = e->d_name;
    if (entry.starts_with(prefix)) out.emplace_back(entry);
  }
  ::closedir(d);
  return out;
}

HookFileStore::Lock::Lock(const std::string& dir, int attempts) {
  fd_ = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) return;
  for (int attempt = 0; attempt < attempts; ++attempt) {
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
      held_ = true;
      return;
    }
    if (errno != EWOULDBLOCK && errno != EINTR) return;
    struct timespec pause {0, 1'000'000};
    ::nanosleep(&pause, nullptr);
  }
}

HookFileStore::Lock::~Lock() {
  if (fd_ >= 0) ::close(fd_);  // releases the lock
}

}  // namespace gp::hook
