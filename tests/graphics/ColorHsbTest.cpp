// Hue, saturation and brightness to and from RGB.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/graphics/ColorHsb.h"

namespace gp {
namespace {

TEST(ColorHsbTest, KnownColoursAndRoundTrips) {
  // Hue is a fraction of a full turn. For (1, 0.5, 0.75) red is largest and the spread is 0.5, so
  // hue is (0.5 - 0.75) / 0.5 / 6 = -1/12, wrapped to 11/12. Greys have no hue and must give 0.
  const struct {
    Color rgb;
    Hsb hsb;
  } cases[] = {
      {Color::rgb(1, 0, 0), {0, 1, 1}},         {Color::rgb(1, 1, 0), {1.0 / 6, 1, 1}},
      {Color::rgb(0, 1, 0), {1.0 / 3, 1, 1}},   {Color::rgb(0, 1, 1), {0.5, 1, 1}},
      {Color::rgb(0, 0, 1), {2.0 / 3, 1, 1}},   {Color::rgb(1, 0, 1), {5.0 / 6, 1, 1}},
      {Color::rgb(0.5, 0.25, 0.25), {0, 0.5, 0.5}}, {Color::rgb(1, 0.5, 0.75), {11.0 / 12, 0.5, 1}},
      {Color::white(0.5), {0, 0, 0.5}},         {Color::white(0), {0, 0, 0}},
  };
  for (const auto& c : cases) {
    const Hsb h = hsbFromColor(c.rgb);
    EXPECT_NEAR(h.h, c.hsb.h, 1e-9) << c.rgb.r << "," << c.rgb.g << "," << c.rgb.b;
    EXPECT_NEAR(h.s, c.hsb.s, 1e-9);
    EXPECT_NEAR(h.b, c.hsb.b, 1e-9);
    // Built from the table's value, not from h, so an error in one direction can't be cancelled by
    // its opposite in the other.
    const Color back = colorFromHsb(c.hsb);
    EXPECT_NEAR(back.r, c.rgb.r, 1e-9);
    EXPECT_NEAR(back.g, c.rgb.g, 1e-9);
    EXPECT_NEAR(back.b, c.rgb.b, 1e-9);
    EXPECT_EQ(back.a, 1);
  }
  // Out of range: hue wraps, the rest clamps; NaN reads as 0.
  EXPECT_EQ(colorFromHsb({1, 1, 1}), colorFromHsb({0, 1, 1}));
  // Hue -1/3 wraps to 2/3, which is blue; 2 and 3 both clamp to 1.
  EXPECT_EQ(colorFromHsb({-1.0 / 3, 2, 3}), Color::rgb(0, 0, 1));
  // Read as (1, 0, 0), pure red.
  EXPECT_EQ(hsbFromColor(Color::rgb(2, -1, std::nan(""))), (Hsb{0, 1, 1}));
}

}  // namespace
}  // namespace gp
