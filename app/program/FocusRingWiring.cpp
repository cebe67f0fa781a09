#include "app/program/FocusRingWiring.h"

#include "app/focusring/RingView.h"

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

TileRingMaker makeToastTileRings(WidgetContext& widgets) {
  return [&widgets](const Rect& bounds, double margin, const DynamicColor& accent, AppSettings::RingStyle style) {
    auto view = std::make_shared<RingView>(
        widgets, RingView::Spec{.frame = bounds, .margin = margin, .accent = accent, .style = style,
                                .suppressCaption = true});
    const double lifetime = view->lifetime();
    return TileRingPass{std::move(view), lifetime};
  };
}

}  // namespace gp
