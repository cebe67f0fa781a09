// How far a stroke paints from its path: the geometry, and lines drawn part
// by part (parts inside a card's outline skip its stroke) that stay what a
// whole drawing is, to the bit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/graphics/Renderer.h"
#include "platform/graphics/ShapeLayer.h"
#include "platform/graphics/StrokeReach.h"

namespace gp {
namespace {

TEST(StrokeReachTest, APartMissesALineOnlyBeyondItsReach) {
  StrokeStyle hairline;
  hairline.join = LineJoin::Round;
  StrokeStyle mitred;
  mitred.lineWidth = 4;  // the default limit of 10: a tip 20 points out at most
  StrokeStyle square;
  square.lineWidth = 4;
  square.cap = LineCap::Square;
  square.join = LineJoin::Bevel;
  const Path card = Path::roundedRect(Rect::make(10, 10, 200, 60), 12);
  Path corner;
  corner.moveTo({0, 0}).lineTo({100, 0}).lineTo({0, 8});  // a sharp turn: a long mitre
  Path curve;
  curve.moveTo({0, 0}).cubicTo({0, 100}, {100, 100}, {100, 0});  // bulges to y = 75, held by its controls
  Path dot;
  dot.moveTo({50, 50});
  Path broken;
  broken.moveTo({0, 0}).lineTo({NAN, 4});
  struct Case {
    const char *what;
    const Path& path;
    StrokeStyle stroke;
    Rect area;
    bool misses;
  };
  const std::vector<Case> cases = {
      {"in the middle of a card", card, hairline, Rect::make(40, 30, 20, 20), true},
      {"within a line and a pixel of the edge", card, hairline, Rect::make(11.2, 30, 10, 10), false},
      {"a little farther in", card, hairline, Rect::make(13, 30, 10, 10), true},
      {"across the edge", card, hairline, Rect::make(5, 30, 10, 10), false},
      {"outside, near a corner", card, hairline, Rect::make(0, 0, 9, 9), false},
      {"far outside", card, hairline, Rect::make(300, 0, 10, 10), true},
      {"where a mitre's tip may reach", corner, mitred, Rect::make(-15, -8, 5, 5), false},
      {"beyond the mitre's reach", corner, mitred, Rect::make(-40, -40, 5, 5), true},
      {"a square cap's corner", corner, square, Rect::make(-5, -5, 2.5, 2.5), false},
      {"under a curve's bulge", curve, hairline, Rect::make(45, 70, 10, 10), false},
      {"beside a curve's controls", curve, hairline, Rect::make(150, 40, 10, 10), true},
      {"a subpath of one point", dot, square, Rect::make(52, 52, 2, 2), false},
      {"an empty area", card, hairline, Rect{}, true},
      {"a path that is not finite is never passed by", broken, hairline, Rect::make(500, 500, 5, 5), false},
  };
  for (const Case& c : cases) EXPECT_EQ(strokeMisses(c.path, c.stroke, c.area, 1), c.misses) << c.what;
}

// Cards outlined by lines over what they hold (a card's border layer over
// its row) and an open line with square caps and a sharp mitred turn: in
// every small part of the canvas that the reach finds the line misses, the
// whole drawing is, to the bit, the drawing without that line.
TEST(StrokeReachTest, WhereALineIsFoundToMissItPaintsNothing) {
  for (double scale : {1.0, 2.0}) {
    SCOPED_TRACE("scale " + std::to_string(scale));
    auto root = Layer::create();
    root->setFrame(Rect::make(0, 0, 240, 160));
    root->backgroundColor = Color::rgb(0.95, 0.95, 0.97);
    std::vector<std::shared_ptr<ShapeLayer>> lines;
    for (int i = 0; i < 2; ++i) {
      auto fill = Layer::create();
      fill->setFrame(Rect::make(12.5, 14 + i * 64.25, 210, 54));
      fill->backgroundColor = Color::rgb(1, 1, 1);
      fill->cornerRadius = 12;
      auto border = ShapeLayer::create();
      border->setFrame(fill->frame());
      border->path = Path::roundedRect(Rect::make(0.5, 0.5, 209, 53), 11.5);
      border->fillColor = Color::clear();
      border->strokeColor = Color::rgb(0.2, 0.4, 0.8).withAlpha(0.6);
      border->lineWidth = 1 + i;
      root->addSublayer(fill);
      root->addSublayer(border);
      lines.push_back(border);
    }
    auto zigzag = ShapeLayer::create();
    zigzag->setFrame(Rect::make(0, 0, 240, 160));
    zigzag->path.moveTo({20, 150}).lineTo({120, 146.5}).lineTo({30, 141});
    zigzag->fillColor = Color::clear();
    zigzag->strokeColor = Color::rgb(0.8, 0.2, 0.1);
    zigzag->lineWidth = 3;
    zigzag->lineCap = LineCap::Square;
    root->addSublayer(zigzag);
    lines.push_back(zigzag);

    Renderer renderer;
    const Image with = renderer.render(*root, 0, root->bounds.size, scale);
    const int width = with.width(), height = with.height();
    for (const auto& line : lines) {
      line->hidden = true;
      const Image without = renderer.render(*root, 0, root->bounds.size, scale);
      line->hidden = false;
      int missed = 0, met = 0;
      for (int y0 = 0; y0 < height; y0 += 5)
        for (int x0 = 0; x0 < width; x0 += 7) {
          const int x1 = std::min(x0 + 7, width), y1 = std::min(y0 + 5, height);
          // The part in the line's own space: points, y upwards, from its
          // frame's corner.
          const Rect part = Rect::make(x0 / scale - line->frame().minX(), (height - y1) / scale - line->frame().minY(),
                                       (x1 - x0) / scale, (y1 - y0) / scale);
          if (!strokeMisses(line->path, line->strokeStyle(), part, 1 / scale)) {
            ++met;
            continue;
          }
          ++missed;
          for (int y = y0; y < y1; ++y)
            ASSERT_EQ(
                std::memcmp(with.premultiplied() + size_t(y) * size_t(width) + size_t(x0),
                            without.premultiplied() + size_t(y) * size_t(width) + size_t(x0), size_t(x1 - x0) * 4),
                0)
                << line->frame().minY() << ": a part at " << x0 << "," << y0 << " the line paints";
        }
      EXPECT_GT(missed, 0);
      EXPECT_GT(met, 0);
    }
  }
}

}  // namespace
}  // namespace gp
