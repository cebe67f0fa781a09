/*
 * Finds the height of the primary screen and flips screen frames to y-down coordinates against it.
 */
#include "app/focusring/PrimaryScreen.h"

#include <algorithm>

namespace gp {

double primaryScreenHeight(const std::vector<ScreenInfo>& screens) {
  auto primary = std::find_if(screens.begin(), screens.end(),
                              [](const ScreenInfo& s) { return s.frame.x == 0 && s.frame.y == 0; });
  if (primary != screens.end()) return primary->frame.height;
  return screens.empty() ? 0 : screens.front().frame.height;
}

ScreenRect serverFrame(const ScreenInfo& screen, double primaryHeight) {
  const ScreenRect& f = screen.frame;
  // With a primary height of 900, a frame at y 900 and 600 high has maxY 1500 and lands at y -600.
  return {f.x, primaryHeight - f.maxY(), f.width, f.height};
}

}  // namespace gp
