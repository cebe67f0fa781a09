// A glowing line that fades (a focus ring's brackets) has its glow and its
// line painted in one pass: the pixels must be those of the glow painted
// and then the line, to the bit, whatever the clip (a frame's part, a
// rounded card cutting the glow), and every frame drawn in parts must match
// a whole drawing of its instant.
#include "platform/graphics/cairo/DirectPaint.h"

#include "platform/graphics/AnimationKeyPaths.h"
#include "platform/graphics/KeyframeAnimation.h"
#include "platform/graphics/ShapeLayer.h"
#include "platform/graphics/cairo/CairoSupport.h"

#include "tests/graphics/PartialDisplay.h"
#include "tests/graphics/RandomPixels.h"
#include "tests/graphics/SurfacePixels.h"
#include "tests/graphics/RoundedOutline.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace gp {
namespace {

// A bracket's coverage, blurred as a glow when `sigma` is given; with
// `noise`, coverage of every value anywhere on it.
cairo_surface_t* bracketMask(int w, int h, double sigma, std::mt19937* noise = nullptr) {
  // The surface starts out all zero, so only the stroke has coverage. The caller owns the returned
  // mask and must destroy it.
  cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
  cairo_t* m = cairo_create(mask);
  cairo_move_to(m, w * 0.8, h * 0.3);
  cairo_line_to(m, w * 0.3, h * 0.3);
  cairo_line_to(m, w * 0.3, h * 0.8);
  cairo_set_line_width(m, 4);
  cairo_set_line_cap(m, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(m);
  cairo_destroy(m);
  // Blurring comes before the noise, so the noisy rows keep their abrupt jumps between
  // neighbouring pixels.
  if (sigma > 0) cairo::blurSurface(mask, sigma);
  if (noise) {
    // Cairo needs a flush before its pixels are touched directly and a mark-dirty afterwards, or
    // it may work from stale contents.
    cairo_surface_flush(mask);
    uint8_t* px = cairo_image_surface_get_data(mask);
    const int stride = cairo_image_surface_get_stride(mask);
    // Only every third row is overwritten, which leaves bracket or blur between the noisy rows.
    // Rows are stepped by the stride, which may be wider than the width.
    for (int y = 0; y < h; y += 3)
      for (int x = 0; x < w; ++x) px[y * stride + x] = uint8_t((*noise)() % 256);
    cairo_surface_mark_dirty(mask);
  }
  return mask;
}

// One clip to try. The same callback is run on the canvas and on the reference, so both are cut
// alike.
struct GlowClip {
  std::string name;
  std::function<void(cairo_t*)> clip;
  bool painted;  // here, rather than declined
};

TEST(GlowAndLineTest, PaintedTogetherAsTheGlowAndThenTheLineArePainted) {
  // The scale applies only while the outline is built. The clip stays where it fell in device
  // pixels, and resetting the matrix keeps the mask offsets that follow in unscaled pixels.
  const auto card = [](double scale, double x, double y, double w, double h, double r) {
    return [=](cairo_t* cr) {
      cairo_scale(cr, scale, scale);
      testing::roundedOutline(cr, x, y, w, h, r);
      cairo_clip(cr);
      cairo_identity_matrix(cr);
    };
  };
  const std::vector<GlowClip> clips = {
      {"no clip", [](cairo_t*) {}, true},
      {"a part of the frame", [](cairo_t* cr) { cairo_rectangle(cr, 7, 5, 40, 31), cairo_clip(cr); }, true},
      {"two parts",
       [](cairo_t* cr) {
         // Both rectangles go into one path before the clip, so the clip is their union; clipping
         // to each in turn would leave their empty intersection.
         cairo_rectangle(cr, 0, 0, 30, 80);
         cairo_rectangle(cr, 50, 10, 46, 20);
         cairo_clip(cr);
       },
       true},
      {"a card cutting the glow's corner", card(1, 14, 12, 70, 60, 12), true},
      {"a card cutting it at scale 2", card(2, 7, 6, 35, 30, 6), true},
      {"a card between pixels at scale 2", card(2, 7.25, 6, 35, 30, 5.5), true},
      {"a card holding it whole", card(1, 0, 0, 96, 80, 4), true},
      {"a part between pixels", [](cairo_t* cr) { cairo_rectangle(cr, 7.5, 5, 40, 31), cairo_clip(cr); }, true},
      {"a scaled target", [](cairo_t* cr) { cairo_surface_set_device_scale(cairo_get_target(cr), 2, 2); }, false},
  };
  // A fixed seed makes each run draw the same sizes, colours and noise, so a failing round can be
  // repeated.
  std::mt19937 rng(41);
  auto unit = [&] { return double(rng() % 100001) / 100000; };
  for (const GlowClip& c : clips) {
    SCOPED_TRACE(c.name);
    for (int round = 0; round < 8; ++round) {
      SCOPED_TRACE("round " + std::to_string(round));
      // The glow is 40 to 69 wide and starts at -10 to 19, so it can hang off the left and top of
      // the 96 by 80 canvas but never passes the right or bottom: at most 19 + 69 = 88 across and
      // 15 + 65 = 80 down.
      const int gw = 40 + int(rng() % 30), gh = 36 + int(rng() % 30);
      const int gx = int(rng() % 30) - 10, gy = int(rng() % 24) - 8;
      cairo_surface_t* glow = bracketMask(gw, gh, 4, round % 3 == 2 ? &rng : nullptr);
      // The line's coverage lies in the glow's, a few pixels in.
      const int lw = gw - 8, lh = gh - 6, lx = gx + 4, ly = gy + 3;
      cairo_surface_t* line = bracketMask(lw, lh, 0, round % 3 == 2 ? &rng : nullptr);
      // Faded to nothing visible, to cairo's least, to any; in any colour,
      // channels beyond 0…1 as a layer may hold them.
      const double fades[] = {1, 0.5 / 255, 0.02, 0.4, unit(), 0.9, unit(), 1};
      // Indexed by round, so the table needs an entry for each of the eight rounds.
      const double fade = fades[round];
      const Color lineColor = Color::rgb(unit(), round == 5 ? 1.2 : unit(), unit(), fade);
      const Color glowColor = lineColor.withAlpha(0.9 * fade);
      cairo_surface_t* canvas = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 96, 80);
      // Even rounds paint over a transparent canvas, odd ones over random pixels, so blending with
      // what lies beneath is tested too.
      if (round % 2) testing::fillPremultiplied(canvas, rng);
      cairo_surface_t* reference = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 96, 80);
      {
        cairo_t* r = cairo_create(reference);
        cairo_set_source_surface(r, canvas, 0, 0);
        // SOURCE replaces pixels instead of blending them, so the reference starts as an exact
        // copy of the canvas, alpha included.
        cairo_set_operator(r, CAIRO_OPERATOR_SOURCE);
        cairo_paint(r);
        cairo_destroy(r);
      }
      const std::vector<uint32_t> before = testing::surfacePixels(canvas);
      cairo_t* cr = cairo_create(canvas);
      c.clip(cr);
      const bool painted = cairo::paintColorsThroughMasks(cr, glow, gx, gy, glowColor, line, lx, ly, lineColor);
      cairo_destroy(cr);
      EXPECT_EQ(painted, c.painted);
      cairo_t* r = cairo_create(reference);
      c.clip(r);
      // The reference is built the plain way, glow first and line over it, as two separate masks
      // under the same clip.
      cairo::setColor(r, glowColor);
      cairo_mask_surface(r, glow, gx, gy);
      cairo::setColor(r, lineColor);
      cairo_mask_surface(r, line, lx, ly);
      cairo_destroy(r);
      const std::vector<uint32_t> after = testing::surfacePixels(canvas);
      // When the call declines, the canvas must still hold what it held before, since the caller
      // is then left to do the painting.
      const std::vector<uint32_t> expected = painted ? testing::surfacePixels(reference) : before;
      int differing = 0;
      // Mismatches are counted, so a bad round gives one failure with a total rather than one for
      // each pixel.
      for (size_t i = 0; i < after.size(); ++i) differing += after[i] != expected[i];
      EXPECT_EQ(differing, 0) << (painted ? "painted, not as cairo paints" : "declined, yet painted");
      cairo_surface_destroy(reference);
      cairo_surface_destroy(canvas);
      cairo_surface_destroy(line);
      cairo_surface_destroy(glow);
    }
  }
}

