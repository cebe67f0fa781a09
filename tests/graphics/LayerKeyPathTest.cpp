/*
 * Tests reading and writing layer properties by key path, through value and setValue. A write
 * reports whether it was accepted, and a read gives an optional variant, so the tests check for
 * presence before taking out the expected kind. Plain numbers go through a round trip in a table.
 * Further tests cover parts of the transform, whole values such as colours and paths, and the
 * refusal of unknown paths and wrong kinds.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/graphics/GradientLayer.h"
#include "platform/graphics/ShapeLayer.h"
#include "platform/graphics/TextLayer.h"

namespace gp {
namespace {


TEST(LayerKeyPathTest, NumbersReadAndWriteThroughTheirPaths) {
  struct Case {
    // Each case has a layer of its own, so a transform part written by one case can't affect the
    // next.
    std::shared_ptr<Layer> layer;
    const char* path;
    double value;
  };
  const Case cases[] = {
      {Layer::create(), "opacity", 0.4},
      {Layer::create(), "position.x", 12},
      {Layer::create(), "position.y", -3},
      {Layer::create(), "bounds.size.width", 40},
      {Layer::create(), "bounds.origin.y", 2},
      {Layer::create(), "anchorPoint.x", 0},
      {Layer::create(), "shadowRadius", 9},
      {Layer::create(), "shadowOpacity", 0.3},
      {Layer::create(), "shadowOffset.height", -2},
      {Layer::create(), "cornerRadius", 7},
      {Layer::create(), "borderWidth", 1.5},
      {Layer::create(), "zPosition", 3},
      {Layer::create(), "transform.scale", 2},
      {Layer::create(), "transform.scale.x", 0.5},
      {Layer::create(), "transform.scale.y", 0.08},
      {Layer::create(), "transform.rotation.z", std::numbers::pi / 6},
      {Layer::create(), "transform.rotation", -1},
      {Layer::create(), "transform.translation.x", 8},
      {Layer::create(), "transform.translation.y", -8},
      {ShapeLayer::create(), "lineWidth", 3},
      {ShapeLayer::create(), "lineDashPhase", -190},
      {ShapeLayer::create(), "strokeStart", 0.2},
      {ShapeLayer::create(), "strokeEnd", 0.6},
      {ShapeLayer::create(), "miterLimit", 4},
      {TextLayer::create(), "fontSize", 21},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(c.layer->setValue(c.path, c.value)) << c.path;
    auto v = c.layer->value(c.path);
    ASSERT_TRUE(v) << c.path;
    // The tolerance leaves room for rounding in paths such as transform.rotation, whose value is
    // worked out from the whole transform when read back.
    EXPECT_NEAR(std::get<double>(*v), c.value, 1e-9) << c.path;
  }
}

TEST(LayerKeyPathTest, TransformPartsReplaceOnePartAndKeepTheOthers) {
  auto layer = Layer::create();
  // The rotation comes first, so the translation is not turned by it and decomposes to exactly the
  // 5 and 6 given here.
  layer->transform = AffineTransform::rotation(std::numbers::pi / 4).then(AffineTransform::translation(5, 6));
  ASSERT_TRUE(layer->setValue("transform.scale.y", 0.5));
  AffineTransform::Parts p = layer->transform.decompose();
  EXPECT_NEAR(p.rotation, std::numbers::pi / 4, 1e-9);
  EXPECT_NEAR(p.scaleX, 1, 1e-9);
  EXPECT_NEAR(p.scaleY, 0.5, 1e-9);
  EXPECT_NEAR(p.translateX, 5, 1e-9);
  // A translation is exchanged as a Size, unlike position, which takes a Point.
  ASSERT_TRUE(layer->setValue("transform.translation", Size{1, 2}));
  EXPECT_EQ(std::get<Size>(*layer->value("transform.translation")), (Size{1, 2}));
  ASSERT_TRUE(layer->setValue("transform", AffineTransform::identity()));
  EXPECT_TRUE(layer->transform.isIdentity());
}

TEST(LayerKeyPathTest, CompositeValuesAndSubclassProperties) {
  auto g = GradientLayer::create();
  // Three colours without locations are spread as 0, 0.5 and 1.
  g->colors = {Color::rgb(1, 0, 0), Color::rgb(0, 0, 1), Color::rgb(0, 1, 0)};
  // Locations default to even spacing until one per colour is given.
  EXPECT_EQ(std::get<std::vector<double>>(*g->value("locations")), (std::vector<double>{0, 0.5, 1}));
  // Locations may lie outside 0 to 1. They come back unclamped, which lets a gradient start off
  // the edge and be moved in.
  ASSERT_TRUE(g->setValue("locations", std::vector<double>{-0.3, -0.15, 0}));
  EXPECT_EQ(g->effectiveLocations(), (std::vector<double>{-0.3, -0.15, 0}));
  ASSERT_TRUE(g->setValue("startPoint", Point{0.15, 1}));
  EXPECT_EQ(g->startPoint, (Point{0.15, 1}));
  ASSERT_TRUE(g->setValue("colors", std::vector<Color>{Color::white(1)}));
  EXPECT_EQ(g->colors.size(), 1u);

  // A shape layer answers to its own paths and to those of the base layer, so both sorts are
  // written on one object.
  auto s = ShapeLayer::create();
  Path p = Path::ellipse(Rect::make(0, 0, 4, 4));
  ASSERT_TRUE(s->setValue("path", p));
  EXPECT_EQ(s->path, p);
  ASSERT_TRUE(s->setValue("strokeColor", Color::rgb(1, 0, 0)));
  EXPECT_EQ(s->strokeColor, Color::rgb(1, 0, 0));
  ASSERT_TRUE(s->setValue("bounds", Rect::make(0, 0, 4, 4)));  // inherited paths still work
  // The shadow path is optional on the layer. A key path write carries a Path and no null, so an
  // empty Path stands for none.
  ASSERT_TRUE(s->setValue("shadowPath", p));
  EXPECT_TRUE(s->shadowPath);
  ASSERT_TRUE(s->setValue("shadowPath", Path()));  // an empty path clears it
  EXPECT_FALSE(s->shadowPath);
}

TEST(LayerKeyPathTest, UnknownPathsAndWrongKindsAreRefused) {
  auto layer = Layer::create();
  EXPECT_FALSE(layer->value("lineWidth"));       // a shape property on a plain layer
  EXPECT_FALSE(layer->value("position.z"));
  EXPECT_FALSE(layer->value("opacity.x"));
  EXPECT_FALSE(layer->value(""));
  // A known path still refuses a value of another kind: opacity takes a number and position takes
  // a Point, so neither is converted.
  EXPECT_FALSE(layer->setValue("opacity", Color::rgb(1, 1, 1)));
  EXPECT_FALSE(layer->setValue("position", 3.0));
  EXPECT_FALSE(layer->setValue("transform.skew", 1.0));
  EXPECT_FALSE(ShapeLayer::create()->setValue("lineWidth", Point{}));
  // The refused write above left opacity at its default.
  EXPECT_EQ(layer->opacity, 1);
}

}  // namespace
}  // namespace gp
