#pragma once
// Routes between the two windows onto the sessions, the popover and the main
// window: new rows go to whichever of them shows; the popover's buttons and
// list close it and then jump or open the main window on a tab; a theme or
// language change rebuilds both from scratch (the popover's content is
// replaced, a shown main window comes back on its Settings tab); Quit ends
// the application. Every callback it hands out does nothing once it is gone.
// Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/core/model/MainTab.h"
#include "app/core/model/SessionRow.h"
#include "app/core/model/UsageSnapshot.h"
#include "app/shell/MainWindowPort.h"
#include "app/shell/ShellActions.h"
#include "platform/foundation/WeakPtr.h"

namespace gp {

class Application;
class ListModel;
class MenuPopoverController;
class StatusPopover;

class WindowRouting {
 public:
  // What the routing reads and asks of the app core.
  struct Core {
    std::function<std::vector<SessionRow>()> rows;  // as published, no overlays
    std::function<std::optional<UsageSnapshot>()> usage;
    // A refresh, the usage snapshot read again and a probe when it is old.
    std::function<void()> windowWillShow;
    std::function<void()> presentAccessibilityPrompt;
    // Stores a hot key and binds it.
    std::function<void(HotKeyAction, const std::optional<HotKeyCombo>&)> rebindHotKey;
  };
  // Makes a fresh popover content (its views in the current theme and language).
  using ContentFactory = std::function<std::shared_ptr<MenuPopoverController>()>;

  WindowRouting(Application& app, ListModel& model, StatusPopover& popover, ShellActions& actions, Core core,
                ContentFactory content, MainWindowFactory mainWindow);
  ~WindowRouting();
  WindowRouting(const WindowRouting&) = delete;
  WindowRouting& operator=(const WindowRouting&) = delete;

  // The rows with their overlays, to the windows that show.
  void renderRows(const std::vector<SessionRow>& shown, const std::optional<UsageSnapshot>& usage);
  // The six callbacks of the current popover content.
  void wirePopover();
  void showMainWindow(MainTab tab);
  // Centres the main window when it lies on no screen's visible area.
  void ensureWindowOnScreen();
  void rebuildUIWholesale();
  void quit();

  bool isMainWindowShown() const { return main_ && main_->isShown(); }
  bool isMainWindowParked() const { return main_ && main_->isParked(); }
  // The tab the main window shows (or was last asked for).
  MainTab mainWindowTab() const { return main_ ? main_->currentTab() : requestedTab_; }
  MainWindowPort* mainWindow() const { return main_.get(); }

 private:
  // `fn` runs only while the routing exists, after the popover was asked to close.
  std::function<void()> closingFirst(std::function<void(WindowRouting&)> fn);

  Application& app_;
  ListModel& model_;
  StatusPopover& popover_;
  ShellActions& actions_;
  Core core_;
  ContentFactory content_;
  MainWindowFactory makeMainWindow_;
  std::unique_ptr<MainWindowPort> main_;
  MainTab requestedTab_ = MainTab::sessions;
  WeakPtrFactory<WindowRouting> weak_{this};  // last: dies before the members its callbacks use
};

}  // namespace gp
