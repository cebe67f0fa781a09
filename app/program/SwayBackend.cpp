#include <cerrno>

#include "app/program/WaylandBackends.h"
#include "app/program/WaylandKeyNames.h"
#include "platform/foundation/Environment.h"
#include "platform/wayland/sway/SwayDesktopServices.h"

#include <unistd.h>

namespace gp {

Expected<WaylandBackendServices> startSwayBackend(const WaylandBackendContext& context) {
  std::string socket = context.environment.get("SWAYSOCK").value_or("");
  if (socket.empty()) socket = context.environment.get("I3SOCK").value_or("");
  if (socket.empty()) return makeError("neither SWAYSOCK nor I3SOCK is set", ENOENT);
  auto connected = sway::SwayDesktopServices::connect(
      context.loop, {socket, context.identify, context.opener, ::getpid()});
  if (!connected) return connected.error();
  std::shared_ptr<sway::SwayDesktopServices> sway = std::move(*connected);
  WaylandBackendServices out;
  out.windowList = sway->windowList();
  out.spaces = sway->spaces();
  out.workspace = sway->workspace();
  out.hotKeys = sway->hotKeys();
  if (auto layout = sway->layoutKeys()) out.keyNames = std::make_shared<WaylandKeyNames>(std::move(layout));
  out.placeX11Window = [weak = std::weak_ptr<sway::SwayDesktopServices>(sway)](std::uint32_t xid, int x, int y,
                                                                                        bool sticky) {
    if (auto s = weak.lock()) s->placeX11Window(xid, x, y, sticky);
  };
  out.trayClickPlace = [weak = std::weak_ptr<sway::SwayDesktopServices>(sway)](int x, int y) {
    auto s = weak.lock();
    return s ? s->trayClickOnScreen(x, y) : std::pair{x, y};
  };
  out.blindSpots = {"which tab of a terminal shows (but kitty's and WezTerm's, through their remote control)"};
  out.owner = sway;
  return out;
}

}  // namespace gp
