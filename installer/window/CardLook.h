#pragma once
// What a step's card shows in each state, as plain values: the colours of
// the card's border and of its badge box, whether the step's symbol shows,
// and which badge is drawn in its place. Kept apart from the views so the
// table can be read and tested on its own.
#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Path.h"

namespace gp::installer {

enum class CardState { idle, running, ok, skipped, failed };

enum class Badge { none, spinner, tick, dash, cross };

struct CardLook {
  DynamicColor cardBorder;
  DynamicColor boxFill;
  DynamicColor boxBorder;
  bool showsSymbol = false;
  Badge badge = Badge::none;
  DynamicColor badgeStroke;  // tick, dash and cross
};

CardLook cardLook(CardState state);

// The stroke of a tick, dash or cross in a box of `size`, y growing upwards;
// empty for the other badges.
Path badgePath(Badge badge, Size size);

// The spinner's open arc: 70 % of a circle inset 8 points in the box.
Path spinnerPath(Size size);
inline constexpr double kSpinnerEnd = 0.7;

}  // namespace gp::installer
