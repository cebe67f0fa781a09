// Editor windows on a real display, where accessibility knows no window: a
// stand-in editor process owns two windows titled as the editors title
// theirs, another process one with a look-alike title. The scan reads the
// titles from the window list, the projects they show are offered, and the
// jump raises the window of the session's project (the manager's active
// window, and the front of the stacking).
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <thread>
#include <string>
#include <vector>

#include "app/attention/EditorChannel.h"
#include "app/attention/EditorWindowRaiser.h"
#include "app/core/desktop/EditorWindowCache.h"
#include "app/core/desktop/EditorWindowScanner.h"
#include "app/core/desktop/OpenProjectsWithoutSessions.h"
#include "app/settings/AppSettings.h"
#include "platform/foundation/MapEnvironment.h"
#include "platform/foundation/MemoryDefaults.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RecordingSystemLog.h"
#include "platform/foundation/ThreadQueueFactory.h"
#include "platform/simulated/LinuxDesktop.h"
#include "platform/simulated/SimulatedServices.h"
#include "platform/system/ProcTable.h"
#include "platform/x11/X11SystemServices.h"
#include "tests/core/CoreFakes.h"
#include "tests/core/ServiceFakes.h"
#include "tests/support/TempDir.h"
#include "tests/x11/X11TestDesktop.h"

extern char** environ;

namespace gp {
namespace {

constexpr const char* kVSCode = "code";

// A process that does nothing for ten minutes; killed and reaped on exit.
class Sleeper {
 public:
  Sleeper() {
    char sleep[] = "sleep", seconds[] = "600";
    char* argv[] = {sleep, seconds, nullptr};
    if (::posix_spawnp(&pid, "sleep", nullptr, nullptr, argv, environ) != 0) pid = 0;
  }
  ~Sleeper() {
    if (pid <= 0) return;
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
  }
  pid_t pid = 0;
};

class X11EditorJumpTest : public x11test::X11Test {
 protected:
  void SetUp() override {
    startDesktop({}, true);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_GT(editor.pid, 0);
    ASSERT_GT(other.pid, 0);
    X11SystemOptions options;
    options.display = display->name;
    options.identify = [this](pid_t pid) -> std::string {
      if (pid == editor.pid) return kVSCode;
      return pid == other.pid ? "org.example.notes" : "";
    };
    auto connected = X11SystemServices::connect(loop, processes, std::move(options));
    ASSERT_TRUE(connected) << connected.error().message;
    services = std::move(*connected);
    // The program's accessibility on this desktop: the simulated one of a
    // desktop without a scene, which knows no application.
    simulated = makeSimulatedServices(startLinuxDesktop(MapEnvironment{}, &clock.media()).desktop, loop);
    scanner = std::make_unique<EditorWindowScanner>(*services->windowList(), *services->workspace(),
                                                    *simulated.accessibility, clock.wall());
    channel = EditorChannel::create(
        {loop, clock.wall(), log, sessions, *services->workspace(), home.file("data"), home.path()});
    raiser = std::make_unique<EditorWindowRaiser>(EditorWindowRaiser::Parts{
        *services->workspace(), *simulated.accessibility, *services->windowList(), cache, *jumpQueue, *channel, log,
        home.path()});
  }
  void TearDown() override {
    raiser.reset();
    channel.reset();
    scanner.reset();
    services.reset();
    X11Test::TearDown();
  }

  // A managed top-level window of `owner` titled `title`, at (x, y).
  uint32_t clientWindow(pid_t owner, const std::string& title, int x, int y) {
    xcb_connection_t* c = probe->c();
    const xcb_window_t w = xcb_generate_id(c);
    const uint32_t white = 0xffffff;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, w, probe->root(), int16_t(x), int16_t(y), 360, 240, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_BACK_PIXEL, &white);
    const uint32_t pid = uint32_t(owner);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, probe->atom("_NET_WM_PID"), XCB_ATOM_CARDINAL, 32, 1, &pid);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, probe->atom("_NET_WM_NAME"), probe->atom("UTF8_STRING"), 8,
                        uint32_t(title.size()), title.data());
    xcb_map_window(c, w);
    probe->sync();
    return w;
  }
  uint32_t activeWindow() {
    auto active = probe->cardinals(probe->root(), "_NET_ACTIVE_WINDOW");
    return active.empty() ? 0 : active[0];
  }
  // The front one of `windows` in the window list.
  uint32_t frontOf(const std::vector<uint32_t>& windows) {
    for (const WindowInfo& w : services->windowList()->windows(WindowList::Option::All))
      if (std::find(windows.begin(), windows.end(), w.number) != windows.end()) return w.number;
    return 0;
  }
  bool managed(const std::vector<uint32_t>& windows) {
    auto list = probe->cardinals(probe->root(), "_NET_CLIENT_LIST");
    for (uint32_t w : windows)
      if (std::find(list.begin(), list.end(), w) == list.end()) return false;
    return true;
  }
  void scan() {
    auto scanned = scanner->scan();
    cache.update(scanned.seen, scanned.live);
  }

  test::TempDir home;
  Sleeper editor;  // stands in for the editor: owns its two windows
  Sleeper other;
  ProcTable processes;
  std::unique_ptr<X11SystemServices> services;
  DesktopServices simulated;
  MemoryDefaults defaults;
  NotificationCenter center{loop};
  AppSettings settings{defaults, center, home.file("data"), [] { return std::vector<std::string>{"en-US"}; }};
  RecordingSystemLog log;
  test::FakeSessions sessions;
  EditorWindowCache cache{defaults};
  ThreadQueueFactory queues;
  std::shared_ptr<SerialQueue> jumpQueue = queues.makeSerial("glimmerpod.jump");
  std::unique_ptr<EditorWindowScanner> scanner;
  std::shared_ptr<EditorChannel> channel;
  std::unique_ptr<EditorWindowRaiser> raiser;
};

