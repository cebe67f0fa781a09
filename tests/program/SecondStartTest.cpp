// The built program started twice on a virtual display: the second start
// finds the first running, asks it to open its window again and ends with 0;
// the first shows its main window again and no second copy comes up.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/Files.h"
#include "platform/foundation/Process.h"
#include "tests/support/PollUntil.h"
#include "tests/support/QuietSpawn.h"
#include "tests/support/TempDir.h"
#include "tests/x11/DisplayProbe.h"
#include "tests/x11/TestServers.h"

namespace gp::x11test {
namespace {

using test::pollUntil;

class SecondStartTest : public ::testing::Test {
 protected:
  void TearDown() override {
    for (pid_t pid : started) {
      ::kill(pid, SIGKILL);
      (void)waitFor(pid, 5);
    }
    wm.reset();
    probe.reset();
    display.reset();
  }

  pid_t startProgram() {
    const std::string program = std::string(GP_BINARY_DIR) + "/bin/glimmerpod";
    std::vector<std::string> env = {"HOME=" + home.path(), "PATH=/usr/bin:/bin",
                                    "XDG_CONFIG_HOME=" + home.file(".config"), "DISPLAY=" + display->name};
    const pid_t child = test::spawnQuietly(program, env);
    if (child > 0) started.push_back(child);
    return child;
  }

  // The app's main windows on screen, wherever the window manager put them.
  std::vector<xcb_window_t> mainWindows() {
    std::vector<xcb_window_t> out;
    std::vector<xcb_window_t> pending{probe->root()};
    while (!pending.empty()) {
      const xcb_window_t w = pending.back();
      pending.pop_back();
      xcb_query_tree_reply_t* tree = xcb_query_tree_reply(probe->c(), xcb_query_tree(probe->c(), w), nullptr);
      if (!tree) continue;
      const xcb_window_t* children = xcb_query_tree_children(tree);
      pending.insert(pending.end(), children, children + xcb_query_tree_children_length(tree));
      free(tree);
      if (w == probe->root() || !probe->viewable(w)) continue;
      auto f = probe->frame(w);
      if (f && f->height > 150 && probe->text(w, "_NET_WM_NAME") == "Glimmerpod") out.push_back(w);
    }
    return out;
  }

  test::TempDir home;
  std::unique_ptr<VirtualDisplay> display;
  std::unique_ptr<DisplayProbe> probe;
  std::unique_ptr<WindowManager> wm;
  std::vector<pid_t> started;
};

TEST_F(SecondStartTest, ASecondStartReopensTheRunningCopyAndEnds) {
  display = VirtualDisplay::start();
  ASSERT_TRUE(display) << "Xvfb did not start (scripts/setup installs it)";
  probe = std::make_unique<DisplayProbe>(display->name);
  ASSERT_TRUE(probe->ok());
  wm = WindowManager::start(display->name);
  ASSERT_TRUE(wm) << "the window manager did not start (scripts/setup installs it)";

  const pid_t first = startProgram();
  ASSERT_GT(first, 0);
  // The main window opens at launch; closing it leaves the app running.
  std::vector<xcb_window_t> shown;
  ASSERT_TRUE(pollUntil([&] { return (shown = mainWindows()).size() == 1; })) << "no main window at launch";
  probe->sendDeleteRequest(shown.front());
  ASSERT_TRUE(pollUntil([&] { return mainWindows().empty(); })) << "the main window did not close";

  const pid_t second = startProgram();
  ASSERT_GT(second, 0);
  auto ended = waitFor(second, 10);
  ASSERT_TRUE(ended) << ended.error().message;
  EXPECT_EQ(*ended, 0);
  started.pop_back();

  // The running copy opened its window again; it is the only copy.
  EXPECT_TRUE(pollUntil([&] { return mainWindows().size() == 1; })) << "the running copy did not reopen";
  EXPECT_EQ(gp::probe(first), 0) << "the first copy ended";
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(mainWindows().size(), 1u);

  // Started again while its window shows: nothing changes but the second start ends.
  const pid_t third = startProgram();
  auto again = waitFor(third, 10);
  ASSERT_TRUE(again);
  EXPECT_EQ(*again, 0);
  started.pop_back();
  EXPECT_EQ(mainWindows().size(), 1u);

  ASSERT_EQ(::kill(first, SIGTERM), 0);
  auto stopped = waitFor(first, 10);
  ASSERT_TRUE(stopped);
  EXPECT_EQ(*stopped, 0);
  started.clear();
}

}  // namespace
}  // namespace gp::x11test
