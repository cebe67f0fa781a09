#pragma once
// The one height every conversion between window-server coordinates
// (top-left origin, y down) and screen coordinates (bottom-left origin, y up)
// is made against: the pane locator's and the system watch's, so the two
// never disagree when the primary screen moves. Any thread.
#include <vector>

#include "platform/system/Screens.h"

namespace gp {

// The height of the screen whose frame starts at (0, 0), else of the first
// screen; 0 without screens.
double primaryScreenHeight(const std::vector<ScreenInfo>& screens);

// A screen's frame in window-server coordinates.
ScreenRect serverFrame(const ScreenInfo& screen, double primaryHeight);

}  // namespace gp
