/*
 * Connects the focus ring to the app's services, and supplies two parts around it: a finder of
 * terminal windows based on the window list, and a maker of rings for toast tiles. The finder can
 * be passed to makeFocusRing as its `windows`, while the tile rings are plain views that need only
 * the widget context.
 */
#include "app/program/FocusRingWiring.h"

#include "app/focusring/RingView.h"
#include "platform/system/CommandRunner.h"
#include "platform/system/TerminalJump.h"

namespace gp {

std::shared_ptr<TerminalFocusRing> makeFocusRing(const AppServices& services,
                                                 const AppSettings& settings,
                                                 EventMonitors& monitors, std::string dataDir,
                                                 std::shared_ptr<RingDisplay> display,
                                                 std::shared_ptr<const RingWindows> windows) {
  const DesktopServices& desktop = services.desktop;
  return TerminalFocusRing::create(
      TerminalFocusRing::Services{services.loop, services.queues, services.wall, settings,
                                  services.log, *desktop.accessibility, *desktop.windowList,
                                  *desktop.screens, *desktop.workspace, services.processes, monitors,
                                  std::move(dataDir), kAppId},
      std::move(display), std::move(windows));
}

std::shared_ptr<const RingWindows> makeWindowListRingWindows(const AppServices& services) {
  // The lookup runs on the ring queue alone; its helpers (tmux) are real processes.
  struct Finder {
    explicit Finder(const AppServices& s)
        : jump({s.processes, *s.desktop.windowList, *s.desktop.workspace, *s.desktop.spaces, commands}) {}
    // Must stay above `jump`, which is handed it during construction; members are built in the
    // order they are declared.
    ProcessCommandRunner commands;
    TerminalJump jump;
  };
  // The lookup function keeps the Finder alive through this shared pointer, so it is still there
  // whenever the ring asks for a window.
  auto finder = std::make_shared<Finder>(services);
  return std::make_shared<WindowListRingWindows>(*services.desktop.windowList,
                                                 [finder](const std::string& terminal) -> std::uint32_t {
                                                   auto found = finder->jump.locate(terminal);
                                                   // 0 stands for no window found.
                                                   return found ? found->window : 0;
                                                 });
}

TileRingMaker makeToastTileRings(WidgetContext& widgets) {
  return [&widgets](const Rect& bounds, double margin, const DynamicColor& accent, AppSettings::RingStyle style) {
    auto view = std::make_shared<RingView>(
        widgets, RingView::Setup{.frame = bounds, .margin = margin, .accent = accent, .style = style,
                                .suppressCaption = true});
    // Read before the view is moved: a braced list is evaluated left to right, so calling
    // lifetime() inside it would use an emptied pointer.
    const double lifetime = view->lifetime();
    return TileRingPass{std::move(view), lifetime};
  };
}

}  // namespace gp
