#pragma once
// Pointer, button, wheel, crossing and key events from the X server, turned
// into our events and handed to the presenter at screen points, so they take
// the same routing as everywhere else (hit testing, tracking areas,
// monitors, the key window, menus, drags). Private to this floor.
#include <xcb/xcb.h>

#include <memory>
#include <string>

#include "platform/x11/ClickCounter.h"
#include "platform/x11/xcb/SmoothScroll.h"

namespace gp {
class Presenter;
class X11WindowServer;
}

namespace gp::x11 {

class XcbConnection;
class XkbKeyboard;
class ScrollValuators;

class InputRouter {
 public:
  InputRouter(XcbConnection& x, X11WindowServer& server, Presenter& presenter);
  ~InputRouter();

  // True when the event was input and went to the presenter.
  bool handle(const xcb_generic_event_t& e);
  // What the key types with the modifiers in `state`, in the current layout.
  std::string text(uint8_t keycode, uint16_t state);
  // One of our windows was made: its pointer motion comes through XInput 2.
  void watchWindow(uint32_t window);

 private:
  // XInput 2 motion (with the scroll valuators) and device changes.
  bool handleXInput(const xcb_generic_event_t& e);
  XcbConnection& x_;
  X11WindowServer& server_;
  Presenter& presenter_;
  std::unique_ptr<XkbKeyboard> keyboard_;
  ClickCounter clicks_;
  std::unique_ptr<ScrollValuators> valuators_;  // none without XInput 2.1
  SmoothScroll smooth_;
  int16_t lastX_ = 0, lastY_ = 0;  // where the last XInput motion had the pointer
};

}  // namespace gp::x11
