/*
 * Opens a lock file, checks the opened descriptor, then takes a non-blocking flock on it. The
 * descriptor is the lock: moving hands it over, and closing it lets the lock go.
 */
#include "platform/system/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace gp {

Expected<FileLock> FileLock::tryAcquire(const std::string& path) {
  // O_CLOEXEC matters for the lock: a program started by this process would otherwise inherit the
  // descriptor and could keep the lock held.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0600);
  if (fd < 0) return makeError("cannot open the lock file " + path + ": " + std::strerror(errno), errno);
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
    ::close(fd);
    return makeError("not locking " + path + ": it is not a file of ours", EPERM);
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved first, since close() may change errno.
    const int err = errno;
    ::close(fd);
    if (err == EWOULDBLOCK) return FileLock(path, -1);
    return makeError("cannot lock " + path + ": " + std::strerror(err), err);
  }
  return FileLock(path, fd);
}

FileLock::FileLock(FileLock&& other) noexcept : path_(std::move(other.path_)), fd_(std::exchange(other.fd_, -1)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    path_ = std::move(other.path_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

FileLock::~FileLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace gp
