#include "platform/system/InstanceLock.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <utility>

#include "platform/system/AbstractSocketHolder.h"

namespace gp {

namespace {

Error lockFailure(const std::string& what, const std::string& name, int err) {
  return makeError(what + " @" + name + ": " + std::strerror(err), err);
}

// Who holds `name` once binding it failed: another copy (a process of this
// user accepts the connection), or a description of what is there instead.
// Never waits: the socket is non-blocking, and a name that is bound but not
// listening refuses at once.
InstanceLock::State whoHolds(const std::string& name, const sockaddr_un& address, socklen_t size,
                             std::string& takenBy) {
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    takenBy = "a socket that cannot be asked who it is";
    return InstanceLock::State::TakenByOther;
  }
  const bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), size) == 0;
  ucred peer{};
  socklen_t peerSize = sizeof peer;
  const bool known = connected && ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &peerSize) == 0;
  ::close(fd);
  if (known && peer.uid == ::geteuid()) return InstanceLock::State::AnotherCopy;
  if (known) {
    takenBy = "a program of another user (uid " + std::to_string(peer.uid) + ", pid " + std::to_string(peer.pid) +
              ") listening there";
    return InstanceLock::State::TakenByOther;
  }
  // Not listening, or its queue is full: the kernel's table names its owner.
  // A copy of ours that is busy (its queue full) is still the copy to hand over to.
  const auto holder = abstractSocketHolder(name);
  if (holder && holder->listening && holder->uid == ::geteuid()) return InstanceLock::State::AnotherCopy;
  const std::string owner = !holder || !holder->uid ? "an unknown user"
                            : *holder->uid == ::geteuid() ? "this user"
                                                          : "another user (uid " + std::to_string(*holder->uid) + ")";
  takenBy = "a socket of " + owner +
            (holder && holder->listening ? " that does not take connections" : " that does not listen");
  return InstanceLock::State::TakenByOther;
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
    std::string takenBy;
    const State state = whoHolds(name, address, size, takenBy);
    return InstanceLock(name, -1, state, std::move(takenBy));
  }
  if (::listen(fd, kBacklog) != 0) {
    const int err = errno;
    ::close(fd);
    return lockFailure("cannot listen on", name, err);
  }
  return InstanceLock(name, fd, State::Acquired);
}

InstanceLock::InstanceLock(InstanceLock&& other) noexcept
    : name_(std::move(other.name_)),
      fd_(std::exchange(other.fd_, -1)),
      state_(other.state_),
      takenBy_(std::move(other.takenBy_)) {}

InstanceLock& InstanceLock::operator=(InstanceLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    name_ = std::move(other.name_);
    fd_ = std::exchange(other.fd_, -1);
    state_ = other.state_;
    takenBy_ = std::move(other.takenBy_);
  }
  return *this;
}

InstanceLock::~InstanceLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace gp
