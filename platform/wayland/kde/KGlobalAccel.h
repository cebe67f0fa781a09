#pragma once
// KDE's global shortcut daemon on the session bus ("org.kde.kglobalaccel"):
// actions registered and given keys through org.kde.KGlobalAccel at
// /kglobalaccel, presses heard from its components
// (org.kde.kglobalaccel.Component). Main thread.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/dbus/RemoteInterface.h"

namespace gp::wayland {

inline constexpr const char* kGlobalAccelService = "org.kde.kglobalaccel";

class KGlobalAccel {
 public:
  // setShortcut's flags: make it the present shortcut, not the one stored.
  static constexpr std::uint32_t kSetPresent = 2;
  static constexpr std::uint32_t kNoAutoloading = 4;

  explicit KGlobalAccel(dbus::SessionBus& bus)
      : accel_(bus, kGlobalAccelService, "/kglobalaccel", "org.kde.KGlobalAccel"),
        components_(bus, kGlobalAccelService, "", "org.kde.kglobalaccel.Component") {}

  // An action is (component, action, component's title, action's title).
  Expected<void> doRegister(const std::vector<std::string>& action) { return tell("doRegister", action); }
  Expected<void> unRegister(const std::vector<std::string>& action) { return tell("unRegister", action); }
  // The keys the action has after the call, to `done`.
  Expected<void> setShortcut(const std::vector<std::string>& action, const std::vector<std::int32_t>& keys,
                             std::uint32_t flags, std::function<void(Expected<std::vector<std::int32_t>>)> done) {
    return accel_.call<std::vector<std::int32_t>>("setShortcut", std::move(done), action, keys, flags);
  }
  // globalShortcutPressed (component, action, time) from any component,
  // sent by the daemon alone.
  Expected<dbus::Slot> onPressed(dbus::SessionBus::SignalHandler fn) {
    return components_.listen("globalShortcutPressed", std::move(fn));
  }

 private:
  Expected<void> tell(const char* member, const std::vector<std::string>& action) {
    return accel_.callForReply(member, [](dbus::Message&) {}, action);
  }

  dbus::RemoteInterface accel_, components_;
};

}  // namespace gp::wayland
