// The built program's "next session" key on a desktop, as a user walks with
// it: three sessions that finished while it watched, each in an xterm of its own, and a plain
// xterm in front to start from. Each press visits one session (and it is
// seen), and the press after the last brings the plain xterm back, under
// openbox and under xfwm4. The key is pressed as a desktop's own keybinding
// presses it: `glimmerpod --hotkey next`, handed to the running program.
#include <unistd.h>

#include <map>
#include <optional>
#include <set>
#include <string>

#include "platform/foundation/Files.h"
#include "platform/foundation/Process.h"
#include "tests/support/QuietSpawn.h"
#include "tests/support/TempDir.h"
#include "tests/x11/BuiltProgram.h"
#include "tests/x11/DesktopServicesFixture.h"

namespace gp::x11test {
namespace {

std::string singleQuoted(const std::string& s) { return "'" + s + "'"; }

class AppNextKeyTest : public DesktopServicesTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    const std::string manager = GetParam();
    if (manager != "openbox" && ::access("/usr/bin/xfwm4", X_OK) != 0)
      GTEST_SKIP() << "xfwm4 is not installed (scripts/setup installs it)";
    bus = PrivateBus::start();
    ASSERT_TRUE(bus) << "dbus-daemon did not start (scripts/setup installs it)";
    if (manager == "openbox") {
      DesktopServicesTest::SetUp();
      return;
    }
    // xfwm4 keeps its settings in xfconf, which it reaches over the bus.
    startDesktop({}, false);
    if (HasFatalFailure()) return;
    const std::vector<std::string> env = {"DISPLAY=" + display->name, "DBUS_SESSION_BUS_ADDRESS=" + bus->address,
                                          "HOME=" + home.path(), "PATH=/usr/bin:/bin", "NO_AT_BRIDGE=1"};
    auto started = test::spawnQuietGroup({"/usr/bin/xfwm4", "--compositor=off", "--sm-client-disable"}, env);
    ASSERT_TRUE(started) << started.error().message;
    xfwm4 = *started;
    ASSERT_TRUE(pumpUntil([&] { return !probe->cardinals(probe->root(), "_NET_SUPPORTING_WM_CHECK").empty(); }, 10))
        << "xfwm4 never took the display";
    clients = std::make_unique<TerminalClients>(display->name, *probe, [this] { loop.runFor(0.01); });
    connectServices();
  }
  void TearDown() override {
    program.stop();
    DesktopServicesTest::TearDown();
    test::stopGroup(xfwm4);
    bus.reset();
  }

  std::string programLog() const { return home.read("glimmerpod.log"); }
  std::string dataDir() const { return home.file(".claude/glimmerpod"); }

  // One press of the key, as a second start that hands it over and ends.
  void pressNext() {
    std::vector<std::string> env = {"HOME=" + home.path(), "PATH=/usr/bin:/bin",
                                    "XDG_CONFIG_HOME=" + home.path() + "/.config", "DISPLAY=" + display->name,
                                    "DBUS_SESSION_BUS_ADDRESS=" + bus->address};
    if (const char* asan = ::getenv("ASAN_OPTIONS")) env.push_back(std::string("ASAN_OPTIONS=") + asan);
    auto ran = run({std::string(GP_BINARY_DIR) + "/bin/glimmerpod", "--hotkey", "next"}, &env, 10);
    ASSERT_TRUE(ran && ran->exitCode == 0) << "the key was not handed over";
  }

  test::TempDir home;
  std::unique_ptr<PrivateBus> bus;
  pid_t xfwm4 = 0;
  BuiltProgram program;
};

