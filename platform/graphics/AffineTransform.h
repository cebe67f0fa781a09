#pragma once
// A 2-D affine transform, the layer transform of this platform. Points map as
//   x' = a·x + c·y + tx,  y' = b·x + d·y + ty.
// Key paths such as "transform.scale" address the parts of its decomposition.
#include <optional>

#include "platform/graphics/Geometry.h"

namespace gp {

class AffineTransform {
 public:
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  // Translation · rotation · (scale with shear): the parts animations read and
  // replace one at a time.
  struct Parts {
    double translateX = 0, translateY = 0;
    double scaleX = 1, scaleY = 1;
    double rotation = 0;  // radians, counter-clockwise in unflipped space
    double shear = 0;     // the upper-right term left after removing rotation
    bool operator==(const Parts&) const = default;
  };

  constexpr AffineTransform() = default;
  constexpr AffineTransform(double a_, double b_, double c_, double d_, double tx_, double ty_)
      : a(a_), b(b_), c(c_), d(d_), tx(tx_), ty(ty_) {}

  static constexpr AffineTransform identity() { return {}; }
  static constexpr AffineTransform translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
  static constexpr AffineTransform scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
  static constexpr AffineTransform scale(double s) { return scale(s, s); }
  static AffineTransform rotation(double radians);
  // A scale about a centre point (translate there, scale, translate back).
  static AffineTransform scale(double sx, double sy, Point about);

  bool isIdentity() const { return *this == AffineTransform{}; }
  double determinant() const { return a * d - b * c; }
  // True when every entry is finite and the transform can be inverted.
  bool isInvertible() const;

  // this first, then `next` (so the result maps p to next(this(p))).
  AffineTransform then(const AffineTransform& next) const;
  std::optional<AffineTransform> inverted() const;

  Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // Bounding box of the transformed rectangle.
  Rect applyToRect(const Rect& r) const;

  Parts decompose() const;
  static AffineTransform compose(const Parts& parts);

  bool operator==(const AffineTransform&) const = default;
};

}  // namespace gp
