#pragma once
// Where a titled window may stand: its title bar inside a screen's work area
// (the part no panel reserves), so the user can always reach it to move the
// window. Pure functions over screen geometry (y up).
#include <optional>
#include <vector>

#include "platform/graphics/Geometry.h"

namespace gp::titlebarplacement {

// The frame moved into the work area: the top edge no higher than the
// area's, the sides inside it when the window fits (else its left edge at
// the area's), and the height cut to the area's when taller, but never
// below `minHeight`. The same frame when it already stands so.
Rect keptInside(const Rect& frame, const Rect& workArea, double minHeight);

// Whether the frame's title bar (`titleBar` points under its top edge) lies
// within one of the work areas: its whole height, and at least a quarter of
// its width (no less than 40 points, no more than the frame's width).
bool titleBarInside(const Rect& frame, const std::vector<Rect>& workAreas, double titleBar);

}  // namespace gp::titlebarplacement
