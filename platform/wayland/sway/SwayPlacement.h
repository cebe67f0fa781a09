#pragma once
// Our Xwayland windows where we put them: sway tiles managed X11 windows, or
// floats them in the middle of the screen, whatever position they ask for.
// Each placement is sent as `[id=<X id>] floating enable, move absolute
// position <x> px <y> px`, with `sticky enable` for a window that belongs on
// every workspace (the popover and the capsule, which would otherwise stay
// behind on the workspace they opened on); one for a window sway does not
// know yet waits for the window's "new" event. Override-redirect windows
// (toasts, rings) are never managed and need none. Main thread.
#include <cstdint>
#include <map>
#include <memory>

#include <nlohmann/json.hpp>

#include "platform/wayland/sway/SwayIpc.h"

namespace gp::sway {

class SwayPlacement {
 public:
  struct Place {
    int x = 0, y = 0;     // layout pixels
    bool sticky = false;  // on every workspace
  };
  explicit SwayPlacement(std::shared_ptr<SwayRequests> ipc) : ipc_(std::move(ipc)) {}
  // Where the X11 window `xid` should be.
  void place(std::uint32_t xid, Place place);
  // sway's window events.
  void handleWindowEvent(const nlohmann::json& body);

 private:
  bool send(std::uint32_t xid, const Place& place);

  std::shared_ptr<SwayRequests> ipc_;
  std::map<std::uint32_t, Place> waiting_;
};

}  // namespace gp::sway
