// GNOME: the app's Shell extension reports the windows and workspaces and
// carries out jumps; custom keybindings in GNOME's settings run this program
// for the hot keys. It answers only when the Shell owns its name on the
// session bus, and the extension is believed only from the Shell's process.
#include "app/desktops/IntegrationContext.h"
#include "app/desktops/Integrations.h"
#include "app/desktops/display/ApplicationIdentity.h"
#include "app/desktops/wayland/CompositorIntegration.h"
#include "platform/wayland/CompositorProcess.h"
#include "platform/wayland/gnome/GnomeShellBackend.h"

namespace gp {
namespace {

Expected<void> gnomeShellPresent(IntegrationContext& context) { return busNameOwned(context, "org.gnome.Shell"); }

Expected<wayland::DesktopBackendServices> startGnomeShellBackend(IntegrationContext& context,
                                                                const CompositorLinks& links) {
  wayland::GnomeShellBackendOptions options;
  options.desktop.log = &context.log;
  options.desktop.clock = &context.mediaClock;
  options.desktop.opener = links.opener;
  options.desktop.identify = links.identify;
  options.program = ownProgramPath();
  const Environment& env = context.environment;
  // GNOME Shell is the Wayland compositor: its process is the one behind the display's socket.
  options.desktop.shellProcess = [display = env.get("WAYLAND_DISPLAY").value_or(""),
                                  runtime = env.get("XDG_RUNTIME_DIR").value_or("")] {
    return wayland::compositorProcess(display, runtime);
  };
  options.settings = wayland::gnomeSettingsStore(env.get("GSETTINGS_BACKEND").value_or(""), context.bus.get());
  return wayland::connectGnomeShellDesktop(context.loop, *context.bus.get(), std::move(options));
}

}  // namespace

Expected<std::unique_ptr<DesktopIntegration>> startGnomeIntegration(IntegrationContext& context) {
  return startCompositorIntegration(context, {"gnome", &gnomeShellPresent, &startGnomeShellBackend});
}

}  // namespace gp
