/*
 * Builds and inspects outlines stored as one flat list of move, line, curve and close elements.
 * The shape builders all go through moveTo, lineTo, cubicTo and close, which keep `open_` and
 * `subpathStart_` in step with the list. Rectangles, ellipses and rounded rectangles form closed
 * subpaths of their own, while an arc continues an open subpath and leaves it open. The queries
 * walk the list and look only at the points that each element kind uses.
 */
#include "platform/graphics/Path.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace gp {

// Tells how many entries of `points` mean something for this kind. The end point is the last of
// them, which currentPoint relies on.
int PathElement::pointCount() const {
  switch (kind) {
    case Kind::MoveTo:
    case Kind::LineTo: return 1;
    case Kind::QuadTo: return 2;
    case Kind::CubicTo: return 3;
    case Kind::Close: return 0;
  }
  return 0;
}

// Compares exactly, without tolerance, and skips unused point slots.
bool PathElement::operator==(const PathElement& o) const {
  if (kind != o.kind) return false;
  for (int i = 0; i < pointCount(); ++i)
    if (!(points[i] == o.points[i])) return false;
  return true;
}

Path& Path::moveTo(Point p) {
  elements_.push_back({PathElement::Kind::MoveTo, {p}});
  subpathStart_ = p;
  open_ = true;
  return *this;
}

Path& Path::lineTo(Point p) {
  // Drawing without an open subpath first starts one: at the start of the subpath just closed, or
  // at a default Point when the path is empty. After closing a rectangle begun at (10, 10), a
  // lineTo adds a move to (10, 10) and then the line.
  if (!open_) moveTo(currentPoint(&subpathStart_) ? subpathStart_ : Point{});
  elements_.push_back({PathElement::Kind::LineTo, {p}});
  return *this;
}

Path& Path::quadTo(Point control, Point end) {
  if (!open_) moveTo(currentPoint(&subpathStart_) ? subpathStart_ : Point{});
  elements_.push_back({PathElement::Kind::QuadTo, {control, end}});
  return *this;
}

Path& Path::cubicTo(Point c1, Point c2, Point end) {
  if (!open_) moveTo(currentPoint(&subpathStart_) ? subpathStart_ : Point{});
  elements_.push_back({PathElement::Kind::CubicTo, {c1, c2, end}});
  return *this;
}

Path& Path::close() {
  // Closing twice, or closing an empty path, adds nothing.
  if (open_) {
    elements_.push_back({PathElement::Kind::Close, {}});
    open_ = false;
  }
  return *this;
}

// Returns false and leaves `*out` untouched when the path is empty.
bool Path::currentPoint(Point* out) const {
  if (elements_.empty()) return false;
  const PathElement& e = elements_.back();
  if (e.kind == PathElement::Kind::Close) {
    // After a close the current point is the start of the closed subpath.
    for (auto it = elements_.rbegin(); it != elements_.rend(); ++it)
      if (it->kind == PathElement::Kind::MoveTo) {
        *out = it->points[0];
        return true;
      }
    return false;
  }
  *out = e.points[e.pointCount() - 1];
  return true;
}

Path& Path::addPolyline(std::span<const Point> points) {
  // No points add nothing; a single point adds just a move. The polyline is left open for the
  // caller to close or continue.
  if (points.empty()) return *this;
  moveTo(points[0]);
  for (size_t i = 1; i < points.size(); ++i) lineTo(points[i]);
  return *this;
}

Path& Path::addPolyline(std::initializer_list<Point> points) {
  return addPolyline(std::span<const Point>(points.begin(), points.size()));
}

Path& Path::addRect(const Rect& rect) {
  // Standardizing first means a rectangle given with negative sizes still starts at its minimum
  // corner and runs the same way round.
  Rect r = rect.standardized();
  elements_.reserve(elements_.size() + 5);  // shapes are made at every frame: one allocation, not several
  moveTo({r.minX(), r.minY()});
  lineTo({r.maxX(), r.minY()});
  lineTo({r.maxX(), r.maxY()});
  lineTo({r.minX(), r.maxY()});
  return close();
}

