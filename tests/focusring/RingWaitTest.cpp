// The waits on the ring queue, in virtual time: how often they try, when they
// give up, what they find, and that a newer arming makes an older wait stale.
#include <gtest/gtest.h>

#include "FocusRingFixture.h"
#include "platform/ui/Event.h"

namespace gp {
namespace {

using test::FocusRingFixture;

class RingWaitTest : public FocusRingFixture {};

TEST_F(RingWaitTest, ArmingTwiceShowsOnlyTheSecondRing) {
  loadScene("split-panes.json");
  manifest(R"([{"pid": 100, "name": "zsh"}, {"pid": 200, "name": "node"}])");
  report("200:1");
  // Both would be found at once; the first wait finds its generation stale.
  ring->highlightWindow({.appPid = kEditor, .desktopId = "code", .status = SessionStatus::needs});
  ring->highlight(paneRing(200));
  sched.advance(10);
  ASSERT_EQ(display->shown().size(), 1u);
  EXPECT_EQ(display->shown()[0].ringRect, paneRingRect({724, 610, 700, 280}));

  // A dismissal during a wait stops it at its next try: shell 100 is not
  // focused, so the wait would go on trying for six seconds.
  report("200:1");
  ring->highlight(paneRing(100, SessionStatus::working));
  sched.advance(0.2);
  EXPECT_EQ(sched.pendingQueueTasks(), 1u);
  ring->dismiss();
  sched.advance(0.2);
  EXPECT_EQ(sched.pendingQueueTasks(), 0u) << "the stale wait queued no further try";
  EXPECT_EQ(display->shown().size(), 1u);
}

TEST_F(RingWaitTest, APaneWaitTriesUntilTheEditorHasFocusedThePane) {
  loadScene("split-panes.json");
  manifest(R"([{"pid": 100, "name": "zsh"}, {"pid": 200, "name": "node"}])");
  // The jump asked for shell 100; the editor still shows the other terminal.
  report("200:1");
  const double start = sched.now();
  ring->highlight(paneRing(100));
  runTo(start, 0.20);
  EXPECT_FALSE(ring->isShown());
  // The editor focuses the pane, then its extension reports it.
  ASSERT_TRUE(desktop->focusElement(desktop->taggedElement("terminal-1")).ok());
  report("100:1");
  runTo(start, 0.239);
  EXPECT_FALSE(ring->isShown());
  runTo(start, 0.24);
  ASSERT_TRUE(ring->isShown()) << "found on the third try, 0.24 s after arming";
  EXPECT_EQ(display->current()->ringRect, paneRingRect({8, 610, 700, 280}));
}

TEST_F(RingWaitTest, APaneWaitGivesUpAfterItsTwentyNinthTry) {
  loadScene("one-pane.json");
  manifest(R"([{"pid": 100, "name": "zsh"}])");
  report("200:1");  // another shell, all along
  const double start = sched.now();
  ring->highlight(paneRing(100));
  // Tries at 0, 0.12 … 0.96 (8 quick ones and the first slow), then every 0.25 s.
  runTo(start, 5.95);
  EXPECT_EQ(sched.pendingQueueTasks(), 1u) << "the last try is still to come";
  report("200:1");
  runTo(start, 5.97);
  EXPECT_EQ(sched.pendingQueueTasks(), 0u) << "the 29th try, at 5.96 s, was the last";
  report("100:1");
  sched.advance(30);
  EXPECT_TRUE(display->shown().empty()) << "a report after the last try comes too late";
  EXPECT_TRUE(ring->listening()) << "the arming stays until the next one";
}

TEST_F(RingWaitTest, AStaleReportIsIgnoredUnlessTheArmingTakesAnyAge) {
  loadScene("one-pane.json");
  manifest(R"([{"pid": 100, "name": "zsh"}])");
  report("100:1", 3.1);
  ring->highlight(paneRing(100));
  sched.advance(10);
  EXPECT_FALSE(ring->isShown()) << "written before the jump: not this jump's focus";

  report("100:1", 3.1);
  ring->flashInterrupted(paneRing(100));
  sched.advance(0);
  EXPECT_TRUE(ring->isShown());

  sched.advance(10);
  report("100:1", 3.1);
  ring->highlight(paneRing(100), false);
  sched.advance(0);
  EXPECT_TRUE(ring->isShown()) << "a highlight that is not strict";
}

TEST_F(RingWaitTest, WithoutATargetTheFocusedWindowIsRungUnlessATerminalIsReported) {
  struct Case {
    const char* what;
    std::int32_t target;
    const char* report;  // nullptr: none
    bool rings;
  };
  const Case cases[] = {
      {"no shell, no report", 0, nullptr, true},
      {"no shell, a report of some terminal", 0, "100:1", false},
      {"no shell, an unreadable report", 0, "junk", true},
      {"a negative shell", -1, nullptr, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    loadScene("one-pane.json");
    if (c.report) report(c.report);
    const double start = sched.now();
    ring->highlight(paneRing(c.target));
    runTo(start, 0.49);
    EXPECT_FALSE(ring->isShown());
    runTo(start, 0.5);
    EXPECT_EQ(ring->isShown(), c.rings) << "decided at the third try, 0.5 s after arming";
    EXPECT_EQ(sched.pendingQueueTasks(), c.rings ? 1u : 0u) << "the wait is over; a shown ring follows";
    if (!c.rings) continue;
    // The editor's window, grown by the pane pads.
    EXPECT_EQ(display->current()->ringRect, paneRingRect({0, 25, 1440, 875}));
    EXPECT_EQ(display->current()->anchorWindowNumber, 31u);
  }
}

TEST_F(RingWaitTest, AWindowWaitRingsItsWindowOrTheFocusedOne) {
  struct Case {
    const char* what;
    pid_t app;
    std::optional<std::uint32_t> windowId;
    double pad;
    ScreenRect ringRect;  // screen coordinates
    std::uint32_t anchor;
  };
  const Case cases[] = {
      {"the window asked for, the desktop app's pad inside it", 610, 40u,
       TerminalFocusRing::kWinPad, {305, 125, 990, 690}, 40},
      // (the anchor is the front window over its centre: jumps raise the window first)
      {"a window behind the front one", 700, 51u, TerminalFocusRing::kTermWinPad,
       {196, 246, 808, 508}, 50},
      {"no window named: the focused one", 700, std::nullopt, TerminalFocusRing::kTermWinPad,
       {96, 296, 808, 508}, 50},
      {"a window that is gone: the focused one", 700, 99u, TerminalFocusRing::kTermWinPad,
       {96, 296, 808, 508}, 50},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    loadScene("window-apps.json");
    ring->highlightWindow(
        {.appPid = c.app, .desktopId = "b", .status = SessionStatus::done, .pad = c.pad, .windowId = c.windowId});
    sched.runUntilIdle();
    ASSERT_TRUE(display->current());
    EXPECT_EQ(display->current()->ringRect, c.ringRect);
    EXPECT_EQ(display->current()->anchorWindowNumber, c.anchor);
    EXPECT_EQ(ring->armed().target, 0);
    EXPECT_EQ(ring->armed().padX, c.pad);
  }
}

TEST_F(RingWaitTest, AWindowWaitTriesFourTimesInThreeQuartersOfASecond) {
  struct Case {
    double windowAppearsAt;  // seconds after arming
    bool rings;
  };
  const Case cases[] = {{0.6, true}, {0.8, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.windowAppearsAt);
    loadScene("window-apps.json");
    const double start = sched.now();
    ring->highlightWindow({.appPid = 800, .desktopId = "com.example.windowless", .status = SessionStatus::done});
    runTo(start, c.windowAppearsAt);
    ASSERT_TRUE(desktop->addWindow(800, sim::Window{.number = 80, .bounds = {0, 0, 400, 300}}).ok());
    runTo(start, 2);
    EXPECT_EQ(ring->isShown(), c.rings);
    EXPECT_EQ(sched.pendingQueueTasks(), c.rings ? 1u : 0u) << "the wait is over; a shown ring follows";
  }
}

TEST_F(RingWaitTest, AClickKeepsTheShownRingAboveItsWindow) {
  loadScene("one-pane.json");
  manifest(R"([{"pid": 100, "name": "zsh"}])");
  report("100:1");
  auto captioned = paneRing(100);
  captioned.caption.project = "app";  // a click does not dismiss it
  ring->highlight(captioned);
  EXPECT_FALSE(ring->reorderingOnClicks()) << "installed when the ring shows";
  sched.runUntilIdle();
  ASSERT_TRUE(ring->reorderingOnClicks());

  // Shown and faded in: put above its window once. Then the follow loop does
  // it every 0.2 s, and a click four times within 0.18 s.
  EXPECT_EQ(display->orderings(), std::vector<std::uint32_t>{31});
  const double start = sched.now();
  monitors.runGlobal(Event::mouse(EventType::LeftMouseDown, {}));
  sched.runUntilIdle();
  EXPECT_EQ(display->orderings().size(), 2u) << "at once";
  runTo(start, 0.18);
  EXPECT_EQ(display->orderings(), std::vector<std::uint32_t>(5, 31));
  runTo(start, 0.2);
  EXPECT_EQ(display->orderings().size(), 6u) << "the follow tick";
  monitors.runLocal(Event::mouse(EventType::RightMouseDown, {}));
  runTo(start, 0.38);
  EXPECT_EQ(display->orderings().size(), 10u);

  ring->dismiss();
  EXPECT_FALSE(ring->reorderingOnClicks());
  monitors.runGlobal(Event::mouse(EventType::LeftMouseDown, {}));
  sched.advance(1);
  EXPECT_EQ(display->orderings().size(), 10u) << "neither clicks nor a follow loop after the dismissal";
}

TEST_F(RingWaitTest, AWindowOffEveryScreenLeavesTheRingWithoutAnchor) {
  loadScene("window-apps.json");
  auto dialog = sim::Window{.number = 42, .bounds = {300, 80, 400, 300}, .orderedIn = false};
  ASSERT_TRUE(desktop->addWindow(610, dialog).ok());
  ring->highlightWindow({.appPid = 610, .desktopId = "b", .status = SessionStatus::done, .windowId = 42u});
  sched.runUntilIdle();
  ASSERT_TRUE(ring->isShown());
  EXPECT_EQ(display->current()->anchorWindowNumber, 40u)
      << "not on screen: the application's front window holds the ring";
  // Without any window on screen there is no anchor, and clicks re-order nothing.
  ASSERT_TRUE(desktop->setWindowMinimized(40, true).ok());
  ring->highlightWindow({.appPid = 610, .desktopId = "b", .status = SessionStatus::needs, .windowId = 40u});
  sched.runUntilIdle();
  ASSERT_TRUE(ring->isShown());
  EXPECT_EQ(display->current()->anchorWindowNumber, 0u);
  const std::size_t before = display->orderings().size();
  monitors.runGlobal(Event::mouse(EventType::RightMouseDown, {}));
  sched.advance(1);
  EXPECT_EQ(display->orderings().size(), before);
}

}  // namespace
}  // namespace gp
