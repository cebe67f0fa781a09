#include "platform/ui/ToolTipPlacement.h"

#include <algorithm>

namespace gp {

Rect toolTipFrame(Point pointer, Size size, const Rect& visibleFrame) {
  Rect screen = visibleFrame.standardized();
  double x = pointer.x;
  double y = pointer.y - ToolTipPlacement::kBelowPointer - size.height;
  if (y < screen.minY()) y = pointer.y + ToolTipPlacement::kAbovePointer;
  // Sliding keeps it whole; a tooltip wider or taller than the screen keeps
  // its left or top edge on it.
  x = std::max(std::min(x, screen.maxX() - size.width), screen.minX());
  y = std::min(std::max(y, screen.minY()), screen.maxY() - size.height);
  return Rect::make(x, y, size.width, size.height);
}

}  // namespace gp
