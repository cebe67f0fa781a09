/*
 * Wraps a nonblocking eventfd: raise() adds one to its counter, which makes the descriptor
 * readable, and clear() reads the counter back to zero.
 */
#include "platform/system/EventSignal.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

namespace gp {

EventSignal::EventSignal() : fd_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

EventSignal::~EventSignal() {
  if (fd_ >= 0) ::close(fd_);
}

void EventSignal::raise() {
  if (fd_ < 0) return;
  std::uint64_t one = 1;
  [[maybe_unused]] ssize_t n = ::write(fd_, &one, sizeof one);
}

void EventSignal::clear() {
  if (fd_ < 0) return;
  std::uint64_t value = 0;
  // One read takes the whole count, so three raises need a single clear; with nothing pending it
  // returns at once.
  [[maybe_unused]] ssize_t n = ::read(fd_, &value, sizeof value);
}

}  // namespace gp
