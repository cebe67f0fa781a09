#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "platform/graphics/BasicAnimation.h"
#include "platform/graphics/GradientLayer.h"
#include "platform/graphics/Painter.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/ShapeLayer.h"
#include "platform/graphics/TextLayer.h"
#include "platform/graphics/TextLayout.h"
#include "platform/graphics/cairo/CairoSupport.h"
#include "platform/graphics/cairo/RenderTree.h"
#include "tests/graphics/PixelProbe.h"

namespace gp {
namespace {

using testing::anyInk;
using testing::countAll;
using testing::countIn;
using testing::opaqueInk;
using testing::probe;

const Color kRed = Color::rgb(1, 0, 0), kBlue = Color::rgb(0, 0, 1), kGreen = Color::rgb(0, 1, 0);

bool isRed(Rgba8 c) { return c.r > 200 && c.g < 60 && c.b < 60 && c.a > 200; }
bool isBlue(Rgba8 c) { return c.b > 200 && c.r < 60 && c.g < 60 && c.a > 200; }

// A root covering the canvas, with children added by each test.
class RendererTest : public ::testing::Test {
 protected:
  Renderer renderer;
  std::shared_ptr<Layer> root = Layer::create();
  void SetUp() override { root->setFrame(Rect::make(0, 0, 100, 100)); }
  Image draw(double t = 0, double scale = 2) { return renderer.render(*root, t, {100, 100}, scale); }
  std::shared_ptr<Layer> box(Rect frame, Color c) {
    auto l = Layer::create();
    l->setFrame(frame);
    l->backgroundColor = c;
    root->addSublayer(l);
    return l;
  }
};

TEST_F(RendererTest, RoundedRectangleFillsItsCentreAndLeavesItsCorners) {
  for (CornerCurve curve : {CornerCurve::Circular, CornerCurve::Continuous}) {
    auto card = box(Rect::make(10, 20, 80, 60), kRed);
    card->cornerRadius = 16;
    card->cornerCurve = curve;
    Image img = draw();
    EXPECT_TRUE(isRed(probe(img, {50, 50})));
    EXPECT_TRUE(isRed(probe(img, {10.5, 50})));     // straight side
    EXPECT_EQ(probe(img, {10.5, 20.5}).a, 0);       // bottom-left corner cut away
    EXPECT_EQ(probe(img, {89.5, 79.5}).a, 0);       // top-right corner cut away
    EXPECT_EQ(probe(img, {5, 50}).a, 0);            // outside
    card->removeFromSuperlayer();
  }
  // Masked corners: only the top ones round (y grows upwards).
  auto top = box(Rect::make(10, 20, 80, 60), kRed);
  top->cornerRadius = 16;
  top->maskedCorners = kCornerMinXMaxY | kCornerMaxXMaxY;
  Image img = draw();
  EXPECT_TRUE(isRed(probe(img, {10.5, 20.5})));
  EXPECT_EQ(probe(img, {10.5, 79.5}).a, 0);
}

TEST_F(RendererTest, ShadowSpreadsAroundTheShapeAndFollowsItsOffset) {
  auto card = box(Rect::make(30, 30, 40, 40), Color::white(1));
  card->shadowOpacity = 1;
  card->shadowRadius = 8;
  card->shadowOffset = {0, -6};  // downwards
  Image img = draw();
  EXPECT_EQ(probe(img, {50, 50}), (Rgba8{255, 255, 255, 255}));
  int below = probe(img, {50, 27}).a, above = probe(img, {50, 73}).a;
  EXPECT_GT(below, 60);
  EXPECT_GT(below, above);
  EXPECT_GT(probe(img, {27, 50}).a, 10);        // soft at the sides too
  EXPECT_EQ(probe(img, {50, 5}).a, 0);          // but not far away
  EXPECT_EQ(probe(img, {5, 50}).a, 0);
  // Clipping to bounds hides the shadow.
  card->masksToBounds = true;
  EXPECT_EQ(probe(draw(), {50, 27}).a, 0);
}

TEST_F(RendererTest, ShadowsDrawnAgainFromTheCacheMatchFreshOnes) {
  auto card = box(Rect::make(30, 30, 40, 40), Color::white(1));
  card->shadowOpacity = 1;
  card->shadowRadius = 10;
  card->shadowPath = Path::roundedRect(Rect::make(0, 0, 40, 40), 8);
  const Point probes[] = {{50, 22}, {50, 15}, {24, 50}, {76, 76}, {50, 78}};
  Image first = draw();
  Image cached = draw();
  Image fresh = Renderer().render(*root, 0, {100, 100}, 2);
  renderer.forgetCaches();  // a burst of drawing is over: the masks are blurred anew
  Image again = draw();
  for (Point p : probes) {
    EXPECT_EQ(probe(cached, p), probe(first, p));
    EXPECT_EQ(probe(fresh, p), probe(first, p));
    EXPECT_EQ(probe(again, p), probe(first, p));
  }
  // A moved card takes its shadow along; a changed blur is not mistaken for the old one.
  card->position.x += 10;
  Image moved = draw();
  for (Point p : probes) EXPECT_EQ(probe(moved, {p.x + 10, p.y}), probe(first, p));
  card->position.x -= 10;
  card->shadowRadius = 4;
  EXPECT_LT(probe(draw(), {50, 15}).a, probe(first, {50, 15}).a);
}

TEST_F(RendererTest, ShadowPathsAndContentShadows) {
  // A dot whose glow comes from its shadow path.
  auto dot = box(Rect::make(40, 40, 20, 20), kRed);
  dot->cornerRadius = 10;
  dot->shadowColor = kRed;
  dot->shadowOpacity = 1;
  dot->shadowRadius = 6;
  dot->shadowOffset = {0, 0};
  dot->shadowPath = Path::ellipse(Rect::make(0, 0, 20, 20));
  Image img = draw();
  Rgba8 glow = probe(img, {50, 63});
  EXPECT_GT(glow.a, 20);
  EXPECT_GT(glow.r, glow.g);
  EXPECT_NEAR(probe(img, {63, 50}).a, glow.a, 12);  // round: the same all around
  dot->removeFromSuperlayer();

  // A shape layer's shadow follows its stroke, not its bounds.
  auto ring = ShapeLayer::create();
  ring->setFrame(Rect::make(20, 20, 60, 60));
  ring->path = Path::ellipse(Rect::make(10, 10, 40, 40));
  ring->fillColor = Color::clear();
  ring->strokeColor = kBlue;
  ring->lineWidth = 3;
  ring->shadowOpacity = 1;
  ring->shadowRadius = 4;
  ring->shadowOffset = {0, 0};
  root->addSublayer(ring);
  img = draw();
  EXPECT_GT(probe(img, {50, 73}).a, 20);   // just outside the ring
  EXPECT_LT(probe(img, {50, 50}).a, 10);   // its empty middle stays empty
}

TEST_F(RendererTest, GlowingStrokesComeFromTheCacheAndFadeByTheirColours) {
  // A horizontal line glowing in its own colour, as the focus ring draws.
  auto line = ShapeLayer::create();
  line->setFrame(Rect::make(0, 0, 100, 100));
  line->path = Path().moveTo({10, 50}).lineTo({90, 50});
  line->fillColor = Color::clear();
  line->strokeColor = kRed;
  line->lineWidth = 4;
  line->shadowColor = kRed;
  line->shadowOpacity = 1;
  line->shadowRadius = 8;
  line->shadowOffset = {0, 0};
  root->addSublayer(line);
  const Point aboveDash{20, 55}, aboveGap{50, 55};
  const int solidGlow = probe(draw(), aboveGap).a;
  EXPECT_GT(solidGlow, 20);

  // Long gaps: the glow stays with the dashes; drawn again from the cache,
  // and by a renderer without one, it looks the same.
  line->lineDashPattern = {20, 40};
  Image first = draw();
  EXPECT_GT(probe(first, aboveDash).a, 20);
  EXPECT_LT(probe(first, aboveGap).a, 8);
  for (const Image& again : {draw(), Renderer().render(*root, 0, {100, 100}, 2)}) {
    for (Point p : {aboveDash, aboveGap, Point{80, 54}}) EXPECT_EQ(probe(again, p), probe(first, p));
  }
  // The dashes march (now one from 50 to 70); their glow goes with them.
  line->lineDashPhase = 20;
  Image marched = draw();
  EXPECT_LT(probe(marched, {30, 55}).a, 8);
  EXPECT_GT(probe(marched, {60, 55}).a, 20);
  // Along the line the glow fades past a dash's end, as a blurred one does.
  const int atEnd = probe(marched, {70, 55}).a, past = probe(marched, {76, 55}).a;
  EXPECT_LT(atEnd, probe(marched, {60, 55}).a);
  EXPECT_LT(past, atEnd);
  EXPECT_GT(past, 0);

  // Gaps the glow fills: one even glow along the line, as bright as the
  // dashes' share of it.
  line->lineDashPattern = {10, 5};
  line->lineDashPhase = 0;
  Image fine = draw();
  EXPECT_NEAR(probe(fine, {32.5, 55}).a, probe(fine, {25, 55}).a, 4);
  EXPECT_NEAR(probe(fine, {50, 55}).a, solidGlow * 2 / 3.0, 6);

  // Half faded: the stroke and its glow at about half their alpha.
  line->lineDashPattern.clear();
  line->opacity = 0.5;
  Image faded = draw();
  // (the glow under it shows a little through the half-faded stroke)
  EXPECT_GT(probe(faded, {50, 50}).a, 118);
  EXPECT_LT(probe(faded, {50, 50}).a, 170);
  EXPECT_NEAR(probe(faded, aboveGap).a, solidGlow / 2.0, 8);
  EXPECT_GT(probe(faded, {50, 50}).r, 200) << "in the stroke's own colour";
}

TEST_F(RendererTest, GradientsPutTheirColoursAtTheirEnds) {
  auto g = GradientLayer::create();
  g->setFrame(Rect::make(0, 0, 100, 100));
  g->colors = {kRed, kBlue};
  g->startPoint = {0, 0.5};
  g->endPoint = {1, 0.5};
  root->addSublayer(g);
  Image img = draw();
  EXPECT_TRUE(isRed(probe(img, {1, 50})));
  EXPECT_TRUE(isBlue(probe(img, {99, 50})));
  Rgba8 mid = probe(img, {50, 50});
  EXPECT_NEAR(mid.r, 128, 10);
  EXPECT_NEAR(mid.b, 128, 10);

  // Top to bottom in unit space means maxY to minY.
  g->startPoint = {0.5, 1};
  g->endPoint = {0.5, 0};
  img = draw();
  EXPECT_TRUE(isRed(probe(img, {50, 99})));
  EXPECT_TRUE(isBlue(probe(img, {50, 1})));

  // Locations outside 0…1 still place the colours where they fall.
  g->colors = {kRed, kBlue, kGreen};
  g->locations = {-1, 0, 2};
  g->startPoint = {0, 0.5};
  g->endPoint = {1, 0.5};
  img = draw();
  EXPECT_TRUE(isBlue(probe(img, {0.5, 50})));
  Rgba8 far = probe(img, {99.5, 50});
  EXPECT_NEAR(far.g, 128, 12);
  EXPECT_NEAR(far.b, 128, 12);

  g->locations.clear();
  g->colors = {kRed, kBlue};
  g->type = GradientType::Radial;
  g->startPoint = {0.5, 0.5};
  g->endPoint = {1, 1};
  img = draw();
  EXPECT_TRUE(isRed(probe(img, {50, 50})));
  EXPECT_TRUE(isBlue(probe(img, {99, 50})));

  g->type = GradientType::Conic;
  g->endPoint = {1, 0.5};  // starts along +x and sweeps round
  img = draw();
  Rgba8 start = probe(img, {90, 52}), halfway = probe(img, {10, 50});
  EXPECT_GT(start.r, 200);
  EXPECT_NEAR(halfway.r, 128, 15);
  EXPECT_NEAR(halfway.b, 128, 15);
}

TEST_F(RendererTest, ClippingMasksAndOpacityGroups) {
  auto parent = box(Rect::make(20, 20, 60, 60), Color::clear());
  parent->masksToBounds = true;
  parent->cornerRadius = 20;
  auto child = Layer::create();
  child->setFrame(Rect::make(-20, -20, 100, 100));  // spills over every edge
  child->backgroundColor = kRed;
  parent->addSublayer(child);
  Image img = draw();
  EXPECT_TRUE(isRed(probe(img, {50, 50})));
  EXPECT_EQ(probe(img, {10, 50}).a, 0);        // outside the parent
  EXPECT_EQ(probe(img, {21, 21}).a, 0);        // in the parent's rounded-off corner
  parent->masksToBounds = false;
  EXPECT_TRUE(isRed(probe(draw(), {10, 50})));

  // A mask shows the layer only where the mask has ink.
  auto mask = ShapeLayer::create();
  mask->setFrame(Rect::make(0, 0, 60, 60));
  mask->path = Path::ellipse(Rect::make(0, 0, 60, 60));
  parent->setMask(mask);
  img = draw();
  EXPECT_TRUE(isRed(probe(img, {50, 50})));
  EXPECT_EQ(probe(img, {22, 22}).a, 0);
  EXPECT_EQ(probe(img, {10, 50}).a, 0);
  parent->setMask(nullptr);

  // Opacity applies to the layer as a whole: overlapping sublayers do not add up.
  child->removeFromSuperlayer();
  parent->opacity = 0.5;
  for (Rect r : {Rect::make(0, 0, 40, 60), Rect::make(20, 0, 40, 60)}) {
    auto part = Layer::create();
    part->setFrame(r);
    part->backgroundColor = kBlue;
    parent->addSublayer(part);
  }
  img = draw();
  EXPECT_NEAR(probe(img, {30, 50}).a, 128, 3);
  EXPECT_NEAR(probe(img, {50, 50}).a, 128, 3);  // the overlap
  parent->hidden = true;
  EXPECT_EQ(countAll(draw(), anyInk), 0);
}

TEST_F(RendererTest, ShapesStrokesDashesAndStrokeEnd) {
  auto line = ShapeLayer::create();
  line->setFrame(Rect::make(0, 0, 100, 100));
  line->path = Path().moveTo({10, 50}).lineTo({90, 50});
  line->strokeColor = kRed;
  line->fillColor = Color::clear();
  line->lineWidth = 4;
  line->lineDashPattern = {10, 10};
  root->addSublayer(line);
  Image img = draw();
  EXPECT_TRUE(isRed(probe(img, {15, 50})));
  EXPECT_EQ(probe(img, {25, 50}).a, 0);
  line->lineDashPhase = 10;  // the pattern shifts by one dash
  img = draw();
  EXPECT_EQ(probe(img, {15, 50}).a, 0);
  EXPECT_TRUE(isRed(probe(img, {25, 50})));

  line->lineDashPattern.clear();
  line->strokeEnd = 0.5;
  img = draw();
  EXPECT_TRUE(isRed(probe(img, {45, 50})));
  EXPECT_EQ(probe(img, {55, 50}).a, 0);
  line->addAnimation(BasicAnimation::fromTo("strokeEnd", 0.0, 1.0, 1), "draw", 10);
  img = draw(10.25);
  EXPECT_TRUE(isRed(probe(img, {20, 50})));
  EXPECT_EQ(probe(img, {40, 50}).a, 0);

  // Even-odd leaves the hole of a ring.
  auto ring = ShapeLayer::create();
  ring->setFrame(Rect::make(0, 0, 100, 100));
  ring->path = Path::rect(Rect::make(60, 60, 30, 30)).addRect(Rect::make(70, 70, 10, 10));
  ring->fillColor = kBlue;
  ring->fillRule = FillRule::EvenOdd;
  root->addSublayer(ring);
  img = draw();
  EXPECT_TRUE(isBlue(probe(img, {63, 63})));
  EXPECT_EQ(probe(img, {75, 75}).a, 0);
}

TEST_F(RendererTest, AnimationsShowAtTheRenderedTime) {
  auto dot = box(Rect::make(40, 40, 20, 20), kRed);
  BasicAnimation fade = BasicAnimation::fromTo("opacity", 0.0, 1.0, 2);
  dot->addAnimation(fade, "fade", 5);
  EXPECT_EQ(probe(draw(5), {50, 50}).a, 0);
  EXPECT_NEAR(probe(draw(6), {50, 50}).a, 128, 3);
  EXPECT_EQ(probe(draw(8), {50, 50}).a, 255);  // removed: the model shows
  // A scale about the anchor point grows the dot around its centre.
  dot->addAnimation(BasicAnimation::fromTo("transform.scale", 2.0, 2.0, 1), "grow", 20);
  Image big = draw(20.5);
  EXPECT_TRUE(isRed(probe(big, {31, 50})));
  EXPECT_TRUE(isRed(probe(big, {69, 50})));
  EXPECT_EQ(probe(big, {29, 50}).a, 0);
}

TEST_F(RendererTest, TransformsAnchorsAndFlippedGeometry) {
  auto bar = box(Rect::make(45, 20, 10, 60), kRed);  // tall and thin
  bar->transform = AffineTransform::rotation(std::numbers::pi / 2);
  Image img = draw();
  EXPECT_TRUE(isRed(probe(img, {25, 50})));   // now lying across
  EXPECT_EQ(probe(img, {50, 25}).a, 0);
  bar->transform = AffineTransform::identity();
  bar->anchorPoint = {0, 0};  // position now names the bottom-left corner
  bar->position = {0, 0};
  img = draw();
  EXPECT_TRUE(isRed(probe(img, {5, 30})));
  bar->removeFromSuperlayer();

  // A flipped parent lays sublayers out from its top edge.
  auto page = box(Rect::make(0, 0, 100, 100), Color::clear());
  page->geometryFlipped = true;
  auto header = Layer::create();
  header->setFrame(Rect::make(0, 0, 100, 10));
  header->backgroundColor = kBlue;
  page->addSublayer(header);
  img = draw();
  EXPECT_TRUE(isBlue(probe(img, {50, 95})));
  EXPECT_EQ(probe(img, {50, 5}).a, 0);
  // And a flipped canvas puts the root's origin at the top.
  page->geometryFlipped = false;
  img = renderer.render(*root, 0, {100, 100}, 1, {.flipped = true});
  EXPECT_TRUE(isBlue(img.pixel(50, 5)));
}

TEST_F(RendererTest, ContentsAreDrawnUprightWithTheirGravity) {
  Image picture(2, 2, 1);
  picture.setPixel(0, 0, {255, 0, 0, 255});  // top row red
  picture.setPixel(1, 0, {255, 0, 0, 255});
  picture.setPixel(0, 1, {0, 0, 255, 255});  // bottom row blue
  picture.setPixel(1, 1, {0, 0, 255, 255});
  auto tile = box(Rect::make(20, 20, 60, 60), Color::clear());
  tile->contents = std::make_shared<Image>(picture);
  Image img = draw();
  EXPECT_TRUE(isRed(probe(img, {50, 75})));
  EXPECT_TRUE(isBlue(probe(img, {50, 25})));
  tile->contentsGravity = ContentsGravity::Top;  // natural size, against the top edge
  tile->contentsScale = 0.1;                      // 2 px at 0.1 → 20 points
  img = draw();
  EXPECT_TRUE(isRed(probe(img, {50, 75})));
  EXPECT_TRUE(isBlue(probe(img, {50, 65})));
  EXPECT_EQ(probe(img, {50, 40}).a, 0);
  tile->contentsGravity = ContentsGravity::ResizeAspect;
  tile->bounds.size = {60, 20};
  img = draw();
  EXPECT_EQ(probe(img, {22, 50}).a, 0);  // letterboxed at the sides
  EXPECT_GT(probe(img, {50, 50}).a, 200);
}

TEST_F(RendererTest, ContentsWithCapInsetsKeepTheirCornersAtAnySize) {
  // A 21-point rounded mask of radius 10, stretched over 80 x 40: the corners
  // keep radius 10 (a plain stretch would make them 38 by 19 points).
  const double r = 10, side = 2 * r + 1;
  Image mask = Image::drawn({side, side}, 2, [&](Painter& p) {
    p.fill(Path::roundedRect(Rect::make(0, 0, side, side), r), Color::rgb(0, 0, 0));
  });
  for (ImageResizingMode mode : {ImageResizingMode::Stretch, ImageResizingMode::Tile}) {
    Image capped = mask;
    capped.setCapInsets({r, r, r, r});
    capped.setResizingMode(mode);
    auto plate = box(Rect::make(10, 30, 80, 40), Color::clear());
    plate->contents = std::make_shared<Image>(capped);
    plate->contentsScale = 2;
    Image img = draw();
    const int m = static_cast<int>(mode);
    EXPECT_EQ(probe(img, {50, 50}).a, 255) << m;        // the middle
    EXPECT_EQ(probe(img, {40, 69.5}).a, 255) << m;      // along the top edge, past the corner
    EXPECT_EQ(probe(img, {11, 50}).a, 255) << m;        // along the left edge
    EXPECT_EQ(probe(img, {11, 69}).a, 0) << m;          // the rounded-off top-left corner
    EXPECT_EQ(probe(img, {89, 31}).a, 0) << m;          // and the bottom-right one
    EXPECT_GT(probe(img, {14, 66}).a, 200) << m;        // inside the radius-10 curve
    plate->removeFromSuperlayer();
  }
  // Without cap insets the whole image scales.
  auto plain = box(Rect::make(10, 30, 80, 40), Color::clear());
  plain->contents = std::make_shared<Image>(mask);
  EXPECT_EQ(probe(draw(), {14, 66}).a, 0);
}

TEST_F(RendererTest, ARoundedMaskDrawsItsEdgesOnceWholeOrInParts) {
  // A pane masked by a stretched rounded outline, as the windows' panes are,
  // half see-through with a bar across it: a pixel of its edges drawn twice
  // or not at all would show.
  const double r = 10, side = 2 * r + 1;
  Image outline = Image::drawn({side, side}, 2, [&](Painter& p) {
    p.fill(Path::roundedRect(Rect::make(0, 0, side, side), r), Color::rgb(0, 0, 0));
  });
  outline.setCapInsets({r, r, r, r});
  outline.setResizingMode(ImageResizingMode::Tile);
  auto pane = box(Rect::make(10, 30, 80, 40), kBlue.withAlpha(0.5));
  auto mask = Layer::create();
  mask->contents = std::make_shared<Image>(outline);
  mask->contentsScale = 2;
  mask->setFrame(pane->bounds);
  pane->setMask(mask);
  auto bar = Layer::create();
  bar->setFrame(Rect::make(-5, 15, 90, 10));
  bar->backgroundColor = kRed.withAlpha(0.5);
  pane->addSublayer(bar);
  const Image whole = draw();
  // The middle (drawn without the mask) and every side of the band around it
  // alike; the corners cut away.
  const Rgba8 paneOnly = probe(whole, {50, 35}), withBar = probe(whole, {50, 50});
  EXPECT_GT(paneOnly.a, 100);
  EXPECT_LT(paneOnly.a, 160);
  for (Point p : {Point{50, 69.8}, Point{50, 30.2}, Point{10.2, 42}, Point{89.8, 42}, Point{20.8, 40.8},
                  Point{79.2, 40.8}, Point{20.8, 59.2}, Point{79.2, 59.2}})
    EXPECT_EQ(probe(whole, p), paneOnly) << p.x << "," << p.y;
  EXPECT_EQ(probe(whole, {10.2, 50}), withBar);
  EXPECT_EQ(probe(whole, {89.8, 50}), withBar);
  EXPECT_EQ(probe(whole, {10.2, 30.2}).a, 0);
  EXPECT_EQ(probe(whole, {89.8, 69.8}).a, 0);
  // A frame's part, in the band, across it or in the middle, draws what the
  // whole drawing has there, to the bit.
  for (Rect part : {Rect::make(36, 76, 12, 12), Rect::make(30, 98, 140, 5), Rect::make(0, 0, 200, 70),
                    Rect::make(60, 90, 20, 20), Rect::make(150, 110, 40, 40)}) {
    Image again = whole;
    renderer.renderInto(again, *root, 0, {.region = part});
    EXPECT_TRUE(std::equal(whole.premultiplied(), whole.premultiplied() + whole.width() * whole.height(),
                           again.premultiplied()))
        << part.minX() << "," << part.minY();
  }
}

TEST_F(RendererTest, BordersDrawInsideTheBoundsAboveSublayers) {
  auto card = box(Rect::make(20, 20, 60, 60), kRed);
  card->borderWidth = 4;
  card->borderColor = kBlue;
  auto inner = Layer::create();
  inner->setFrame(Rect::make(0, 0, 60, 60));
  inner->backgroundColor = kGreen;
  card->addSublayer(inner);
  Image img = draw();
  EXPECT_TRUE(isBlue(probe(img, {21, 50})));
  EXPECT_TRUE(isBlue(probe(img, {78.5, 50})));
  EXPECT_GT(probe(img, {50, 50}).g, 200);
  EXPECT_EQ(probe(img, {19, 50}).a, 0);
}

TEST_F(RendererTest, ChineseTextAndEmojiInkStaysInsideTheirMeasuredBounds) {
  struct Case {
    const char* text;
    bool colour;
  };
  for (const Case& c : {Case{"会话统计", false}, Case{"🚀", true}, Case{"会话 ✨", true}}) {
    auto label = TextLayer::create();
    label->string = c.text;
    label->font = FontDescriptor::system(20);
    label->foregroundColor = Color::rgb(0, 0, 0);
    TextLayout measured(label->resolvedText());
    Size size = measured.size();
    label->setFrame(Rect::make(10, 40, size.width, size.height));
    root->addSublayer(label);
    Image img = draw();
    int total = countAll(img, anyInk);
    EXPECT_GT(total, 100) << c.text;
    // Everything lands inside the layer's frame (allowing a point for antialiasing).
    EXPECT_EQ(countIn(img, Rect::make(9, 39, size.width + 2, size.height + 2), anyInk), total) << c.text;
    if (c.colour) {
      int coloured = countAll(img, [](Rgba8 p) {
        return p.a > 200 && (std::abs(p.r - p.g) > 60 || std::abs(p.g - p.b) > 60);
      });
      EXPECT_GT(coloured, 20) << "colour emoji " << c.text;
    }
    label->removeFromSuperlayer();
  }
}

TEST_F(RendererTest, TextAlignsTruncatesAndRendersAtAnyScale) {
  auto label = TextLayer::create();
  label->string = "Hi";
  label->font = FontDescriptor::system(16, FontWeight::Bold);
  label->setFrame(Rect::make(0, 50, 100, 30));
  label->alignment = TextAlignment::Right;
  root->addSublayer(label);
  Image img = draw();
  EXPECT_EQ(countIn(img, Rect::make(0, 50, 60, 30), anyInk), 0);
  EXPECT_GT(countIn(img, Rect::make(60, 50, 40, 30), anyInk), 20);
  // Text hangs from the top of its layer.
  EXPECT_GT(countIn(img, Rect::make(0, 65, 100, 15), anyInk), countIn(img, Rect::make(0, 50, 100, 15), anyInk));

  label->string = std::string(200, 'W');
  label->truncationMode = TruncationMode::Tail;
  label->alignment = TextAlignment::Left;
  img = draw(0, 1);
  EXPECT_EQ(countIn(img, Rect::make(100, 0, 0, 100), anyInk), 0);
  EXPECT_GT(countAll(img, anyInk), 50);
  // The same tree at 3× has about nine times the ink.
  Image big = draw(0, 3);
  double ratio = double(countAll(big, opaqueInk)) / countAll(img, opaqueInk);
  EXPECT_GT(ratio, 6);
  EXPECT_LT(ratio, 12);
}

// A text is laid out once per change of what it shows, not at every frame:
// the layout is kept while its string, style and box stay, and made anew
// (and drawn so) when any of them changes.
TEST_F(RendererTest, TextIsLaidOutOncePerChangeNotPerFrame) {
  auto label = TextLayer::create();
  label->string = "Hi";
  label->font = FontDescriptor::system(16);
  label->alignment = TextAlignment::Right;  // a new width moves it
  label->setFrame(Rect::make(0, 50, 100, 30));
  root->addSublayer(label);
  const FontCatalog& fonts = FontCatalog::installed();
  auto laidOut = [&] {
    TextLayoutOptions o{label->bounds.width(), label->bounds.height()};
    return label->layout(label->resolvedText(), o, fonts);
  };
  auto first = laidOut();
  Image before = draw();
  EXPECT_EQ(laidOut(), first) << "drawing keeps the layout";
  struct Change {
    const char* what;
    std::function<void()> apply;
  };
  const std::vector<Change> changes = {
      {"string", [&] { label->string = "Hi there"; }},
      {"font", [&] { label->font = FontDescriptor::system(18); }},
      {"colour", [&] { label->foregroundColor = Color::rgb(0, 0, 1); }},
      {"width", [&] { label->setFrame(Rect::make(0, 50, 80, 30)); }},
  };
  for (const Change& c : changes) {
    auto last = laidOut();
    c.apply();
    Image after = draw();
    auto next = laidOut();
    EXPECT_NE(next, last) << c.what;
    EXPECT_EQ(laidOut(), next) << c.what;
    int differing = 0;
    for (int y = 0; y < after.height(); ++y)
      for (int x = 0; x < after.width(); ++x) differing += after.pixel(x, y) != before.pixel(x, y);
    EXPECT_GT(differing, 0) << c.what;
    before = after;
  }
  // Another catalogue of fonts lays out for itself.
  FontCatalog other = FontCatalog::chooseFrom(FontCatalog::installedFamilies());
  TextLayoutOptions o{label->bounds.width(), label->bounds.height()};
  EXPECT_NE(label->layout(label->resolvedText(), o, other), laidOut());
}

TEST_F(RendererTest, BrokenGeometryDrawsNothingAndSparesItsSiblings) {
  auto broken = box(Rect::make(0, 0, 50, 50), kBlue);
  broken->position.x = std::numeric_limits<double>::quiet_NaN();
  auto squashed = box(Rect::make(0, 0, 50, 50), kBlue);
  squashed->transform = AffineTransform::scale(0, 1);
  auto infinite = ShapeLayer::create();
  infinite->setFrame(Rect::make(0, 0, 10, 10));
  infinite->path = Path().moveTo({0, 0}).lineTo({std::numeric_limits<double>::infinity(), 5});
  infinite->strokeColor = kBlue;
  root->addSublayer(infinite);
  box(Rect::make(60, 60, 30, 30), kRed);
  Image img = draw();
  EXPECT_TRUE(isRed(probe(img, {75, 75})));
  EXPECT_EQ(countAll(img, [](Rgba8 c) { return isBlue(c); }), 0);
}

// The outline clips and backgrounds are drawn with, square ones made
// straight on the context: the same path as the layer's boundsShape().
TEST(BoundsOutlineTest, IsTheLayersShapeWhetherSquareOrRounded) {
  struct Case {
    const char* name;
    Rect bounds;
    double radius;
    CornerMask corners;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::vector<Case> cases = {
      {"square", Rect::make(1.5, 2.25, 30, 20), 0, kAllCorners},
      {"of negative size", Rect::make(40, 30, -30, -20), 0, kAllCorners},
      {"rounded", Rect::make(0, 0, 30, 20), 6, kAllCorners},
      {"a radius on no corner", Rect::make(0, 0, 30, 20), 6, 0},
      {"broken", Rect::make(nan, 0, 30, 20), 0, kAllCorners},
  };
  auto pathOf = [](const std::function<void(cairo_t*)>& append) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
    cairo_t* cr = cairo_create(surface);
    append(cr);
    cairo_path_t* path = cairo_copy_path(cr);
    std::vector<double> words;
    for (int i = 0; i < path->num_data; i += path->data[i].header.length) {
      words.push_back(path->data[i].header.type);
      for (int k = 1; k < path->data[i].header.length; ++k)
        words.insert(words.end(), {path->data[i + k].point.x, path->data[i + k].point.y});
    }
    cairo_path_destroy(path);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return words;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto l = Layer::create();
    l->bounds = c.bounds;
    l->cornerRadius = c.radius;
    l->maskedCorners = c.corners;
    const auto made = pathOf([&](cairo_t* cr) { render::appendBoundsShape(cr, *l); });
    EXPECT_EQ(made, pathOf([&](cairo_t* cr) { cairo::appendPath(cr, l->boundsShape()); }));
    EXPECT_EQ(made.empty(), std::string(c.name) == "broken");
  }
}

TEST_F(RendererTest, RendersToAPngFile) {
  box(Rect::make(0, 0, 50, 50), kRed);
  std::string path = ::testing::TempDir() + "gp-render-test.png";
  ASSERT_TRUE(renderer.renderPng(*root, 0, {100, 100}, 2, path));
  auto back = Image::readPng(path);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width(), 200);
  EXPECT_TRUE(isRed(back->pixel(10, 190)));
  std::remove(path.c_str());
  EXPECT_FALSE(renderer.renderPng(*root, 0, {0, 0}, 2, path));
}

}  // namespace
}  // namespace gp