TEST(GlowAndLineTest, ALineBeyondItsGlowIsLeftToTheCaller) {
  cairo_surface_t* glow = bracketMask(40, 40, 3);
  cairo_surface_t* line = bracketMask(30, 30, 0);
  cairo_surface_t* canvas = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 64, 64);
  const std::vector<uint32_t> before = testing::surfacePixels(canvas);
  cairo_t* cr = cairo_create(canvas);
  const Color color = Color::rgb(0.2, 0.5, 1);
  // A 30 pixel line fits a 40 pixel glow at offsets 0 to 10. Each of these points oversteps one
  // side by a single pixel: -1 starts before it, and 11 + 30 = 41 ends past it.
  for (Point at : {Point{-1, 5}, Point{5, -1}, Point{11, 5}, Point{5, 11}})
    EXPECT_FALSE(cairo::paintColorsThroughMasks(cr, glow, 0, 0, color, line, int(at.x), int(at.y), color));
  // A line's colour source as an A8 mask is no coverage to paint through.
  cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 20, 20);
  // At (5, 5) the 20 pixel picture lies well within the glow, so its position gives no reason to
  // decline; its format does.
  EXPECT_FALSE(cairo::paintColorsThroughMasks(cr, glow, 0, 0, color, picture, 5, 5, color));
  cairo_destroy(cr);
  // One check after all five refusals: any of them leaving a mark on the canvas would show here.
  EXPECT_EQ(testing::surfacePixels(canvas), before);
  cairo_surface_destroy(picture);
  cairo_surface_destroy(canvas);
  cairo_surface_destroy(line);
  cairo_surface_destroy(glow);
}

