#pragma once
// The main window: a titled, resizable window whose transparent title bar
// lies over its content, with the app's header (mark, title, statistics)
// above four tabs chosen with the bottom tab bar or Command-1…4: Sessions
// (its own session list over the shared model, with the hidden-projects
// bar), Stats and Settings (panes the program's entry builds, see
// MainWindowPanes.h) and Recent (the project history).
//
// It fits its height to the tab until the user resizes it (by its grip or
// through the window manager; never a height of its own), and remembers the
// frame the user gives it (restored when a window is made again).
// Closing never closes it: the window is parked, transparent and ignoring
// the mouse with the application deactivated, its panes told they
// disappear. Minimising is the desktop's (an icon on its taskbar, which
// restores it) where the desktop can, else parking too. showWindow() brings
// it back either way. Only closeForRebuild() closes it for real. Every callback it hands out holds it weakly. Main
// thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/shell/HideOnMinimizeWindow.h"
#include "app/shell/MainWindowPanes.h"
#include "app/shell/MainWindowPort.h"
#include "app/shell/ProjectHistory.h"
#include "app/shell/SessionListLinks.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/WeakPtr.h"
#include "platform/ui/WindowDelegate.h"

namespace gp {

class Application;
class BottomTabBar;
class HeaderStatsView;
class HiddenBar;
class Label;
class MainWindowView;
class RecentProjectsPane;
class SessionListView;
class View;
class WidgetContext;

class MainWindowController final : public MainWindowPort, private WindowDelegate {
 public:
  static constexpr double kWidth = 460, kHeight = 560, kMinWidth = 384, kMinHeight = 360;

  struct Parts {
    WidgetContext& ctx;
    Application& app;
    ListModel& model;
    ProjectHistory& history;
    MainWindowPanes panes;
    Calendar calendar = Calendar();  // the Recent tab's dates
    std::string home;                // shown as "~" in the Recent tab
    SessionListLinks lists = {};     // the picker and beep its list shares
    // Gives the heap's free pages back to the system, a while after the
    // window opened or changed tab (none: never).
    std::function<void()> giveBackMemory = {};
  };
  // How long after opening or a tab change the free pages go back: the
  // whole drawings are done by then, and a quick run of tab changes trims once.
  static constexpr double kGiveBackDelay = 3;

  explicit MainWindowController(Parts parts);
  ~MainWindowController() override;
  MainWindowController(const MainWindowController&) = delete;
  MainWindowController& operator=(const MainWindowController&) = delete;

  // MainWindowPort
  bool isShown() const override;
  bool isParked() const override { return parked_ || minimized_; }
  MainTab currentTab() const override { return currentTab_; }
  void reload(const std::vector<SessionRow>& rows, const std::optional<UsageSnapshot>& usage) override;
  void showTab(MainTab tab) override;
  void showWindow() override;
  void closeForRebuild() override;
  void focusSession(std::int32_t shellPid) override;
  Window* window() const override;

  // What closing does, and minimising where the desktop cannot.
  void park();
  // What minimising does: the desktop's own where it has it.
  void minimize();
  // Fits the height to the tab, the top edge kept in place.
  void adjustWindowHeight();

  SessionListView& listView() const { return *listView_; }
  HiddenBar& hiddenBar() const { return *hiddenBar_; }
  BottomTabBar& tabBar() const { return *tabBar_; }
  RecentProjectsPane& recentPane() const { return *recentPane_; }
  // The Stats and Settings panes are built the first time their tab shows
  // or they are asked for: a window that only ever shows its sessions keeps
  // neither their views nor what they draw with (the Settings tab's menus
  // name both languages, whose Chinese face alone is megabytes).
  TabPane& statsPane() { return builtPane(MainTab::stats); }
  TabPane& settingsPane() { return builtPane(MainTab::settings); }
  // The view behind a tab (built, for the two above).
  View& pane(MainTab tab);
  const std::set<std::string>& openCwds() const { return openCwds_; }
  const std::optional<UsageSnapshot>& latestUsage() const { return latestUsage_; }

 private:
  // WindowDelegate
  bool windowShouldClose(Window&) override;
  void windowDidMove(Window&) override { persistFrame(); }
  // The user's size, as each step of a resize reaches it (a manager's last
  // step may come after the button is up).
  void windowDidResize(Window&) override;
  void windowDidUnminimize(Window&) override;
  void windowDidEndLiveResize(Window&) override;

  std::shared_ptr<TabPane> makePane(const PaneFactory& factory, MainTab tab);
  // The Stats or Settings pane, built and put in its tab's place first when
  // it is not yet.
  TabPane& builtPane(MainTab tab);
  void setupUI();
  void wire();
  void hideProject(const std::string& cwd, const std::string& folder);
  void persistFrame();
  // Its title bar into the work area of its screen; a window on no screen
  // is centred on the main one first.
  void keepInWorkArea();
  // The panes built above the shell leave view (parking, a rebuild).
  void panesDisappear();
  // A window or tab drawn whole for the first time leaves groups and
  // pictures as large as the window free in the heap, which keeps them for
  // frames to come; the frames that follow need only what moves, so what is
  // free goes back once they are drawn.
  void giveBackMemorySoon();

  WidgetContext& ctx_;
  Application& app_;
  ListModel& model_;
  std::shared_ptr<SessionListView> listView_;
  std::shared_ptr<HiddenBar> hiddenBar_;
  std::shared_ptr<HeaderStatsView> statsHeader_;
  std::shared_ptr<BottomTabBar> tabBar_;
  std::shared_ptr<RecentProjectsPane> recentPane_;
  MainWindowPanes factories_;
  std::shared_ptr<TabPane> statsPane_, settingsPane_;  // none until built
  std::vector<std::shared_ptr<View>> panes_;
  std::shared_ptr<MainWindowView> view_;
  std::unique_ptr<HideOnMinimizeWindow> window_;
  MainTab currentTab_ = MainTab::sessions;
  bool parked_ = false;
  bool minimized_ = false;  // minimised by the desktop, until shown again
  std::set<std::string> openCwds_;
  std::optional<UsageSnapshot> latestUsage_;
  std::function<void()> giveBackMemory_;
  bool giveBackPending_ = false;
  WeakPtrFactory<MainWindowController> weak_{this};  // last: dies before the members its callbacks use
};

}  // namespace gp
