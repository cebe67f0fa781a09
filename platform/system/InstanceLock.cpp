#include "platform/system/InstanceLock.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <utility>

namespace gp {

namespace {

Error lockFailure(const std::string& what, const std::string& name, int err) {
  return makeError(what + " @" + name + ": " + std::strerror(err), err);
}

// Whether the process listening at `address` runs as another user.
bool heldByAnotherUser(const sockaddr_un& address, socklen_t size) {
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  bool other = false;
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), size) == 0) {
    ucred peer{};
    socklen_t peerSize = sizeof peer;
    other = ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &peerSize) == 0 && peer.uid != ::geteuid();
  }
  ::close(fd);
  return other;
}

}  // namespace

std::string abstractSocketAddress(const std::string& name) { return "@" + name; }

Expected<InstanceLock> InstanceLock::tryAcquire(const std::string& name) {
  if (name.empty() || name.size() > kMaxName) return makeError("an unusable instance name: @" + name, ENAMETOOLONG);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path + 1, name.data(), name.size());  // sun_path[0] stays 0: abstract
  const auto size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return lockFailure("cannot make a socket for", name, errno);
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), size) != 0) {
    const int err = errno;
    ::close(fd);
    if (err != EADDRINUSE) return lockFailure("cannot take the instance lock", name, err);
    if (heldByAnotherUser(address, size)) {
      return makeError("the instance lock @" + name + " is held by another user", EPERM);
    }
    return InstanceLock(name, -1);
  }
  if (::listen(fd, kBacklog) != 0) {
    const int err = errno;
    ::close(fd);
    return lockFailure("cannot listen on", name, err);
  }
  return InstanceLock(name, fd);
}

InstanceLock::InstanceLock(InstanceLock&& other) noexcept
    : name_(std::move(other.name_)), fd_(std::exchange(other.fd_, -1)) {}

InstanceLock& InstanceLock::operator=(InstanceLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    name_ = std::move(other.name_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

InstanceLock::~InstanceLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace gp
