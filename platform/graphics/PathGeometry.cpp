// Measuring paths: flattening, bounds, hit testing, length and trimming.
#include <algorithm>
#include <array>
#include <cmath>

#include "platform/graphics/Path.h"

namespace gp {
namespace {

using Kind = PathElement::Kind;

double dist(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }
Point lerp(Point a, Point b, double t) { return a + (b - a) * t; }

// One drawable segment with its start point; a Close becomes a line.
struct Segment {
  Kind kind = Kind::LineTo;  // LineTo, QuadTo or CubicTo
  Point p[4];                // start, then the element's points
  bool startsSubpath = false;
  bool closing = false;      // this line is the close of its subpath

  Point at(double t) const {
    switch (kind) {
      case Kind::QuadTo: {
        Point a = lerp(p[0], p[1], t), b = lerp(p[1], p[2], t);
        return lerp(a, b, t);
      }
      case Kind::CubicTo: {
        Point a = lerp(p[0], p[1], t), b = lerp(p[1], p[2], t), c = lerp(p[2], p[3], t);
        Point d = lerp(a, b, t), e = lerp(b, c, t);
        return lerp(d, e, t);
      }
      default: return lerp(p[0], p[1], t);
    }
  }
  Point end() const { return kind == Kind::CubicTo ? p[3] : kind == Kind::QuadTo ? p[2] : p[1]; }
  double controlLength() const {
    int n = kind == Kind::CubicTo ? 3 : kind == Kind::QuadTo ? 2 : 1;
    double l = 0;
    for (int i = 0; i < n; ++i) l += dist(p[i], p[i + 1]);
    return l;
  }
  int steps(double tolerance) const {
    if (kind == Kind::LineTo) return 1;
    double n = std::ceil(std::sqrt(controlLength() / std::max(tolerance, 1e-4)));
    return static_cast<int>(std::clamp(n, 2.0, 512.0));
  }
  // The part between parameters t0 and t1 (de Casteljau twice).
  Segment sub(double t0, double t1) const;
};

Segment splitAfter(const Segment& s, double t) {  // the part [t, 1]
  Segment r = s;
  if (s.kind == Kind::LineTo) {
    r.p[0] = lerp(s.p[0], s.p[1], t);
  } else if (s.kind == Kind::QuadTo) {
    Point a = lerp(s.p[0], s.p[1], t), b = lerp(s.p[1], s.p[2], t);
    r.p[0] = lerp(a, b, t);
    r.p[1] = b;
  } else {
    Point a = lerp(s.p[0], s.p[1], t), b = lerp(s.p[1], s.p[2], t), c = lerp(s.p[2], s.p[3], t);
    Point d = lerp(a, b, t), e = lerp(b, c, t);
    r.p[0] = lerp(d, e, t);
    r.p[1] = e;
    r.p[2] = c;
  }
  return r;
}

Segment splitBefore(const Segment& s, double t) {  // the part [0, t]
  Segment r = s;
  if (s.kind == Kind::LineTo) {
    r.p[1] = lerp(s.p[0], s.p[1], t);
  } else if (s.kind == Kind::QuadTo) {
    Point a = lerp(s.p[0], s.p[1], t), b = lerp(s.p[1], s.p[2], t);
    r.p[1] = a;
    r.p[2] = lerp(a, b, t);
  } else {
    Point a = lerp(s.p[0], s.p[1], t), b = lerp(s.p[1], s.p[2], t), c = lerp(s.p[2], s.p[3], t);
    Point d = lerp(a, b, t), e = lerp(b, c, t);
    r.p[1] = a;
    r.p[2] = d;
    r.p[3] = lerp(d, e, t);
  }
  return r;
}

Segment Segment::sub(double t0, double t1) const {
  Segment head = splitBefore(*this, t1);
  if (t1 <= 0) return head;
  return splitAfter(head, t0 / t1);
}

// Each segment of the path in order; a lone MoveTo yields no segment.
template <typename F>
void forEachSegment(const std::vector<PathElement>& elements, F&& f) {
  Point current, start;
  bool fresh = true;
  for (const PathElement& e : elements) {
    Segment s;
    s.p[0] = current;
    switch (e.kind) {
      case Kind::MoveTo:
        current = start = e.points[0];
        fresh = true;
        continue;
      case Kind::Close:
        s.kind = Kind::LineTo;
        s.p[1] = start;
        s.closing = true;
        break;
      default:
        s.kind = e.kind;
        for (int i = 0; i < e.pointCount(); ++i) s.p[i + 1] = e.points[i];
    }
    s.startsSubpath = fresh;
    fresh = false;
    current = s.end();
    f(s);
    if (e.kind == Kind::Close) fresh = true;
  }
}

std::vector<Segment> segmentsOf(const std::vector<PathElement>& elements) {
  std::vector<Segment> out;
  forEachSegment(elements, [&](const Segment& s) { out.push_back(s); });
  return out;
}

}  // namespace

std::vector<Polyline> Path::flattened(double tolerance) const {
  std::vector<Polyline> out;
  for (const Segment& s : segmentsOf(elements_)) {
    if (s.startsSubpath || out.empty()) out.push_back({{s.p[0]}, false});
    if (s.closing) {
      out.back().closed = true;  // a closed polyline implies its last edge
      continue;
    }
    int n = s.steps(tolerance);
    for (int i = 1; i <= n; ++i) out.back().points.push_back(s.at(static_cast<double>(i) / n));
  }
  return out;
}

namespace {

// Where a curve's coordinate (its control values c0…c3 on one axis; c3
// unused for a quadratic) turns back inside the segment: the parameters in
// (0, 1) where its derivative is 0, handed to `at`.
template <typename F>
void turnsOf(Kind kind, double c0, double c1, double c2, double c3, F&& at) {
  const auto inside = [&](double t) {
    if (t > 0 && t < 1) at(t);
  };
  if (kind == Kind::QuadTo) {
    const double d = c0 - 2 * c1 + c2;
    if (d != 0) inside((c0 - c1) / d);
    return;
  }
  // The derivative over 3: a t² + b t + c.
  const double a = c3 - 3 * c2 + 3 * c1 - c0, b = 2 * (c2 - 2 * c1 + c0), c = c1 - c0;
  if (std::abs(a) < 1e-12 * (std::abs(b) + std::abs(c) + 1e-300)) {
    if (b != 0) inside(-c / b);
    return;
  }
  const double disc = b * b - 4 * a * c;
  if (disc < 0) return;
  const double root = std::sqrt(disc);
  // The form that loses no digits to cancellation.
  const double q = -0.5 * (b + std::copysign(root, b));
  if (q != 0) inside(c / q);
  inside(q / a);
}

}  // namespace

Rect Path::bounds() const {
  // Worked out, not sampled: drawing asks for the bounds of shapes and
  // shadows at every frame. A curve reaches past its end points only where
  // a control point lies past them, and there only at the turns of its
  // coordinate.
  bool any = false;
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  auto note = [&](Point p) {
    if (!any) {
      x0 = x1 = p.x, y0 = y1 = p.y, any = true;
      return;
    }
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  };
  forEachSegment(elements_, [&](const Segment& s) {
    if (s.startsSubpath || !any) note(s.p[0]);
    if (s.closing) return;
    const Point end = s.end();
    note(end);
    if (s.kind == Kind::LineTo) return;
    const int last = s.kind == Kind::CubicTo ? 3 : 2;
    const auto within = [&](double c, double a, double b) { return c >= std::min(a, b) && c <= std::max(a, b); };
    bool xInside = true, yInside = true;
    for (int i = 1; i < last; ++i) {
      xInside = xInside && within(s.p[i].x, s.p[0].x, end.x);
      yInside = yInside && within(s.p[i].y, s.p[0].y, end.y);
    }
    if (!xInside) turnsOf(s.kind, s.p[0].x, s.p[1].x, s.p[2].x, s.p[3].x, [&](double t) { note(s.at(t)); });
    if (!yInside) turnsOf(s.kind, s.p[0].y, s.p[1].y, s.p[2].y, s.p[3].y, [&](double t) { note(s.at(t)); });
  });
  return any ? Rect::make(x0, y0, x1 - x0, y1 - y0) : Rect{};
}

bool Path::contains(Point p, FillRule rule) const {
  int winding = 0, crossings = 0;
  for (const Polyline& pl : flattened(0.02)) {
    const auto& pts = pl.points;
    if (pts.size() < 2) continue;
    // Every subpath is implicitly closed for filling.
    for (size_t i = 0; i < pts.size(); ++i) {
      Point a = pts[i], b = pts[(i + 1) % pts.size()];
      if ((a.y <= p.y) != (b.y <= p.y)) {
        double x = a.x + (p.y - a.y) / (b.y - a.y) * (b.x - a.x);
        if (x > p.x) {
          ++crossings;
          winding += b.y > a.y ? 1 : -1;
        }
      }
    }
  }
  return rule == FillRule::EvenOdd ? (crossings % 2) == 1 : winding != 0;
}

namespace {
constexpr int kSamples = 32;

// Cumulative lengths at kSamples + 1 evenly spaced parameters.
void measure(const Segment& s, double table[kSamples + 1]) {
  table[0] = 0;
  Point prev = s.p[0];
  for (int i = 1; i <= kSamples; ++i) {
    Point q = s.kind == Kind::LineTo ? lerp(s.p[0], s.p[1], static_cast<double>(i) / kSamples)
                                     : s.at(static_cast<double>(i) / kSamples);
    table[i] = table[i - 1] + dist(prev, q);
    prev = q;
  }
}

double paramAt(const double table[kSamples + 1], double len) {
  if (len <= 0) return 0;
  if (len >= table[kSamples]) return 1;
  int i = static_cast<int>(std::lower_bound(table, table + kSamples + 1, len) - table);
  double span = table[i] - table[i - 1];
  double f = span > 0 ? (len - table[i - 1]) / span : 0;
  return (i - 1 + f) / kSamples;
}
}  // namespace

double Path::length() const {
  double total = 0, table[kSamples + 1];
  for (const Segment& s : segmentsOf(elements_)) {
    measure(s, table);
    total += table[kSamples];
  }
  return total;
}

Path Path::trimmed(double start, double end) const {
  start = std::clamp(start, 0.0, 1.0);
  end = std::clamp(end, 0.0, 1.0);
  if (start <= 0 && end >= 1) return *this;
  Path out;
  if (end <= start) return out;
  std::vector<Segment> segs = segmentsOf(elements_);
  std::vector<std::array<double, kSamples + 1>> tables(segs.size());
  double total = 0;
  for (size_t i = 0; i < segs.size(); ++i) {
    measure(segs[i], tables[i].data());
    total += tables[i][kSamples];
  }
  if (total <= 0) return out;
  double from = start * total, to = end * total, offset = 0;
  bool drawing = false;
  for (size_t i = 0; i < segs.size(); ++i) {
    const Segment& s = segs[i];
    double len = tables[i][kSamples];
    double a = std::max(from - offset, 0.0), b = std::min(to - offset, len);
    if (s.startsSubpath) drawing = false;
    if (b > a) {
      double t0 = paramAt(tables[i].data(), a), t1 = paramAt(tables[i].data(), b);
      Segment piece = s.sub(t0, t1);
      if (!drawing) out.moveTo(piece.p[0]);
      drawing = true;
      if (piece.kind == Kind::CubicTo) out.cubicTo(piece.p[1], piece.p[2], piece.p[3]);
      else if (piece.kind == Kind::QuadTo) out.quadTo(piece.p[1], piece.p[2]);
      else out.lineTo(piece.p[1]);
    } else {
      drawing = false;
    }
    offset += len;
  }
  return out;
}

}  // namespace gp
