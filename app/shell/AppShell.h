#pragma once
// The application shell as the app core sees it: the status item with its
// capsule, the popover that drops from it, and the routing between the
// popover and the main window. It is built once by the program's entry (as
// the core's shell) over the application, the widget kit's context and what
// it reads and asks of the core; install() puts the status item up. Main
// thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/ShellServices.h"
#include "app/shell/CapsuleButton.h"
#include "app/shell/MainWindowPort.h"
#include "app/shell/PopoverLog.h"
#include "app/shell/SessionListLinks.h"
#include "app/shell/ShellActions.h"
#include "app/shell/StatusPopover.h"
#include "app/shell/WindowRouting.h"
#include "platform/foundation/Calendar.h"

namespace gp {

class Accessibility;
class Application;
class ListModel;
class StatusItem;
class WallClock;
class WidgetContext;
class Workspace;

class AppShell final : public ShellServices {
 public:
  struct Parts {
    Application& app;
    WidgetContext& widgets;
    const WallClock& wall;  // the placement log's time stamps
    ListModel& model;
    Accessibility& accessibility;
    ShellActions& actions;
    // The placement log and the active-terminal token live there; empty for
    // neither (pictures).
    std::string dataDir;
    WindowRouting::Core core;
    // None: no main window yet; showing it only remembers the tab.
    MainWindowFactory mainWindow;
    Calendar calendar = Calendar();  // in the local zone
    // What the popover's list shares with the main window's.
    SessionListLinks lists = {};
    // Which window has the keyboard when the popover opens, and giving it
    // back when it closes; none leaves that to the window server.
    Workspace* workspace = nullptr;
  };

  explicit AppShell(Parts parts);
  ~AppShell() override;

  void install() override;
  void togglePopover() override { popover_.toggle(); }
  void showMainWindow(MainTab tab) override { routing_.showMainWindow(tab); }
  bool isPopoverShown() const override { return popover_.isShown(); }
  void closePopoverForJump() override { popover_.closeLeavingFocus(); }
  bool isMainWindowShown() const override { return routing_.isMainWindowShown(); }
  bool isMainWindowParked() const override { return routing_.isMainWindowParked(); }
  MainTab mainWindowTab() const override { return routing_.mainWindowTab(); }
  void focusSession(std::int32_t shellPid) override;
  void rebuildUIWholesale() override { routing_.rebuildUIWholesale(); }
  void sampleMenuBands() override { popover_.sampleMenuBands(); }
  // The capsule is drawn again from every publish.
  void published(const std::vector<SessionRow>& rows) override { capsule_.update(rows); }
  void tick() override { capsule_.tick(); }
  // Where nothing shows animated frames (a program with no display), the
  // capsule is still drawn at each publish, but its pulse not stepped.
  bool pulseIsSeen() const override { return app_.showsAnimationFrames(); }
  void renderRows(const std::vector<SessionRow>& rows, const std::optional<UsageSnapshot>& usage) override {
    routing_.renderRows(rows, usage);
  }

  StatusItem* statusItem() const { return item_.get(); }
  StatusPopover& popover() { return popover_; }
  WindowRouting& routing() { return routing_; }
  const PopoverLog& log() const { return log_; }

 private:
  std::shared_ptr<MenuPopoverController> makeContent();

  Application& app_;
  WidgetContext& widgets_;
  ListModel& model_;
  Accessibility& accessibility_;
  SessionListLinks lists_;
  PopoverLog log_;
  StatusPopover popover_;
  WindowRouting routing_;
  CapsuleButton capsule_;
  std::shared_ptr<StatusItem> item_;
};

}  // namespace gp
