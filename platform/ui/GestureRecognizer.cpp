/*
 * Follows a click from press to release: a press arms the recogniser, a long drag or the release
 * disarms it, and a recognised click runs the action.
 */
#include "platform/ui/GestureRecognizer.h"

#include <cmath>

#include "platform/ui/View.h"

namespace gp {

void GestureRecognizer::setState(State s) {
  state_ = s;
  if (s == State::Recognized && action_) {
    auto keep = shared_from_this();  // the action may remove the recogniser
    action_(*this);
  }
}

void ClickGestureRecognizer::reset() {
  GestureRecognizer::reset();
  pressed_ = false;
}

void ClickGestureRecognizer::handle(const Event& e) {
  if (!isEnabled() || e.buttonNumber != buttonNumber) return;
  lastLocation_ = e.locationInHost;
  if (e.isMouseDown()) {
    reset();
    pressed_ = true;
    downLocation_ = e.locationInHost;
  } else if (e.isDrag()) {
    // Moving by (3, 3) is about 4.24 points and fails the click for good; (3, 2) is about 3.61 and
    // keeps it.
    if (pressed_ && std::hypot(e.locationInHost.x - downLocation_.x, e.locationInHost.y - downLocation_.y) > kSlop) {
      pressed_ = false;
      setState(State::Failed);
    }
  } else if (e.isMouseUp() && pressed_) {
    pressed_ = false;
    View* v = view();
    bool inside = v && v->bounds().contains(v->convertPointFrom(e.locationInHost, nullptr));
    // A higher count passes too, so a quick third click satisfies a double click again.
    if (inside && e.clickCount >= numberOfClicksRequired)
      setState(State::Recognized);
    else
      setState(State::Failed);
  }
}

}  // namespace gp
