#pragma once
// The screens of an X display as our windows see them, from the monitors
// RandR reports and the work area the window manager publishes: the primary
// monitor first, frames in points and screen coordinates, the visible frame
// without the panels, and the top panel's height as the menu-bar band.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/system/Screens.h"
#include "platform/x11/X11Geometry.h"

namespace gp {

struct X11Monitor {
  std::string name;  // the output's name ("DP-1"); empty when unknown
  uint32_t id = 0;   // stable while the monitor is connected
  PixelRect frame;   // root pixels
  bool primary = false;
};

struct X11ScreenLayout {
  X11Geometry geometry;
  std::vector<ScreenInfo> screens;
};

// No monitors: the whole root, `rootWidth` × `rootHeight` pixels, is one.
X11ScreenLayout layoutScreens(std::vector<X11Monitor> monitors, std::optional<PixelRect> workArea,
                              uint32_t rootWidth, uint32_t rootHeight, double scale);

}  // namespace gp
