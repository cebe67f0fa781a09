// The popover from the status item: where it opens on different screen
// layouts (with the lines of the placement log), its pin under the menu
// bar, the right-click menu, the keys it takes, and opening and closing it
// as a person would.
#include "app/shell/StatusPopover.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "app/settings/RectText.h"
#include "platform/ui/StatusBar.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/EmptyWorkspace.h"

namespace gp::shelltest {
namespace {

ScreenInfo screenInfo(std::uint32_t id, Rect frame, double band) {
  ScreenInfo info;
  info.displayId = id;
  info.uuid = "display-" + std::to_string(id);
  info.frame = {frame.minX(), frame.minY(), frame.size.width, frame.size.height};
  info.visibleFrame = {frame.minX(), frame.minY(), frame.size.width, frame.size.height - band};
  info.scaleFactor = 2;
  info.menuBarThickness = band;
  return info;
}

const ScreenInfo kPrimary = screenInfo(1, Rect::make(0, 0, 1440, 900), 24);
const ScreenInfo kSecondary = screenInfo(2, Rect::make(1440, 0, 1920, 1080), 30);

std::string format(const char* fmt, double a, double b) {
  char buf[64];
  std::snprintf(buf, sizeof buf, fmt, a, b);
  return buf;
}

class StatusPopoverTest : public ShellFixture {
 protected:
  double buttonMid() const { return item().button()->convertRectToScreen(item().button()->bounds()).midX(); }
  double popoverTop() const { return popoverWindow()->frame().maxY(); }
};

TEST_F(StatusPopoverTest, OpensUnderTheBandOfTheScreenUnderThePointerAndLogsWhere) {
  struct Case {
    const char* what;
    std::function<void()> arrange;
    Point pointer;
    std::function<double(double mid)> anchorX;
    double top;
  } cases[] = {
      {"one screen: under the button", [] {}, {700, 400}, [](double mid) { return mid; }, 876},
      {"the pointer on the second screen: as far from its right edge",
       [this] { server.setScreens({kPrimary, kSecondary}); }, {2000, 500},
       [](double mid) { return 3360 - (1440 - mid); }, 1050},
      {"a button at the very edge: held 12 points inside",
       [this] {
         app.statusBar().setPlacement(
             [](const StatusItem&, Size s, std::size_t) { return Rect::make(1440 - s.width / 2 - 3, 876, s.width, 24); });
       },
       {700, 400}, [](double) { return 1428; }, 876},
      {"a full-screen Space on the second screen: no band",
       [this] {
         server.setScreens({kPrimary, kSecondary});
         actions.fullscreen = {2};
       },
       {2000, 500}, [](double mid) { return 3360 - (1440 - mid); }, 1080},
      {"a full-screen Space with a safe area: the safe area",
       [this] {
         server.setScreens({kPrimary, kSecondary});
         server.setSafeAreaInsets(2, {32, 0, 0, 0});
         actions.fullscreen = {2};
       },
       {2000, 500}, [](double mid) { return 3360 - (1440 - mid); }, 1048},
      {"the full-screen rule never applies on the button's screen",
       [this] { actions.fullscreen = {1}; }, {700, 400}, [](double mid) { return mid; }, 876},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    shell.reset();
    server.setScreens({kPrimary});
    server.setSafeAreaInsets(2, {});
    app.statusBar().setPlacement({});
    actions.fullscreen.clear();
    c.arrange();
    rows = {row("pts1", "needs"), row("pts2", "idle")};
    makeShell();
    server.movePointer({c.pointer.x, c.pointer.y});
    const int before = willShow;
    shell->togglePopover();
    settle();
    ASSERT_TRUE(shell->isPopoverShown());
    EXPECT_EQ(willShow, before + 1) << "opening refreshes and reads the usage again";
    const double x = c.anchorX(buttonMid());
    const Rect anchor = shell->popover().anchor()->frame();
    EXPECT_EQ(anchor, Rect::make(x - 12, c.top - 1, 24, 1));
    EXPECT_TRUE(shell->popover().anchor()->isVisible());
    EXPECT_EQ(popoverTop(), c.top) << "the window's top edge is pinned under the band";
    EXPECT_TRUE(popoverWindow()->isKeyWindow());

    auto screen = Screen::containing(server, c.pointer);
    ASSERT_TRUE(screen);
    EXPECT_EQ(lastLogLine("open "),
              "open rows=2 screen=" + rectToText(screen->frame()) + format(" anchorX=%.0f band=%.0f", x,
                                                                           screen->frame().maxY() - c.top) +
                  " anchor=" + rectToText(anchor) + " anchorVisible=1 size=" +
                  sizeToText(content().preferredContentSize()) + " edge=top");
    // Shown centred under the anchor within the work area; then the pin
    // keeps it 8 points in from the sides.
    const double width = popoverWindow()->frame().size.width;
    const Rect area = screen->visibleFrame();
    const double shownX = std::clamp(x - width / 2, area.minX(), area.maxX() - width);
    EXPECT_EQ(popoverWindow()->frame().minX(), std::clamp(shownX, area.minX() + 8, area.maxX() - 8 - width));
    EXPECT_EQ(lastLogLine("after show "), "after show isShown=1 win=" +
                                              rectToText(Rect::make(shownX, c.top - 1 -
                                                                    popoverWindow()->frame().size.height,
                                                                    popoverWindow()->frame().size.width,
                                                                    popoverWindow()->frame().size.height)) +
                                              " winVisible=1");
    // Wholly on the screen; in its work area unless over a hidden menu bar.
    EXPECT_EQ(lastLogLine("after clamp "), "after clamp win=" + rectToText(popoverWindow()->frame()) +
                                               " onScreen=1 inWorkArea=" + (c.top <= area.maxY() ? "1" : "0"));
    shell->togglePopover();
    settle();
    EXPECT_FALSE(shell->isPopoverShown());
    EXPECT_FALSE(shell->popover().anchor()->isVisible());
    const auto lines = logLines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "toggle → close (was shown)");
    EXPECT_EQ(lines.back(), "didClose");
  }
}

// A screen whose work area leaves out a panel along one edge.
ScreenInfo withPanel(std::uint32_t id, Rect frame, PanelEdge edge, double thickness) {
  ScreenInfo info = screenInfo(id, frame, 0);
  Rect area = frame;
  if (edge == PanelEdge::Bottom) area = Rect::make(frame.minX(), frame.minY() + thickness, frame.size.width,
                                                   frame.size.height - thickness);
  if (edge == PanelEdge::Left) area = Rect::make(frame.minX() + thickness, frame.minY(), frame.size.width - thickness,
                                                 frame.size.height);
  if (edge == PanelEdge::Right) area.size.width -= thickness;
  info.visibleFrame = {area.minX(), area.minY(), area.size.width, area.size.height};
  info.menuBarThickness = 0;
  return info;
}

TEST_F(StatusPopoverTest, BesideABottomOrSidePanelItOpensOffThePanelInsideTheWorkArea) {
  const Rect laptop = Rect::make(0, 0, 1440, 900);
  struct Case {
    const char* what;
    std::vector<ScreenInfo> screens;
    Point click;                           // where the tray was clicked; the button's inner edge is there
    std::optional<PanelEdge> reported;     // what a tray said, else judged from the button's window
    PanelEdge edge;
    std::function<double(const Rect& popover)> nearSide;
    double line;
  } cases[] = {
      {"a bottom panel: over it", {withPanel(1, laptop, PanelEdge::Bottom, 28)}, {1380, 14}, std::nullopt,
       PanelEdge::Bottom, [](const Rect& r) { return r.minY(); }, 28},
      {"a left panel: to its right", {withPanel(1, laptop, PanelEdge::Left, 48)}, {24, 300}, PanelEdge::Left,
       PanelEdge::Left, [](const Rect& r) { return r.minX(); }, 48},
      {"a right panel: to its left", {withPanel(1, laptop, PanelEdge::Right, 48)}, {1416, 880}, PanelEdge::Right,
       PanelEdge::Right, [](const Rect& r) { return r.maxX(); }, 1392},
      {"the second monitor's bottom panel", {kPrimary, withPanel(2, Rect::make(1440, 0, 1920, 1080), PanelEdge::Bottom, 32)},
       {3300, 16}, PanelEdge::Bottom, PanelEdge::Bottom, [](const Rect& r) { return r.minY(); }, 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    shell.reset();
    server.setScreens(c.screens);
    const Point click = c.click;
    const PanelEdge edge = c.edge;
    app.statusBar().setPlacement([click, edge](const StatusItem&, Size s, std::size_t) {
      switch (edge) {
        case PanelEdge::Left: return Rect::make(click.x - s.width, click.y - s.height / 2, s.width, s.height);
        case PanelEdge::Right: return Rect::make(click.x, click.y - s.height / 2, s.width, s.height);
        default: return Rect::make(click.x - s.width / 2, click.y - s.height, s.width, s.height);
      }
    });
    makeShell();
    item().setPanelEdge(c.reported);
    server.movePointer({c.click.x, c.click.y});
    shell->togglePopover();
    settle();
    ASSERT_TRUE(shell->isPopoverShown());
    loop.advance(1.0 / 60 + 0.001);
    const Rect popover = popoverWindow()->frame();
    auto screen = Screen::containing(server, c.click);
    ASSERT_TRUE(screen);
    const Rect area = screen->visibleFrame();
    EXPECT_EQ(c.nearSide(popover), c.line) << rectToText(popover);
    EXPECT_TRUE(popover.minX() >= area.minX() && popover.maxX() <= area.maxX() && popover.minY() >= area.minY() &&
                popover.maxY() <= area.maxY())
        << rectToText(popover) << " outside the work area " << rectToText(area);
    // Along the panel it stays near the click.
    if (isHorizontal(c.edge))
      EXPECT_TRUE(popover.maxX() >= c.click.x - 20 && popover.minX() <= c.click.x) << rectToText(popover);
    else
      EXPECT_TRUE(popover.maxY() >= c.click.y - 20 && popover.minY() <= c.click.y) << rectToText(popover);
    EXPECT_NE(lastLogLine("open ").find(std::string(" edge=") + panelEdgeName(c.edge)), std::string::npos);
    shell->togglePopover();
    settle();
    EXPECT_FALSE(shell->isPopoverShown());
  }
}

TEST_F(StatusPopoverTest, ABandRecordedAwayFromThePointerAndHeldAfterACloseIsUsed) {
  server.setScreens({kPrimary, kSecondary});
  makeShell();
  server.movePointer({700, 400});
  shell->sampleMenuBands();
  // The second screen's menu bar hides (its band would read 0), but the
  // pointer is within 40 points of its top when the refresh samples.
  server.setScreens({kPrimary, screenInfo(2, Rect::make(1440, 0, 1920, 1080), 0)});
  server.movePointer({2000, 1080 - 30});
  shell->sampleMenuBands();
  shell->togglePopover();
  settle();
  EXPECT_EQ(popoverTop(), 1050) << "the band recorded while the pointer was away";
  shell->togglePopover();
  settle();

  // For 3 s after the close nothing is sampled.
  server.movePointer({2000, 500});
  loop.advance(2.9);
  shell->sampleMenuBands();
  EXPECT_EQ(shell->popover().menuBands().resting().at(2), 30);
  loop.advance(0.2);
  shell->sampleMenuBands();
  EXPECT_EQ(shell->popover().menuBands().resting().at(2), 0);
  shell->togglePopover();
  settle();
  EXPECT_EQ(popoverTop(), 1080);
}

TEST_F(StatusPopoverTest, WhileOpenTheTopEdgeIsPinnedEverySixtiethOfASecond) {
  makeShell();
  shell->togglePopover();
  settle();
  ASSERT_EQ(popoverTop(), 876);
  // A taller list makes the popover follow its content from the anchor's bottom.
  settings.setPopoverListCap(300);
  content().resize();
  settle();
  EXPECT_EQ(popoverTop(), 875);
  loop.advance(1.0 / 60 + 0.001);
  EXPECT_EQ(popoverTop(), 876);
  // Closed: no timer keeps running.
  shell->togglePopover();
  settle();
  popoverWindow()->setFrameOrigin({100, 100});
  loop.advance(0.1);
  EXPECT_EQ(popoverWindow()->frame().origin, (Point{100, 100}));
}

TEST_F(StatusPopoverTest, AClickOnTheCapsuleOpensItAndAClickElsewhereClosesIt) {
  rows = {row("pts1", "working")};
  makeShell();
  shell->published(rows);
  settle();
  presenter.click(statusItemCentre());
  settle();
  ASSERT_TRUE(shell->isPopoverShown());
  EXPECT_TRUE(popoverWindow()->isVisible());
  EXPECT_EQ(presenter.windowAt({popoverWindow()->frame().midX(), popoverWindow()->frame().midY()}), popoverWindow());
  // A press in another application closes it.
  server.addForeignWindow(999, "Terminal", Rect::make(50, 50, 400, 300));
  presenter.click({200, 200});
  settle();
  EXPECT_FALSE(shell->isPopoverShown());
  EXPECT_FALSE(popoverWindow()->isVisible());
  // Clicking the capsule again opens it again; clicking it once more closes it.
  presenter.click(statusItemCentre());
  settle();
  EXPECT_TRUE(shell->isPopoverShown());
  presenter.click(statusItemCentre());
  settle();
  EXPECT_FALSE(shell->isPopoverShown());
}

TEST_F(StatusPopoverTest, ItTakesTheKeyboardAndAClickOnTheCapsuleTogglesItWhateverTheDesktopDecidesFirst) {
  makeShell();
  settle();
  auto now = [this] { return loop.mediaClock().now(); };
  // A press the desktop found outside our windows, read at `readAt`.
  auto pressElsewhere = [this](double readAt) {
    app.monitors().runGlobal(Event::mouse(EventType::LeftMouseDown, {700, 890}, 1, 0, readAt));
    settle();
  };
  presenter.click(statusItemCentre());
  settle();
  ASSERT_TRUE(shell->isPopoverShown());
  EXPECT_TRUE(app.isActive()) << "the keyboard comes to the popover";
  EXPECT_TRUE(popoverWindow()->isKeyWindow());

  // A click on the capsule while open, held a while: its press closes it
  // (the tray's panel is another application) and its release, which
  // reaches us as the click, toggles nothing.
  loop.advance(1);
  app.notePointerPress(now());
  pressElsewhere(now());
  EXPECT_FALSE(shell->isPopoverShown());
  app.resignActive();  // the desktop gave the focus to where the press was
  loop.advance(0.45);
  presenter.click(statusItemCentre());
  settle();
  EXPECT_FALSE(shell->isPopoverShown()) << "the release of the press that closed it reopened it";
  EXPECT_EQ(logLines().back(), "toggle → stays closed (its press closed it)");

  // The next click has a press of its own; a tap's press that the desktop
  // decides only after its release opened the popover closes nothing.
  loop.advance(0.5);
  const double tap = now();
  app.notePointerPress(tap);
  loop.advance(0.02);
  presenter.click(statusItemCentre());
  settle();
  ASSERT_TRUE(shell->isPopoverShown());
  pressElsewhere(tap);
  EXPECT_TRUE(shell->isPopoverShown()) << "a press from before it opened closed it";

  // Escape closes it and gives the keyboard back; the hot key toggles
  // whatever the last press did.
  loop.advance(1);
  presenter.pressKey(keycode::kEscape, "\x1b");
  settle();
  EXPECT_FALSE(shell->isPopoverShown());
  EXPECT_FALSE(app.isActive()) << "the keyboard stayed with us";
  shell->togglePopover();
  settle();
  EXPECT_TRUE(shell->isPopoverShown());
}

// The desktop says which window has the keyboard; the popover gives it back
// there, and never to our main window unless that is where it was.
class KeyboardWorkspace final : public test::EmptyWorkspace {
 public:
  Expected<void> raiseWindow(std::uint32_t window) override {
    raised.push_back(window);
    active = ActiveWindow{window, 900};
    return {};
  }
  std::optional<ActiveWindow> activeWindow() const override { return active; }

  std::optional<ActiveWindow> active;
  std::vector<std::uint32_t> raised;
};

TEST_F(StatusPopoverTest, TheKeyboardGoesBackToTheWindowThatHadItNotToTheMainWindow) {
  KeyboardWorkspace desk;
  workspace = &desk;
  makeShell(true);
  shell->showMainWindow(MainTab::sessions);
  settle();
  Window* main = mainWindows.at(0)->window();
  const pid_t own = 4242;
  const ActiveWindow terminal{77, 900};
  auto openWithKeyboardAt = [&](std::optional<ActiveWindow> where, bool heardOfIt = false) {
    desk.active = where;
    if (!heardOfIt) app.resignActive();  // as far as we know, the keyboard is elsewhere
    shell->togglePopover();
    settle();
    ASSERT_TRUE(shell->isPopoverShown());
    ASSERT_TRUE(popoverWindow()->isKeyWindow());
    desk.active = ActiveWindow{popoverWindow()->windowNumber(), own};
  };
  struct Case {
    const char* what;
    std::function<void()> close;
    // Where the desktop says the keyboard is when it closes; none: nowhere.
    std::optional<std::optional<ActiveWindow>> activeAtClose;  // unset: the popover's
    std::vector<std::uint32_t> raised;
  };
  const Case cases[] = {
      {"Escape", [&] { presenter.pressKey(keycode::kEscape, "\x1b"); }, std::nullopt, {77}},
      {"the hot key", [&] { shell->togglePopover(); }, std::nullopt, {77}},
      // A panel's press takes the focus from every window first.
      {"a click on the panel", [&] { shell->togglePopover(); }, std::optional<ActiveWindow>(), {77}},
      {"another window took it", [&] { shell->togglePopover(); }, std::optional<ActiveWindow>(ActiveWindow{88, 901}),
       {}},
      // The jump raises its own window next; a raise back first would race it.
      {"a jump", [&] { shell->closePopoverForJump(); }, std::nullopt, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    desk.raised.clear();
    ASSERT_NO_FATAL_FAILURE(openWithKeyboardAt(terminal));
    if (c.activeAtClose) desk.active = *c.activeAtClose;
    c.close();
    settle();
    EXPECT_FALSE(shell->isPopoverShown());
    EXPECT_EQ(desk.raised, c.raised);
    EXPECT_FALSE(app.isActive()) << "the main window took the keyboard";
  }
  // Our main window had it: it is key again and nothing is raised, whether
  // the application heard of that before the popover opened or not (a
  // taskbar's switch and the panel's click can arrive in either order).
  for (bool heardFirst : {true, false}) {
    SCOPED_TRACE(heardFirst ? "activation heard first" : "activation not heard yet");
    desk.raised.clear();
    app.activate();
    main->makeKeyWindow();
    ASSERT_NO_FATAL_FAILURE(openWithKeyboardAt(ActiveWindow{main->windowNumber(), own}, heardFirst));
    presenter.pressKey(keycode::kEscape, "\x1b");
    settle();
    EXPECT_TRUE(desk.raised.empty());
    EXPECT_TRUE(main->isKeyWindow());
    EXPECT_TRUE(app.isActive()) << "the keyboard left our main window";
  }
}

TEST_F(StatusPopoverTest, TheRightClickOffersTheAppsActionsAndLeavesNoMenuAttached) {
  makeShell(true);
  user.willDismissMenu();
  presenter.click(statusItemCentre(), MouseButton::Right);
  settle();
  ASSERT_EQ(user.menus.size(), 1u);
  EXPECT_EQ(user.menus[0].items,
            (std::vector<std::string>{"Show Sessions", "Open Home", "Settings…", "-", "Quit Glimmerpod"}));
  EXPECT_FALSE(shell->isPopoverShown());
  EXPECT_FALSE(item().menu()) << "the next left click toggles the popover again";
  presenter.click(statusItemCentre());
  settle();
  EXPECT_TRUE(shell->isPopoverShown());
  presenter.click(statusItemCentre());
  settle();

  // Each entry does what it says: the popover at the item, the main window
  // on its Sessions or Settings tab; the sessions entry never closes an open popover.
  struct Choice {
    const char* item;
    bool popover;
    std::optional<MainTab> tab;
  } choices[] = {{"Show Sessions", true, std::nullopt},
                 {"Show Sessions", true, std::nullopt},
                 {"Open Home", false, MainTab::sessions},
                 {"Settings…", false, MainTab::settings}};
  for (const Choice& c : choices) {
    SCOPED_TRACE(c.item);
    user.willChooseMenuItem(c.item);
    presenter.click(statusItemCentre(), MouseButton::Right);
    settle();
    EXPECT_EQ(shell->isPopoverShown(), c.popover);
    if (c.popover) {
      EXPECT_EQ(popoverWindow()->frame().maxY(), 876) << "under the band, at the item";
    } else {
      ASSERT_FALSE(mainWindows.empty());
      EXPECT_TRUE(mainWindows.back()->isShown());
      EXPECT_EQ(mainWindows.back()->tab, *c.tab);
    }
  }

  settings.setLanguage(AppSettings::Language::zh);
  user.willChooseMenuItem("退出 Glimmerpod");
  presenter.click(statusItemCentre(), MouseButton::Right);
  settle();
  EXPECT_TRUE(app.isTerminated());
  EXPECT_FALSE(item().menu());
}

TEST_F(StatusPopoverTest, ReturnEnterAndArrowsAreTakenOnlyWhenTypedIntoThePopover) {
  makeShell();
  // Another window of ours with a field that takes keys, like a search field.
  Window other(app, Rect::make(100, 100, 300, 200), windowstyle::kTitled);
  other.makeKeyAndOrderFront();
  shell->togglePopover();
  app.activate();
  settle();
  // Added after the popover's own monitor, it sees what that one passes on.
  std::vector<std::pair<uint16_t, bool>> reached;  // key code, typed into the popover
  auto after = app.monitors().addLocalMonitor(maskOf(EventType::KeyDown), [&](const Event& e) -> std::optional<Event> {
    reached.emplace_back(e.keyCode, e.host == popoverWindow());
    return e;
  });
  ASSERT_TRUE(popoverWindow()->isKeyWindow());
  const uint16_t keys[] = {keycode::kReturn, keycode::kKeypadEnter, keycode::kDownArrow, keycode::kUpArrow,
                           keycode::kLeftArrow, 0 /* a */};
  for (uint16_t k : keys) presenter.pressKey(k, k == 0 ? "a" : "");
  EXPECT_EQ(reached, (std::vector<std::pair<uint16_t, bool>>{{keycode::kLeftArrow, true}, {0, true}}));

  reached.clear();
  other.makeKeyWindow();
  ASSERT_TRUE(shell->isPopoverShown());
  for (uint16_t k : keys) presenter.pressKey(k, k == 0 ? "a" : "");
  EXPECT_EQ(reached.size(), std::size(keys)) << "keys typed into another window of ours pass untouched";
  for (const auto& [code, inPopover] : reached) EXPECT_FALSE(inPopover);

  // Closed, the monitor is gone (it gave the keyboard back: take it again).
  shell->popover().close();
  settle();
  app.activate();
  reached.clear();
  presenter.pressKey(keycode::kReturn, "\r");
  EXPECT_EQ(reached.size(), 1u);
}

TEST_F(StatusPopoverTest, WithoutAStatusItemTheToggleOnlyLogs) {
  AppShell bare(AppShell::Parts{app, ctx, loop.wallClock(), model, accessibility, actions, dataDir(), {}, {},
                                Calendar("UTC0")});
  bare.togglePopover();
  EXPECT_FALSE(bare.isPopoverShown());
  EXPECT_EQ(logLines(), std::vector<std::string>{"toggle ABORTED — no status button"});
}

}  // namespace
}  // namespace gp::shelltest
