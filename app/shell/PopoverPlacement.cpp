#include "app/shell/PopoverPlacement.h"

#include <algorithm>
#include <cmath>

namespace gp::popoverplacement {

namespace {
// `v` kept `margin` inside [lo, hi]; the low end wins where there is no room.
double within(double v, double lo, double hi, double margin) { return std::max(lo + margin, std::min(v, hi - margin)); }
}  // namespace

std::optional<Screen> anchorScreen(const std::vector<Screen>& screens, Point pointer,
                                   const std::optional<Screen>& buttonScreen, const std::optional<Screen>& mainScreen) {
  for (const Screen& s : screens)
    if (s.frame().contains(pointer)) return s;
  if (buttonScreen) return buttonScreen;
  return mainScreen;
}

namespace {
// The button's middle along one axis of `anchor` (x, or y when `vertical`),
// kept at the same distance from that axis's far edge (the right, the top)
// when the button is on another screen; 12 points in from that edge
// without a button; always 12 points inside.
double alongAxis(const Screen& anchor, const std::optional<ButtonPlace>& button, bool vertical) {
  auto lo = [vertical](const Rect& r) { return vertical ? r.minY() : r.minX(); };
  auto hi = [vertical](const Rect& r) { return vertical ? r.maxY() : r.maxX(); };
  const Rect screen = anchor.frame();
  double v = hi(screen) - kEdgeMargin;
  if (button) {
    const double mid = vertical ? button->midY : button->midX;
    v = mid;
    if (button->screen && button->screen->displayId() != anchor.displayId())
      v = hi(screen) - (hi(button->screen->frame()) - mid);
  }
  return within(v, lo(screen), hi(screen), kEdgeMargin);
}
}  // namespace

double anchorX(const Screen& anchor, const std::optional<ButtonPlace>& button) {
  return alongAxis(anchor, button, false);
}

double anchorY(const Screen& anchor, const std::optional<ButtonPlace>& button) {
  return alongAxis(anchor, button, true);
}

Hang hangBeside(const Screen& screen, PanelEdge edge, const std::optional<ButtonPlace>& button) {
  const Rect frame = screen.frame(), area = screen.visibleFrame();
  const EdgeInsets safe = screen.safeAreaInsets();
  // The button's window counts on its own screen only.
  std::optional<Rect> own;
  if (button && button->frame && (!button->screen || button->screen->displayId() == screen.displayId()))
    own = button->frame;
  switch (edge) {
    case PanelEdge::Bottom: {
      double line = std::max(area.minY(), frame.minY() + safe.bottom);
      if (own) line = std::max(line, own->maxY());
      return {edge, line, anchorX(screen, button)};
    }
    case PanelEdge::Left: {
      double line = std::max(area.minX(), frame.minX() + safe.left);
      if (own) line = std::max(line, own->maxX());
      return {edge, line, anchorY(screen, button)};
    }
    case PanelEdge::Right: {
      double line = std::min(area.maxX(), frame.maxX() - safe.right);
      if (own) line = std::min(line, own->minX());
      return {edge, line, anchorY(screen, button)};
    }
    case PanelEdge::Top: break;
  }
  double line = std::min(area.maxY(), frame.maxY() - safe.top);
  if (own) line = std::min(line, own->minY());
  return {PanelEdge::Top, line, anchorX(screen, button)};
}

RectEdge popoverSide(PanelEdge edge) {
  switch (edge) {
    case PanelEdge::Top: return RectEdge::MinY;
    case PanelEdge::Bottom: return RectEdge::MaxY;
    case PanelEdge::Left: return RectEdge::MaxX;
    case PanelEdge::Right: return RectEdge::MinX;
  }
  return RectEdge::MinY;
}

Rect anchorFrame(const Hang& h) {
  const double half = kAnchorWidth / 2;
  switch (h.edge) {
    case PanelEdge::Top: return Rect::make(h.along - half, h.line - kAnchorHeight, kAnchorWidth, kAnchorHeight);
    case PanelEdge::Bottom: return Rect::make(h.along - half, h.line, kAnchorWidth, kAnchorHeight);
    case PanelEdge::Left: return Rect::make(h.line, h.along - half, kAnchorHeight, kAnchorWidth);
    case PanelEdge::Right: return Rect::make(h.line - kAnchorHeight, h.along - half, kAnchorHeight, kAnchorWidth);
  }
  return {};
}

std::optional<Rect> clampedFrame(const Rect& window, const Hang& hang, const std::optional<Rect>& workArea) {
  const Size size = window.size;
  Point to = window.origin;
  switch (hang.edge) {
    case PanelEdge::Top: to.y = hang.line - size.height; break;
    case PanelEdge::Bottom: to.y = hang.line; break;
    case PanelEdge::Left: to.x = hang.line; break;
    case PanelEdge::Right: to.x = hang.line - size.width; break;
  }
  if (workArea) {
    // Along the panel 8 points inside the work area; across it inside too,
    // so a line in the area's middle (a host's point read in the wrong
    // units) never sends it off the screen. Its near side may still sit on
    // a line beyond the area (a menu bar hidden by a full-screen Space), and
    // stays there where the window is longer than the area.
    const Rect& a = *workArea;
    if (isHorizontal(hang.edge)) {
      to.x = within(to.x, a.minX(), a.maxX() - size.width, kScreenMargin);
      if (hang.edge == PanelEdge::Top)
        to.y = std::min(std::max(to.y, a.minY()), std::max(hang.line, a.maxY()) - size.height);
      else
        to.y = std::max(std::min(to.y, a.maxY() - size.height), std::min(hang.line, a.minY()));
    } else {
      to.y = within(to.y, a.minY(), a.maxY() - size.height, kScreenMargin);
      if (hang.edge == PanelEdge::Left)
        to.x = std::max(std::min(to.x, a.maxX() - size.width), std::min(hang.line, a.minX()));
      else
        to.x = std::min(std::max(to.x, a.minX()), std::max(hang.line, a.maxX()) - size.width);
    }
  }
  if (std::abs(window.minY() - to.y) <= kClampTolerance && std::abs(window.minX() - to.x) <= kClampTolerance)
    return std::nullopt;
  return Rect{to, size};
}

std::optional<Rect> clampedFrame(const Rect& window, const Rect& screen, double band,
                                 const std::optional<Rect>& workArea) {
  return clampedFrame(window, Hang{PanelEdge::Top, screen.maxY() - band, 0}, workArea);
}

}  // namespace gp::popoverplacement
