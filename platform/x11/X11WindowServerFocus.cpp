// The front application and our activation, for X11WindowServer: the
// manager's active window (or, without a manager, the input focus) and its
// owner's process; activating asks the manager to focus our key window, or
// focuses it directly where no manager runs.
#include <xcb/xcb_icccm.h>

#include "platform/x11/xcb/WindowServerState.h"

namespace gp {

namespace {
// The manager's active window, else the window with the input focus.
xcb_window_t activeWindow(x11::XcbConnection& x) {
  xcb_window_t active = XCB_NONE;
  if (xcb_ewmh_get_active_window_reply(x.ewmh(), xcb_ewmh_get_active_window(x.ewmh(), 0), &active, nullptr) &&
      active != XCB_NONE)
    return active;
  x11::Reply<xcb_get_input_focus_reply_t> focus(
      xcb_get_input_focus_reply(x.c(), xcb_get_input_focus(x.c()), nullptr));
  if (!focus || focus->focus == x.root() || focus->focus == XCB_INPUT_FOCUS_POINTER_ROOT) return XCB_NONE;
  return focus->focus;
}
}  // namespace

std::optional<pid_t> X11WindowServer::frontmostPid() const {
  x11::XcbConnection& x = impl_->x;
  xcb_window_t active = activeWindow(x);
  x.scheduleDrain();
  if (active == XCB_NONE) return std::nullopt;
  if (isOurs(active)) return ownPid();
  uint32_t pid = 0;
  if (!xcb_ewmh_get_wm_pid_reply(x.ewmh(), xcb_ewmh_get_wm_pid(x.ewmh(), active), &pid, nullptr) || pid == 0)
    return std::nullopt;
  return static_cast<pid_t>(pid);
}

void X11WindowServer::activateOwnApplication() {
  uint32_t target = focusTarget_ ? focusTarget_() : 0;
  Impl::Win* w = impl_->find(target);
  if (!w || !w->mapRequested || !w->hints.acceptsFocus) {
    w = nullptr;
    for (uint32_t number : impl_->order) {
      Impl::Win* candidate = impl_->find(number);
      if (candidate->mapRequested && candidate->hints.acceptsFocus) {
        w = candidate;
        break;
      }
    }
  }
  focus(w ? w->id : 0);
}

void X11WindowServer::keyWindowDidChange(uint32_t number) {
  Impl::Win* w = impl_->find(number);
  if (w && w->mapRequested && w->hints.acceptsFocus) focus(number);
}

void X11WindowServer::focus(uint32_t number) {
  x11::XcbConnection& x = impl_->x;
  xcb_window_t active = activeWindow(x);
  x.scheduleDrain();
  if (active != XCB_NONE && !isOurs(active)) impl_->previousActive = active;
  Impl::Win* w = impl_->find(number);
  if (!w || active == w->id) return;
  if (!w->hints.overrideRedirect && x.hasWindowManager() && !w->viewable) {
    // The manager ignores requests for a window it does not manage yet:
    // ask again once it mapped it, and let it map focused meanwhile.
    impl_->focusWhenMapped = number;
    if (w->mapRequested) impl_->writeFocusOnMap(*w, true);
    x.flush();
    return;
  }
  if (!w->hints.overrideRedirect && x.hasWindowManager()) {
    xcb_ewmh_request_change_active_window(x.ewmh(), 0, w->id, XCB_EWMH_CLIENT_SOURCE_TYPE_NORMAL, x.lastTime(),
                                          active);
    if (focusSink_) focusSink_(w->id);
  } else {
    xcb_set_input_focus(x.c(), XCB_INPUT_FOCUS_PARENT, w->id, x.lastTime());
  }
  x.flush();
}

void X11WindowServer::deactivateOwnApplication() {
  x11::XcbConnection& x = impl_->x;
  xcb_window_t previous = impl_->previousActive;
  impl_->previousActive = XCB_NONE;
  if (previous != XCB_NONE && x.hasWindowManager()) {
    xcb_ewmh_request_change_active_window(x.ewmh(), 0, previous, XCB_EWMH_CLIENT_SOURCE_TYPE_OTHER, x.lastTime(),
                                          XCB_NONE);
  } else {
    xcb_set_input_focus(x.c(), XCB_INPUT_FOCUS_POINTER_ROOT, XCB_INPUT_FOCUS_POINTER_ROOT, x.lastTime());
  }
  x.flush();
}

void X11WindowServer::raiseForeignWindow(uint32_t number) {
  if (isOurs(number)) return;
  x11::XcbConnection& x = impl_->x;
  xcb_ewmh_request_change_active_window(x.ewmh(), 0, number, XCB_EWMH_CLIENT_SOURCE_TYPE_OTHER, x.lastTime(),
                                        XCB_NONE);
  x.flush();
}

}  // namespace gp
