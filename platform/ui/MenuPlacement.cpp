#include "platform/ui/MenuPlacement.h"

#include <algorithm>

namespace gp::menuplacement {

namespace {
// An origin along one axis for an extent [o, o + length) in [lo, hi).
double inside(double o, double length, double lo, double hi) {
  if (o + length > hi) o = hi - kScreenMargin - length;
  if (o < lo) o = std::min(lo + kScreenMargin, std::max(lo, hi - length));
  return o;
}
}  // namespace

Rect keptInside(Rect frame, const Rect& area) {
  frame.origin.x = inside(frame.minX(), frame.size.width, area.minX(), area.maxX());
  frame.origin.y = inside(frame.minY(), frame.size.height, area.minY(), area.maxY());
  return frame;
}

Point besidePanel(const Rect& button, Size size, PanelEdge edge, const Rect& area) {
  switch (edge) {
    case PanelEdge::Top: return {button.minX(), std::min(button.minY(), area.maxY())};
    case PanelEdge::Bottom: return {button.minX(), std::max(button.maxY(), area.minY()) + size.height};
    case PanelEdge::Left: return {std::max(button.maxX(), area.minX()), button.maxY()};
    case PanelEdge::Right: return {std::min(button.minX(), area.maxX()) - size.width, button.maxY()};
  }
  return {button.minX(), button.minY()};
}

}  // namespace gp::menuplacement
