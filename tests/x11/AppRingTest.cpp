// The built program on a desktop with a window manager and a session bus:
// two made-up sessions wait, one of them in an xterm while another xterm is
// in front. When the user answers the first (it goes back to work), the
// program jumps to the other's xterm and rings that window: a click-through
// window of ours directly above the xterm's frame, around it by the
// terminal pad and the ring's margin, drawn in the ring's colour, gone again
// after the caption's five seconds.
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>
#include <xcb/shape.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/foundation/Files.h"
#include "platform/foundation/Process.h"
#include "platform/system/ProcStat.h"
#include "tests/core/PtyProcess.h"
#include "tests/support/TempDir.h"
#include "tests/x11/BuiltProgram.h"
#include "tests/x11/DesktopServicesFixture.h"
#include "tests/x11/TrayWatcher.h"

namespace gp::x11test {
namespace {

std::string quoted(const std::string& s) { return "'" + s + "'"; }

class AppRingTest : public DesktopServicesTest {
 protected:
  void TearDown() override {
    program.stop();
    watcher.reset();
    bus.reset();
    DesktopServicesTest::TearDown();
  }

  // A viewable top-level window with exactly this frame.
  std::optional<xcb_window_t> windowAt(const DisplayProbe::Frame& frame) {
    for (xcb_window_t w : probe->viewableTopLevels())
      if (probe->frame(w) == frame) return w;
    return std::nullopt;
  }

  // Some pixel of the region (root pixels) in the ring's needs colour, a warm one.
  bool warmPixelIn(int x, int y, int width, int height) {
    for (int dy = 0; dy < height; dy += 2)
      for (int dx = 0; dx < width; dx += 2) {
        Rgba8 p = probe->pixel(probe->root(), x + dx, y + dy);
        if (p.r > 180 && p.b < 120) return true;
      }
    return false;
  }

  std::string programLog() const { return home.read("glimmerpod.log"); }

  // With GP_X11_SHOTS set, the display as it shows now, into that folder.
  void saveShot(const std::string& name) {
    const char* shots = std::getenv("GP_X11_SHOTS");
    if (!shots) return;
    settle();
    auto shot = probe->capture(0, 0, 1280, 800);
    ASSERT_TRUE(shot);
    EXPECT_TRUE(shot->writePng(std::string(shots) + "/" + name).ok());
  }

