#pragma once
// On an X11 display the app's desktop services are the display's own: the
// window list, desktops, workspace, hot keys, idle time, the bell and the
// terminal jump replace the simulated desktop's, and the alert sounds play
// through the desktop's sound player (accessibility comes from the
// accessibility bus, AccessibilityWiring; the pasteboard stays simulated).
// Applications are named by the same registry
// discovery uses, so a terminal's windows belong to the host a row names.
#include <sys/types.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/Expected.h"
#include "platform/x11/X11SystemServices.h"

namespace gp {

class LinuxAppServices;

// Connects and puts the services in place; the error says why not, and the
// simulated ones stay.
Expected<std::unique_ptr<X11SystemServices>> useX11DesktopServices(LinuxAppServices& platform,
                                                                   const std::string& display, double scale);

}  // namespace gp
