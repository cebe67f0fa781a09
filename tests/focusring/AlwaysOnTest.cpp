// The always-on rings over a desktop with two editor windows: the front one
// shows two terminals that host sessions (shells 100 and 200) and holds the
// keyboard focus in the first, beside its code; the other window's terminal
// (shell 300) hosts none. Virtual time: scans on the ring queue, placements on the main loop.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "FocusRingFixture.h"
#include "app/core/model/SessionRow.h"
#include "app/settings/Status.h"
#include "platform/system/AXNames.h"

namespace gp {
namespace {

using test::FocusRingFixture;

constexpr ScreenRect kPaneOne{728, 610, 340, 280};
constexpr ScreenRect kPaneTwo{1084, 610, 340, 280};
constexpr std::uint32_t kFrontWindow = 32;

class AlwaysOnTest : public FocusRingFixture {
 protected:
  void SetUp() override {
    display = std::make_shared<RecordingRingDisplay>();
    loadScene("always-on.json");
    manifest(R"([{"pid": 100, "name": "zsh"}, {"pid": 200, "name": "node"}, {"pid": 300, "name": "bash"}])");
    settings.setRingAlwaysOn(true);
  }

  static SessionRow row(std::int32_t shell, SessionStatus status) {
    SessionRow r;
    r.shellPid = shell;
    r.status = status;
    r.cwd = "/p/" + std::to_string(shell);
    return r;
  }
  // A publish, then time for its scan and placement.
  void publish(const std::vector<SessionRow>& rows) {
    ring->updateAlwaysOn(rows);
    sched.advance(0.01);
  }
  // A publish late enough to scan again.
  void rescanLater(const std::vector<SessionRow>& rows) {
    sched.advance(2.5);
    publish(rows);
  }
  std::vector<std::int32_t> ringed() const {
    std::vector<std::int32_t> out;
    for (const auto& [pid, o] : display->overlays()) out.push_back(pid);
    return out;
  }
  // Moves the front window and, as the editor would lay it out, its panes.
  void moveFrontWindow(double dx) {
    ASSERT_TRUE(desktop->setWindowBounds(kFrontWindow, {720 + dx, 25, 720, 875}).ok());
    for (const auto& [tag, pane] : {std::pair{"one", kPaneOne}, std::pair{"two", kPaneTwo}}) {
      for (const std::string part : {"-pane", "-xterm"}) {
        ASSERT_TRUE(desktop->setElementAttribute(desktop->taggedElement(tag + part), ax::Position,
                                                 ScreenPoint{pane.x + dx, pane.y})
                        .ok());
      }
    }
  }
};

TEST_F(AlwaysOnTest, RingsSurroundExactlyThePanesThatHostSessions) {
  publish({row(100, SessionStatus::needs), row(200, SessionStatus::working), row(999, SessionStatus::needs)});
  ASSERT_EQ(ringed(), (std::vector<std::int32_t>{100, 200}))
      << "shell 300's window has no focused terminal; shell 999 has no pane";
  EXPECT_EQ(display->overlays().at(100).ringRect, paneRingRect(kPaneOne));
  EXPECT_EQ(display->overlays().at(200).ringRect, paneRingRect(kPaneTwo));
  EXPECT_EQ(display->overlays().at(100).look, ringLook(settings, SessionStatus::needs));
  EXPECT_EQ(display->overlays().at(200).look, ringLook(settings, SessionStatus::working));
  EXPECT_TRUE(display->overlays().at(100).visible);
  EXPECT_TRUE(ring->watchingSystem()) << "the system watch runs while rings are up";
  EXPECT_EQ(ring->observedEditor(), kEditor);
  EXPECT_TRUE(ring->observingWindow());

  // Nothing changes: a refresh within 2 s queues no scan, one later scans
  // and leaves every panel alone.
  ring->updateAlwaysOn({row(100, SessionStatus::needs), row(200, SessionStatus::working)});
  EXPECT_EQ(sched.pendingQueueTasks(), 0u) << "the same rows within 2 s: no scan";
  sched.advance(2.5);
  ring->updateAlwaysOn({row(100, SessionStatus::needs), row(200, SessionStatus::working)});
  EXPECT_EQ(sched.pendingQueueTasks(), 1u);
  sched.advance(0.01);
  for (const auto& [pid, o] : display->overlays()) {
    EXPECT_EQ(o.builds, 1) << pid;
    EXPECT_EQ(o.moves, 0) << pid;
  }
}

TEST_F(AlwaysOnTest, RingsFollowTheRowsStatusesAndColours) {
  struct Case {
    const char* what;
    std::vector<SessionRow> rows;
    std::vector<std::int32_t> ringed;
    int buildsOf100;
  };
  const std::vector<Case> cases = {
      {"a new status rebuilds the ring", {row(100, SessionStatus::working), row(200, SessionStatus::working)},
       {100, 200}, 2},
      {"a status without ring takes it away", {row(100, SessionStatus::idle), row(200, SessionStatus::working)},
       {200}, 0},
      {"a row gone takes its ring away", {row(200, SessionStatus::working)}, {200}, 0},
      {"the later of two rows counts", {row(100, SessionStatus::needs), row(100, SessionStatus::working),
                                        row(200, SessionStatus::working)}, {100, 200}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    publish({row(100, SessionStatus::needs), row(200, SessionStatus::working)});
    ASSERT_EQ(ringed(), (std::vector<std::int32_t>{100, 200}));
    publish(c.rows);
    EXPECT_EQ(ringed(), c.ringed);
    if (c.buildsOf100 > 0) {
      EXPECT_EQ(display->overlays().at(100).builds, c.buildsOf100);
    }
  }

  // A new colour for "working" rebuilds the working ring at the next refresh.
  SetUp();
  publish({row(100, SessionStatus::needs), row(200, SessionStatus::working)});
  settings.setUserColor(Color::rgb(0.1, 0.8, 0.2), SessionStatus::working);
  publish({row(100, SessionStatus::needs), row(200, SessionStatus::working)});
  EXPECT_EQ(display->overlays().at(200).builds, 2);
  EXPECT_EQ(display->overlays().at(200).look.accent, Status::accent(SessionStatus::working, settings));
  EXPECT_EQ(display->overlays().at(100).builds, 1);
}

TEST_F(AlwaysOnTest, RingsHideWhileTheWindowMovesAndFollowItAfterTheSettle) {
  std::size_t calls = desktop->accessibilityCalls();
  publish({row(100, SessionStatus::needs), row(200, SessionStatus::working)});
  ASSERT_EQ(ringed().size(), 2u);
  const std::size_t walkCalls = desktop->accessibilityCalls() - calls;

  const double start = sched.now();
  moveFrontWindow(-100);
  sched.advance(0.01);
  EXPECT_FALSE(display->overlays().at(100).visible) << "hidden at the first move";
  EXPECT_TRUE(ring->overlaysHidden());
  sched.advance(TerminalFocusRing::kLayoutSettle / 2 - (sched.now() - start));
  moveFrontWindow(-200);  // the burst goes on: the settle waits for its end
  sched.advance(TerminalFocusRing::kLayoutSettle - 0.03);
  EXPECT_FALSE(display->overlays().at(100).visible);
  EXPECT_EQ(display->overlays().at(100).ringRect, paneRingRect(kPaneOne)) << "not chasing the window";
  calls = desktop->accessibilityCalls();
  sched.advance(0.05);
  EXPECT_LT(desktop->accessibilityCalls() - calls, walkCalls / 2)
      << "the settle reads the kept panes again, without walking the panel";
  const auto& one = display->overlays().at(100);
  EXPECT_TRUE(one.visible) << "back a settle after the last move";
  ScreenRect moved = kPaneOne;
  moved.x -= 200;
  EXPECT_EQ(one.ringRect, paneRingRect(moved));
  EXPECT_EQ(one.moves, 1) << "a pure move keeps the content";
  EXPECT_EQ(one.builds, 1);
  EXPECT_EQ(ring->overlays().at(100).axRect, moved);
}

TEST_F(AlwaysOnTest, RingsHideWhileTheScreenIsParkedAndWhenTheirWindowIsMinimised) {
  publish({row(100, SessionStatus::needs)});
  ASSERT_EQ(ringed(), std::vector<std::int32_t>{100});

  // A window shown full screen in front parks the rings; one made meanwhile starts hidden.
  sim::Application player{.pid = 90, .desktopId = "org.example.player"};
  player.windows.push_back(sim::Window{.number = 90, .bounds = {0, 0, 1440, 900}, .layer = 20, .fullScreen = true});
  ASSERT_TRUE(desktop->addApplication(player).ok());
  sched.advance(TerminalFocusRing::kWatchPeriod);
  ASSERT_TRUE(ring->systemParked());
  EXPECT_FALSE(display->overlays().at(100).visible);
  publish({row(100, SessionStatus::needs), row(200, SessionStatus::working)});
  ASSERT_EQ(ringed(), (std::vector<std::int32_t>{100, 200}));
  EXPECT_FALSE(display->overlays().at(200).visible);
  ASSERT_TRUE(desktop->closeWindow(90).ok());
  sched.advance(TerminalFocusRing::kWatchPeriod);
  EXPECT_TRUE(display->overlays().at(100).visible);
  EXPECT_TRUE(display->overlays().at(200).visible);

  // Minimised: hidden at once. The editor's keyboard focus moves to its
  // other window, whose terminal hosts no ringed session.
  ASSERT_TRUE(desktop->setWindowMinimized(kFrontWindow, true).ok());
  sched.advance(0.01);
  EXPECT_FALSE(display->overlays().at(100).visible);
  EXPECT_TRUE(ring->overlaysHidden());
  ASSERT_TRUE(desktop->focusElement(desktop->taggedElement("three-terminal")).ok());
  sched.advance(TerminalFocusRing::kLayoutSettle + 0.01);
  EXPECT_TRUE(ringed().empty());

  // Back, with the focus in its terminal: the settle places the rings again.
  ASSERT_TRUE(desktop->setWindowMinimized(kFrontWindow, false).ok());
  ASSERT_TRUE(desktop->raiseWindow(kFrontWindow).ok());
  ASSERT_TRUE(desktop->focusElement(desktop->taggedElement("one-terminal")).ok());
  sched.advance(TerminalFocusRing::kLayoutSettle + 0.01);
  EXPECT_EQ(ringed(), (std::vector<std::int32_t>{100, 200}));
  EXPECT_TRUE(display->overlays().at(100).visible);
}

// The desktop's window list, the windows in `fullScreen` shown full screen.
class FullScreenWindows final : public WindowList {
 public:
  explicit FullScreenWindows(std::shared_ptr<WindowList> list) : list_(std::move(list)) {}
  std::vector<WindowInfo> windows(Option option) const override {
    std::vector<WindowInfo> out = list_->windows(option);
    for (WindowInfo& w : out) w.fullScreen = w.fullScreen || fullScreen.contains(w.number);
    return out;
  }
  Subscription watchChanges(std::function<void()> fn) const override { return list_->watchChanges(std::move(fn)); }
  std::set<std::uint32_t> fullScreen;

 private:
  std::shared_ptr<WindowList> list_;
};

// The editor shown full screen (its own full-screen key) is no other window
// in front of its panes: its rings stay.
TEST_F(AlwaysOnTest, RingsStayWhileTheirOwnEditorIsShownFullScreen) {
  auto windows = std::make_shared<FullScreenWindows>(services.windowList);
  services.windowList = windows;
  makeRing();
  publish({row(100, SessionStatus::needs), row(200, SessionStatus::working)});
  ASSERT_EQ(ringed(), (std::vector<std::int32_t>{100, 200}));

  windows->fullScreen.insert(kFrontWindow);
  ASSERT_TRUE(desktop->setWindowBounds(kFrontWindow, {0, 0, 1440, 900}).ok());
  sched.advance(TerminalFocusRing::kLayoutSettle + TerminalFocusRing::kWatchPeriod + 0.01);
  EXPECT_FALSE(ring->systemParked());
  EXPECT_TRUE(display->overlays().at(100).visible);
  EXPECT_TRUE(display->overlays().at(200).visible);

  // Another window shown full screen in front of it parks them.
  sim::Application player{.pid = 90, .desktopId = "org.example.player"};
  player.windows.push_back(sim::Window{.number = 90, .bounds = {0, 0, 1440, 900}, .layer = 20, .fullScreen = true});
  ASSERT_TRUE(desktop->addApplication(player).ok());
  sched.advance(TerminalFocusRing::kWatchPeriod);
  EXPECT_TRUE(ring->systemParked());
  EXPECT_FALSE(display->overlays().at(100).visible);
  ASSERT_TRUE(desktop->closeWindow(90).ok());
  sched.advance(TerminalFocusRing::kWatchPeriod);
  EXPECT_FALSE(ring->systemParked());
  EXPECT_TRUE(display->overlays().at(100).visible);
}

TEST_F(AlwaysOnTest, RingsGoWhenFocusLeavesTheEditorAndComeBackWithIt) {
  publish({row(100, SessionStatus::needs), row(200, SessionStatus::working)});
  ASSERT_EQ(ringed().size(), 2u);

  // Another application comes to the front.
  ASSERT_TRUE(desktop->activate(601, 0).ok());
  sched.advance(0.01);
  for (const auto& [pid, o] : display->overlays()) EXPECT_FALSE(o.visible) << pid;

  // The editor again: it is scanned at once and its rings show.
  ASSERT_TRUE(desktop->activate(kEditor, 0).ok());
  sched.advance(0.01);
  for (const auto& [pid, o] : display->overlays()) EXPECT_TRUE(o.visible) << pid;

  // The editor's focus in the other window's terminal: the rings follow the
  // panes that window shows (none hosts a watched session).
  ASSERT_TRUE(desktop->focusElement(desktop->taggedElement("three-terminal")).ok());
  ASSERT_TRUE(desktop->raiseWindow(31).ok());
  sched.advance(0.5);
  EXPECT_TRUE(ringed().empty());
  EXPECT_EQ(display->removedOverlays(), (std::vector<std::int32_t>{100, 200}));

  // No editor at all: everything is taken down.
  publish({row(100, SessionStatus::needs), row(300, SessionStatus::needs)});
  ASSERT_EQ(ringed(), std::vector<std::int32_t>{300});
  ASSERT_TRUE(desktop->quitApplication(kEditor).ok());
  sched.advance(2.5);
  publish({row(100, SessionStatus::needs), row(300, SessionStatus::needs)});
  EXPECT_TRUE(ringed().empty());
  EXPECT_FALSE(ring->alwaysOnObserving());
}

TEST_F(AlwaysOnTest, RingsStayAndFollowWhileTheEditorsFocusIsOutsideItsTerminals) {
  publish({row(100, SessionStatus::needs), row(200, SessionStatus::working)});
  ASSERT_EQ(ringed().size(), 2u);
  const auto visible = [&] {
    std::vector<std::int32_t> out;
    for (const auto& [pid, o] : display->overlays()) {
      if (o.visible) out.push_back(pid);
    }
    return out;
  };

  // Into the code: the rings stay, through the focus's settle and the
  // refreshes that follow.
  ASSERT_TRUE(desktop->focusElement(desktop->taggedElement("right-editor")).ok());
  sched.advance(TerminalFocusRing::kLayoutSettle + 0.05);
  EXPECT_EQ(visible(), (std::vector<std::int32_t>{100, 200}));
  sched.advance(2.5);
  publish({row(100, SessionStatus::needs), row(200, SessionStatus::working)});
  EXPECT_EQ(visible(), (std::vector<std::int32_t>{100, 200}));
  EXPECT_FALSE(ring->overlaysHidden());

  // The window moves while the focus is in the code: the rings follow it
  // after the settle, from the panel walked before.
  moveFrontWindow(-100);
  sched.advance(0.01);
  EXPECT_TRUE(visible().empty()) << "hidden while the window moves";
  sched.advance(TerminalFocusRing::kLayoutSettle);
  EXPECT_EQ(visible(), (std::vector<std::int32_t>{100, 200}));
  ScreenRect moved = kPaneOne;
  moved.x -= 100;
  EXPECT_EQ(display->overlays().at(100).ringRect, paneRingRect(moved));

  // Back into a terminal: the same rings, never rebuilt.
  ASSERT_TRUE(desktop->focusElement(desktop->taggedElement("two-terminal")).ok());
  sched.advance(TerminalFocusRing::kLayoutSettle + 0.05);
  EXPECT_EQ(visible(), (std::vector<std::int32_t>{100, 200}));
  EXPECT_EQ(display->overlays().at(100).builds, 1);
  EXPECT_EQ(display->overlays().at(200).builds, 1);

  // Another application in front hides them; with the editor behind it and
  // its focus in the code they stay hidden at the refreshes; the editor in
  // front again shows them.
  ASSERT_TRUE(desktop->focusElement(desktop->taggedElement("right-editor")).ok());
  sched.advance(TerminalFocusRing::kLayoutSettle + 0.05);
  ASSERT_TRUE(desktop->activate(601, 0).ok());
  sched.advance(0.01);
  EXPECT_TRUE(visible().empty());
  sched.advance(2.5);
  publish({row(100, SessionStatus::needs), row(200, SessionStatus::working)});
  EXPECT_TRUE(visible().empty());
  ASSERT_TRUE(desktop->activate(kEditor, 0).ok());
  sched.advance(0.01);
  EXPECT_EQ(visible(), (std::vector<std::int32_t>{100, 200}));
}

// The editor announces no change of its layout: the rings read their panes'
// boxes again while they show over the front editor.
TEST_F(AlwaysOnTest, RingsFollowAPanelResizedSplitOrClosedWithoutAWindowEvent) {
  publish({row(100, SessionStatus::needs), row(200, SessionStatus::working), row(300, SessionStatus::needs)});
  ASSERT_EQ(ringed(), (std::vector<std::int32_t>{100, 200}));
  EXPECT_TRUE(ring->alwaysOnFollowing());
  const auto setFrame = [&](const std::string& tag, ScreenRect r) {
    for (const std::string part : {"-pane", "-xterm"}) {
      ASSERT_TRUE(desktop->setElementAttribute(desktop->taggedElement(tag + part), ax::Position, r.origin()).ok());
      ASSERT_TRUE(desktop->setElementAttribute(desktop->taggedElement(tag + part), ax::Size, r.size()).ok());
    }
  };

  // Still: a poll reads one box per pane, nothing more.
  sched.advance(1);
  std::size_t before = desktop->accessibilityCalls();
  sched.advance(AlwaysOnRings::kFollowIdle);
  // One box per pane: its position and size, the two reads this desktop takes.
  EXPECT_EQ(desktop->accessibilityCalls() - before, 4u) << "one read of each pane's box";
  EXPECT_EQ(display->overlays().at(100).moves, 0);

  // The panel grows upwards, with no window event and no refresh: the next
  // look sees it and hides the rings, which come back at their new places
  // once the panes keep still.
  const ScreenRect taller1{728, 510, 340, 380}, taller2{1084, 510, 340, 380};
  setFrame("one", taller1);
  setFrame("two", taller2);
  sched.advance(AlwaysOnRings::kFollowIdle + 0.01);
  EXPECT_TRUE(ring->overlaysHidden()) << "hidden while the layout moves";
  sched.advance(TerminalFocusRing::kLayoutSettle);
  EXPECT_FALSE(ring->overlaysHidden());
  EXPECT_EQ(display->overlays().at(100).ringRect, paneRingRect(taller1));
  EXPECT_EQ(display->overlays().at(200).ringRect, paneRingRect(taller2));

  // A split: a third terminal beside the two, which shrink; the panel is
  // walked again and the new pane gets its ring.
  manifest(R"([{"pid": 100, "name": "zsh"}, {"pid": 200, "name": "node"}, {"pid": 300, "name": "fish"}])");
  const ScreenRect third{1190, 510, 230, 380};
  sim::Element pane{.tag = "new-pane", .frame = third, .classes = {"terminal-wrapper"}};
  pane.children.push_back(sim::Element{.tag = "new-xterm", .frame = third, .classes = {"xterm"}});
  pane.children.back().children.push_back(sim::Element{.tag = "new-terminal",
                                                       .role = "AXTextArea",
                                                       .description = "Terminal 3, fish run command: claude",
                                                       .frame = ScreenRect{1192, 512, 1, 18},
                                                       .classes = {"xterm-helper-textarea"}});
  ASSERT_TRUE(desktop->addElement(desktop->taggedElement("right-panel"), pane).ok());
  const ScreenRect narrow1{728, 510, 230, 380}, narrow2{960, 510, 230, 380};
  setFrame("one", narrow1);
  setFrame("two", narrow2);
  sched.advance(AlwaysOnRings::kFollowMoving + TerminalFocusRing::kLayoutSettle + 0.02);
  EXPECT_EQ(ringed(), (std::vector<std::int32_t>{100, 200, 300}));
  EXPECT_FALSE(ring->overlaysHidden());
  EXPECT_EQ(display->overlays().at(300).ringRect, paneRingRect(third));
  EXPECT_EQ(display->overlays().at(100).ringRect, paneRingRect(narrow1));

  // The split closes: its ring goes.
  ASSERT_TRUE(desktop->removeElement(desktop->taggedElement("new-pane")).ok());
  sched.advance(AlwaysOnRings::kFollowIdle + TerminalFocusRing::kLayoutSettle + 0.02);
  EXPECT_EQ(ringed(), (std::vector<std::int32_t>{100, 200}));
  EXPECT_FALSE(ring->overlaysHidden());

  // Another application in front: the rings hide and nothing is read.
  ASSERT_TRUE(desktop->activate(601, 0).ok());
  sched.advance(0.01);
  EXPECT_FALSE(ring->alwaysOnFollowing());
  before = desktop->accessibilityCalls();
  sched.advance(2);
  EXPECT_EQ(desktop->accessibilityCalls(), before);
}

// An editor too busy to answer a follow's reads in time (a loaded machine)
// has told nothing about its layout: the rings stay on their panes, and
// follow again once it answers.
TEST_F(AlwaysOnTest, RingsStayWhileTheEditorIsTooBusyToAnswerAndFollowOnceItAnswers) {
  publish({row(100, SessionStatus::needs), row(200, SessionStatus::working)});
  ASSERT_EQ(ringed(), (std::vector<std::int32_t>{100, 200}));
  ASSERT_TRUE(ring->alwaysOnFollowing());
  sched.advance(1);

  ASSERT_TRUE(desktop->setResponseDelay(kEditor, 60).ok());
  for (int look = 0; look < 8; ++look) {
    sched.advance(AlwaysOnRings::kFollowIdle);
    ASSERT_FALSE(ring->overlaysHidden()) << "look " << look;
  }
  EXPECT_TRUE(display->overlays().at(100).visible);
  EXPECT_TRUE(display->overlays().at(200).visible);
  EXPECT_EQ(display->overlays().at(100).ringRect, paneRingRect(kPaneOne));

  ASSERT_TRUE(desktop->setResponseDelay(kEditor, 0).ok());
  moveFrontWindow(-100);
  sched.advance(AlwaysOnRings::kFollowIdle + TerminalFocusRing::kLayoutSettle + 0.02);
  EXPECT_FALSE(ring->overlaysHidden());
  ScreenRect moved = kPaneOne;
  moved.x -= 100;
  EXPECT_EQ(display->overlays().at(100).ringRect, paneRingRect(moved));
  EXPECT_FALSE(desktop->setResponseDelay(4242, 1).ok()) << "no such application";
}

// Jumps leave nothing running behind them. With the rings up and
// followed, each jump pulses a ring, moves the editor's window, brings its
// other window forward and back, and ends with another application in front
// and no ring showing: every time with as many live timers, listeners on the
// desktop (observers, watches) and queued tasks (scans) as the first time.
TEST_F(AlwaysOnTest, JumpsLeaveNoTimerWatchOrQueuedScanBehind) {
  const std::vector<SessionRow> rows = {row(100, SessionStatus::needs), row(200, SessionStatus::working)};
  publish(rows);
  ASSERT_EQ(ringed().size(), 2u);
  EXPECT_TRUE(ring->alwaysOnWatchingWindowList()) << "the rings follow the window list's changes while they show";

  struct Live {
    std::size_t timers = 0, listeners = 0, tasks = 0;
    bool operator==(const Live&) const = default;
  };
  // Another application in front, with time for every settle, fade,
  // learning step and scan to end.
  const auto awayAndCount = [&] {
    EXPECT_TRUE(desktop->activate(601, 0).ok());
    sched.advance(0.01);
    for (const auto& [pid, o] : display->overlays()) EXPECT_FALSE(o.visible) << pid;
    sched.advance(10);
    EXPECT_FALSE(ring->alwaysOnFollowing()) << "the editor behind: nothing is read";
    EXPECT_FALSE(ring->alwaysOnWatchingWindowList());
    return Live{sched.activeTimers(), desktop->listenerCount(), sched.pendingMainTasks() + sched.pendingQueueTasks()};
  };
  const Live first = awayAndCount();

  for (int jump = 1; jump <= 4; ++jump) {
    SCOPED_TRACE("jump " + std::to_string(jump));
    ASSERT_TRUE(desktop->activate(kEditor, 0).ok());
    sched.advance(0.01);
    ring->highlight(paneRing(jump % 2 ? 100 : 200), true, true);
    sched.advance(0.5);
    EXPECT_TRUE(ring->alwaysOnFollowing());
    moveFrontWindow(jump % 2 ? -50.0 : 0.0);
    sched.advance(1);
    ASSERT_TRUE(desktop->focusElement(desktop->taggedElement("three-terminal")).ok());
    ASSERT_TRUE(desktop->raiseWindow(31).ok());
    sched.advance(0.5);
    ASSERT_TRUE(desktop->focusElement(desktop->taggedElement("one-terminal")).ok());
    ASSERT_TRUE(desktop->raiseWindow(kFrontWindow).ok());
    ring->updateAlwaysOn(rows);
    sched.advance(1);
    EXPECT_EQ(ringed().size(), 2u);
    const Live now = awayAndCount();
    EXPECT_EQ(now.timers, first.timers);
    EXPECT_EQ(now.listeners, first.listeners);
    EXPECT_EQ(now.tasks, first.tasks);
  }
}

TEST_F(AlwaysOnTest, NoScanRunsWhileTheSettingIsOff) {
  settings.setRingAlwaysOn(false);
  const std::size_t calls = desktop->accessibilityCalls();
  for (int i = 0; i < 3; ++i) {
    publish({row(100, SessionStatus::needs), row(200, SessionStatus::working)});
    sched.advance(2.5);
  }
  EXPECT_EQ(desktop->accessibilityCalls(), calls);
  EXPECT_EQ(sched.pendingQueueTasks(), 0u);
  EXPECT_TRUE(ringed().empty());
  EXPECT_FALSE(ring->alwaysOnObserving());

  // On, then off again: the rings and every observer go at the next refresh.
  settings.setRingAlwaysOn(true);
  publish({row(100, SessionStatus::needs), row(200, SessionStatus::working)});
  ASSERT_EQ(ringed().size(), 2u);
  settings.setRingAlwaysOn(false);
  publish({row(100, SessionStatus::needs), row(200, SessionStatus::working)});
  EXPECT_TRUE(ringed().empty());
  EXPECT_FALSE(ring->alwaysOnObserving());
  EXPECT_FALSE(ring->observingWindow());
  EXPECT_EQ(ring->observedEditor(), 0);
  const std::size_t after = desktop->accessibilityCalls();
  moveFrontWindow(-50);
  sched.advance(1);
  publish({row(100, SessionStatus::needs)});
  sched.advance(3);
  EXPECT_EQ(desktop->accessibilityCalls(), after) << "no scan and no observer while off";
}

// Both terminals' names stand for both shells, and no window's list holds
// both panes, so their order tells nothing: only the focus report,
// confirmed by two scans, and what was learned from it decide.
class AlwaysOnOwnersTest : public AlwaysOnTest {
 protected:
  void SetUp() override {
    AlwaysOnTest::SetUp();
    manifest(R"([{"pid": 100, "name": "zsh"}, {"pid": 200, "name": "zsh"}])");
    manifest(R"([{"pid": 100, "name": "node"}, {"pid": 200, "name": "node"}])", "terminals-2.json");
  }
  std::optional<std::int32_t> learned(std::int64_t index) {
    return onRingQueue([index](RingQueueState& state) {
      return state.locator().learnedPanes().owner(kFrontWindow, index);
    });
  }
  std::optional<FocusObservation> focusObservation() {
    return onRingQueue([](RingQueueState& state) { return state.focusObservation(); });
  }
};

TEST_F(AlwaysOnOwnersTest, AConfirmedReportDecidesAPaneAndIsLearned) {
  const std::vector<SessionRow> rows = {row(100, SessionStatus::needs), row(200, SessionStatus::working)};
  report("200:1");
  publish(rows);
  EXPECT_TRUE(ringed().empty()) << "one report is not trusted yet";
  ASSERT_TRUE(focusObservation().has_value());
  EXPECT_EQ(*focusObservation(), (TerminalFocusRing::FocusObservation{kFrontWindow, 1, 200}));
  EXPECT_FALSE(learned(1));

  rescanLater(rows);
  EXPECT_EQ(ringed(), std::vector<std::int32_t>{200});
  EXPECT_EQ(display->overlays().at(200).ringRect, paneRingRect(kPaneOne));
  EXPECT_EQ(learned(1), 200);

  // The report changes with the focus: the scan once the focus has settled
  // only records it; the next one trusts it.
  ASSERT_TRUE(desktop->focusElement(desktop->taggedElement("two-terminal")).ok());
  report("100:1");
  sched.advance(TerminalFocusRing::kLayoutSettle + 0.01);
  EXPECT_EQ(ringed(), std::vector<std::int32_t>{200}) << "pane 1 keeps its learned owner";
  EXPECT_EQ(*focusObservation(), (TerminalFocusRing::FocusObservation{kFrontWindow, 2, 100}));
  EXPECT_FALSE(learned(2));
  rescanLater(rows);
  EXPECT_EQ(ringed(), (std::vector<std::int32_t>{100, 200}));
  EXPECT_EQ(learned(2), 100);

  // In the background the observation is forgotten; the learned panes decide.
  ASSERT_TRUE(desktop->setFrontmost(601).ok());
  report("200:1");
  rescanLater(rows);
  EXPECT_FALSE(focusObservation().has_value());
  EXPECT_EQ(ringed(), (std::vector<std::int32_t>{100, 200}));
}

TEST_F(AlwaysOnOwnersTest, APulseLearnsTheFocusedPaneAndPulsesItsNewRing) {
  const std::vector<SessionRow> rows = {row(100, SessionStatus::needs), row(200, SessionStatus::working)};
  publish(rows);
  ASSERT_TRUE(ringed().empty());

  // The one-shot ring of shell 100, as the always-on setting turns it: a pulse.
  ring->flashFocused(paneRing(100));
  EXPECT_EQ(ring->pendingEmphasis(), 100);
  sched.advance(0.34);
  EXPECT_TRUE(ringed().empty());
  sched.advance(0.02);
  EXPECT_EQ(learned(1), 100) << "the learning step 0.35 s after the pulse";
  ASSERT_EQ(ringed(), std::vector<std::int32_t>{100});
  EXPECT_EQ(display->overlays().at(100).builds, 2) << "created, then pulsed";
  EXPECT_EQ(ring->pendingEmphasis(), 0);

  // A pulse of a ring that is up rebuilds it at once.
  sched.advance(20);
  ring->flashFocused(paneRing(100));
  EXPECT_EQ(display->overlays().at(100).builds, 3);

  // A shell the focused pane's name does not list is not learned, and its
  // pulse lapses after 8 s.
  sched.advance(20);
  ring->flashFocused(paneRing(777));
  sched.advance(9);
  rescanLater(rows);
  EXPECT_EQ(ring->pendingEmphasis(), 0);
  EXPECT_EQ(learned(1), 100);
}

// Both terminals of the front window are named "claude", as the client names
// them, and the window's list holds them in the order they were opened: each
// pane is its own shell's at the first scan, whatever the focus and the
// report do.
class AlwaysOnSameNameTest : public AlwaysOnTest {
 protected:
  void SetUp() override {
    AlwaysOnTest::SetUp();
    name("one", 1, "claude");
    name("two", 2, "claude");
    manifest(R"([{"pid": 100, "name": "claude"}, {"pid": 200, "name": "✳ claude"}])");
    manifest(R"([{"pid": 300, "name": "bash"}])", "terminals-2.json");
  }
  void name(const std::string& tag, int number, const std::string& title) {
    ASSERT_TRUE(desktop
                    ->setElementAttribute(desktop->taggedElement(tag + "-terminal"), ax::Description,
                                          "Terminal " + std::to_string(number) + ", " + title + " run command: x")
                    .ok());
  }
  std::map<std::int32_t, ScreenRect> rings() const {
    std::map<std::int32_t, ScreenRect> out;
    for (const auto& [pid, o] : display->overlays()) out[pid] = o.ringRect;
    return out;
  }
  const std::map<std::int32_t, ScreenRect> both{{100, paneRingRect(kPaneOne)}, {200, paneRingRect(kPaneTwo)}};
};

TEST_F(AlwaysOnSameNameTest, EachPaneIsItsShellsAtTheFirstScanAndStaysSo) {
  const std::vector<SessionRow> rows = {row(100, SessionStatus::needs), row(200, SessionStatus::working)};
  publish(rows);
  EXPECT_EQ(rings(), both) << "no report was needed";

  // The focus moves to the second pane; the report follows it, or lags
  // behind it for good (a window that does not know it has the focus
  // reports nothing): the rings stay on their panes.
  ASSERT_TRUE(desktop->focusElement(desktop->taggedElement("two-terminal")).ok());
  report("200:1");
  sched.advance(TerminalFocusRing::kLayoutSettle + 0.01);
  EXPECT_EQ(rings(), both);
  report("100:1");
  for (int i = 0; i < 3; ++i) rescanLater(rows);
  EXPECT_EQ(rings(), both) << "a stale report, confirmed by scans, moves no ring";
  EXPECT_EQ(onRingQueue([](RingQueueState& state) { return state.locator().learnedPanes().owner(kFrontWindow, 2); }),
            200);

  // The first session ends: its terminal is named "bash" again.
  name("one", 1, "bash");
  manifest(R"([{"pid": 100, "name": "bash"}, {"pid": 200, "name": "✳ claude"}])");
  rescanLater({row(200, SessionStatus::working)});
  EXPECT_EQ(rings(), (std::map<std::int32_t, ScreenRect>{{200, paneRingRect(kPaneTwo)}}));
}

// A terminal of the name whose session has ended (the client left its name)
// is no other session's pane.
TEST_F(AlwaysOnSameNameTest, ATerminalOfTheNameWithoutASessionTakesNoRing) {
  publish({row(100, SessionStatus::needs)});
  EXPECT_EQ(rings(), (std::map<std::int32_t, ScreenRect>{{100, paneRingRect(kPaneOne)}}));
  sched.advance(5);
  publish({row(200, SessionStatus::needs)});
  EXPECT_EQ(rings(), (std::map<std::int32_t, ScreenRect>{{200, paneRingRect(kPaneTwo)}}));
}

// Two windows whose lists both fit the panel: the one that holds the
// reported terminal is the window the user is in; without a report neither.
TEST_F(AlwaysOnSameNameTest, TheReportedTerminalsListWinsWhereTwoWindowsListsFit) {
  manifest(R"([{"pid": 400, "name": "claude"}, {"pid": 500, "name": "claude"}])", "terminals-3.json");
  const std::vector<SessionRow> rows = {row(100, SessionStatus::needs), row(200, SessionStatus::working),
                                        row(400, SessionStatus::needs), row(500, SessionStatus::working)};
  publish(rows);
  EXPECT_TRUE(rings().empty());
  ASSERT_TRUE(desktop->setFrontmost(601).ok());  // no report is confirmed: only the lists decide
  report("500:1");
  rescanLater(rows);
  EXPECT_EQ(rings(),
            (std::map<std::int32_t, ScreenRect>{{400, paneRingRect(kPaneOne)}, {500, paneRingRect(kPaneTwo)}}));
  report("100:1");
  rescanLater(rows);
  EXPECT_EQ(rings(), both);
}

}  // namespace
}  // namespace gp
