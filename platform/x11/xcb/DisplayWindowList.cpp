#include "platform/x11/xcb/DisplayWindowList.h"

#include "platform/x11/xcb/WindowListChanges.h"

namespace gp::x11 {

Subscription DisplayWindowList::watchChanges(std::function<void()> fn) const {
  SystemEvents& events = *events_;
  const int id = events.addListener([&events, fn = std::move(fn)](const xcb_generic_event_t& e) {
    if (changesWindowList(e, events.x())) fn();
  });
  return Subscription([weak = std::weak_ptr<SystemEvents>(events_), id] {
    if (auto owner = weak.lock()) owner->removeListener(id);
  });
}

}  // namespace gp::x11
