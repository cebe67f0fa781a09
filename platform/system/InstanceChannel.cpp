#include "platform/system/InstanceChannel.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <chrono>
#include <cstring>
#include <thread>

#include "platform/foundation/MainLoop.h"
#include "platform/system/InstanceLock.h"

namespace gp {

namespace {

constexpr const char* kAnswer = "ok\n";

Error failure(const std::string& what, const std::string& path, int err) {
  return makeError(what + " " + path + ": " + std::strerror(err), err);
}

// A socket's address and its length: a path, or "@name" for a name in the
// abstract namespace (InstanceLock), whose length counts only the name.
struct Address {
  sockaddr_un address{};
  socklen_t size = 0;
  bool abstract = false;
};

Expected<Address> addressOf(const std::string& path) {
  Address a;
  a.address.sun_family = AF_UNIX;
  if (path.empty() || path.size() >= sizeof a.address.sun_path) {
    return makeError("the socket path is too long: " + path, ENAMETOOLONG);
  }
  a.abstract = path.front() == '@';
  if (a.abstract) {
    std::memcpy(a.address.sun_path + 1, path.data() + 1, path.size() - 1);
    a.size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size());
  } else {
    std::memcpy(a.address.sun_path, path.data(), path.size());
    a.size = sizeof a.address;
  }
  return a;
}

bool sameUser(int fd) {
  ucred peer{};
  socklen_t size = sizeof peer;
  return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && size == sizeof peer &&
         peer.uid == ::geteuid();
}

// Between two tries of a later start.
constexpr std::chrono::milliseconds kRetryPause{50};

}  // namespace

// ---- Listener ---------------------------------------------------------------

Expected<std::unique_ptr<InstanceListener>> InstanceListener::listen(MainLoop& loop, const std::string& socketPath,
                                                                     Handler onMessage) {
  auto address = addressOf(socketPath);
  if (!address) return address.error();
  if (address->abstract) return makeError("a name is listened on through its lock: " + socketPath, EINVAL);
  // Only the lock holder listens, so a socket of ours already there is a
  // leftover of a copy that ended without removing it.
  struct stat st {};
  if (::lstat(socketPath.c_str(), &st) == 0) {
    if (!S_ISSOCK(st.st_mode) || st.st_uid != ::geteuid()) {
      return makeError("not replacing " + socketPath + ": it is not a socket of ours", EEXIST);
    }
    if (::unlink(socketPath.c_str()) != 0) return failure("cannot remove the old socket", socketPath, errno);
  }
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return failure("cannot make a socket for", socketPath, errno);
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&address->address), address->size) != 0 ||
      ::listen(fd, InstanceLock::kBacklog) != 0) {
    const int err = errno;
    ::close(fd);
    return failure("cannot listen on", socketPath, err);
  }
  return std::unique_ptr<InstanceListener>(new InstanceListener(loop, socketPath, fd, std::move(onMessage)));
}

Expected<std::unique_ptr<InstanceListener>> InstanceListener::listen(MainLoop& loop, const InstanceLock& lock,
                                                                     Handler onMessage) {
  if (!lock.acquired()) return makeError("the instance lock @" + lock.name() + " is another copy's", EBUSY);
  return std::unique_ptr<InstanceListener>(new InstanceListener(loop, {}, lock.socket(), std::move(onMessage)));
}

InstanceListener::InstanceListener(MainLoop& loop, std::string path, int fd, Handler onMessage)
    : loop_(loop), path_(std::move(path)), fd_(fd), onMessage_(std::move(onMessage)) {
  source_ = loop_.addFdSource(fd_, [this] { acceptPeers(); });
}

InstanceListener::~InstanceListener() {
  weak_.invalidateWeakPtrs();
  source_.invalidate();
  while (!peers_.empty()) dropPeer(peers_.begin()->first);
  // A lock's socket stays with the lock.
  if (path_.empty()) return;
  ::close(fd_);
  ::unlink(path_.c_str());
}

