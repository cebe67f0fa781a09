/*
 * Pure arithmetic on colour components, with no shared state. The two searches step a colour along
 * and measure each candidate through its luminance, stopping at the first that passes; shift and
 * blend are single formulas that measure nothing. The DynamicColor overloads run the plain version
 * once per variant, so light and dark may take different numbers of steps.
 */
#include "app/settings/ColorFunctions.h"

#include <algorithm>
#include <cmath>

namespace gp {

namespace {

constexpr double kWhiteTextLuminance = 0.183;
constexpr double kMinContrast = 4.5;
constexpr double kStep = 0.03;
constexpr int kMaxSteps = 40;

double linear(double v) {
  return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

// Every colour these functions build is opaque.
Color opaque(double r, double g, double b) { return Color{r, g, b, 1}; }

// The order of the arguments doesn't matter, and the 0.05 keeps the divisor above zero for black.
double contrastRatio(double a, double b) {
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

}  // namespace

double wcagLuminance(const Color& c) {
  return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

Color deepenedForWhiteText(const Color& c) {
  Color result = c;
  // White stops at step 18: grey 0.49 is still too bright, 0.46 is not. A colour that already
  // passes returns untouched, alpha included.
  for (int steps = 0; wcagLuminance(result) > kWhiteTextLuminance && steps < kMaxSteps;) {
    ++steps;
    // The factor is recomputed from the step count rather than accumulated,
    // so 18 steps give exactly 0.46.
    double k = std::max(0.0, 1.0 - kStep * steps);
    result = opaque(c.r * k, c.g * k, c.b * k);
  }
  return result;
}

Color contrastedForTintedBed(const Color& c, const Color& bed) {
  const double lb = wcagLuminance(bed);
  // Picks the end that can reach 4.5: above 0.183 black gives at least 0.233 / 0.05 = 4.66,
  // otherwise white gives at least 1.05 / 0.233, about 4.51.
  const bool lightBed = lb > kWhiteTextLuminance;
  Color result = c;
  for (int steps = 0;
       contrastRatio(lb, wcagLuminance(result)) < kMinContrast && steps < kMaxSteps;) {
    ++steps;
    const double t = kStep * steps;
    // Past 34 steps t exceeds 1 and the formulas overshoot the gamut, so every
    // component is clamped.
    if (lightBed) {
      result = opaque(clamp01(c.r * (1 - t)), clamp01(c.g * (1 - t)), clamp01(c.b * (1 - t)));
    } else {
      result = opaque(clamp01(c.r + (1 - c.r) * t), clamp01(c.g + (1 - c.g) * t),
                      clamp01(c.b + (1 - c.b) * t));
    }
  }
  return result;
}

Color themeShifted(const Color& c, const Color& like, const Color& to) {
  // With c 0.9, like 0.5 and to 0.7 the sum 1.1 is cut to 1.
  return opaque(clamp01(c.r + (to.r - like.r)), clamp01(c.g + (to.g - like.g)),
                clamp01(c.b + (to.b - like.b)));
}

Color themeBlended(const Color& c, double fraction, const Color& base) {
  const double f = fraction;
  return opaque(c.r * f + base.r * (1 - f), c.g * f + base.g * (1 - f), c.b * f + base.b * (1 - f));
}

DynamicColor deepenedForWhiteText(const DynamicColor& c) {
  return {deepenedForWhiteText(c.light), deepenedForWhiteText(c.dark)};
}

DynamicColor contrastedForTintedBed(const DynamicColor& c, const DynamicColor& bed) {
  return {contrastedForTintedBed(c.light, bed.light), contrastedForTintedBed(c.dark, bed.dark)};
}

DynamicColor themeShifted(const DynamicColor& c, const DynamicColor& like, const DynamicColor& to) {
  return {themeShifted(c.light, like.light, to.light), themeShifted(c.dark, like.dark, to.dark)};
}

DynamicColor themeBlended(const DynamicColor& c, double fraction, const DynamicColor& base) {
  return {themeBlended(c.light, fraction, base.light), themeBlended(c.dark, fraction, base.dark)};
}

}  // namespace gp
