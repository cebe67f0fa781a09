/*
 * Calls the subscriber's function, without details, for those events on the events connection that
 * changesWindowList() accepts.
 */
#include "platform/x11/xcb/DisplayWindowList.h"

#include "platform/x11/xcb/WindowListChanges.h"

namespace gp::x11 {

Subscription DisplayWindowList::watchChanges(std::function<void()> fn) const {
  SystemEvents& events = *events_;
  return events.addListener([&events, fn = std::move(fn)](const xcb_generic_event_t& e) {
    if (changesWindowList(e, events.x())) fn();
  });
}

}  // namespace gp::x11
