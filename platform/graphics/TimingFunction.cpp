#include "platform/graphics/TimingFunction.h"

#include <algorithm>
#include <cmath>

namespace gp {

TimingFunction TimingFunction::cubic(double x1, double y1, double x2, double y2) {
  return TimingFunction({std::clamp(x1, 0.0, 1.0), y1}, {std::clamp(x2, 0.0, 1.0), y2});
}

bool TimingFunction::isLinear() const {
  return c1_.x == c1_.y && c2_.x == c2_.y;
}

namespace {
// One coordinate of the Bézier with end points 0 and 1.
double bezier(double p1, double p2, double t) {
  double u = 1 - t;
  return 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t;
}
double bezierSlope(double p1, double p2, double t) {
  double u = 1 - t;
  return 3 * u * u * p1 + 6 * u * t * (p2 - p1) + 3 * t * t * (1 - p2);
}
}  // namespace

double TimingFunction::evaluate(double x) const {
  x = std::clamp(x, 0.0, 1.0);
  if (isLinear() || x == 0 || x == 1) return isLinear() ? x : bezier(c1_.y, c2_.y, x);
  // Newton's method on x(t) = x, falling back to bisection where the slope
  // is flat; x(t) is monotonic because the control x values lie in 0…1.
  double t = x;
  for (int i = 0; i < 8; ++i) {
    double err = bezier(c1_.x, c2_.x, t) - x;
    if (std::abs(err) < 1e-9) return bezier(c1_.y, c2_.y, t);
    double slope = bezierSlope(c1_.x, c2_.x, t);
    if (std::abs(slope) < 1e-6) break;
    t -= err / slope;
    if (t < 0 || t > 1) break;
  }
  double lo = 0, hi = 1;
  t = x;
  for (int i = 0; i < 60; ++i) {
    double v = bezier(c1_.x, c2_.x, t);
    if (std::abs(v - x) < 1e-10) break;
    (v < x ? lo : hi) = t;
    t = (lo + hi) / 2;
  }
  return bezier(c1_.y, c2_.y, t);
}

}  // namespace gp
