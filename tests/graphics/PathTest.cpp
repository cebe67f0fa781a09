#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/graphics/Path.h"

namespace gp {
namespace {


TEST(PathTest, RoundedRectKeepsItsCornersOpenAndItsInsideFilled) {
  Rect r = Rect::make(0, 0, 100, 40);
  for (CornerCurve curve : {CornerCurve::Circular, CornerCurve::Continuous}) {
    Path p = Path::roundedRect(r, 10, kAllCorners, curve);
    EXPECT_TRUE(p.contains({50, 20}));
    EXPECT_TRUE(p.contains({1, 20}));          // the straight side
    EXPECT_FALSE(p.contains({0.5, 0.5}));      // the rounded-off corner
    EXPECT_FALSE(p.contains({99.5, 39.5}));
    Rect b = p.bounds();
    EXPECT_NEAR(b.minX(), 0, 1e-6);
    EXPECT_NEAR(b.maxY(), 40, 1e-6);
  }
  // Only the masked corners are rounded.
  Path top = Path::roundedRect(r, 10, kCornerMinXMaxY | kCornerMaxXMaxY);
  EXPECT_TRUE(top.contains({0.5, 0.5}));
  EXPECT_FALSE(top.contains({0.5, 39.5}));
}

TEST(PathTest, ContinuousCornersStartFurtherAlongTheEdge) {
  Rect r = Rect::make(0, 0, 100, 100);
  Path circular = Path::roundedRect(r, 10, kAllCorners, CornerCurve::Circular);
  Path continuous = Path::roundedRect(r, 10, kAllCorners, CornerCurve::Continuous);
  // 11 points along the edge the circular corner is already straight; the
  // continuous one still bends away from the edge.
  EXPECT_TRUE(circular.contains({11, 0.2}));
  EXPECT_FALSE(continuous.contains({11, 0.2}));
  // A capsule keeps round ends either way.
  Path capsule = Path::roundedRect(Rect::make(0, 0, 60, 20), 10, kAllCorners, CornerCurve::Continuous);
  EXPECT_TRUE(capsule.contains({10, 10}));
  EXPECT_FALSE(capsule.contains({1.5, 1.5}));
  EXPECT_TRUE(Path::roundedRect(r, 10).sameStructure(Path::roundedRect(r.insetBy(5, 5), 14)));
}

TEST(PathTest, ArcsAndEllipsesMatchTheirCircles) {
  Path e = Path::ellipse(Rect::make(-10, -10, 20, 20));
  EXPECT_NEAR(e.length(), 2 * std::numbers::pi * 10, 0.05);
  EXPECT_TRUE(e.contains({0, 0}));
  EXPECT_FALSE(e.contains({7.5, 7.5}));

  struct Case {
    double start, end;
    bool clockwise;
    double expectedSweep;
  };
  const Case cases[] = {
      {0, std::numbers::pi / 2, false, std::numbers::pi / 2},
      {0, std::numbers::pi / 2, true, 3 * std::numbers::pi / 2},
      {std::numbers::pi / 2, 0, false, 3 * std::numbers::pi / 2},
      {0, 4 * std::numbers::pi, false, 2 * std::numbers::pi},  // never more than a full turn
  };
  for (const Case& c : cases) {
    Path arc;
    arc.addArc({0, 0}, 10, c.start, c.end, c.clockwise);
    EXPECT_NEAR(arc.length(), 10 * c.expectedSweep, 0.05) << c.start << " → " << c.end;
    Point endPoint;
    ASSERT_TRUE(arc.currentPoint(&endPoint));
    EXPECT_NEAR(endPoint.x, 10 * std::cos(c.end), 1e-6);
    EXPECT_NEAR(endPoint.y, 10 * std::sin(c.end), 1e-6);
  }
}

TEST(PathTest, EvenOddLeavesTheHoleOfNestedShapes) {
  Path ring = Path::rect(Rect::make(0, 0, 30, 30)).addRect(Rect::make(10, 10, 10, 10));
  EXPECT_TRUE(ring.contains({15, 15}, FillRule::NonZero));
  EXPECT_FALSE(ring.contains({15, 15}, FillRule::EvenOdd));
  EXPECT_TRUE(ring.contains({5, 5}, FillRule::EvenOdd));
}

TEST(PathTest, TrimmedKeepsTheRequestedShareOfTheLength) {
  Path square = Path::rect(Rect::make(0, 0, 10, 10));  // length 40, closed
  EXPECT_NEAR(square.length(), 40, 1e-6);
  struct Case {
    double start, end, length;
  };
  const Case cases[] = {{0, 1, 40}, {0, 0.5, 20}, {0.25, 0.75, 20}, {0.9, 1, 4}, {0.6, 0.6, 0}, {0.8, 0.2, 0},
                        {-1, 2, 40}};
  for (const Case& c : cases) EXPECT_NEAR(square.trimmed(c.start, c.end).length(), c.length, 1e-3);
  Path half = square.trimmed(0, 0.5);  // along the bottom then up the right side
  Point end;
  ASSERT_TRUE(half.currentPoint(&end));
  EXPECT_NEAR(end.x, 10, 1e-9);
  EXPECT_NEAR(end.y, 10, 1e-9);
  // Curves are cut on the curve, not on a chord.
  Path circle = Path::ellipse(Rect::make(-10, -10, 20, 20));
  Path quarter = circle.trimmed(0, 0.25);
  EXPECT_NEAR(quarter.length(), 2 * std::numbers::pi * 10 / 4, 0.05);
}

// Bounds are worked out from the curves' turns: they hold every point of the
// curve and reach its extremes, whatever the control points do (an S with
// two turns, controls past both ends, a cubic that is really a quadratic).
TEST(PathTest, BoundsHoldEveryPointOfTheCurvesAndNoMore) {
  const struct {
    const char* name;
    Path path;
  } cases[] = {
      {"an ellipse", Path::ellipse(Rect::make(-3.5, 2.25, 17, 9))},
      {"a rounded rectangle", Path::roundedRect(Rect::make(0.5, 0.5, 40, 20), 7, kAllCorners, CornerCurve::Continuous)},
      {"an S with two turns", Path().moveTo({0, 0}).cubicTo({30, -20}, {-10, 40}, {20, 20})},
      {"controls past both ends", Path().moveTo({0, 0}).cubicTo({-8, 12}, {18, 12}, {10, 0})},
      {"a quadratic as a cubic", Path().moveTo({0, 0}).cubicTo({10.0 / 3, 20.0 / 3}, {20.0 / 3, 20.0 / 3}, {10, 0})},
      {"a quadratic", Path().moveTo({1, 1}).quadTo({-6, 9}, {4, 3})},
      {"two subpaths", Path().moveTo({0, 0}).lineTo({2, 3}).close().moveTo({-5, 8}).quadTo({0, 20}, {5, 8})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Rect b = c.path.bounds();
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (const Polyline& line : c.path.flattened(1e-5))
      for (Point p : line.points) x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    EXPECT_NEAR(b.minX(), x0, 1e-4);
    EXPECT_NEAR(b.minY(), y0, 1e-4);
    EXPECT_NEAR(b.maxX(), x1, 1e-4);
    EXPECT_NEAR(b.maxY(), y1, 1e-4);
    EXPECT_LE(b.minX(), x0 + 1e-9);
    EXPECT_LE(b.minY(), y0 + 1e-9);
    EXPECT_GE(b.maxX(), x1 - 1e-9);
    EXPECT_GE(b.maxY(), y1 - 1e-9);
  }
}

TEST(PathTest, TransformsAndQuadraticCurves) {
  Path p = Path().moveTo({0, 0}).quadTo({5, 10}, {10, 0});
  Rect b = p.bounds();
  EXPECT_NEAR(b.maxY(), 5, 1e-3);  // a quadratic reaches half way to its control point
  Path moved = p.transformed(AffineTransform::translation(100, 0));
  EXPECT_NEAR(moved.bounds().minX(), 100, 1e-9);
  EXPECT_TRUE(moved.sameStructure(p));
  EXPECT_FALSE(moved == p);
  EXPECT_TRUE(Path().isEmpty());
  EXPECT_EQ(Path().trimmed(0, 0.5).length(), 0);
}

}  // namespace
}  // namespace gp
