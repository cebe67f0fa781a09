// A kept picture, or a colour through a glow's coverage mask, painted
// straight into the canvas must leave the pixels cairo's own paint leaves,
// to the bit, or decline and paint nothing.
#include "platform/graphics/cairo/DirectPaint.h"

#include "platform/graphics/cairo/CairoSupport.h"

#include "tests/graphics/RandomPixels.h"
#include "tests/graphics/SurfacePixels.h"
#include "tests/graphics/RoundedOutline.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace gp {
namespace {

cairo_surface_t* surfaceCopy(cairo_surface_t* s) {
  cairo_surface_t* c = cairo_image_surface_create(cairo_image_surface_get_format(s), cairo_image_surface_get_width(s),
                                                  cairo_image_surface_get_height(s));
  cairo_t* cr = cairo_create(c);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(cr, s, 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  return c;
}

// cairo's paint of the picture at device pixel (x, y), as a kept picture's was.
void paintByCairo(cairo_t* cr, cairo_surface_t* picture, int x, int y, double alpha) {
  cairo_pattern_t* p = cairo_pattern_create_for_surface(picture);
  cairo_matrix_t at;
  cairo_matrix_init_translate(&at, -x, -y);
  cairo_pattern_set_matrix(p, &at);
  cairo_set_source(cr, p);
  cairo_paint_with_alpha(cr, alpha);
  cairo_pattern_destroy(p);
}

// A paint made on the canvas by `direct` (which says whether it painted)
// under `prepare`, and on a copy by `byCairo`: whether it was painted here,
// and the pixels before, after, and after cairo's paint.
struct BothWays {
  bool direct = false;
  std::vector<uint32_t> before, painted, byCairo;
};
BothWays paintBothWays(cairo_surface_t* canvas, const std::function<void(cairo_t*)>& prepare,
                       const std::function<bool(cairo_t*)>& direct, const std::function<void(cairo_t*)>& byCairo) {
  BothWays out;
  cairo_surface_t* expected = surfaceCopy(canvas);
  out.before = testing::surfacePixels(canvas);
  cairo_t* cr = cairo_create(canvas);
  prepare(cr);
  out.direct = direct(cr);
  cairo_destroy(cr);
  out.painted = testing::surfacePixels(canvas);
  cairo_t* reference = cairo_create(expected);
  prepare(reference);
  cairo_identity_matrix(reference);
  byCairo(reference);
  cairo_destroy(reference);
  out.byCairo = testing::surfacePixels(expected);
  cairo_surface_destroy(expected);
  return out;
}

// The picture painted both ways at device pixel (x, y).
BothWays paintBothWays(cairo_surface_t* canvas, cairo_surface_t* picture, int x, int y, double alpha,
                       const std::function<void(cairo_t*)>& prepare) {
  return paintBothWays(
      canvas, prepare, [&](cairo_t* cr) { return cairo::paintPictureAt(cr, picture, x, y, alpha); },
      [&](cairo_t* cr) { paintByCairo(cr, picture, x, y, alpha); });
}

// Where two canvases of `width` pixels a row differ: the first few pixels.
std::string differences(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int width) {
  std::string out;
  int count = 0;
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
    if (a[i] != b[i] && ++count <= 6) {
      char line[96];
      std::snprintf(line, sizeof line, " (%d, %d): %08x, not %08x;", int(i) % width, int(i) / width, a[i], b[i]);
      out += line;
    }
  return std::to_string(count) + " pixels differ:" + out;
}

// Painted here: cairo's pixels, to the bit; declined: the canvas as it was.
void expectCairosPixelsOrNone(const BothWays& both, int width = 56) {
  const std::vector<uint32_t>& expected = both.direct ? both.byCairo : both.before;
  EXPECT_TRUE(both.painted == expected) << (both.direct ? "" : "declined, yet painted; ")
                                        << differences(both.painted, expected, width);
}

struct PaintClip {
  std::string name;
  // Sets the clip (and whatever else) on a context over the canvas.
  std::function<void(cairo_t*)> prepare;
  // Painted here rather than declined; none: as the picture lies (whole
  // inside what the clip holds, or not).
  std::optional<bool> direct;
  // Set by an outline: a picture faded there is left to cairo.
  bool outline = false;
};

// The clips and states a paint meets: parts of frames, rounded cards, and
// what must be left to cairo.
std::vector<PaintClip> paintClips() {
  return {
      {"a part of the frame", [](cairo_t* cr) { cairo_rectangle(cr, 7, 5, 30, 21), cairo_clip(cr); }, true},
      {"two parts",
       [](cairo_t* cr) {
         cairo_rectangle(cr, 2, 3, 12, 40);
         cairo_rectangle(cr, 30, 10, 20, 9);
         cairo_clip(cr);
       },
       true},
      {"a part inside a rounded card",
       [](cairo_t* cr) {
         cairo_rectangle(cr, 7, 5, 30, 21), cairo_clip(cr);
         cairo_arc(cr, 20, 16, 90, 0, 6.3), cairo_clip(cr);
       },
       true, true},
      {"a part between pixels", [](cairo_t* cr) { cairo_rectangle(cr, 7.5, 5, 30, 21), cairo_clip(cr); }, std::nullopt},
      {"no clip", [](cairo_t*) {}, true},
      {"a turned transform",
       [](cairo_t* cr) {
         cairo_rectangle(cr, 7, 5, 30, 21), cairo_clip(cr);
         cairo_rotate(cr, 0.3);
       },
       false},
      {"another operator",
       [](cairo_t* cr) {
         cairo_rectangle(cr, 7, 5, 30, 21), cairo_clip(cr);
         cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
       },
       false},
  };
}

TEST(DirectPaintTest, PaintsWhatCairoPaintsOrDeclinesAndPaintsNothing) {
  std::mt19937 rng(61);
  for (const PaintClip& scene : paintClips()) {
    SCOPED_TRACE(scene.name);
    for (int round = 0; round < 60; ++round) {
      cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1 + rng() % 30, 1 + rng() % 30);
      cairo_surface_t* canvas = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 56, 48);
      testing::fillPremultiplied(picture, rng);
      testing::fillPremultiplied(canvas, rng);
      const int x = int(rng() % 60) - 12, y = int(rng() % 50) - 12;
      // Faded, opaque, and where cairo counts a paint as clear or opaque.
      const double alphas[] = {0.45, 1, 0.003, 0.9990, double(rng() % 100001) / 100000};
      const double alpha = alphas[round % 5];
      SCOPED_TRACE("alpha " + std::to_string(alpha));
      const BothWays both = paintBothWays(canvas, picture, x, y, alpha, scene.prepare);
      if (scene.direct) {
        EXPECT_EQ(both.direct, *scene.direct && !(scene.outline && alpha < double(0xff00) / 0xffff));
      }
      expectCairosPixelsOrNone(both);
      cairo_surface_destroy(canvas);
      cairo_surface_destroy(picture);
    }
  }
}

