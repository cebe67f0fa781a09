// The KDE backend against a real KWin: kwin_wayland headless (--virtual) with
// Xwayland on a private bus, Konsole as the native terminal and xterm on
// Xwayland. Our script sees both windows with their process ids and frames
// and tells them apart, activation brings Konsole forward, a global shortcut
// fires while Konsole has the focus, and a combination KWin holds is refused.
// With a second desktop, each window is reported on its own.
// The built program on that KWin: its shortcuts, pressed, open the list, and
// the next-session one raises, in turn, the terminals of the sessions that
// need the user (Konsole, GNOME Terminal, a tmux pane in Konsole, whose pane
// is selected, and a Konsole on the second desktop, which is then shown),
// each with the ring around it. (foot, the native terminal of the GNOME
// case, ends at once on KWin 5.27's virtual output, which has no physical
// size.)
// Keys: KGlobalAccel's own invokeShortcut on our component, the path a key
// press takes inside KWin once KWin has matched it (injecting real key events
// would need KWin's fake-input protocol, a client this suite does not have).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <set>

#include "platform/foundation/Files.h"
#include "platform/foundation/Process.h"
#include "platform/wayland/kde/KGlobalAccelHotKeys.h"
#include "platform/wayland/kde/KWinDesktop.h"
#include "tests/support/PollUntil.h"
#include "tests/wayland/CompositorProcesses.h"
#include "tests/wayland/DesktopStandIns.h"
#include "tests/wayland/NextSessionRound.h"
#include "tests/support/BusConnections.h"
#include "tests/wayland/ProgramOnDesktop.h"
#include "tests/wayland/SessionTerminals.h"
#include "tests/wayland/WaylandBusFixture.h"

