/*
 * Answers questions about the desktop with blocking requests, and sends raise and desktop requests
 * without waiting for a reply. The screen geometry is read once under a mutex and kept until it is
 * invalidated. A request that changes the stacking or the desktop is flushed first and then drops
 * the shared window reading, so the next reading comes after it.
 */
#include "platform/x11/xcb/SystemDisplay.h"

#include "platform/x11/xcb/ScreenLayoutReader.h"

namespace gp::x11 {

Expected<std::shared_ptr<SystemDisplay>> SystemDisplay::open(const std::string& display, double scale,
                                                             const ProcessTable& processes) {
  auto x = XcbConnection::open(display, false);
  if (!x) return x.error();
  // The constructor is private, so make_shared cannot be used. A scale of zero or less becomes 1.
  return std::shared_ptr<SystemDisplay>(new SystemDisplay(std::move(*x), scale > 0 ? scale : 1, processes));
}

X11Geometry SystemDisplay::geometry() {
  std::lock_guard<std::mutex> lock(mu_);
  // The lock is held through the read, so an invalidation from another thread waits and then
  // clears what was stored.
  if (!geometry_) geometry_ = readScreenLayout(*x_, scale_).geometry;
  return *geometry_;
}

void SystemDisplay::invalidateGeometry() {
  std::lock_guard<std::mutex> lock(mu_);
  geometry_.reset();
}

std::optional<uint32_t> SystemDisplay::currentDesktop() {
  // Desktop 0 is a real desktop, so a failed read gives none instead of 0.
  uint32_t desktop = 0;
  if (!xcb_ewmh_get_current_desktop_reply(x_->ewmh(), xcb_ewmh_get_current_desktop(x_->ewmh(), 0), &desktop,
                                          nullptr))
    return std::nullopt;
  return desktop;
}

uint32_t SystemDisplay::desktopCount() {
  uint32_t count = 0;
  if (!xcb_ewmh_get_number_of_desktops_reply(x_->ewmh(), xcb_ewmh_get_number_of_desktops(x_->ewmh(), 0), &count,
                                             nullptr))
    return 0;
  return count;
}

xcb_window_t SystemDisplay::activeWindow() {
  xcb_window_t active = XCB_NONE;
  if (!xcb_ewmh_get_active_window_reply(x_->ewmh(), xcb_ewmh_get_active_window(x_->ewmh(), 0), &active, nullptr))
    return XCB_NONE;
  return active;
}

std::optional<pid_t> SystemDisplay::pidOf(xcb_window_t window) {
  uint32_t pid = 0;
  // A property holding 0 counts as no owner.
  if (window == XCB_NONE ||
      !xcb_ewmh_get_wm_pid_reply(x_->ewmh(), xcb_ewmh_get_wm_pid(x_->ewmh(), window), &pid, nullptr) || pid == 0)
    return std::nullopt;
  return static_cast<pid_t>(pid);
}

void SystemDisplay::requestActive(xcb_window_t window) {
  if (x_->hasWindowManager()) {
    xcb_ewmh_request_change_active_window(x_->ewmh(), 0, window, XCB_EWMH_CLIENT_SOURCE_TYPE_OTHER,
                                          XCB_CURRENT_TIME, XCB_NONE);
  } else {
    uint32_t above = XCB_STACK_MODE_ABOVE;
    xcb_configure_window(x_->c(), window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
    xcb_set_input_focus(x_->c(), XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME);
  }
  x_->flush();
  discardQueued();
  // The stacking and the active window change: a turn's next read reads
  // again, after the request (one read begun before it is not kept).
  windowReads_.drop();
}

void SystemDisplay::requestDesktop(uint32_t index) {
  xcb_ewmh_request_change_current_desktop(x_->ewmh(), 0, index, XCB_CURRENT_TIME);
  x_->flush();
  windowReads_.drop();
}

// Takes only what xcb has already read from the socket and never waits. Each event is the caller's
// to free.
void SystemDisplay::discardQueued() {
  while (xcb_generic_event_t* e = xcb_poll_for_queued_event(x_->c())) free(e);
}

}  // namespace gp::x11