TEST_P(AppNextKeyTest, EachPressVisitsOneSessionAndThePressAfterTheLastBringsThePlainTerminalBack) {
  // `claude` finished in three projects, each in an xterm of its own, as the
  // status hook leaves their files.
  ASSERT_TRUE(files::makeDirs(home.file("bin")).ok());
  ASSERT_TRUE(files::makeDirs(dataDir()).ok());
  const std::string claude = home.file("bin/claude");
  ASSERT_EQ(::symlink("/bin/sh", claude.c_str()), 0);
  std::map<uint32_t, std::string> sessionTty;  // by xterm window
  int x = 40;
  for (const char* name : {"alpha", "beta", "gamma"}) {
    ASSERT_TRUE(files::makeDirs(home.file(std::string("work/") + name)).ok());
    const std::string project = realPath(home.file(std::string("work/") + name));
    auto xterm = clients->xterm(
        name, x, 60,
        {"/bin/sh", "-c", "cd " + singleQuoted(project) + " && exec " + singleQuoted(claude) + " -c 'sleep 600 & wait'"}, true);
    ASSERT_TRUE(xterm) << "xterm did not come up (scripts/setup installs it)";
    x += 200;
    sessionTty[xterm->window] = xterm->tty;
    ASSERT_TRUE(files::writeAtomic(files::joinPath(dataDir(), "state-" + xterm->tty), "working\n").ok());
    ASSERT_TRUE(files::writeAtomic(files::joinPath(dataDir(), "title-" + xterm->tty), std::string(name) + "\n").ok());
  }
  // The plain xterm the user starts from, in front.
  auto plain = clients->xterm("plain", 640, 360, {"sleep", "600"});
  ASSERT_TRUE(plain);
  ASSERT_TRUE(services->workspace()->raiseWindow(plain->window));
  ASSERT_TRUE(waitActive(plain->window));

  ASSERT_TRUE(files::makeDirs(home.file(".config/glimmerpod")).ok());
  ASSERT_TRUE(files::writeAtomic(home.file(".config/glimmerpod/com.glimmerpod.app.json"),
                                 R"({"autoJumpNextNeeds": false, "idleAutoJump": false})")
                  .ok());
  auto child = program.start(home.path(), display->name, bus->address, home.file("glimmerpod.log"));
  ASSERT_TRUE(child.ok()) << child.error().message;
  // Working when the program starts, then finished while it watches (a
  // "done" older than the program counts as idle).
  auto published = [&](const std::string& what) {
    return pumpUntil(
        [&] {
          const std::string log = programLog();
          for (const auto& [window, tty] : sessionTty)
            if (log.find("(" + tty + ") " + what) == std::string::npos) return false;
          return true;
        },
        15);
  };
  ASSERT_TRUE(published("working")) << "the sessions were never published\n" << programLog();
  for (const auto& [window, tty] : sessionTty)
    ASSERT_TRUE(files::writeAtomic(files::joinPath(dataDir(), "state-" + tty), "done\n").ok());
  ASSERT_TRUE(published("working -> done")) << programLog();

  // The program shows its window at launch; the user goes back to work.
  ASSERT_TRUE(services->workspace()->raiseWindow(plain->window));
  ASSERT_TRUE(waitActive(plain->window));
  std::set<uint32_t> visited;
  for (int press = 0; press < 3; ++press) {
    pressNext();
    // A session's xterm comes forward, one not visited yet, and is seen.
    uint32_t front = 0;
    ASSERT_TRUE(pumpUntil(
        [&] {
          front = activeWindow();
          return sessionTty.count(front) && !visited.count(front);
        },
        10))
        << "press " << press << "\n"
        << programLog();
    visited.insert(front);
    ASSERT_TRUE(pumpUntil([&] { return programLog().find("(" + sessionTty[front] + ") done -> seen") != std::string::npos; },
                          10))
        << programLog();
  }
  pressNext();
  EXPECT_TRUE(waitActive(plain->window, 10)) << "the plain xterm did not come back\n" << programLog();
  EXPECT_NE(programLog().find("GP jump: returnToOrigin pid=" + std::to_string(plain->pid)), std::string::npos)
      << programLog();
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, AppNextKeyTest, ::testing::Values("openbox", "xfwm4"),
                         [](const ::testing::TestParamInfo<const char*>& param) { return std::string(param.param); });

}  // namespace
}  // namespace gp::x11test
