/*
 * Tries the Wayland backends in table order and puts the services of the one that starts in place
 * of those the X11 display gave. The order of the steps matters: the bus comes first because
 * backends receive it, the service swap comes before the terminal script runner that is built on
 * the result, and idle time is chosen last from the compositor connection and the bus. What
 * happened is gathered in the notes for the caller to log.
 */
#include "app/program/WaylandDesktopWiring.h"

#include "app/program/LinuxAppServices.h"
#include "app/program/WaylandDesktopOptions.h"
#include "app/program/X11DesktopWiring.h"
#include "platform/dbus/SessionBus.h"
#include "platform/system/CommandRunner.h"
#include "platform/system/TerminalScriptRunner.h"
#include "platform/wayland/WaylandDisplay.h"
#include "platform/wayland/idle/CompositorIdleTime.h"

namespace gp {

std::unique_ptr<WaylandDesktop> WaylandDesktop::use(LinuxAppServices& platform, const std::string& waylandDisplay,
                                                    std::vector<std::string>& notes,
                                                    std::shared_ptr<dbus::SessionBus> shared) {
  std::unique_ptr<WaylandDesktop> self(new WaylandDesktop());
  DesktopServices& desktop = platform.desktopServices();

  // A failure here is not fatal: bus_ stays null and the backends are started with a null bus.
  if (auto bus = dbus::SessionBus::shareOr(std::move(shared), platform.loop(),
                                           platform.environment().get("DBUS_SESSION_BUS_ADDRESS").value_or("")))
    self->bus_ = std::move(*bus);
  // The workspace is still the X11 display's at this point, which is what the backends get as
  // their opener; the swap happens further down.
  const WaylandBackendContext context{&platform,
                                      self->bus_,
                                      platform.loop(),
                                      platform.environment(),
                                      platform.processes(),
                                      applicationIdentifier(platform),
                                      desktop.workspace};
  std::string refusals;
  for (const WaylandBackend& backend : waylandBackends()) {
    auto started = backend.start(context);
    if (!started) {
      // Each refusal is joined to the last with a semicolon, as in "sway (i3 IPC): reason; KWin:
      // reason", and the text is used only if no backend takes over.
      refusals += std::string(refusals.empty() ? "" : "; ") + backend.name + ": " + started.error().message;
      continue;
    }
    self->backend_ = std::move(*started);
    std::string line = std::string("Wayland desktop backend: ") + backend.name;
    for (const std::string& blind : self->backend_.blindSpots) line += "; it cannot see " + blind;
    notes.push_back(line);
    for (const std::string& note : self->backend_.notes) notes.push_back(note);
    break;
  }
  WaylandBackendServices& b = self->backend_;
  if (b.backend) {
    if (b.windowList) desktop.windowList = b.windowList;
    if (b.spaces) desktop.spaces = b.spaces;
    if (b.workspace) desktop.workspace = b.workspace;
    if (b.hotKeys) desktop.hotKeys = b.hotKeys;
    if (b.keyNames) desktop.keyNames = b.keyNames;
    self->commands_ = std::make_shared<ProcessCommandRunner>();
    // Built after the swaps, because it is given the objects the pointers hold now; built earlier,
    // it would work on the X11 ones.
    desktop.scriptRunner = std::make_shared<TerminalScriptRunner>(TerminalJumpServices{
        platform.processes(), *desktop.windowList, *desktop.workspace, *desktop.spaces, *self->commands_});
  } else {
    notes.push_back("no Wayland desktop backend answered (" + refusals +
                    "); the window list, hot keys and jumps see only Xwayland windows, and the hot keys do not "
                    "fire while a native Wayland window has the focus");
  }

  // Idle time from the compositor: Xwayland has none to give.
  if (auto display = wayland::WaylandDisplay::connect(platform.loop(), waylandDisplay))
    self->display_ = std::move(*display);
  SystemLog& log = platform.log();
  // Both display_ and bus_ may be null here. An empty source name is how the callback learns that
  // there is no idle time.
  desktop.idleTime = wayland::CompositorIdleTime::choose(
      {platform.loop(), platform.mediaClock(), self->display_, self->bus_}, [&log](const std::string& source) {
        if (source.empty()) {
          log.log("GP app:", "idle time unavailable");
        } else {
          log.log("GP app:", "idle time from " + source);
        }
      });
  return self;
}

WaylandDesktop::~WaylandDesktop() = default;

}  // namespace gp
