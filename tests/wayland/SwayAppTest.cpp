// The built program in a sway session (headless sway, Xwayland, a bus of its
// own): it takes sway as its desktop, its hot keys fire while a native
// terminal (foot) or an Xwayland one (xterm) has the focus, the session-list
// key brings its popover to the front, the next-session key raises the native
// terminal of the session that needs the user, and the ring goes around it.
// With waybar as the tray host, the item shows in the bar and a click on it
// opens the popover beside the bar at the item (under a top bar, over a
// bottom one). Keys and clicks come from a
// virtual keyboard and pointer; focus is read back from sway's tree.
#include <gtest/gtest.h>
#include <linux/input-event-codes.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <set>

#include "platform/foundation/Files.h"
#include "platform/foundation/Process.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SystemClock.h"
#include "platform/system/CommandRunner.h"
#include "tests/support/TempDir.h"
#include "tests/x11/DisplayProbe.h"
#include "tests/x11/TestServers.h"
#include "tests/wayland/HeadlessSway.h"
#include "tests/wayland/ProgramOnDesktop.h"
#include "tests/wayland/VirtualKeyboard.h"
#include "tests/wayland/VirtualPointer.h"

namespace gp {
namespace {

using sway::SwayWindow;
const std::vector<std::string> kHotKeyModifiers = {"Control", "Mod1", "Mod4"};

class SwayAppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* program : {"sway", "Xwayland", "foot", "xterm", "setpriv", "dbus-daemon"}) {
      if (std::system((std::string("command -v ") + program + " > /dev/null 2>&1").c_str()) != 0)
        GTEST_SKIP() << program << " is not installed";
    }
    std::string why;
    sway = swaytest::HeadlessSway::start(&why);
    ASSERT_TRUE(sway) << why;
    // The program runs as sway's user, as on a desktop: the bus is that user's too.
    std::vector<std::string> daemon = sway->asSwayUser();
    for (const char* word : {"dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address=1"})
      daemon.emplace_back(word);
    bus = x11test::ServerProcess::start(daemon);
    ASSERT_TRUE(bus) << "dbus-daemon did not start";
    keyboard = swaytest::VirtualKeyboard::connect(sway->waylandSocket(), &why);
    ASSERT_TRUE(keyboard) << why;
  }
  void TearDown() override {
    if (pid > 0) {
      ::kill(pid, SIGKILL);
      (void)gp::waitFor(pid, 5);
    }
    keyboard.reset();
    sway.reset();
  }

  // `claude` waiting in foot, in a project folder of the home, with the
  // files the status hook leaves saying it needs the user.
  std::optional<SwayWindow> startSession() {
    // sway's user reaches the project through the home.
    ::chmod(home.path().c_str(), 0755);
    EXPECT_TRUE(files::makeDirs(home.file("work/demo")).ok());
    EXPECT_EQ(::symlink("/bin/sh", home.file("claude").c_str()), 0);
    const std::string ttyFile = sway->dir() + "/session.tty";
    EXPECT_TRUE(sway->exec("cd " + home.file("work/demo") + " && foot -T gp-session " + home.file("claude") +
                           " -c 'tty | sed -e s,/dev/,, -e s,/,, > " + ttyFile + "; sleep 600 & wait'"));
    auto tty = sway->waitForFile("session.tty");
    auto view = sway->waitForView([](const SwayWindow& w) { return w.title == "gp-session"; });
    if (!tty || !view) return std::nullopt;
    const std::string data = home.file(".claude/glimmerpod");
    EXPECT_TRUE(files::makeDirs(data).ok());
    EXPECT_TRUE(files::writeAtomic(files::joinPath(data, "state-" + *tty), "needs\n").ok());
    EXPECT_TRUE(files::writeAtomic(files::joinPath(data, "title-" + *tty), "Fix the build\n").ok());
    return view;
  }
  std::optional<SwayWindow> xterm() {
    if (!sway->exec("xterm -T gp-xterm -e sleep 600")) return std::nullopt;
    return sway->waitForView([](const SwayWindow& w) { return w.title == "gp-xterm"; });
  }
  void launch() {
    const std::string program = sway->runnable(std::string(GP_BINARY_DIR) + "/bin/glimmerpod");
    std::vector<std::string> env = {"HOME=" + home.path(),
                                    "PATH=/usr/bin:/bin",
                                    "XDG_CONFIG_HOME=" + home.file(".config"),
                                    "DISPLAY=" + sway->x11Display(),
                                    "WAYLAND_DISPLAY=" + sway->waylandSocket(),
                                    "SWAYSOCK=" + sway->ipcSocket(),
                                    "DBUS_SESSION_BUS_ADDRESS=" + bus->line()};
    SpawnOptions options;
    options.input = StdStream::Null;
    options.output = StdStream::Null;
    options.workingDirectory = home.path();
    // Its home is sway's user's.
    ASSERT_EQ(std::system(("chown -R " + std::to_string(sway->uid()) + " " + home.path()).c_str()), 0);
    std::vector<std::string> argv = sway->asSwayUser();
    for (const std::string& word : {std::string("/bin/sh"), std::string("-c"), std::string("exec \"$0\" 2>\"$1\""),
                                    program, home.file("app.log")})
      argv.push_back(word);
    auto child = spawn(argv, &env, options);
    ASSERT_TRUE(child) << child.error().message;
    pid = *child;
    ASSERT_TRUE(waitFor([&] { return log().find("Wayland desktop backend: sway") != std::string::npos; }))
        << log();
    // Its bindings are in place once the start-up log says it watches.
    ASSERT_TRUE(waitFor([&] { return log().find("watching") != std::string::npos; })) << log();
  }
  std::string log() { return home.read("app.log"); }
  // The ids of the windows the program shows, once their number holds still
  // for half a second.
  // The output's pixels to `name`.png in the folder GP_TEST_SCREENSHOTS
  // names, when it names one and grim is there: a picture to look at.
  void screenshot(const std::string& name) {
    const char* folder = ::getenv("GP_TEST_SCREENSHOTS");
    if (!folder || !*folder || std::system("command -v grim > /dev/null 2>&1") != 0) return;
    const std::string shot = sway->dir() + "/" + name + ".png";
    if (!sway->exec("'grim " + shot + "'") || !waitFor([&] { return files::exists(shot); }, 5)) return;
    ::usleep(200000);  // grim writes the file as it goes
    (void)std::system(("cp " + shot + " '" + std::string(folder) + "/'").c_str());
  }
  // sway's output as the screen shows it (grim), or none.
  std::optional<Image> outputPicture() {
    const std::string shot = sway->dir() + "/output.png";
    (void)files::remove(shot);
    if (!sway->exec("'grim " + shot + ".part && mv " + shot + ".part " + shot + "'") ||
        !waitFor([&] { return files::exists(shot); }, 5))
      return std::nullopt;
    auto picture = Image::readPng(shot);
    if (!picture) return std::nullopt;
    return std::move(*picture);
  }
  void clickTheItemInWaybar(bool atBottom);

  std::set<std::int64_t> ourWindowsOnceStill() {
    std::set<std::int64_t> ours;
    size_t seen = 0;
    for (int still = 0, tries = 0; still < 25 && tries < 750; ++tries) {
      for (const SwayWindow& w : sway->views())
        if (w.pid == pid) ours.insert(w.id);
      still = ours.size() == seen && seen > 0 ? still + 1 : 0;
      seen = ours.size();
      ::usleep(20000);
    }
    return ours;
  }
  bool waitFor(const std::function<bool()>& done, double timeout = 15) {
    for (int i = 0; i < timeout * 50; ++i) {
      if (done()) return true;
      ::usleep(20000);
    }
    return done();
  }
  bool focus(const SwayWindow& w) {
    return static_cast<bool>(sway->ipc().command("[con_id=" + std::to_string(w.id) + "] focus"));
  }
  std::optional<SwayWindow> focused() { return sway->focused(); }

  test::TempDir home;
  std::unique_ptr<swaytest::HeadlessSway> sway;
  std::unique_ptr<x11test::ServerProcess> bus;
  std::unique_ptr<swaytest::VirtualKeyboard> keyboard;
  pid_t pid = 0;
};

