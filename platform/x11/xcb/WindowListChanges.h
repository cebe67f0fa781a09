#pragma once
// Which of the events connection's events may change the window list or the
// screens it lies on: the root's children mapped, unmapped, moved,
// restacked or gone (the manager's frames, or the clients themselves without
// a manager), the manager's client lists, its active window or the shown
// desktop changed, the root resized or the monitors changed. A window shown
// full screen is resized and restacked by its manager, which these carry.
// Private to this floor.
#include <xcb/xcb.h>

namespace gp::x11 {

class XcbConnection;

bool changesWindowList(const xcb_generic_event_t& e, XcbConnection& x);

}  // namespace gp::x11
