#pragma once
// Between the X server's root pixels (origin at the root's top-left, y
// down) and our points: window-server coordinates (origin at the primary
// screen's top-left, y down) and screen coordinates (origin at the primary
// screen's bottom-left, y up). One scale for the whole display, as X has.
#include <cmath>
#include <cstdint>

#include "platform/system/ScreenGeometry.h"

namespace gp {

struct PixelRect {
  int32_t x = 0, y = 0;
  uint32_t width = 0, height = 0;
  bool operator==(const PixelRect&) const = default;
};

struct X11Geometry {
  double scale = 1;           // pixels per point
  double originX = 0;         // the primary screen's top-left, in root pixels
  double originY = 0;
  double primaryHeight = 0;   // in points

  ScreenPoint toServer(double px, double py) const { return {(px - originX) / scale, (py - originY) / scale}; }
  ScreenRect toServer(const PixelRect& r) const {
    ScreenPoint o = toServer(r.x, r.y);
    return {o.x, o.y, r.width / scale, r.height / scale};
  }
  // Whole pixels; a window is never narrower than one.
  PixelRect toPixels(const ScreenRect& r) const {
    double x0 = std::round(originX + r.x * scale), y0 = std::round(originY + r.y * scale);
    double w = std::max(1.0, std::round(r.width * scale)), h = std::max(1.0, std::round(r.height * scale));
    return {static_cast<int32_t>(x0), static_cast<int32_t>(y0), static_cast<uint32_t>(w), static_cast<uint32_t>(h)};
  }
  ScreenPoint serverToScreen(ScreenPoint p) const { return {p.x, primaryHeight - p.y}; }
  ScreenPoint screenToServer(ScreenPoint p) const { return {p.x, primaryHeight - p.y}; }
  ScreenPoint pixelsToScreen(double px, double py) const { return serverToScreen(toServer(px, py)); }
  // Screen points to root pixels, for warping the pointer.
  ScreenPoint screenToPixels(ScreenPoint p) const {
    ScreenPoint s = screenToServer(p);
    return {originX + s.x * scale, originY + s.y * scale};
  }
};

}  // namespace gp
