#pragma once
// Where a menu goes on screen: inside the work area, a few points in from
// any edge it would otherwise cross, and beside the panel a status item's
// menu opens from. Pure geometry, y up.
#include "platform/graphics/Geometry.h"
#include "platform/ui/PanelEdge.h"

namespace gp::menuplacement {

// How far in from a work area's edge a menu moved off that edge stays.
inline constexpr double kScreenMargin = 8;

// `frame` moved inside `area`: an edge it crosses is kept 8 points in; one
// it only meets (a menu hanging from a panel) stays where it is. Where the
// area is too small, its left and bottom edges win.
Rect keptInside(Rect frame, const Rect& area);

// The top-left corner of a menu of `size` opened from `button` (its window,
// inside a panel along `edge`): under a top panel and over a bottom one,
// starting at the button's left edge; beside a side panel, starting at the
// button's top. Never over the panel: on the work area's edge or further in.
Point besidePanel(const Rect& button, Size size, PanelEdge edge, const Rect& area);

}  // namespace gp::menuplacement