// A ring's brackets: two bare lines that glow in their own colour and blink
// at 30 pictures a second, over nothing (a ring's window) or inside a
// rounded card that cuts their glow (a toast's icon tile).
struct BracketScene {
  std::shared_ptr<Layer> root;
};

std::shared_ptr<ShapeLayer> blinkingBracket(const Rect& frame, Path path, const std::vector<double>& blink) {
  auto s = ShapeLayer::create();
  s->setFrame(frame);
  s->path = std::move(path);
  s->fillColor = Color::clear();
  s->strokeColor = Color::rgb(0.95, 0.55, 0.2);
  s->lineWidth = 4;
  s->lineCap = LineCap::Round;
  s->lineJoin = LineJoin::Round;
  s->shadowColor = s->strokeColor;
  s->shadowOpacity = 0.9;
  s->shadowRadius = 10;
  s->shadowOffset = {0, 0};
  // The opacity belongs to the whole layer, so the line and its shadow fade together and keep
  // their 0.9 ratio.
  KeyframeAnimation a(keypath::kOpacity);
  a.values.assign(blink.begin(), blink.end());
  a.duration = 1.2;
  a.framesPerSecond = 30;
  a.repeatCount = kRepeatForever;
  s->addAnimation(a, "blink", 0);
  return s;
}

BracketScene bracketScene(bool inCard) {
  BracketScene s;
  s.root = Layer::create();
  s.root->setFrame(Rect::make(0, 0, 150, 110));
  // A raw pointer to whichever layer takes the brackets. The local `card` pointer is gone after
  // the branch, so this relies on the root keeping its sublayer alive.
  Layer* holder = s.root.get();
  if (inCard) {
    auto card = Layer::create();
    card->setFrame(Rect::make(6, 8, 138, 90));
    card->backgroundColor = Color::rgb(0.16, 0.16, 0.18).withAlpha(0.96);
    card->cornerRadius = 12;
    card->masksToBounds = true;
    s.root->addSublayer(card);
    holder = card.get();
  }
  Path corner;
  corner.moveTo({36, 8}).lineTo({8, 8}).lineTo({8, 36});
  // The bracket's corner lands at (2, 3.5) in its holder, so a glow of radius 10 spills over the
  // edge. The half point falls between pixels at scale 1 and on a pixel at scale 2.
  holder->addSublayer(blinkingBracket(Rect::make(-6, -4.5, 44, 44), corner, {1, 0.3, 0.02, 0.7, 1}));
  Path other;
  other.moveTo({8, 36}).lineTo({36, 36}).lineTo({36, 8});
  // Its x of 92.25 falls between pixels at both scales (184.5 at scale 2). The blink starts dim
  // where the other starts bright, and both lists end on their first value, so repeats join
  // without a jump.
  holder->addSublayer(blinkingBracket(Rect::make(92.25, 50, 44, 44), other, {0.05, 1, 0.45, 0.6, 0.05}));
  return s;
}

TEST(GlowAndLineTest, BlinkingFramesMatchAWholeDrawing) {
  const FontCatalog fonts = FontCatalog::chooseFrom(FontCatalog::installedFamilies());
  for (bool inCard : {false, true})
    for (double scale : {1.0, 2.0}) {
      SCOPED_TRACE(std::string(inCard ? "in a card" : "over nothing") + " at scale " + std::to_string(scale));
      BracketScene s = bracketScene(inCard);
      test::PartialDisplay d{fonts};
      d.canvas = Image(int(150 * scale), int(110 * scale), scale);
      // Fills the canvas at time 0, giving the partial updates below a complete picture to build
      // on.
      d.whole(*s.root, 0);
      Renderer whole(fonts);
      int differing = 0, frames = 0;
      // Forty frames at 30 a second last 1.33 s, longer than the 1.2 s blink, so the start of a
      // repeat is covered as well. The canvas carries over from frame to frame, so an area wrongly
      // left undrawn shows up as a difference.
      for (int i = 1; i <= 40; ++i) {
        const double t = i / 30.0;
        d.animated(*s.root, t);
        const Image expected = whole.render(*s.root, t, s.root->bounds.size, scale);
        for (int k = 0; k < expected.width() * expected.height(); ++k)
          differing += d.canvas.premultiplied()[k] != expected.premultiplied()[k];
        ++frames;
      }
      EXPECT_EQ(frames, 40);
      EXPECT_EQ(differing, 0);
    }
}

}  // namespace
}  // namespace gp
