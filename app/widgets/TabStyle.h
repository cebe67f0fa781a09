#pragma once
// The colours of a tab of the bottom tab bar (and of the popover footer's
// buttons) from its state. The text colour is decided in the order warning,
// selected, hovered; the background in the order selected, hovered; so a
// selected tab in the warning state has orange text on the accent wash.
#include "app/settings/AppSettings.h"
#include "platform/graphics/Color.h"

namespace gp::TabStyle {

struct State {
  bool isOn = false;
  bool warn = false;
  bool hovering = false;
};

enum class Text { warning, accent, label, secondary };
enum class Background { accentWash, cardFill, clear };

Text textRole(const State& s);
Background backgroundRole(const State& s);

inline constexpr double kWashAlpha = 0.14;

struct Colors {
  DynamicColor text;
  DynamicColor background;
};
// The accent is the "working" status colour, the user's first, read now.
Colors colors(const State& s, const AppSettings& settings);

}  // namespace gp::TabStyle
