#pragma once
// Mutter's idle monitor on the session bus (org.gnome.Mutter.IdleMonitor at
// /org/gnome/Mutter/IdleMonitor/Core): how long the user has been idle, and
// a watch that fires once at the next input. Main thread.
#include <cstdint>
#include <functional>

#include "platform/dbus/RemoteInterface.h"

namespace gp::wayland {

class MutterIdleMonitor {
 public:
  static constexpr const char* kService = "org.gnome.Mutter.IdleMonitor";
  static constexpr const char* kPath = "/org/gnome/Mutter/IdleMonitor/Core";

  explicit MutterIdleMonitor(dbus::SessionBus& bus) : monitor_(bus, kService, kPath, kService) {}

  // Milliseconds since the last input, to `done`.
  Expected<void> idletime(std::function<void(Expected<std::uint64_t>)> done) {
    return monitor_.call<std::uint64_t>("GetIdletime", std::move(done));
  }
  // Arms a watch for the next input; the reply holds its number (0: none)
  // and says which name the monitor answers from.
  Expected<void> addUserActiveWatch(dbus::SessionBus::ReplyHandler done) {
    return monitor_.callForReply("AddUserActiveWatch", std::move(done));
  }
  // WatchFired (number): the monitor sends it to the watch's owner alone,
  // so no rule keeps another peer from sending one too; the handler
  // believes only the name that answered the watch.
  Expected<dbus::Slot> onWatchFired(dbus::SessionBus::SignalHandler fn) {
    return monitor_.listenFromAnyone("WatchFired", std::move(fn));
  }

 private:
  dbus::RemoteInterface monitor_;
};

}  // namespace gp::wayland
