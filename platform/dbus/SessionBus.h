#pragma once
// A connection to the session bus through sd-bus, driven by our main loop:
// its descriptor is a source on the loop and its time-outs are loop timers,
// so no thread of its own. Every call is asynchronous; the main loop never
// waits on the bus. The floors that speak a protocol on the bus (the tray,
// the portal, accessibility, the Wayland desktops) share it.
#include <systemd/sd-bus.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/foundation/Expected.h"
#include "platform/foundation/LoopHandle.h"

namespace gp {
class MainLoop;
}

namespace gp::dbus {

// Owns one slot reference and drops it when it goes. Make one with
// SessionBus::slot.
struct SlotDeleter {
  void operator()(sd_bus_slot* s) const { sd_bus_slot_unref(s); }
};
using Slot = std::unique_ptr<sd_bus_slot, SlotDeleter>;

class SessionBus {
 public:
  // `address` empty: the user's session bus (DBUS_SESSION_BUS_ADDRESS).
  static Expected<std::unique_ptr<SessionBus>> connect(MainLoop& loop, const std::string& address);
  // `shared` when there is one (the program's one connection), else a
  // connection of its own to `address`.
  static Expected<std::shared_ptr<SessionBus>> shareOr(std::shared_ptr<SessionBus> shared, MainLoop& loop,
                                                       const std::string& address);
  ~SessionBus();
  SessionBus(const SessionBus&) = delete;
  SessionBus& operator=(const SessionBus&) = delete;

  sd_bus* bus() const { return bus_; }
  // Takes over a slot made on this bus.
  Slot slot(sd_bus_slot* s) const { return Slot(s); }
  // After sending: writes what is queued and handles what came meanwhile.
  void kick();
  // Whether a program owns `name` now. The one call that waits (at most
  // `timeoutUsec`): choosing a desktop at start needs the answer first.
  bool nameHasOwner(const char* name, std::uint64_t timeoutUsec = 1'000'000);

 private:
  SessionBus(MainLoop& loop, sd_bus* bus);
  void pump();
  void armTimeout();

  MainLoop& loop_;
  sd_bus* bus_;
  LoopHandle source_;
  bool timerArmed_ = false;
  bool kickPosted_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace gp::dbus
