// Start-up of the app controller: the order of the sequence, what it leaves
// running (timers, watchers, observers, hot keys), the accessibility alert,
// and the application's answers to being reopened or activated.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "tests/core/AppControllerFixture.h"
#include "tests/core/AppControllerPeer.h"

namespace gp {
namespace {

using test::AppHarness;
using test::Calls;

TEST(AppControllerStartupTest, ConstructionStartsNothing) {
  AppHarness h;
  h.build();
  EXPECT_TRUE(h.calls.empty()) << h.calls.front();
  EXPECT_EQ(h.loop.activeTimers(), 0u);
  EXPECT_EQ(h.loop.activeFdSources(), 0u);
  EXPECT_EQ(h.loop.pendingQueueTasks(), 0u);
  EXPECT_EQ(h.app->refreshGen(), 0);
  EXPECT_EQ(h.app->dataDir(), h.home.file(".claude/glimmerpod"));
  EXPECT_EQ(h.app->sessionsDir(), h.home.file(".claude/sessions"));
  EXPECT_EQ(h.app->launchTime(), h.loop.wallNow());
  EXPECT_FALSE(files::exists(h.app->dataDir()));
}

TEST(AppControllerStartupTest, TheSequenceRunsInItsOrder) {
  AppHarness h;
  h.build();
  h.app->applicationDidFinishLaunching();
  const Calls expected = {
      "appearance",
      "shell.install",
      "hot key 11",  // open
      "hot key 45",  // nextAttention
      "attention.noteLaunchFocusToken ",
      "ring.prewarm",
      "shell.sampleMenuBands",  // the first refresh
      "timer 2.5 repeating common",
      // No session works yet: no tick. The focus check polls until the stream runs.
      "timer 0.3 repeating common",
      "attention.noteLaunchFlashToken ",
      "stream glimmerpod sessions",
      "fd source",
      "directory watcher glimmerpod",
      "fd source",
      "directory watcher sessions",
      "fd source",
      "observe activation",
      "observe space",
      "attention.trackHome",
  };
  EXPECT_EQ(h.calls, expected);
  EXPECT_EQ(h.app->refreshGen(), 1);
  EXPECT_TRUE(files::exists(h.app->dataDir()));
  EXPECT_TRUE(AppControllerPeer::hotKeys(*h.app).isRegistered(HotKeyAction::open));
  EXPECT_TRUE(AppControllerPeer::hotKeys(*h.app).isRegistered(HotKeyAction::nextAttention));

  // The main window opens once the sequence has returned, then the first scan publishes.
  std::size_t mark = h.calls.size();
  h.loop.runUntilIdle();
  Calls after = h.since(mark);
  ASSERT_FALSE(after.empty());
  EXPECT_EQ(after.front(), "shell.showMainWindow 0");
  EXPECT_TRUE(h.shell->inner.isMainWindowShown());
  EXPECT_EQ(h.app->refreshCounts().published, 1);

  // Launching again does nothing.
  mark = h.calls.size();
  h.app->applicationDidFinishLaunching();
  EXPECT_EQ(h.since(mark), Calls{});
}

TEST(AppControllerStartupTest, TheLaunchTokensAreReadBeforeAndAfterTheAlert) {
  AppHarness h;
  h.build();
  const std::string token = files::joinPath(h.paths.dataDir, "active-terminal");
  ASSERT_TRUE(files::makeDirs(h.paths.dataDir).ok());
  ASSERT_TRUE(files::writeAtomic(token, " 4242:abc \n").ok());
  // While the accessibility alert is up the user clicks into another terminal.
  h.desktop->setTrusted(false);
  h.alerts->whileShown = [&] { ASSERT_TRUE(files::writeAtomic(token, "5151:def").ok()); };
  h.app->applicationDidFinishLaunching();
  const Calls& c = h.calls;
  auto at = [&](const std::string& call) { return std::find(c.begin(), c.end(), call) - c.begin(); };
  auto alert = std::find_if(c.begin(), c.end(), [](const std::string& s) { return s.starts_with("alert "); }) - c.begin();
  EXPECT_LT(at("attention.noteLaunchFocusToken 4242:abc"), alert) << "read before the alert";
  EXPECT_GT(at("attention.noteLaunchFlashToken 5151:def"), alert) << "read once the alert is answered";
  EXPECT_LT(at("attention.noteLaunchFlashToken 5151:def"), static_cast<long>(c.size()));
}

TEST(AppControllerStartupTest, TheTimersDriveRefreshTickAndFocusCheck) {
  AppHarness h;
  std::string alpha = h.addSession(4242, 3, "work/alpha", "working");
  h.build();
  h.app->applicationDidFinishLaunching();
  h.loop.runUntilIdle();
  ASSERT_EQ(h.statusOf(alpha), SessionStatus::working);
  int ticks = h.shell->ticks;
  std::int64_t gen = h.app->refreshGen();
  h.loop.advance(2.5);
  EXPECT_EQ(h.app->refreshGen(), gen + 1);
  EXPECT_EQ(h.shell->ticks - ticks, 25) << "a working session animates the capsule";

  // They fire inside a modal run too.
  h.loop.runNested(LoopMode::Modal, [&] { return h.app->refreshGen() == gen + 2; });
  EXPECT_EQ(h.app->refreshGen(), gen + 2);

  // Nothing works: nothing to animate, and the tick stops with the next publish.
  h.writeState(3, "done");
  h.loop.advance(2.5);
  ASSERT_EQ(h.statusOf(alpha), SessionStatus::done);
  ticks = h.shell->ticks;
  h.loop.advance(2.5);
  EXPECT_EQ(h.shell->ticks, ticks);
  h.writeState(3, "working");
  h.loop.advance(5);
  EXPECT_GE(h.shell->ticks - ticks, 25) << "and starts again with the next working session";

  // A shell that shows the pulse nowhere (no display) has it stopped at the
  // next publish, however long the session works; the refreshes go on.
  h.shell->pulseSeen = false;
  h.loop.advance(2.5);
  ticks = h.shell->ticks;
  gen = h.app->refreshGen();
  h.loop.advance(5);
  ASSERT_EQ(h.statusOf(alpha), SessionStatus::working);
  EXPECT_EQ(h.shell->ticks, ticks) << "no pulse nobody sees";
  EXPECT_EQ(h.app->refreshGen(), gen + 2);
}

// The focus check follows the active-terminal file through the change stream
// while it covers the data folder, and polls every 0.3 s while it does not.
TEST(AppControllerStartupTest, TheFocusCheckFollowsTheTokenFile) {
  AppHarness h;
  h.build();
  h.app->applicationDidFinishLaunching();
  h.loop.runUntilIdle();
  const std::string token = files::joinPath(h.paths.dataDir, "active-terminal");
  int checks = h.attention->flashChecks;
  h.loop.advance(2.5);
  EXPECT_EQ(h.attention->flashChecks, checks) << "nothing polls while the stream covers the folder";

  ASSERT_TRUE(files::writeAtomic(token, "4242:1:1\n").ok());
  h.fileEvents.post(token, FileEvent::Created | FileEvent::Renamed);
  h.fileEvents.post(token, FileEvent::Modified);
  h.loop.advance(0.01);
  EXPECT_EQ(h.attention->flashChecks - checks, 1) << "one check per write, once it has settled";

  // The data folder goes; the refresh timer finds it unstreamed and polls.
  h.fileEvents.setMissing(h.paths.dataDir, true);
  h.fileEvents.post(h.paths.dataDir, FileEvent::Root | FileEvent::Removed | FileEvent::IsDirectory);
  h.loop.advance(2.5);
  checks = h.attention->flashChecks;
  h.loop.advance(3);
  EXPECT_EQ(h.attention->flashChecks - checks, 10);
}

TEST(AppControllerStartupTest, AMissingSessionsFolderIsStreamedAndReArmedByTheTimer) {
  AppHarness h;
  h.build(/*sessionsDirExists=*/false);
  h.app->applicationDidFinishLaunching();
  h.loop.runUntilIdle();
  // Only the data folder gets a directory watcher; the stream covers both.
  EXPECT_EQ(AppControllerPeer::watchers(*h.app).dirSourcePaths(), std::vector<std::string>{h.paths.dataDir});
  EXPECT_TRUE(AppControllerPeer::watchers(*h.app).streamRunning());
  EXPECT_EQ(AppControllerPeer::watchers(*h.app).streamMissing(), std::vector<std::string>{h.paths.sessionsDir});

  // Claude Code makes the folder; the next refresh timer arms it.
  ASSERT_TRUE(files::makeDirs(h.paths.sessionsDir).ok());
  h.fileEvents.setMissing(h.paths.sessionsDir, false);
  h.loop.advance(2.5);
  EXPECT_TRUE(AppControllerPeer::watchers(*h.app).streamMissing().empty());
  std::int64_t gen = h.app->refreshGen();
  h.fileEvents.post(files::joinPath(h.paths.sessionsDir, "4242.json"), FileEvent::Created);
  h.loop.advance(0.01);
  EXPECT_EQ(h.app->refreshGen(), gen + 1);
  // Still no directory watcher for it: that one is made only at launch.
  EXPECT_EQ(AppControllerPeer::watchers(*h.app).dirSourcePaths().size(), 1u);
}

TEST(AppControllerStartupTest, EachWatcherDeliveryRequestsOneRefresh) {
  AppHarness h;
  h.build();
  h.app->applicationDidFinishLaunching();
  h.loop.runUntilIdle();
  ASSERT_EQ(h.watchers.size(), 2u);
  struct Case {
    const char* what;
    std::function<void()> post;
    std::int64_t refreshes;
  };
  const std::vector<Case> cases = {
      {"a batch of stream events", [&] {
         h.fileEvents.post({{h.paths.dataDir + "/state-pts1", FileEvent::Modified},
                            {h.paths.dataDir + "/title-pts1", FileEvent::Created}});
       }, 1},
      {"a data folder change", [&] { h.watchers[0]->post(DirectoryWatcher::Write); }, 1},
      {"a sessions folder change", [&] { h.watchers[1]->post(DirectoryWatcher::Extend); }, 1},
      {"the stream and a watcher together", [&] {
         h.fileEvents.post(h.paths.dataDir + "/events.jsonl", FileEvent::Modified);
         h.watchers[0]->post(DirectoryWatcher::Write);
       }, 2},
  };
  for (const Case& c : cases) {
    std::int64_t gen = h.app->refreshGen();
    std::int64_t published = h.app->refreshCounts().published;
    c.post();
    h.loop.advance(0.01);
    EXPECT_EQ(h.app->refreshGen() - gen, c.refreshes) << c.what;
    EXPECT_EQ(h.app->refreshCounts().published - published, 1) << c.what;
  }
}

TEST(AppControllerStartupTest, MemoryIsGivenBackOnceAfterTheFirstScan) {
  AppHarness h;
  int givenBack = 0;
  h.giveBackFreeMemory = [&] { ++givenBack; };
  h.addSession(500, 1, "web", "done");
  const std::string log = files::joinPath(h.paths.dataDir, "events.jsonl");
  std::int64_t ts = 1'700'000'000;
  // Lines in the status hook's form for the live terminal, `bytes` of them.
  const auto lines = [&](std::size_t bytes) {
    std::string text;
    while (text.size() < bytes) {
      text += R"({"ts":)" + std::to_string(ts++) + R"(,"date":"2026-03-01","event":"run","project":"web","tty":"pts1"})" + "\n";
    }
    return text;
  };
  const auto appendAndScan = [&](const std::string& text) {
    std::ofstream(log, std::ios::app) << text;
    h.fileEvents.post(log, FileEvent::Modified);
    h.loop.advance(0.01);
  };
  ASSERT_TRUE(files::writeAtomic(log, lines(1u << 20)).ok());
  h.build();
  h.app->applicationDidFinishLaunching();
  h.loop.runUntilIdle();
  EXPECT_EQ(givenBack, 1);  // after the launch's first read

  appendAndScan(lines(1000));
  appendAndScan(lines(1u << 20));  // later reads, long or short, are not followed by one
  EXPECT_EQ(givenBack, 1);
}

TEST(AppControllerStartupTest, SettingsNotificationsRefreshAndRebuild) {
  AppHarness h;
  h.build();
  h.app->applicationDidFinishLaunching();
  h.loop.runUntilIdle();
  struct Case {
    std::string_view name;
    bool rebuilds;
  };
  for (const Case& c : {Case{AppSettings::didChange, false}, Case{AppSettings::themeDidChange, true},
                        Case{AppSettings::languageDidChange, true}}) {
    std::int64_t gen = h.app->refreshGen();
    int rebuilds = h.shell->inner.rebuilds();
    h.center.post(std::string(c.name));
    EXPECT_EQ(h.app->refreshGen(), gen + 1) << c.name;
    EXPECT_EQ(h.shell->inner.rebuilds() - rebuilds, c.rebuilds ? 1 : 0) << c.name;
  }
  // A real setter posts too.
  std::int64_t gen = h.app->refreshGen();
  h.settings.setRingAlwaysOn(!h.settings.ringAlwaysOn());
  EXPECT_EQ(h.app->refreshGen(), gen + 1);
}

TEST(AppControllerStartupTest, WorkspaceChangesForceAnEditorScan) {
  AppHarness h;
  h.build();
  h.app->applicationDidFinishLaunching();
  h.loop.runUntilIdle();
  EditorWindowScanner& scanner = AppControllerPeer::scanWork(*h.app).editorScanner();
  EXPECT_FALSE(scanner.takeForceScan()) << "the first scan used up the launch's force";

  // Activating another application: force flag and home, no refresh.
  std::int64_t gen = h.app->refreshGen();
  std::size_t mark = h.calls.size();
  ASSERT_TRUE(h.desktop->activate(710, 0).ok());
  h.loop.runUntilIdle();
  EXPECT_TRUE(scanner.takeForceScan());
  EXPECT_EQ(h.app->refreshGen(), gen);
  const Calls after = h.since(mark);
  EXPECT_NE(std::find(after.begin(), after.end(), "attention.trackHome"), after.end());

  // Switching Spaces: force flag and a refresh.
  ASSERT_TRUE(h.desktop->setCurrentSpace(1, 2).ok());
  h.loop.runUntilIdle();
  EXPECT_EQ(h.app->refreshGen(), gen + 1);
  EXPECT_FALSE(scanner.takeForceScan()) << "the refresh's scan took it";
}

TEST(AppControllerStartupTest, HotKeysToggleThePopoverAndJump) {
  AppHarness h;
  h.build();
  h.app->applicationDidFinishLaunching();
  h.loop.runUntilIdle();
  std::size_t mark = h.calls.size();
  ASSERT_TRUE(h.desktop->pressHotKey(11, 0x1900));
  h.loop.runUntilIdle();
  EXPECT_TRUE(h.shell->inner.isPopoverShown());
  ASSERT_TRUE(h.desktop->pressHotKey(45, 0x1900));
  h.loop.runUntilIdle();
  Calls after = h.since(mark);
  EXPECT_NE(std::find(after.begin(), after.end(), "shell.togglePopover"), after.end());
  EXPECT_NE(std::find(after.begin(), after.end(), "attention.jumpToNextAttention"), after.end());
}

TEST(AppControllerStartupTest, TheAccessibilityAlertShowsOncePerLaunchWhenUntrusted) {
  struct Case {
    bool trusted;
    int answer;
    Calls expected;  // the alert's calls, between the first refresh and the timers
  };
  // The first button asks for accessibility to be turned on and opens nothing.
  const std::vector<Case> cases = {
      {true, 0, {}},
      {false, 1, {"alert The desktop's accessibility is off"}},
      {false, 0, {"alert The desktop's accessibility is off"}},
  };
  for (const Case& c : cases) {
    AppHarness h;
    h.desktop->setTrusted(c.trusted);
    h.alerts->answer = c.answer;
    h.build();
    h.app->applicationDidFinishLaunching();
    auto first = std::find(h.calls.begin(), h.calls.end(), "shell.sampleMenuBands");
    auto timers = std::find(h.calls.begin(), h.calls.end(), "timer 2.5 repeating common");
    ASSERT_NE(first, h.calls.end());
    EXPECT_EQ(Calls(first + 1, timers), c.expected) << c.trusted << c.answer;
    EXPECT_EQ(AppControllerPeer::accessibilityPrompt(*h.app).promptedAtLaunch(), !c.trusted);
    EXPECT_EQ(h.desktop->trustPrompts(), !c.trusted && c.answer == 0 ? 1u : 0u) << "asked to turn it on";
    // Later requests from start-up's check never show it again; the popover's button does.
    std::size_t mark = h.calls.size();
    EXPECT_FALSE(AppControllerPeer::accessibilityPrompt(*h.app).requestIfNeeded());
    h.app->presentAccessibilityPrompt();
    EXPECT_EQ(h.since(mark).size(), c.expected.size());
  }
}

TEST(AppControllerStartupTest, HeadlessTheMainWindowWaitsUntilAskedFor) {
  AppHarness h;
  h.openMainWindowAtLaunch = false;
  h.build();
  h.app->applicationDidFinishLaunching();
  h.loop.runUntilIdle();
  for (const std::string& call : h.calls) EXPECT_EQ(call.find("shell.showMainWindow"), std::string::npos) << call;
  EXPECT_FALSE(h.shell->inner.isMainWindowShown());
  EXPECT_EQ(h.app->refreshCounts().published, 1);
  // A later start of the app asks for it.
  const std::size_t mark = h.calls.size();
  EXPECT_TRUE(h.app->applicationShouldHandleReopen());
  const Calls reopen = h.since(mark);
  ASSERT_FALSE(reopen.empty());
  EXPECT_EQ(reopen.front(), "shell.showMainWindow 0");
  EXPECT_TRUE(h.shell->inner.isMainWindowShown());
}

TEST(AppControllerStartupTest, ReopenAndActivationShowTheMainWindow) {
  struct Case {
    const char* state;
    bool reopenShows;    // applicationShouldHandleReopen opens the sessions tab
    bool activeShows;    // applicationDidBecomeActive shows it again
  };
  const std::vector<Case> cases = {
      {"shown", false, false},
      {"closed", true, false},
      {"parked", true, true},
      // The popover took the focus as it opened: that activation is its own.
      {"parked under the popover", true, false},
  };
  for (const Case& c : cases) {
    AppHarness h;
    h.build();
    h.app->applicationDidFinishLaunching();
    h.loop.runUntilIdle();
    h.shell->inner.showMainWindow(MainTab::stats);
    if (std::string(c.state) == "closed") h.shell->inner.closeMainWindow();
    const bool parked = std::string(c.state).starts_with("parked");
    if (parked) h.shell->inner.parkMainWindow();
    if (std::string(c.state) == "parked under the popover") h.shell->inner.togglePopover();

    std::size_t mark = h.calls.size();
    h.app->applicationDidBecomeActive();
    Calls active = h.since(mark);
    EXPECT_EQ(!active.empty() && active.front() == "shell.showMainWindow 1", c.activeShows) << c.state;

    if (parked) h.shell->inner.parkMainWindow();
    mark = h.calls.size();
    EXPECT_TRUE(h.app->applicationShouldHandleReopen());
    Calls reopen = h.since(mark);
    EXPECT_EQ(!reopen.empty() && reopen.front() == "shell.showMainWindow 0", c.reopenShows) << c.state;
    EXPECT_FALSE(h.app->applicationShouldTerminateAfterLastWindowClosed());
  }
}

TEST(AppControllerStartupTest, CallbacksDoNothingOnceTheControllerIsGone) {
  AppHarness h;
  h.build();
  h.app->applicationDidFinishLaunching();
  h.app.reset();  // the queued main window, the first scan and the timers are left behind
  std::size_t mark = h.calls.size();
  h.loop.advance(5);
  h.center.post(std::string(AppSettings::didChange));
  h.fileEvents.post(h.paths.dataDir + "/state-pts1", FileEvent::Modified);
  h.loop.advance(1);
  EXPECT_EQ(h.since(mark), Calls{});
  EXPECT_EQ(h.loop.activeTimers(), 0u);
}

}  // namespace
}  // namespace gp
