/*
 * Joins two halves into one desktop integration for a Wayland session: the X11 display our windows
 * use and a compositor backend given as a pair of functions. startCompositorIntegration checks the
 * session and the backend, opens the display, starts the backend with links into it, and hands
 * both to CompositorIntegration. The constructor there takes each service the two have in common
 * from the backend first and the display second, then passes the backend's window hooks to the
 * display. A step that fails ends the start with its error, and a display already opened is closed
 * again.
 */
#include "app/desktops/wayland/CompositorIntegration.h"

#include <cerrno>

#include "app/desktops/IntegrationContext.h"
#include "app/desktops/display/ApplicationIdentity.h"
#include "app/desktops/display/DisplayIntegration.h"
#include "platform/system/CommandRunner.h"
#include "platform/system/PlayerSounds.h"
#include "platform/system/TerminalScriptRunner.h"
#include "platform/system/TerminalTitleMarker.h"
#include "platform/terminals/TerminalTabServices.h"
#include "platform/wayland/WaylandDisplay.h"
#include "platform/wayland/idle/CompositorIdleTime.h"
#include "platform/x11/X11SystemServices.h"

namespace gp {
namespace {

// Both arguments are evaluated before the choice, so the display's service is asked for even when
// the backend has its own. The result is null only if both are.
template <typename T>
std::shared_ptr<T> orElse(std::shared_ptr<T> first, std::shared_ptr<T> second) {
  return first ? std::move(first) : std::move(second);
}

class CompositorIntegration final : public DisplayIntegration {
 public:
  CompositorIntegration(IntegrationContext& context, const char* name, std::unique_ptr<X11Display> display,
                        wayland::DesktopBackendServices backend, std::vector<std::string> notes)
      : DisplayIntegration(std::move(display), std::move(notes)), name_(name), backend_(std::move(backend)) {
    // The parameter was moved from above, so the body reads backend_. For sway the line starts
    // "Wayland desktop backend: sway; it cannot see which tab".
    std::string line = "Wayland desktop backend: " + backend_.name;
    for (const std::string& blind : backend_.blindSpots) line += "; it cannot see " + blind;
    notes_.push_back(line);
    for (const std::string& note : backend_.notes) notes_.push_back(note);
    capabilities_.blindSpots = backend_.blindSpots;

    // A service the backend leaves out is the Xwayland display's.
    X11SystemServices& system = display_->system();
    auto windowList = orElse(backend_.windowList, system.windowList());
    auto spaces = orElse(backend_.spaces, system.spaces());
    auto workspace = orElse(backend_.workspace, system.workspace());
    // The jump gets the chosen services dereferenced, so each must be non-null here, and it takes
    // no share in their ownership: services_ holds them beside it.
    auto jump = std::make_shared<TerminalScriptRunner>(
        TerminalJumpServices{context.processes, *windowList, *workspace, *spaces, commands_,
                             terminals::terminalTabServices(context.bus.get()), &titleMarker_});
    // Idle time from the compositor: Xwayland has none to give.
    const std::string socket = context.environment.get("WAYLAND_DISPLAY").value_or("");
    // A failed connection leaves waylandDisplay_ null and does not stop the start; the choice of
    // an idle source below is then made without it.
    if (auto wayland = wayland::WaylandDisplay::connect(context.loop, socket)) waylandDisplay_ = std::move(*wayland);
    SystemLog& log = context.log;
    auto idle = wayland::CompositorIdleTime::choose(
        {context.loop, context.mediaClock, waylandDisplay_, context.bus.get()}, [&log](const std::string& source) {
          log.log("GP app:", source.empty() ? std::string("idle time unavailable") : "idle time from " + source);
        });
    services_ = DesktopServices{.workspace = workspace,
                                .accessibility = display_->accessibility(),
                                .windowList = windowList,
                                .spaces = spaces,
                                .idleTime = std::move(idle),
                                .hotKeys = orElse(backend_.hotKeys, system.hotKeys()),
                                .scriptRunner = std::move(jump),
                                .sounds = display_->sounds(),
                                .screens = display_->screens(),
                                .beeper = system.beeper(),
                                .keyNames = orElse(backend_.keyNames, system.keyNames())};
    // Only hooks the backend filled in are installed; the display keeps its own way for the
    // others. Whether windows can minimize is passed on in every case.
    if (backend_.placeX11Window) display_->placeWindowsWith(backend_.placeX11Window);
    if (backend_.trayClickPlace) display_->readTrayClicksWith(backend_.trayClickPlace);
    display_->application().setWindowsCanMinimize(backend_.minimizesWindows);
    if (backend_.focusX11Window) display_->focusWindowsWith(backend_.focusX11Window);
  }
  const char* name() const override { return name_; }
  const DesktopServices& services() const override { return services_; }

 private:
  const char* name_;
  ProcessCommandRunner commands_;
  DeviceTitleMarker titleMarker_;
  std::shared_ptr<wayland::WaylandDisplay> waylandDisplay_;
  wayland::DesktopBackendServices backend_;
  // Last, so first to go: before the backend (a KDE or GNOME one still says
  // goodbye on the bus), the runner's commands and title marker, and the
  // display.
  DesktopServices services_;
};

}  // namespace

// Both failures carry ENOENT, but the text tells them apart: no session bus at all, with the bus's
// own reason, or a bus where nobody owns the name.
Expected<void> busNameOwned(IntegrationContext& context, const char* name) {
  const auto& bus = context.bus.get();
  if (!bus) return makeError(context.bus.why(), ENOENT);
  if (!bus->nameHasOwner(name)) return makeError(std::string(name) + " is not on the session bus", ENOENT);
  return {};
}

Expected<std::unique_ptr<DesktopIntegration>> startCompositorIntegration(IntegrationContext& context,
                                                                         const CompositorBackend& backend) {
  if (context.environment.get("WAYLAND_DISPLAY").value_or("").empty()) return makeError("not a Wayland session");
  if (auto present = backend.present(context); !present) return present.error();
  std::vector<std::string> notes;
  // The display opens before the backend starts because the backend's links include the display's
  // workspace, as the opener. The links are a temporary, so a backend must copy whatever it keeps
  // beyond the start call.
  auto display = X11Display::open(context, notes);
  if (!display) return display.error();
  auto started = backend.start(context, {applicationIdentifier(context.processes), (*display)->system().workspace()});
  if (!started) return started.error();
  return std::unique_ptr<DesktopIntegration>(
      new CompositorIntegration(context, backend.name, std::move(*display), std::move(*started), std::move(notes)));
}

}  // namespace gp
