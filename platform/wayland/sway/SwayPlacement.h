#pragma once
// Our Xwayland windows where we put them: sway tiles managed X11 windows, or
// floats them in the middle of the screen, whatever position they ask for.
// Each placement is sent as `[id=<X id>] floating enable, move absolute
// position <x> px <y> px`; one for a window sway does not know yet waits for
// the window's "new" event. Main thread.
#include <cstdint>
#include <map>
#include <memory>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/wayland/sway/SwayIpc.h"

namespace gp::sway {

class SwayPlacement {
 public:
  explicit SwayPlacement(std::shared_ptr<SwayRequests> ipc) : ipc_(std::move(ipc)) {}
  // Where the X11 window `xid` should be, in layout pixels.
  void place(std::uint32_t xid, int x, int y);
  // sway's window events.
  void handleWindowEvent(const nlohmann::json& body);

 private:
  bool send(std::uint32_t xid, int x, int y);

  std::shared_ptr<SwayRequests> ipc_;
  std::map<std::uint32_t, std::pair<int, int>> waiting_;
};

}  // namespace gp::sway
