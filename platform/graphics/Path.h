#pragma once
// A vector path: subpaths of lines and quadratic and cubic Bézier curves.
// Arcs, ellipses and rounded rectangles are stored as cubic curves, so every
// path is transformed exactly by an affine transform and two paths built the
// same way can be interpolated point by point (path animations rely on that).
#include <span>
#include <vector>

#include "platform/graphics/AffineTransform.h"
#include "platform/graphics/Geometry.h"

namespace gp {

enum class FillRule { NonZero, EvenOdd };

// Circular corners are quarter circles; continuous corners start further
// along the edges and bend more gently (an approximation of a superellipse).
enum class CornerCurve { Circular, Continuous };
// A continuous corner reaches this many radii along each edge.
inline constexpr double kContinuousCornerReach = 1.528;

// Which corners of a rectangle are rounded, named by the edges they join.
using CornerMask = unsigned;
inline constexpr CornerMask kCornerMinXMinY = 1;
inline constexpr CornerMask kCornerMaxXMinY = 2;
inline constexpr CornerMask kCornerMinXMaxY = 4;
inline constexpr CornerMask kCornerMaxXMaxY = 8;
inline constexpr CornerMask kAllCorners = 15;

struct PathElement {
  enum class Kind { MoveTo, LineTo, QuadTo, CubicTo, Close };
  Kind kind = Kind::MoveTo;
  Point points[3];  // MoveTo/LineTo: [0]; QuadTo: control, end; CubicTo: c1, c2, end

  int pointCount() const;
  bool operator==(const PathElement& o) const;
};

// A flattened subpath.
struct Polyline {
  std::vector<Point> points;
  bool closed = false;
};

class Path {
 public:
  Path() = default;

  Path& moveTo(Point p);
  Path& lineTo(Point p);  // from the origin when the path is empty
  Path& quadTo(Point control, Point end);
  Path& cubicTo(Point c1, Point c2, Point end);
  Path& close();

  Path& addPolyline(std::span<const Point> points);  // an open subpath
  Path& addPolyline(std::initializer_list<Point> points);
  Path& addRect(const Rect& r);
  Path& addEllipse(const Rect& r);
  // Corners in `corners` are rounded with `radius` (clamped to half the
  // shorter side); the others stay square. Runs counter-clockwise in
  // unflipped space starting on the minimum-y edge.
  Path& addRoundedRect(const Rect& r, double radius, CornerMask corners = kAllCorners,
                       CornerCurve curve = CornerCurve::Circular);
  // Angles in radians from the positive x axis, counter-clockwise in unflipped
  // space; `clockwise` sweeps the other way. Joins the current point with a line.
  Path& addArc(Point center, double radius, double startAngle, double endAngle, bool clockwise);
  Path& addPath(const Path& other, const AffineTransform& t = {});

  // Each builds its path in the one it returns: the shapes of a frame's
  // layers are made at every frame, and a copy would take from the heap again.
  static Path rect(const Rect& r) {
    Path p;
    p.addRect(r);
    return p;
  }
  static Path ellipse(const Rect& r) {
    Path p;
    p.addEllipse(r);
    return p;
  }
  static Path roundedRect(const Rect& r, double radius, CornerMask corners = kAllCorners,
                          CornerCurve curve = CornerCurve::Circular) {
    Path p;
    p.addRoundedRect(r, radius, corners, curve);
    return p;
  }

  bool isEmpty() const { return elements_.empty(); }
  // False when any point is infinite or NaN; such paths are never drawn.
  bool isFinite() const;
  const std::vector<PathElement>& elements() const { return elements_; }
  std::vector<PathElement>& mutableElements() { return elements_; }
  bool currentPoint(Point* out) const;

  Path transformed(const AffineTransform& t) const;
  // True when both paths have the same sequence of element kinds, so they
  // can be blended point by point.
  bool sameStructure(const Path& other) const;

  // Geometry (PathGeometry.cpp).
  Rect bounds() const;  // tight, over the curves themselves
  bool contains(Point p, FillRule rule = FillRule::NonZero) const;
  std::vector<Polyline> flattened(double tolerance = 0.05) const;
  double length() const;
  // The part between fractions `start` and `end` of the total length, the way
  // a stroke start and end cut a path; subpaths are measured in order.
  Path trimmed(double start, double end) const;

  bool operator==(const Path& o) const { return elements_ == o.elements_; }

 private:
  std::vector<PathElement> elements_;
  Point subpathStart_;
  bool open_ = false;  // a MoveTo has been issued and the subpath is not closed
};

}  // namespace gp
