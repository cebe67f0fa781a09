/*
 * Pairs of compile-time constants: the first colour is for light windows and the second for dark
 * ones, which is why the label entries go from black to white. As inline constexpr variables they
 * can be included in many source files and need no setup at start.
 */
#pragma once
// The platform's named colours, each with its light and dark variant: text
// levels, separators, control and window fills, the accent and the system
// hues. Views resolve them for their effective appearance.
#include "platform/graphics/Color.h"

namespace gp::colors {

// The label levels keep one base colour and differ by opacity, 0.85, then 0.5, then 0.26 in light,
// so the background tints the fainter ones more.
inline constexpr DynamicColor kLabel{Color::white(0, 0.85), Color::white(1, 0.85)};
inline constexpr DynamicColor kSecondaryLabel{Color::white(0, 0.5), Color::white(1, 0.55)};
inline constexpr DynamicColor kTertiaryLabel{Color::white(0, 0.26), Color::white(1, 0.25)};
inline constexpr DynamicColor kDisabledControlText{Color::white(0, 0.25), Color::white(1, 0.25)};
inline constexpr DynamicColor kPlaceholderText{Color::white(0, 0.25), Color::white(1, 0.25)};
inline constexpr DynamicColor kSeparator{Color::white(0, 0.1), Color::white(1, 0.1)};
// Holds the same numbers as kBlue but is separate from it: change both if they are to go on
// matching.
inline constexpr DynamicColor kControlAccent{Color::rgb(0, 0.478, 1), Color::rgb(0.039, 0.518, 1)};
inline constexpr DynamicColor kControl{Color::white(1), Color::white(1, 0.25)};
inline constexpr DynamicColor kControlBorder{Color::white(0, 0.18), Color::white(1, 0.12)};
// Pressing darkens in light windows, with black at 0.12, and brightens in dark ones, where white
// goes from 0.25 in kControl to 0.35.
inline constexpr DynamicColor kControlPressed{Color::white(0, 0.12), Color::white(1, 0.35)};
inline constexpr DynamicColor kControlTrack{Color::white(0, 0.12), Color::white(1, 0.18)};
inline constexpr DynamicColor kTextBackground{Color::white(1), Color::rgb(0.118, 0.118, 0.118)};
inline constexpr DynamicColor kWindowBackground{Color::rgb(0.925, 0.925, 0.925), Color::rgb(0.196, 0.196, 0.196)};
inline constexpr DynamicColor kKnob{Color::white(1), Color::white(0.8)};
inline constexpr DynamicColor kSelectedControl{Color::white(1), Color::white(1, 0.3)};

inline constexpr DynamicColor kRed{Color::rgb(1, 0.231, 0.188), Color::rgb(1, 0.271, 0.227)};
inline constexpr DynamicColor kOrange{Color::rgb(1, 0.584, 0), Color::rgb(1, 0.624, 0.039)};
inline constexpr DynamicColor kYellow{Color::rgb(1, 0.8, 0), Color::rgb(1, 0.839, 0.039)};
inline constexpr DynamicColor kGreen{Color::rgb(0.157, 0.804, 0.255), Color::rgb(0.196, 0.843, 0.294)};
inline constexpr DynamicColor kBlue{Color::rgb(0, 0.478, 1), Color::rgb(0.039, 0.518, 1)};
inline constexpr DynamicColor kPurple{Color::rgb(0.686, 0.322, 0.871), Color::rgb(0.749, 0.353, 0.949)};

}  // namespace gp::colors
