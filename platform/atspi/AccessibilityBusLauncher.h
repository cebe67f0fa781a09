#pragma once
// The accessibility bus's launcher on the session bus (org.a11y.Bus at
// /org/a11y/bus): the bus's address, and its IsEnabled switch
// (org.a11y.Status), read, set and followed. Main thread.
#include <functional>
#include <string>

#include "platform/atspi/AtspiProtocol.h"
#include "platform/dbus/RemoteInterface.h"

namespace gp::atspi {

class AccessibilityBusLauncher {
 public:
  explicit AccessibilityBusLauncher(dbus::SessionBus& bus)
      : launcher_(bus, kBusName, kBusPath, kBusInterface),
        properties_(bus, kBusName, kBusPath, "org.freedesktop.DBus.Properties") {}

  // The accessibility bus's address; the reply to `done`.
  Expected<void> address(dbus::SessionBus::ReplyHandler done) {
    return launcher_.callForReply("GetAddress", std::move(done));
  }
  Expected<void> enabled(std::function<void(Expected<dbus::Variant>)> done) {
    return properties_.call<dbus::Variant>("Get", std::move(done), kStatusInterface, kEnabledProperty);
  }
  Expected<void> turnOn(dbus::SessionBus::ReplyHandler done) {
    return properties_.callForReply("Set", std::move(done), kStatusInterface, kEnabledProperty, dbus::Variant(true));
  }
  // PropertiesChanged of org.a11y.Status, from the launcher alone.
  Expected<dbus::Slot> onStatusChanged(dbus::SessionBus::SignalHandler fn) {
    return properties_.listen("PropertiesChanged", std::move(fn), kStatusInterface);
  }

 private:
  dbus::RemoteInterface launcher_, properties_;
};

}  // namespace gp::atspi