  // The program started over two waiting sessions with these settings
  // (JSON); the first is answered and the ring goes up around the other's
  // xterm: `ring` is its window, `frame` the xterm's managed frame. With
  // `tray`, a tray on the bus takes the program's item.
  void jumpToTheSecondSession(const std::string& settings, bool tray = false) {
    bus = PrivateBus::start();
    ASSERT_TRUE(bus) << "dbus-daemon did not start (scripts/setup installs it)";
    if (tray) {
      watcher = std::make_unique<TrayWatcher>(loop, bus->address);
      ASSERT_TRUE(watcher->ok());
    }

    // `claude` waiting in two projects, as the status hook leaves their
    // files: one on a terminal of its own, one inside an xterm; automatic
    // jumps on, the idle one off.
    ASSERT_TRUE(files::makeDirs(home.file("bin")).ok());
    ASSERT_TRUE(files::makeDirs(home.file("work/answered")).ok());
    ASSERT_TRUE(files::makeDirs(home.file("work/ring-e2e")).ok());
    ASSERT_TRUE(files::makeDirs(home.file(".config/glimmerpod")).ok());
    const std::string claude = home.file("bin/claude");
    ASSERT_EQ(::symlink("/bin/sh", claude.c_str()), 0);
    ASSERT_TRUE(files::writeAtomic(home.file(".config/glimmerpod/com.glimmerpod.app.json"), settings).ok());
    const std::string dataDir = home.file(".claude/glimmerpod");
    ASSERT_TRUE(files::makeDirs(dataDir).ok());
    auto waiting = [&](const std::string& tty, const std::string& title) {
      ASSERT_TRUE(files::writeAtomic(files::joinPath(dataDir, "state-" + tty), "needs\n").ok());
      ASSERT_TRUE(files::writeAtomic(files::joinPath(dataDir, "title-" + tty), title + "\n").ok());
    };

    answered = std::make_unique<test::PtyProcess>(claude, std::vector<std::string>{claude, "-c", "sleep 600 & wait"},
                                                  realPath(home.file("work/answered")),
                                                  std::vector<std::string>{"HOME=" + home.path(), "PATH=/usr/bin:/bin"});
    ASSERT_TRUE(answered->started());
    answeredTty = terminalNameFromPath(answered->terminalPath());
    waiting(answeredTty, "Answered first");
    // The other xterm is the older one: the terminal program's first window
    // is not the session's.
    auto other = clients->xterm("other", 640, 360, {"sleep", "600"});
    ASSERT_TRUE(other) << "xterm did not come up (scripts/setup installs it)";
    const std::string project = realPath(home.file("work/ring-e2e"));
    session = clients->xterm(
        "session", 40, 60,
        {"/bin/sh", "-c", "cd " + quoted(project) + " && exec " + quoted(claude) + " -c 'sleep 600 & wait'"}, true);
    ASSERT_TRUE(session);
    waiting(session->tty, "Ring end to end");
    ASSERT_TRUE(services->workspace()->raiseWindow(other->window));
    ASSERT_TRUE(waitActive(other->window));

    auto child = program.start(home.path(), display->name, bus->address, home.file("glimmerpod.log"));
    ASSERT_TRUE(child.ok()) << child.error().message;

    // Both published (the change log names each session's terminal); then
    // the user answers the first one.
    ASSERT_TRUE(pumpUntil(
        [&] {
          const std::string log = programLog();
          return log.find("(" + session->tty + ") needs") != std::string::npos &&
                 log.find("(" + answeredTty + ") needs") != std::string::npos;
        },
        15))
        << "the sessions were never published\n"
        << programLog();
    ASSERT_TRUE(files::writeAtomic(files::joinPath(dataDir, "state-" + answeredTty), "working\n").ok());

    // The jump brings the session's xterm forward, and the ring goes around
    // its frame: 4 points of terminal pad and the 24-point margin.
    ASSERT_TRUE(waitActive(session->window, 10)) << programLog();
    frame = managedFrame(session->window);
    const int grow = 4 + 24;
    const DisplayProbe::Frame ringFrame{frame.x - grow, frame.y - grow, frame.width + 2 * grow,
                                        frame.height + 2 * grow};
    ASSERT_TRUE(pumpUntil([&] { return (ring = windowAt(ringFrame)).has_value(); }, 10))
        << "no window around the xterm's frame\n"
        << programLog();
  }

