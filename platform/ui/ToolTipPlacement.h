#pragma once
// Where a tooltip goes: just below the pointer's hot spot, clear of the
// cursor's picture, turned above the pointer where the screen ends below,
// and slid sideways to stay on the screen. Screen coordinates (y up).
#include "platform/graphics/Geometry.h"

namespace gp {

struct ToolTipPlacement {
  static constexpr double kBelowPointer = 20;  // a cursor's picture is about this tall
  static constexpr double kAbovePointer = 4;
};

Rect toolTipFrame(Point pointer, Size size, const Rect& visibleFrame);

}  // namespace gp
