#pragma once
// The fixed colours of the Stats tab: the active-time and cost values, the
// quota bar's violet, the six colours of the ranked rows, and the fill of
// the tip bubbles.
#include <array>

#include "app/settings/AppSettings.h"
#include "platform/graphics/Color.h"

namespace gp::statscolors {

inline constexpr Color kTime = Color::rgb(0.2, 0.72, 0.75);
inline constexpr Color kCost = Color::rgb(0.95, 0.42, 0.62);
inline constexpr Color kViolet = Color::rgb(0.68, 0.51, 0.98);
inline constexpr Color kAmber = Color::rgb(0.98, 0.65, 0.25);
// The bubbles' fill: white in light, near-black in dark.
inline constexpr DynamicColor kBubbleFill{Color::white(1), Color::rgb(0.118, 0.118, 0.118)};

// Ranked row i takes entry i mod 6: the "working" and "done" accents (the
// user's colours first), amber, violet, the time colour and the cost colour.
std::array<DynamicColor, 6> rankPalette(const AppSettings& settings);

}  // namespace gp::statscolors
