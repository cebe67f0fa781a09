#pragma once
// What a Wayland desktop backend gives the program: the desktop services it
// replaces (any may be empty: the program keeps the Xwayland one), the object
// that keeps its connection alive (dropping it ends the backend and takes
// back what it set up on the desktop), and notes for the start-up log about
// what it cannot see.
#include <memory>
#include <string>
#include <vector>

#include "platform/system/HotKeys.h"
#include "platform/system/Spaces.h"
#include "platform/system/WindowList.h"
#include "platform/system/Workspace.h"

namespace gp::wayland {

struct DesktopBackendServices {
  std::string name;  // for the log: "KWin", "GNOME Shell"
  std::shared_ptr<WindowList> windowList;
  std::shared_ptr<Spaces> spaces;
  std::shared_ptr<Workspace> workspace;
  std::shared_ptr<HotKeys> hotKeys;
  std::shared_ptr<void> backend;
  std::vector<std::string> notes;
};

}  // namespace gp::wayland
