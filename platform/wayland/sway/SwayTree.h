#pragma once
// The windows in sway's layout tree (get_tree), native and Xwayland alike:
// each view with its container id, process, rectangle, title, app id or X11
// class, state and workspace, front to back. Front to back follows the focus
// order sway keeps at every level (the window focused last first), floating
// windows of a workspace before its tiled ones, and the workspaces shown
// before hidden ones.
#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/foundation/Expected.h"
#include "platform/system/ScreenGeometry.h"

namespace gp::sway {

struct SwayWindow {
  std::int64_t id = 0;      // the container id, as in "[con_id=N]"
  pid_t pid = 0;            // 0 when sway does not know it
  std::string title;
  std::string appId;        // a native window's app id, else the X11 class
  std::uint32_t x11Window = 0;  // an Xwayland window's X id; 0 for a native one
  ScreenRect rect;          // in the layout's coordinates (pixels)
  bool focused = false;
  bool urgent = false;
  bool visible = false;     // on a workspace that shows
  bool floating = false;
  bool fullScreen = false;  // full screen on its output or globally
  std::string workspace;    // its workspace's name; empty in the scratchpad
  std::int64_t workspaceId = 0;
  std::string output;       // the output it is on

  bool operator==(const SwayWindow&) const = default;
};

// A node's "rect"; empty when it has none.
ScreenRect rectOf(const nlohmann::json& node);

// Fails when the text is not a tree.
Expected<std::vector<SwayWindow>> windowsInTree(const nlohmann::json& tree);

class SwayRequests;
// The views sway has now (get_tree); fails when it cannot be asked.
Expected<std::vector<SwayWindow>> currentViews(SwayRequests& ipc);

struct SwayWorkspaceInfo {
  std::int64_t id = 0;
  int num = -1;
  std::string name;
  std::string output;
  bool visible = false;
  bool focused = false;
  bool operator==(const SwayWorkspaceInfo&) const = default;
};

// From get_workspaces; fails when it is not a list.
Expected<std::vector<SwayWorkspaceInfo>> workspacesIn(const nlohmann::json& reply);

}  // namespace gp::sway
