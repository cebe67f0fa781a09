#pragma once
// Colours: a resolved sRGB colour (what layers hold) and a dynamic colour with
// light and dark variants (what views hold until they know their appearance).
#include "platform/graphics/Appearance.h"

namespace gp {

// Resolved colour, sRGB components in 0…1, straight (not premultiplied) alpha.
struct Color {
  double r = 0, g = 0, b = 0, a = 1;

  static constexpr Color rgb(double r, double g, double b, double a = 1) { return {r, g, b, a}; }
  static constexpr Color white(double w, double a = 1) { return {w, w, w, a}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
  constexpr Color withAlpha(double alpha) const { return {r, g, b, alpha}; }
  bool operator==(const Color&) const = default;
};

// A colour that resolves differently in light and dark appearances.
struct DynamicColor {
  Color light;
  Color dark;

  static constexpr DynamicColor fixed(Color c) { return {c, c}; }
  constexpr Color resolve(Appearance appearance) const {
    return appearance == Appearance::Dark ? dark : light;
  }
  constexpr DynamicColor withAlpha(double alpha) const {
    return {light.withAlpha(alpha), dark.withAlpha(alpha)};
  }
  bool operator==(const DynamicColor&) const = default;
};

}  // namespace gp
