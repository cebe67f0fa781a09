#pragma once
// Where the popover opens: on the screen under the pointer, beside the panel
// the status item is on (under a top one, above a bottom one, to the side
// of a left or right one), at the status button's place along that panel;
// and where its window's near side is pinned while it is open. Pure
// functions over screen geometry (y up).
#include <optional>
#include <vector>

#include "platform/graphics/Geometry.h"
#include "platform/ui/PanelEdge.h"
#include "platform/ui/Screen.h"
#include "platform/ui/WindowStyle.h"

namespace gp {

namespace popoverplacement {

// The anchor panel's size, and how far inside a screen's edges its middle stays.
inline constexpr double kAnchorWidth = 24;
inline constexpr double kAnchorHeight = 1;
inline constexpr double kEdgeMargin = 12;
// A window within this distance of its target is left where it is.
inline constexpr double kClampTolerance = 0.5;
// How far inside the work area's edges along the panel the window stays.
inline constexpr double kScreenMargin = 8;

// The first screen whose frame holds the pointer; else the button window's
// screen; else the main screen.
std::optional<Screen> anchorScreen(const std::vector<Screen>& screens, Point pointer,
                                   const std::optional<Screen>& buttonScreen, const std::optional<Screen>& mainScreen);

struct ButtonPlace {
  double midX = 0;               // the button's middle, screen coordinates
  std::optional<Screen> screen;  // its window's screen
  double midY = 0;
  // The button's window frame (screen coordinates), when it has one.
  std::optional<Rect> frame;
};
// The anchor's middle x on `screen`: the button's middle, kept at the same
// distance from the right edge when the button is on another screen; 12
// points inside the right edge without a button window; always at least 12
// points inside either edge.
double anchorX(const Screen& screen, const std::optional<ButtonPlace>& button);
// The same along a side panel: the button's middle y, at the same distance
// from the top edge on another screen; 12 points under the top without a
// button window; always 12 points inside.
double anchorY(const Screen& screen, const std::optional<ButtonPlace>& button);

// Where the popover hangs: from which panel, the line its near side sits on
// (a y for a top or bottom panel, an x for a side one) and the anchor's
// middle along the panel.
struct Hang {
  PanelEdge edge = PanelEdge::Top;
  double line = 0;
  double along = 0;
  bool operator==(const Hang&) const = default;
};

// Beside a panel along `edge` of `screen`: on the work area's edge, or
// further in where the button's window reaches past it on its own screen;
// never inside the screen's safe area. (The popover takes a top panel's
// line from the menu-bar bands instead, which know menu bars that hide.)
Hang hangBeside(const Screen& screen, PanelEdge edge, const std::optional<ButtonPlace>& button);

// The edge of the anchor the popover is shown on: below it for a top panel,
// above it for a bottom one, beside it toward the screen's middle for a side one.
RectEdge popoverSide(PanelEdge edge);

// The anchor panel's frame: just inside the line, centred on `along`.
Rect anchorFrame(const Hang& hang);
// The same for a top panel's middle x and line.
inline Rect anchorFrame(double x, double top) { return anchorFrame(Hang{PanelEdge::Top, top, x}); }

// The window frame moved so its near side sits on the hang's line and,
// given the work area, its extent along the panel at least 8 points inside
// that area's and across it inside the area (the near side kept in sight
// where it is longer); none when it is already within half a point of that.
std::optional<Rect> clampedFrame(const Rect& window, const Hang& hang, const std::optional<Rect>& workArea);
// The same under a top band on `screen`.
std::optional<Rect> clampedFrame(const Rect& window, const Rect& screen, double band,
                                 const std::optional<Rect>& workArea = std::nullopt);

}  // namespace popoverplacement

}  // namespace gp
