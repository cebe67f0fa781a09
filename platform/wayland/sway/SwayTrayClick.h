#pragma once
// Where a click on our tray item lies on the screen under sway. A bar there
// (waybar) is a layer surface that sway's IPC does not list, and it gives
// Activate the point within the bar, not on the screen. What sway does say is
// the room a bar keeps for itself: the focused output's workspace area stops
// short of the output's edge by the bar's height. So the click is put on that
// output, on the bar's inner edge (below a bar at the top, above one at the
// bottom), at the item's x: what opens from the item opens beside the bar.
// A point already on the output keeps its x; without a bar it stays as given.
#include <optional>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/wayland/sway/SwayIpc.h"

namespace gp::sway {

struct TrayClick {
  int x = 0, y = 0;  // layout pixels
  bool operator==(const TrayClick&) const = default;
};

// From get_outputs and get_workspaces replies; none when no output is active.
std::optional<TrayClick> trayClickOnScreen(const nlohmann::json& outputs, const nlohmann::json& workspaces,
                                           TrayClick fromHost);
// Asks sway; the point as given when sway cannot say.
TrayClick trayClickOnScreen(SwayRequests& ipc, TrayClick fromHost);

}  // namespace gp::sway
