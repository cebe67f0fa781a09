#pragma once
// Shows the Space a window is on and makes one window of another process the
// front window, for windows the accessibility interface cannot reach (the
// desktop app on another Space, the window an origin was in). Both go through
// services the window server may not offer: a missing service is logged once
// per call and nothing else happens; a window without display or Space is
// left alone silently. Main thread.
#include <sys/types.h>

#include <cstdint>

#include "platform/foundation/Expected.h"

namespace gp {

class Spaces;
class SystemLog;
class Workspace;

class SpaceSwitcher {
 public:
  // Every reference must outlive the switcher.
  SpaceSwitcher(Spaces& spaces, Workspace& workspace, SystemLog& log)
      : spaces_(spaces), workspace_(workspace), log_(log) {}

  // The window's display switches to the first Space the window is on.
  void switchToSpace(std::uint32_t wid);
  // The window comes to the front with its process.
  void focusWindow(pid_t pid, std::uint32_t wid);

 private:
  void logNoWorkspaces(const Error& error);

  Spaces& spaces_;
  Workspace& workspace_;
  SystemLog& log_;
};

}  // namespace gp
