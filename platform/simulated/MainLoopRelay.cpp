/*
 * Subscribes to the desktop and reposts its events to the main loop. One template serves both
 * public functions, with the event as its argument or with none. The listener, the posted work and
 * the returned subscription share one flag, which decides whether a delivery still happens.
 */
#include "platform/simulated/MainLoopRelay.h"

#include <atomic>
#include <memory>

namespace gp {

namespace {

// Registers through `add` a listener whose every call that `pass` lets
// through posts `deliver`, with the call's arguments, to `loop`; nothing is
// delivered once the subscription ended, not even work already posted.
template <typename... Args>
struct Relay {
  using Listener = std::function<void(const Args&...)>;
  static Subscription make(const std::function<Subscription(Listener)>& add, MainLoop& loop,
                           std::function<bool(const Args&...)> pass, Listener deliver);
};

template <typename... Args>
Subscription Relay<Args...>::make(const std::function<Subscription(Listener)>& add, MainLoop& loop,
                                  std::function<bool(const Args&...)> pass, Listener deliver) {
  auto alive = std::make_shared<std::atomic<bool>>(true);
  // Shared so that posted work copies a pointer and not the callable; all deliveries thus use the
  // same function object and its state.
  auto shared = std::make_shared<std::function<void(const Args&...)>>(std::move(deliver));
  auto listener = std::make_shared<Subscription>(
      add([alive, shared, pass = std::move(pass), &loop](const Args&... args) {
        if (!*alive || !pass(args...)) return;
        // The arguments are copied into the work, since the references may end with the listener's
        // call. The flag is tested again inside because the subscription can end while the work is
        // queued.
        loop.async([alive, shared, args...] {
          if (*alive) (*shared)(args...);
        });
      }));
  return Subscription([alive, listener] {
    *alive = false;
    // Cancelling stops new calls, while the flag cleared just before silences work already posted.
    listener->cancel();
  });
}

}  // namespace

Subscription relayToMainLoop(SimulatedDesktop& desktop, MainLoop& loop,
                             std::function<bool(const SimulatedDesktop::Event&)> filter,
                             std::function<void(const SimulatedDesktop::Event&)> deliver) {
  return Relay<SimulatedDesktop::Event>::make(
      [&desktop](std::function<void(const SimulatedDesktop::Event&)> fn) { return desktop.addListener(std::move(fn)); },
      loop, std::move(filter), std::move(deliver));
}

Subscription relayWindowChangesToMainLoop(SimulatedDesktop& desktop, MainLoop& loop, std::function<void()> deliver) {
  return Relay<>::make([&desktop](std::function<void()> fn) { return desktop.addWindowListener(std::move(fn)); }, loop,
                       [] { return true; }, std::move(deliver));
}

}  // namespace gp
