#pragma once
// The sd-bus connection under a SessionBus, for the tests' stand-ins that
// play other programs' parts in raw sd-bus where the exported-object layer
// has no word for it. Product code never includes this: it speaks through
// RemoteInterface and ExportedObject, which alone use it inside
// platform/dbus.
#include "platform/dbus/SessionBus.h"

namespace gp::dbus {

// After sending through it, SessionBus::kick() writes the message out.
sd_bus* rawBus(SessionBus& bus);

}  // namespace gp::dbus
