#pragma once
// What a Wayland desktop backend gives the program: the desktop services it
// replaces (any may be empty: the program keeps the Xwayland one), how it
// places our windows and reads tray clicks where the desktop needs it, the
// object that keeps its connection alive (dropping it ends the backend and
// takes back what it set up on the desktop), and lines for the start-up log
// about what it cannot see. One shape for every backend.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/system/HotKeys.h"
#include "platform/system/KeyNames.h"
#include "platform/system/Spaces.h"
#include "platform/system/TrayClick.h"
#include "platform/system/WindowList.h"
#include "platform/system/Workspace.h"

namespace gp::wayland {

struct DesktopBackendServices {
  std::string name;  // for the log: "KWin", "GNOME Shell"
  std::shared_ptr<WindowList> windowList;
  std::shared_ptr<Spaces> spaces;
  std::shared_ptr<Workspace> workspace;
  std::shared_ptr<HotKeys> hotKeys;
  std::shared_ptr<KeyNames> keyNames;  // the names of the keys the hot keys bind
  // Puts one of our Xwayland windows (X id) at a place in pixels, on every
  // workspace when `sticky`, where the desktop would not leave it where it
  // asked to be; none where it does.
  std::function<void(std::uint32_t xid, int x, int y, bool sticky)> placeX11Window;
  // Gives one of our Xwayland windows (X id) the keyboard where the
  // compositor refuses Xwayland's own request (GNOME's focus-stealing
  // prevention); none where that request is enough.
  std::function<void(std::uint32_t xid)> focusX11Window;
  // Where a tray host's click point lies, where the host does not say; none
  // where it does.
  TrayClickPlace trayClickPlace;
  // Whether the compositor minimises our Xwayland windows when asked (sway
  // has no minimised state): where it does not, title bars offer no button.
  bool minimizesWindows = true;
  std::vector<std::string> blindSpots;  // what it cannot see or do, for the log
  std::vector<std::string> notes;       // more lines for the log
  std::shared_ptr<void> backend;        // keeps the connections behind the services
};

}  // namespace gp::wayland
