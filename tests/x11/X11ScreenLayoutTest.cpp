// Screens from RandR monitors, the work area and the display's scale.
#include "platform/x11/X11ScreenLayout.h"

#include <gtest/gtest.h>

namespace gp {
namespace {

TEST(X11ScreenLayout, PrimaryFirstInPointsWithTheWorkAreaAsVisibleFrame) {
  // A 1920×1080 primary on the right of a 1280×1024 one, a 32-pixel top
  // panel across the primary, at scale 2.
  auto layout = layoutScreens({{"HDMI-1", 7, {0, 0, 1280, 1024}, false}, {"DP-1", 9, {1280, 0, 1920, 1080}, true}},
                              PixelRect{1280, 32, 1920, 1048}, 3200, 1080, 2);
  ASSERT_EQ(layout.screens.size(), 2u);
  const ScreenInfo& primary = layout.screens[0];
  EXPECT_EQ(primary.uuid, "DP-1");
  EXPECT_EQ(primary.displayId, 9u);
  EXPECT_EQ(primary.frame, (ScreenRect{0, 0, 960, 540}));
  EXPECT_EQ(primary.visibleFrame, (ScreenRect{0, 0, 960, 524}));
  EXPECT_EQ(primary.menuBarThickness, 16);
  EXPECT_EQ(primary.scaleFactor, 2);
  // The other screen sits left of the primary, its top edge at the same height.
  const ScreenInfo& left = layout.screens[1];
  EXPECT_EQ(left.frame, (ScreenRect{-640, 540 - 512, 640, 512}));
  // The work area does not reach it: all of it is visible.
  EXPECT_EQ(left.visibleFrame, left.frame);
  EXPECT_EQ(left.menuBarThickness, 0);
  // Root pixels and points agree both ways.
  EXPECT_EQ(layout.geometry.toPixels({10, 20, 30, 40}), (PixelRect{1300, 40, 60, 80}));
  EXPECT_EQ(layout.geometry.pixelsToScreen(1280, 1080), (ScreenPoint{0, 0}));
  EXPECT_EQ(layout.geometry.screenToPixels({-640, 540}), (ScreenPoint{0, 0}));
}

TEST(X11ScreenLayout, WithoutMonitorsTheRootIsOneScreen) {
  struct Case {
    const char* what;
    std::vector<X11Monitor> monitors;
  } cases[] = {
      {"none", {}},
      {"one of zero size", {{"X", 3, {0, 0, 0, 0}, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto layout = layoutScreens(c.monitors, std::nullopt, 1280, 800, 1);
    ASSERT_EQ(layout.screens.size(), 1u);
    EXPECT_EQ(layout.screens[0].frame, (ScreenRect{0, 0, 1280, 800}));
    EXPECT_EQ(layout.screens[0].visibleFrame, layout.screens[0].frame);
  }
}

TEST(X11ScreenLayout, WithoutAPrimaryTheOneAtTheOriginLeads) {
  auto layout = layoutScreens({{"B", 2, {1000, 0, 800, 600}, false}, {"A", 1, {0, 0, 1000, 700}, false}}, std::nullopt,
                              1800, 700, 1);
  ASSERT_EQ(layout.screens.size(), 2u);
  EXPECT_EQ(layout.screens[0].uuid, "A");
  EXPECT_EQ(layout.screens[1].frame, (ScreenRect{1000, 100, 800, 600}));
}

}  // namespace
}  // namespace gp
