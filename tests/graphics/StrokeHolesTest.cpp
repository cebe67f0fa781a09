#include "platform/graphics/StrokeHoles.h"

#include <gtest/gtest.h>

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
