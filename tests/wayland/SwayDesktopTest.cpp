// The sway backend on a real headless sway with Xwayland: native (foot) and
// Xwayland (xterm) windows listed with their processes, focus moved by
// container id, hot keys that fire whichever kind has the focus, the
// terminal jump into a native terminal and through tmux, and idle time from
// the compositor. Keys come from a virtual keyboard; focus is read back from
// sway's tree.
#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SystemClock.h"
#include "platform/system/CommandRunner.h"
#include "platform/system/ProcTable.h"
#include "platform/system/TerminalJump.h"
#include "platform/wayland/WaylandDisplay.h"
#include "platform/wayland/idle/CompositorIdleTime.h"
#include "platform/wayland/sway/SwayDesktopServices.h"
#include "tests/support/PumpLoop.h"
#include "tests/wayland/HeadlessSway.h"
#include "tests/wayland/VirtualKeyboard.h"

namespace gp {
namespace {

using sway::SwayWindow;

// The shell's "command -v" exits with 0 only when it finds the program. The name goes into the
// command line unquoted, so callers pass plain program names.
bool has(const std::string& program) {
  return std::system(("command -v " + program + " > /dev/null 2>&1").c_str()) == 0;
}

// One sway for the suite: starting it takes a second or two.
class SwayDesktopTest : public ::testing::Test {
 protected:
  // Runs once, before the first test. When a program is missing or sway does not start, sway_
  // stays null and skipReason_ holds the cause, which SetUp turns into a skip instead of a
  // failure.
  static void SetUpTestSuite() {
    for (const char* program : {"sway", "Xwayland", "foot", "xterm", "tmux", "setpriv"}) {
      if (!has(program)) {
        skipReason_ = std::string(program) + " is not installed";
        return;
      }
    }
    std::string why;
    // release() hands ownership to the static pointer, so TearDownTestSuite has to delete it.
    sway_ = swaytest::HeadlessSway::start(&why).release();
    if (!sway_) skipReason_ = why;
  }
  static void TearDownTestSuite() {
    delete sway_;
    sway_ = nullptr;
  }
  // Each test gets its own connection, but sway, its windows and its focus carry over from the
  // tests before.
  void SetUp() override {
    if (!sway_) GTEST_SKIP() << skipReason_;
    auto connected = sway::SwayDesktopServices::connect(
        loop, {sway_->ipcSocket(), [](pid_t) { return std::string(); }, nullptr, ::getpid()});
    ASSERT_TRUE(connected) << connected.error().message;
    services = std::move(*connected);
  }
  // A terminal of each kind, started once; its shell writes its tty's name.
  std::optional<SwayWindow> terminal(const std::string& kind, const std::string& title) {
    // The timeout of 0 only looks whether an earlier test already opened a window with this title.
    // The title is the key, so a test that wants a window of its own needs a new one.
    if (auto v = sway_->waitForView([&](const SwayWindow& w) { return w.title == title; }, 0)) return v;
    const std::string ttyFile = sway_->dir() + "/" + title + ".tty";
    // The two sed steps turn /dev/pts/3 into pts/3 and then pts3. The sleep keeps the shell, and
    // with it the window, alive for the later tests. The text must hold no single quotes, since
    // the command below wraps it in them.
    const std::string shell = "tty | sed -e s,/dev/,, -e s,/,, > " + ttyFile + "; exec sleep 600";
    const std::string command = kind == "foot" ? "foot -T " + title + " sh -c '" + shell + "'"
                                               : "xterm -T " + title + " -e sh -c '" + shell + "'";
    if (!sway_->exec(command)) return std::nullopt;
    return sway_->waitForView([&](const SwayWindow& w) { return w.title == title; });
  }
  // Gives no result: it returns when done() holds or when the time is up, so tests check the
  // condition again afterwards.
  void pump(const std::function<bool()>& done, double timeout = 5) {
    test::pumpLoopUntil(loop, clock, done, timeout, 0.02);
  }