TEST_F(X11EditorJumpTest, TheJumpRaisesTheWindowThatShowsTheProject) {
  const std::string alpha = home.file("alpha"), beta = home.file("beta");
  const uint32_t alphaWindow = clientWindow(editor.pid, "main.cpp \u2014 alpha \u2014 Visual Studio Code", 20, 20);
  const uint32_t betaWindow = clientWindow(editor.pid, "notes.md \u2014 beta \u2014 Visual Studio Code", 420, 20);
  const uint32_t lookAlike = clientWindow(other.pid, "todo \u2014 gamma \u2014 Visual Studio Code", 220, 300);
  const std::vector<uint32_t> all{alphaWindow, betaWindow, lookAlike};
  ASSERT_TRUE(pumpUntil([&] { return managed(all); })) << "openbox did not manage the windows";
  settle();

  scan();
  EXPECT_EQ(cache.titles().size(), 2u) << "the editor's windows only";
  test::FixedHistory history({alpha, beta, home.file("gamma")});
  EXPECT_EQ(openProjectsWithoutSessions(cache.titles(), history, settings, {}), (std::vector<std::string>{alpha, beta}));
  EXPECT_EQ(openProjectsWithoutSessions(cache.titles(), history, settings, {alpha}), std::vector<std::string>{beta});

  // The look-alike was opened last and is in front; each jump brings its
  // project's window forward, whichever was in front before.
  const std::vector<std::pair<std::string, uint32_t>> jumps{
      {alpha + "/src", alphaWindow}, {beta, betaWindow}, {alpha, alphaWindow}};
  for (const auto& [cwd, target] : jumps) {
    SCOPED_TRACE(cwd);
    raiser->raise(cwd, EditorApp::vscode);
    EXPECT_TRUE(pumpUntil([&] { return activeWindow() == target; }));
    EXPECT_TRUE(pumpUntil([&] { return frontOf(all) == target; }));
    EXPECT_TRUE(log.contains("GP jump: matched wid=" + std::to_string(target) + " → window raise"));
  }
  // A project no editor window shows: the editor only comes forward.
  log.clear();
  raiser->raise(home.file("gamma"), EditorApp::vscode);
  EXPECT_TRUE(log.contains("GP jump: NO title matched components=gamma → plain activate"));
  EXPECT_TRUE(pumpUntil([&] { return activeWindow() == alphaWindow || activeWindow() == betaWindow; }));
}

// The accessibility bus answers off the main thread only: the scan (on its
// queue) learns the windows' elements, and the jump, which may not wait on
// the bus, has the window manager raise the window by its number. A session
// in code-server has the browser window that shows it raised.
TEST_F(X11EditorJumpTest, WithATreeReadOffTheMainThreadOnlyTheWindowListRaises) {
  const std::string alphaTitle = "main.cpp \u2014 alpha \u2014 Visual Studio Code";
  const std::string betaTitle = "notes.md \u2014 beta \u2014 Visual Studio Code";
  const uint32_t alphaWindow = clientWindow(editor.pid, alphaTitle, 20, 20);
  const uint32_t betaWindow = clientWindow(editor.pid, betaTitle, 420, 20);
  const uint32_t served = clientWindow(other.pid, "main.c - gamma - code-server - Chromium", 220, 300);
  const std::vector<uint32_t> all{alphaWindow, betaWindow, served};
  ASSERT_TRUE(pumpUntil([&] { return managed(all); })) << "openbox did not manage the windows";
  settle();

  test::FakeAccessibility tree;
  tree.answersHere = [this] { return !loop.isMainThread(); };
  tree.addWindow(editor.pid, alphaTitle, alphaWindow);
  tree.addWindow(editor.pid, betaTitle, betaWindow);
  EditorWindowScanner offMain(*services->windowList(), *services->workspace(), tree, clock.wall());
  EditorWindowScanner::Result scanned;
  std::thread([&] { scanned = offMain.scan(); }).join();
  cache.update(scanned.seen, scanned.live);
  ASSERT_TRUE(cache.element(betaWindow)) << "the scan read the tree";

  EditorWindowRaiser raiser({*services->workspace(), tree, *services->windowList(), cache, *jumpQueue, *channel,
                             log, home.path()});
  raiser.raise(home.file("beta"), EditorApp::vscode);
  EXPECT_TRUE(pumpUntil([&] { return activeWindow() == betaWindow; }));
  EXPECT_TRUE(pumpUntil([&] { return frontOf(all) == betaWindow; }));
  EXPECT_TRUE(log.contains("GP jump: wid=" + std::to_string(betaWindow) + " tree not readable here"));
  EXPECT_TRUE(cache.element(betaWindow)) << "not taken for stale";

  EXPECT_EQ(raiser.raiseInBrowser(home.file("gamma")), other.pid);
  EXPECT_TRUE(pumpUntil([&] { return activeWindow() == served; }));
  EXPECT_TRUE(pumpUntil([&] { return frontOf(all) == served; }));
}

}  // namespace
}  // namespace gp
