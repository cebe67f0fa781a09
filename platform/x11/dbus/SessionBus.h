#pragma once
// A connection to the session bus through sd-bus, driven by our main loop:
// its descriptor is a source on the loop and its time-outs are loop timers,
// so no thread of its own. Every call is asynchronous; the main loop never
// waits on the bus. libsystemd is loaded when the first bus is opened (see
// SdBusLibrary); callers reach sd-bus through lib(). Private to this floor.
#include <systemd/sd-bus.h>

#include <memory>
#include <string>

#include "platform/foundation/Expected.h"
#include "platform/foundation/LoopHandle.h"
#include "platform/x11/dbus/SdBusLibrary.h"

namespace gp {
class MainLoop;
}

namespace gp::dbus {

// Owns one slot reference and drops it, through the library that made it,
// when it goes. Make one with SessionBus::slot.
struct SlotDeleter {
  decltype(&::sd_bus_slot_unref) unref = nullptr;
  void operator()(sd_bus_slot* s) const {
    if (unref) unref(s);
  }
};
using Slot = std::unique_ptr<sd_bus_slot, SlotDeleter>;

class SessionBus {
 public:
  // `address` empty: the user's session bus (DBUS_SESSION_BUS_ADDRESS).
  // `library` empty: the system's libsystemd. Fails, loading nothing more,
  // where the library cannot be loaded or lacks a function we call.
  static Expected<std::unique_ptr<SessionBus>> connect(MainLoop& loop, const std::string& address,
                                                       const std::string& library = {});
  ~SessionBus();
  SessionBus(const SessionBus&) = delete;
  SessionBus& operator=(const SessionBus&) = delete;

  sd_bus* bus() const { return bus_; }
  const SdBusLibrary& lib() const { return *lib_; }
  // Takes over a slot this bus's library made.
  Slot slot(sd_bus_slot* s) const { return Slot(s, SlotDeleter{lib_->slot_unref}); }
  // After sending: writes what is queued and handles what came meanwhile.
  void kick();

 private:
  SessionBus(MainLoop& loop, std::shared_ptr<const SdBusLibrary> lib, sd_bus* bus);
  void pump();
  void armTimeout();

  MainLoop& loop_;
  std::shared_ptr<const SdBusLibrary> lib_;
  sd_bus* bus_;
  LoopHandle source_;
  bool timerArmed_ = false;
  bool kickPosted_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace gp::dbus
