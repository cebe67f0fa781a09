/*
 * Opens a session bus connection and keeps its traffic moving from the main loop. Descriptor
 * readiness, posted kicks and the reply timer all end in pump(), which handles incoming messages,
 * flushes outgoing ones and arms the next timer. Posted callbacks hold a weak reference to alive_,
 * so one that runs after destruction does nothing.
 */
#include "platform/x11/dbus/SessionBus.h"

#include <time.h>

#include <cstring>

#include "platform/foundation/MainLoop.h"

namespace gp::dbus {

Expected<std::unique_ptr<SessionBus>> SessionBus::connect(MainLoop& loop, const std::string& address,
                                                         const std::string& library) {
  auto loaded = SdBusLibrary::load(library);
  if (!loaded) return makeError("no session bus: " + loaded.error().message);
  const SdBusLibrary& sd = **loaded;
  sd_bus* bus = nullptr;
  int r = 0;
  if (address.empty()) {
    r = sd.open_user(&bus);
  } else {
    r = sd.bus_new(&bus);
    if (r >= 0) r = sd.set_address(bus, address.c_str());
    if (r >= 0) r = sd.set_bus_client(bus, 1);
    if (r >= 0) r = sd.start(bus);
  }
  if (r < 0) {
    // sd.bus is still null when opening failed before a connection object existed.
    if (bus) sd.unref(bus);
    return makeError(std::string("no session bus: ") + strerror(-r));
  }
  return std::unique_ptr<SessionBus>(new SessionBus(loop, std::move(*loaded), bus));
}

SessionBus::SessionBus(MainLoop& loop, std::shared_ptr<const SdBusLibrary> lib, sd_bus* bus)
    : loop_(loop), lib_(std::move(lib)), bus_(bus) {
  source_ = loop_.addFdSource(lib_->get_fd(bus_), [this] { pump(); });
  kick();
}

SessionBus::~SessionBus() {
  *alive_ = false;
  // The loop must stop watching the descriptor before the bus that owns it closes.
  source_.invalidate();
  lib_->flush_close_unref(bus_);
}

void SessionBus::kick() {
  if (kickPosted_) return;
  kickPosted_ = true;
  std::weak_ptr<bool> alive = alive_;
  loop_.async([this, alive] {
    if (!alive.lock()) return;
    // Cleared before pumping, so a handler that sends and kicks again gets a new pass; until then,
    // repeated kicks share this one.
    kickPosted_ = false;
    pump();
  });
}

void SessionBus::pump() {
  while (lib_->process(bus_, nullptr) > 0) {
  }
  // Messages are small and the daemon reads promptly: writing them out now
  // keeps the loop free of write readiness.
  lib_->flush(bus_);
  if (!lib_->is_open(bus_)) {
    source_.invalidate();
    return;
  }
  armTimeout();
}

void SessionBus::armTimeout() {
  // Calls waiting for a reply time out; sd-bus says when the first one does.
  uint64_t usec = 0;
  // UINT64_MAX means no deadline is pending.
  if (timerArmed_ || lib_->get_timeout(bus_, &usec) <= 0 || usec == UINT64_MAX) return;
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  uint64_t nowUsec = static_cast<uint64_t>(now.tv_sec) * 1000000 + static_cast<uint64_t>(now.tv_nsec) / 1000;
  // The deadline is absolute monotonic time: 5250000 against a present 5000000 waits 0.25 s, and a
  // past one waits 0.
  double wait = usec > nowUsec ? static_cast<double>(usec - nowUsec) / 1e6 : 0;
  timerArmed_ = true;
  std::weak_ptr<bool> alive = alive_;
  loop_.after(wait, [this, alive] {
    if (!alive.lock()) return;
    timerArmed_ = false;
    pump();
  });
}

}  // namespace gp::dbus
