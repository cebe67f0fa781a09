// The whole pixels an outline's clip holds of a box: every pixel found held
// must be one the outline covers wholly, the held and the rest parts must
// tile the box, and a card's rounded corners must leave only the corners.
#include "platform/graphics/cairo/HeldPixels.h"

#include "tests/graphics/RoundedOutline.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace gp {
namespace {

struct HeldScene {
  std::string name;
  std::function<void(cairo_t*)> clip;
  cairo::PixelBox box;
  // How many of the box's pixels are held at least.
  int leastHeld;
};

TEST(HeldPixelsTest, HeldPartsAreWhollyInsideAndTileTheBoxWithTheRest) {
  constexpr int kWidth = 120, kHeight = 100;
  auto card = [](cairo_t* cr) { testing::roundedOutline(cr, 10, 8, 100, 84, 16), cairo_clip(cr); };
  // At least: the box less its corners, cut a little deeper than the
  // radius (the outline's arcs are flattened inside the circle).
  const std::vector<HeldScene> scenes = {
      {"a card's four corners", card, {10, 8, 110, 92}, 100 * 84 - 4 * 18 * 18},
      {"a band along its top", [&](cairo_t* cr) { card(cr), cairo_rectangle(cr, 0, 0, kWidth, 30), cairo_clip(cr); },
       {10, 8, 110, 30}, 64 * 22},
      {"one corner of it", card, {10, 8, 60, 50}, 50 * 42 - 18 * 18},
      {"a corner alone", card, {10, 8, 22, 20}, 0},
      // Rows 32…68 across, columns 30…90 down: no cut as deep as another.
      {"cuts unlike each other (an ellipse)",
       [](cairo_t* cr) {
         cairo_save(cr);
         cairo_translate(cr, 60, 50), cairo_scale(cr, 50, 30);
         cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
         cairo_restore(cr);
         cairo_clip(cr);
       },
       {20, 26, 100, 74}, 3000},
      {"sides between pixels", [](cairo_t* cr) { testing::roundedOutline(cr, 10.5, 8, 99, 84, 16), cairo_clip(cr); },
       {10, 8, 110, 92}, 60 * 84},
  };
  for (const HeldScene& scene : scenes) {
    SCOPED_TRACE(scene.name);
    // The outline's coverage, as cairo fills it.
    cairo_surface_t* coverage = cairo_image_surface_create(CAIRO_FORMAT_A8, kWidth, kHeight);
    cairo_t* cr = cairo_create(coverage);
    scene.clip(cr);
    cairo_paint(cr);
    cairo_surface_flush(coverage);
    const uint8_t* covered = cairo_image_surface_get_data(coverage);
    const int stride = cairo_image_surface_get_stride(coverage);
    const cairo::HeldPixels parts = cairo::heldPixels(cr, scene.box);
    std::vector<int> times(size_t(kWidth) * kHeight, 0);
    int held = 0;
    auto count = [&](const cairo::PixelBox& b, bool isHeld) {
      for (int y = b.y0; y < b.y1; ++y)
        for (int x = b.x0; x < b.x1; ++x) {
          ++times[size_t(y) * kWidth + size_t(x)];
          if (!isHeld) continue;
          ++held;
          EXPECT_EQ(covered[y * stride + x], 255) << "held, yet cut: (" << x << ", " << y << ")";
        }
    };
    for (const cairo::PixelBox& b : parts.held) count(b, true);
    for (const cairo::PixelBox& b : parts.rest) count(b, false);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const bool inBox = x >= scene.box.x0 && x < scene.box.x1 && y >= scene.box.y0 && y < scene.box.y1;
        ASSERT_EQ(times[size_t(y) * kWidth + size_t(x)], inBox ? 1 : 0) << "(" << x << ", " << y << ")";
      }
    EXPECT_GE(held, scene.leastHeld);
    EXPECT_EQ(parts.holdsAny(), held > 0);
    cairo_destroy(cr);
    cairo_surface_destroy(coverage);
  }
}

}  // namespace
}  // namespace gp
