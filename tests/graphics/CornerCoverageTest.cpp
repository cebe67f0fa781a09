// A glow painted frame after frame through a still card's rounded outline:
// from its second paint on, the card's coverage of the glow's corners is
// kept with the glow's mask and the corners blended here. Every frame must
// leave the pixels cairo's own paint leaves, to the bit, whatever the mask,
// the colour and its fading, the backdrop and the card; and a card whose
// outline changes (its corners, or a frame's part across it) must never be
// painted by what was kept for another.
#include "platform/graphics/cairo/CornerCoverage.h"

#include "platform/graphics/cairo/ClipStamp.h"
#include "platform/graphics/cairo/DirectPaint.h"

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

constexpr int kKeptCanvasW = 112, kKeptCanvasH = 96;

// A blurred ring's coverage, or coverage of every value anywhere.
cairo_surface_t* keptGlowMask(int w, int h, bool noise, std::mt19937& rng) {
  cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
  cairo_surface_flush(mask);
  uint8_t* px = cairo_image_surface_get_data(mask);
  const int stride = cairo_image_surface_get_stride(mask);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (noise) {
        const uint32_t kind = rng() % 4;
        px[y * stride + x] = uint8_t(kind == 0 ? 0 : kind == 1 ? 255 : rng() % 256);
      } else {
        const double d = std::hypot(x - w / 2.0, y - h / 2.0) - std::min(w, h) / 3.0;
        px[y * stride + x] = uint8_t(std::lround(255 * std::exp(-d * d / 40)));
      }
    }
  cairo_surface_mark_dirty(mask);
  return mask;
}

int keptDiffering(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
  int n = 0;
  for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
  return n;
}

struct StillCard {
  double scale, x, y, w, h, r;
  // A frame's part (whole device pixels) the card is drawn in; none: all.
  int part[4] = {0, 0, 0, 0};
};

// The card's clip as the renderer makes it: the frame's part, then the
// outline, its word kept (or not: a context the renderer did not begin).
void clipToStillCard(cairo_t* cr, const StillCard& c, bool stamped) {
  if (stamped) cairo::beginClipStamp(cr);
  if (c.part[2] > 0) cairo_rectangle(cr, c.part[0], c.part[1], c.part[2], c.part[3]), cairo_clip(cr);
  cairo_scale(cr, c.scale, c.scale);
  testing::roundedOutline(cr, c.x, c.y, c.w, c.h, c.r);
  cairo::clipStamped(cr);
  cairo_identity_matrix(cr);
}

struct KeptFrame {
  bool direct = false;
  int differ = 0;
};

// One frame's paint of the colour through `mask` at (x, y) under the card,
// here and by cairo on the same backdrop, optionally in a group.
KeptFrame paintKeptFrame(cairo_surface_t* mask, int x, int y, const StillCard& card, double r, double g, double b,
                         double a, bool group, bool stamped, std::mt19937& rng) {
  cairo_surface_t* canvas = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kKeptCanvasW, kKeptCanvasH);
  cairo_surface_t* expected = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kKeptCanvasW, kKeptCanvasH);
  testing::fillPremultiplied(canvas, rng);
  {
    cairo_t* copy = cairo_create(expected);
    cairo_set_source_surface(copy, canvas, 0, 0);
    cairo_set_operator(copy, CAIRO_OPERATOR_SOURCE);
    cairo_paint(copy);
    cairo_destroy(copy);
  }
  auto paint = [&](cairo_surface_t* on, const std::function<bool(cairo_t*)>& glow) {
    cairo_t* cr = cairo_create(on);
    clipToStillCard(cr, card, stamped);
    if (group) cairo_push_group(cr);
    cairo_set_source_rgba(cr, r, g, b, a);
    const bool direct = glow(cr);
    if (group) {
      cairo_pop_group_to_source(cr);
      cairo_paint_with_alpha(cr, 0.8);
    }
    cairo_destroy(cr);
    return direct;
  };
  KeptFrame f;
  f.direct = paint(canvas, [&](cairo_t* cr) { return cairo::paintColorThroughMask(cr, mask, x, y); });
  paint(expected, [&](cairo_t* cr) {
    cairo_mask_surface(cr, mask, x, y);
    return false;
  });
  f.differ = f.direct ? keptDiffering(testing::surfacePixels(canvas), testing::surfacePixels(expected)) : -1;
  cairo_surface_destroy(canvas);
  cairo_surface_destroy(expected);
  return f;
}

