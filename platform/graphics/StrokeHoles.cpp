#include "platform/graphics/StrokeHoles.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/ShapeLayer.h"
#include "platform/graphics/cairo/RenderTree.h"

namespace gp {

namespace {

// How far a bracket's hole runs past its bounds, in points: further than
// any layer's glow reaches, it is cut to the layer's extents.
constexpr double kBeyond = 1e5;

// How far a mitred join reaches past half the line, as a factor of it: the
// miter of the sharpest join the limit lets stand (1 for a join it bevels).
// The joins where a curve's flattened pieces meet, and a rounded
// rectangle's lines and arcs, are smooth: 1.
double miterFactor(const std::vector<Polyline>& lines, double miterLimit) {
  double factor = 1;
  std::vector<Point> pts;
  for (const Polyline& line : lines) {
    // Each corner once: a point repeated, or a closed line's start repeated
    // at its end, makes no join of its own.
    pts.clear();
    for (const Point& p : line.points)
      if (pts.empty() || p.x != pts.back().x || p.y != pts.back().y) pts.push_back(p);
    if (line.closed && pts.size() > 1 && pts.front().x == pts.back().x && pts.front().y == pts.back().y)
      pts.pop_back();
    const size_t n = pts.size();
    if (n < 3) continue;
    for (size_t i = line.closed ? 0 : 1; i < (line.closed ? n : n - 1); ++i) {
      const Point& a = pts[(i + n - 1) % n];
      const Point& b = pts[i];
      const Point& c = pts[(i + 1) % n];
      const double ix = b.x - a.x, iy = b.y - a.y, ox = c.x - b.x, oy = c.y - b.y;
      const double lengths = std::hypot(ix, iy) * std::hypot(ox, oy);
      // The miter's length over half the line is 1 / cos(turn / 2).
      const double cosTurn = std::clamp((ix * ox + iy * oy) / lengths, -1.0, 1.0);
      const double half = std::sqrt((1 + cosTurn) / 2);
      if (half > 0 && 1 / half <= miterLimit) factor = std::max(factor, 1 / half);
    }
  }
  return factor;
}

// The corner of `b` whose two sides every piece of `lines` runs along, or
// -1: each piece's ends both on one of them (a bracket's arms).
int cornerOf(const std::vector<Polyline>& lines, const Rect& b) {
  for (int corner = 0; corner < 4; ++corner) {
    const double x = corner == 0 || corner == 3 ? b.minX() : b.maxX();
    const double y = corner < 2 ? b.minY() : b.maxY();
    const auto along = [&](const Point& p, const Point& q) {
      return (p.x == x && q.x == x) || (p.y == y && q.y == y);
    };
    bool all = !lines.empty();
    for (const Polyline& line : lines) {
      const auto& pts = line.points;
      for (size_t i = 0; all && i < pts.size(); ++i) {
        if (i + 1 < pts.size()) all = along(pts[i], pts[i + 1]);
        else if (line.closed) all = along(pts[i], pts[0]);
        else if (pts.size() == 1) all = along(pts[i], pts[i]);
      }
    }
    if (all) return corner;
  }
  return -1;
}

}  // namespace

// Every point of the path lies within `edge` of its bounds (a rounded
// rectangle's corners bend in by less than a third of their radius), so the
// line and its glow stay within `edge` plus their reach of the bounds.
Rect StrokeHoles::of(const Layer& l) {
  if (l.kind() != LayerKind::Shape || !l.sublayers().empty() || l.mask() || l.contents ||
      l.backgroundColor.a > 0 || l.borderWidth > 0)
    return {};
  const auto& s = static_cast<const ShapeLayer&>(l);
  if (s.fillColor.a > 0 || s.path.isEmpty() || !s.path.isFinite()) return {};
  const bool mitred = s.lineJoin == LineJoin::Miter;
  const Outline& o = outlineOf(s.path, mitred ? s.miterLimit : 0);
  double reach = 0;
  if (s.strokeColor.a > 0 && s.lineWidth > 0) reach = s.lineWidth / 2 * (mitred ? o.miterFactor : 1.0);
  if (render::castsShadow(s))
    reach = std::max(reach, s.lineWidth / 2) + 1.5 * std::max(0.0, s.shadowRadius) + 1 +
            std::max(std::abs(s.shadowOffset.width), std::abs(s.shadowOffset.height));
  const double in = o.edge + reach + 1;  // and a point for soft edges
  if (o.corner >= 0) {
    // A bracket's: everything further than its reach from both its sides,
    // a square cap's corners too.
    const double inset = o.edge + reach * (s.lineCap == LineCap::Square ? std::sqrt(2.0) : 1.0) + 1;
    const Rect& b = o.bounds;
    const double x0 = o.corner == 0 || o.corner == 3 ? b.minX() + inset : b.minX() - kBeyond;
    const double x1 = o.corner == 0 || o.corner == 3 ? b.maxX() + kBeyond : b.maxX() - inset;
    const double y0 = o.corner < 2 ? b.minY() + inset : b.minY() - kBeyond;
    const double y1 = o.corner < 2 ? b.maxY() + kBeyond : b.maxY() - inset;
    return x1 > x0 && y1 > y0 ? Rect::make(x0, y0, x1 - x0, y1 - y0) : Rect{};
  }
  const Rect hole = o.bounds.insetBy(in, in);
  return hole.width() > 0 && hole.height() > 0 ? hole : Rect{};
}

const StrokeHoles::Outline& StrokeHoles::outlineOf(const Path& path, double miterLimit) {
  for (const Outline& o : kept_)
    if (o.miterLimit == miterLimit && o.path == path) return o;
  Outline o;
  o.path = path;
  o.miterLimit = miterLimit;
  o.bounds = path.bounds();
  const Rect& b = o.bounds;
  auto note = [&](Point p) {
    o.edge = std::max(o.edge, std::min({p.x - b.minX(), b.maxX() - p.x, p.y - b.minY(), b.maxY() - p.y}));
  };
  const std::vector<Polyline> lines = path.flattened(0.25);
  for (const Polyline& line : lines) {
    const auto& pts = line.points;
    for (size_t i = 0; i < pts.size(); ++i) {
      note(pts[i]);
      // Along a long straight piece (a chord across a corner) too.
      const Point q = pts[(i + 1) % pts.size()];
      const double steps = std::ceil(std::hypot(q.x - pts[i].x, q.y - pts[i].y) / 2);
      for (double k = 1; k < steps && (i + 1 < pts.size() || line.closed); ++k)
        note({pts[i].x + (q.x - pts[i].x) * k / steps, pts[i].y + (q.y - pts[i].y) * k / steps});
    }
  }
  if (miterLimit > 0) o.miterFactor = miterFactor(lines, miterLimit);
  o.corner = cornerOf(lines, b);
  if (kept_.size() < kKept) return kept_.emplace_back(std::move(o));
  Outline& slot = kept_[next_];
  next_ = (next_ + 1) % kKept;
  return slot = std::move(o);
}

}  // namespace gp
