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
#include "platform/wayland/DesktopBackendServices.h"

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

// A backend's services; one left empty keeps the X11 display's.
using WaylandBackendServices = wayland::DesktopBackendServices;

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