namespace gp::wayland::test {
namespace {

class KWinCompositorTest : public WaylandBusFixture {
 protected:
  void SetUp() override {
    for (const char* program : {"kwin_wayland", "konsole", "xterm", "Xwayland"}) {
      if (programPath(program).empty()) GTEST_SKIP() << program << " is not installed (scripts/setup installs it)";
    }
    if (::access("/usr/lib/x86_64-linux-gnu/qt5/plugins/platforms/libqwayland-generic.so", R_OK) != 0) {
      GTEST_SKIP() << "Qt's Wayland platform (qtwayland5) is not installed: Konsole cannot run natively";
    }
    WaylandBusFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    runtime_ = dir.file("runtime");
    ASSERT_TRUE(files::makePrivateDir(runtime_));
    // The packaged binary carries a file capability that an unprivileged
    // copy does not; it must keep its name to find its own platform plugin.
    ASSERT_TRUE(files::makeDirs(dir.file("bin")));
    ASSERT_TRUE(files::copyTree(programPath("kwin_wayland"), dir.file("bin/kwin_wayland")));
    base_ = {"DBUS_SESSION_BUS_ADDRESS=" + address(), "XDG_RUNTIME_DIR=" + runtime_, "HOME=" + dir.path(),
             "XDG_CONFIG_HOME=" + dir.file("config"), "PATH=" + childPath(), "LANG=C.UTF-8"};
    auto env = base_;
    env.push_back("KWIN_COMPOSE=Q");
    kwin_ = launch({dir.file("bin/kwin_wayland"), "--virtual", "--xwayland", "--socket", kSocket, "--width", "1280",
                    "--height", "800"},
                   env);
    ASSERT_GT(kwin_, 0);
    tester_ = std::make_unique<BusPeer>(loop, address());
    ASSERT_TRUE(gp::test::pollUntil([&] { return !(display_ = xwaylandOf(kwin_).display).empty(); }, 20))
        << "KWin did not start Xwayland";
  }
  // The app's side: our script loaded into this KWin.
  Expected<std::shared_ptr<KWinDesktop>> startDesktop(const std::string& scriptPrefix = "glimmerpod") {
    KWinDesktopOptions options;
    options.scriptPrefix = scriptPrefix;
    options.scriptFolder = dir.file("runtime/glimmerpod");
    options.log = &log;
    options.clock = &clock.media();
    return KWinDesktop::start(loop, *appBus, options);
  }
  pid_t launch(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
    const pid_t pid = children_.launch(argv, env);
    EXPECT_GT(pid, 0) << argv[0];
    return pid;
  }
  pid_t konsole() {
    auto env = base_;
    env.push_back(std::string("WAYLAND_DISPLAY=") + kSocket);
    env.push_back("QT_QPA_PLATFORM=wayland");
    return launch({"konsole", "--separate", "-e", "sleep", "120"}, env);
  }
  pid_t xterm() {
    auto env = base_;
    env.push_back("DISPLAY=" + display_);
    return launch({"xterm", "-e", "sleep", "120"}, env);
  }
  // Synchronous, for the test's own look at KWin, on a connection of its own:
  // a blocking call on the app's connection would leave the signals it read
  // meanwhile queued where the app's loop does not look.
  bool scriptLoaded(const char* plugin) {
    sd_bus_message* reply = nullptr;
    sd_bus_error error = SD_BUS_ERROR_NULL;
    int loaded = 0;
    if (sd_bus_call_method(tester_->bus(), kKWinService, "/Scripting", "org.kde.kwin.Scripting", "isScriptLoaded",
                           &error, &reply, "s", plugin) >= 0) {
      sd_bus_message_read(reply, "b", &loaded);
    }
    sd_bus_message_unref(reply);
    sd_bus_error_free(&error);
    return loaded;
  }
  bool invokeShortcut(const char* action) {
    sd_bus_error error = SD_BUS_ERROR_NULL;
    const int r = sd_bus_call_method(tester_->bus(), kGlobalAccelService, "/component/glimmerpod",
                                     "org.kde.kglobalaccel.Component", "invokeShortcut", &error, nullptr, "s", action);
    sd_bus_error_free(&error);
    return r >= 0;
  }
  // A second desktop, through KWin's own desktop manager on the bus.
  bool createSecondDesktop() {
    sd_bus_error error = SD_BUS_ERROR_NULL;
    const int r = sd_bus_call_method(tester_->bus(), kKWinService, "/VirtualDesktopManager",
                                     "org.kde.KWin.VirtualDesktopManager", "createDesktop", &error, nullptr, "us", 1u,
                                     "Two");
    sd_bus_error_free(&error);
    return r >= 0;
  }
  // The windows reported, as "pid title" lines, for a failure's message.
  static std::string listed(const ReportedDesktop& desk) {
    std::string all;
    for (const auto& w : desk.windows) all += std::to_string(w.pid) + " " + w.title + "\n";
    return all;
  }
  const ReportedWindow* windowOf(const ReportedDesktop& desk, pid_t pid) {
    for (const auto& w : desk.windows)
      if (w.pid == pid) return &w;
    return nullptr;
  }