// Whether the card's coverage of the mask's corners at (x, y) is kept.
bool keptCornersFound(cairo_surface_t* mask, int x, int y, const StillCard& card) {
  cairo_surface_t* canvas = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kKeptCanvasW, kKeptCanvasH);
  cairo_t* cr = cairo_create(canvas);
  clipToStillCard(cr, card, true);
  const cairo::CornerCoverage* kept = cairo::keptCorners(cr, mask, x, y);
  const bool found = kept && kept->split && kept->found;
  cairo_destroy(cr);
  cairo_surface_destroy(canvas);
  return found;
}

TEST(CornerCoverageTest, AGlowFadingUnderAStillCardIsWhatCairoPaintsEveryFrame) {
  std::mt19937 rng(41);
  auto unit = [&] { return double(rng() % 100001) / 100000; };
  int split = 0;
  for (int round = 0; round < 120; ++round) {
    // Cards at scale 1 and 2, on whole pixels and between them, small
    // corners and large; the glow across one corner, two, or all four.
    const double scale = round % 2 ? 2 : 1;
    StillCard card{scale, 4 + unit() * 14, 3 + unit() * 12, 0, 0, 0};
    if (round % 3 == 0) card.x = std::round(card.x), card.y = std::round(card.y * 2) / 2;
    card.w = (30 + unit() * 60) / scale * (scale == 2 ? 1.3 : 1);
    card.h = (26 + unit() * 50) / scale * (scale == 2 ? 1.3 : 1);
    card.r = std::min({2 + unit() * 16 / scale, card.w / 2, card.h / 2});
    if (round % 4 == 1) card.part[0] = 2, card.part[1] = int(rng() % 20), card.part[2] = 100, card.part[3] = 60;
    const int w = 8 + int(rng() % 90), h = 8 + int(rng() % 80);
    const int x = int(rng() % 60) - 20, y = int(rng() % 50) - 20;
    const bool group = round % 5 == 2;
    // A clip with no word: the corners' coverage found anew each frame.
    const bool stamped = round % 4 != 3;
    cairo_surface_t* mask = keptGlowMask(w, h, round % 2 == 0, rng);
    const double r = unit(), g = unit(), b = unit();
    // The glow fades: opaque, cairo's least visible alpha, and between.
    const double alphas[] = {1, unit(), 0.5 / 255, unit(), 0.9, unit()};
    for (int frame = 0; frame < 6; ++frame) {
      SCOPED_TRACE("round " + std::to_string(round) + ", frame " + std::to_string(frame));
      const KeptFrame f = paintKeptFrame(mask, x, y, card, r, g, b, alphas[frame], group, stamped, rng);
      if (f.direct) {
        EXPECT_EQ(f.differ, 0);
      }
    }
    if (stamped) split += keptCornersFound(mask, x, y, card);
    cairo_surface_destroy(mask);
  }
  // Most of them were cut at their corners, and those painted through what
  // was kept.
  EXPECT_GT(split, 20);
}

