/*
 * Builds, chains and inverts 2-D affine maps, finds the box of a mapped rectangle, and splits a
 * map into parts that can be changed singly. Points multiply from the left as row vectors, so
 * chained calls read in the order they act. Splitting and recomposing give the same matrix up to
 * rounding, except that a first column shorter than 1e-12 becomes zero.
 */
#include "platform/graphics/AffineTransform.h"

#include <algorithm>
#include <cmath>

namespace gp {

AffineTransform AffineTransform::rotation(double radians) {
  double cs = std::cos(radians), sn = std::sin(radians);
  return {cs, sn, -sn, cs, 0, 0};
}

AffineTransform AffineTransform::scale(double sx, double sy, Point about) {
  // With sx 2 about x = 10, a point at 12 goes to 2, then 4, then 14, while 10 stays put.
  return translation(-about.x, -about.y).then(scale(sx, sy)).then(translation(about.x, about.y));
}

AffineTransform AffineTransform::then(const AffineTransform& n) const {
  return {a * n.a + b * n.c,           a * n.b + b * n.d,           c * n.a + d * n.c,
          c * n.b + d * n.d,           tx * n.a + ty * n.c + n.tx,  tx * n.b + ty * n.d + n.ty};
}

bool AffineTransform::isInvertible() const {
  double det = determinant();
  // One sum tests all six entries, as a NaN or infinity in any of them survives the adding. The
  // determinant's limit is absolute: a uniform scale of 1e-7 gives 1e-14 and counts as not
  // invertible.
  return std::isfinite(a + b + c + d + tx + ty) && std::isfinite(det) && std::abs(det) >= 1e-12;
}

std::optional<AffineTransform> AffineTransform::inverted() const {
  if (!isInvertible()) return std::nullopt;
  double det = determinant();
  double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
  // The offset must pass through the inverted linear part too: scale 2 with tx 10 gives ia 0.5 and
  // offset -5, which takes 10 back to 0.
  return AffineTransform{ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

Rect AffineTransform::applyToRect(const Rect& r) const {
  if (b == 0 && c == 0) {
    // Neither turned nor sheared: two corners give the box.
    const double x0 = a * r.minX() + tx, x1 = a * r.maxX() + tx;
    const double y0 = d * r.minY() + ty, y1 = d * r.maxY() + ty;
    // A negative a or d swaps the edges, so they are sorted to keep the width and height from
    // going negative.
    const double left = std::min(x0, x1), right = std::max(x0, x1);
    const double bottom = std::min(y0, y1), top = std::max(y0, y1);
    return Rect::make(left, bottom, right - left, top - bottom);
  }
  Point p[4] = {apply({r.minX(), r.minY()}), apply({r.maxX(), r.minY()}),
                apply({r.maxX(), r.maxY()}), apply({r.minX(), r.maxY()})};
  double x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
  for (const Point& q : p) {
    x0 = std::min(x0, q.x), x1 = std::max(x1, q.x);
    y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
  }
  return Rect::make(x0, y0, x1 - x0, y1 - y0);
}

// The linear part is rotation(θ) · [[sx, m], [0, sy]]; a mirrored matrix keeps
// its mirror in sy so that recomposing gives the same matrix back.
AffineTransform::Parts AffineTransform::decompose() const {
  Parts p;
  p.translateX = tx;
  p.translateY = ty;
  p.scaleX = std::hypot(a, b);
  if (p.scaleX < 1e-12) {
    // Degenerate first column: no rotation can be read from it.
    p.scaleX = 0;
    p.rotation = 0;
    p.shear = c;
    p.scaleY = d;
    return p;
  }
  p.rotation = std::atan2(b, a);
  double cs = std::cos(p.rotation), sn = std::sin(p.rotation);
  p.shear = c * cs + d * sn;
  // scaleX is a length and can't be negative, so a mirror in x (a = -1, d = 1) reads as a half
  // turn with scaleY -1.
  p.scaleY = -c * sn + d * cs;
  return p;
}

AffineTransform AffineTransform::compose(const Parts& p) {
  double cs = std::cos(p.rotation), sn = std::sin(p.rotation);
  // rotation · [[sx, m], [0, sy]]
  return {cs * p.scaleX, sn * p.scaleX, cs * p.shear - sn * p.scaleY, sn * p.shear + cs * p.scaleY,
          p.translateX, p.translateY};
}

}  // namespace gp
