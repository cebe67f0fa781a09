// The real glimmerpod-installer in its two modes with a window: the layout
// report (no display needed) against the window's figures, and the window
// itself on a virtual X display, installing and launching at a user's clicks.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "InstallerProgram.h"
#include "tests/x11/DisplayProbe.h"
#include "tests/x11/TestServers.h"

namespace gp::installer {
namespace {

using testing::present;

class WindowModesTest : public testing::InstallerProgram {};

std::vector<std::string> reportLines(const std::string& out) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < out.size()) {
    size_t end = out.find('\n', start);
    if (end == std::string::npos) end = out.size();
    std::string line = out.substr(start, end - start);
    if (!lines.empty() && line.rfind("  ", 0) == 0) line = line.substr(2);  // the report's indent
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

TEST_F(WindowModesTest, LayoutReportGivesTheWindowsFrames) {
  ProcessResult result = run({"GLIMMERPOD_INSTALL_DUMPLAYOUT=1"});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  ASSERT_FALSE(result.out.empty());
  EXPECT_EQ(result.out.back(), '\n');
  std::vector<std::string> lines = reportLines(result.out);
  ASSERT_EQ(lines.size(), 9u) << result.out;

  // Only the headline's height comes from the font; every other figure follows.
  int h = 0, linkWidth = 0;
  ASSERT_EQ(std::sscanf(lines[4].c_str(), "headline y=263 388×%d", &h), 1) << lines[4];
  ASSERT_EQ(std::sscanf(lines[8].c_str(), "uninstall y=22 %d×18", &linkWidth), 1) << lines[8];
  EXPECT_GT(h, 10);
  EXPECT_GT(linkWidth, 50);
  const std::vector<std::string> expected = {
      "fitting 440×" + std::to_string(392 + h),
      "frame 440×" + std::to_string(392 + h),
      "glow y=" + std::to_string(198 + h) + " 260×260",
      "icon y=" + std::to_string(278 + h) + " 88×88",
      "headline y=263 388×" + std::to_string(h),
      "subhead y=223 388×34",
      "cards y=109 388×94",
      "slot y=49 388×40",
      "uninstall y=22 " + std::to_string(linkWidth) + "×18",
  };
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(lines[i], expected[i]) << "line " << i + 1;
  EXPECT_FALSE(present(home(".local"))) << "the report installs nothing";
  EXPECT_FALSE(present(root() + "/Applications")) << "and makes no folder";
}

// Waits on the real clock for `done`, up to `seconds`.
bool waitFor(const std::function<bool()>& done, double seconds) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

bool greenish(Rgba8 c) { return c.g > c.r + 40 && c.g > c.b + 40; }
bool bluish(Rgba8 c) { return c.b > c.r + 80 && c.b > c.g; }

TEST_F(WindowModesTest, OnADisplayTheWindowInstallsAndLaunchesAtTheUsersClicks) {
  auto display = x11test::VirtualDisplay::start();
  if (!display) GTEST_SKIP() << "no Xvfb here";
  x11test::DisplayProbe probe(display->name);
  ASSERT_TRUE(probe.ok());
  // The app the installer puts in place notes that it was started.
  testing::writeText(payload_.program(), "#!/bin/sh\ntouch \"$0.launched\"\n", 0755);
  const std::string launched = home(".local/share/glimmerpod/glimmerpod.launched");

  std::vector<std::string> env = environment({"DISPLAY=" + display->name});
  SpawnOptions quiet;
  quiet.input = quiet.output = quiet.error = StdStream::Null;
  auto child = gp::spawn({program_}, &env, quiet);
  ASSERT_TRUE(child.ok()) << child.error().message;
  struct Reaper {
    pid_t pid;
    ~Reaper() {
      if (pid > 0) (void)gp::waitFor(pid, 5);  // stops it when a check above failed
    }
  } reaper{*child};

  xcb_window_t window = 0;
  ASSERT_TRUE(waitFor(
      [&] {
        for (xcb_window_t w : probe.viewableTopLevels())
          if (auto f = probe.frame(w); f && f->width == 440) window = w;
        return window != 0;
      },
      20))
      << "the installer window never showed";
  auto frame = *probe.frame(window);
  EXPECT_EQ(probe.text(window, "WM_NAME"), "Install Glimmerpod");
  // The main button's middle is 69 points above the content's bottom edge;
  // its fill shows below the title.
  const int buttonX = 220, buttonY = static_cast<int>(frame.height) - 69, fillY = buttonY + 14;
  ASSERT_TRUE(waitFor([&] { return bluish(probe.pixel(window, buttonX, fillY)); }, 10)) << "no Install button";

  probe.click(frame.x + buttonX, frame.y + buttonY);
  ASSERT_TRUE(waitFor([&] { return greenish(probe.pixel(window, buttonX, fillY)); }, 30))
      << "the install never ended in the green launch button";
  EXPECT_TRUE(present(home(".local/share/glimmerpod/glimmerpod")));
  EXPECT_TRUE(present(home(".claude/hooks/glimmerpod-status.sh")));

  probe.click(frame.x + buttonX, frame.y + buttonY);
  auto status = gp::waitFor(*child, 20);
  reaper.pid = -1;
  ASSERT_TRUE(status.ok()) << "the installer did not quit after launching";
  EXPECT_EQ(*status, 0);
  EXPECT_TRUE(waitFor([&] { return present(launched); }, 10)) << "the installed app was not started";
}

// The window of an installed copy, under a window manager: the uninstall
// link asks first, in an alert that runs a loop of its own inside the click
// that opened it, and the alert hears the user's click (the first time) and
// Return (the second); after each answer everything is gone.
TEST_F(WindowModesTest, UnderAManagerTheInstalledWindowUninstallsAfterItsAlertTwiceInARow) {
  auto display = x11test::VirtualDisplay::start();
  if (!display) GTEST_SKIP() << "no Xvfb here";
  auto manager = x11test::WindowManager::start(display->name);
  if (!manager) GTEST_SKIP() << "no openbox here";
  x11test::DisplayProbe probe(display->name);
  ASSERT_TRUE(probe.ok());
  const std::string app = home(".local/share/glimmerpod/glimmerpod");
  const std::string hook = home(".claude/hooks/glimmerpod-status.sh");

  // Our windows among the manager's clients, by their width in pixels.
  auto clientOfWidth = [&](unsigned width) -> xcb_window_t {
    for (uint32_t w : probe.cardinals(probe.root(), "_NET_CLIENT_LIST"))
      if (auto f = probe.frame(w); f && f->width == width && probe.viewable(w)) return w;
    return 0;
  };
  for (const bool byReturn : {false, true}) {
    SCOPED_TRACE(byReturn ? "answered by Return" : "answered by a click");
    ProcessResult installed = run({"GLIMMERPOD_INSTALL_HEADLESS=1"});
    ASSERT_EQ(installed.exitCode, 0) << installed.err;
    ASSERT_TRUE(present(app) && present(hook));

    std::vector<std::string> env = environment({"DISPLAY=" + display->name});
    SpawnOptions quiet;
    quiet.input = quiet.output = quiet.error = StdStream::Null;
    auto child = gp::spawn({program_}, &env, quiet);
    ASSERT_TRUE(child.ok()) << child.error().message;
    struct Ender {
      pid_t pid;
      ~Ender() {
        if (pid > 0) (void)gp::waitFor(pid, 5);
      }
    } ender{*child};

    xcb_window_t window = 0;
    ASSERT_TRUE(waitFor([&] { return (window = clientOfWidth(440)) != 0; }, 20)) << "the installer window never showed";
    auto frame = *probe.frame(window);
    // The link's middle is 31 points above the content's bottom edge; the
    // window must have drawn before it takes a click.
    const int linkX = 220, linkY = static_cast<int>(frame.height) - 31;
    ASSERT_TRUE(waitFor([&] { return bluish(probe.pixel(window, 220, static_cast<int>(frame.height) - 55)); }, 10))
        << "the Reinstall button never showed";
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the manager settles it
    probe.click(frame.x + linkX, frame.y + linkY);

    xcb_window_t alert = 0;
    ASSERT_TRUE(waitFor([&] { return (alert = clientOfWidth(420)) != 0; }, 10)) << "no alert after the link";
    auto box = *probe.frame(alert);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the manager settles it
    if (byReturn) {
      probe.key(36);  // Return: the first button, "Uninstall"
    } else {
      // The first button is the rightmost one, 20 points in from the
      // corner, at least 80 wide and 28 high.
      probe.click(box.x + static_cast<int>(box.width) - 20 - 40, box.y + static_cast<int>(box.height) - 20 - 14);
    }
    EXPECT_TRUE(waitFor([&] { return !present(app) && !present(hook); }, 10))
        << "the alert never answered: nothing was removed";
    EXPECT_TRUE(waitFor([&] { return clientOfWidth(420) == 0; }, 10)) << "the alert stayed";

    // The window answers again: closing it ends the installer.
    probe.sendDeleteRequest(window);
    auto status = gp::waitFor(*child, 10);
    ender.pid = -1;
    ASSERT_TRUE(status.ok()) << "the installer did not end when its window closed";
    EXPECT_EQ(*status, 0);
  }
}

}  // namespace
}  // namespace gp::installer
