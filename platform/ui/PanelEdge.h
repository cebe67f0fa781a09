#pragma once
// The screen edge a desktop panel (a bar, a dock, a tray's strip) lies
// along, judged from a point on it: the edge of the monitor's work area the
// point lies outside of, else the monitor edge it is nearest to. What opens
// from the panel opens on the work area's side of it. Pure geometry, y up.
#include "platform/graphics/Geometry.h"
#include "platform/system/TrayClick.h"

namespace gp {

// Outside the work area past more than one edge (a corner where two panels
// meet): the edge it is farthest past, top and bottom before the sides on a
// tie. Inside it: the nearest edge of `monitor`, in the order top, bottom,
// left, right on a tie. A point off the monitor is taken as on it.
PanelEdge panelEdgeAt(Point p, const Rect& monitor, const Rect& workArea);

// The edge a rectangle lies along: that of its middle.
inline PanelEdge panelEdgeOf(const Rect& r, const Rect& monitor, const Rect& workArea) {
  return panelEdgeAt({r.midX(), r.midY()}, monitor, workArea);
}

// Whether the panel runs across the screen (top or bottom).
inline bool isHorizontal(PanelEdge e) { return e == PanelEdge::Top || e == PanelEdge::Bottom; }

const char* panelEdgeName(PanelEdge e);

}  // namespace gp
