// Colour arithmetic: luminance, the two readability searches, shift, blend.
#include <gtest/gtest.h>

#include <cmath>

#include "app/settings/ColorFunctions.h"
#include "app/settings/ThemeClay.h"
#include "app/settings/ThemeDefault.h"

namespace gp {
namespace {

// Checks the colour arithmetic behind readable text and fills: relative luminance, two searches
// that step a colour until its contrast is sufficient, and the shift and blend that derive theme
// colours. The searches build on the luminance, so its worked values come first, and a wrong
// weight there would upset the later tests too. Expected numbers are worked out by hand or through
// the small helpers here, within the tolerance below unless a test gives its own.
constexpr double kEps = 1e-9;

// Alpha is expected to be 1 unless given, so a call with three components also asserts that the
// result came out opaque.
void expectRgb(const Color& c, double r, double g, double b, double a = 1, double eps = kEps) {
  EXPECT_NEAR(c.r, r, eps);
  EXPECT_NEAR(c.g, g, eps);
  EXPECT_NEAR(c.b, b, eps);
  EXPECT_NEAR(c.a, a, eps);
}

// Contrast between two luminances, in either order: the lighter plus 0.05 over the darker plus
// 0.05. White on black gives 1.05 / 0.05 = 21, and equal values give 1.
double ratio(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

// The grey whose luminance is `l`.
Color greyOfLuminance(double l) {
  // Inverts the power branch of the sRGB curve, so it does not hold for the very dark values on
  // the linear branch. For 0.1829 it gives a grey of about 0.465.
  const double v = 1.055 * std::pow(l, 1 / 2.4) - 0.055;
  return Color::white(v);
}

// The channel weights add up to 1, so a grey's luminance is just its linearised value. 0.03928 is
// the last value on the linear branch, and 0.5 takes the power branch.
TEST(ColorFunctions, LuminanceWorkedValues) {
  struct Case {
    Color c;
    double expected;
  };
  const std::vector<Case> cases{
      {Color::white(1), 1},
      {Color::white(0), 0},
      {Color::white(0.03928), 0.03928 / 12.92},
      {Color::rgb(1, 0, 0), 0.2126},
      {Color::rgb(0, 1, 0), 0.7152},
      {Color::rgb(0, 0, 1), 0.0722},
      {Color::white(0.5), std::pow(0.555 / 1.055, 2.4)},
      {Color::white(1, 0.2), 1},  // alpha plays no part
  };
  for (const auto& c : cases) EXPECT_NEAR(wcagLuminance(c.c), c.expected, kEps);
}

TEST(ColorFunctions, DeepenedForWhiteTextStepsTowardBlack) {
  // After 17 steps the grey is 0.49 with a luminance near 0.205, still above the limit of 0.183;
  // step 18 gives 0.46 and about 0.179. At the limit white text has a contrast of 1.05 / 0.233,
  // just over 4.5.
  const Color white = deepenedForWhiteText(Color::white(1, 0.4));
  expectRgb(white, 0.46, 0.46, 0.46);  // 18 steps of 3 %
  EXPECT_LE(wcagLuminance(white), 0.183);
  EXPECT_NEAR(wcagLuminance(white), 0.179, 1e-3);

  // Already dark enough: unchanged, alpha kept.
  const Color dark = Color::rgb(0.2, 0.1, 0.3, 0.5);
  EXPECT_EQ(deepenedForWhiteText(dark), dark);

  // The default theme's fills must already meet the limit in both variants; a lighter fill put
  // into the theme would be altered by the search and fail here.
  const ThemeStatusPalette& st = ThemeDefault::theme().status;
  for (const DynamicColor* fill :
       {&st.needsFill, &st.workingFill, &st.checkingFill, &st.pausedFill, &st.doneFill,
        &st.idleFill}) {
    EXPECT_EQ(deepenedForWhiteText(*fill), *fill);
  }
}

TEST(ColorFunctions, ContrastedForTintedBedWorkedExample) {
  // Pure red on the clay theme's light "needs" bed.
  const ThemeSpec& clay = ThemeClay::theme();
  // The bed is 34 % of the status colour over the card, as an opaque colour. Its luminance of
  // about 0.65 makes it a light bed, which sends the search toward black.
  const Color bed = themeBlended(clay.status.needs.light, 0.34, clay.palette.cardFill.light);
  EXPECT_NEAR(wcagLuminance(bed), 0.65, 0.01);
  // Eight steps leave red at 0.76 with a contrast of about 4.26; the ninth, at 0.73, is the first
  // to pass 4.5.
  const Color red = contrastedForTintedBed(Color::rgb(1, 0, 0), bed);
  expectRgb(red, 0.73, 0, 0);  // 9 steps toward black
  EXPECT_NEAR(ratio(wcagLuminance(red), wcagLuminance(bed)), 4.52, 0.01);
}

// A colour that already passes is returned as it came, with its alpha of 0.7, whereas a colour
// that had to be moved comes back opaque.
TEST(ColorFunctions, ContrastedForTintedBedStopsAtOnceWhenAlreadyReadable) {
  const Color navy = Color::rgb(0, 0, 0.3, 0.7);
  EXPECT_EQ(contrastedForTintedBed(navy, Color::white(1)), navy);
}

TEST(ColorFunctions, ContrastedForTintedBedMovesTowardWhiteOnADarkBed) {
  // This bed's luminance is about 0.01, so even black would reach only 0.06 / 0.05 = 1.2 against
  // it; white is the one direction that can succeed.
  const Color bed = Color::white(0.1);
  const Color out = contrastedForTintedBed(Color::rgb(0.2, 0.2, 0.6), bed);
  EXPECT_GE(ratio(wcagLuminance(out), wcagLuminance(bed)), 4.5);
  EXPECT_GT(out.r, 0.2);
  EXPECT_EQ(out.a, 1);
}

TEST(ColorFunctions, ContrastSearchPastFullStrengthStaysInGamut) {
  // A dark grey on a bed just under the light/dark split needs 34 steps,
  // where the step passes 1 and the formula would overshoot white.
  const Color bed = greyOfLuminance(0.1829);
  // Step 33 gives a grey of 0.991 and a contrast of about 4.42, so one more is needed. At 34 ×
  // 0.03 = 1.02 the mix would be 1.018, which has to be cut back to 1.
  const Color out = contrastedForTintedBed(Color::white(0.1), bed);
  expectRgb(out, 1, 1, 1);
  EXPECT_GE(ratio(wcagLuminance(out), wcagLuminance(bed)), 4.5);
}

// The result is the base plus the third argument minus the second, per channel, so swapping those
// two reverses the shift. In the last line red is 0.5 + 1 - 0, cut to 1, and green is 0.5 + 0 - 1,
// raised to 0.
TEST(ColorFunctions, ShiftAddsTheDifferenceAndClamps) {
  const Color base = Color::rgb(0.5, 0.5, 0.5, 0.3);
  expectRgb(themeShifted(base, Color::rgb(0.1, 0.2, 0.3), Color::rgb(0.1, 0.2, 0.3)), 0.5, 0.5, 0.5);
  expectRgb(themeShifted(base, Color::rgb(0.2, 0.2, 0.2), Color::rgb(0.3, 0.1, 0.2)), 0.6, 0.4, 0.5);
  expectRgb(themeShifted(base, Color::rgb(0, 1, 0), Color::rgb(1, 0, 0)), 1, 0, 0.5);
}

// The fraction is the share of the first colour, and the alpha of neither input weighs in. At
// 0.25, red over white keeps 0.75 of the base's green and blue. Callers must keep the fraction
// within 0 to 1, since 2 gives a component of 2.
TEST(ColorFunctions, BlendMixesOpaqueComponents) {
  const Color c = Color::rgb(1, 0, 0, 0.5);
  const Color base = Color::white(1, 0.06);
  expectRgb(themeBlended(c, 0, base), 1, 1, 1);  // the base made opaque
  expectRgb(themeBlended(c, 1, base), 1, 0, 0);  // the colour made opaque
  expectRgb(themeBlended(c, 0.25, base), 1, 0.75, 0.75);
  expectRgb(themeBlended(c, 2, Color::white(0)), 2, 0, 0);  // the fraction is not clamped
}

// Light is computed from light and dark from dark, without crossing. The deepening likewise
// decides per variant: the white one is stepped down to 0.46 while the black one is left as it is.
TEST(ColorFunctions, DynamicColoursPairVariantsByAppearance) {
  const DynamicColor c{Color::rgb(1, 0, 0), Color::rgb(0, 0, 1)};
  const DynamicColor base{Color::white(1), Color::white(0)};
  const DynamicColor mixed = themeBlended(c, 0.5, base);
  expectRgb(mixed.resolve(Appearance::Light), 1, 0.5, 0.5);
  expectRgb(mixed.resolve(Appearance::Dark), 0, 0, 0.5);
  const DynamicColor deep = deepenedForWhiteText(DynamicColor{Color::white(1), Color::white(0)});
  expectRgb(deep.light, 0.46, 0.46, 0.46);
  expectRgb(deep.dark, 0, 0, 0);
}

}  // namespace
}  // namespace gp
