#include <cerrno>

#include "app/program/WaylandBackends.h"
#include "app/program/WaylandDesktopOptions.h"
#include "platform/dbus/SessionBus.h"

// KDE Plasma and GNOME: each answers only when its compositor owns its name
// on the session bus, so the next in the table is tried otherwise.
namespace gp {

Expected<WaylandBackendServices> startKWinBackend(const WaylandBackendContext& context) {
  if (!context.bus) return makeError("no session bus", ENOENT);
  if (!context.bus->nameHasOwner("org.kde.KWin")) return makeError("org.kde.KWin is not on the session bus", ENOENT);
  auto connected = wayland::connectKWinDesktop(context.loop, *context.bus, kwinDesktopOptions(*context.platform, context.opener));
  if (!connected) return connected.error();
  return std::move(*connected);
}

Expected<WaylandBackendServices> startGnomeShellBackend(const WaylandBackendContext& context) {
  if (!context.bus) return makeError("no session bus", ENOENT);
  if (!context.bus->nameHasOwner("org.gnome.Shell"))
    return makeError("org.gnome.Shell is not on the session bus", ENOENT);
  auto connected = wayland::connectGnomeShellDesktop(context.loop, *context.bus,
                                                     gnomeShellBackendOptions(*context.platform, context.opener));
  if (!connected) return connected.error();
  return std::move(*connected);
}

}  // namespace gp