  test::TempDir home;
  std::unique_ptr<PrivateBus> bus;
  std::unique_ptr<TrayWatcher> watcher;
  std::unique_ptr<test::PtyProcess> answered;
  std::string answeredTty;
  std::optional<Xterm> session;
  DisplayProbe::Frame frame;
  std::optional<xcb_window_t> ring;
  BuiltProgram program;  // the fixture's `app` is its own application
};

TEST_F(AppRingTest, AJumpToASessionRingsItsTerminalWindowUntilTheTimeout) {
  // Captions for 5 s.
  jumpToTheSecondSession(R"({"captionDuration":"s5","idleAutoJump":false})");
  if (HasFatalFailure()) return;
  const double seen = clock.media().now();
  EXPECT_TRUE(probe->overrideRedirect(*ring));
  auto* input = xcb_shape_get_rectangles_reply(
      probe->c(), xcb_shape_get_rectangles(probe->c(), *ring, XCB_SHAPE_SK_INPUT), nullptr);
  ASSERT_TRUE(input);
  EXPECT_EQ(input->rectangles_len, 0) << "the ring takes clicks";
  free(input);
  // Directly above the xterm's frame in the stacking order.
  auto tops = probe->viewableTopLevels();
  auto at = std::find(tops.begin(), tops.end(), *ring);
  ASSERT_NE(at, tops.end());
  ASSERT_NE(at + 1, tops.end());
  auto below = probe->frame(*(at + 1));
  ASSERT_TRUE(below);
  EXPECT_EQ(*below, frame);
  // The needs style's corner brackets, in the needs colour, at the ring
  // rectangle's top-left corner; the xterm's own text area shows through.
  EXPECT_TRUE(pumpUntil([&] { return warmPixelIn(frame.x - 8, frame.y - 8, 24, 24); }, 3))
      << "no ring drawn at the corner";
  DisplayProbe::Frame client = *probe->frame(session->window);
  Rgba8 inside = probe->pixel(probe->root(), client.x + int(client.width) - 12, client.y + int(client.height) - 8);
  EXPECT_EQ(inside, (Rgba8{255, 255, 255, 255}));
  saveShot("app-ring.png");

  // The caption's five seconds (not the ring style's 3.4), then a short
  // fade: the ring is gone and the program runs on.
  EXPECT_TRUE(pumpUntil([&] { return !probe->viewable(*ring); }, 12)) << programLog();
  EXPECT_GT(clock.media().now() - seen, 4.0) << "gone before the caption's time";
  EXPECT_EQ(::kill(*program.pid(), 0), 0);
}

TEST_F(AppRingTest, TheTitleBarCaptionsCloseButtonTakesTheRingAway) {
  // A title-bar caption that stays up for ever.
  jumpToTheSecondSession(R"({"captionStyle":"titlebar","captionDuration":"forever","idleAutoJump":false})");
  if (HasFatalFailure()) return;
  // The button: 22 pixels, 5 in from the ring rectangle's right edge,
  // centred in the 32-pixel bar along its top.
  const int ringRight = frame.x + static_cast<int>(frame.width) + 4, ringTop = frame.y - 4;
  const DisplayProbe::Frame button{ringRight - 27, ringTop + 5, 22, 22};
  std::optional<xcb_window_t> close;
  ASSERT_TRUE(pumpUntil([&] { return (close = windowAt(button)).has_value(); }, 5)) << programLog();
  EXPECT_TRUE(probe->overrideRedirect(*close));
  // It stays; a click on the button (the ring itself lets clicks through)
  // takes both away, and the program runs on.
  pumpUntil([] { return false; }, 1);
  ASSERT_TRUE(probe->viewable(*ring));
  saveShot("app-ring-titlebar.png");
  probe->click(ringRight - 16, ringTop + 16);
  EXPECT_TRUE(pumpUntil([&] { return !probe->viewable(*ring) && !probe->viewable(*close); }, 3)) << programLog();
  EXPECT_EQ(::kill(*program.pid(), 0), 0);
}

// Quitting tears down a ring that follows its window (its follow step
// waits for the main loop), a toast and the open popover with the windows
// of the display under them: the program ends at once, with status 0 (the
// address sanitizer of the test tree ends it otherwise on any bad
// access).
TEST_F(AppRingTest, QuittingWithARingAToastAndThePopoverUpEndsCleanly) {
  jumpToTheSecondSession(R"({"captionDuration":"forever","idleAutoJump":false})", true);
  if (HasFatalFailure()) return;
  // The answered session waits again: its toast comes up.
  const std::string dataDir = home.file(".claude/glimmerpod");
  ASSERT_TRUE(files::writeAtomic(files::joinPath(dataDir, "state-" + answeredTty), "needs\n").ok());
  ASSERT_TRUE(pumpUntil([&] { return programLog().find("GP toast: needs") != std::string::npos; }, 10))
      << programLog();
  // The popover, from the tray.
  ASSERT_FALSE(watcher->registered.empty()) << "no item on the bus";
  watcher->call(watcher->registered.front(), "Activate", 700, 12);
  const std::string popoverLog = files::joinPath(dataDir, "popover-debug.log");
  ASSERT_TRUE(pumpUntil(
      [&] {
        auto text = files::readFile(popoverLog, 1 << 20);
        return text && text->find(" after show isShown=1 ") != std::string::npos;
      },
      10))
      << "the popover did not open";
  pumpUntil([] { return false; }, 0.5);  // a few of the ring's follow steps
  // A caption that stays up hides while another window has the focus, and on
  // a busy machine the focus may still be on its way back from the windows
  // that just came up: with the xterm in front, the ring shows again.
  ASSERT_TRUE(services->workspace()->raiseWindow(session->window));
  ASSERT_TRUE(waitActive(session->window));
  ASSERT_TRUE(pumpUntil([&] { return probe->viewable(*ring); }, 5)) << programLog();
  saveShot("app-quit-with-everything-up.png");

  ASSERT_EQ(::kill(*program.pid(), SIGTERM), 0);
  auto status = waitFor(*program.pid(), 10);
  program.forget();
  ASSERT_TRUE(status.ok()) << "the program did not end";
  EXPECT_EQ(*status, 0) << programLog();
  // It went through its whole teardown, not out past its deadline.
  EXPECT_EQ(programLog().find("did not stop in time"), std::string::npos) << programLog();
}

}  // namespace
}  // namespace gp::x11test