// The same mask at the same place under cards of the same box whose
// corners differ, frame after frame in turn; and under frames' parts across
// the card: each clip its own coverage. A clip with no word keeps nothing.
TEST(CornerCoverageTest, AnotherOutlineOfTheSameBoxIsNeverPaintedByWhatWasKept) {
  std::mt19937 rng(43);
  cairo_surface_t* mask = keptGlowMask(70, 60, true, rng);
  const int x = 4, y = 2;
  StillCard round6{2, 6, 5, 40, 30, 6}, round9{2, 6, 5, 40, 30, 9}, round8_5{2, 6, 5, 40, 30, 8.5};
  StillCard topPart = round6, leftPart = round6;
  topPart.part[0] = 0, topPart.part[1] = 0, topPart.part[2] = 112, topPart.part[3] = 30;
  leftPart.part[0] = 0, leftPart.part[1] = 0, leftPart.part[2] = 40, leftPart.part[3] = 96;
  const StillCard* cards[] = {&round6, &round9, &round8_5, &topPart, &leftPart};
  for (int frame = 0; frame < 4; ++frame)
    for (const StillCard* card : cards) {
      SCOPED_TRACE("frame " + std::to_string(frame) + ", radius " + std::to_string(card->r) + ", part " +
                   std::to_string(card->part[3]));
      const KeptFrame f = paintKeptFrame(mask, x, y, *card, 0.9, 0.4, 0.1, 0.3 + 0.1 * frame, false, true, rng);
      EXPECT_TRUE(f.direct);
      EXPECT_EQ(f.differ, 0);
    }
  for (const StillCard* card : cards) EXPECT_TRUE(keptCornersFound(mask, x, y, *card));
  // No word: painted right, nothing kept.
  cairo_surface_t* other = keptGlowMask(70, 60, true, rng);
  for (int frame = 0; frame < 3; ++frame) {
    const KeptFrame f = paintKeptFrame(other, x, y, round6, 0.2, 0.5, 0.9, 0.7, false, false, rng);
    EXPECT_TRUE(f.direct);
    EXPECT_EQ(f.differ, 0);
  }
  EXPECT_FALSE(keptCornersFound(other, x, y, round6));
  cairo_surface_destroy(other);
  cairo_surface_destroy(mask);
}

// The word names the clip: the same outline made again, the same word;
// another outline, or the same one made elsewhere, another; a restore's
// site puts back the word it found.
TEST(CornerCoverageTest, TheClipsWordNamesItsOutline) {
  cairo_surface_t* canvas = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
  auto wordOf = [&](double x, double r, double scale) {
    cairo_t* cr = cairo_create(canvas);
    cairo::beginClipStamp(cr);
    cairo_scale(cr, scale, scale);
    testing::roundedOutline(cr, x, 2, 30, 20, r);
    cairo::clipStamped(cr);
    const uint64_t word = cairo::clipStamp(cr);
    cairo_destroy(cr);
    return word;
  };
  EXPECT_NE(wordOf(1, 6, 1), 0u);
  EXPECT_EQ(wordOf(1, 6, 1), wordOf(1, 6, 1));
  EXPECT_NE(wordOf(1, 6, 1), wordOf(1, 6.5, 1));
  EXPECT_NE(wordOf(1, 6, 1), wordOf(1.25, 6, 1));
  EXPECT_NE(wordOf(1, 6, 1), wordOf(1, 6, 2));
  cairo_t* cr = cairo_create(canvas);
  EXPECT_EQ(cairo::clipStamp(cr), 0u) << "a context the renderer did not begin";
  cairo_rectangle(cr, 1, 1, 3, 3);
  cairo::clipStamped(cr);
  EXPECT_EQ(cairo::clipStamp(cr), 0u) << "stays unknown";
  cairo::beginClipStamp(cr);
  const uint64_t begun = cairo::clipStamp(cr);
  {
    const cairo::KeepClipStamp keep(cr);
    cairo_save(cr);
    cairo_rectangle(cr, 1.5, 1, 3, 3);
    cairo::clipStamped(cr);
    EXPECT_NE(cairo::clipStamp(cr), begun);
    cairo_restore(cr);
  }
  EXPECT_EQ(cairo::clipStamp(cr), begun);
  cairo_destroy(cr);
  cairo_surface_destroy(canvas);
}

}  // namespace
}  // namespace gp
