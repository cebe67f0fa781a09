#include "platform/graphics/StrokeHoles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/graphics/Renderer.h"
#include "platform/graphics/ShapeLayer.h"

namespace gp {
namespace {

std::shared_ptr<ShapeLayer> ring(const Path& path, LineJoin join = LineJoin::Round, double miterLimit = 10) {
  auto l = ShapeLayer::create();
  l->setFrame(Rect::make(0, 0, 200, 200));
  l->path = path;
  l->fillColor = Color::clear();
  l->strokeColor = Color::rgb(0.2, 0.5, 0.95);
  l->lineWidth = 4;
  l->lineJoin = join;
  l->miterLimit = miterLimit;
  return l;
}

Path triangle(double size) {
  Path p;
  p.moveTo({10, 10}).lineTo({10 + size, 10}).lineTo({10 + size / 2, 10 + size}).close();
  return p;
}

TEST(StrokeHolesTest, ABareStrokeLeavesItsMiddleAndNothingElseDoes) {
  StrokeHoles holes;
  // A square's line is on its bounds: the hole is in by half the line and a
  // point.
  EXPECT_EQ(holes.of(*ring(Path::rect(Rect::make(0, 0, 100, 60)))), Rect::make(3, 3, 94, 54));
  // A rounded rectangle's corners bend in by less than a third of their radius.
  const Rect rounded = holes.of(*ring(Path::roundedRect(Rect::make(0, 0, 100, 60), 12)));
  EXPECT_GT(rounded.minX(), 3);
  EXPECT_LT(rounded.minX(), 3 + 12.0 / 3);
  // Sharp joins reach past half the line when mitred.
  EXPECT_LT(holes.of(*ring(triangle(80), LineJoin::Miter)).width(), holes.of(*ring(triangle(80))).width());

  auto filled = ring(Path::rect(Rect::make(0, 0, 100, 60)));
  filled->fillColor = Color::white(1);
  EXPECT_TRUE(holes.of(*filled).isEmpty());
  auto holding = ring(Path::rect(Rect::make(0, 0, 100, 60)));
  holding->addSublayer(Layer::create());
  EXPECT_TRUE(holes.of(*holding).isEmpty());
  EXPECT_TRUE(holes.of(*ring(Path::rect(Rect::make(0, 0, 6, 6)))).isEmpty()) << "too small to leave a middle";
  EXPECT_TRUE(holes.of(*Layer::create()).isEmpty());
}

// A bracket (a focus ring's corner: its pieces along two sides of its
// bounds) draws nothing further than its reach from both sides, its glow
// included, whatever its corner and caps: its hole runs from there on past
// the layer. A piece across the corner, or a third side, leaves no such hole.
TEST(StrokeHolesTest, ABracketLeavesAllBeyondItsCorner) {
  const FontCatalog fonts = FontCatalog::chooseFrom({});
  struct Case {
    std::string name;
    Point corner, arms;  // the arms run from the corner by these
    LineCap cap;
    double glow;
  };
  const std::vector<Case> cases = {
      {"least x and y, round", {30, 30}, {60, 60}, LineCap::Round, 10},
      {"largest x, square", {170, 30}, {-60, 60}, LineCap::Square, 0},
      {"largest x and y, butt, glowing", {170, 170}, {-60, -60}, LineCap::Butt, 8},
      {"largest y, square, glowing", {30, 170}, {60, -60}, LineCap::Square, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Path bracket;
    bracket.moveTo({c.corner.x + c.arms.x, c.corner.y}).lineTo(c.corner).lineTo({c.corner.x, c.corner.y + c.arms.y});
    auto l = ring(bracket);
    l->lineCap = c.cap;
    l->lineJoin = LineJoin::Miter;
    l->shadowColor = l->strokeColor;
    l->shadowOpacity = c.glow > 0 ? 1 : 0;
    l->shadowRadius = c.glow;
    l->shadowOffset = {0, 0};
    auto root = Layer::create();
    root->setFrame(Rect::make(0, 0, 200, 200));
    root->addSublayer(l);
    StrokeHoles holes;
    const Rect hole = holes.of(*l);
    ASSERT_FALSE(hole.isEmpty());
    EXPECT_TRUE(hole.contains(Point{c.corner.x + c.arms.x * 0.9, c.corner.y + c.arms.y * 0.9}));
    EXPECT_GT(hole.width(), 1000) << "it runs on past the layer";
    // Nothing of the line or its glow lands there.
    const Image drawn = Renderer(fonts).render(*root, 0, {200, 200}, 2, RenderOptions{.flipped = true});
    int inside = 0;
    for (int y = 0; y < drawn.height(); ++y)
      for (int x = 0; x < drawn.width(); ++x)
        if (hole.contains(Point{(x + 0.5) / 2, (y + 0.5) / 2}) && drawn.premultiplied()[y * drawn.width() + x] != 0)
          ++inside;
    EXPECT_EQ(inside, 0);
  }
  Path across;
  across.moveTo({90, 30}).lineTo({30, 30}).lineTo({90, 90});
  Path threeSides;
  threeSides.moveTo({90, 30}).lineTo({30, 30}).lineTo({30, 90}).lineTo({90, 90});
  StrokeHoles others;
  EXPECT_TRUE(others.of(*ring(across)).isEmpty()) << "a piece across its middle";
  EXPECT_EQ(others.of(*ring(threeSides)), Rect::make(33, 33, 54, 54)) << "a ring's middle, open on one side";
}

// What is kept of the paths met before never answers for another path, nor
// for the same path under another join: a holder that has seen many paths,
// more than it keeps and over again, finds what a fresh one does.
TEST(StrokeHolesTest, KeptPathsAnswerOnlyForThemselves) {
  std::vector<std::shared_ptr<ShapeLayer>> layers;
  for (int i = 0; i < int(StrokeHoles::kKept) + 3; ++i) {
    layers.push_back(ring(Path::roundedRect(Rect::make(0, 0, 100 + i * 7, 60 + i * 3), 4 + i)));
    layers.push_back(ring(triangle(60 + i * 5), LineJoin::Miter, 2 + i));
  }
  layers.push_back(ring(triangle(60), LineJoin::Round));
  layers.push_back(ring(triangle(60), LineJoin::Miter, 40));
  StrokeHoles seen;
  for (int pass = 0; pass < 3; ++pass)
    for (size_t i = 0; i < layers.size(); ++i) {
      // Now and then one it met just before, then one it no longer keeps.
      const size_t which = pass == 1 ? (i * 7) % layers.size() : i;
      StrokeHoles fresh;
      EXPECT_EQ(seen.of(*layers[which]), fresh.of(*layers[which])) << "layer " << which << " in pass " << pass;
    }
}

}  // namespace
}  // namespace gp
