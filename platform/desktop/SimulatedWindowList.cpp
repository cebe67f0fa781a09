#include "platform/desktop/SimulatedWindowList.h"

#include <atomic>

namespace gp {

Subscription SimulatedWindowList::watchChanges(std::function<void()> fn) const {
  // Each change becomes one piece of work on the main loop, dropped when the
  // subscription ended before it ran.
  auto alive = std::make_shared<std::atomic<bool>>(true);
  auto shared = std::make_shared<std::function<void()>>(std::move(fn));
  auto listener = std::make_shared<Subscription>(desktop_->addWindowListener([alive, shared, &loop = loop_] {
    if (!*alive) return;
    loop.async([alive, shared] {
      if (*alive) (*shared)();
    });
  }));
  return Subscription([alive, listener] {
    *alive = false;
    listener->cancel();
  });
}

}  // namespace gp
