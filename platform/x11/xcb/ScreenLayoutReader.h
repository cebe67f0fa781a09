#pragma once
// Reads the display's screens: RandR's monitors and the current desktop's
// work area, laid out by layoutScreens. Private to this floor; safe on any
// connection and thread xcb allows.
#include "platform/x11/X11ScreenLayout.h"
#include "platform/x11/xcb/XcbConnection.h"

namespace gp::x11 {

X11ScreenLayout readScreenLayout(XcbConnection& x, double scale);

}  // namespace gp::x11
