// The main window: how it is built, its tabs (bar, Command-1…4, routing),
// what a reload feeds, the height fitted to the tab, the remembered frame,
// parking instead of closing or minimising, and the one real close.
#include "app/shell/MainWindowController.h"

#include <gtest/gtest.h>

#include "app/shell/MainWindowHeight.h"
#include "app/shell/PlaceholderPane.h"
#include "app/shell/SessionListView.h"
#include "app/widgets/HeaderStatsView.h"
#include "app/widgets/HiddenBar.h"
#include "platform/ui/Event.h"
#include "tests/shell/MainWindowFixture.h"
#include "tests/widgets/WidgetFixture.h"

namespace gp::shelltest {
namespace {

using test::viewNamed;

// The helpers read state through the window's own surface, so a test can compare a whole result at
// once. Both visiblePanes and selectedTab go through `main`, which makeMain fills; the tests that
// use makeShellWithMain leave `main` null and must reach their window through routed() instead.
class MainWindowTest : public MainWindowFixture {
 protected:
  // Returns the tabs in index order. Comparing the result with a one-element vector therefore
  // checks two things: that the wanted pane shows and that the other three are hidden.
  std::vector<MainTab> visiblePanes() const {
    std::vector<MainTab> out;
    for (int i = 0; i < 4; ++i)
      if (!main->pane(static_cast<MainTab>(i)).isHidden()) out.push_back(static_cast<MainTab>(i));
    return out;
  }
  // Gives -1 when no button is on. With several on it reports the one that comes last in
  // buttons(), so it tells which tab is lit, not that it is the only one.
  int selectedTab() const {
    int on = -1;
    for (const auto& b : main->tabBar().buttons())
      if (b->isOn()) on = b->index();
    return on;
  }
  // Empties the log in place while handing over its contents. The recording panes hold a reference
  // to this same vector, so they go on writing to it and the next call sees only what came after
  // this one.
  std::vector<std::string> takeCalls() { return std::exchange(paneCalls, {}); }
};

TEST_F(MainWindowTest, TheWindowIsBuiltTransparentTitledAndCentredOverItsFourTabs) {
  // Without panes the window gets an empty MainWindowPanes, so there is no factory for Stats or
  // Settings and the placeholders checked at the end take their place.
  makeMain(false);
  Window& w = window();
  EXPECT_TRUE(w.hasStyle(windowstyle::kTitled | windowstyle::kClosable | windowstyle::kMinimizable |
                         windowstyle::kResizable | windowstyle::kFullSizeContentView));
  EXPECT_EQ(w.title(), "Glimmerpod");
  EXPECT_EQ(w.titleVisibility(), TitleVisibility::Hidden);
  EXPECT_TRUE(w.titlebarAppearsTransparent());
  EXPECT_TRUE(w.isMovableByWindowBackground());
  EXPECT_FALSE(w.isOpaque());
  EXPECT_EQ(w.minSize(), (Size{384, 360}));
  EXPECT_EQ(w.frame().size.width, 460);
  // The visible frame is 1440 wide and the window 460, which puts its left edge at 490 and both
  // centres at 720; a point of tolerance leaves room for rounding.
  EXPECT_NEAR(w.frame().midX(), visibleFrame().midX(), 1) << "centred without a saved frame";
  EXPECT_TRUE(main->isShown());
  EXPECT_EQ(visiblePanes(), std::vector<MainTab>{MainTab::sessions});
  EXPECT_EQ(selectedTab(), 0);

  View& root = *w.contentView();
  // The header sits under the transparent title bar: title at 28 + 18 from the top.
  View* title = viewNamed(root, "title");
  ASSERT_TRUE(title);
  // Inside the content view y grows downward, so minY is the distance from the top and a maxY
  // equal to the root's height means the bottom edge. Window frames on screen run the other way:
  // there maxY is the top.
  EXPECT_EQ(test::frameIn(*title, root).minY(), Window::kTitlebarHeight + 18);
  EXPECT_EQ(test::frameIn(*viewNamed(root, "logo"), root).size, (Size{34, 34}));
  EXPECT_EQ(test::frameIn(main->tabBar(), root).maxY(), root.bounds().size.height) << "the tab bar along the bottom";
  // Stats and Settings without their panes show the tab's title.
  for (MainTab t : {MainTab::stats, MainTab::settings}) {
    auto* placeholder = dynamic_cast<PlaceholderPane*>(&main->pane(t));
    ASSERT_TRUE(placeholder);
    EXPECT_EQ(placeholder->title(), t == MainTab::stats ? "Stats" : "Settings");
  }
}

TEST_F(MainWindowTest, TabsSwitchFromTheBarTheKeysAndTheOwnerAndTellThePanes) {
  makeMain();
  UsageSnapshot snapshot;
  snapshot.sessionPct = 42;
  main->reload({row("pts1", "working", 11)}, snapshot);
  // Drops whatever the setup logged, so the first step is compared with its own calls alone.
  takeCalls();
  // Clicks at the button's centre on screen, so the press has to find its way through the window
  // to the button as a pointer's would.
  auto click = [this](int index) { presenter.click(centreOf(*main->tabBar().buttons()[index])); };
  // Takes the tab's index, not the digit: index 3 sends key code 21 with the text "4", held with
  // the Option modifier.
  auto command = [this](int index) {
    presenter.pressKey(static_cast<uint16_t>(18 + index), std::to_string(index + 1), modifier::kOption);
  };
  // One way of changing tabs, the tab it must lead to, and the exact calls the recording panes
  // must log, in order. Sessions and Recent have no recording pane, so going from one to the other
  // expects an empty list.
  struct Step {
    const char* what;
    std::function<void()> act;
    MainTab tab;
    std::vector<std::string> calls;
  };
  // The steps form one path, and each expectation depends on the tab the step before left.
  // Choosing Settings twice logs a second "settings appear" with no "disappear" between. The step
  // that uses a pane's link needs settingsPane, which is null until the Command-4 step has had
  // Settings built. The 42 in the Stats refreshes is the share from the reload above, kept by the
  // window until the tab shows.
  const std::vector<Step> steps = {
      {"click Stats", [&] { click(1); }, MainTab::stats, {"stats refresh 42", "stats appear"}},
      {"Command-4", [&] { command(3); }, MainTab::settings, {"stats disappear", "settings appear"}},
      {"Settings again", [&] { main->showTab(MainTab::settings); }, MainTab::settings, {"settings appear"}},
      {"Command-3", [&] { command(2); }, MainTab::recent, {"settings disappear"}},
      {"click Sessions", [&] { click(0); }, MainTab::sessions, {}},
      {"Command-2", [&] { command(1); }, MainTab::stats, {"stats refresh 42", "stats appear"}},
      {"a pane's link", [&] { settingsPane->links.showTab(MainTab::settings); }, MainTab::settings,
       {"stats disappear", "settings appear"}},
      {"Alt+1", [&] { command(0); }, MainTab::sessions, {"settings disappear"}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    // Makes the window key and frontmost again before each step, so that clicks and key presses
    // are aimed at it whatever the last step did.
    window().makeKeyAndOrderFront();
    s.act();
    settle();
    EXPECT_EQ(main->currentTab(), s.tab);
    EXPECT_EQ(visiblePanes(), std::vector<MainTab>{s.tab});
    EXPECT_EQ(selectedTab(), static_cast<int>(s.tab));
    EXPECT_EQ(takeCalls(), s.calls);
  }
  // An index outside 0…3 from the bar changes nothing.
  main->tabBar().onSelect(7);
  // The last step ended on Sessions, so that is the tab an index of 7 must leave in place.
  EXPECT_EQ(main->currentTab(), MainTab::sessions);
}

TEST_F(MainWindowTest, StatsAndSettingsAreBuiltOnceTheFirstTimeTheirTabShows) {
  makeMain();
  main->reload({row("pts1", "working", 11)}, std::nullopt);
  settle();
  // The factories in recordingPanes set these pointers when they run, so a null pointer shows that
  // the factory has not been called, even though a reload has already gone through.
  EXPECT_FALSE(statsPane) << "a window on its sessions builds neither";
  EXPECT_FALSE(settingsPane);
  // A pane fills the tab area (whose height follows the tab shown).
  auto fillsTabArea = [](const View& pane) {
    // The superview is tested first because the size is read from it; a pane not yet placed in the
    // window gives false instead of a null dereference.
    return pane.superview() && pane.frame() == Rect::ofSize(pane.superview()->bounds().size);
  };
  // The first round builds Stats and the second shows it again. Settings must stay unbuilt through
  // both.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    main->showTab(MainTab::stats);
    settle();
    ASSERT_TRUE(statsPane);
    // The factory overwrites statsPane each time it runs. This copy lets the end of the round tell
    // whether leaving the tab led to another build.
    RecordingPane* const stats = statsPane;
    EXPECT_EQ(&main->pane(MainTab::stats), stats);
    EXPECT_EQ(stats->host(), main->window()) << "in the window, in its tab's place";
    EXPECT_TRUE(fillsTabArea(*stats));
    EXPECT_FALSE(stats->isHidden());
    EXPECT_FALSE(settingsPane) << "Settings still not";
    main->showTab(MainTab::sessions);
    settle();
    EXPECT_TRUE(stats->isHidden());
    EXPECT_EQ(statsPane, stats) << "built once";
  }
  // Asked for by the program (a deep link's section), Settings is built
  // hidden behind the current tab.
  TabPane& settingsTab = main->settingsPane();
  ASSERT_TRUE(settingsPane);
  // RecordingPane derives from View first and TabPane second. The comparison converts settingsPane
  // to its TabPane base, so it checks for the same object even though the two pointer types
  // differ.
  EXPECT_EQ(&settingsTab, settingsPane);
  EXPECT_TRUE(settingsPane->isHidden());
  EXPECT_TRUE(fillsTabArea(*settingsPane));
  EXPECT_EQ(visiblePanes(), std::vector<MainTab>{MainTab::sessions});
  main->showTab(MainTab::settings);
  settle();
  EXPECT_EQ(visiblePanes(), std::vector<MainTab>{MainTab::settings});
  // Asking again after the tab has been shown must give the pane built earlier, not a second one.
  EXPECT_EQ(&main->settingsPane(), settingsPane);
}

TEST_F(MainWindowTest, AReloadFeedsTheHeaderTheListAndTheCurrentTabOnly) {
  makeMain();
  // The hidden project is not among the rows reloaded below, so the bar appears while both
  // sessions stay in the list.
  settings.hide("/work/gone");
  UsageSnapshot snapshot;
  snapshot.sessionPct = 42;
  main->reload({row("pts1", "needs", 11), row("pts2", "working", 12)}, snapshot);
  // The list counts headings as items: two groups with a heading and one row each make 4.
  EXPECT_EQ(main->listView().items().size(), 4u) << "two groups of one";
  EXPECT_FALSE(main->hiddenBar().isHidden()) << "one project hidden";
  EXPECT_EQ(main->openCwds(), (std::set<std::string>{"/work/pts1", "/work/pts2"}));
  EXPECT_TRUE(paneCalls.empty()) << "the Stats tab is not current";

  main->showTab(MainTab::stats);
  // Throws away the refresh and appearance logged on switching to Stats, leaving only what the
  // next reload causes.
  takeCalls();
  main->reload({row("pts1", "needs", 11)}, std::nullopt);
  EXPECT_EQ(takeCalls(), std::vector<std::string>{"stats refresh 42"}) << "an absent snapshot keeps the last one";
  EXPECT_EQ(main->latestUsage()->sessionPct, 42);

  // The pin of a focused session reaches the list only on the Sessions tab.
  main->focusSession(11);
  // The request made on Stats is dropped, not kept for later: the pin is still 0 here, and the
  // same call has to be repeated once Sessions is current.
  EXPECT_EQ(main->listView().pinnedShellPid(), 0);
  main->showTab(MainTab::sessions);
  main->focusSession(11);
  EXPECT_EQ(main->listView().pinnedShellPid(), 11);
}

TEST_F(MainWindowTest, AReloadOfWhatItShowsAlreadyLeavesTheWindowAlone) {
  // Every refresh reloads the window; one that changes nothing on screen
  // must not have it drawn again.
  makeMain();
  settings.hide("/work/gone");
  UsageSnapshot snapshot;
  snapshot.sessionPct = 42;
  // Both reset times are set from the test clock, so the countdown changes only when a step
  // advances that clock.
  snapshot.sessionResetsAt = loop.wallNow() + 3 * 3600;
  snapshot.weekPct = 61;
  snapshot.weekResetsAt = loop.wallNow() + 2 * 86400;
  std::vector<SessionRow> shown{row("pts1", "needs", 11), row("pts2", "idle", 12)};
  // The desktop server counts display requests by window number, which is how the loop below tells
  // whether this window was drawn.
  const uint32_t number = main->window()->windowNumber();
  // Captures by reference, so each step changes `shown` or `snapshot` and the next reload picks it
  // up. A snapshot without a session share is passed as no snapshot at all, which is how the step
  // that clears it works.
  auto reload = [&] {
    main->reload(shown, snapshot.sessionPct ? std::optional(snapshot) : std::nullopt);
    settle();
  };
  // The hidden-projects bar comes in with the first reload, and the window
  // fits its height at the next.
  reload();
  reload();
  struct Step {
    const char* what;
    std::function<void()> change;
    bool drawn;
  };
  // Each step is measured against what the one before left on screen, so the order matters. The
  // unchanged steps after a change check that a single reload was enough to bring the window up to
  // date.
  const Step steps[] = {
      {"the same again", [] {}, false},
      {"the same once more", [] {}, false},
      {"a new share", [&] { snapshot.sessionPct = 43; }, true},
      {"the hidden project back", [&] { settings.unhide("/work/gone"); }, true},
      {"the same after that", [] {}, false},
      {"a session's new status", [&] { shown[1].status = SessionStatus::working; }, true},
      {"a minute on, the countdown moves", [&] { loop.advance(60); }, true},
      {"no usage at all", [&] { snapshot = {}; }, true},
      {"still none", [] {}, false},
  };
  for (const Step& step : steps) {
    step.change();
    // Lets any drawing caused by the change itself finish before the count is taken, so that only
    // the reload's own requests are measured.
    settle();
    const int before = server.displayRequests(number);
    reload();
    // Compares whether anything was requested, not how often: a step that draws may ask several
    // times.
    EXPECT_EQ(server.displayRequests(number) > before, step.drawn) << step.what;
  }
}

TEST_F(MainWindowTest, TheListJumpsAndHidesThroughTheWindow) {
  makeMain();
  main->reload({row("pts1", "needs", 11)}, std::nullopt);
  settle();
  // The handler is called directly, without a click. The row is built afresh from the same
  // arguments, and the jump is matched by its id, not by object.
  main->listView().onJump(row("pts1", "needs", 11));
  EXPECT_EQ(actions.jumps, std::vector<std::string>{row("pts1", "needs", 11).id()});
  main->listView().onHide("/work/pts1", "pts1");
  settle();
  EXPECT_TRUE(settings.isHidden("/work/pts1"));
  EXPECT_TRUE(settings.hasSeenHideOnboarding());
  EXPECT_FALSE(main->hiddenBar().isHidden()) << "the undo offer";
  main->hiddenBar().onOpenHidden();
  EXPECT_EQ(main->currentTab(), MainTab::settings) << "the hidden projects are managed in Settings";
  // The undo is taken while Settings is the current tab, so it must work without the Sessions tab
  // showing.
  main->hiddenBar().onUndo("/work/pts1");
  EXPECT_FALSE(settings.isHidden("/work/pts1"));
}

// Tests the calculation alone, with no window. On Sessions the chrome is content less list height,
// and the rows plus 8 are added: 560 - 400 + 100 + 8 = 268. With no rows that gives 168, raised to
// 180; with 5000 it is cut to 760, or to 600 - 40 = 560 on the short screen. An empty list adds
// 160 instead: 188 - 30 + 160 = 318.
TEST(MainWindowHeightTest, TheTargetFollowsTheTabWithinItsBounds) {
  struct Case {
    const char* what;
    bool sessions;
    // The present height of the whole content, the part of it the list takes, and the height its
    // rows need. In the case within a point, 560 - 400 + 391.5 + 8 = 559.5, only half a point from
    // the present 560, so nothing changes.
    double content, list, rows;
    std::optional<double> screen;
    // An empty target means the height is left alone, which differs from a target equal to the
    // present height. Other tabs only grow to 520, so 700 stays as it is, but 900 is still cut to
    // the cap of 760.
    std::optional<double> target;
    bool empty = false;
  } cases[] = {
      {"few sessions shrink to rows + chrome", true, 560, 400, 100, 876, 560 - 400 + 100 + 8},
      {"never below 180", true, 560, 400, 0, 876, 180},
      {"many sessions stop at 760", true, 560, 400, 5000, 876, 760},
      {"a short screen caps at its visible height less 40", true, 700, 400, 5000, 600, 560},
      {"other tabs grow to 520", false, 300, 0, 0, 876, 520},
      {"other tabs never shrink", false, 700, 0, 0, 876, std::nullopt},
      {"within a point: no change", true, 560, 400, 391.5, 876, std::nullopt},
      {"no screen: only the 760 cap", false, 900, 0, 0, std::nullopt, 760},
      {"no sessions: room for the empty state", true, 188, 30, 0, 876, 188 - 30 + 160, true},
      {"no sessions on a short screen: the cap still holds", true, 560, 400, 0, 300, 260, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HeightFit fit;
    fit.sessionsTab = c.sessions;
    fit.content = c.content;
    fit.listHeight = c.list;
    fit.listContent = c.rows;
    fit.listEmpty = c.empty;
    fit.screenVisibleHeight = c.screen;
    EXPECT_EQ(fittedContentHeight(fit), c.target);
  }
}

TEST_F(MainWindowTest, TheHeightFollowsTheTabKeepingTheTopUntilTheUserResizes) {
  makeMain();
  main->reload({row("pts1", "needs", 11)}, std::nullopt);
  settle();
  // The top edge is the fixed point of every fit: screen y grows upward, so a change of height has
  // to move the frame's origin as well to keep maxY.
  const double top = window().frame().maxY();
  const double sessionsH = window().frame().size.height;
  EXPECT_LT(sessionsH, 560) << "one session: shorter than built";
  EXPECT_GE(sessionsH, 180);
  EXPECT_EQ(window().frame().maxY(), top);
  main->showTab(MainTab::recent);
  // Read without settling first, so the new height must be in place when showTab returns.
  EXPECT_EQ(window().frame().size.height, 520);
  EXPECT_EQ(window().frame().maxY(), top) << "the top edge stays";
  main->showTab(MainTab::sessions);
  EXPECT_EQ(window().frame().size.height, sessionsH);

  // A manual resize ends the fitting, also for a window made later.
  window().delegate()->windowDidEndLiveResize(window());
  EXPECT_TRUE(settings.mainWindowUserSized());
  main->showTab(MainTab::recent);
  EXPECT_EQ(window().frame().size.height, sessionsH);
  // The old window has to go before the new one is built; assigning over it would construct the
  // second while the first still lived. The settings belong to the fixture, so the saved frame and
  // the user-sized mark carry over.
  main.reset();
  makeMain();
  main->showTab(MainTab::recent);
  EXPECT_EQ(window().frame().size.height, sessionsH) << "the saved frame, kept on every tab";
}

TEST_F(MainWindowTest, TheFrameIsRememberedAndRestored) {
  // The work area is 1440 x 876. Centring 460 x 560 gives (1440 - 460) / 2 = 490 and (876 - 560) /
  // 2 = 158; 500 x 500 gives 470 and 188. A frame at y 400 and 600 high would reach 1000, so it
  // moves down to 876 - 600 = 276. A height of 1000 is cut to 876 and then fits only at y 0.
  struct Case {
    const char* what;
    std::optional<Rect> saved;
    Rect expected;  // after the routing has shown it
  } cases[] = {
      {"no saved frame: centred", std::nullopt, Rect::make(490, 158, 460, 560)},
      {"a saved frame", Rect::make(100, 120, 520, 600), Rect::make(100, 120, 520, 600)},
      {"its title bar above the work area: moved under the menu bar", Rect::make(100, 400, 520, 600),
       Rect::make(100, 276, 520, 600)},
      {"taller than the work area: its height cut to it", Rect::make(100, -50, 460, 1000),
       Rect::make(100, 0, 460, 876)},
      // The last one's window is moved below.
      {"off every screen: centred on the primary", Rect::make(5000, 4000, 500, 500), Rect::make(470, 188, 500, 500)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    settings.setMainWindowFrame(c.saved);
    settings.setMainWindowUserSized(true);  // no height fitting here
    // These are plain pointers to windows owned by the previous round's shell, which is replaced
    // next. Clearing them keeps routed() from returning one that is gone.
    made.clear();
    makeShellWithMain();
    shell->showMainWindow(MainTab::sessions);
    settle();
    EXPECT_EQ(routed().window()->frame(), c.expected);
  }
  // Moves and manual resizes of a shown window are stored; a parked one's are not.
  Window& w = *routed().window();
  // This is the window of the last case, 500 x 500, so the stored frame must join the new origin
  // to that size.
  w.setFrameOrigin({300, 200});
  EXPECT_EQ(settings.mainWindowFrame(), Rect::make(300, 200, 500, 500));
  // A place whose title bar no work area holds is never stored.
  w.setFrameOrigin({300, 500});
  EXPECT_EQ(settings.mainWindowFrame(), Rect::make(300, 200, 500, 500));
  // Goes back to a place that may be stored before parking, so the next check depends on the
  // parking alone.
  w.setFrameOrigin({300, 200});
  routed().park();
  // At y 10 the top edge is at 510, well inside the work area. A shown window would have this
  // place stored, so only its being parked keeps the old frame.
  w.setFrameOrigin({10, 10});
  EXPECT_EQ(settings.mainWindowFrame(), Rect::make(300, 200, 500, 500));
}

// What closing, minimising, reopening, activating and rebuilding do to the
// window, step by step through the shell as the app core drives it.
TEST_F(MainWindowTest, ParkingAndComingBackAsAStateTable) {
  makeShellWithMain();
  rows = {row("pts1", "needs", 11)};
  // The core's answers to the application becoming active and being reopened.
  auto activate = [this] {
    // Activation brings a parked window back on the tab it was left on, while reopening goes to
    // Sessions. The table shows both: after closing on Settings, activation returns to Settings,
    // but a reopen from there lands on Sessions.
    app.activate();
    if (shell->isMainWindowParked()) shell->showMainWindow(shell->mainWindowTab());
  };
  auto reopen = [this] {
    if (!shell->isMainWindowShown()) shell->showMainWindow(MainTab::sessions);
  };
  // `closed` means the controller has been dropped, which happens when the interface is rebuilt
  // while the window is parked. The close button only leads to `parked`.
  enum class State { shown, parked, minimised, closed };
  struct Step {
    const char* what;
    std::function<void()> act;
    State state;
    MainTab tab;
    // A pane that is built can be told it disappears while another tab is current: minimising on
    // Sessions still expects "settings disappear". Moving or adding a step changes which panes
    // exist and so the lists of the steps after it.
    std::vector<std::string> calls;
  };
  // A pane is told only once it is built: Stats not before it first shows,
  // nor Settings in the window made by the rebuild while on Stats.
  const std::vector<Step> steps = {
      {"launch on Sessions", [&] { shell->showMainWindow(MainTab::sessions); }, State::shown, MainTab::sessions, {}},
      {"to Settings", [&] { shell->showMainWindow(MainTab::settings); }, State::shown, MainTab::settings,
       {"settings appear"}},
      {"the close button", [&] { routed().window()->performClose(); }, State::parked, MainTab::settings,
       {"settings disappear"}},
      {"activation", activate, State::shown, MainTab::settings, {"settings appear"}},
      {"minimise: the desktop's own", [&] { routed().window()->performMinimize(); }, State::minimised,
       MainTab::settings, {"settings disappear"}},
      {"reopen", reopen, State::shown, MainTab::sessions, {"settings disappear"}},
      {"minimise again", [&] { routed().window()->performMinimize(); }, State::minimised, MainTab::sessions,
       {"settings disappear"}},
      {"the desktop's taskbar restores it", [&] { routed().window()->unminimize(); }, State::shown,
       MainTab::sessions, {}},
      {"minimise where the desktop cannot: parked", [&] {
         // The desktop's refusal lasts for this one request. It is lifted again before the step
         // settles, so the window has to choose parking within the call itself.
         app.setWindowsCanMinimize(false);
         routed().window()->performMinimize();
         app.setWindowsCanMinimize(true);
       }, State::parked, MainTab::sessions, {"settings disappear"}},
      {"activation after it", activate, State::shown, MainTab::sessions, {}},
      {"reopen while shown", reopen, State::shown, MainTab::sessions, {}},
      {"to Stats, then close", [&] {
         // Two actions in one step, so their calls run together: Stats is refreshed and appears,
         // then closing tells both built panes, Settings first. The dash is what the recording
         // pane writes when it gets no session share.
         shell->showMainWindow(MainTab::stats);
         routed().window()->performClose();
       }, State::parked, MainTab::stats, {"stats refresh -", "stats appear", "settings disappear", "stats disappear"}},
      {"a theme change while parked", [&] { shell->rebuildUIWholesale(); }, State::closed, MainTab::stats,
       {"settings disappear", "stats disappear"}},
      {"the Stats button", [&] { shell->showMainWindow(MainTab::stats); }, State::shown, MainTab::stats,
       {"stats refresh -", "stats appear"}},
      {"a language change while shown", [&] { shell->rebuildUIWholesale(); }, State::shown, MainTab::settings,
       {"stats disappear", "settings appear"}},
  };
  std::size_t windowsMade = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    const std::size_t before = made.size();
    paneCalls.clear();
    s.act();
    settle();
    // The routing's factory adds to `made` for each window it builds, so the growth over a step is
    // the number built in it. Steps that park, minimise or restore must reuse the window they
    // have.
    windowsMade += made.size() - before;
    // After a closed step the last pointer in `made` refers to a destroyed controller, so this
    // branch asks only the shell and does not call routed().
    if (s.state == State::closed) {
      EXPECT_FALSE(shell->routing().mainWindow()) << "the controller is dropped";
      EXPECT_FALSE(shell->isMainWindowShown());
    } else {
      MainWindowController& m = routed();
      Window& w = *m.window();
      const bool parked = s.state == State::parked, minimised = s.state == State::minimised;
      // The shell counts a minimised window as parked too; the checks on the window below tell the
      // two apart. A parked one is transparent and lets the pointer through, a minimised one keeps
      // its alpha of 1.
      EXPECT_EQ(shell->isMainWindowParked(), parked || minimised);
      EXPECT_EQ(shell->isMainWindowShown(), !parked && !minimised);
      EXPECT_TRUE(w.isOrderedIn()) << "a parked or minimised window stays ordered in";
      EXPECT_EQ(w.alphaValue(), parked ? 0 : 1);
      EXPECT_EQ(w.ignoresMouseEvents(), parked);
      EXPECT_EQ(w.isMinimized(), minimised) << "minimised by the desktop, never hidden by us";
      EXPECT_FALSE(w.isClosed());
      // The desktop moves the focus on from a minimised window.
      if (!minimised) {
        EXPECT_EQ(app.isActive(), !parked);
      }
      EXPECT_EQ(m.currentTab(), s.tab);
    }
    // Recording panes answer "stats refresh" with the quota they get.
    std::vector<std::string> calls;
    for (const std::string& c : paneCalls) calls.push_back(c);
    EXPECT_EQ(calls, s.calls);
  }
  EXPECT_EQ(windowsMade, 3u) << "the first, after the parked rebuild, after the shown one";
}

TEST_F(MainWindowTest, FreePagesGoBackOnceAWhileAfterOpeningOrARunOfTabChanges) {
  makeMain();
  const double delay = MainWindowController::kGiveBackDelay;
  EXPECT_EQ(memoryGivenBack, 0) << "not while the first frames are drawn";
  // Stops just short of the delay and then steps just past it, so the call is pinned to that
  // moment and not merely seen to happen at some point.
  loop.advance(delay - 0.1);
  EXPECT_EQ(memoryGivenBack, 0);
  loop.advance(0.2);
  EXPECT_EQ(memoryGivenBack, 1);

  // A quick run of tab changes gives back once.
  main->showTab(MainTab::stats);
  // The later changes come while the first one's wait is under way, and all three together must
  // add a single call, from 1 to 2.
  loop.advance(1);
  main->showTab(MainTab::settings);
  main->showTab(MainTab::sessions);
  loop.advance(delay + 0.1);
  EXPECT_EQ(memoryGivenBack, 2);
  loop.advance(30);
  EXPECT_EQ(memoryGivenBack, 2) << "nothing while nothing opens";

  // A parked window draws nothing new: a tab chosen then waits for its showing.
  main->park();
  // The choice of tab is made while parked and must not start the wait; the count rises only a
  // full delay after showWindow.
  main->showTab(MainTab::recent);
  loop.advance(delay + 0.1);
  EXPECT_EQ(memoryGivenBack, 2);
  main->showWindow();
  loop.advance(delay + 0.1);
  EXPECT_EQ(memoryGivenBack, 3);

  // Gone before its time: nothing runs.
  main->showTab(MainTab::stats);
  // Destroys the window with a call still pending. Time then runs past the delay to show that the
  // wait ended with its window.
  main.reset();
  loop.advance(delay + 0.1);
  EXPECT_EQ(memoryGivenBack, 3);
}

TEST_F(MainWindowTest, AParkedWindowIsNotReloadedAndCannotBeClickedThrough) {
  makeShellWithMain();
  rows = {row("pts1", "needs", 11)};
  shell->showMainWindow(MainTab::sessions);
  settle();
  MainWindowController& m = routed();
  EXPECT_EQ(m.listView().items().size(), 2u);
  m.window()->performClose();
  // These two rows are handed over directly, while the fixture's `rows` still holds one. The list
  // keeps its 2 items, a heading and a row, because the parked window is passed over.
  shell->renderRows({row("pts1", "needs", 11), row("pts2", "done", 12)}, std::nullopt);
  EXPECT_EQ(m.listView().items().size(), 2u) << "no reloads while parked";
  // The point is taken once while parked and used again after showing, so the same place on screen
  // is seen first to miss the window and then to hit it.
  const Point inside = m.window()->frame().center();
  EXPECT_NE(presenter.windowAt(inside), m.window()) << "the pointer goes through";
  shell->showMainWindow(MainTab::sessions);
  // Showing reloads from the core's `rows`, which still has the one session, so the count is 2
  // again and the second row given to renderRows does not turn up.
  EXPECT_EQ(m.listView().items().size(), 2u) << "reloaded with the published rows on showing";
  EXPECT_EQ(presenter.windowAt(inside), m.window());
}

}  // namespace
}  // namespace gp::shelltest
