#pragma once
// What the system watch reads from the window list: whether another
// window shown full screen is in front (a film, a slide show: the rings keep
// out of its way), and whether the ring's anchor window is off screen
// (absent from the on-screen list, nearly transparent, or on no screen).
// Pure; any thread.
#include <cstdint>
#include <vector>

#include "platform/system/Screens.h"
#include "platform/system/WindowList.h"

namespace gp {

struct SystemScan {
  bool parked = false;     // a full-screen window is in front
  bool offScreen = false;  // the anchor window is not to be seen
  bool operator==(const SystemScan&) const = default;
};

// `windows`: the on-screen list, front to back; `anchor`: the one-shot
// ring's window number (0: none); `ringed`: the windows the rings up
// surround (the anchor, the always-on rings' editor window). A full-screen
// window counts when no ordinary window lies in front of it and it is not
// the anchor nor a ringed window itself (a terminal or an editor shown full
// screen keeps its rings). Without screens nothing is parked or off screen.
SystemScan scanSystem(const std::vector<WindowInfo>& windows, const std::vector<ScreenInfo>& screens,
                      std::uint32_t anchor, const std::vector<std::uint32_t>& ringed = {});

}  // namespace gp
