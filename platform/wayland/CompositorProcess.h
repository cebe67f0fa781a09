#pragma once
// The process of the Wayland compositor: whoever accepts connections on the
// display's socket, as the kernel tells it (SO_PEERCRED). Under GNOME that is
// GNOME Shell itself, which no other program of the user can be, even one
// that took a name of the Shell's on the session bus.
#include <sys/types.h>

#include <optional>
#include <string>

#include "platform/foundation/Expected.h"

namespace gp::wayland {

// `display`: WAYLAND_DISPLAY, a socket name in `runtimeDir` or an absolute
// path. An error when nothing accepts a connection there.
Expected<pid_t> compositorProcess(const std::string& display, const std::string& runtimeDir);

}  // namespace gp::wayland
