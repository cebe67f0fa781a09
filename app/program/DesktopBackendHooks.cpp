#include <cerrno>

#include "app/program/WaylandBackends.h"

// The desktops whose backends are still to come: each answers that it has
// none, so the next in the table is tried.
namespace gp {

Expected<WaylandBackendServices> startKWinBackend(const WaylandBackendContext&) {
  return makeError("no KWin backend in this build", ENOSYS);
}

Expected<WaylandBackendServices> startGnomeShellBackend(const WaylandBackendContext&) {
  return makeError("no GNOME Shell backend in this build", ENOSYS);
}

}  // namespace gp
