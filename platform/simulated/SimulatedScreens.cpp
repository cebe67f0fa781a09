/*
 * Mirrors display frames and the pointer vertically, using the height of the first display; x and
 * sizes stay unchanged.
 */
#include "platform/simulated/SimulatedScreens.h"

namespace gp {

namespace {

double primaryHeight(const std::vector<sim::Display>& displays) {
  return displays.empty() ? 0 : displays.front().frame.height;
}

// The bottom edge becomes the new origin: with height 900, a rectangle whose maxY is 300 gets y
// 600.
ScreenRect flip(const ScreenRect& r, double height) {
  return {r.x, height - r.maxY(), r.width, r.height};
}

}  // namespace

std::vector<ScreenInfo> SimulatedScreens::screens() const {
  const auto displays = desktop_->displays();
  const double height = primaryHeight(displays);
  std::vector<ScreenInfo> out;
  for (const auto& d : displays) {
    out.push_back(ScreenInfo{d.id, d.uuid, flip(d.frame, height),
                             flip(d.visibleFrame.value_or(d.frame), height), d.scaleFactor,
                             d.menuBarThickness});
  }
  return out;
}

ScreenPoint SimulatedScreens::pointerLocation() const {
  const auto p = desktop_->pointer();
  return {p.x, primaryHeight(desktop_->displays()) - p.y};
}

}  // namespace gp