namespace {
// Control distance of a quarter circle drawn with one cubic.
constexpr double kKappa = 0.5522847498307936;
}  // namespace

// Four cubics, one for each quarter, starting at the maximum-x side and going towards maximum y.
// With a width of 20, `rx` is 10 and the control points lie about 5.52 from the axis.
Path& Path::addEllipse(const Rect& rect) {
  Rect r = rect.standardized();
  double rx = r.width() / 2, ry = r.height() / 2, cx = r.midX(), cy = r.midY();
  double kx = rx * kKappa, ky = ry * kKappa;
  elements_.reserve(elements_.size() + 6);
  moveTo({cx + rx, cy});
  cubicTo({cx + rx, cy + ky}, {cx + kx, cy + ry}, {cx, cy + ry});
  cubicTo({cx - kx, cy + ry}, {cx - rx, cy + ky}, {cx - rx, cy});
  cubicTo({cx - rx, cy - ky}, {cx - kx, cy - ry}, {cx, cy - ry});
  cubicTo({cx + kx, cy - ry}, {cx + rx, cy - ky}, {cx + rx, cy});
  return close();
}

Path& Path::addRoundedRect(const Rect& rect, double radius, CornerMask corners, CornerCurve curve) {
  Rect r = rect.standardized();
  double half = std::min(r.width(), r.height()) / 2;
  // The radius is held to half the shorter side so that neighbouring corners cannot overlap: in a
  // 100 by 40 rectangle, 30 becomes 20.
  double rad = std::clamp(radius, 0.0, half);
  // reach: how far along each edge the corner starts; ctrl: how far from the
  // corner point the curve's control points sit.
  double reach = rad, ctrl = rad * (1 - kKappa);
  if (curve == CornerCurve::Continuous && rad > 0) {
    reach = std::min(rad * kContinuousCornerReach, half);
    // Blend towards the circle as the reach is clamped, so a capsule keeps
    // round ends.
    double q = (reach - rad) / (rad * (kContinuousCornerReach - 1));
    // `q` is 1 when the full continuous reach fits and 0 when only the radius itself fits. At 0
    // this gives the circular control distance again, about 0.448 of the radius.
    ctrl = rad * ((1 - kKappa) + ((0.354) - (1 - kKappa)) * q);
  }
  double x0 = r.minX(), x1 = r.maxX(), y0 = r.minY(), y1 = r.maxY();
  auto has = [&](CornerMask c) { return (corners & c) != 0; };
  // Corner at `k`, arriving along direction `in` and leaving along `out`.
  auto corner = [&](Point k, Point in, Point out) {
    // For the corner at (100, 0), arriving along (1, 0) and leaving along (0, 1) with a reach of
    // 10, the curve runs from (90, 0) to (100, 10).
    Point start = k - in * reach, end = k + out * reach;
    lineTo(start);
    cubicTo(k - in * ctrl, k + out * ctrl, end);
  };
  elements_.reserve(elements_.size() + 10);
  // Starts just past the first corner, which is drawn last and ends back at this point. A rounded
  // corner adds its line and curve even at radius 0, so changing just the radius leaves the
  // element structure the same.
  moveTo({x0 + (has(kCornerMinXMinY) ? reach : 0), y0});
  if (has(kCornerMaxXMinY)) corner({x1, y0}, {1, 0}, {0, 1}); else lineTo({x1, y0});
  if (has(kCornerMaxXMaxY)) corner({x1, y1}, {0, 1}, {-1, 0}); else lineTo({x1, y1});
  if (has(kCornerMinXMaxY)) corner({x0, y1}, {-1, 0}, {0, -1}); else lineTo({x0, y1});
  if (has(kCornerMinXMinY)) corner({x0, y0}, {0, -1}, {1, 0}); else lineTo({x0, y0});
  return close();
}

