#pragma once
// What the system watch reads from the window list: whether a full-screen
// cover (a window of the cover owner above the normal layer that spans 95 %
// of a screen both ways) hides the desktop, and whether the ring's anchor
// window is off screen (absent from the on-screen list, nearly transparent,
// or on no screen). Pure; any thread.
#include <sys/types.h>

#include <cstdint>
#include <vector>

#include "platform/system/Screens.h"
#include "platform/system/WindowList.h"

namespace gp {

struct SystemScan {
  bool parked = false;     // a cover hides the desktop
  bool offScreen = false;  // the anchor window is not to be seen
  bool operator==(const SystemScan&) const = default;
};

// `windows`: the on-screen list, front to back; `coverOwner`: the cover
// owner's pid (−1 for none); `anchor`: the ring's window number (0: none).
// Without screens nothing is parked or off screen.
SystemScan scanSystem(const std::vector<WindowInfo>& windows, pid_t coverOwner,
                      const std::vector<ScreenInfo>& screens, std::uint32_t anchor);

}  // namespace gp
