#pragma once
// Whether rectangles above a window cover all of it (root pixels): what is
// left of the window once each is cut away, as at most a few rectangles.
#include <vector>

#include "platform/x11/X11Geometry.h"

namespace gp {

bool coveredWhole(const PixelRect& window, const std::vector<PixelRect>& above);

}  // namespace gp
