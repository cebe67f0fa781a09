#pragma once
// The connections a process holds on a bus, as the bus daemon knows them:
// the program speaks on the session bus through one connection, however
// many of its parts (the desktop's backend, the tray, the portal, dconf,
// the terminals' services) have spoken.
#include <sys/types.h>

#include <cstddef>
#include <string>

#include "platform/dbus/BusDaemon.h"
#include "platform/foundation/Expected.h"

namespace gp::test {

// How many unique names on `bus`'s daemon belong to the process `pid`.
inline Expected<std::size_t> connectionsOf(dbus::SessionBus& bus, pid_t pid) {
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

}  // namespace gp::test
