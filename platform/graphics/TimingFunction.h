#pragma once
// The pacing of an animation: a cubic Bézier from (0, 0) to (1, 1) whose two
// control points shape how progress follows time.
#include "platform/graphics/Geometry.h"

namespace gp {

class TimingFunction {
 public:
  // Control point x values are clamped to 0…1 so progress is a function of time.
  static TimingFunction cubic(double x1, double y1, double x2, double y2);
  static TimingFunction linear() { return cubic(0, 0, 1, 1); }
  static TimingFunction easeIn() { return cubic(0.42, 0, 1, 1); }
  static TimingFunction easeOut() { return cubic(0, 0, 0.58, 1); }
  static TimingFunction easeInEaseOut() { return cubic(0.42, 0, 0.58, 1); }
  // The gentle default pacing used when a transaction names none.
  static TimingFunction standard() { return cubic(0.25, 0.1, 0.25, 1); }

  Point controlPoint1() const { return c1_; }
  Point controlPoint2() const { return c2_; }
  bool isLinear() const;

  // Progress for a time fraction x in 0…1 (clamped); may leave 0…1 when a
  // control point's y does.
  double evaluate(double x) const;

  bool operator==(const TimingFunction&) const = default;

 private:
  TimingFunction(Point c1, Point c2) : c1_(c1), c2_(c2) {}
  Point c1_, c2_;
};

}  // namespace gp
