// sway (and i3-compatible compositors): its IPC socket gives the window
// list, workspaces and key bindings; the status bar's config says where the
// tray sits, so a click's place is known.
#include <unistd.h>

#include <optional>

#include "app/desktops/IntegrationContext.h"
#include "app/desktops/Integrations.h"
#include "app/desktops/wayland/CompositorIntegration.h"
#include "app/desktops/wayland/WaylandKeyNames.h"
#include "platform/wayland/sway/SwayDesktopServices.h"
#include "platform/wayland/sway/SwaySession.h"

namespace gp {

namespace {
// A bar's edge as the tray's placement names it.
std::optional<PanelEdge> panelEdgeOfBar(sway::BarEdge bar) {
  switch (bar) {
    case sway::BarEdge::Top: return PanelEdge::Top;
    case sway::BarEdge::Bottom: return PanelEdge::Bottom;
    case sway::BarEdge::Left: return PanelEdge::Left;
    case sway::BarEdge::Right: return PanelEdge::Right;
    // A bar without an edge leaves the switch and gives nullopt, so the click point carries no
    // panel edge.
    case sway::BarEdge::None: break;
  }
  return std::nullopt;
}

// Passes as soon as the environment yields a socket. The connection is made in startSwayBackend,
// which looks the socket up again and can still fail.
Expected<void> swayPresent(IntegrationContext& context) {
  auto socket = sway::sessionSocket(context.environment);
  if (!socket) return socket.error();
  return {};
}
}  // namespace

Expected<wayland::DesktopBackendServices> startSwayBackend(IntegrationContext& context, const CompositorLinks& links) {
  auto socket = sway::sessionSocket(context.environment);
  if (!socket) return socket.error();
  auto connected = sway::SwayDesktopServices::connect(
      context.loop, {*socket, links.identify, links.opener, ::getpid(), sway::waybarConfig(context.environment)});
  if (!connected) return connected.error();
  std::shared_ptr<sway::SwayDesktopServices> sway = std::move(*connected);
  wayland::DesktopBackendServices out;
  out.windowList = sway->windowList();
  out.spaces = sway->spaces();
  out.workspace = sway->workspace();
  out.hotKeys = sway->hotKeys();
  // Held weakly, so neither these names nor the callbacks below keep the sway services alive once
  // their owners let go. With them gone the layout is null and WaylandKeyNames gives the US names.
  out.keyNames = std::make_shared<WaylandKeyNames>([weak = std::weak_ptr<sway::SwayDesktopServices>(sway)] {
    auto s = weak.lock();
    return s ? s->layoutKeys() : nullptr;
  });
  out.placeX11Window = [weak = std::weak_ptr<sway::SwayDesktopServices>(sway)](std::uint32_t xid, int x, int y,
                                                                                 bool sticky) {
    if (auto s = weak.lock()) s->placeX11Window(xid, x, y, sticky);
  };
  out.minimizesWindows = false;
  // Once the services are gone the point comes back as it was given and without an edge: (5, 7)
  // stays (5, 7).
  out.trayClickPlace = [weak = std::weak_ptr<sway::SwayDesktopServices>(sway)](int x, int y) {
    auto s = weak.lock();
    if (!s) return TrayClickPoint{x, y, std::nullopt};
    const sway::TrayClick p = s->trayClickOnScreen(x, y);
    return TrayClickPoint{p.x, p.y, panelEdgeOfBar(p.bar)};
  };
  // Worded to complete "it cannot see " in the note CompositorIntegration builds from it.
  out.blindSpots = {"which tab of a terminal shows (but kitty's and WezTerm's, through their remote control)"};
  out.name = "sway";
  // A strong reference leaves with the result, so the weak callbacks above still find the services
  // after this function's own pointer is gone.
  out.backend = sway;
  return out;
}

Expected<std::unique_ptr<DesktopIntegration>> startSwayIntegration(IntegrationContext& context) {
  return startCompositorIntegration(context, {"sway", &swayPresent, &startSwayBackend});
}

}  // namespace gp
