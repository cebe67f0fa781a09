// The built program started with no session anywhere: the main window it
// opens at launch on Sessions leaves its list room for the empty state's
// words, at one and at two pixels a point, not a sliver under the header.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/OwnProcessView.h"
#include "tests/x11/AppOnDisplay.h"

namespace gp::x11test {
namespace {

class AppEmptyMainWindowTest : public AppOnDisplay, public ::testing::WithParamInterface<int> {};

TEST_P(AppEmptyMainWindowTest, TheMainWindowAtLaunchHasRoomForTheEmptyList) {
  GP_REQUIRE_OWN_PROCESS_VIEW();
  const int scale = GetParam();
  ASSERT_NO_FATAL_FAILURE(startServers(true, scale));
  auto child = app.start(home.path(), display->name, bus->address, home.file("glimmerpod.log"));
  ASSERT_TRUE(child.ok()) << child.error().message;
  xcb_window_t main = 0;
  ASSERT_TRUE(pumpUntil([&] {
    main = probe->findClient("Glimmerpod", "_NET_WM_WINDOW_TYPE_NORMAL");
    return main && probe->viewable(main);
  })) << "no main window\n"
      << home.read("glimmerpod.log");
  // 460 points wide; fitted from the height it is built at to the header,
  // the tab buttons and a list about three rows tall (one session's window
  // is under 300 points, the built one 560).
  ASSERT_TRUE(pumpUntil([&] {
    auto f = probe->frame(main);
    return f && f->width == 460u * scale && f->height >= 330u * scale && f->height < 400u * scale;
  })) << "height " << probe->frame(main).value_or(DisplayProbe::Frame{}).height;
  screenshot("main-window-empty-scale" + std::to_string(scale));
}

INSTANTIATE_TEST_SUITE_P(Scales, AppEmptyMainWindowTest, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& scale) { return "x" + std::to_string(scale.param); });

}  // namespace
}  // namespace gp::x11test
