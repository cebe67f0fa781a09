#pragma once
// The connections a process holds on a bus, as the bus daemon knows them:
// the program speaks on the session bus through one connection, however
// many of its parts (the desktop's backend, the tray, dconf, the terminals'
// services) have spoken.
#include <sys/types.h>

#include <cstddef>

#include "platform/dbus/SessionBus.h"
#include "platform/foundation/Expected.h"

namespace gp::wayland::test {

// How many unique names on `bus`'s daemon belong to the process `pid`.
Expected<std::size_t> connectionsOf(dbus::SessionBus& bus, pid_t pid);

}  // namespace gp::wayland::test
