// The terminal jump into a real Konsole, whose windows all belong to one
// process: two windows, the session's shell in a tab of the second that is
// not its current one, the first window in front. The jump makes the
// session's tab current over Konsole's bus service and raises the second
// window, not the process's front one. A Konsole that runs every window in
// one process takes another name on the bus, and its two windows of one
// folder show one title: a mark the service shows on the tab tells them.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <thread>

#include "platform/dbus/BlockingBus.h"
#include "platform/foundation/Files.h"
#include "platform/terminals/TerminalTabServices.h"
#include "tests/support/QuietSpawn.h"
#include "tests/x11/TabJumpScript.h"
#include "tests/x11/TerminalProgramTest.h"
#include "tests/x11/TestServers.h"

namespace gp::x11test {
namespace {


class X11KonsoleJumpTest : public TerminalProgramTest {
 protected:
  void SetUp() override { setUpFor("/usr/bin/konsole", "konsole"); }

  // A call to Konsole's service, its reply read into `out`.
  template <typename... A, typename T>
  bool konsoleCall(const std::string& path, const std::string& interface, const std::string& member, T& out,
                   const A&... args) {
    auto m = ask->newCall(service(), path, interface, member, args...);
    auto r = ask->call(m, 5);
    return r.ok() && r.reply.read(out);
  }
  std::string service() const {
    return singleProcess ? std::string("org.kde.konsole") : "org.kde.konsole-" + std::to_string(terminal);
  }
  std::vector<std::string> env() const {
    return {"DISPLAY=" + display->name, "DBUS_SESSION_BUS_ADDRESS=" + bus->address, "HOME=" + home,
            "XDG_RUNTIME_DIR=" + home + "/rt", "XDG_CONFIG_HOME=" + home + "/.config", "QT_QPA_PLATFORM=xcb",
            "PATH=/usr/bin:/bin", "LANG=C.UTF-8", "SHELL=/bin/sh"};
  }
  std::unique_ptr<X11SystemServices> jumper() {
    X11SystemOptions options;
    options.display = display->name;
    options.terminalTabs = terminals::terminalTabServices(sessionBus());
    options.markTerminalTitles = true;
    auto made = X11SystemServices::connect(loop, clients->processes(), std::move(options));
    EXPECT_TRUE(made) << made.error().message;
    return made ? std::move(*made) : nullptr;
  }
  bool singleProcess = false;

  // The ordinary windows Konsole's process has mapped, in the order made.
  std::vector<uint32_t> konsoleWindows() {
    std::vector<uint32_t> out;
    for (uint32_t w : probe->cardinals(probe->root(), "_NET_CLIENT_LIST")) {
      auto owner = probe->cardinals(w, "_NET_WM_PID");
      if (!owner.empty() && static_cast<pid_t>(owner[0]) == terminal) out.push_back(w);
    }
    return out;
  }

