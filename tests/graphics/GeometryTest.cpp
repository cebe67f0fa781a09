/*
 * Pins down affine transforms and rectangle arithmetic with inputs small enough to work out by
 * hand. Transforms are chained with `then`, split into parts and rebuilt, inverted, or applied to
 * points. Results that pass through trigonometry are compared within 1e-9, while whole-number
 * points and rectangles must match exactly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/graphics/AffineTransform.h"
#include "platform/graphics/Geometry.h"

namespace gp {
namespace {

constexpr double kPi = std::numbers::pi;

void expectNear(const AffineTransform& a, const AffineTransform& b) {
  EXPECT_NEAR(a.a, b.a, 1e-9);
  EXPECT_NEAR(a.b, b.b, 1e-9);
  EXPECT_NEAR(a.c, b.c, 1e-9);
  EXPECT_NEAR(a.d, b.d, 1e-9);
  EXPECT_NEAR(a.tx, b.tx, 1e-9);
  EXPECT_NEAR(a.ty, b.ty, 1e-9);
}

TEST(AffineTransformTest, DecomposeThenComposeGivesTheSameMatrix) {
  const AffineTransform cases[] = {
      AffineTransform::identity(),
      AffineTransform::scale(2, 0.5),
      AffineTransform::rotation(kPi / 3).then(AffineTransform::translation(5, -7)),
      AffineTransform::scale(1.018, 1.018, {30, 20}),
      AffineTransform::scale(-1, 1),  // mirrored
      AffineTransform(1, 0.2, 0.5, 1, 3, 4),  // sheared
  };
  // Compares matrices rather than parts, since a mirror in x can equally be described as a mirror
  // in y plus a half turn.
  for (const AffineTransform& t : cases) expectNear(AffineTransform::compose(t.decompose()), t);
}

TEST(AffineTransformTest, PartsOfSimpleTransforms) {
  AffineTransform::Parts p = AffineTransform::rotation(kPi / 2).then(AffineTransform::scale(3)).decompose();
  EXPECT_NEAR(p.rotation, kPi / 2, 1e-9);
  EXPECT_NEAR(p.scaleX, 3, 1e-9);
  EXPECT_NEAR(p.scaleY, 3, 1e-9);
  // A scale about a point keeps that point still.
  AffineTransform about = AffineTransform::scale(2, 2, {10, 10});
  EXPECT_EQ(about.apply({10, 10}), (Point{10, 10}));
  EXPECT_EQ(about.apply({11, 10}), (Point{12, 10}));
}

TEST(AffineTransformTest, ThenAppliesInOrderAndInverts) {
  // The move comes first: (0, 0) goes to (10, 0), which the quarter turn carries to (0, 10). In
  // the other order it would end at (10, 0).
  AffineTransform t = AffineTransform::translation(10, 0).then(AffineTransform::rotation(kPi / 2));
  Point p = t.apply({0, 0});
  EXPECT_NEAR(p.x, 0, 1e-9);
  EXPECT_NEAR(p.y, 10, 1e-9);
  auto inv = t.inverted();
  ASSERT_TRUE(inv);
  Point back = inv->apply(p);
  EXPECT_NEAR(back.x, 0, 1e-9);
  EXPECT_NEAR(back.y, 0, 1e-9);
  // Flattening x to zero loses information, so there is no inverse to return.
  EXPECT_FALSE(AffineTransform::scale(0, 1).inverted());
}

TEST(RectTest, InsetsUnionsAndIntersections) {
  Rect r = Rect::make(0, 0, 10, 4);
  EXPECT_EQ(r.insetBy(1, 1), Rect::make(1, 1, 8, 2));
  // Height 4 less 3 on both sides would be -2, so it stops at 0 and y rests on the middle, 2, not
  // 3.
  EXPECT_EQ(r.insetBy(3, 3), Rect::make(3, 2, 4, 0));  // never negative
  EXPECT_EQ(r.insetBy(-2, -2), Rect::make(-2, -2, 14, 8));
  EXPECT_EQ(r.united(Rect::make(20, 20, 1, 1)), Rect::make(0, 0, 21, 21));
  EXPECT_EQ(r.united(Rect{}), r);
  EXPECT_EQ(r.intersection(Rect::make(5, 2, 10, 10)), Rect::make(5, 2, 5, 2));
  EXPECT_TRUE(r.intersection(Rect::make(20, 20, 1, 1)).isEmpty());
  // Grows outward to whole numbers: the far edges 1.5 and 1.2 both go up to 2.
  EXPECT_EQ(Rect::make(0.5, 0.2, 1, 1).integral(), Rect::make(0, 0, 2, 2));
  EXPECT_EQ(Rect::make(4, 4, -2, -2).standardized(), Rect::make(2, 2, 2, 2));
}

}  // namespace
}  // namespace gp
