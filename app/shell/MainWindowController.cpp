// The main window's construction, its tabs and its reloads; parking, the
// frame and the height are in MainWindowFrame.cpp.
#include "app/shell/MainWindowController.h"

#include "app/settings/Localization.h"
#include "app/settings/Theme.h"
#include "app/shell/MainWindowView.h"
#include "app/shell/PlaceholderPane.h"
#include "app/shell/RecentProjectsPane.h"
#include "app/shell/SessionListView.h"
#include "app/shell/SessionsPane.h"
#include "app/widgets/BottomTabBar.h"
#include "app/widgets/HeaderStatsView.h"
#include "app/widgets/HiddenBar.h"
#include "app/widgets/WidgetContext.h"
#include "platform/ui/Application.h"
#include "platform/ui/SystemColors.h"

namespace gp {

namespace {
// The full-size content view runs under the title bar, which is made transparent below so that the
// app's own header shows through.
constexpr WindowStyleMask kStyle = windowstyle::kTitled | windowstyle::kClosable | windowstyle::kMinimizable |
                                   windowstyle::kResizable | windowstyle::kFullSizeContentView;

// Names the placeholder that stands in for a pane no factory delivers.
std::string tabTitle(const AppSettings& s, MainTab tab) {
  switch (tab) {
    case MainTab::sessions: return L(s, "会话", "Sessions");
    case MainTab::stats: return L(s, "统计", "Stats");
    case MainTab::recent: return L(s, "最近项目", "Recent");
    case MainTab::settings: return L(s, "设置", "Settings");
  }
  return "";
}
}  // namespace

MainWindowController::MainWindowController(Parts parts)
    : ctx_(parts.ctx), app_(parts.app), model_(parts.model),
      listView_(std::make_shared<SessionListView>(parts.ctx, parts.model)),
      hiddenBar_(std::make_shared<HiddenBar>(parts.ctx)),
      statsHeader_(std::make_shared<HeaderStatsView>(parts.ctx, false)),
      tabBar_(std::make_shared<BottomTabBar>(parts.ctx)),
      recentPane_(std::make_shared<RecentProjectsPane>(parts.ctx, parts.app, parts.history, std::move(parts.calendar),
                                                       std::move(parts.home))),
      factories_(std::move(parts.panes)), giveBackMemory_(std::move(parts.giveBackMemory)) {
  parts.lists.applyTo(*listView_);
  listView_->layer()->name = "list";
  hiddenBar_->layer()->name = "hiddenBar";
  statsHeader_->layer()->name = "header";
  tabBar_->layer()->name = "tabBar";

  window_ = std::make_unique<HideOnMinimizeWindow>(app_, Rect::make(0, 0, kWidth, kHeight), kStyle);
  window_->setTitle("Glimmerpod");
  window_->setTitleVisibility(TitleVisibility::Hidden);
  window_->setTitlebarAppearsTransparent(true);
  window_->setMovableByWindowBackground(true);
  // The window paints no background of its own; what is seen comes from the content view.
  window_->setOpaque(false);
  window_->setBackgroundColor(DynamicColor::fixed(Color::clear()));
  window_->setMinSize({kMinWidth, kMinHeight});
  // The frame is restored and corrected before setupUI() sets the delegate, so these moves are not
  // reported back to the controller as if the user had made them.
  if (auto frame = ctx_.settings().mainWindowFrame()) {
    window_->setFrame(*frame, false);
  } else {
    window_->center();
  }
  keepInWorkArea();
  setupUI();
}

// Weak callbacks are cut first, then the window's two ways back to the controller, so nothing that
// fires while the members are destroyed reaches a half-dead object.
MainWindowController::~MainWindowController() {
  weak_.invalidateWeakPtrs();
  window_->setDelegate(nullptr);
  window_->onMinimize = nullptr;
}

// An empty factory and one that returns null both end in a placeholder, so callers can use the
// result unchecked.
std::shared_ptr<TabPane> MainWindowController::makePane(const PaneFactory& factory, MainTab tab) {
  PaneLinks links;
  // onRebindHotKey is looked up when the pane calls, so it may be set after the pane was built.
  links.rebindHotKey = weak_.bind([this](HotKeyAction action, const std::optional<HotKeyCombo>& combo) {
    if (onRebindHotKey) onRebindHotKey(action, combo);
  });
  links.showTab = weak_.bind([](MainWindowController& c, MainTab t) { c.showTab(t); });
  std::shared_ptr<TabPane> pane = factory ? factory(links) : nullptr;
  if (!pane) pane = std::make_shared<PlaceholderPane>(tabTitle(ctx_.settings(), tab));
  return pane;
}

// Only for Stats and Settings: any other tab would be taken for Settings. The pane is built once
// and kept for later calls.
TabPane& MainWindowController::builtPane(MainTab tab) {
  const bool stats = tab == MainTab::stats;
  std::shared_ptr<TabPane>& pane = stats ? statsPane_ : settingsPane_;
  if (!pane) {
    pane = makePane(stats ? factories_.stats : factories_.settings, tab);
    // A pane's view lives as long as the pane that owns it.
    std::shared_ptr<View> view(pane, &pane->paneView());
    // statsPane() and settingsPane() can build a pane while another tab shows, so it starts hidden
    // then. showTab() sets currentTab_ before it calls here, which makes the pane it builds
    // visible.
    view->setHidden(tab != currentTab_);
    const auto index = static_cast<std::size_t>(tab);
    // The empty view has to be replaced in both places: panes_ is what showTab() hides and shows,
    // and view_ is what holds the views on screen. The copy comes before the move.
    panes_[index] = view;
    view_->setPane(index, std::move(view));
  }
  return *pane;
}

// Builds first, because building replaces the entry that is then read.
View& MainWindowController::pane(MainTab tab) {
  if (tab == MainTab::stats || tab == MainTab::settings) builtPane(tab);
  return *panes_[static_cast<int>(tab)];
}

void MainWindowController::setupUI() {
  window_->setDelegate(this);
  window_->onMinimize = weak_.bind([](MainWindowController& c) { c.minimize(); });
  auto sessions = std::make_shared<SessionsPane>(listView_, hiddenBar_);
  // Stats and Settings hold an empty view until they are built.
  panes_ = {sessions, std::make_shared<View>(), recentPane_, std::make_shared<View>()};
  // Tabs are cast to indexes into panes_, so the order of this list must match the values of
  // MainTab. Sessions, at index 0, starts visible, in line with the initial currentTab_.
  for (std::size_t i = 0; i < panes_.size(); ++i) panes_[i]->setHidden(i != 0);

  auto title = std::make_shared<Label>("Glimmerpod");
  title->setFont(Theme::rounded(22, FontWeight::Bold));
  title->setTextColor(colors::kLabel);
  title->layer()->name = "title";
  view_ = std::make_shared<MainWindowView>(
      ctx_, MainWindowView::Parts{std::make_shared<AppLogoMark>(ctx_.appIcon()), std::move(title), statsHeader_,
                                  tabBar_, panes_});
  window_->setContentView(view_);
  wire();
}

void MainWindowController::wire() {
  tabBar_->onSelect = weak_.bind([this](int index) {
    // The index is checked before the cast, since showTab() uses the tab unchecked to index and to
    // switch.
    if (index >= 0 && index <= 3) showTab(static_cast<MainTab>(index));
  });
  listView_->onJump = weak_.bind([this](const SessionRow& row) {
    if (onJump) onJump(row);
  });
  AppSettings& settings = ctx_.settings();
  // The weak pointer is tested by hand here because part of the work must run without the
  // controller; the settings are held by reference and have to outlive this callback.
  listView_->onHide = [weak = weak_.weakPtr(), &settings](const std::string& cwd, const std::string& folder) {
    // The settings change even when the window is gone.
    const bool seen = settings.hasSeenHideOnboarding();
    settings.setHasSeenHideOnboarding(true);
    settings.hide(cwd);
    // The flag was read before it was set, so the last argument is true for the first hide only.
    if (weak) weak->hiddenBar_->showUndo(folder, cwd, !seen);
  };
  listView_->onLayoutChange = weak_.bind([](MainWindowController& c) { c.adjustWindowHeight(); });
  hiddenBar_->onOpenHidden = weak_.bind([](MainWindowController& c) { c.showTab(MainTab::settings); });
  hiddenBar_->onUndo = [&settings](const std::string& cwd) { settings.unhide(cwd); };
  hiddenBar_->onHeightChange = weak_.bind([](MainWindowController& c) { c.pane(MainTab::sessions).setNeedsLayout(); });
  recentPane_->onOpen = weak_.bind([this](const std::string& path) -> std::optional<std::string> {
    // With no handler set, opening a project does nothing and returns no text.
    if (!onOpenProject) return std::nullopt;
    return onOpenProject(path);
  });
}

// The order matters: currentTab_ is set before a pane is built, the views are switched before
// panes hear of it, and the old pane is told it disappears before the new one is refreshed.
void MainWindowController::showTab(MainTab tab) {
  const MainTab previous = currentTab_;
  currentTab_ = tab;
  const int index = static_cast<int>(tab);
  if (tab == MainTab::stats || tab == MainTab::settings) builtPane(tab);
  for (int i = 0; i < static_cast<int>(panes_.size()); ++i) panes_[i]->setHidden(i != index);
  tabBar_->select(index);
  // Compared with the previous tab, so choosing Settings again while it shows does not report it
  // as gone.
  if (previous == MainTab::settings && tab != MainTab::settings && settingsPane_) settingsPane_->paneDidDisappear();
  if (previous == MainTab::stats && tab != MainTab::stats && statsPane_) statsPane_->paneDidDisappear();
  switch (tab) {
    case MainTab::recent: recentPane_->refresh(openCwds_); break;
    case MainTab::stats:
      // The snapshot first, so coming into view brings the pane up to date once.
      statsPane_->refresh(latestUsage_);
      statsPane_->paneDidAppear();
      break;
    case MainTab::settings: settingsPane_->paneDidAppear(); break;
    case MainTab::sessions: break;
  }
  // Last, because the fitting reads currentTab_ and lays out the views as they are now.
  adjustWindowHeight();
  if (isShown()) giveBackMemorySoon();
}

// Requests made while one is pending are absorbed and do not push it back: tab changes at 0, 1 and
// 2 seconds give one call at 3, and a change at 4 gives the next at 7.
void MainWindowController::giveBackMemorySoon() {
  if (!giveBackMemory_ || giveBackPending_) return;
  giveBackPending_ = true;
  ctx_.loop().after(kGiveBackDelay, weak_.bind([](MainWindowController& c) {
    // Cleared before the call, so a request made during it starts a new delay.
    c.giveBackPending_ = false;
    c.giveBackMemory_();
  }));
}

// Takes in fresh rows on whichever tab shows. The header, the list and the hidden bar are updated
// each time, while Recent and Stats are refreshed only if in view; showTab() hands them the stored
// state otherwise.
void MainWindowController::reload(const std::vector<SessionRow>& rows, const std::optional<UsageSnapshot>& usage) {
  statsHeader_->update(rows, usage);
  listView_->reload(rows);
  hiddenBar_->update(static_cast<int>(ctx_.settings().hiddenCwds().size()));
  openCwds_.clear();
  // Several sessions in one directory collapse into a single entry of the set.
  for (const SessionRow& row : rows) openCwds_.insert(row.cwd);
  if (currentTab_ == MainTab::recent) recentPane_->updateOpenState(openCwds_);
  // A reload without usage keeps the last snapshot, so Stats goes on showing known figures.
  if (usage) latestUsage_ = usage;
  if (currentTab_ == MainTab::stats && statsPane_) statsPane_->refresh(latestUsage_);
  // Runs after listView_->reload(), since the fitted height depends on the list's new content.
  if (currentTab_ == MainTab::sessions) adjustWindowHeight();
}

void MainWindowController::focusSession(std::int32_t shellPid) {
  // A request that comes while the window is parked or on another tab is dropped, not kept for
  // later.
  if (window_->isVisible() && !parked_ && currentTab_ == MainTab::sessions) listView_->focusSession(shellPid);
}

Window* MainWindowController::window() const { return window_.get(); }

}  // namespace gp
