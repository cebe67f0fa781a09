#include "platform/dbus/SessionBus.h"

#include <time.h>

#include <cerrno>
#include <cstring>

#include "platform/foundation/MainLoop.h"

namespace gp::dbus {

Expected<std::unique_ptr<SessionBus>> SessionBus::connect(MainLoop& loop, const std::string& address) {
  sd_bus* bus = nullptr;
  int r = 0;
  if (address.empty()) {
    r = sd_bus_open_user(&bus);
  } else {
    r = sd_bus_new(&bus);
    if (r >= 0) r = sd_bus_set_address(bus, address.c_str());
    if (r >= 0) r = sd_bus_set_bus_client(bus, 1);
    if (r >= 0) r = sd_bus_start(bus);
  }
  if (r < 0) {
    if (bus) sd_bus_unref(bus);
    // What sd-bus says of a login without a bus ("No medium found") tells a
    // user nothing.
    if (address.empty() && r == -ENOMEDIUM)
      return makeError("no session bus: DBUS_SESSION_BUS_ADDRESS is not set and there is no user bus socket");
    return makeError(std::string("no session bus: ") + strerror(-r));
  }
  return std::unique_ptr<SessionBus>(new SessionBus(loop, bus));
}

Expected<std::shared_ptr<SessionBus>> SessionBus::shareOr(std::shared_ptr<SessionBus> shared, MainLoop& loop,
                                                          const std::string& address) {
  if (shared) return shared;
  auto own = connect(loop, address);
  if (!own) return own.error();
  return std::shared_ptr<SessionBus>(std::move(*own));
}

SessionBus::SessionBus(MainLoop& loop, sd_bus* bus) : loop_(loop), bus_(bus) {
  source_ = loop_.addFdSource(sd_bus_get_fd(bus_), [this] { pump(); });
  kick();
}

SessionBus::~SessionBus() {
  *alive_ = false;
  source_.invalidate();
  sd_bus_flush_close_unref(bus_);
}

void SessionBus::kick() {
  if (kickPosted_) return;
  kickPosted_ = true;
  std::weak_ptr<bool> alive = alive_;
  loop_.async([this, alive] {
    if (!alive.lock()) return;
    kickPosted_ = false;
    pump();
  });
}

bool SessionBus::nameHasOwner(const char* name, std::uint64_t timeoutUsec) {
  sd_bus_message* call = nullptr;
  if (sd_bus_message_new_method_call(bus_, &call, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                     "org.freedesktop.DBus", "NameHasOwner") < 0)
    return false;
  sd_bus_message* reply = nullptr;
  int owned = 0;
  if (sd_bus_message_append(call, "s", name) >= 0 && sd_bus_call(bus_, call, timeoutUsec, nullptr, &reply) >= 0)
    if (sd_bus_message_read(reply, "b", &owned) < 0) owned = 0;
  sd_bus_message_unref(reply);
  sd_bus_message_unref(call);
  kick();  // what came while we waited
  return owned != 0;
}

void SessionBus::pump() {
  while (sd_bus_process(bus_, nullptr) > 0) {
  }
  // Messages are small and the daemon reads promptly: writing them out now
  // keeps the loop free of write readiness.
  sd_bus_flush(bus_);
  if (!sd_bus_is_open(bus_)) {
    source_.invalidate();
    return;
  }
  armTimeout();
}

void SessionBus::armTimeout() {
  // Calls waiting for a reply time out; sd-bus says when the first one does.
  uint64_t usec = 0;
  if (timerArmed_ || sd_bus_get_timeout(bus_, &usec) <= 0 || usec == UINT64_MAX) return;
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  uint64_t nowUsec = static_cast<uint64_t>(now.tv_sec) * 1000000 + static_cast<uint64_t>(now.tv_nsec) / 1000;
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
