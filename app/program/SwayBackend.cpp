/*
 * Connects to sway through its IPC socket and turns the connection into the set of services a
 * Wayland backend hands over. The window list, spaces, workspace and hot keys come straight from
 * the connected object; key names, X11 window placement and tray clicks go through small callbacks
 * that look it up at each call. A missing socket or a failed connection comes back as an error,
 * before any service is filled in.
 */
#include <cerrno>
#include <optional>

#include "app/program/WaylandBackends.h"
#include "app/program/WaylandKeyNames.h"
#include "platform/foundation/Environment.h"
#include "platform/foundation/Files.h"
#include "platform/wayland/sway/SwayDesktopServices.h"

#include <unistd.h>

namespace gp {

namespace {
// A bar's edge as the tray's placement names it.
std::optional<PanelEdge> panelEdgeOfBar(sway::BarEdge bar) {
  switch (bar) {
    case sway::BarEdge::Top: return PanelEdge::Top;
    case sway::BarEdge::Bottom: return PanelEdge::Bottom;
    case sway::BarEdge::Left: return PanelEdge::Left;
    case sway::BarEdge::Right: return PanelEdge::Right;
    case sway::BarEdge::None: break;
  }
  return std::nullopt;
}

constexpr std::size_t kMaxBarConfig = 1 << 20;

// waybar's configuration, read when asked (it may change while we run), from
// the first of the places waybar looks in that has one.
std::function<std::string()> waybarConfig(const Environment& environment) {
  std::vector<std::string> folders;
  if (auto config = environment.get("XDG_CONFIG_HOME"); config && !config->empty()) folders.push_back(*config);
  if (auto home = environment.get("HOME"); home && !home->empty()) folders.push_back(*home + "/.config");
  folders.push_back("/etc/xdg");
  // The folder list is captured by value, so the environment is not needed when the function runs
  // later. With HOME=/home/a and no XDG_CONFIG_HOME it tries /home/a/.config, then /etc/xdg; no
  // readable file gives an empty string.
  return [folders] {
    for (const std::string& folder : folders)
      for (const char* name : {"/waybar/config", "/waybar/config.jsonc"})
        if (auto text = files::readFile(folder + name, kMaxBarConfig)) return *text;
    return std::string();
  };
}
}  // namespace

Expected<WaylandBackendServices> startSwayBackend(const WaylandBackendContext& context) {
  std::string socket = context.environment.get("SWAYSOCK").value_or("");
  // An empty SWAYSOCK counts as unset, so I3SOCK still gets its turn.
  if (socket.empty()) socket = context.environment.get("I3SOCK").value_or("");
  if (socket.empty()) return makeError("neither SWAYSOCK nor I3SOCK is set", ENOENT);
  auto connected = sway::SwayDesktopServices::connect(
      context.loop, {socket, context.identify, context.opener, ::getpid(), waybarConfig(context.environment)});
  if (!connected) return connected.error();
  std::shared_ptr<sway::SwayDesktopServices> sway = std::move(*connected);
  WaylandBackendServices out;
  out.windowList = sway->windowList();
  out.spaces = sway->spaces();
  out.workspace = sway->workspace();
  out.hotKeys = sway->hotKeys();
  // The callbacks hold the services weakly and so do not keep them alive; out.owner does that.
  out.keyNames = std::make_shared<WaylandKeyNames>([weak = std::weak_ptr<sway::SwayDesktopServices>(sway)] {
    auto s = weak.lock();
    return s ? s->layoutKeys() : nullptr;
  });
  out.placeX11Window = [weak = std::weak_ptr<sway::SwayDesktopServices>(sway)](std::uint32_t xid, int x, int y,
                                                                                        bool sticky) {
    if (auto s = weak.lock()) s->placeX11Window(xid, x, y, sticky);
  };
  out.trayClickPlace = [weak = std::weak_ptr<sway::SwayDesktopServices>(sway)](int x, int y) {
    auto s = weak.lock();
    // Once the services are gone the click keeps its coordinates and names no panel edge.
    if (!s) return X11Tray::ClickPoint{x, y, std::nullopt};
    const sway::TrayClick p = s->trayClickOnScreen(x, y);
    return X11Tray::ClickPoint{p.x, p.y, panelEdgeOfBar(p.bar)};
  };
  out.blindSpots = {"which tab of a terminal shows (but kitty's and WezTerm's, through their remote control)"};
  out.owner = sway;
  return out;
}

}  // namespace gp