// Coverage as a blurred glow's mask holds it: clear, full and between.
void fillCoverage(cairo_surface_t* s, std::mt19937& rng) {
  cairo_surface_flush(s);
  uint8_t* px = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < cairo_image_surface_get_height(s); ++y)
    for (int x = 0; x < cairo_image_surface_get_width(s); ++x) {
      const uint32_t kind = rng() % 4;
      px[y * stride + x] = uint8_t(kind == 0 ? 0 : kind == 1 ? 255 : rng() % 256);
    }
  cairo_surface_mark_dirty(s);
}

TEST(DirectPaintTest, AColourThroughAMaskIsWhatCairoPaintsOrDeclined) {
  std::mt19937 rng(17);
  auto unit = [&] { return double(rng() % 100001) / 100000; };
  for (const PaintClip& scene : paintClips()) {
    SCOPED_TRACE(scene.name);
    for (int round = 0; round < 60; ++round) {
      // Wide enough for every width of the blend's loops and their ends.
      cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, 1 + rng() % 40, 1 + rng() % 30);
      cairo_surface_t* canvas = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 56, 48);
      fillCoverage(mask, rng);
      testing::fillPremultiplied(canvas, rng);
      const int x = int(rng() % 60) - 12, y = int(rng() % 50) - 12;
      // Clear, opaque, cairo's least visible alpha and any; any colour.
      const double alphas[] = {0, 1, 0.5 / 255, 0.9, unit()};
      const double r = unit(), g = unit(), b = round % 7 == 0 ? 1 : unit(), a = alphas[round % 5];
      SCOPED_TRACE("colour " + std::to_string(r) + " " + std::to_string(g) + " " + std::to_string(b) + " " +
                   std::to_string(a));
      const BothWays both = paintBothWays(
          canvas, scene.prepare,
          [&](cairo_t* cr) {
            cairo_set_source_rgba(cr, r, g, b, a);
            return cairo::paintColorThroughMask(cr, mask, x, y);
          },
          [&](cairo_t* cr) {
            cairo_set_source_rgba(cr, r, g, b, a);
            cairo_mask_surface(cr, mask, x, y);
          });
      if (scene.direct) {
        EXPECT_EQ(both.direct, *scene.direct);
      }
      expectCairosPixelsOrNone(both);
      cairo_surface_destroy(canvas);
      cairo_surface_destroy(mask);
    }
  }
  // A source that is not a colour is left to cairo.
  cairo_surface_t* canvas = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
  cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, 8, 8);
  cairo_t* cr = cairo_create(canvas);
  cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, 8, 0);
  cairo_set_source(cr, gradient);
  EXPECT_FALSE(cairo::paintColorThroughMask(cr, mask, 0, 0));
  cairo_pattern_destroy(gradient);
  cairo_destroy(cr);
  cairo_surface_destroy(mask);
  cairo_surface_destroy(canvas);
}

