// Slices of a grouped card: outlines, dividers, shadow shapes and lifts.
#include <gtest/gtest.h>

#include "app/widgets/SliceGeometry.h"

namespace gp {
namespace {

using SliceGeometry::dividerPath;
using SliceGeometry::slicePath;

// Checks the pure geometry behind grouped cards: given a slice's role and lift and its size, which
// outline, divider, scale and shadow shape come out. No view or theme is involved; a SliceState is
// built here, the remaining fields are set by the test that needs them, and the result is compared
// as bounds or points. Coordinates have y pointing up, so a slice's top edge is at its full
// height. Strokes run half a point inside the slice, which is why a 200 x 64 slice has an outline
// of 199 x 63.
SliceState slice(SliceRole role, HoverLift lift = HoverLift::none) {
  SliceState s;
  s.role = role;
  s.lift = lift;
  return s;
}

// Counts the separate strokes of a path by its MoveTo elements. A middle slice has two, its left
// and right sides, with nothing joining them.
int subpaths(const Path& p) {
  int n = 0;
  for (const PathElement& e : p.elements()) n += e.kind == PathElement::Kind::MoveTo ? 1 : 0;
  return n;
}

TEST(SliceGeometryTest, OutlineEdgesPerRole) {
  const Size size{200, 64};
  struct Case { SliceRole role; HoverLift lift; bool shadowTheme; Rect bounds; int subpaths; };
  const Case cases[] = {
      {SliceRole::solo, HoverLift::none, false, Rect::make(0.5, 0.5, 199, 63), 1},
      {SliceRole::top, HoverLift::none, false, Rect::make(0.5, 0.5, 199, 63), 1},
      {SliceRole::middle, HoverLift::none, false, Rect::make(0.5, 0.5, 199, 63), 2},
      {SliceRole::bottom, HoverLift::none, false, Rect::make(0.5, 0.5, 199, 63), 1},
      // A card lift in a shadow theme keeps only the top edge and its corners.
      {SliceRole::middle, HoverLift::card, true, Rect::make(0.5, 63.5 - 12, 199, 12), 1},
      // … and in a hairline theme the full rounded outline.
      {SliceRole::middle, HoverLift::card, false, Rect::make(0.5, 0.5, 199, 63), 1},
  };
  // In the shadow-theme card lift the outline is just the top edge at 63.5 and its corners of
  // radius 12, so its bounds begin at 63.5 - 12 = 51.5.
  for (const Case& c : cases) {
    Path p = slicePath(slice(c.role, c.lift), size, 12, c.shadowTheme);
    Rect b = p.bounds();
    EXPECT_NEAR(b.minX(), c.bounds.minX(), 1e-9) << int(c.role);
    EXPECT_NEAR(b.maxX(), c.bounds.maxX(), 1e-9) << int(c.role);
    EXPECT_NEAR(b.minY(), c.bounds.minY(), 1e-9) << int(c.role);
    EXPECT_NEAR(b.maxY(), c.bounds.maxY(), 1e-9) << int(c.role);
    EXPECT_EQ(subpaths(p), c.subpaths) << int(c.role);
  }
  // The top slice has no bottom edge: nothing runs along y = 0.5 between the sides.
  Path top = slicePath(slice(SliceRole::top), size, 12, false);
  // Bounds can't show a missing edge, since a top slice and a solo one have the same box. The end
  // points can: the stroke starts at the bottom left, goes up and over, and stops at the bottom
  // right.
  EXPECT_EQ(top.elements().front().points[0], (Point{0.5, 0.5}));
  EXPECT_EQ(top.elements().back().points[0], (Point{199.5, 0.5}));
  Path bottom = slicePath(slice(SliceRole::bottom), size, 12, false);
  EXPECT_EQ(bottom.elements().front().points[0], (Point{0.5, 63.5}));
}

TEST(SliceGeometryTest, TinySlicesHaveNoOutlineAndRadiusIsClamped) {
  // Insetting by half a point on both sides takes a full point off, so a side of 1 or less leaves
  // nothing to stroke.
  for (Size s : {Size{1, 40}, Size{40, 1}, Size{0.5, 0.5}, Size{0, 0}})
    EXPECT_TRUE(slicePath(slice(SliceRole::solo), s, 12, false).isEmpty());
  // A 10-point-high slice rounds with at most 4.5.
  Path p = slicePath(slice(SliceRole::top), {100, 10}, 12, false);
  // The inset height is 9, so the radius of 12 is cut to half of that. The left side then ends at
  // 5, where the corner begins.
  EXPECT_EQ(p.elements()[1].points[0], (Point{0.5, 9.5 - 4.5}));
}

// A band carries its divider along its bottom edge and loses it when it stands alone. A row draws
// one along its top, on request, and drops it while it is lifted as a card.
TEST(SliceGeometryTest, Dividers) {
  const Size size{100, 40};
  SliceState band = slice(SliceRole::top);
  band.isBand = true;
  EXPECT_EQ(dividerPath(band, size).bounds(), Rect::make(0.5, 0.5, 99, 0));
  band.role = SliceRole::solo;
  EXPECT_TRUE(dividerPath(band, size).isEmpty());
  SliceState row = slice(SliceRole::middle);
  EXPECT_TRUE(dividerPath(row, size).isEmpty());
  row.topDivider = true;
  EXPECT_EQ(dividerPath(row, size).bounds(), Rect::make(0.5, 39.5, 99, 0));
  row.lift = HoverLift::card;
  EXPECT_TRUE(dividerPath(row, size).isEmpty());
}

TEST(SliceGeometryTest, LiftTransforms) {
  const Size size{200, 60};
  EXPECT_TRUE(SliceGeometry::liftTransform(slice(SliceRole::solo), size).isIdentity());
  AffineTransform card = SliceGeometry::liftTransform(slice(SliceRole::solo, HoverLift::card), size);
  EXPECT_EQ(card.apply({100, 30}), (Point{100, 30}));  // about the slice's centre
  // The corner is 100 points left of the centre and moves to 101.8 left of it, which is x = -1.8.
  EXPECT_NEAR(card.apply({0, 0}).x, 100 - 100 * 1.018, 1e-9);
  SliceState group = slice(SliceRole::middle, HoverLift::group);
  EXPECT_TRUE(SliceGeometry::liftTransform(group, size).isIdentity());  // no centre yet
  // The centre is given in the slice's own coordinates and may lie outside it. Slices that scale
  // about one common point stay joined while the group lifts.
  group.groupCenter = Point{100, -50};
  AffineTransform g = SliceGeometry::liftTransform(group, size);
  EXPECT_EQ(g.apply({100, -50}), (Point{100, -50}));
  // 50 points above the pivot become 50.6, so y = 0 moves to 0.6.
  EXPECT_NEAR(g.apply({100, 0}).y, -50 + 50 * 1.012, 1e-9);
}

// The drop belongs to the lower end of a card and the glow to the upper end, so a solo or
// card-lifted slice casts both and a resting middle slice neither. Under a group lift groupRole
// decides in place of role, and role is used again when groupRole is unset.
TEST(SliceGeometryTest, WhoCastsDropAndGlow) {
  struct Case { SliceRole role; HoverLift lift; std::optional<SliceRole> groupRole; bool drop, glow; };
  const Case cases[] = {
      {SliceRole::solo, HoverLift::none, {}, true, true},
      {SliceRole::top, HoverLift::none, {}, false, true},
      {SliceRole::middle, HoverLift::none, {}, false, false},
      {SliceRole::bottom, HoverLift::none, {}, true, false},
      {SliceRole::middle, HoverLift::card, {}, true, true},
      {SliceRole::middle, HoverLift::group, SliceRole::bottom, true, false},
      {SliceRole::solo, HoverLift::group, SliceRole::top, false, true},
      {SliceRole::bottom, HoverLift::group, {}, true, false},
  };
  for (const Case& c : cases) {
    SliceState s = slice(c.role, c.lift);
    s.groupRole = c.groupRole;
    EXPECT_EQ(s.castsDrop(), c.drop) << int(c.role) << int(c.lift);
    EXPECT_EQ(s.castsGlow(), c.glow) << int(c.role) << int(c.lift);
  }
}

// The shape is pulled in from an edge with a neighbour by the spill on that side plus 1. Upwards
// the spill is 6 - 6 = 0, so 1 point goes; downwards it is 6 + 6 = 12, so 13 go. A middle slice of
// 64 therefore runs from 13 to 63, 50 high.
TEST(SliceGeometryTest, ClayShadowShapesStayOffTheNeighbours) {
  // The clay drop: offset (6, -6), blur 6: spills 0 up and 12 down.
  ShadowLobe drop{{6, -6}, 6, DynamicColor::fixed(Color::rgb(0, 0, 0)), 0.5f};
  const Size size{200, 64};
  struct Case { SliceRole role; Rect bounds; };
  const Case cases[] = {
      {SliceRole::solo, Rect::make(0, 0, 200, 64)},
      {SliceRole::top, Rect::make(0, 13, 200, 51)},
      {SliceRole::middle, Rect::make(0, 13, 200, 50)},
      {SliceRole::bottom, Rect::make(0, 0, 200, 63)},
  };
  for (const Case& c : cases) {
    auto p = SliceGeometry::clayShadowPath(slice(c.role), size, 20, drop);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->bounds(), c.bounds) << int(c.role);
  }
  // Pulling in 13 below and 1 above leaves no height, so there is no shape at all.
  EXPECT_FALSE(SliceGeometry::clayShadowPath(slice(SliceRole::middle), {200, 13}, 20, drop));
  auto lifted = SliceGeometry::clayShadowPath(slice(SliceRole::middle, HoverLift::card), size, 20, drop);
  ASSERT_TRUE(lifted);
  // A card-lifted slice casts the shadow of a whole card, scaled with the lift to 203.6 wide.
  EXPECT_NEAR(lifted->bounds().width(), 200 * 1.018, 1e-9);
}

// The trim here is the spill plus 3. A top slice loses 18 + 3 = 21 below. A bottom slice loses 22
// - 7 + 3 = 18 above, which leaves 46 of the 64.
TEST(SliceGeometryTest, HairlineLiftShadows) {
  const Size size{200, 64};
  EXPECT_FALSE(SliceGeometry::liftShadowPath(slice(SliceRole::solo), size, 12));
  struct Case { SliceRole groupRole; double blur, offsetY; Rect bounds; };
  const Case cases[] = {
      {SliceRole::solo, 22, -7, Rect::make(0, 0, 200, 64)},
      {SliceRole::top, 18, 0, Rect::make(0, 21, 200, 43)},
      {SliceRole::middle, 12, 0, Rect::make(0, 15, 200, 34)},  // 15 off each end
      {SliceRole::bottom, 22, -7, Rect::make(0, 0, 200, 46)},
  };
  for (const Case& c : cases) {
    // The slice's own role stays middle throughout, so the differences between the cases come from
    // groupRole.
    SliceState s = slice(SliceRole::middle, HoverLift::group);
    s.groupRole = c.groupRole;
    auto hl = SliceGeometry::hairlineLift(s);
    ASSERT_TRUE(hl);
    EXPECT_EQ(hl->blur, c.blur);
    EXPECT_EQ(hl->offset.height, c.offsetY);
    auto p = SliceGeometry::liftShadowPath(s, size, 12);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->bounds(), c.bounds) << int(c.groupRole);
  }
  SliceState card = slice(SliceRole::top, HoverLift::card);
  EXPECT_EQ(SliceGeometry::hairlineLift(card)->offset, (Size{0, -6}));
  EXPECT_EQ(SliceGeometry::hairlineLiftOpacity(card, true), 0.45);
  EXPECT_EQ(SliceGeometry::hairlineLiftOpacity(card, false), 0);
  SliceState group = slice(SliceRole::bottom, HoverLift::group);
  EXPECT_EQ(SliceGeometry::hairlineLiftOpacity(group, true), 0.38);
  // A middle slice in a lifted group gets no opacity, even though hairlineLift() does describe a
  // shadow for that role.
  group.role = SliceRole::middle;
  EXPECT_EQ(SliceGeometry::hairlineLiftOpacity(group, true), 0);
}

}  // namespace
}  // namespace gp
