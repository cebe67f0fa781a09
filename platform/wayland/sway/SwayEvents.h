#pragma once
// sway's events on the main loop: a socket of its own, subscribed once to
// the kinds asked for; its descriptor is a loop source, so the loop never
// waits on sway. Each event's JSON goes to the handler on the main loop;
// when sway goes away (or the stream breaks) onClosed runs once. Main thread.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/foundation/Expected.h"
#include "platform/foundation/LoopHandle.h"
#include "platform/wayland/sway/SwayIpcFrames.h"

namespace gp {
class MainLoop;
}

namespace gp::sway {

class SwayEvents {
 public:
  using Handler = std::function<void(Event, const nlohmann::json&)>;
  // `kinds` as sway names them ("window", "workspace", "binding").
  static Expected<std::unique_ptr<SwayEvents>> subscribe(MainLoop& loop, const std::string& socketPath,
                                                         const std::vector<std::string>& kinds, Handler handler,
                                                         std::function<void()> onClosed = {});
  ~SwayEvents();
  SwayEvents(const SwayEvents&) = delete;
  SwayEvents& operator=(const SwayEvents&) = delete;

 private:
  SwayEvents(int fd, Handler handler, std::function<void()> onClosed)
      : fd_(fd), handler_(std::move(handler)), onClosed_(std::move(onClosed)) {}
  void readAvailable();
  void close();

  int fd_;
  Handler handler_;
  std::function<void()> onClosed_;
  FrameReader reader_;
  LoopHandle source_;
};

}  // namespace gp::sway