// A picture that an outline's clip holds whole is painted; one it cuts
// through, or one painted faded, is left to cairo.
TEST(DirectPaintTest, AnOutlineThatCutsThePictureIsLeftToCairo) {
  std::mt19937 rng(11);
  cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 12, 10);
  testing::fillPremultiplied(picture, rng);
  struct Place {
    const char* name;
    int x, y;
    double alpha;
    bool direct;
  };
  for (const Place& p : {Place{"well inside", 22, 19, 1, true}, Place{"across the edge", 34, 19, 1, false},
                         Place{"faded, well inside", 22, 19, 0.7, false}, Place{"outside the clip", 60, 60, 1, true}}) {
    SCOPED_TRACE(p.name);
    cairo_surface_t* canvas = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 64, 48);
    testing::fillPremultiplied(canvas, rng);
    const BothWays both = paintBothWays(canvas, picture, p.x, p.y, p.alpha, [](cairo_t* cr) {
      cairo_rectangle(cr, 4, 4, 56, 40), cairo_clip(cr);
      cairo_arc(cr, 28, 24, 14.5, 0, 6.3), cairo_clip(cr);
    });
    EXPECT_EQ(both.direct, p.direct);
    expectCairosPixelsOrNone(both, 64);
    cairo_surface_destroy(canvas);
  }
  cairo_surface_destroy(picture);
}

// A ring's glow as ShadowBlur makes it: a stroke's coverage, blurred.
cairo_surface_t* ringGlow(int w, int h) {
  cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
  cairo_t* m = cairo_create(mask);
  cairo_arc(m, w / 2.0, h / 2.0, std::min(w, h) / 3.0, 0, 2 * M_PI);
  cairo_set_line_width(m, 4);
  cairo_stroke(m);
  cairo_destroy(m);
  cairo::blurSurface(mask, 3);
  return mask;
}

// How much of a glow a card's outline holds whole: all of it, some rows or
// columns (the rest is cairo's), or none of them.
enum class Held { all, part, none };

struct CardScene {
  std::string name;
  // The card in user units at `scale` device pixels a unit.
  double scale, x, y, w, h, r;
  // Where the glow lies on the device, and how large it is.
  int maskX, maskY, maskW, maskH;
  Held held;
  bool inGroup = false;
};

