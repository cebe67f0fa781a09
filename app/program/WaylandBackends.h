#pragma once
// The desktop backends of a Wayland session, tried in order until one
// answers: each gives the services that replace the X11 display's window
// list, Spaces, workspace and hot keys (which see only Xwayland windows and
// receive no keys while a native window has the focus), or the error that
// says why not. Adding a desktop is one line in the table (WaylandBackends.cpp).
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/Expected.h"
#include "platform/system/HotKeys.h"
#include "platform/system/KeyNames.h"
#include "platform/system/Spaces.h"
#include "platform/system/WindowList.h"
#include "platform/system/Workspace.h"
#include "platform/x11/X11Tray.h"

namespace gp {

class Environment;
class LinuxAppServices;
class MainLoop;
class ProcessTable;
namespace dbus {
class SessionBus;
}

// What a backend may use.
struct WaylandBackendContext {
  LinuxAppServices* platform;  // the program's (its options for the KDE and GNOME backends)
  std::shared_ptr<dbus::SessionBus> bus;  // the session bus; null when none answers
  MainLoop& loop;
  const Environment& environment;
  const ProcessTable& processes;
  std::function<std::string(pid_t)> identify;              // a process's bundle identifier
  std::shared_ptr<Workspace> opener;                        // the X11 display's, for URLs and files
};

// A backend's services; one left empty keeps the X11 display's. The
// connections behind them live as long as `owner`.
struct WaylandBackendServices {
  std::shared_ptr<WindowList> windowList;
  std::shared_ptr<Spaces> spaces;
  std::shared_ptr<Workspace> workspace;
  std::shared_ptr<HotKeys> hotKeys;
  std::shared_ptr<KeyNames> keyNames;  // the names of the keys the hot keys bind
  // Puts one of our Xwayland windows (X id) at a place in pixels, on every
  // workspace when `sticky`, where the desktop would not leave it where it
  // asked to be; none where it does.
  std::function<void(std::uint32_t xid, int x, int y, bool sticky)> placeX11Window;
  // Where a tray host's click point (StatusNotifierItem's Activate) lies in
  // root pixels, and its panel's edge when the desktop tells, where the host
  // does not give it so; none where it does.
  X11Tray::ClickPlace trayClickPlace;
  std::vector<std::string> blindSpots;  // what it cannot see or do, for the log
  std::vector<std::string> notes;       // more lines for the log
  std::shared_ptr<void> owner;
};

using WaylandBackendStart = Expected<WaylandBackendServices> (*)(const WaylandBackendContext&);

struct WaylandBackend {
  const char* name;
  WaylandBackendStart start;
};

// In the order they are tried.
std::span<const WaylandBackend> waylandBackends();

// One per desktop.
Expected<WaylandBackendServices> startSwayBackend(const WaylandBackendContext& context);
Expected<WaylandBackendServices> startKWinBackend(const WaylandBackendContext& context);
Expected<WaylandBackendServices> startGnomeShellBackend(const WaylandBackendContext& context);

}  // namespace gp
