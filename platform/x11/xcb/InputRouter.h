#pragma once
// Pointer, button, wheel, crossing and key events from the X server, turned
// into our events and handed to the presenter at screen points, so they take
// the same routing as everywhere else (hit testing, tracking areas,
// monitors, the key window, menus, drags). Private to this floor.
#include <xcb/xcb.h>

#include <memory>
#include <string>

#include "platform/x11/ClickCounter.h"

namespace gp {
class Presenter;
class X11WindowServer;
}

namespace gp::x11 {

class XcbConnection;
class XkbKeyboard;

class InputRouter {
 public:
  InputRouter(XcbConnection& x, X11WindowServer& server, Presenter& presenter);
  ~InputRouter();

  // True when the event was input and went to the presenter.
  bool handle(const xcb_generic_event_t& e);
  // What the key types with the modifiers in `state`, in the current layout.
  std::string text(uint8_t keycode, uint16_t state);

 private:
  XcbConnection& x_;
  X11WindowServer& server_;
  Presenter& presenter_;
  std::unique_ptr<XkbKeyboard> keyboard_;
  ClickCounter clicks_;
};

}  // namespace gp::x11
