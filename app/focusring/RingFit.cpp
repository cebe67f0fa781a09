/*
 * Clips a ring to a screen and picks the side its pill goes on, from rectangles alone.
 */
#include "app/focusring/RingFit.h"

#include <algorithm>

namespace gp::ringfit {

ScreenRect insideScreen(const ScreenRect& ring, const ScreenRect& screen) {
  const double minX = screen.x + kScreenInset, maxX = screen.maxX() - kScreenInset;
  const double minY = screen.y + kScreenInset, maxY = screen.maxY() - kScreenInset;
  // A ring that misses the screen, or a screen too small to inset, is left.
  if (ring.maxX() <= screen.x || ring.x >= screen.maxX() || ring.maxY() <= screen.y || ring.y >= screen.maxY() ||
      maxX <= minX || maxY <= minY)
    return ring;
  // On a screen from 0 to 1000, a ring from -8 to 1008 becomes 4 to 996.
  const double x0 = std::max(ring.x, minX), x1 = std::min(ring.maxX(), maxX);
  const double y0 = std::max(ring.y, minY), y1 = std::min(ring.maxY(), maxY);
  // A ring lying wholly in the 4-point border would end up with no size, so it is returned as it
  // came.
  if (x1 <= x0 || y1 <= y0) return ring;
  return {x0, y0, x1 - x0, y1 - y0};
}

CaptionPlace captionPlace(const ScreenRect& ring, const ScreenRect& area) {
  const double need = kCaptionPillHeight + 1;
  if (ring.maxY() + need <= area.maxY()) return CaptionPlace::above;
  if (ring.y - need >= area.y) return CaptionPlace::below;
  return CaptionPlace::inside;
}

}  // namespace gp::ringfit
