// The terminal jump into a real GNOME Terminal, whose windows all belong to
// one server process: the session's tab is picked over the terminal's search
// provider where the user left it on, and its window raised; without it, the
// window whose title shows a mark written to the session's terminal is the
// one raised, and the terminal's own title comes back afterwards.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/dbus/BlockingBus.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Process.h"
#include "platform/terminals/TerminalTabServices.h"
#include "tests/support/QuietSpawn.h"
#include "tests/x11/TabJumpScript.h"
#include "tests/x11/TerminalProgramTest.h"
#include "tests/x11/TestServers.h"

namespace gp::x11test {
namespace {

constexpr const char* kServer = "/usr/libexec/gnome-terminal-server";

class X11GnomeTerminalJumpTest : public TerminalProgramTest {
 protected:
  void SetUp() override {
    setUpFor(kServer, "gnome-terminal");
    if (IsSkipped() || HasFatalFailure()) return;
    // The search provider is there only while the user's "shell integration"
    // setting is on; a key file of our own turns it on.
    ASSERT_TRUE(files::makeDirs(home + "/.config/glib-2.0/settings"));
    ASSERT_TRUE(files::writeAtomic(home + "/.config/glib-2.0/settings/keyfile",
                                 "[org/gnome/terminal/legacy]\nshell-integration-enabled=true\n"));
    mkdir((home + "/rt").c_str(), 0700);
    env = {"DISPLAY=" + display->name, "DBUS_SESSION_BUS_ADDRESS=" + bus->address, "HOME=" + home,
           "XDG_RUNTIME_DIR=" + home + "/rt", "XDG_CONFIG_HOME=" + home + "/.config", "GSETTINGS_BACKEND=keyfile",
           "PATH=/usr/bin:/bin", "LANG=C.UTF-8", "SHELL=/bin/sh", "NO_AT_BRIDGE=1"};
    auto started = test::spawnQuietGroup({kServer}, env, home);
    ASSERT_TRUE(started) << started.error().message;
    terminal = *started;
    ASSERT_TRUE(pumpUntil([&] { return ownerOfTerminalName() == terminal; }, 20)) << "gnome-terminal-server did not come up";
  }

