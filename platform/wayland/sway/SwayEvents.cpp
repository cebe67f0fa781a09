/*
 * Opens a socket of its own, sends one subscription and then turns incoming bytes into handler
 * calls on the main loop. Each wake-up empties the socket into the frame reader before whole
 * frames are taken out, so an event split over several reads waits there for its rest.
 */
#include "platform/wayland/sway/SwayEvents.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "platform/foundation/Json.h"
#include "platform/foundation/MainLoop.h"
#include "platform/wayland/sway/SwayIpc.h"

namespace gp::sway {

Expected<std::unique_ptr<SwayEvents>> SwayEvents::subscribe(MainLoop& loop, const std::string& socketPath,
                                                            const std::vector<std::string>& kinds, Handler handler,
                                                            std::function<void()> onClosed) {
  auto fd = connectIpcSocket(socketPath, true);
  if (!fd) return fd.error();
  // A few dozen bytes into an empty socket buffer: written at once.
  const std::string frame =
      encodeFrame(static_cast<std::uint32_t>(Message::Subscribe), nlohmann::json(kinds).dump());
  // The socket does not block, so a short write counts as failure instead of being retried. No
  // object owns the descriptor yet, hence the close by hand.
  if (::send(*fd, frame.data(), frame.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(frame.size())) {
    ::close(*fd);
    return makeError("cannot subscribe to sway's events", EIO);
  }
  std::unique_ptr<SwayEvents> events(new SwayEvents(*fd, std::move(handler), std::move(onClosed)));
  events->source_ = loop.addFdSource(*fd, [self = events.get()] { self->readAvailable(); });
  return events;
}

SwayEvents::~SwayEvents() {
  // Before the descriptor is closed, so the loop never watches a number that may already belong to
  // another file.
  source_.invalidate();
  if (fd_ >= 0) ::close(fd_);
}

void SwayEvents::readAvailable() {
  char buffer[65536];
  for (;;) {
    ssize_t n = ::recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
    if (n > 0) {
      reader_.feed(std::string_view(buffer, static_cast<size_t>(n)));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) break;
    close();  // end of stream, or an error
    break;
  }
  while (auto frame = reader_.next()) {
    if (!(frame->type & kEventBit)) continue;  // the subscription's own reply
    // An event that does not parse is dropped alone; the frames after it are still read.
    auto parsed = json::parse(frame->payload);
    if (parsed) handler_(static_cast<Event>(frame->type), *parsed);
    if (fd_ < 0) return;
  }
  if (reader_.broken()) close();
}

void SwayEvents::close() {
  if (fd_ < 0) return;
  source_.invalidate();
  ::close(fd_);
  fd_ = -1;
  if (auto fn = std::move(onClosed_)) fn();
}

}  // namespace gp::sway