Path& Path::addArc(Point c, double radius, double startAngle, double endAngle, bool clockwise) {
  constexpr double kTwoPi = 2 * std::numbers::pi;
  // The sweep is brought to the asked direction: 0 to a full turn when not clockwise, where angles
  // grow, and 0 to minus a full turn when clockwise. From 0 to -π/2 not clockwise becomes 3π/2. A
  // difference of a full turn or more in that direction is cut to one turn.
  double sweep = endAngle - startAngle;
  if (!clockwise) {
    if (sweep >= kTwoPi) sweep = kTwoPi;
    else while (sweep < 0) sweep += kTwoPi;
  } else {
    if (sweep <= -kTwoPi) sweep = -kTwoPi;
    else while (sweep > 0) sweep -= kTwoPi;
  }
  Point start{c.x + radius * std::cos(startAngle), c.y + radius * std::sin(startAngle)};
  // An open subpath is joined to the arc by a straight line; otherwise the arc begins its own.
  if (open_) lineTo(start); else moveTo(start);
  // Each cubic spans at most a quarter turn to stay close to the circle, so 3π/2 takes 3. The
  // small subtraction keeps rounding from adding a piece, and a zero sweep still gets one.
  int pieces = std::max(1, static_cast<int>(std::ceil(std::abs(sweep) / (std::numbers::pi / 2) - 1e-9)));
  double step = sweep / pieces;
  // The control distance for a unit circle: about 0.5523 for a quarter turn. It is negative for a
  // clockwise step, which turns the tangents below to the direction of travel.
  double k = 4.0 / 3.0 * std::tan(step / 4);
  double a0 = startAngle;
  for (int i = 0; i < pieces; ++i) {
    double a1 = a0 + step;
    Point p0{c.x + radius * std::cos(a0), c.y + radius * std::sin(a0)};
    Point p1{c.x + radius * std::cos(a1), c.y + radius * std::sin(a1)};
    Point t0{-std::sin(a0), std::cos(a0)}, t1{-std::sin(a1), std::cos(a1)};
    cubicTo(p0 + t0 * (k * radius), p1 - t1 * (k * radius), p1);
    a0 = a1;
  }
  return *this;
}

// Replays the other path through the builders so the open state stays right. Transforming just the
// control points is enough, because an affine map of a Bézier curve is the curve of the mapped
// points.
Path& Path::addPath(const Path& other, const AffineTransform& t) {
  for (const PathElement& e : other.elements_) {
    switch (e.kind) {
      case PathElement::Kind::MoveTo: moveTo(t.apply(e.points[0])); break;
      case PathElement::Kind::LineTo: lineTo(t.apply(e.points[0])); break;
      case PathElement::Kind::QuadTo: quadTo(t.apply(e.points[0]), t.apply(e.points[1])); break;
      case PathElement::Kind::CubicTo:
        cubicTo(t.apply(e.points[0]), t.apply(e.points[1]), t.apply(e.points[2]));
        break;
      case PathElement::Kind::Close: close(); break;
    }
  }
  return *this;
}

Path Path::transformed(const AffineTransform& t) const { return Path().addPath(*this, t); }

// An empty path counts as finite; a single infinite or NaN coordinate in a used point makes the
// whole path fail.
bool Path::isFinite() const {
  for (const PathElement& e : elements_)
    for (int i = 0; i < e.pointCount(); ++i)
      if (!std::isfinite(e.points[i].x) || !std::isfinite(e.points[i].y)) return false;
  return true;
}

// Compares kinds in order and ignores coordinates: two rectangles of different sizes match, while
// a rectangle and an ellipse do not.
bool Path::sameStructure(const Path& other) const {
  if (elements_.size() != other.elements_.size()) return false;
  for (size_t i = 0; i < elements_.size(); ++i)
    if (elements_[i].kind != other.elements_[i].kind) return false;
  return true;
}

}  // namespace gp