TEST_F(SwayAppTest, HotKeysOpenThePopoverAndJumpIntoTheNativeTerminal) {
  auto session = startSession();
  ASSERT_TRUE(session);
  auto other = xterm();
  ASSERT_TRUE(other);
  launch();
  if (HasFatalFailure()) return;
  EXPECT_TRUE(waitFor([&] { return log().find("idle time from org_kde_kwin_idle") != std::string::npos; })) << log();

  // The session-list key, with foot and then xterm in front: our popover,
  // a window of ours besides those already shown (the main window, the
  // capsule), takes the focus; a second press puts it away.
  const std::set<std::int64_t> ours = ourWindowsOnceStill();
  for (const SwayWindow& front : {*session, *other}) {
    ASSERT_TRUE(focus(front));
    ASSERT_TRUE(keyboard->tap(KEY_B, kHotKeyModifiers));
    std::int64_t popover = 0;
    EXPECT_TRUE(waitFor([&] {
      auto f = focused();
      if (f && f->pid == pid && !ours.contains(f->id)) popover = f->id;
      return popover != 0;
    })) << "the popover did not come with " << front.title << " in front\n" << log();
    ASSERT_TRUE(keyboard->tap(KEY_B, kHotKeyModifiers));
    EXPECT_TRUE(waitFor([&] {
      auto views = sway->views();
      return std::none_of(views.begin(), views.end(), [&](const SwayWindow& w) { return w.id == popover; });
    })) << "the popover stayed";
  }

  // The next-session key from the xterm: the session's foot comes forward,
  // and the ring, an Xwayland window of ours, goes around it.
  ASSERT_TRUE(focus(*other));
  ASSERT_TRUE(keyboard->tap(KEY_N, kHotKeyModifiers));
  EXPECT_TRUE(waitFor([&] {
    auto f = focused();
    return f && f->id == session->id;
  })) << log();
  // Xwayland lets in its own user's connections only: the probe connects as that user.
  const uid_t self = ::geteuid();
  if (self != sway->uid()) {
    ASSERT_EQ(::seteuid(sway->uid()), 0);
  }
  x11test::DisplayProbe probe(sway->x11Display());
  if (self != sway->uid()) {
    ASSERT_EQ(::seteuid(self), 0);
  }
  ASSERT_TRUE(probe.ok());
  const ScreenRect around = sway->waitForView([&](const SwayWindow& w) { return w.id == session->id; })->rect;
  bool ringed = waitFor([&] {
    for (xcb_window_t w : probe.viewableTopLevels()) {
      if (!probe.overrideRedirect(w)) continue;
      auto frame = probe.frame(w);
      if (frame && frame->x <= around.x && frame->y <= around.y &&
          frame->x + static_cast<int>(frame->width) >= around.x + around.width &&
          frame->y + static_cast<int>(frame->height) >= around.y + around.height)
        return true;
    }
    return false;
  });
  EXPECT_TRUE(ringed) << "no ring around the session's terminal at " << around.x << "," << around.y << "\n"
                      << log();
  // And the screen shows it: sway's picture of its output (grim), where grim is there.
  if (std::system("command -v grim > /dev/null 2>&1") == 0) {
    std::optional<wayland::test::RingPixels> seen;
    const bool shown = waitFor([&] {
      seen = wayland::test::ringPixels(probe, around, 0, [&] { return outputPicture(); });
      return seen && seen->visible();
    });
    EXPECT_TRUE(shown) << "the screen does not show the ring: "
                       << (seen ? std::to_string(seen->shown) + " of its " + std::to_string(seen->drawn) +
                                      " opaque pixels"
                                : std::string("no ring or no picture"));
  }
}

