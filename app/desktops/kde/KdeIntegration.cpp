// KDE Plasma: a script loaded into KWin reports the windows and desktops
// and carries out jumps; KGlobalAccel binds the keys. It answers only when
// KWin owns its name on the session bus.
#include <cerrno>

#include "app/desktops/IntegrationContext.h"
#include "app/desktops/Integrations.h"
#include "app/desktops/wayland/CompositorIntegration.h"
#include "platform/foundation/Files.h"
#include "platform/wayland/kde/KWinBackend.h"

namespace gp {
namespace {

Expected<void> kwinPresent(IntegrationContext& context) {
  const auto& bus = context.bus.get();
  if (!bus) return makeError(context.bus.why(), ENOENT);
  if (!bus->nameHasOwner("org.kde.KWin")) return makeError("org.kde.KWin is not on the session bus", ENOENT);
  return {};
}

Expected<wayland::DesktopBackendServices> startKWinBackend(IntegrationContext& context, const CompositorLinks& links) {
  wayland::KWinDesktopOptions options;
  // The script KWin loads lives beside the running copy's lock.
  options.scriptFolder = files::joinPath(context.instanceFolder, "kwin");
  options.log = &context.log;
  options.clock = &context.mediaClock;
  options.opener = links.opener;
  options.identify = links.identify;
  return wayland::connectKWinDesktop(context.loop, *context.bus.get(), std::move(options));
}

}  // namespace

Expected<std::unique_ptr<DesktopIntegration>> startKdeIntegration(IntegrationContext& context) {
  return startCompositorIntegration(context, {"kde", &kwinPresent, &startKWinBackend});
}

}  // namespace gp
