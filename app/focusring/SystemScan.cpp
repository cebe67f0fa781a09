/*
 * Walks the on-screen list once, front to back, and answers both questions from that pass. The
 * full-screen question is settled by the first window that decides it, while the anchor is looked
 * for through the whole list. Screen frames go through serverFrame first, because they are
 * compared directly with window bounds.
 */
#include "app/focusring/SystemScan.h"

#include <algorithm>
#include <cmath>

#include "app/focusring/PrimaryScreen.h"

namespace gp {

namespace {

constexpr double kMinVisibleAlpha = 0.01;

// The comparisons are strict, so rectangles that only share an edge do not meet: a window starting
// at x 1920 is off a screen spanning 0 to 1920.
bool intersects(const ScreenRect& a, const ScreenRect& b) {
  return a.x < b.maxX() && b.x < a.maxX() && a.y < b.maxY() && b.y < a.maxY();
}

bool readable(const ScreenRect& r) {
  return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height);
}

}  // namespace

SystemScan scanSystem(const std::vector<WindowInfo>& windows, const std::vector<ScreenInfo>& screens,
                      std::uint32_t anchor, const std::vector<std::uint32_t>& ringed) {
  if (screens.empty()) return {};
  const double primary = primaryScreenHeight(screens);
  std::vector<ScreenRect> areas;
  for (const ScreenInfo& s : screens) areas.push_back(serverFrame(s, primary));

  bool parked = false, found = false, visible = false;
  bool ordinaryInFront = false;  // the full-screen test ends at the first ordinary window
  for (const WindowInfo& w : windows) {
    // An anchor with unreadable bounds is skipped too, so it counts as not found and therefore off
    // screen.
    if (!readable(w.bounds)) continue;
    if (!parked && !ordinaryInFront) {
      const bool own = w.number == anchor || std::find(ringed.begin(), ringed.end(), w.number) != ringed.end();
      if (w.fullScreen && !own) {
        parked = true;
      } else if (w.layer == 0) {
        // A ringed full-screen window at layer 0 also lands here, so a film behind it parks
        // nothing.
        ordinaryInFront = true;
      }
    }
    if (anchor > 0 && w.number == anchor) {
      found = true;
      // An unknown alpha counts as opaque.
      const bool opaque = std::isnan(w.alpha) || w.alpha > kMinVisibleAlpha;
      bool onScreen = false;
      for (const ScreenRect& s : areas) onScreen = onScreen || intersects(w.bounds, s);
      visible = opaque && onScreen;
    }
  }
  return {parked, anchor > 0 && !(found && visible)};
}

}  // namespace gp
