// The app controller's refresh: what one publish does, a
// hook write reaching the published rows through the file events long before
// the refresh timer, the usage probe asked only while a window shows, and
// the change log.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/system/InotifyDirectoryWatcher.h"
#include "platform/system/InotifyFileEvents.h"
#include "tests/core/AppControllerFixture.h"
#include "tests/core/AppControllerPeer.h"
#include "tests/support/standins/StandInWiring.h"

namespace gp {
namespace {

using test::AppHarness;
using test::Calls;

class AppControllerRefreshTest : public ::testing::Test {
 protected:
  void launch() {
    h.build();
    h.app->applicationDidFinishLaunching();
    h.loop.runUntilIdle();
  }
  AppHarness h;
};

TEST_F(AppControllerRefreshTest, OnePublishReachesEveryConsumer) {
  std::string alpha = h.addSession(4242, 3, "work/alpha", "working");
  launch();
  h.app->refresh();
  h.loop.runUntilIdle();
  EXPECT_EQ(h.history->recorded.back(), std::vector<std::string>{alpha});
  ASSERT_EQ(h.app->rows().size(), 1u);
  EXPECT_EQ(h.app->rows()[0].status, SessionStatus::working);
  EXPECT_EQ(h.shell->inner.renderedRows().size(), 1u);
  EXPECT_EQ(AppControllerPeer::model(*h.app).rows.size(), 1u);
  EXPECT_EQ(h.shell->inner.buttonCounts().at(SessionStatus::working), 1);
}

TEST_F(AppControllerRefreshTest, RowsComeOrderedByFolderAndTheHistorySeesEveryFolder) {
  // Each under a shell of its own (pid - 1): none started another.
  std::string beta = h.addSession(5006, 2, "work/beta", "needs");
  std::string alpha = h.addSession(5001, 1, "work/alpha", "done");
  std::string alpha2 = h.addSession(5004, 4, "work/alpha", "working");
  launch();
  std::vector<std::string> cwds;
  for (const SessionRow& r : h.app->rows()) cwds.push_back(r.cwd);
  EXPECT_EQ(cwds, (std::vector<std::string>{alpha, alpha2, beta}));
  EXPECT_EQ(h.history->recorded.back(), cwds);
}

TEST_F(AppControllerRefreshTest, AHookWriteIsPublishedBeforeTheRefreshTimer) {
  std::string alpha = h.addSession(4242, 3, "work/alpha", "working");
  launch();
  ASSERT_EQ(h.statusOf(alpha), SessionStatus::working);
  std::int64_t published = h.app->refreshCounts().published;
  const double start = h.loop.now();

  // The hook rewrites the state file: the stream and the data folder's watcher both tell.
  h.writeState(3, "needs");
  h.fileEvents.post(h.stateFile(3), FileEvent::Created | FileEvent::Renamed);
  h.watchers[0]->post(DirectoryWatcher::Write);
  h.loop.advance(0.01);
  EXPECT_EQ(h.statusOf(alpha), SessionStatus::needs);
  EXPECT_EQ(h.app->refreshCounts().published, published + 1) << "the burst published once";
  EXPECT_LT(h.loop.now() - start, AppController::kRefreshInterval);

  // The change log said so.
  EXPECT_TRUE(h.log.contains("GP session: alpha #01 (pts3) working -> needs"));
}

TEST_F(AppControllerRefreshTest, ARealInotifyStreamCarriesTheHookWrite) {
  auto stream = InotifyFileEvents::create();
  ASSERT_TRUE(stream.ok());
  std::string alpha = h.addSession(4242, 3, "work/alpha", "working");
  ASSERT_TRUE(files::makeDirs(h.paths.sessionsDir).ok());
  AppServices services{h.loop, h.loop.wallClock(), h.loop.mediaClock(), h.loop, h.defaults, h.center,
                       h.processes, stream->get(), InotifyDirectoryWatcher::factory(),
                       h.desktopServices, h.env, h.log, h.home.path()};
  AppController::Wiring wiring;
  wiring.history = h.history;
  wiring.probeLauncher = h.launcher;
  wireStandIns(wiring, h.settings, h.loop);
  auto app = AppController::create(services, h.settings, std::move(wiring));
  app->applicationDidFinishLaunching();
  h.loop.runUntilIdle();
  ASSERT_EQ(app->rows().size(), 1u);
  EXPECT_EQ(app->rows()[0].status, SessionStatus::working);
  EXPECT_TRUE(AppControllerPeer::watchers(*app).streamRunning());
  EXPECT_EQ(AppControllerPeer::watchers(*app).dirSourcePaths().size(), 2u);

  h.writeState(3, "done");
  const double start = h.loop.now();
  // Virtual time moves a hundredth of a second per step; the kernel's event
  // may take a moment to arrive, so step until it has (far below 2.5 s).
  for (int i = 0; i < 100 && app->rows()[0].status != SessionStatus::done; ++i) h.loop.advance(0.01);
  EXPECT_EQ(app->rows()[0].status, SessionStatus::done);
  EXPECT_LT(h.loop.now() - start, AppController::kRefreshInterval) << "not the timer's refresh";
}

TEST_F(AppControllerRefreshTest, TheUsageProbeIsAskedOnlyWhileAWindowShows) {
  // A claude program and a usage script, so a probe can start.
  h.home.write("bin/claude", "#!/bin/sh\n");
  ASSERT_EQ(::chmod(h.home.file("bin/claude").c_str(), 0755), 0);
  h.home.write("usage.py", "print()\n");
  launch();
  // The main window opened at launch and asked for a probe.
  EXPECT_EQ(h.launcher->launches, 1);
  h.launcher->finish(1);

  // Closed windows: a minute and a half of refreshes starts nothing.
  h.shell->inner.closeMainWindow();
  h.loop.advance(90);
  EXPECT_EQ(h.launcher->launches, 1);

  // The popover opens: refresh, usage read, a probe older than a minute.
  std::int64_t gen = h.app->refreshGen();
  h.app->togglePopover();
  EXPECT_EQ(h.app->refreshGen(), gen + 1);
  EXPECT_EQ(h.launcher->launches, 2);
  h.launcher->finish(1);
  // While it shows, the publish step asks again once 75 s have passed.
  h.loop.advance(74);
  EXPECT_EQ(h.launcher->launches, 2);
  h.loop.advance(5);
  EXPECT_EQ(h.launcher->launches, 3);
}

TEST_F(AppControllerRefreshTest, TheUsageSnapshotIsPublished) {
  launch();
  EXPECT_FALSE(h.app->usage());
  h.home.write(".claude/glimmerpod/usage.json", R"({"session_pct": 42, "week_pct": 7})");
  h.app->refresh();
  h.loop.runUntilIdle();
  ASSERT_TRUE(h.app->usage());
  EXPECT_EQ(h.app->usage()->sessionPct, 42);
  ASSERT_TRUE(h.shell->inner.renderedUsage());
  EXPECT_EQ(h.shell->inner.renderedUsage()->sessionPct, 42);
  EXPECT_EQ(h.shell->inner.renderedUsage()->weekPct, 7);
}

TEST_F(AppControllerRefreshTest, TheChangeLogFollowsSessionsComingAndGoing) {
  launch();
  h.log.clear();
  std::string alpha = h.addSession(4242, 3, "work/alpha", "working");
  h.loop.advance(2.5);
  h.writeState(3, "done");
  h.loop.advance(2.5);
  h.processes.remove(4242);
  h.loop.advance(2.5);
  EXPECT_EQ(h.log.linesIn("GP session:"),
            (std::vector<std::string>{"GP session: + alpha #01 (pts3) working",
                                      "GP session: alpha #01 (pts3) working -> done",
                                      "GP session: - alpha #01 (pts3)"}));
}

TEST_F(AppControllerRefreshTest, DebugTimingLinesFollowTheEnvironment) {
  h.env.set("GP_DEBUG", "1");
  launch();
  h.log.clear();
  h.app->refresh();
  h.app->refresh();
  h.loop.runUntilIdle();
  EXPECT_EQ(h.log.linesIn("GP refresh()"),
            (std::vector<std::string>{"GP refresh() fired", "GP refresh() fired",
                                      "GP refresh() done in 0 ms"}));
}

TEST_F(AppControllerRefreshTest, AnEmptyMachinePublishesEmptyRows) {
  launch();
  EXPECT_EQ(h.app->refreshCounts().published, 1);
  EXPECT_TRUE(h.app->rows().empty());
  EXPECT_TRUE(h.shell->inner.renderedRows().empty());
  EXPECT_TRUE(h.shell->inner.buttonCounts().empty());
  EXPECT_EQ(h.history->recorded.back(), std::vector<std::string>{});
}

}  // namespace
}  // namespace gp
