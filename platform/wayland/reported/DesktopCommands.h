#pragma once
// What a compositor-side script can be asked to do for the reported desktop:
// bring a window forward (switching to its desktop) and show a desktop. Both
// may be called from any thread; the request goes out on the main loop and
// its outcome is not waited for.
#include <string>

namespace gp::wayland {

class DesktopCommands {
 public:
  virtual ~DesktopCommands() = default;
  virtual void activateWindow(const std::string& id) = 0;
  virtual void showDesktop(int desktop) = 0;  // from 1
};

}  // namespace gp::wayland
