// A layer that masks to rounded bounds cuts only what reaches its corners:
// the geometry that decides it (what a rounded shape covers whole, and when
// an inner shape lies inside an outer one), and frames drawn in parts, with
// children in and out of the corners, that stay what a whole drawing is.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/graphics/BasicAnimation.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/cairo/RenderTree.h"
#include "tests/graphics/PartialDisplay.h"
#include "tests/graphics/PixelProbe.h"

namespace gp {
namespace {

std::shared_ptr<Layer> rounded(const Rect& frame, double radius, CornerCurve curve, CornerMask corners = kAllCorners) {
  auto l = Layer::create();
  l->setFrame(frame);
  l->cornerRadius = radius;
  l->cornerCurve = curve;
  l->maskedCorners = corners;
  return l;
}

// Every corner and the middle of each side of the box lie inside the shape,
// as the outline's own path finds them.
bool boxInside(const Layer& l, const Rect& box) {
  const Path shape = l.boundsShape();
  for (double fx : {0.0, 0.5, 1.0})
    for (double fy : {0.0, 0.5, 1.0}) {
      // A shade inside the box, so a box on the bounds' edge counts as in.
      const double x = box.minX() + fx * box.width() + (fx == 0 ? 1e-6 : fx == 1 ? -1e-6 : 0);
      const double y = box.minY() + fy * box.height() + (fy == 0 ? 1e-6 : fy == 1 ? -1e-6 : 0);
      if (!shape.contains({x, y})) return false;
    }
  return true;
}

TEST(ShapeCoversTest, BoxesClearOfTheRoundedCornersAndNoMore) {
  struct Case {
    const char* name;
    double radius;
    CornerCurve curve;
    CornerMask corners;
    Rect box;
    bool covers;
  };
  const Rect bounds = Rect::make(0, 0, 100, 60);
  const std::vector<Case> cases = {
      {"the middle", 10, CornerCurve::Circular, kAllCorners, Rect::make(20, 20, 60, 20), true},
      {"the whole bounds", 10, CornerCurve::Circular, kAllCorners, bounds, false},
      {"a band along the top edge", 10, CornerCurve::Circular, kAllCorners, Rect::make(16, 0, 68, 8), true},
      // Its corner a little way in, inside the arc though within a radius
      // of both edges: the old band test turned it away.
      {"near a corner, inside the arc", 10, CornerCurve::Circular, kAllCorners, Rect::make(5, 5, 40, 20), true},
      {"in the corner's cusp", 10, CornerCurve::Circular, kAllCorners, Rect::make(1, 1, 40, 20), false},
      {"reaching past the bounds", 10, CornerCurve::Circular, kAllCorners, Rect::make(20, 20, 90, 20), false},
      {"a continuous corner bends in further", 10, CornerCurve::Continuous, kAllCorners, Rect::make(3.5, 3.5, 40, 20),
       false},
      {"a square corner left square", 10, CornerCurve::Circular, kCornerMaxXMinY | kCornerMinXMaxY | kCornerMaxXMaxY,
       Rect::make(0, 0, 40, 20), true},
      {"the same box where that corner rounds", 10, CornerCurve::Circular, kAllCorners, Rect::make(0, 0, 40, 20),
       false},
      {"a capsule's middle", 40, CornerCurve::Continuous, kAllCorners, Rect::make(30, 10, 40, 40), true},
      {"no radius: any box inside", 0, CornerCurve::Circular, kAllCorners, bounds, true},
      {"an empty box", 10, CornerCurve::Circular, kAllCorners, Rect::make(50, 30, 0, 0), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto l = rounded(bounds, c.radius, c.curve, c.corners);
    EXPECT_EQ(render::shapeCovers(*l, c.box), c.covers);
    if (c.covers) {
      EXPECT_TRUE(boxInside(*l, c.box));
    }
  }
  // Whatever it says yes to lies inside the shape: boxes on a grid of
  // corners, circular and continuous corners, clamped into a capsule or not.
  int yes = 0;
  for (CornerCurve curve : {CornerCurve::Circular, CornerCurve::Continuous})
    for (double radius : {4.0, 10.0, 19.0, 30.0}) {
      auto l = rounded(Rect::make(0, 0, 100, 40), radius, curve);
      for (double x0 = 0; x0 < 50; x0 += 1.5)
        for (double y0 = 0; y0 < 20; y0 += 1.5) {
          const Rect box = Rect::make(x0, y0, 100 - 2 * x0 - 0.25, 40 - y0 - 0.5);
          if (!render::shapeCovers(*l, box)) continue;
          ++yes;
          ASSERT_TRUE(boxInside(*l, box)) << "radius " << radius << " at " << x0 << ", " << y0;
        }
    }
  EXPECT_GT(yes, 300);
}

TEST(ShapeCoversTest, AnInnerShapeLiesInsideWhenClearOfTheCornersOrRoundingThemAlike) {
  struct Case {
    const char* name;
    CornerCurve outer, inner;
    double outerRadius, innerRadius;
    Rect at;
    CornerMask innerCorners;
    bool holds;
  };
  const Rect bounds = Rect::make(0, 0, 200, 120);
  const std::vector<Case> cases = {
      {"the same shape", CornerCurve::Circular, CornerCurve::Circular, 10, 10, bounds, kAllCorners, true},
      {"the same continuous shape", CornerCurve::Continuous, CornerCurve::Continuous, 10, 10, bounds, kAllCorners,
       true},
      {"rounder inside", CornerCurve::Circular, CornerCurve::Circular, 10, 14, bounds, kAllCorners, true},
      {"less round inside", CornerCurve::Circular, CornerCurve::Circular, 10, 6, bounds, kAllCorners, false},
      {"continuous inside circular", CornerCurve::Circular, CornerCurve::Continuous, 10, 10, bounds, kAllCorners,
       true},
      {"circular inside continuous", CornerCurve::Continuous, CornerCurve::Circular, 10, 10, bounds, kAllCorners,
       false},
      {"square inside", CornerCurve::Circular, CornerCurve::Circular, 10, 0, bounds, kAllCorners, false},
      {"a corner left square inside", CornerCurve::Circular, CornerCurve::Circular, 10, 10, bounds,
       kAllCorners & ~kCornerMaxXMaxY, false},
      {"smaller and clear of the corners", CornerCurve::Circular, CornerCurve::Circular, 10, 0,
       Rect::make(20, 20, 160, 80), kAllCorners, true},
      {"sharing one edge, clear of the corners", CornerCurve::Circular, CornerCurve::Circular, 10, 0,
       Rect::make(20, 0, 160, 80), kAllCorners, true},
      {"larger than the holder", CornerCurve::Circular, CornerCurve::Circular, 10, 10, Rect::make(-1, 0, 201, 120),
       kAllCorners, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto outer = rounded(bounds, c.outerRadius, c.outer);
    auto inner = rounded(Rect::make(0, 0, c.at.width(), c.at.height()), c.innerRadius, c.inner);
    EXPECT_EQ(render::shapeHolds(*outer, *inner, c.at, c.innerCorners), c.holds);
  }
}

// The canvas pixels wholly outside the rounded outline of the holder,
// whose bounds lie at `boundsInRoot` (points, the root's space, y up).
std::vector<std::pair<int, int>> pixelsOutside(const Image& img, const Layer& holder, const Rect& boundsInRoot) {
  const double s = img.scale();
  const Path shape = holder.boundsShape();
  std::vector<std::pair<int, int>> out;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      bool outside = true;
      for (double dx : {0.0, 1.0})
        for (double dy : {0.0, 1.0}) {
          const Point p{(x + dx) / s - boundsInRoot.minX(), (img.height() - y - dy) / s - boundsInRoot.minY()};
          const bool inBox = p.x > 0 && p.y > 0 && p.x < boundsInRoot.width() && p.y < boundsInRoot.height();
          // Only the corners' pixels: outside the box the root shows anyway.
          if (!inBox || shape.contains(p)) outside = false;
        }
      if (outside) out.emplace_back(x, y);
    }
  return out;
}

// A rounded card holding a column that draws nothing of its own (a tile
// gliding to and fro in its middle, a bar sliding through two of its
// corners) and an inner layer masking to the card's own shape, flipped, with
// a chip sliding through its corners. The bar and the chip are cut at the corners at every
// frame, and the frames, drawn in parts, are what a whole drawing is, to the
// bit. (All of them move by more than a pixel a frame: a move too small to
// draw leaves a layer as last drawn.)
TEST(HolderCutTest, OnlyWhatReachesTheCornersIsCutAndPartsMatchAWholeDrawing) {
  const FontCatalog fonts = FontCatalog::chooseFrom(FontCatalog::installedFamilies());
  for (double scale : {1.0, 2.0}) {
    SCOPED_TRACE("scale " + std::to_string(scale));
    auto root = Layer::create();
    root->setFrame(Rect::make(0, 0, 120, 80));
    root->backgroundColor = Color::white(0.97);
    const Rect cardFrame = Rect::make(6.5, 5, 108, 70);
    auto card = rounded(cardFrame, 12, CornerCurve::Circular);
    card->backgroundColor = Color::white(1);
    card->masksToBounds = true;
    root->addSublayer(card);
    auto column = Layer::create();
    column->setFrame(Rect::make(0, 0, 108, 70));
    card->addSublayer(column);
    auto tile = rounded(Rect::make(30, 28, 12, 12), 3.5, CornerCurve::Continuous);
    tile->backgroundColor = Color::rgb(1, 0.6, 0.1);
    auto glide = BasicAnimation::fromTo("position.x", 30.0, 78.0, 0.9);
    glide.autoreverses = true;
    glide.repeatCount = kRepeatForever;
    tile->addAnimation(glide, "glide", 0);
    column->addSublayer(tile);
    auto slide = BasicAnimation::fromTo("position.x", -4.0, 112.0, 1.2);
    slide.repeatCount = kRepeatForever;
    auto bar = Layer::create();
    bar->setFrame(Rect::make(-10, 1, 24, 8));
    bar->backgroundColor = Color::rgb(0.2, 0.5, 1);
    bar->addAnimation(slide, "slide", 0);
    column->addSublayer(bar);
    // The inner card, upside down in place: its corners fall on the card's.
    auto inner = rounded(Rect::make(0, 0, 108, 70), 12, CornerCurve::Continuous);
    inner->masksToBounds = true;
    inner->transform = AffineTransform::scale(1, -1);
    card->addSublayer(inner);
    auto chip = Layer::create();
    chip->setFrame(Rect::make(-10, 60, 22, 10));
    chip->backgroundColor = Color::rgb(0.9, 0.2, 0.3);
    chip->addAnimation(slide, "slide", 0.3);
    inner->addSublayer(chip);

    test::PartialDisplay d{fonts};
    d.canvas = Image(int(120 * scale), int(80 * scale), scale);
    d.whole(*root, 0);
    const Rgba8 background = d.canvas.pixel(0, 0);
    const auto corners = pixelsOutside(d.canvas, *card, cardFrame);
    int outside = 0, compared = 0, worst = 0;
    for (int frame = 1; frame < 75; ++frame) {
      const double t = frame / 30.0;
      d.animated(*root, t);
      for (auto [x, y] : corners) outside += d.canvas.pixel(x, y) == background ? 0 : 1;
      if (frame % 3 != 0) continue;
      ++compared;
      const Image whole = d.renderer.render(*root, t, root->bounds.size, scale);
      for (int y = 0; y < whole.height(); ++y)
        for (int x = 0; x < whole.width(); ++x) {
          const Rgba8 p = d.canvas.pixel(x, y), q = whole.pixel(x, y);
          const int dd = std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b), std::abs(p.a - q.a)});
          worst = std::max(worst, dd);
        }
    }
    EXPECT_GT(corners.size(), 8 * scale * scale);
    EXPECT_GT(compared, 5);
    EXPECT_EQ(worst, 0) << "a frame drawn in parts differs from a whole drawing";
    EXPECT_EQ(outside, 0) << "pixels painted outside the rounded corners";
    // The bar and the chip did reach the corners: drawn uncut, they would
    // have painted there.
    EXPECT_GT(testing::countAll(d.canvas, [](Rgba8 c) { return c.b > 200 && c.r < 120; }), 0);
  }
}

}  // namespace
}  // namespace gp
