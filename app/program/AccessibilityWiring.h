#pragma once
// On an X11 display the app reads other applications over the desktop's
// accessibility bus (AT-SPI2): the switch that says whether it is on, read
// and followed on the session bus, and the interface the focus ring's pane
// locator asks, in place of the simulated one. Without a session bus the
// simulated interface (with no applications) stays. Main thread only.
#include <memory>
#include <string>

#include "platform/foundation/Expected.h"

namespace gp {

class AtspiAccessibility;
class LinuxAppServices;
class WindowList;

namespace dbus {
class SessionBus;
}
namespace atspi {
class AccessibilityBusStatus;
}

class DesktopAccessibility {
 public:
  // Puts the interface in the platform's desktop services; the error says
  // why not. `scale` is the display's pixels per point; `bus` the program's
  // session-bus connection (none: one of its own), on which the
  // accessibility bus's address and state are asked.
  static Expected<std::unique_ptr<DesktopAccessibility>> start(LinuxAppServices& platform,
                                                               std::shared_ptr<const WindowList> windows,
                                                               double scale,
                                                               std::shared_ptr<dbus::SessionBus> bus = nullptr);
  ~DesktopAccessibility();

 private:
  DesktopAccessibility() = default;

  std::shared_ptr<dbus::SessionBus> session_;
  std::shared_ptr<AtspiAccessibility> accessibility_;
  std::unique_ptr<atspi::AccessibilityBusStatus> status_;
};

}  // namespace gp
