/*
 * Turns monitor rectangles in root pixels into an ordered screen list and the geometry that
 * converts them to points. Empty monitors are dropped and the primary is moved to the front; its
 * frame then sets the origin and height for every conversion, so the ordering has to come first.
 */
#include "platform/x11/X11ScreenLayout.h"

#include <algorithm>

namespace gp {

namespace {
// Sums in 64 bits, since an origin plus an unsigned width can exceed int32_t. Rectangles that
// merely touch give the empty result.
PixelRect intersect(const PixelRect& a, const PixelRect& b) {
  int64_t x0 = std::max<int64_t>(a.x, b.x), y0 = std::max<int64_t>(a.y, b.y);
  int64_t x1 = std::min<int64_t>(int64_t{a.x} + a.width, int64_t{b.x} + b.width);
  int64_t y1 = std::min<int64_t>(int64_t{a.y} + a.height, int64_t{b.y} + b.height);
  if (x1 <= x0 || y1 <= y0) return {};
  return {static_cast<int32_t>(x0), static_cast<int32_t>(y0), static_cast<uint32_t>(x1 - x0),
          static_cast<uint32_t>(y1 - y0)};
}
}  // namespace

X11ScreenLayout layoutScreens(std::vector<X11Monitor> monitors, std::optional<PixelRect> workArea,
                              uint32_t rootWidth, uint32_t rootHeight, double scale) {
  std::erase_if(monitors, [](const X11Monitor& m) { return m.frame.width == 0 || m.frame.height == 0; });
  // From here the list has at least one entry, which front() and begin() + 1 below rely on.
  if (monitors.empty()) monitors.push_back({"", 1, {0, 0, rootWidth, rootHeight}, true});
  // The primary first (else the one at the root's origin, else the first),
  // the rest left to right.
  auto primary = std::find_if(monitors.begin(), monitors.end(), [](const X11Monitor& m) { return m.primary; });
  if (primary == monitors.end())
    primary = std::find_if(monitors.begin(), monitors.end(),
                           [](const X11Monitor& m) { return m.frame.x == 0 && m.frame.y == 0; });
  if (primary == monitors.end()) primary = monitors.begin();
  std::rotate(monitors.begin(), primary, primary + 1);
  std::stable_sort(monitors.begin() + 1, monitors.end(), [](const X11Monitor& a, const X11Monitor& b) {
    return a.frame.x != b.frame.x ? a.frame.x < b.frame.x : a.frame.y < b.frame.y;
  });

  X11ScreenLayout out;
  scale = scale > 0 ? scale : 1;
  const PixelRect& p = monitors.front().frame;
  out.geometry = {scale, static_cast<double>(p.x), static_cast<double>(p.y), p.height / scale};
  const X11Geometry& g = out.geometry;
  auto toScreenRect = [&g](const PixelRect& r) {
    ScreenRect s = g.toServer(r);
    // Flips y within the primary's height: at 1080 points high, a rectangle at y 0 and 30 high
    // lands at 1050.
    return ScreenRect{s.x, g.primaryHeight - s.y - s.height, s.width, s.height};
  };
  uint32_t nextId = 1;
  for (const X11Monitor& m : monitors) {
    ScreenInfo info;
    // An id of 0 is replaced by the monitor's place in the sorted list, counted from 1.
    info.displayId = m.id ? m.id : nextId;
    ++nextId;
    info.uuid = m.name.empty() ? "x11-" + std::to_string(info.displayId) : m.name;
    info.frame = toScreenRect(m.frame);
    PixelRect visible = m.frame;
    if (workArea) {
      PixelRect v = intersect(m.frame, *workArea);
      // A work area that misses this monitor leaves its whole frame visible.
      if (v.width && v.height) visible = v;
    }
    info.visibleFrame = toScreenRect(visible);
    info.scaleFactor = scale;
    info.menuBarThickness = (visible.y - m.frame.y) / scale;
    out.screens.push_back(std::move(info));
  }
  return out;
}

}  // namespace gp
