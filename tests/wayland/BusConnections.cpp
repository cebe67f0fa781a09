#include "tests/wayland/BusConnections.h"

#include "platform/dbus/BusDaemon.h"

namespace gp::wayland::test {

Expected<std::size_t> connectionsOf(dbus::SessionBus& bus, pid_t pid) {
  dbus::BusDaemon daemon(bus);
  auto names = daemon.namesNow(5);
  if (!names) return names.error();
  std::size_t count = 0;
  for (const std::string& name : *names) {
    if (name.empty() || name.front() != ':') continue;  // a well-known name is one of these again
    // A connection that went meanwhile has no process to tell.
    if (auto owner = daemon.processOfNow(name, 5); owner && *owner == pid) ++count;
  }
  return count;
}

}  // namespace gp::wayland::test
