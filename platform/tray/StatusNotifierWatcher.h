#pragma once
// The tray's watcher on the session bus (org.kde.StatusNotifierWatcher at
// /StatusNotifierWatcher of the same name): items register with it, and it
// says whether a tray host shows them. Main thread.
#include <functional>
#include <string>

#include "platform/dbus/RemoteInterface.h"

namespace gp::tray {

class StatusNotifierWatcher {
 public:
  static constexpr const char* kName = "org.kde.StatusNotifierWatcher";
  static constexpr const char* kPath = "/StatusNotifierWatcher";

  explicit StatusNotifierWatcher(dbus::SessionBus& bus)
      : watcher_(bus, kName, kPath, kName), properties_(bus, kName, kPath, "org.freedesktop.DBus.Properties") {}

  // Registers the item that `service` (our name on the bus) serves.
  Expected<void> registerItem(const std::string& service, std::function<void(Expected<void>)> done) {
    return watcher_.call<void>("RegisterStatusNotifierItem", std::move(done), service);
  }
  // Whether a host shows the watcher's items now, to `done`.
  Expected<void> hostRegistered(std::function<void(Expected<dbus::InVariant<bool>>)> done) {
    return properties_.call<dbus::InVariant<bool>>("Get", std::move(done), kName, "IsStatusNotifierHostRegistered");
  }
  // A host coming or going, from whichever name sends it: the handler asks again.
  Expected<dbus::Slot> onHostRegistered(dbus::SessionBus::SignalHandler fn) {
    return watcher_.listenFromAnyone("StatusNotifierHostRegistered", std::move(fn));
  }
  Expected<dbus::Slot> onHostUnregistered(dbus::SessionBus::SignalHandler fn) {
    return watcher_.listenFromAnyone("StatusNotifierHostUnregistered", std::move(fn));
  }

 private:
  dbus::RemoteInterface watcher_, properties_;
};

}  // namespace gp::tray
