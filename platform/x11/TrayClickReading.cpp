#include "platform/x11/TrayClickReading.h"

#include <algorithm>
#include <cmath>

namespace gp {

namespace {
// Where a root-pixel point lies: on no screen, in a work area, or on a
// panel beside one; and how far it is from its screen's nearest edge.
struct Spot {
  int rank = 2;  // 0 on a panel, 1 in a work area, 2 on no screen
  double edge = 0;
};

bool inside(const ScreenRect& r, ScreenPoint p) {
  return p.x >= r.x && p.x <= r.maxX() && p.y >= r.y && p.y <= r.maxY();
}

Spot spotOf(double px, double py, const X11Geometry& g, const std::vector<ScreenInfo>& screens) {
  const ScreenPoint p = g.pixelsToScreen(px, py);
  for (const ScreenInfo& s : screens) {
    if (!inside(s.frame, p)) continue;
    const double edge = std::min({p.x - s.frame.x, s.frame.maxX() - p.x, p.y - s.frame.y, s.frame.maxY() - p.y});
    // Strictly inside the work area: a point on its edge is on the panel's.
    const ScreenRect& a = s.visibleFrame;
    const bool inArea = p.x > a.x && p.x < a.maxX() && p.y > a.y && p.y < a.maxY();
    return {inArea ? 1 : 0, edge};
  }
  return {};
}
}  // namespace

TrayClickReading readTrayClick(ScreenPoint host, const std::optional<ScreenPoint>& pointer, const X11Geometry& g,
                               const std::vector<ScreenInfo>& screens) {
  using From = TrayClickReading::From;
  std::vector<TrayClickReading> readings = {{host.x, host.y, From::HostPixels}};
  if (g.scale > 1.01 || g.scale < 0.99) readings.push_back({host.x * g.scale, host.y * g.scale, From::HostScaled});
  if (pointer) {
    const Spot at = spotOf(pointer->x, pointer->y, g, screens);
    const double near = kPointerNearHost * g.scale;
    const bool byHost = std::any_of(readings.begin(), readings.end(), [&](const TrayClickReading& r) {
      return std::hypot(r.x - pointer->x, r.y - pointer->y) <= near;
    });
    const bool hostOffScreens = std::all_of(readings.begin(), readings.end(), [&](const TrayClickReading& r) {
      return spotOf(r.x, r.y, g, screens).rank == 2;
    });
    if (at.rank == 0 || (at.rank == 1 && (byHost || hostOffScreens))) return {pointer->x, pointer->y, From::Pointer};
  }
  // On a panel before in a work area before off every screen; then nearer
  // a screen's edge, where trays are; then the host's own pixels.
  auto better = [&](const TrayClickReading& a, const TrayClickReading& b) {
    const Spot sa = spotOf(a.x, a.y, g, screens), sb = spotOf(b.x, b.y, g, screens);
    if (sa.rank != sb.rank) return sa.rank < sb.rank;
    return sa.edge < sb.edge - 0.5;
  };
  TrayClickReading best = readings.front();
  for (const TrayClickReading& r : readings)
    if (better(r, best)) best = r;
  return best;
}

const char* trayClickSourceName(TrayClickReading::From from) {
  switch (from) {
    case TrayClickReading::From::Pointer: return "pointer";
    case TrayClickReading::From::HostPixels: return "host";
    case TrayClickReading::From::HostScaled: return "host scaled";
  }
  return "host";
}

}  // namespace gp