  static constexpr const char* kSocket = "gp-kwin-test";
  std::string runtime_;
  std::string display_;
  std::vector<std::string> base_;
  pid_t kwin_ = -1;
  ProcessGroups children_;
  std::unique_ptr<BusPeer> tester_;
};

TEST_F(KWinCompositorTest, SeesNativeAndX11WindowsRaisesKonsoleAndFiresShortcuts) {
  auto desktop = startDesktop();
  ASSERT_TRUE(desktop) << desktop.error().message;
  auto& feed = (*desktop)->feed();

  const pid_t native = konsole();
  ASSERT_TRUE(pumpUntil([&] { return windowOf(feed.state()->snapshot(), native) != nullptr; }, 30))
      << "Konsole's window was never reported; log: " << ::testing::PrintToString(log.lines());
  const pid_t x11 = xterm();
  ASSERT_TRUE(pumpUntil([&] { return windowOf(feed.state()->snapshot(), x11) != nullptr; }, 30))
      << "the xterm (" << x11 << ") on " << display_ << " was never reported among:\n"
      << listed(feed.state()->snapshot()) << "log: " << ::testing::PrintToString(log.lines());
  ASSERT_TRUE(pumpUntil([&] {
    const auto desk = feed.state()->snapshot();
    const ReportedWindow* a = desk.activeWindow();
    return a && a->pid == x11;
  })) << "the xterm, opened last, should have the focus";

  // KWin 6 says whether a window is an X11 one in an answer of its own, so a
  // later report carries it.
  ASSERT_TRUE(pumpUntil([&] { return windowOf(feed.state()->snapshot(), x11)->x11; }))
      << "the xterm was never reported as an X11 window";
  const ReportedDesktop desk = feed.state()->snapshot();
  const ReportedWindow* k = windowOf(desk, native);
  const ReportedWindow* x = windowOf(desk, x11);
  EXPECT_FALSE(k->x11);
  // On the one desktop there is, not "on every desktop".
  EXPECT_EQ(k->desktop, 1);
  EXPECT_EQ(x->desktop, 1);
  EXPECT_GT(k->frame.width, 100);
  EXPECT_GT(x->frame.height, 100);
  auto listed = feed.windowList()->windows(WindowList::Option::OnScreenOnly);
  ASSERT_GE(listed.size(), 2u);
  EXPECT_EQ(listed[0].ownerPid, x11) << "front to back";

  // Bringing Konsole forward.
  std::uint32_t konsoleNumber = 0;
  for (const auto& w : listed)
    if (w.ownerPid == native) konsoleNumber = w.number;
  ASSERT_TRUE(feed.workspace()->raiseWindow(konsoleNumber));
  ASSERT_TRUE(pumpUntil([&] {
    const auto now = feed.state()->snapshot();
    return now.activeWindow() && now.activeWindow()->pid == native;
  })) << "Konsole was not activated";
  // The one-off script that did it said it was done and went.
  EXPECT_TRUE(pumpUntil([&] { return !scriptLoaded("glimmerpod-once-1"); }, 3));
  EXPECT_EQ(feed.windowList()->windows(WindowList::Option::OnScreenOnly).at(0).ownerPid, native);

  // A shortcut with Konsole focused.
  KGlobalAccelHotKeys keys(*appBus, &log);
  ASSERT_TRUE(keys.start());
  std::vector<HotKeyId> refused;
  keys.onLateRefusal([&](HotKeyId id) { refused.push_back(id); });
  int shows = 0;
  ASSERT_TRUE(keys.registerNamedHotKey({"show-list", "Show the list"}, 0x0B, HotKeyControl | HotKeyOption | HotKeyCommand,
                                       [&] { ++shows; }));
  // KWin holds Alt+Tab for its window switcher.
  auto taken = keys.registerNamedHotKey({"next", "Next"}, 48, HotKeyOption, [] {});
  ASSERT_TRUE(taken);
  ASSERT_TRUE(pumpUntil([&] { return !refused.empty(); })) << "Alt+Tab was not refused";
  EXPECT_EQ(refused, (std::vector<HotKeyId>{*taken}));
  ASSERT_TRUE(invokeShortcut("show-list"));
  ASSERT_TRUE(pumpUntil([&] { return shows == 1; })) << "the shortcut did not reach us";
  EXPECT_EQ(feed.state()->snapshot().activeWindow()->pid, native);

  // Going away unloads our script.
  ASSERT_TRUE(scriptLoaded(kKWinReporterName));
  desktop->reset();
  EXPECT_TRUE(gp::test::pollUntil([&] { return !scriptLoaded(kKWinReporterName); }, 5));
}

// With two desktops each window is reported on its own (KWin 6 hands a
// window's desktops as a list of desktop objects, KWin 5.27 as a number), and
// the app's request shows the second.
TEST_F(KWinCompositorTest, WithTwoDesktopsEachWindowIsReportedOnItsOwn) {
  auto desktop = startDesktop();
  ASSERT_TRUE(desktop) << desktop.error().message;
  auto& feed = (*desktop)->feed();

  const pid_t first = xterm();
  ASSERT_TRUE(pumpUntil([&] { return windowOf(feed.state()->snapshot(), first) != nullptr; }, 30))
      << "the xterm (" << first << (gp::probe(first) == 0 ? ", running" : ", gone") << ") on " << display_
      << " (Xwayland now: " << xwaylandOf(kwin_).display << ", reports taken: " << (*desktop)->reportsTaken()
      << ", script loaded: " << scriptLoaded(kKWinReporterName)
      << ") was never reported among:\n"
      << listed(feed.state()->snapshot()) << "log: " << ::testing::PrintToString(log.lines());
  ASSERT_TRUE(createSecondDesktop());
  ASSERT_TRUE(pumpUntil([&] { return feed.state()->snapshot().desktops == 2; })) << "the second desktop was not reported";
  (*desktop)->showDesktop(2);
  ASSERT_TRUE(pumpUntil([&] { return feed.state()->snapshot().current == 2; })) << "desktop 2 was not shown";
  const pid_t second = konsole();
  ASSERT_TRUE(pumpUntil([&] { return windowOf(feed.state()->snapshot(), second) != nullptr; }, 30));

  ASSERT_TRUE(pumpUntil([&] { return windowOf(feed.state()->snapshot(), first)->x11; }))
      << "the xterm was never reported as an X11 window";
  const ReportedDesktop desk = feed.state()->snapshot();
  EXPECT_EQ(windowOf(desk, first)->desktop, 1);
  EXPECT_EQ(windowOf(desk, second)->desktop, 2);
  EXPECT_FALSE(windowOf(desk, second)->x11);
}

TEST_F(KWinCompositorTest, AShortcutPressOpensTheListAndNextRaisesTheSessionsTerminal) {
  if (helperPath("gnome-terminal-server").empty()) GTEST_SKIP() << "GNOME Terminal is not installed";
  for (const char* program : {"gnome-terminal", "tmux", "dbus-send"})
    if (programPath(program).empty()) GTEST_SKIP() << program << " is not installed";
  // The test's own look at KWin, beside the program's.
  auto desktop = startDesktop("glimmerpod-test");
  ASSERT_TRUE(desktop) << desktop.error().message;
  auto& feed = (*desktop)->feed();
  auto env = base_;
  env.push_back(std::string("WAYLAND_DISPLAY=") + kSocket);
  env.push_back("DISPLAY=" + display_);

  ProgramOnDesktop program(dir.path());
  auto terminals = SessionTerminals::start(program, children_, env, dir.path(), kKonsole);
  ASSERT_TRUE(terminals) << terminals.error().message;
  // A fourth session, in a Konsole on a second desktop, once the window
  // opened last holds the keyboard: a late activation would bring KWin back
  // to the first desktop.
  for (pid_t pid : {(*terminals)->native(), (*terminals)->gnomeTerminal(), (*terminals)->tmuxTerminal()})
    ASSERT_TRUE(pumpUntil([&] { return windowOf(feed.state()->snapshot(), pid) != nullptr; }, 30))
        << "the window of " << pid << " was never reported";
  pumpUntil([&] {
    const ReportedDesktop seen = feed.state()->snapshot();
    return seen.activeWindow() && seen.activeWindow()->pid == (*terminals)->tmuxTerminal();
  }, 10);
  ASSERT_TRUE(createSecondDesktop());
  ASSERT_TRUE(pumpUntil([&] { return feed.state()->snapshot().desktops == 2; }));
  (*desktop)->showDesktop(2);
  ASSERT_TRUE(pumpUntil([&] { return feed.state()->snapshot().current == 2; })) << "desktop 2 was not shown";
  std::vector<std::string> argv = kKonsole.argv;
  for (const std::string& word : program.sessionCommand("on-desktop-2")) argv.push_back(word);
  auto konsoleEnv = env;
  konsoleEnv.insert(konsoleEnv.end(), kKonsole.env.begin(), kKonsole.env.end());
  const pid_t elsewhere = launch(argv, konsoleEnv);
  // The session's title (its project folder's name) → the process whose window shows it.
  const std::map<std::string, pid_t> terminalOf = {{"in-konsole", (*terminals)->native()},
                                                 {"in-gnome-terminal", (*terminals)->gnomeTerminal()},
                                                 {"in-tmux", (*terminals)->tmuxTerminal()},
                                                 {"on-desktop-2", elsewhere}};
  for (const auto& [session, pid] : terminalOf)
    ASSERT_TRUE(pumpUntil([&, pid = pid] { return windowOf(feed.state()->snapshot(), pid) != nullptr; }, 30))
        << "the window of the session " << session << " was never listed";
  EXPECT_EQ(windowOf(feed.state()->snapshot(), elsewhere)->desktop, 2);
  EXPECT_EQ(windowOf(feed.state()->snapshot(), (*terminals)->native())->desktop, 1);
  for (const char* session : {"in-konsole", "in-gnome-terminal", "in-tmux", "on-desktop-2"})
    ASSERT_FALSE(program.markNeeds(session).empty()) << "the session " << session << " never ran";
  (*desktop)->showDesktop(1);
  ASSERT_TRUE(pumpUntil([&] { return feed.state()->snapshot().current == 1; }));

  auto appEnv = env;
  appEnv.push_back("XDG_CURRENT_DESKTOP=KDE");
  appEnv.push_back("XDG_SESSION_TYPE=wayland");
  ASSERT_GT(program.launch(children_, appEnv), 0);
  ASSERT_TRUE(program.logSays("desktop: kde")) << program.log();
  ASSERT_TRUE(program.logSays("watching")) << program.log();
  for (const auto& [session, pid] : terminalOf)
    ASSERT_TRUE(program.logSays("GP session: + " + session + " ")) << "the program never saw " << session << "\n"
                                                                     << program.log();

  // The list's shortcut, with Konsole in front: a new window of the program's
  // comes forward.
  const pid_t app = program.pid();
  // The program's first windows may take the keyboard as they come: Konsole
  // is brought forward until it holds it, as a user would click it again.
  bool inFront = false;
  for (int attempt = 0; attempt < 5 && !inFront; ++attempt) {
    std::uint32_t number = 0;
    for (const auto& w : feed.windowList()->windows(WindowList::Option::OnScreenOnly))
      if (w.ownerPid == (*terminals)->native()) number = w.number;
    ASSERT_TRUE(feed.workspace()->raiseWindow(number));
    inFront = pumpUntil([&] {
      const ReportedDesktop seen = feed.state()->snapshot();
      const ReportedWindow* a = seen.activeWindow();
      return a && a->pid == (*terminals)->native();
    }, 3);
  }
  ASSERT_TRUE(inFront) << "Konsole was not brought forward";
  std::set<std::string> before;
  for (const auto& w : feed.state()->snapshot().windows)
    if (w.pid == app) before.insert(w.id);
  ASSERT_TRUE(gp::test::pollUntil([&] { return invokeShortcut("show-list"); }, 10))
      << "the program's shortcuts are not with KDE's global shortcuts\n" << program.log();
  ASSERT_TRUE(pumpUntil([&] {
    const ReportedDesktop seen = feed.state()->snapshot();
    const ReportedWindow* a = seen.activeWindow();
    return a && a->pid == app && !before.contains(a->id);
  }, 10)) << "the list's shortcut opened no window of the program\n" << program.log();

  // The next-session key, once per session, each terminal shown on its own
  // desktop.
  ASSERT_NO_FATAL_FAILURE(visitEverySession(
      program, **terminals, terminalOf,
      {.press = [&] { return invokeShortcut("next"); },
       .pumpUntil = [&](const std::function<bool()>& done, double seconds) { return pumpUntil(done, seconds); },
       .desktop = [&] { return feed.state()->snapshot(); },
       // Rootless Xwayland gives no picture of its root window, and KWin
       // gives its screenshots only to the programs its desktop files allow:
       // the ring of the program's is looked for by its window.
       .ringAround = [&](const ScreenRect& frame) { return ringAround({display_, {}}, frame, app); },
       .also =
           [&](const std::string& session) {
             EXPECT_EQ(feed.state()->snapshot().current, session == "on-desktop-2" ? 2 : 1)
                 << session << " shown on the wrong desktop";
           }}));
  // The jumps into the terminals' tabs, dconf's writes (or KDE's shortcuts)
  // and the desktop's backend all went over the program's one connection.
  auto connections = gp::test::connectionsOf(*appBus, app);
  ASSERT_TRUE(connections) << connections.error().message;
  EXPECT_EQ(*connections, 1u) << "the program holds more than one session-bus connection";
  // The program's own account of the run, in the XML report (GTEST_OUTPUT=xml:…).
  RecordProperty("program_log", program.log());
}

}  // namespace
}  // namespace gp::wayland::test
