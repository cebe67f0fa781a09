// The built program on a virtual display with a tray on a private session
// bus: a home without any scene, one session in it, and the tray's Activate
// opening the popover under the click, as the placement log records.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/OwnProcessView.h"
#include "tests/x11/AppOnDisplay.h"

namespace gp::x11test {
namespace {

using AppTrayTest = AppOnDisplay;

TEST_F(AppTrayTest, TheTraysActivateOpensThePopoverWithTheSessionUnderTheClick) {
  GP_REQUIRE_OWN_PROCESS_VIEW();
  ASSERT_NO_FATAL_FAILURE(startServers(false));
  ASSERT_NO_FATAL_FAILURE(startSession("tray-e2e", "Tray end to end"));
  ASSERT_NO_FATAL_FAILURE(launch());

  ASSERT_NO_FATAL_FAILURE(trayCall("Activate", 700, 12));
  ASSERT_TRUE(pumpUntil([&] { return popoverLog().find("after clamp") != std::string::npos; })) << popoverLog();
  const std::string text = popoverLog();
  // The program sees only the processes of the test's own view: the one
  // session, whatever else runs on the machine.
  const std::size_t open = text.find(" open rows=");
  ASSERT_NE(open, std::string::npos) << text;
  EXPECT_EQ(std::atoi(text.c_str() + open + 11), 1) << text;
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
  ASSERT_NO_FATAL_FAILURE(trayCall("Activate", 700, 12));
  ASSERT_TRUE(pumpUntil([&] { return popoverLog().find("didClose") != std::string::npos; })) << popoverLog();

  EXPECT_EQ(terminate(), std::optional<int>(0));
}

}  // namespace
}  // namespace gp::x11test