void InstanceListener::acceptPeers() {
  // Peers taken in from here on have not had a turn of the loop to be read.
  const std::uint64_t firstThisWake = nextPeer_;
  while (true) {
    // Every place is held by a peer taken in during this wake: the rest wait
    // in the queue for the next one (the socket stays readable), so a later
    // start whose line is on its way is never pushed out before it is read.
    if (peers_.size() >= kMaxPeers && peers_.begin()->first >= firstThisWake) return;
    int peer = ::accept4(fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (peer < 0) return;  // EAGAIN: all taken; anything else: try at the next wake
    if (!sameUser(peer)) {
      ::close(peer);
      continue;
    }
    // The places are full of peers that said nothing yet: the one waiting
    // longest goes. Turning the newcomer away instead let a flood of silent
    // peers hold a real later start outside for as long as the flood lasted.
    if (peers_.size() >= kMaxPeers) dropPeer(peers_.begin()->first);
    const std::uint64_t id = nextPeer_++;
    Peer& p = peers_[id];
    p.fd = peer;
    p.source = loop_.addFdSource(peer, [this, id] { readPeer(id); });
    loop_.after(kPeerSeconds, weak_.bind([id](InstanceListener& listener) { listener.dropPeer(id); }));
    // A later start sends its line as soon as it is connected: it is usually
    // here already, so it is read before more newcomers can push it out. The
    // handler may end this listener.
    const WeakPtr<InstanceListener> self = weak_.weakPtr();
    readPeer(id);
    if (!self) return;
  }
}

void InstanceListener::readPeer(std::uint64_t id) {
  auto it = peers_.find(id);
  if (it == peers_.end()) return;
  Peer& p = it->second;
  // The whole line, its line feed included, is bounded however it is split
  // over reads: nothing past the bound is ever taken in.
  char buffer[kMaxMessage + 1];
  const std::size_t room = sizeof buffer - p.received.size();
  const ssize_t n = ::recv(p.fd, buffer, room, 0);
  if (n < 0 && (errno == EAGAIN || errno == EINTR)) return;
  if (n <= 0) return dropPeer(id);
  p.received.append(buffer, static_cast<std::size_t>(n));
  const std::size_t end = p.received.find('\n');
  if (end == std::string::npos) {
    if (p.received.size() > kMaxMessage) dropPeer(id);
    return;
  }
  const std::string message = p.received.substr(0, end);
  const int fd = p.fd;
  if (onMessage_) onMessage_(message);
  // The handler may have run a modal loop; the peer may be gone by now.
  if (peers_.count(id) == 0) return;
  (void)::send(fd, kAnswer, std::strlen(kAnswer), MSG_NOSIGNAL | MSG_DONTWAIT);
  dropPeer(id);
}

void InstanceListener::dropPeer(std::uint64_t id) {
  auto it = peers_.find(id);
  if (it == peers_.end()) return;
  it->second.source.invalidate();
  ::close(it->second.fd);
  peers_.erase(it);
}

// ---- Sender -----------------------------------------------------------------

namespace {

// One try: connect, send the line, wait for the answer until `deadline`.
// `retry` is set when the running copy was busy or not listening yet (nothing
// there, a full queue, a hang-up before the answer), so a later try may work.
Expected<void> sendOnce(const std::string& socketPath, const Address& address, const std::string& line,
                        std::chrono::steady_clock::time_point deadline, bool& retry) {
  retry = false;
  // connect() would follow a link: only a socket of ours is talked to. A
  // name has no file; its listener's user is checked once connected.
  struct stat st {};
  if (!address.abstract && ::lstat(socketPath.c_str(), &st) != 0) {
    retry = true;
    return makeError("nothing listens at " + socketPath, ECONNREFUSED);
  }
  if (!address.abstract && (!S_ISSOCK(st.st_mode) || st.st_uid != ::geteuid())) {
    return makeError("not talking to " + socketPath + ": it is not a socket of ours", EPERM);
  }
  // Non-blocking, so a listener whose queue is full is tried again later
  // instead of holding this start.
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return failure("cannot make a socket for", socketPath, errno);
  auto fail = [fd, &retry](Error e, bool again) -> Expected<void> {
    ::close(fd);
    retry = again;
    return e;
  };
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address.address), address.size) != 0) {
    const int err = errno;
    return fail(failure("cannot connect to", socketPath, err), err == ECONNREFUSED || err == EAGAIN || err == ENOENT);
  }
  if (!sameUser(fd)) return fail(makeError("not talking to " + socketPath + ": another user listens there", EPERM), false);
  if (::send(fd, line.data(), line.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(line.size())) {
    return fail(failure("cannot send to", socketPath, errno), true);
  }
  std::string answer;
  while (answer.find('\n') == std::string::npos && answer.size() <= 64) {
    const double left = std::chrono::duration<double>(deadline - std::chrono::steady_clock::now()).count();
    pollfd p{fd, POLLIN, 0};
    const int ready = left > 0 ? ::poll(&p, 1, static_cast<int>(left * 1000) + 1) : 0;
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return fail(makeError("no answer from " + socketPath + " in time", ETIMEDOUT), false);
    char buffer[64];
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) return fail(makeError("the running copy hung up without an answer", ECONNRESET), true);
    answer.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  if (answer != kAnswer) return makeError("an unexpected answer from " + socketPath, EPROTO);
  return {};
}

}  // namespace

Expected<void> sendToInstance(const std::string& socketPath, const std::string& message, double timeoutSeconds) {
  auto address = addressOf(socketPath);
  if (!address) return address.error();
  if (message.find('\n') != std::string::npos || message.size() > InstanceListener::kMaxMessage) {
    return makeError("a message is one short line", EINVAL);
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                               std::chrono::duration<double>(timeoutSeconds));
  const std::string line = message + "\n";
  while (true) {
    bool retry = false;
    auto sent = sendOnce(socketPath, *address, line, deadline, retry);
    if (sent || !retry || std::chrono::steady_clock::now() >= deadline) return sent;
    std::this_thread::sleep_for(kRetryPause);
  }
}

}  // namespace gp
