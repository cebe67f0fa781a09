#include "platform/x11/xcb/InputRouter.h"

#include "platform/ui/Presenter.h"
#include "platform/ui/ScrollView.h"
#include "platform/x11/X11Keys.h"
#include "platform/x11/X11WindowServer.h"
#include "platform/x11/xcb/ScrollValuators.h"
#include "platform/x11/xcb/XcbConnection.h"
#include "platform/x11/xcb/XkbKeyboard.h"

namespace gp::x11 {

namespace {
enum class Wheel { None, Up, Down, Left, Right };

Wheel wheelOf(uint8_t button) {
  switch (button) {
    case 4: return Wheel::Up;
    case 5: return Wheel::Down;
    case 6: return Wheel::Left;
    case 7: return Wheel::Right;
    default: return Wheel::None;
  }
}

std::optional<MouseButton> buttonOf(uint8_t button) {
  switch (button) {
    case 1: return MouseButton::Left;
    case 2: return MouseButton::Other;
    case 3: return MouseButton::Right;
    default: return std::nullopt;
  }
}

// While the presenter handles display input, moving the pointer only notes it.
class Delivering {
 public:
  explicit Delivering(X11WindowServer& s) : s_(s) { s_.setDeliveringInput(true); }
  ~Delivering() { s_.setDeliveringInput(false); }

