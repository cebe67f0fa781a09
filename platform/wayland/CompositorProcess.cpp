/*
 * Opens a short-lived connection to the compositor's Unix socket, asks the kernel for the process
 * at the other end, and closes it again without sending anything.
 */
#include "platform/wayland/CompositorProcess.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace gp::wayland {

Expected<pid_t> compositorProcess(const std::string& display, const std::string& runtimeDir) {
  if (display.empty()) return makeError("no Wayland display is named", ENOENT);
  const std::string path = display.front() == '/' ? display : runtimeDir + "/" + display;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The path must leave room for the terminating zero, which the zeroed address supplies: with
  // Linux's 108-byte sun_path, 107 bytes fit and 108 do not.
  if (path.size() >= sizeof address.sun_path) {
    return makeError("the Wayland socket's path is too long: " + path, ENAMETOOLONG);
  }
  std::memcpy(address.sun_path, path.data(), path.size());
  // Non-blocking: a compositor too busy to take the connection is an answer, not a wait.
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return makeError(std::string("cannot make a socket: ") + std::strerror(errno), errno);
  ucred peer{};
  socklen_t size = sizeof peer;
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.pid <= 0) {
    // Taken before close, which may overwrite errno.
    const int err = errno ? errno : ENOENT;
    ::close(fd);
    return makeError("nothing answers on the Wayland socket " + path + ": " + std::strerror(err), err);
  }
  ::close(fd);
  return peer.pid;
}

}  // namespace gp::wayland
