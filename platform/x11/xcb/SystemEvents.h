#pragma once
// The desktop services' event connection, on the main loop: the root
// window's property changes (the active window, the desktops, the client
// list) and the key presses of our grabs, handed to whoever listens. Key
// grabs are made on it, since the grabbing client hears the keys. Main
// thread only. Private to this floor.
#include <functional>
#include <memory>

#include "platform/system/CallbackList.h"
#include "platform/system/Subscription.h"
#include "platform/x11/xcb/XcbConnection.h"

namespace gp::x11 {

class SystemDisplay;

class SystemEvents {
 public:
  using Listener = std::function<void(const xcb_generic_event_t&)>;

  static Expected<std::shared_ptr<SystemEvents>> open(const std::string& display, MainLoop& loop,
                                                      std::shared_ptr<SystemDisplay> queries);
  XcbConnection& x() { return *x_; }
  MainLoop& loop() { return loop_; }
  // Hears every event for as long as the token lives (a listener may end
  // its own or another one's while it hears). The token may outlive this.
  [[nodiscard]] Subscription addListener(Listener fn) { return listeners_.add(std::move(fn)); }

 private:
  SystemEvents(std::unique_ptr<XcbConnection> x, MainLoop& loop, std::shared_ptr<SystemDisplay> queries)
      : x_(std::move(x)), loop_(loop), queries_(std::move(queries)) {}
  void handle(const xcb_generic_event_t& e);

  std::unique_ptr<XcbConnection> x_;
  MainLoop& loop_;
  std::shared_ptr<SystemDisplay> queries_;
  CallbackList<const xcb_generic_event_t&> listeners_;
};

}  // namespace gp::x11
