/*
 * Keeps the backend table in static storage, so the span handed out stays valid for the whole run.
 */
#include "app/program/WaylandBackends.h"

namespace gp {

namespace {
constexpr WaylandBackend kBackends[] = {
    {"sway (i3 IPC)", &startSwayBackend},
    {"KWin", &startKWinBackend},
    {"GNOME Shell", &startGnomeShellBackend},
};
}  // namespace

std::span<const WaylandBackend> waylandBackends() { return kBackends; }

}  // namespace gp
