// The built program on a virtual display with a tray on a private session
// bus: a home without any scene, one session in it, and the tray's Activate
// opening the popover under the click, as the placement log records.
#include <cstdlib>
#include <gtest/gtest.h>
#include <limits.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "platform/foundation/Files.h"
#include "platform/foundation/Process.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SystemClock.h"
#include "platform/system/ProcStat.h"
#include "tests/core/PtyProcess.h"
#include "tests/support/PumpLoop.h"
#include "tests/support/TempDir.h"
#include "tests/x11/BuiltProgram.h"
#include "tests/x11/DisplayProbe.h"
#include "tests/x11/TestServers.h"
#include "tests/x11/TrayWatcher.h"

namespace gp::x11test {
namespace {

class AppTrayTest : public ::testing::Test {
 protected:
  void TearDown() override {
    app.stop();
    watcher.reset();
    bus.reset();
    probe.reset();
    display.reset();
  }
  bool pumpUntil(const std::function<bool()>& done, double timeout = 10) {
    return test::pumpLoopUntil(loop, clock, done, timeout, 0.01);
  }
  std::string log() const { return home.read(".claude/glimmerpod/popover-debug.log"); }

  test::TempDir home;
  SystemClock clock;
  RunLoop loop{clock.media()};
  std::unique_ptr<VirtualDisplay> display;
  std::unique_ptr<DisplayProbe> probe;
  std::unique_ptr<PrivateBus> bus;
  std::unique_ptr<TrayWatcher> watcher;
  BuiltProgram app;
};

TEST_F(AppTrayTest, TheTraysActivateOpensThePopoverWithTheSessionUnderTheClick) {
  display = VirtualDisplay::start();
  ASSERT_TRUE(display) << "Xvfb did not start (scripts/setup installs it)";
  probe = std::make_unique<DisplayProbe>(display->name);
  ASSERT_TRUE(probe->ok());
  bus = PrivateBus::start();
  ASSERT_TRUE(bus) << "dbus-daemon did not start (scripts/setup installs it)";
  watcher = std::make_unique<TrayWatcher>(loop, bus->address);
  ASSERT_TRUE(watcher->ok());

  // One session: `claude` waiting on its own terminal in a project, with the
  // files the status hook leaves.
  ASSERT_TRUE(files::makeDirs(home.file("bin")).ok());
  ASSERT_TRUE(files::makeDirs(home.file("work/tray-e2e")).ok());
  const std::string claude = home.file("bin/claude");
  ASSERT_EQ(::symlink("/bin/sh", claude.c_str()), 0);
  const std::string project = realPath(home.file("work/tray-e2e"));
  test::PtyProcess session(claude, {claude, "-c", "sleep 600 & wait"}, project,
                           {"HOME=" + home.path(), "PATH=/usr/bin:/bin"});
  ASSERT_TRUE(session.started());
  const std::string tty = terminalNameFromPath(session.terminalPath());
  const std::string dataDir = home.file(".claude/glimmerpod");
  ASSERT_TRUE(files::makeDirs(dataDir).ok());
  ASSERT_TRUE(files::writeAtomic(files::joinPath(dataDir, "state-" + tty), "needs\n").ok());
  ASSERT_TRUE(files::writeAtomic(files::joinPath(dataDir, "title-" + tty), "Tray end to end\n").ok());

  auto child = app.start(home.path(), display->name, bus->address);
  ASSERT_TRUE(child.ok()) << child.error().message;

  // The item reaches the tray, and the app has published the session.
  ASSERT_TRUE(pumpUntil([&] { return !watcher->registered.empty(); })) << "no item on the bus";
  // The recent projects are written at every publish ("/" escaped).
  std::string escaped;
  for (char ch : project) escaped += ch == '/' ? std::string("\\/") : std::string(1, ch);
  const std::string projects = files::joinPath(dataDir, "projects.json");
  ASSERT_TRUE(pumpUntil([&] {
    auto text = files::readFile(projects, 1 << 20);
    return text && text->find(escaped) != std::string::npos;
  })) << "the session was never published";

  watcher->call(watcher->registered.front(), "Activate", 700, 12);
  ASSERT_TRUE(pumpUntil([&] { return log().find("after clamp") != std::string::npos; })) << log();
  const std::string text = log();
  // Other tests' made-up sessions may run beside this one: the app watches
  // every session of the user, so the count is at least ours.
  const std::size_t open = text.find(" open rows=");
  ASSERT_NE(open, std::string::npos) << text;
  EXPECT_GE(std::atoi(text.c_str() + open + 11), 1) << text;
  EXPECT_NE(text.find(" screen={{0, 0}, {1280, 800}} anchorX=700 band=12 ", open), std::string::npos) << text;
  EXPECT_NE(text.find(" after show isShown=1 "), std::string::npos) << text;

  // A window of ours is on screen right under the click.
  ASSERT_TRUE(pumpUntil([&] {
    for (xcb_window_t w : probe->viewableTopLevels()) {
      auto f = probe->frame(w);
      if (f && f->x <= 700 && f->x + static_cast<int>(f->width) >= 700 && f->y >= 12 && f->y <= 14 &&
          f->height > 200)
        return true;
    }
    return false;
  })) << "no popover window below the click";

  // A second Activate closes it.
  watcher->call(watcher->registered.front(), "Activate", 700, 12);
  ASSERT_TRUE(pumpUntil([&] { return log().find("didClose") != std::string::npos; })) << log();

  ASSERT_EQ(::kill(*app.pid(), SIGTERM), 0);
  auto code = waitFor(*app.pid(), 10);
  app.forget();
  ASSERT_TRUE(code.ok()) << code.error().message;
  EXPECT_EQ(*code, 0);
}

}  // namespace
}  // namespace gp::x11test