// waybar 30 px high along the top or bottom with the tray at its right end,
// the item clicked there: the popover, a window of ours that takes the
// focus, hangs from the bar's inner edge at the bar's right end.
void SwayAppTest::clickTheItemInWaybar(bool atBottom) {
  if (std::system("command -v waybar > /dev/null 2>&1") != 0) GTEST_SKIP() << "waybar is not installed";
  // The configuration both waybar and the program read.
  ::chmod(home.path().c_str(), 0755);
  const std::string config = home.file(".config/waybar");
  ASSERT_TRUE(files::makeDirs(config).ok());
  ASSERT_TRUE(files::writeAtomic(config + "/config", std::string(R"({"layer": "top", "position": ")") +
                                                         (atBottom ? "bottom" : "top") + R"(", "height": 30,
      "modules-left": ["sway/workspaces"], "modules-right": ["tray"], "tray": {"icon-size": 22}})")
                  .ok());
  ASSERT_EQ(std::system(("chown -R " + std::to_string(sway->uid()) + " " + home.path()).c_str()), 0);
  ASSERT_TRUE(sway->exec("'env DBUS_SESSION_BUS_ADDRESS=\"" + bus->line() + "\" XDG_CONFIG_HOME=" +
                         home.file(".config") + " waybar > " + sway->dir() + "/waybar.log 2>&1'"));
  // The bar keeps its room: the workspace stops short of it.
  auto workspaceRect = [&] {
    auto reply = sway->ipc().requestJson(sway::Message::GetWorkspaces);
    return reply && reply->is_array() && !reply->empty() ? sway::rectOf((*reply)[0]) : ScreenRect{};
  };
  ASSERT_TRUE(waitFor([&] {
    const ScreenRect r = workspaceRect();
    return atBottom ? r.y == 0 && r.height == 1000 - 30 : r.y == 30;
  })) << "waybar did not come up";
  launch();
  if (HasFatalFailure()) return;

  // waybar's watcher lists the item.
  std::vector<std::string> ask = sway->asSwayUser();
  for (const std::string& word :
       {std::string("dbus-send"), "--bus=" + bus->line(), std::string("--print-reply"),
        std::string("--dest=org.kde.StatusNotifierWatcher"), std::string("/StatusNotifierWatcher"),
        std::string("org.freedesktop.DBus.Properties.Get"), std::string("string:org.kde.StatusNotifierWatcher"),
        std::string("string:RegisteredStatusNotifierItems")})
    ask.push_back(word);
  std::string items;
  ProcessCommandRunner commands;
  EXPECT_TRUE(waitFor([&] {
    auto out = commands.run(ask, 5);
    items = out ? out->out : "";
    return items.find("StatusNotifierItem") != std::string::npos;
  })) << items;

  // A click on the item (waybar gives Activate the point within the item).
  std::string why;
  auto pointer = swaytest::VirtualPointer::connect(sway->waylandSocket(), &why);
  ASSERT_TRUE(pointer) << why;
  const int itemX = 1578, itemY = atBottom ? 1000 - 15 : 15;
  const std::set<std::int64_t> before = ourWindowsOnceStill();
  // Ours and new; sway may show it once before it is moved into place. The
  // watcher lists the item a moment before the bar draws it: a click that
  // met no item yet is made again.
  auto placed = [&](const SwayWindow& w) { return atBottom ? w.rect.maxY() > 900 : w.rect.y < 100; };
  std::optional<SwayWindow> popover;
  for (int attempt = 0; attempt < 3 && !(popover && placed(*popover)); ++attempt) {
    ASSERT_TRUE(pointer->click(itemX, itemY, 1600, 1000));
    waitFor([&] {
      for (const SwayWindow& w : sway->views())
        if (w.pid == pid && !before.contains(w.id)) popover = w;
      return popover && placed(*popover);
    }, 5);
  }
  ASSERT_TRUE(popover) << "no popover came\n" << log();
  EXPECT_TRUE(popover->focused);
  if (atBottom) {
    EXPECT_LE(popover->rect.maxY(), 1000 - 30) << "the popover covers the bar";
    EXPECT_GE(popover->rect.maxY(), 1000 - 40) << "the popover stands on the bar, not mid-screen";
  } else {
    EXPECT_GE(popover->rect.y, 30) << "the popover covers the bar";
    EXPECT_LE(popover->rect.y, 40) << "the popover hangs below the bar, not mid-screen";
  }
  EXPECT_GE(popover->rect.maxX(), itemX - 20) << "the popover is not at the item";
  EXPECT_LE(popover->rect.maxX(), 1600);
  screenshot(atBottom ? "waybar-bottom-popover" : "waybar-top-popover");
}

TEST_F(SwayAppTest, TheItemShowsInWaybarAndItsClickOpensThePopoverUnderTheBar) { clickTheItemInWaybar(false); }

TEST_F(SwayAppTest, WithWaybarAtTheBottomTheClickOpensThePopoverAboveTheBar) { clickTheItemInWaybar(true); }

}  // namespace
}  // namespace gp
