#include "platform/graphics/StrokeReach.h"

#include <algorithm>
#include <cmath>

namespace gp {

bool strokeMisses(const Path& path, const StrokeStyle& stroke, const Rect& area, double margin) {
  if (area.isEmpty()) return true;
  if (!path.isFinite()) return false;
  // A square cap's corner or a round join lies within a half line of its
  // point along each axis times the square root of two; a mitre's tip within
  // the miter limit's half lines, where joins are mitred.
  const double half = std::max(stroke.lineWidth, 0.0) / 2;
  const double factor = stroke.join == LineJoin::Miter ? std::max(std::sqrt(2.0), stroke.miterLimit) : std::sqrt(2.0);
  const Rect near = area.standardized().insetBy(-(half * factor + margin), -(half * factor + margin));
  const auto meets = [&](std::initializer_list<Point> points) {
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (Point p : points)
      x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    return x0 <= near.maxX() && near.minX() <= x1 && y0 <= near.maxY() && near.minY() <= y1;
  };
  Point current{0, 0}, start{0, 0};
  for (const PathElement& e : path.elements()) {
    switch (e.kind) {
      case PathElement::Kind::MoveTo:
        // A subpath of one point still paints its caps.
        if (meets({e.points[0]})) return false;
        current = start = e.points[0];
        break;
      case PathElement::Kind::LineTo:
        if (meets({current, e.points[0]})) return false;
        current = e.points[0];
        break;
      case PathElement::Kind::QuadTo:
        if (meets({current, e.points[0], e.points[1]})) return false;
        current = e.points[1];
        break;
      case PathElement::Kind::CubicTo:
        if (meets({current, e.points[0], e.points[1], e.points[2]})) return false;
        current = e.points[2];
        break;
      case PathElement::Kind::Close:
        if (meets({current, start})) return false;
        current = start;
        break;
    }
  }
  return true;
}

}  // namespace gp
