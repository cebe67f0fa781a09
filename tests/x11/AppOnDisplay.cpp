/*
 * Brings up a private desktop for a test, runs the built program on it and takes both down again.
 * A test calls startServers, then startSession, then launch: each uses what the one before left in
 * the fixture, such as the display's name, the bus address and the project path. Waiting goes
 * through pumpUntil, which runs the fixture's loop until a condition holds. The set-up steps use
 * fatal assertions, which leave only the helper itself, so a caller has to check for them before
 * going on.
 */
#include "tests/x11/AppOnDisplay.h"

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/foundation/Files.h"
#include "platform/foundation/Process.h"
#include "platform/system/ProcStat.h"
#include "tests/support/PumpLoop.h"

namespace gp::x11test {

// The program goes first, while its display and bus are still there, then the rest in the reverse
// of its start. Resetting an empty member does nothing, so a set-up that stopped half way ends
// here too.
void AppOnDisplay::TearDown() {
  app.stop();
  session.reset();
  watcher.reset();
  bus.reset();
  probe.reset();
  manager.reset();
  display.reset();
}

void AppOnDisplay::startServers(bool windowManager, int scale) {
  display = VirtualDisplay::start(1280 * scale, 800 * scale);
  ASSERT_TRUE(display) << "Xvfb did not start (scripts/setup installs it)";
  probe = std::make_unique<DisplayProbe>(display->name);
  ASSERT_TRUE(probe->ok());
  // At scale 2 the screen is 2560 by 1600 pixels at 192 dpi, still 1280 by 800 points. It is set
  // before launch, so the program finds it when it starts.
  if (scale != 1) probe->setRootText("RESOURCE_MANAGER", "Xft.dpi:\t" + std::to_string(96 * scale) + "\n");
  if (windowManager) {
    manager = WindowManager::start(display->name);
    ASSERT_TRUE(manager) << "openbox did not start (scripts/setup installs it)";
    // The manager is up once it has said so on the root.
    ASSERT_TRUE(pumpUntil([&] { return !probe->cardinals(probe->root(), "_NET_SUPPORTING_WM_CHECK").empty(); }))
        << "openbox never took the display";
  }
  bus = PrivateBus::start();
  ASSERT_TRUE(bus) << "dbus-daemon did not start (scripts/setup installs it)";
  watcher = std::make_unique<TrayWatcher>(loop, bus->address);
  ASSERT_TRUE(watcher->ok());
}

void AppOnDisplay::startSession(const std::string& folder, const std::string& title) {
  ASSERT_TRUE(files::makeDirs(home.file("bin")).ok());
  ASSERT_TRUE(files::makeDirs(home.file("work/" + folder)).ok());
  const std::string claude = home.file("bin/claude");
  // A second call in the same home fails here, as the link already exists.
  ASSERT_EQ(::symlink("/bin/sh", claude.c_str()), 0);
  project = realPath(home.file("work/" + folder));
  // The shell runs under the name claude; with the sleep in the background it stays as the waiting
  // process instead of being replaced by sleep.
  session = std::make_unique<test::PtyProcess>(claude, std::vector<std::string>{claude, "-c", "sleep 600 & wait"},
                                               project,
                                               std::vector<std::string>{"HOME=" + home.path(), "PATH=/usr/bin:/bin"});
  ASSERT_TRUE(session->started());
  const std::string tty = terminalNameFromPath(session->terminalPath());
  ASSERT_TRUE(files::makeDirs(dataDir()).ok());
  ASSERT_TRUE(files::writeAtomic(files::joinPath(dataDir(), "state-" + tty), "needs\n").ok());
  ASSERT_TRUE(files::writeAtomic(files::joinPath(dataDir(), "title-" + tty), title + "\n").ok());
}

void AppOnDisplay::launch() {
  auto child = app.start(home.path(), display->name, bus->address, home.file("glimmerpod.log"));
  ASSERT_TRUE(child.ok()) << child.error().message;

  // An item left from an earlier run would pass this at once, so a test that launches again clears
  // the list first.
  ASSERT_TRUE(pumpUntil([&] { return !watcher->registered.empty(); })) << "no item on the bus";
  // The item learns that the tray shows it, and puts away the window of
  // its own that shows the capsule without one (a manager gives it back to
  // the root, unmapped).
  ASSERT_TRUE(pumpUntil([&] {
    // Searched among all top-level windows, mapped or not: a window not made yet must not pass for
    // one put away.
    xcb_window_t own = probe->findNamed(probe->topLevels(), "Glimmerpod", "_NET_WM_WINDOW_TYPE_DOCK");
    return own && !probe->viewable(own);
  })) << "the capsule stayed in a window of its own";
  // The recent projects are written at every publish ("/" escaped).
  std::string escaped;
  // For example, /tmp/a is looked for as \/tmp\/a.
  for (char ch : project) escaped += ch == '/' ? std::string("\\/") : std::string(1, ch);
  const std::string projects = files::joinPath(dataDir(), "projects.json");
  ASSERT_TRUE(pumpUntil([&] {
    auto text = files::readFile(projects, 1 << 20);
    return text && text->find(escaped) != std::string::npos;
  })) << "the session was never published";
}

bool AppOnDisplay::pumpUntil(const std::function<bool()>& done, double timeout) {
  return test::pumpLoopUntil(loop, clock, done, timeout, 0.01);
}

void AppOnDisplay::trayCall(const char* method, int x, int y) {
  ASSERT_FALSE(watcher->registered.empty());
  watcher->call(watcher->registered.front(), method, x, y);
}

// Gives the exit code, or nothing when no program runs or the wait fails. The pid is forgotten
// after the wait, so TearDown does not signal a process already reaped.
std::optional<int> AppOnDisplay::terminate() {
  if (!app.pid() || ::kill(*app.pid(), SIGTERM) != 0) return std::nullopt;
  auto code = waitFor(*app.pid(), 10);
  app.forget();
  if (!code.ok()) return std::nullopt;
  return *code;
}

std::string AppOnDisplay::popoverLog() const { return home.read(".claude/glimmerpod/popover-debug.log"); }

void AppOnDisplay::screenshot(const std::string& name) {
  // Without this variable no picture is taken, and a failed capture or write does not fail the
  // test.
  const char* folder = ::getenv("GP_TEST_SCREENSHOTS");
  if (!folder || !*folder || !probe) return;
  // A window just mapped may not have put its first picture yet (a fade in).
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  auto size = probe->frame(probe->root());
  if (!size) return;
  auto shot = probe->capture(0, 0, static_cast<int>(size->width), static_cast<int>(size->height));
  if (shot) (void)shot->writePng(files::joinPath(folder, name + ".png"));
}

}  // namespace gp::x11test
