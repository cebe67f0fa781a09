/*
 * Builds Screen values from the window server's display records and picks one by order, overlap or
 * point. The lookups all go through all(), which asks the server again on each call, so they
 * depend on its order.
 */
#include "platform/ui/Screen.h"

#include "platform/ui/WindowServer.h"

namespace gp {

// A scale factor of zero or less becomes 1, which keeps it usable as a divisor.
Screen::Screen(const ScreenInfo& info, EdgeInsets safeArea)
    : frame_(toRect(info.frame)),
      visibleFrame_(toRect(info.visibleFrame)),
      safeArea_(safeArea),
      scale_(info.scaleFactor > 0 ? info.scaleFactor : 1),
      displayId_(info.displayId),
      uuid_(info.uuid),
      menuBar_(info.menuBarThickness) {}

std::vector<Screen> Screen::all(const WindowServer& server) {
  std::vector<Screen> out;
  for (const auto& info : server.screens()) out.emplace_back(info, server.safeAreaInsets(info.displayId));
  return out;
}

std::optional<Screen> Screen::primary(const WindowServer& server) {
  auto screens = all(server);
  if (screens.empty()) return std::nullopt;
  return screens.front();
}

std::optional<Screen> Screen::bestFor(const WindowServer& server, const Rect& r) {
  std::optional<Screen> best;
  double bestArea = 0;
  for (auto& s : all(server)) {
    Rect overlap = s.frame().intersection(r.standardized());
    double area = overlap.width() * overlap.height();
    // The strict comparison ignores overlaps without area and keeps the earlier screen on a tie.
    if (area > bestArea) {
      bestArea = area;
      best = s;
    }
  }
  return best;
}

std::optional<Screen> Screen::containing(const WindowServer& server, Point p) {
  for (auto& s : all(server))
    if (s.frame().contains(p)) return s;
  return std::nullopt;
}

}  // namespace gp
