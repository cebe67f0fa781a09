#pragma once
// The small colour builders the theme definitions are written with.
#include "platform/graphics/Color.h"

namespace gp {

// An opaque sRGB colour.
constexpr Color themeRGB(double r, double g, double b) { return Color::rgb(r, g, b); }

// The dark variant under a dark appearance, the light one otherwise.
constexpr DynamicColor themePick(Color dark, Color light) { return DynamicColor{light, dark}; }

// As themePick, each variant with its own alpha.
constexpr DynamicColor themeDyn(Color dark, double dAlpha, Color light, double lAlpha) {
  return DynamicColor{light.withAlpha(lAlpha), dark.withAlpha(dAlpha)};
}

constexpr Color themeWhite() { return Color::white(1); }
constexpr Color themeBlack() { return Color::white(0); }

}  // namespace gp
