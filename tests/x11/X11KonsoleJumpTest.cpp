// The terminal jump into a real Konsole, whose windows all belong to one
// process: two windows, the session's shell in a tab of the second that is
// not its current one, the first window in front. The jump makes the
// session's tab current over Konsole's bus service and raises the second
// window, not the process's front one.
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
  std::string service() const { return "org.kde.konsole-" + std::to_string(terminal); }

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
  const std::vector<std::string> env = {"DISPLAY=" + display->name, "DBUS_SESSION_BUS_ADDRESS=" + bus->address,
                                        "HOME=" + home, "XDG_RUNTIME_DIR=" + home + "/rt", "QT_QPA_PLATFORM=xcb",
                                        "PATH=/usr/bin:/bin", "LANG=C.UTF-8", "SHELL=/bin/sh"};
  auto started = test::spawnQuietGroup({"/usr/bin/konsole", "-e", "sleep", "600"}, env, home);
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

  X11SystemOptions options;
  options.display = display->name;
  options.terminalTabs = terminals::terminalTabServices(bus->address);
  auto jumping = X11SystemServices::connect(loop, clients->processes(), std::move(options));
  ASSERT_TRUE(jumping) << jumping.error().message;
  auto ran = (*jumping)->scriptRunner()->run(tabJumpScript(tty));
  ASSERT_TRUE(ran) << ran.error().message;

  EXPECT_TRUE(waitActive(windows[1])) << "the front window of Konsole's process came forward instead";
  ASSERT_TRUE(konsoleCall("/Windows/2", "org.kde.konsole.Window", "currentSession", current));
  EXPECT_EQ(current, 2);
}

}  // namespace
}  // namespace gp::x11test
