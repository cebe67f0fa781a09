/*
 * Sends requests to sway over a Unix socket and waits for each answer, with one time limit for the
 * whole exchange. requestJson() and command() build on request(), which lets one caller at a time
 * use the connection, since replies are matched to requests only by type and order. After a failed
 * exchange the connection is closed and the error returned; the request is not sent again, and the
 * next one connects anew.
 */
#include "platform/wayland/sway/SwayIpc.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "platform/foundation/Json.h"

namespace gp::sway {

namespace {
Error systemError(const std::string& what) {
  // Saved first, because building the message may change errno.
  const int error = errno;
  return makeError(what + ": " + std::strerror(error), error);
}

// Waits for `events` on fd until the deadline; false on time-out.
bool await(int fd, short events, std::chrono::steady_clock::time_point deadline) {
  for (;;) {
    // Worked out again on each round, so signals that interrupt the poll cannot stretch the wait.
    // Less than a whole millisecond left rounds down to 0 and counts as timed out.
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd p{fd, events, 0};
    int n = ::poll(&p, 1, static_cast<int>(left.count()));
    // Also true when the socket has failed or been hung up; the send or recv that follows then
    // reports it.
    if (n > 0) return true;
    if (n < 0 && errno != EINTR) return false;
  }
}
}  // namespace

Expected<int> connectIpcSocket(const std::string& path, bool nonBlocking) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The terminating zero must fit too: with the 108 bytes Linux gives sun_path, the longest path
  // is 107.
  if (path.empty() || path.size() >= sizeof address.sun_path)
    return makeError("not a usable IPC socket path: \"" + path + "\"", EINVAL);
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return systemError("socket");
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) < 0) {
    // Made before the close, which could overwrite errno.
    Error error = systemError("cannot connect to " + path);
    ::close(fd);
    return error;
  }
  // Set after connecting, so the connect itself still blocks in either mode.
  if (nonBlocking) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
  return fd;
}

Expected<nlohmann::json> SwayRequests::requestJson(Message type, std::string_view payload) {
  auto reply = request(type, payload);
  if (!reply) return reply.error();
  auto parsed = json::parse(*reply);
  if (!parsed) return makeError("sway sent a reply that is not JSON: " + parsed.error().message, EPROTO);
  return parsed;
}

Expected<void> SwayRequests::command(std::string_view commands) {
  auto reply = requestJson(Message::RunCommand, commands);
  if (!reply) return reply.error();
  if (!reply->is_array()) return makeError("sway's command reply is not a list", EPROTO);
  // The reply holds a result for each command in the text. The first failure is returned, though
  // commands before it may already have taken effect; an entry without "success" counts as failed.
  for (const auto& result : *reply) {
    if (result.is_object() && result.value("success", false) == true) continue;
    std::string why = result.is_object() ? result.value("error", std::string("unknown error")) : "unknown error";
    return makeError("sway refused \"" + std::string(commands) + "\": " + why, EINVAL);
  }
  return {};
}

Expected<std::unique_ptr<SwayIpc>> SwayIpc::connect(const std::string& path) {
  auto fd = connectIpcSocket(path, false);
  if (!fd) return fd.error();
  return std::unique_ptr<SwayIpc>(new SwayIpc(path, *fd));
}

SwayIpc::~SwayIpc() {
  if (fd_ >= 0) ::close(fd_);
}

Expected<std::string> SwayIpc::request(Message type, std::string_view payload) {
  // Held through the whole exchange, so a caller may first wait for another's request to finish or
  // time out.
  std::lock_guard lock(mutex_);
  // A request that failed half-way leaves the stream out of step: the next
  // one starts on a new connection.
  if (fd_ < 0) {
    auto fd = connectIpcSocket(path_, false);
    if (!fd) return fd.error();
    fd_ = *fd;
  }
  auto reply = exchange(type, payload);
  if (!reply) {
    ::close(fd_);
    fd_ = -1;
  }
  return reply;
}

Expected<std::string> SwayIpc::exchange(Message type, std::string_view payload) {
  // One deadline covers both sending and answering; kTimeout is in seconds.
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::milliseconds(static_cast<int>(kTimeout * 1000));
  const std::string out = encodeFrame(static_cast<std::uint32_t>(type), payload);
  for (size_t sent = 0; sent < out.size();) {
    if (!await(fd_, POLLOUT, deadline)) return makeError("sway did not take the request in time", ETIMEDOUT);
    // May take only part of the frame; the loop goes on from there. MSG_DONTWAIT keeps a socket
    // that is otherwise blocking from waiting past the deadline.
    ssize_t n = ::send(fd_, out.data() + sent, out.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) return systemError("cannot write to sway");
    sent += static_cast<size_t>(n);
  }
  FrameReader reader;
  char buffer[65536];
  for (;;) {
    // Frames already buffered are taken before more is read, so a reply in several pieces is put
    // together over the rounds.
    if (auto frame = reader.next()) {
      if (frame->type == static_cast<std::uint32_t>(type)) return std::move(frame->payload);
      continue;  // an event cannot come on this socket; anything else is skipped
    }
    if (reader.broken()) return makeError("sway's reply is garbled", EPROTO);
    if (!await(fd_, POLLIN, deadline)) return makeError("sway did not answer in time", ETIMEDOUT);
    ssize_t n = ::recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n < 0) return systemError("cannot read from sway");
    if (n == 0) return makeError("sway closed the connection", ECONNRESET);
    reader.feed(std::string_view(buffer, static_cast<size_t>(n)));
  }
}

}  // namespace gp::sway