  // Konsole's session N's shell and its terminal.
  std::pair<pid_t, std::string> sessionShell(int n) {
    std::int32_t pid = 0;
    if (!konsoleCall("/Sessions/" + std::to_string(n), "org.kde.konsole.Session", "processId", pid) || pid <= 0)
      return {0, ""};
    auto info = clients->processes().info(pid);
    return {pid, info ? info->terminalName : ""};
  }

};

TEST_F(X11KonsoleJumpTest, JumpMakesTheSessionsTabCurrentAndRaisesItsWindowNotTheFrontOne) {
  mkdir((home + "/rt").c_str(), 0700);
  auto started = test::spawnQuietGroup({"/usr/bin/konsole", "-e", "sleep", "600"}, env(), home);
  ASSERT_TRUE(started) << started.error().message;
  terminal = *started;
  ASSERT_TRUE(pumpUntil([&] { return konsoleWindows().size() == 1; }, 20)) << "Konsole's window did not come up";
  // A second window of the same process, then a second tab in it: the
  // session's tab (session 2) is in the second window but not its current one.
  bool done = false;
  ASSERT_TRUE(konsoleCall("/konsole/MainWindow_1", "org.kde.KMainWindow", "activateAction", done,
                          std::string("new-window")));
  ASSERT_TRUE(pumpUntil([&] { return konsoleWindows().size() == 2; }, 10));
  std::int32_t third = 0;
  ASSERT_TRUE(konsoleCall("/Windows/2", "org.kde.konsole.Window", "newSession", third));
  std::string tty;
  ASSERT_TRUE(pumpUntil([&] { return !(tty = sessionShell(2).second).empty(); }, 10));
  std::int32_t current = 0;
  ASSERT_TRUE(konsoleCall("/Windows/2", "org.kde.konsole.Window", "currentSession", current));
  ASSERT_EQ(current, third);
  const std::vector<uint32_t> windows = konsoleWindows();
  ASSERT_TRUE(services->workspace()->raiseWindow(windows[0]));
  ASSERT_TRUE(waitActive(windows[0]));

  auto jumping = jumper();
  ASSERT_TRUE(jumping);
  auto ran = jumping->scriptRunner()->run(tabJumpScript(tty));
  ASSERT_TRUE(ran) << ran.error().message;

  EXPECT_TRUE(waitActive(windows[1])) << "the front window of Konsole's process came forward instead";
  ASSERT_TRUE(konsoleCall("/Windows/2", "org.kde.konsole.Window", "currentSession", current));
  EXPECT_EQ(current, 2);
}

TEST_F(X11KonsoleJumpTest, AKonsoleRunningEveryWindowInOneProcessRaisesTheSessionsWindowEveryTime) {
  // "Run all Konsole windows in a single process".
  mkdir((home + "/rt").c_str(), 0700);
  ASSERT_TRUE(files::makeDirs(home + "/.config"));
  ASSERT_TRUE(files::writeAtomic(home + "/.config/konsolerc", "[KonsoleWindow]\nUseSingleInstance=true\n"));
  singleProcess = true;
  auto started = test::spawnQuietGroup({"/usr/bin/konsole", "-e", "sleep", "600"}, env(), home);
  ASSERT_TRUE(started) << started.error().message;
  terminal = *started;
  ASSERT_TRUE(pumpUntil([&] { return konsoleWindows().size() == 1; }, 20)) << "Konsole's window did not come up";
  ASSERT_EQ(sessionShell(1).first > 0, true) << "Konsole is not on the bus as " << service();
  // A second start opens its window in the first process, and ends.
  std::vector<std::string> second = env();
  auto ran = run({"/usr/bin/konsole", "-e", "sleep", "600"}, &second, 10);
  ASSERT_TRUE(ran && ran->exitCode == 0);
  ASSERT_TRUE(pumpUntil([&] { return konsoleWindows().size() == 2; }, 10));
  std::string ttys[2];
  ASSERT_TRUE(pumpUntil([&] { return !(ttys[1] = sessionShell(2).second).empty(); }, 10));
  ttys[0] = sessionShell(1).second;
  // Window N holds session N; its X window is its main window's.
  std::uint32_t windows[2] = {};
  for (int n : {1, 2}) {
    std::vector<std::string> held;
    ASSERT_TRUE(konsoleCall("/Windows/" + std::to_string(n), "org.kde.konsole.Window", "sessionList", held));
    ASSERT_EQ(held, std::vector<std::string>{std::to_string(n)});
    std::int64_t id = 0;
    ASSERT_TRUE(konsoleCall("/konsole/MainWindow_" + std::to_string(n), "org.kde.KMainWindow", "winId", id));
    windows[n - 1] = static_cast<std::uint32_t>(id);
  }
  // Nothing in their titles tells the two windows apart.
  ASSERT_EQ(probe->text(windows[0], "_NET_WM_NAME"), probe->text(windows[1], "_NET_WM_NAME"));
  std::string titles[2];
  for (int n : {1, 2})
    ASSERT_TRUE(konsoleCall("/Sessions/" + std::to_string(n), "org.kde.konsole.Session", "title", titles[n - 1],
                            std::int32_t{1}));

  auto jumping = jumper();
  ASSERT_TRUE(jumping);
  int right = 0;
  for (int i = 0; i < 10; ++i) {
    // Always to the window at the back.
    const int to = activeWindow() == windows[0] ? 1 : 0;
    auto jumped = jumping->scriptRunner()->run(tabJumpScript(ttys[to]));
    ASSERT_TRUE(jumped) << jumped.error().message;
    EXPECT_EQ(*jumped, "") << "jump " << i;
    right += waitActive(windows[to]);
  }
  EXPECT_EQ(right, 10) << "jumps that raised the session's window";
  // Each session shows its own title again.
  for (int n : {1, 2}) {
    std::string title;
    ASSERT_TRUE(konsoleCall("/Sessions/" + std::to_string(n), "org.kde.konsole.Session", "title", title,
                            std::int32_t{1}));
    EXPECT_EQ(title, titles[n - 1]);
  }
}

}  // namespace
}  // namespace gp::x11test
