#include "app/shell/TitleBarPlacement.h"

#include <algorithm>

namespace gp::titlebarplacement {

Rect keptInside(const Rect& frame, const Rect& area, double minHeight) {
  const double height = std::max(std::min(frame.size.height, area.size.height), std::min(minHeight, frame.size.height));
  const double width = frame.size.width;
  double x = frame.minX();
  if (width <= area.size.width)
    x = std::clamp(x, area.minX(), area.maxX() - width);
  else
    x = area.minX();
  // Keep the top where it is unless it stands above the area; a window cut
  // shorter keeps its top too.
  double top = std::min(frame.maxY(), area.maxY());
  // The title bar never below the area's bottom either.
  top = std::max(top, std::min(area.maxY(), area.minY() + height));
  return Rect::make(x, top - height, width, height);
}

bool titleBarInside(const Rect& frame, const std::vector<Rect>& areas, double titleBar) {
  const double need = std::min(frame.size.width, std::max(40.0, frame.size.width / 4));
  for (const Rect& a : areas) {
    if (frame.maxY() > a.maxY() + 0.5 || frame.maxY() - titleBar < a.minY() - 0.5) continue;
    const double overlap = std::min(frame.maxX(), a.maxX()) - std::max(frame.minX(), a.minX());
    if (overlap >= need - 0.5) return true;
  }
  return false;
}

}  // namespace gp::titlebarplacement