  pid_t ownerOfTerminalName() {
    auto m = ask->newCall("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                          "GetConnectionUnixProcessID", std::string("org.gnome.Terminal"));
    auto r = ask->call(m, 1);
    std::uint32_t pid = 0;
    return r.ok() && r.reply.read(pid) ? static_cast<pid_t>(pid) : 0;
  }

  std::vector<uint32_t> serverWindows() {
    std::vector<uint32_t> out;
    for (uint32_t w : probe->cardinals(probe->root(), "_NET_CLIENT_LIST")) {
      auto owner = probe->cardinals(w, "_NET_WM_PID");
      if (!owner.empty() && static_cast<pid_t>(owner[0]) == terminal) out.push_back(w);
    }
    return out;
  }

  // Runs the gnome-terminal client (it asks the server and ends), with
  // `extra` variables before ours.
  void client(std::vector<std::string> args, std::vector<std::string> extra = {}) {
    std::vector<std::string> argv = {"gnome-terminal"};
    argv.insert(argv.end(), args.begin(), args.end());
    extra.insert(extra.end(), env.begin(), env.end());
    auto ran = run(argv, &extra, 10);
    ASSERT_TRUE(ran && ran->exitCode == 0) << "gnome-terminal " << args.front();
  }

  // The process of the server's terminals running `sleep <seconds>`, once there.
  pid_t sleeper(const std::string& seconds) {
    pid_t found = 0;
    pumpUntil([&] {
      for (pid_t pid : clients->processes().children(terminal)) {
        auto args = clients->processes().arguments(pid);
        if (args && *args == std::vector<std::string>{"sleep", seconds}) found = pid;
      }
      return found != 0;
    }, 10);
    return found;
  }
  std::string ttyOf(pid_t pid) {
    auto info = clients->processes().info(pid);
    return info ? info->terminalName : "";
  }
  std::string variable(pid_t pid, const std::string& name) {
    auto vars = clients->processes().environment(pid);
    if (!vars) return "";
    for (const std::string& v : *vars)
      if (v.rfind(name + "=", 0) == 0) return v.substr(name.size() + 1);
    return "";
  }
  // The state of a window's "active-tab" action: the index of its current tab.
  std::int32_t activeTab(const std::string& windowPath) {
    auto m = ask->newCall("org.gnome.Terminal", windowPath, "org.gtk.Actions", "Describe", std::string("active-tab"));
    auto r = ask->call(m, 2);
    std::tuple<bool, dbus::Signature, std::vector<dbus::Variant>> described;
    if (!r.ok() || !r.reply.read(described) || std::get<2>(described).empty()) return -1;
    return std::get<2>(described).front().get<std::int32_t>().value_or(-1);
  }
  std::unique_ptr<X11SystemServices> jumper(bool withServices, bool markTitles) {
    X11SystemOptions options;
    options.display = display->name;
    if (withServices) options.terminalTabs = terminals::terminalTabServices(sessionBus());
    options.markTerminalTitles = markTitles;
    auto made = X11SystemServices::connect(loop, clients->processes(), std::move(options));
    EXPECT_TRUE(made) << made.error().message;
    return made ? std::move(*made) : nullptr;
  }

  std::vector<std::string> env;
};

TEST_F(X11GnomeTerminalJumpTest, TheSessionsTabAndWindowComeForwardNotTheServersFrontWindow) {
  // Window 1: one tab; window 2: the session's tab, then a second tab made
  // current over it.
  client({"--window", "--", "sleep", "600"});
  ASSERT_TRUE(pumpUntil([&] { return serverWindows().size() == 1; }, 10));
  client({"--window", "--", "sleep", "601"});
  ASSERT_TRUE(pumpUntil([&] { return serverWindows().size() == 2; }, 10));
  const pid_t first = sleeper("600"), session = sleeper("601");
  ASSERT_TRUE(first && session);
  // A client started inside a terminal opens its tab in that terminal's window.
  client({"--tab", "--", "sleep", "602"}, {"GNOME_TERMINAL_SCREEN=" + variable(session, "GNOME_TERMINAL_SCREEN"),
                                           "GNOME_TERMINAL_SERVICE=" + variable(session, "GNOME_TERMINAL_SERVICE")});
  ASSERT_TRUE(sleeper("602"));
  const std::vector<uint32_t> windows = serverWindows();
  ASSERT_EQ(windows.size(), 2u);
  const std::string secondPath = probe->text(windows[1], "_GTK_WINDOW_OBJECT_PATH");
  ASSERT_TRUE(pumpUntil([&] { return activeTab(secondPath) == 1; }, 5));

  // Over the search provider: the tab becomes current and its window active.
  ASSERT_TRUE(services->workspace()->raiseWindow(windows[0]));
  ASSERT_TRUE(waitActive(windows[0]));
  auto viaBus = jumper(true, false);
  ASSERT_TRUE(viaBus);
  auto ran = viaBus->scriptRunner()->run(tabJumpScript(ttyOf(session)));
  ASSERT_TRUE(ran) << ran.error().message;
  EXPECT_TRUE(waitActive(windows[1])) << "the server's front window came forward instead";
  EXPECT_EQ(activeTab(secondPath), 0);

  // Without the service, by a title mark: the first window's terminal, with
  // the second window in front. Its title comes back when the jump is done.
  ASSERT_TRUE(services->workspace()->raiseWindow(windows[1]));
  ASSERT_TRUE(waitActive(windows[1]));
  const std::string before = probe->text(windows[0], "_NET_WM_NAME");
  auto byTitle = jumper(false, true);
  ASSERT_TRUE(byTitle);
  ran = byTitle->scriptRunner()->run(tabJumpScript(ttyOf(first)));
  ASSERT_TRUE(ran) << ran.error().message;
  EXPECT_TRUE(waitActive(windows[0])) << "the server's front window came forward instead";
  EXPECT_TRUE(pumpUntil([&] { return probe->text(windows[0], "_NET_WM_NAME") == before; }, 5))
      << probe->text(windows[0], "_NET_WM_NAME");
}

}  // namespace
}  // namespace gp::x11test
