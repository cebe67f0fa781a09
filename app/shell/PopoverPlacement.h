#pragma once
// Where the popover opens: on the screen under the pointer, at the status
// button's distance from that screen's right edge, directly under the
// screen's menu-bar band; and where its window's top edge is pinned while it
// is open. Pure functions over screen geometry (y up).
#include <optional>
#include <vector>

#include "platform/graphics/Geometry.h"
#include "platform/ui/Screen.h"

namespace gp {

namespace popoverplacement {

// The anchor panel's size, and how far inside a screen's edges its middle stays.
inline constexpr double kAnchorWidth = 24;
inline constexpr double kAnchorHeight = 1;
inline constexpr double kEdgeMargin = 12;
// A window within this distance of its target is left where it is.
inline constexpr double kClampTolerance = 0.5;
// How far inside the work area's side edges the window stays.
inline constexpr double kScreenMargin = 8;

// The first screen whose frame holds the pointer; else the button window's
// screen; else the main screen.
std::optional<Screen> anchorScreen(const std::vector<Screen>& screens, Point pointer,
                                   const std::optional<Screen>& buttonScreen, const std::optional<Screen>& mainScreen);

struct ButtonPlace {
  double midX = 0;               // the button's middle, screen coordinates
  std::optional<Screen> screen;  // its window's screen
};
// The anchor's middle x on `screen`: the button's middle, kept at the same
// distance from the right edge when the button is on another screen; 12
// points inside the right edge without a button window; always at least 12
// points inside either edge.
double anchorX(const Screen& screen, const std::optional<ButtonPlace>& button);

// The anchor panel's frame for a middle x and the top edge under the band.
inline Rect anchorFrame(double x, double top) {
  return Rect::make(x - kAnchorWidth / 2, top - kAnchorHeight, kAnchorWidth, kAnchorHeight);
}

// The window frame moved so its top edge sits under the band and, given the
// work area, its sides at least 8 points inside that area's; none when it is
// already within half a point of that.
std::optional<Rect> clampedFrame(const Rect& window, const Rect& screen, double band,
                                 const std::optional<Rect>& workArea = std::nullopt);

}  // namespace popoverplacement

}  // namespace gp
