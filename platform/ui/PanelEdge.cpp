/*
 * Finds the edge in two passes over signed distances: first how far the point lies beyond the work
 * area, then, if it is beyond no edge, how near it is to each monitor edge.
 */
#include "platform/ui/PanelEdge.h"

#include <algorithm>
#include <array>
#include <utility>

namespace gp {

PanelEdge panelEdgeAt(Point p, const Rect& monitor, const Rect& area) {
  // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
  // not allow.
  p.x = std::clamp(p.x, monitor.minX(), std::max(monitor.minX(), monitor.maxX()));
  p.y = std::clamp(p.y, monitor.minY(), std::max(monitor.minY(), monitor.maxY()));
  // How far past each edge of the work area the point lies, in the order
  // that breaks ties.
  const std::array<std::pair<PanelEdge, double>, 4> past = {{{PanelEdge::Top, p.y - area.maxY()},
                                                             {PanelEdge::Bottom, area.minY() - p.y},
                                                             {PanelEdge::Left, area.minX() - p.x},
                                                             {PanelEdge::Right, p.x - area.maxX()}}};
  // max_element returns the first of equal values, so the array's order settles ties; min_element
  // below does the same.
  auto farthest = std::max_element(past.begin(), past.end(),
                                   [](const auto& a, const auto& b) { return a.second < b.second; });
  // A point exactly on the work area's edge gives 0 and counts as inside.
  if (farthest->second > 0) return farthest->first;
  const std::array<std::pair<PanelEdge, double>, 4> away = {{{PanelEdge::Top, monitor.maxY() - p.y},
                                                             {PanelEdge::Bottom, p.y - monitor.minY()},
                                                             {PanelEdge::Left, p.x - monitor.minX()},
                                                             {PanelEdge::Right, monitor.maxX() - p.x}}};
  return std::min_element(away.begin(), away.end(), [](const auto& a, const auto& b) { return a.second < b.second; })
      ->first;
}

const char* panelEdgeName(PanelEdge e) {
  switch (e) {
    case PanelEdge::Top: return "top";
    case PanelEdge::Bottom: return "bottom";
    case PanelEdge::Left: return "left";
    case PanelEdge::Right: return "right";
  }
  // Reached only by a value outside the enumerators.
  return "top";
}

}  // namespace gp
