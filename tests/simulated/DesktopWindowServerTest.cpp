// Our windows in a simulated desktop, through the window server over it.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "platform/foundation/ManualScheduler.h"
#include "platform/simulated/DesktopWindowServer.h"
#include "platform/simulated/SimulatedDesktop.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"

namespace gp {
namespace {

TEST(DesktopWindowServerTest, OrderedInWindowsShowInTheDesktopsWindowListInPlace) {
  // Declared first so that it is destroyed last: the desktop and the application hold pointers to
  // its clock.
  ManualScheduler loop;
  auto desktop = std::make_shared<SimulatedDesktop>(&loop.mediaClock());  // one 1440 x 900 display
  DesktopWindowServer server(desktop, 0, "Glimmerpod", "com.glimmerpod.app");
  // Making the server is enough to put our own application into the desktop, before there is any
  // window.
  ASSERT_TRUE(desktop->application(server.ownPid()));
  Application app({&loop, &loop.mediaClock(), &server});
  // Searches only the windows on screen, so an empty result means not shown, not that the window
  // does not exist.
  auto listed = [&](uint32_t number) -> std::optional<WindowInfo> {
    for (const auto& info : desktop->windowList(WindowList::Option::OnScreenOnly))
      if (info.number == number) return info;
    return std::nullopt;
  };

  Window w(app, Rect::make(100, 200, 300, 150), windowstyle::kBorderless);
  w.setLevel(windowlevel::kFloating);
  w.setAlphaValue(0.8);
  // The number is given when the window is made, so it can be used as a key before the window
  // shows.
  ASSERT_NE(w.windowNumber(), 0u);
  EXPECT_FALSE(listed(w.windowNumber())) << "not on screen before it is ordered in";

  w.orderFront();
  std::optional<WindowInfo> info = listed(w.windowNumber());
  ASSERT_TRUE(info);
  EXPECT_EQ(info->ownerPid, server.ownPid());
  EXPECT_EQ(info->ownerName, "Glimmerpod");
  // Our frame has y going up: its top edge is at 200 + 150 = 350. Measured down from the top of
  // the 900-point display that is 900 - 350 = 550.
  EXPECT_EQ(info->bounds, (ScreenRect{100, 900 - 350, 300, 150})) << "window-server coordinates, y down";
  EXPECT_EQ(info->alpha, 0.8);
  EXPECT_EQ(info->layer, windowlevel::kFloating);

  // Alpha and level change the same window, not a new one in its place.
  const AXElement element = desktop->windowElement(w.windowNumber());
  w.setAlphaValue(0.5);
  w.setLevel(windowlevel::kStatusBar);
  info = listed(w.windowNumber());
  ASSERT_TRUE(info);
  EXPECT_EQ(info->alpha, 0.5);
  EXPECT_EQ(info->layer, windowlevel::kStatusBar);
  EXPECT_EQ(desktop->windowElement(w.windowNumber()), element);

  w.orderOut();
  // The window object still exists and keeps its number; only its place on screen is gone.
  EXPECT_FALSE(listed(w.windowNumber()));
}

}  // namespace
}  // namespace gp
