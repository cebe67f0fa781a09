/*
 * Checks timing curves as functions from elapsed fraction x to progress y: known points, steady
 * progress, and the limits on control points. The curves are plain values evaluated directly, so
 * no clock or layer is involved.
 */
#include <gtest/gtest.h>

#include "platform/graphics/TimingFunction.h"

namespace gp {
namespace {

TEST(TimingFunctionTest, NamedCurvesAtKnownPoints) {
  struct Case {
    const char* name;
    TimingFunction f;
    double x, y;
  };
  // Input x is clamped to 0..1, so -3 gives 0 and 4 gives 1. Output y is not: a control point at y
  // 1.6 carries the curve to about 1.075.
  const Case cases[] = {
      {"linear", TimingFunction::linear(), 0.3, 0.3},
      {"ease in ends", TimingFunction::easeIn(), 1, 1},
      {"ease in starts slow", TimingFunction::easeIn(), 0.5, 0.315},
      {"ease out starts fast", TimingFunction::easeOut(), 0.5, 0.685},
      {"ease in-out symmetric", TimingFunction::easeInEaseOut(), 0.5, 0.5},
      {"ease in-out slow start", TimingFunction::easeInEaseOut(), 0.25, 0.129},
      {"clamped below", TimingFunction::easeOut(), -3, 0},
      {"clamped above", TimingFunction::easeOut(), 4, 1},
      {"overshoot", TimingFunction::cubic(0.3, 1.6, 0.6, 1), 0.7, 1.075},
  };
  for (const Case& c : cases) EXPECT_NEAR(c.f.evaluate(c.x), c.y, 0.01) << c.name;
}

TEST(TimingFunctionTest, ProgressNeverGoesBackOnMonotonicCurves) {
  for (const TimingFunction& f : {TimingFunction::easeIn(), TimingFunction::easeOut(),
                                  TimingFunction::easeInEaseOut(), TimingFunction::standard(),
                                  TimingFunction::cubic(0.9, 0, 0.1, 1)}) {
    double prev = 0;
    for (int i = 0; i <= 200; ++i) {
      double y = f.evaluate(i / 200.0);
      // The slack of 1e-9 absorbs rounding between neighbouring samples, which lie 0.005 apart.
      EXPECT_GE(y, prev - 1e-9);
      prev = y;
    }
  }
}

TEST(TimingFunctionTest, ControlPointsOutsideTheUnitRangeAreClampedInX) {
  // An x outside 0..1 could make the curve fold back and give one moment several values, so -1
  // becomes 0 and 2 becomes 1.
  TimingFunction f = TimingFunction::cubic(-1, 0, 2, 1);
  EXPECT_EQ(f.controlPoint1().x, 0);
  EXPECT_EQ(f.controlPoint2().x, 1);
  EXPECT_TRUE(TimingFunction::linear().isLinear());
  EXPECT_FALSE(TimingFunction::easeIn().isLinear());
}

}  // namespace
}  // namespace gp
