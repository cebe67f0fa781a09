#pragma once
// Where a click on our tray item lies on the screen under sway. A bar there
// (waybar, swaybar) is a layer surface that sway's IPC does not list, and it
// gives Activate a point within the item, not on the screen. What sway does
// say is the room a bar keeps for itself: the focused output's workspace
// area stops short of the output's edge by the bar's height. So the click is
// put on that output, on the bar's inner edge (the line between it and the
// work area), at the end of the bar that holds the tray (the right one, or
// a side bar's bottom, unless waybar's configuration says otherwise), and
// the bar's edge goes with it: what opens from the item opens beside the
// bar, near the item. Without a bar the point stays as given, moved onto
// the output when it is not on it.
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/wayland/sway/SwayIpc.h"

namespace gp::sway {

// The output edge a bar keeps room along.
enum class BarEdge { None, Top, Bottom, Left, Right };

struct TrayClick {
  int x = 0, y = 0;  // layout pixels
  BarEdge bar = BarEdge::None;  // the bar's edge, where its room shows it
  bool operator==(const TrayClick&) const = default;
};

enum class TrayEnd { Left, Center, Right };

// Which part of the bar waybar's configuration (JSON with comments, one bar
// or a list of them) puts its tray module in; the right end where it says
// none or cannot be read.
TrayEnd trayEndInWaybarConfig(std::string_view text);

// From get_outputs and get_workspaces replies; none when no output is active.
std::optional<TrayClick> trayClickOnScreen(const nlohmann::json& outputs, const nlohmann::json& workspaces,
                                           TrayClick fromHost, TrayEnd end);
// Asks sway; the point as given when sway cannot say.
TrayClick trayClickOnScreen(SwayRequests& ipc, TrayClick fromHost, TrayEnd end);

}  // namespace gp::sway
