#pragma once
// In a Wayland session our windows live on Xwayland, whose window list,
// hot keys and idle time see only other X11 clients. The first desktop
// backend that answers (WaylandBackends.h) replaces the window list, Spaces,
// workspace and hot keys, and the terminal jump runs over them; idle time
// comes from the compositor. The log says which backend was chosen and what
// it cannot see.
#include <memory>
#include <string>
#include <vector>

#include "app/program/WaylandBackends.h"

namespace gp {

class LinuxAppServices;
class ProcessCommandRunner;
namespace dbus {
class SessionBus;
}
namespace wayland {
class WaylandDisplay;
}

class WaylandDesktop {
 public:
  // Call after the X11 display's services are in place. `notes` gets the
  // lines for the log. `bus` is the program's session-bus connection (none:
  // one of its own, when the session has a bus).
  static std::unique_ptr<WaylandDesktop> use(LinuxAppServices& platform, const std::string& waylandDisplay,
                                             std::vector<std::string>& notes,
                                             std::shared_ptr<dbus::SessionBus> bus = nullptr);
  ~WaylandDesktop();
  // Where the chosen desktop must be told where our windows go; none else.
  const std::function<void(std::uint32_t, int, int, bool)>& placeX11Window() const { return backend_.placeX11Window; }
  const TrayClickPlace& trayClickPlace() const { return backend_.trayClickPlace; }
  WaylandDesktop(const WaylandDesktop&) = delete;
  WaylandDesktop& operator=(const WaylandDesktop&) = delete;

 private:
  WaylandDesktop() = default;
  // The backend goes first: a KDE or GNOME one still says goodbye on the bus.
  std::shared_ptr<dbus::SessionBus> bus_;
  std::shared_ptr<wayland::WaylandDisplay> display_;
  WaylandBackendServices backend_;
  std::shared_ptr<ProcessCommandRunner> commands_;
};

}  // namespace gp