 private:
  X11WindowServer& s_;
};
}  // namespace

InputRouter::InputRouter(XcbConnection& x, X11WindowServer& server, Presenter& presenter)
    : x_(x),
      server_(server),
      presenter_(presenter),
      keyboard_(XkbKeyboard::create(x.c())),
      valuators_(ScrollValuators::create(x)),
      // A notch of smooth scrolling goes as far as one of the wheel's.
      smooth_(ScrollView::kLineScroll) {
  if (!valuators_) return;
  for (auto& [device, axes] : valuators_->masterAxes()) smooth_.setAxes(device, std::move(axes));
}

InputRouter::~InputRouter() = default;

void InputRouter::watchWindow(uint32_t window) {
  if (valuators_) valuators_->watch(window);
}

bool InputRouter::handleXInput(const xcb_generic_event_t& e) {
  const auto& ge = reinterpret_cast<const xcb_ge_generic_event_t&>(e);
  if (!valuators_ || ge.extension != valuators_->opcode()) return false;
  if (ge.event_type == XCB_INPUT_DEVICE_CHANGED) {
    const auto& c = reinterpret_cast<const xcb_input_device_changed_event_t&>(e);
    // Another physical device now drives the pointer, or this one changed.
    smooth_.setAxes(c.deviceid, scrollAxesIn(xcb_input_device_changed_classes_iterator(&c)));
    return true;
  }
  if (ge.event_type != XCB_INPUT_MOTION) return false;
  const auto& m = reinterpret_cast<const xcb_input_motion_event_t&>(e);
  if (!server_.isOurs(m.event)) return false;
  x_.noteTime(m.time);
  // Root coordinates come as 16.16 fixed point; core events give the whole pixel.
  const auto rx = static_cast<int16_t>(m.root_x >> 16), ry = static_cast<int16_t>(m.root_y >> 16);
  ScreenPoint sp = server_.geometry().pixelsToScreen(rx, ry);
  Point p{sp.x, sp.y};
  Delivering delivering(server_);
  std::optional<ScrollDelta> scrolled = smooth_.motion(valuatorsOf(m));
  // A scroll leaves the pointer where it was: that is no move.
  if (!scrolled || rx != lastX_ || ry != lastY_) presenter_.moveMouse(p, modifiersFromX(m.mods.effective));
  lastX_ = rx;
  lastY_ = ry;
  if (scrolled) presenter_.scroll(p, scrolled->dx, scrolled->dy, true);
  return true;
}

bool InputRouter::handle(const xcb_generic_event_t& e) {
  if (keyboard_ && keyboard_->handle(e)) return true;
  if ((e.response_type & 0x7F) == XCB_GE_GENERIC) return handleXInput(e);
  const X11Geometry& g = server_.geometry();
  auto at = [&g](int16_t rx, int16_t ry) {
    ScreenPoint p = g.pixelsToScreen(rx, ry);
    return Point{p.x, p.y};
  };
  switch (e.response_type & 0x7F) {
    case XCB_BUTTON_PRESS:
    case XCB_BUTTON_RELEASE: {
      const auto& b = reinterpret_cast<const xcb_button_press_event_t&>(e);
      if (!server_.isOurs(b.event)) return false;
      x_.noteTime(b.time);
      bool press = (e.response_type & 0x7F) == XCB_BUTTON_PRESS;
      if (press) server_.notePointerTakenElsewhere(false);
      Modifiers mods = modifiersFromX(b.state);
      Point p = at(b.root_x, b.root_y);
      Delivering delivering(server_);
      if (Wheel w = wheelOf(b.detail); w != Wheel::None) {
        // One notch a press; a positive delta moves the content down or right.
        // Presses the server made from scroll valuators already scrolled.
        if (press && !smooth_.isEmulated(b.time))
          presenter_.scroll(p, w == Wheel::Left ? 1 : w == Wheel::Right ? -1 : 0,
                            w == Wheel::Up ? 1 : w == Wheel::Down ? -1 : 0, false);
        return true;
      }
      std::optional<MouseButton> button = buttonOf(b.detail);
      if (!button) return true;
      if (press)
        presenter_.mouseDown(p, *button, clicks_.press(b.detail, b.time, b.root_x, b.root_y), mods);
      else
        presenter_.mouseUp(p, *button, clicks_.current(), mods);
      return true;
    }
    case XCB_MOTION_NOTIFY: {
      const auto& m = reinterpret_cast<const xcb_motion_notify_event_t&>(e);
      if (!server_.isOurs(m.event)) return false;
      x_.noteTime(m.time);
      server_.notePointerTakenElsewhere(false);
      Delivering delivering(server_);
      presenter_.moveMouse(at(m.root_x, m.root_y), modifiersFromX(m.state));
      return true;
    }
    case XCB_ENTER_NOTIFY:
    case XCB_LEAVE_NOTIFY: {
      const auto& c = reinterpret_cast<const xcb_enter_notify_event_t&>(e);
      if (!server_.isOurs(c.event)) return false;
      x_.noteTime(c.time);
      // Another client took the pointer from over our window (the manager's
      // drag: its move or resize, Alt and a button, or our grip's) until it
      // lets go; what it changes meanwhile is the user's doing.
      const bool leaving = (e.response_type & 0x7F) == XCB_LEAVE_NOTIFY;
      if (leaving && c.mode == XCB_NOTIFY_MODE_GRAB) server_.notePointerTakenElsewhere(true);
      if (!leaving && c.mode != XCB_NOTIFY_MODE_GRAB) server_.notePointerTakenElsewhere(false);
      // Crossings that a grab or a child window causes say nothing new.
      if (c.mode != XCB_NOTIFY_MODE_NORMAL || c.detail == XCB_NOTIFY_DETAIL_INFERIOR) return true;
      // Valuators counted while the pointer was elsewhere scroll nothing here.
      if ((e.response_type & 0x7F) == XCB_ENTER_NOTIFY) smooth_.reset();
      Delivering delivering(server_);
      presenter_.moveMouse(at(c.root_x, c.root_y), modifiersFromX(c.state));
      // Where the pointer now is may still lie in the window's frame (another
      // window above it took the pointer): the display's word decides.
      if ((e.response_type & 0x7F) == XCB_LEAVE_NOTIFY) presenter_.pointerLeft(c.event);
      return true;
    }
    case XCB_KEY_PRESS:
    case XCB_KEY_RELEASE: {
      const auto& k = reinterpret_cast<const xcb_key_press_event_t&>(e);
      if (!server_.isOurs(k.event)) return false;
      x_.noteTime(k.time);
      std::string text = this->text(k.detail, k.state);
      uint16_t code = keyCodeFromX(k.detail);
      Modifiers mods = modifiersFromX(k.state);
      Delivering delivering(server_);
      if ((e.response_type & 0x7F) == XCB_KEY_PRESS)
        presenter_.keyDown(code, std::move(text), mods);
      else
        presenter_.keyUp(code, std::move(text), mods);
      return true;
    }
    default: return false;
  }
}

std::string InputRouter::text(uint8_t keycode, uint16_t state) {
  return keyboard_ ? keyboard_->text(keycode, state) : std::string();
}

}  // namespace gp::x11
