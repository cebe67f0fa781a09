// GNOME: the app's Shell extension reports the windows and workspaces and
// carries out jumps; custom keybindings in GNOME's settings run this program
// for the hot keys. It answers only when the Shell owns its name on the
// session bus.
#include <cerrno>

#include "app/desktops/IntegrationContext.h"
#include "app/desktops/Integrations.h"
#include "app/desktops/display/ApplicationIdentity.h"
#include "app/desktops/wayland/CompositorIntegration.h"
#include "platform/wayland/gnome/GnomeShellBackend.h"

namespace gp {
namespace {

Expected<void> gnomeShellPresent(IntegrationContext& context) {
  const auto& bus = context.bus.get();
  if (!bus) return makeError(context.bus.why(), ENOENT);
  if (!bus->nameHasOwner("org.gnome.Shell")) return makeError("org.gnome.Shell is not on the session bus", ENOENT);
  return {};
}

Expected<wayland::DesktopBackendServices> startGnomeShellBackend(IntegrationContext& context,
                                                                const CompositorLinks& links) {
  wayland::GnomeShellBackendOptions options;
  options.desktop.log = &context.log;
  options.desktop.clock = &context.mediaClock;
  options.desktop.opener = links.opener;
  options.desktop.identify = links.identify;
  options.program = ownProgramPath();
  return wayland::connectGnomeShellDesktop(context.loop, *context.bus.get(), std::move(options));
}

}  // namespace

Expected<std::unique_ptr<DesktopIntegration>> startGnomeIntegration(IntegrationContext& context) {
  return startCompositorIntegration(context, {"gnome", &gnomeShellPresent, &startGnomeShellBackend});
}

}  // namespace gp
