/*
 * Carries chosen desktop events over to the main loop: the filter runs inside the desktop's
 * listener call, and accepted events are copied into a queued task.
 */
#include "platform/desktop/MainLoopRelay.h"

#include <atomic>
#include <memory>

namespace gp {

Subscription relayToMainLoop(SimulatedDesktop& desktop, MainLoop& loop,
                             std::function<bool(const SimulatedDesktop::Event&)> filter,
                             std::function<void(const SimulatedDesktop::Event&)> deliver) {
  auto alive = std::make_shared<std::atomic<bool>>(true);
  auto shared =
      std::make_shared<std::function<void(const SimulatedDesktop::Event&)>>(std::move(deliver));
  auto listener = std::make_shared<Subscription>(desktop.addListener(
      [alive, shared, filter = std::move(filter), &loop](const SimulatedDesktop::Event& e) {
        if (!*alive || !filter(e)) return;
        loop.async([alive, shared, e] {
          // Checked a second time because the subscription may have been cancelled while the task
          // was queued.
          if (*alive) (*shared)(e);
        });
      }));
  return Subscription([alive, listener] {
    *alive = false;
    listener->cancel();
  });
}

}  // namespace gp