// Glows that reach a card's rounded corners, painted here where the card
// holds them whole and by cairo in the corners, must leave cairo's pixels
// to the bit, the corners' edge pixels most of all. A kept picture is never
// split so: cairo's own pixels where an outline cuts a picture depend on
// how the clip is made (an outline alone, or narrowed to a rectangle); and
// at a lower alpha its pixels inside an outline on how the outline meets
// what it paints (it takes the alpha as a span's opacity or as a colour's
// byte). It is painted here when opaque and held whole, else by cairo.
TEST(DirectPaintTest, AGlowCutByARoundedCardIsWhatCairoPaints) {
  const std::vector<CardScene> scenes = {
      {"one corner at scale 1", 1, 20, 16, 56, 46, 12, 4, 2, 44, 40, Held::part},
      {"all four corners at scale 1", 1, 20, 16, 56, 46, 12, 10, 6, 76, 66, Held::part},
      {"held whole at scale 1", 1, 20, 16, 56, 46, 12, 30, 26, 36, 26, Held::all},
      {"one corner at scale 2", 2, 10, 8, 28, 23, 6, 4, 2, 44, 40, Held::part},
      {"all four corners at scale 2", 2, 10, 8, 28, 23, 6, 10, 6, 76, 66, Held::part},
      {"held whole at scale 2", 2, 10, 8, 28, 23, 6, 30, 26, 36, 26, Held::all},
      {"sides between pixels at scale 2", 2, 10.25, 8, 28, 23, 5.5, 10, 6, 76, 66, Held::part},
      {"a corner only", 1, 20, 16, 56, 46, 12, 4, 2, 28, 24, Held::none},
      {"all four corners in a group", 1, 20, 16, 56, 46, 12, 10, 6, 76, 66, Held::part, true},
      {"one corner in a group at scale 2", 2, 10, 8, 28, 23, 6, 40, 30, 44, 40, Held::part, true},
      {"held whole in a group", 1, 20, 16, 56, 46, 12, 30, 26, 36, 26, Held::all, true},
  };
  std::mt19937 rng(29);
  auto unit = [&] { return double(rng() % 100001) / 100000; };
  for (const CardScene& scene : scenes) {
    SCOPED_TRACE(scene.name);
    auto card = [&](cairo_t* cr) {
      cairo_scale(cr, scene.scale, scene.scale);
      testing::roundedOutline(cr, scene.x, scene.y, scene.w, scene.h, scene.r);
      cairo_clip(cr);
      cairo_identity_matrix(cr);
    };
    // The paint alone, or into a group over the card (a surface of the
    // card's extents, offset to where it lands) then painted at 0.9.
    auto within = [&](cairo_t* cr, const std::function<bool(cairo_t*)>& paint) {
      if (!scene.inGroup) return paint(cr);
      cairo_push_group(cr);
      const bool direct = paint(cr);
      cairo_pop_group_to_source(cr);
      cairo_paint_with_alpha(cr, 0.9);
      return direct;
    };
    // The direct paint, with a path of the caller's that must outlive it.
    auto keepingThePath = [&](cairo_t* cr, const std::function<bool(cairo_t*)>& paint) {
      cairo_rectangle(cr, 1, 2, 3, 4);
      const bool direct = paint(cr);
      double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
      cairo_path_extents(cr, &x0, &y0, &x1, &y1);
      EXPECT_EQ((std::vector<double>{x0, y0, x1, y1}), (std::vector<double>{1, 2, 4, 6}));
      cairo_new_path(cr);
      return direct;
    };
    for (int round = 0; round < 5; ++round) {
      SCOPED_TRACE("round " + std::to_string(round));
      // A ring's glow, and coverage of every value anywhere.
      cairo_surface_t* mask = ringGlow(scene.maskW, scene.maskH);
      if (round % 2) fillCoverage(mask, rng);
      cairo_surface_t* canvas = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 96, 80);
      testing::fillPremultiplied(canvas, rng);
      const double r = unit(), g = unit(), b = unit(), a = round == 0 ? 1 : unit();
      const BothWays glow = paintBothWays(
          canvas, card,
          [&](cairo_t* cr) {
            return within(cr, [&](cairo_t* c) {
              cairo_set_source_rgba(c, r, g, b, a);
              return keepingThePath(c, [&](cairo_t* p) {
                return cairo::paintColorThroughMask(p, mask, scene.maskX, scene.maskY);
              });
            });
          },
          [&](cairo_t* cr) {
            within(cr, [&](cairo_t* c) {
              cairo_set_source_rgba(c, r, g, b, a);
              cairo_mask_surface(c, mask, scene.maskX, scene.maskY);
              return false;
            });
          });
      EXPECT_EQ(glow.direct, scene.held != Held::none) << "the glow";
      {
        SCOPED_TRACE("the glow");
        expectCairosPixelsOrNone(glow, 96);
      }
      // A kept picture of the glow's size painted over the same card.
      cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, scene.maskW, scene.maskH);
      testing::fillPremultiplied(picture, rng);
      // Opaque; an alpha whose colour byte is its span opacity's (0.8: 204
      // both) and one whose are not (181 as a span's, 182 as a colour's).
      const double alphas[] = {1, 0.8, 1, 0.71364, unit()};
      const double alpha = alphas[round];
      const BothWays painted = paintBothWays(
          canvas, card,
          [&](cairo_t* cr) {
            return within(cr, [&](cairo_t* c) {
              return keepingThePath(c, [&](cairo_t* p) {
                return cairo::paintPictureAt(p, picture, scene.maskX, scene.maskY, alpha);
              });
            });
          },
          [&](cairo_t* cr) {
            within(cr, [&](cairo_t* c) {
              paintByCairo(c, picture, scene.maskX, scene.maskY, alpha);
              return false;
            });
          });
      EXPECT_EQ(painted.direct, alpha >= double(0xff00) / 0xffff && scene.held == Held::all) << "the picture";
      SCOPED_TRACE("the picture at " + std::to_string(alpha));
      expectCairosPixelsOrNone(painted, 96);
      cairo_surface_destroy(picture);
      cairo_surface_destroy(canvas);
      cairo_surface_destroy(mask);
    }
  }
}

