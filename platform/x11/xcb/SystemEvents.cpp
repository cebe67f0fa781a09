/*
 * Receives the server's events on the main loop and hands them to the listeners, dropping errors.
 * Events that may alter the screens or the work area first make the query connection forget its
 * geometry. The handler is installed before the connection is attached to the loop.
 */
#include "platform/x11/xcb/SystemEvents.h"

#include <xcb/randr.h>

#include <vector>

#include "platform/x11/xcb/SystemDisplay.h"

namespace gp::x11 {

Expected<std::shared_ptr<SystemEvents>> SystemEvents::open(const std::string& display, MainLoop& loop,
                                                           std::shared_ptr<SystemDisplay> queries) {
  auto x = XcbConnection::open(display, true);
  if (!x) return x.error();
  std::shared_ptr<SystemEvents> events(new SystemEvents(std::move(*x), loop, std::move(queries)));
  SystemEvents* raw = events.get();
  // A raw pointer, since a shared one held by the connection would keep its own owner alive.
  events->x_->setHandler([raw](const xcb_generic_event_t& e) { raw->handle(e); });
  events->x_->attach(loop);
  return events;
}

void SystemEvents::handle(const xcb_generic_event_t& e) {
  // The top bit only marks events sent by another client.
  uint8_t type = e.response_type & 0x7F;
  if (type == 0) return;  // an error of a request nobody checked
  bool screensChanged = x_->hasRandr() && type == x_->randrFirstEvent() + XCB_RANDR_SCREEN_CHANGE_NOTIFY;
  if (type == XCB_PROPERTY_NOTIFY) {
    const auto& p = reinterpret_cast<const xcb_property_notify_event_t&>(e);
    screensChanged = p.atom == x_->ewmh()->_NET_WORKAREA || p.atom == x_->ewmh()->_NET_CURRENT_DESKTOP;
  }
  if (type == XCB_CONFIGURE_NOTIFY && reinterpret_cast<const xcb_configure_notify_event_t&>(e).window == x_->root())
    screensChanged = true;
  // Done before the listeners run, so one that asks for the geometry gets a new reading.
  if (screensChanged) queries_->invalidateGeometry();
  listeners_.callNow(e);
}

}  // namespace gp::x11
