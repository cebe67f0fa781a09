#pragma once
// A socket of another user bound to a name in the abstract namespace, which
// any user of the machine may bind: a child process that drops to a spare
// uid, binds the name, listens there or not, and stays until the test ends.
// Only root can become another user; elsewhere available() says why not (a
// user namespace of our own would not do: its processes keep our uid as the
// kernel sees it).
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <string>

namespace gp::test {

class OtherUserSocket {
 public:
  // A uid no account on a test machine has.
  static constexpr uid_t kSpareUid = 60999;

  // Why another user cannot be had here, or "" when it can.
  static std::string unavailable() { return ::geteuid() == 0 ? "" : "only root can run a process as another user"; }

  OtherUserSocket(const std::string& name, bool listening) {
    if (!unavailable().empty()) return;
    int ready[2];
    if (::pipe2(ready, O_CLOEXEC) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      // Only async-signal-safe calls from here: the test process has threads.
      ::close(ready[0]);
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      std::memcpy(address.sun_path + 1, name.data(), name.size());
      const auto size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
      if (::setgroups(0, nullptr) != 0 || ::setresgid(kSpareUid, kSpareUid, kSpareUid) != 0 ||
          ::setresuid(kSpareUid, kSpareUid, kSpareUid) != 0) {
        ::_exit(1);
      }
      const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
      if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr*>(&address), size) != 0 ||
          (listening && ::listen(fd, 4) != 0)) {
        ::_exit(1);
      }
      (void)!::write(ready[1], "1", 1);
      while (true) ::pause();
    }
    ::close(ready[1]);
    pollfd p{ready[0], POLLIN, 0};
    char byte = 0;
    ok_ = pid_ > 0 && ::poll(&p, 1, 5000) == 1 && ::read(ready[0], &byte, 1) == 1;
    ::close(ready[0]);
  }
  ~OtherUserSocket() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  OtherUserSocket(const OtherUserSocket&) = delete;
  OtherUserSocket& operator=(const OtherUserSocket&) = delete;

  // The socket is bound (and listening when asked).
  bool ok() const { return ok_; }
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  bool ok_ = false;
};

}  // namespace gp::test
