// The ring on real threads: a running main loop and the ring queue on a
// thread of its own, the editor changing its focus while the waits poll.
// Built with -fsanitize=thread (make tsan-test) this shows that the waits
// and the main thread share no field without the generation hop.
#include <gtest/gtest.h>

#include "app/focusring/RecordingRingDisplay.h"
#include "app/focusring/TerminalFocusRing.h"
#include "app/settings/AppSettings.h"
#include "platform/foundation/MemoryDefaults.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RecordingSystemLog.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SystemClock.h"
#include "platform/foundation/ThreadQueueFactory.h"
#include "platform/simulated/SceneLoader.h"
#include "platform/simulated/SimulatedServices.h"
#include "platform/system/FakeProcessTable.h"
#include "platform/ui/EventMonitors.h"
#include "tests/support/TempDir.h"

namespace gp {
namespace {

class RingThreadsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto loaded = sim::loadDesktop(std::string(GP_FIXTURES_DIR) + "/focusring/scenes/split-panes.json",
                                   &clock.media());
    ASSERT_TRUE(loaded.ok()) << loaded.error().message;
    desktop = std::move(*loaded);
    services = makeSimulatedServices(desktop, loop);
    data.write("terminals-1.json", R"([{"pid": 100, "name": "zsh"}, {"pid": 200, "name": "node"}])");
    data.write("active-terminal", "200:1");
    for (pid_t shell : {100, 200}) processes.put(shell, 1, {"zsh"});
    ring = TerminalFocusRing::create(
        {loop, queues, clock.wall(), settings, log, *services.accessibility, *services.windowList,
         *services.screens, *services.workspace, processes, monitors, data.path(), "com.glimmerpod.app"},
        display);
    // Only keeps a broken wait from hanging the suite.
    loop.after(20.0, [this] {
      timedOut = true;
      loop.stop();
    });
  }
  void TearDown() override {
    // The ring goes on the main thread, after the work that still holds it.
    std::weak_ptr<TerminalFocusRing> gone = ring;
    ring.reset();
    for (int i = 0; i < 200 && !gone.expired(); ++i) loop.runFor(0.01);
    EXPECT_TRUE(gone.expired());
  }
  // Runs the loop until `done` holds, checking every 10 ms.
  void runUntil(std::function<bool()> done) {
    LoopHandle check = loop.addTimer(0.01, true, [this, done] {
      if (done()) loop.stop();
    });
    loop.run();
    check.invalidate();
    ASSERT_FALSE(timedOut) << "stopped by the watchdog";
  }

  SystemClock clock;
  RunLoop loop{clock.media()};
  ThreadQueueFactory queues;
  MemoryDefaults defaults;
  NotificationCenter center{loop};
  AppSettings settings{defaults, center, "/nonexistent/data",
                       [] { return std::vector<std::string>{"en"}; }};
  RecordingSystemLog log;
  EventMonitors monitors;
  FakeProcessTable processes;
  test::TempDir data;
  std::shared_ptr<SimulatedDesktop> desktop;
  DesktopServices services;
  std::shared_ptr<RecordingRingDisplay> display = std::make_shared<RecordingRingDisplay>();
  std::shared_ptr<TerminalFocusRing> ring;
  bool timedOut = false;
};

TEST_F(RingThreadsTest, RearmingWhileTheWaitsPollShowsOnlyTheLastRing) {
  TerminalFocusRing::PaneRing pane{.editorPid = 501, .shellPid = 100, .status = SessionStatus::needs};
  ring->prewarm();
  // Armings in quick succession, each while the previous wait may be in the
  // middle of a try on the ring queue.
  for (int i = 0; i < 5; ++i) {
    loop.after(0.02 * i, [this, pane, i] {
      auto p = pane;
      p.caption.task = "arming " + std::to_string(i);
      ring->highlight(p);
    });
  }
  // Then the editor focuses the pane and its extension reports it.
  loop.after(0.2, [this] {
    ASSERT_TRUE(desktop->focusElement(desktop->taggedElement("terminal-1")).ok());
    data.write("active-terminal", "100:1");
  });
  runUntil([this] { return display->isShown(); });
  // Stale waits stop at their next try; give them the time of a few.
  loop.runFor(0.5);
  ASSERT_EQ(display->shown().size(), 1u);
  EXPECT_EQ(display->shown()[0].caption.task, "arming 4");
  EXPECT_EQ(display->shown()[0].ringRect, (ScreenRect{8, 10, 700, 280}));
}

TEST_F(RingThreadsTest, DismissingAndArmingWindowsRaceNothing) {
  // Window rings are found at the first try, so presentations and
  // dismissals cross between the threads all the time.
  int armings = 0;
  LoopHandle churn = loop.addTimer(0.005, true, [this, &armings] {
    if (armings % 3 == 2) {
      ring->dismiss();
    } else {
      ring->highlightWindow({.appPid = 501, .desktopId = "code", .status = SessionStatus::done,
                             .windowId = 31u});
    }
    ++armings;
  });
  runUntil([&] { return armings >= 60; });
  churn.invalidate();
  ring->highlightWindow({.appPid = 501, .desktopId = "code", .status = SessionStatus::needs});
  runUntil([this] { return display->isShown() && display->current()->status == SessionStatus::needs; });
  EXPECT_EQ(display->current()->anchorWindowNumber, 31u);
}

}  // namespace
}  // namespace gp