  static inline swaytest::HeadlessSway* sway_ = nullptr;
  static inline std::string skipReason_;
  // The order of these three matters: loop is built from clock, and services, connected on loop,
  // must be destroyed before it.
  SystemClock clock;
  RunLoop loop{clock.media()};
  std::unique_ptr<sway::SwayDesktopServices> services;
};

TEST_F(SwayDesktopTest, NativeAndXwaylandWindowsAreListedAndFocusedByContainer) {
  auto foot = terminal("foot", "gp-foot");
  auto xterm = terminal("xterm", "gp-xterm");
  ASSERT_TRUE(foot && xterm);
  std::vector<WindowInfo> windows = services->windowList()->windows(WindowList::Option::All);
  auto find = [&](std::int64_t id) {
    // Windows are matched by number, which under sway is the container id, for Xwayland windows
    // too.
    return std::find_if(windows.begin(), windows.end(), [&](const WindowInfo& w) { return w.number == id; });
  };
  // These two must stop the test on failure, because the checks below dereference what find
  // returns.
  ASSERT_NE(find(foot->id), windows.end());
  ASSERT_NE(find(xterm->id), windows.end());
  EXPECT_EQ(find(foot->id)->ownerName, "foot");
  EXPECT_EQ(find(xterm->id)->ownerName, "XTerm");
  EXPECT_GT(find(foot->id)->ownerPid, 0);
  EXPECT_GT(find(xterm->id)->ownerPid, 0);
  EXPECT_GT(find(xterm->id)->bounds.size().width, 0);
  EXPECT_EQ(xterm->x11Window != 0, true);
  EXPECT_EQ(foot->x11Window, 0u);

  // Going back to foot at the end makes the focus cross from native to Xwayland and back again, so
  // the last two raises cannot pass on focus that was already there.
  for (const SwayWindow& target : {*foot, *xterm, *foot}) {
    ASSERT_TRUE(services->workspace()->raiseWindow(static_cast<std::uint32_t>(target.id)));
    auto focused = sway_->focused();
    ASSERT_TRUE(focused);
    EXPECT_EQ(focused->id, target.id);
    // sway can mark a window urgent instead of focusing it; a raise must not end that way.
    EXPECT_FALSE(focused->urgent);
    EXPECT_EQ(services->workspace()->frontmostApplication()->pid, target.pid);
  }
}

TEST_F(SwayDesktopTest, TheWindowListTellsAViewGoingFullScreenAndAnotherWorkspace) {
  auto foot = terminal("foot", "gp-foot");
  ASSERT_TRUE(foot);
  int told = 0;
  Subscription watch = services->windowList()->watchChanges([&] { ++told; });
  ASSERT_TRUE(watch.isActive());
  // A sway criterion, "[con_id=7] " for container 7. The trailing space lets a command be appended
  // directly.
  const std::string view = "[con_id=" + std::to_string(foot->id) + "] ";
  // Reads the list afresh on each call. A window that is not in the list also counts as not full
  // screen.
  const auto fullScreen = [&] {
    for (const WindowInfo& w : services->windowList()->windows(WindowList::Option::All))
      if (w.number == foot->id) return w.fullScreen;
    return false;
  };
  for (const auto& [command, full] : {std::pair{view + "fullscreen enable", true}, {view + "fullscreen disable", false}}) {
    SCOPED_TRACE(command);
    // Cleared before the command, so that a change told earlier cannot end the wait below.
    told = 0;
    ASSERT_TRUE(sway_->ipc().command(command));
    pump([&] { return told > 0; });
    // One command may bring several notices, so only their presence is checked, not their number.
    EXPECT_GT(told, 0);
    EXPECT_EQ(fullScreen(), full);
  }
  told = 0;
  ASSERT_TRUE(sway_->ipc().command("workspace gp-empty"));
  pump([&] { return told > 0; });
  EXPECT_GT(told, 0);
  // Focusing the terminal also brings its workspace back, so the tests that follow do not start on
  // the empty one.
  ASSERT_TRUE(sway_->ipc().command(view + "focus"));
}

TEST_F(SwayDesktopTest, HotKeysFireWhicheverWindowHasTheFocus) {
  auto foot = terminal("foot", "gp-foot");
  auto xterm = terminal("xterm", "gp-xterm");
  ASSERT_TRUE(foot && xterm);
  std::string why;
  auto keyboard = swaytest::VirtualKeyboard::connect(sway_->waylandSocket(), &why);
  ASSERT_TRUE(keyboard) << why;
  int presses = 0;
  // Key code 0x05 is the G key, and HotKeyCommand is the Mod4 modifier: the same combination the
  // virtual keyboard taps below.
  auto id = services->hotKeys()->registerHotKey(0x05, HotKeyCommand | HotKeyControl, [&] { ++presses; });
  ASSERT_TRUE(id) << id.error().message;
  for (const SwayWindow& target : {*foot, *xterm}) {
    ASSERT_TRUE(services->workspace()->raiseWindow(static_cast<std::uint32_t>(target.id)));
    const int before = presses;
    ASSERT_TRUE(keyboard->tap(KEY_G, {"Mod4", "Control"}));
    pump([&] { return presses > before; });
    // Exactly one more: a press that is reported twice fails here too.
    EXPECT_EQ(presses, before + 1) << target.title;
    // The key went to us, not into the terminal: the focus stayed.
    EXPECT_EQ(sway_->focused()->id, target.id);
  }
  // Unregistered, the key is sway's no more: pressing it calls nothing.
  services->hotKeys()->unregisterHotKey(*id);
  ASSERT_TRUE(keyboard->tap(KEY_G, {"Mod4", "Control"}));
  // There is no event to wait for when nothing should happen, so the loop runs for a fixed time in
  // which a stray press could still arrive.
  loop.runFor(0.3);
  // One press for each of the two windows, and none from the tap after unregistering.
  EXPECT_EQ(presses, 2);
}

// A keyboard that types German comes: the key right of T, bound as "y" on
// the US names sway started with, is bound anew as the "z" it types now.
TEST_F(SwayDesktopTest, HotKeysFollowTheKeyboardsLayout) {
  auto xterm = terminal("xterm", "gp-xterm");
  ASSERT_TRUE(xterm);
  int presses = 0;
  // Registered before the German keyboard connects, so the first binding uses the US name and has
  // to be replaced later.
  auto id = services->hotKeys()->registerHotKey(0x10, HotKeyCommand | HotKeyControl, [&] { ++presses; });
  ASSERT_TRUE(id) << id.error().message;
  std::string why;
  auto keyboard = swaytest::VirtualKeyboard::connect(sway_->waylandSocket(), &why, "de");
  ASSERT_TRUE(keyboard) << why;
  // The layout change arrives through the loop, and layoutKeys() may be null until then. Tapping
  // earlier could meet the old binding.
  pump([&] {
    auto layout = services->layoutKeys();
    return layout && layout->name().layout == "de";
  });
  ASSERT_TRUE(services->layoutKeys());
  EXPECT_EQ(services->layoutKeys()->keysymName(0x10), "z");
  ASSERT_TRUE(services->workspace()->raiseWindow(static_cast<std::uint32_t>(xterm->id)));
  // KEY_Y names the physical key, not the letter. The German layout types "z" there, so only the
  // renewed binding can match.
  ASSERT_TRUE(keyboard->tap(KEY_Y, {"Mod4", "Control"}));
  pump([&] { return presses > 0; });
  EXPECT_EQ(presses, 1);
  services->hotKeys()->unregisterHotKey(*id);
}

TEST_F(SwayDesktopTest, TerminalJumpRaisesANativeTerminalAndAnXterm) {
  auto foot = terminal("foot", "gp-foot");
  auto xterm = terminal("xterm", "gp-xterm");
  ASSERT_TRUE(foot && xterm);
  // A window can appear before its shell has written the file, so finding the terminal is not
  // enough.
  auto footTty = sway_->waitForFile("gp-foot.tty");
  auto xtermTty = sway_->waitForFile("gp-xterm.tty");
  ASSERT_TRUE(footTty && xtermTty);
  ProcTable processes;
  ProcessCommandRunner commands;
  TerminalJump jump({processes, *services->windowList(), *services->workspace(), *services->spaces(), commands});
  // Each tty must lead to its own window. The return to foot checks that a jump also works when
  // the other kind has the focus.
  for (auto [tty, target] : {std::pair{*footTty, *foot}, std::pair{*xtermTty, *xterm}, std::pair{*footTty, *foot}}) {
    auto jumped = jump.jump(tty);
    ASSERT_TRUE(jumped) << tty << ": " << jumped.error().message;
    EXPECT_EQ(jumped->window, static_cast<std::uint32_t>(target.id));
    EXPECT_EQ(sway_->focused()->id, target.id) << tty;
  }
}

TEST_F(SwayDesktopTest, TmuxPaneIsSelectedAndItsNativeTerminalRaised) {
  auto xterm = terminal("xterm", "gp-xterm");
  ASSERT_TRUE(xterm);
  // A socket of its own keeps this tmux server apart from one the user may be running.
  const std::string socket = sway_->dir() + "/tmux.sock";
  // A tmux client in foot; its session has two windows, the first one's
  // pane writes its tty.
  const std::string paneTty = sway_->dir() + "/pane.tty";
  // The escaped semicolon gets past the shell and separates two tmux commands. new-window runs
  // second and becomes current, so the pane that wrote its tty sits in window 0, out of view, and
  // the jump has to select it.
  ASSERT_TRUE(sway_->exec("foot -t xterm-256color -T gp-tmux tmux -S " + socket + " new-session -s gp 'tty | sed -e s,/dev/,, -e s,/,, > " +
                          paneTty + "; exec sleep 600' \\; new-window 'exec sleep 600'"));
  auto host = sway_->waitForView([](const SwayWindow& w) { return w.title == "gp-tmux"; });
  auto pane = sway_->waitForFile("pane.tty");
  ASSERT_TRUE(host) << "no foot titled gp-tmux";
  ASSERT_TRUE(pane) << "tmux's pane did not start";
  // Moves the focus away from the new foot, so that the jump has to bring it back.
  ASSERT_TRUE(services->workspace()->raiseWindow(static_cast<std::uint32_t>(xterm->id)));
  ProcTable processes;
  ProcessCommandRunner commands;
  TerminalJump jump({processes, *services->windowList(), *services->workspace(), *services->spaces(), commands});
  auto jumped = jump.jump(*pane);
  ASSERT_TRUE(jumped) << jumped.error().message;
  EXPECT_EQ(jumped->via, TerminalJumpResult::Via::TmuxPane);
  // The window raised is the foot that hosts the tmux client, found from the tty of a pane inside
  // it.
  EXPECT_EQ(jumped->window, static_cast<std::uint32_t>(host->id));
  EXPECT_EQ(sway_->focused()->id, host->id);
  auto active = commands.run({"tmux", "-S", socket, "display-message", "-p", "-t", "gp", "#{window_index}"}, 5);
  ASSERT_TRUE(active);
  // tmux prints the index of the session's current window. It was 1 after new-window, so 0 shows
  // that the jump switched windows.
  EXPECT_EQ(active->out, "0\n");
}

TEST_F(SwayDesktopTest, AnXwaylandWindowIsPlacedWhereAskedAndStickyOnesFollowTheWorkspace) {
  // A title of its own opens a separate xterm, so floating and sticky do not change the one other
  // tests share.
  auto xterm = terminal("xterm", "gp-placed");
  ASSERT_TRUE(xterm);
  ASSERT_NE(xterm->x11Window, 0u);
  // The sticky case must come last: the workspace check after the loop relies on the state it
  // leaves.
  struct Case {
    int x, y;
    bool sticky;
  } cases[] = {{130, 70, false}, {400, 300, true}};
  for (const Case& c : cases) {
    services->placeX11Window(xterm->x11Window, c.x, c.y, c.sticky);
    // placeX11Window gives no result here, so success is read from sway's tree, where the window
    // must float at exactly the point asked.
    auto placed = sway_->waitForView([&](const SwayWindow& w) {
      return w.id == xterm->id && w.floating && w.rect.origin().x == c.x && w.rect.origin().y == c.y;
    }, 3);
    EXPECT_TRUE(placed) << c.x << "," << c.y;
  }
  // A sticky window comes along to the workspace the user goes to.
  ASSERT_TRUE(sway_->ipc().command("workspace gp-elsewhere"));
  auto along = sway_->waitForView(
      [&](const SwayWindow& w) { return w.id == xterm->id && w.visible && w.workspace == "gp-elsewhere"; }, 3);
  EXPECT_TRUE(along) << "the sticky window stayed behind";
}

TEST_F(SwayDesktopTest, IdleTimeGrowsWithoutInputAndResetsOnAKey) {
  auto display = wayland::WaylandDisplay::connect(loop, sway_->waylandSocket());
  ASSERT_TRUE(display) << display.error().message;
  // The "?" stands for no choice yet. The callback replaces it once a source is chosen, which may
  // need the loop to run.
  std::string source = "?";
  auto idle = wayland::CompositorIdleTime::choose({loop, clock.media(), std::move(*display), nullptr},
                                                  [&](const std::string& s) { source = s; });
  pump([&] { return source != "?"; });
  EXPECT_EQ(source, "org_kde_kwin_idle");  // sway 1.7's; later ones offer ext_idle_notifier_v1 first
  ASSERT_TRUE(idle->available());
  // Two seconds must really pass without input, hence the longer limit of 10 seconds.
  pump([&] { return idle->secondsSinceLastInput() >= 2.0; }, 10);
  EXPECT_GE(idle->secondsSinceLastInput(), 2.0);
  std::string why;
  auto keyboard = swaytest::VirtualKeyboard::connect(sway_->waylandSocket(), &why);
  ASSERT_TRUE(keyboard) << why;
  // Shift alone types nothing into the focused window but still counts as input.
  ASSERT_TRUE(keyboard->tap(KEY_LEFTSHIFT));
  // The time had reached 2 seconds, so a value below 1 can only come from a reset.
  pump([&] { return idle->secondsSinceLastInput() < 1.0; });
  EXPECT_LT(idle->secondsSinceLastInput(), 1.0);
}

}  // namespace
}  // namespace gp
