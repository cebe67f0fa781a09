#include "platform/system/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/foundation/Files.h"

namespace gp {

namespace {

Error lockFailure(const std::string& what, const std::string& path, int err) {
  return makeError(what + " " + path + ": " + std::strerror(err), err);
}

}  // namespace

Expected<InstanceLock> InstanceLock::tryAcquire(const std::string& folder, const std::string& root) {
  if (auto made = files::makePrivateDir(folder, root); !made) return made.error();
  const std::string path = files::joinPath(folder, "lock");
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
  if (fd < 0) return lockFailure("cannot open the instance lock", path, errno);
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
    ::close(fd);
    return makeError("not using the instance lock " + path + ": not a file of ours", EPERM);
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return InstanceLock(folder, fd);
  const int err = errno;
  ::close(fd);
  if (err == EWOULDBLOCK) return InstanceLock(folder, -1);
  return lockFailure("cannot take the instance lock", path, err);
}

InstanceLock::InstanceLock(InstanceLock&& other) noexcept
    : folder_(std::move(other.folder_)), fd_(std::exchange(other.fd_, -1)) {}

InstanceLock& InstanceLock::operator=(InstanceLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    folder_ = std::move(other.folder_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

InstanceLock::~InstanceLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace gp
