// The terminal jump into a real xfce4-terminal, whose windows all belong to
// one process and which answers on no service of ours: the window raised is
// the one whose title shows a mark written to the session's terminal. As it
// comes, xfce4-terminal shows a program's title after its own ("Terminal -
// <mark>"). Both windows carry the same title, so nothing else could tell
// them apart; and each terminal's own title comes back after the jump.
#include <unistd.h>

#include <map>

#include "tests/support/QuietSpawn.h"
#include "tests/x11/TabJumpScript.h"
#include "tests/x11/TerminalProgramTest.h"

namespace gp::x11test {
namespace {

class X11XfceTerminalJumpTest : public TerminalProgramTest {
 protected:
  void SetUp() override { setUpFor("/usr/bin/xfce4-terminal", "xfce4-terminal"); }

  std::vector<uint32_t> terminalWindows() {
    std::vector<uint32_t> out;
    for (uint32_t w : probe->cardinals(probe->root(), "_NET_CLIENT_LIST")) {
      auto owner = probe->cardinals(w, "_NET_WM_PID");
      if (!owner.empty() && static_cast<pid_t>(owner[0]) == terminal) out.push_back(w);
    }
    return out;
  }
  // The terminal of the process running `sleep <seconds>` under xfce4-terminal.
  std::string sleeperTty(const std::string& seconds) {
    std::string tty;
    pumpUntil([&] {
      for (pid_t pid : clients->processes().children(terminal)) {
        auto args = clients->processes().arguments(pid);
        auto info = clients->processes().info(pid);
        if (args && *args == std::vector<std::string>{"sleep", seconds} && info) tty = info->terminalName;
      }
      return !tty.empty();
    }, 10);
    return tty;
  }
  // Sets a terminal's title as a program on it would.
  void setTitle(const std::string& tty, const std::string& title) {
    const std::string device = "/dev/pts/" + tty.substr(3);
    FILE* f = std::fopen(device.c_str(), "w");
    ASSERT_TRUE(f) << device;
    std::fprintf(f, "\x1b]2;%s\x07", title.c_str());
    std::fclose(f);
  }
  // The window whose title ends in `title`, once one does.
  uint32_t windowTitled(const std::string& title) {
    uint32_t found = 0;
    pumpUntil([&] {
      for (uint32_t w : terminalWindows()) {
        const std::string name = probe->text(w, "_NET_WM_NAME");
        if (name.size() >= title.size() && name.compare(name.size() - title.size(), title.size(), title) == 0)
          found = w;
      }
      return found != 0;
    });
    return found;
  }
};

TEST_F(X11XfceTerminalJumpTest, EveryJumpRaisesTheWindowShowingTheSessionsTerminal) {
  const std::vector<std::string> env = {"DISPLAY=" + display->name, "DBUS_SESSION_BUS_ADDRESS=" + bus->address,
                                        "HOME=" + home, "XDG_CONFIG_HOME=" + home + "/.config",
                                        "PATH=/usr/bin:/bin", "LANG=C.UTF-8", "SHELL=/bin/sh", "NO_AT_BRIDGE=1"};
  // One process, two windows.
  auto started = test::spawnQuietGroup(
      {"/usr/bin/xfce4-terminal", "-e", "sleep 600", "--window", "-e", "sleep 601"}, env, home);
  ASSERT_TRUE(started) << started.error().message;
  terminal = *started;
  ASSERT_TRUE(pumpUntil([&] { return terminalWindows().size() == 2; }, 20)) << "xfce4-terminal's windows did not come up";
  const std::string ttyA = sleeperTty("600"), ttyB = sleeperTty("601");
  ASSERT_FALSE(ttyA.empty() || ttyB.empty());
  // Which window shows which terminal, learned once by a title of the test's
  // own; then both windows carry the terminal's title alone again.
  setTitle(ttyA, "first");
  setTitle(ttyB, "second");
  std::map<std::string, uint32_t> windowOf{{ttyA, windowTitled(" - first")}, {ttyB, windowTitled(" - second")}};
  ASSERT_TRUE(windowOf[ttyA] && windowOf[ttyB] && windowOf[ttyA] != windowOf[ttyB]);
  setTitle(ttyA, "");
  setTitle(ttyB, "");
  std::string plain;
  ASSERT_TRUE(pumpUntil([&] {
    plain = probe->text(windowOf[ttyA], "_NET_WM_NAME");
    return plain.find("first") == std::string::npos && probe->text(windowOf[ttyB], "_NET_WM_NAME") == plain;
  })) << plain;

  X11SystemOptions options;
  options.display = display->name;
  options.markTerminalTitles = true;
  auto jumping = X11SystemServices::connect(loop, clients->processes(), std::move(options));
  ASSERT_TRUE(jumping) << jumping.error().message;
  int right = 0;
  for (int i = 0; i < 10; ++i) {
    // Always to the window at the back.
    const std::string& tty = activeWindow() == windowOf[ttyA] ? ttyB : ttyA;
    auto ran = (*jumping)->scriptRunner()->run(tabJumpScript(tty));
    ASSERT_TRUE(ran) << ran.error().message;
    EXPECT_EQ(*ran, "") << "jump " << i;
    right += waitActive(windowOf[tty]);
  }
  EXPECT_EQ(right, 10) << "jumps that raised the session's window";
  for (const auto& [tty, window] : windowOf)
    EXPECT_TRUE(pumpUntil([&, w = window] { return probe->text(w, "_NET_WM_NAME") == plain; }))
        << tty << ": " << probe->text(window, "_NET_WM_NAME");
}

}  // namespace
}  // namespace gp::x11test
