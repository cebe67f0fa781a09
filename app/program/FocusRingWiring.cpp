#include "app/program/FocusRingWiring.h"

namespace gp {

std::shared_ptr<TerminalFocusRing> makeFocusRing(const AppServices& services,
                                                 const AppSettings& settings,
                                                 EventMonitors& monitors, std::string dataDir,
                                                 std::shared_ptr<RingDisplay> display) {
  const DesktopServices& desktop = services.desktop;
  return TerminalFocusRing::create(
      TerminalFocusRing::Services{services.loop, services.queues, services.wall, settings,
                                  services.log, *desktop.accessibility, *desktop.windowList,
                                  *desktop.screens, *desktop.workspace, services.processes, monitors,
                                  std::move(dataDir), kAppBundleIdentifier},
      std::move(display));
}

}  // namespace gp
