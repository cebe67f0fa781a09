#pragma once
// A test's stand-in for the program's one session-bus connection: what the
// program's SessionBusLink hands the parts that speak on the bus, here
// connected to a private daemon (none when it cannot be reached).
#include <memory>
#include <string>

#include "platform/dbus/SessionBus.h"

namespace gp::test {

inline std::shared_ptr<dbus::SessionBus> sessionBusAt(MainLoop& loop, const std::string& address) {
  auto connected = dbus::SessionBus::connect(loop, address);
  if (!connected) return nullptr;
  return std::shared_ptr<dbus::SessionBus>(std::move(*connected));
}

}  // namespace gp::test