// A picture painted into a group under `clip`, the group then painted at
// `groupAlpha`: the canvas's pixels with the picture painted here
// (`direct`), or by cairo. The direct paint must be taken.
std::vector<uint32_t> paintedThroughAGroup(bool direct, cairo_surface_t* picture, int x, int y, double alpha,
                                           double groupAlpha, const std::function<void(cairo_t*)>& clip) {
  cairo_surface_t* canvas = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 64, 48);
  std::mt19937 same(3);
  testing::fillPremultiplied(canvas, same);
  cairo_t* cr = cairo_create(canvas);
  clip(cr);
  cairo_push_group(cr);
  if (direct)
    EXPECT_TRUE(cairo::paintPictureAt(cr, picture, x, y, alpha));
  else
    paintByCairo(cr, picture, x, y, alpha);
  cairo_pop_group_to_source(cr);
  cairo_paint_with_alpha(cr, groupAlpha);
  cairo_destroy(cr);
  std::vector<uint32_t> pixels = testing::surfacePixels(canvas);
  cairo_surface_destroy(canvas);
  return pixels;
}

// Inside a group the target is the group's own surface, offset to where the
// group lands: the picture lands where cairo would put it all the same.
TEST(DirectPaintTest, PaintsIntoAGroupWhereTheGroupLands) {
  std::mt19937 rng(7);
  cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 17, 13);
  testing::fillPremultiplied(picture, rng);
  auto part = [](cairo_t* cr) { cairo_rectangle(cr, 10, 8, 40, 30), cairo_clip(cr); };
  EXPECT_EQ(paintedThroughAGroup(true, picture, 21, 14, 0.6, 0.8, part),
            paintedThroughAGroup(false, picture, 21, 14, 0.6, 0.8, part));
  cairo_surface_destroy(picture);
}

// Around a masked layer's groups the renderer clips to all of a part but the
// mask's whole middle, with a rounded card's outline too: not convex, so a
// paint may fill the middle of the group as well. The group reaches the
// canvas through the same clip, and the canvas is what cairo leaves.
TEST(DirectPaintTest, WhatAGroupGetsInAClipsHoleNeverShows) {
  std::mt19937 rng(5);
  cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 30, 24);
  testing::fillPremultiplied(picture, rng);
  auto allButTheMiddle = [](cairo_t* cr) {
    cairo_arc(cr, 32, 24, 40, 0, 6.3);
    cairo_clip(cr);
    cairo_new_path(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_rectangle(cr, -1, -1, 66, 50);
    cairo_rectangle(cr, 24, 18, 12, 10);  // the mask's whole middle
    cairo_clip(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  };
  // Opaque: a faded picture under an outline is cairo's.
  EXPECT_EQ(paintedThroughAGroup(true, picture, 17, 12, 1, 1, allButTheMiddle),
            paintedThroughAGroup(false, picture, 17, 12, 1, 1, allButTheMiddle));
  cairo_surface_destroy(picture);
}

}  // namespace
}  // namespace gp
