// Which edge a desktop panel lies along, judged from a click on it, and
// where a menu opened from it (or anywhere) goes on screen.
#include <gtest/gtest.h>

#include "platform/ui/Menu.h"
#include "platform/ui/MenuPlacement.h"
#include "platform/ui/MenuWindow.h"
#include "platform/ui/PanelEdge.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/StatusItem.h"
#include "tests/ui/WindowTestSupport.h"

namespace gp::wintest {
namespace {

namespace mp = menuplacement;

// A monitor (y up) and its work area without `top`, `bottom`, `left`, `right` points of panel.
struct Monitor {
  Rect frame;
  // In the same desktop coordinates as the frame, so on the second monitor x still starts at 1440.
  Rect area;
};
// Since y goes up, a bottom panel raises the origin while a top panel only lowers the height: 28
// at the bottom of 1440 by 900 gives (0, 28, 1440, 872), and 24 at the top gives (0, 0, 1440,
// 876).
Monitor monitor(Rect frame, double top, double bottom, double left, double right) {
  return {frame, Rect::make(frame.minX() + left, frame.minY() + bottom, frame.size.width - left - right,
                            frame.size.height - top - bottom)};
}

// An edge with a panel comes before mere nearness: (1436, 4) is 4 from both the right and the
// bottom, yet only the bottom is outside the work area. Where two panels meet, depth decides: (40,
// 4) is 8 past the area's left edge and 24 past its bottom, so the answer is Bottom. With no
// struts the nearest edge wins, and at (1440, 900), which is 0 from both top and right, Top does.
TEST(PanelEdge, TheEdgeOfTheWorkAreaTheClickIsPastElseTheNearestMonitorEdge) {
  const Rect laptop = Rect::make(0, 0, 1440, 900);
  const Rect external = Rect::make(1440, 0, 1920, 1080);
  struct Case {
    const char* what;
    // In desktop points, and it may lie off the monitor: (700, -30) counts as y 0, which is 28
    // deep in the bottom panel.
    Point click;
    Monitor on;
    PanelEdge edge;
  } cases[] = {
      {"a top panel", {700, 888}, monitor(laptop, 24, 0, 0, 0), PanelEdge::Top},
      {"a bottom panel", {700, 14}, monitor(laptop, 0, 28, 0, 0), PanelEdge::Bottom},
      {"a bottom panel's top row, at its middle", {700, 27.5}, monitor(laptop, 0, 28, 0, 0), PanelEdge::Bottom},
      {"a left panel", {20, 450}, monitor(laptop, 0, 0, 48, 0), PanelEdge::Left},
      {"a right panel", {1420, 450}, monitor(laptop, 0, 0, 0, 48), PanelEdge::Right},
      {"a bottom panel, its tray in the right corner", {1436, 4}, monitor(laptop, 0, 28, 0, 0), PanelEdge::Bottom},
      {"a top panel, its tray in the left corner", {3, 897}, monitor(laptop, 24, 0, 0, 0), PanelEdge::Top},
      {"where a left and a bottom panel meet: the one it is deeper in", {40, 4}, monitor(laptop, 0, 28, 48, 0),
       PanelEdge::Bottom},
      {"... and the other way", {4, 20}, monitor(laptop, 0, 28, 48, 0), PanelEdge::Left},
      {"the second monitor's bottom panel", {3300, 15}, monitor(external, 0, 32, 0, 0), PanelEdge::Bottom},
      {"the second monitor's right panel", {3340, 500}, monitor(external, 0, 0, 0, 40), PanelEdge::Right},
      {"no struts, near the bottom", {700, 12}, monitor(laptop, 0, 0, 0, 0), PanelEdge::Bottom},
      {"no struts, near the top", {700, 888}, monitor(laptop, 0, 0, 0, 0), PanelEdge::Top},
      {"no struts, near the right", {1430, 300}, monitor(laptop, 0, 0, 0, 0), PanelEdge::Right},
      {"no struts, in a corner: top before a side", {1440, 900}, monitor(laptop, 0, 0, 0, 0), PanelEdge::Top},
      {"no struts, (0, 0): bottom before a side", {0, 0}, monitor(laptop, 0, 0, 0, 0), PanelEdge::Bottom},
      {"a tiny screen with a bottom panel", {150, 5}, monitor(Rect::make(0, 0, 320, 240), 0, 20, 0, 0),
       PanelEdge::Bottom},
      {"scale 2: a 28-pixel bottom panel is 14 points", {640, 13.75}, monitor(Rect::make(0, 0, 1280, 800), 0, 14, 0, 0),
       PanelEdge::Bottom},
      {"a point off the monitor is taken as on its edge", {700, -30}, monitor(laptop, 0, 28, 0, 0), PanelEdge::Bottom},
  };
  for (const Case& c : cases) EXPECT_EQ(panelEdgeAt(c.click, c.on.frame, c.on.area), c.edge) << c.what;
}

// A menu is moved only if it sticks out, and then to 8 inside the edge: at x 1380 a width of 200
// would end at 1580, so it goes to 1440 - 200 - 8 = 1232. One that ends exactly at 1440 is left
// alone. At width 1436 the margin would put the left side at -4, so the menu goes flush to 4
// instead.
TEST(MenuPlacement, AMenuMovedOffAnEdgeStaysAMarginInAndOneHangingFromAPanelStaysFlush) {
  const Rect area = Rect::make(0, 28, 1440, 872);  // a bottom panel of 28
  struct Case {
    const char* what;
    Rect menu;
    Rect placed;
  } cases[] = {
      {"inside: where asked", Rect::make(600, 400, 200, 100), Rect::make(600, 400, 200, 100)},
      {"past the right edge: 8 in", Rect::make(1380, 400, 200, 100), Rect::make(1232, 400, 200, 100)},
      {"past the left edge: 8 in", Rect::make(-30, 400, 200, 100), Rect::make(8, 400, 200, 100)},
      {"past the top: 8 under it", Rect::make(600, 850, 200, 100), Rect::make(600, 792, 200, 100)},
      {"over the panel: 8 above it", Rect::make(600, 0, 200, 100), Rect::make(600, 36, 200, 100)},
      {"on the work area's bottom edge: flush", Rect::make(600, 28, 200, 100), Rect::make(600, 28, 200, 100)},
      {"flush with the right edge: stays", Rect::make(1240, 400, 200, 100), Rect::make(1240, 400, 200, 100)},
      {"wider than the area: its left edge", Rect::make(100, 400, 1500, 100), Rect::make(0, 400, 1500, 100)},
      {"just fits past an edge: flush, not off the other", Rect::make(10, 400, 1436, 100),
       Rect::make(4, 400, 1436, 100)},
  };
  for (const Case& c : cases) EXPECT_EQ(mp::keptInside(c.menu, area), c.placed) << c.what;
}

// For a side panel the area gives x and the button gives the top: a left panel of 48 yields x 48
// and y 400 + 24 = 424. Under a top panel the menu hangs from the lower of the button's bottom and
// the area's top, so 860 and 876 give 860.
TEST(MenuPlacement, AStatusItemsMenuOpensOffItsPanel) {
  const Size menu{160, 80};
  struct Case {
    const char* what;
    Rect button;  // the item's window, its inner edge at the click
    PanelEdge edge;
    Rect area;
    // With y going up, the menu reaches down from here by its height, so standing on a 28-point
    // panel takes y 28 + 80 = 108.
    Point topLeft;
  } cases[] = {
      {"top: under the panel", Rect::make(700, 888, 40, 24), PanelEdge::Top, Rect::make(0, 0, 1440, 876), {700, 876}},
      {"top, a click below the panel: under the button", Rect::make(700, 860, 40, 24), PanelEdge::Top,
       Rect::make(0, 0, 1440, 876), {700, 860}},
      {"bottom: over the panel", Rect::make(700, -10, 40, 24), PanelEdge::Bottom, Rect::make(0, 28, 1440, 872),
       {700, 28 + 80}},
      {"left: beside the panel", Rect::make(0, 400, 40, 24), PanelEdge::Left, Rect::make(48, 0, 1392, 900),
       {48, 424}},
      {"right: beside the panel, its right edge there", Rect::make(1410, 400, 40, 24), PanelEdge::Right,
       Rect::make(0, 0, 1392, 900), {1392 - 160, 424}},
  };
  for (const Case& c : cases) EXPECT_EQ(mp::besidePanel(c.button, menu, c.edge, c.area), c.topLeft) << c.what;
}

// Adds nothing to the fixture; TEST_F names the suite after its class, so this suite needs one of
// its own.
class StatusItemMenuTest : public WindowFixture {};

TEST_F(StatusItemMenuTest, TheItemsMenuOpensOverABottomPanelAMarginFromTheRightEdge) {
  // One screen with a 28-point panel along the bottom; the item's window at
  // the click in its tray, at the right end.
  ScreenInfo info;
  info.displayId = 1;
  info.frame = {0, 0, 1440, 900};
  info.visibleFrame = {0, 28, 1440, 872};
  server.setScreens({info});
  app.setUser(nullptr);
  // Set before the item is made, so that its window is placed by this. Centred on x 1430 with its
  // top edge at y 14, the window lies wholly below the work area, which starts at 28.
  app.statusBar().setPlacement(
      [](const StatusItem&, Size s, std::size_t) { return Rect::make(1430 - s.width / 2, 14 - s.height, s.width, s.height); });
  auto item = app.statusBar().statusItem(StatusItem::kVariableLength);
  item->button()->setTitle("…");
  EXPECT_EQ(item->panelEdge(), PanelEdge::Bottom) << "judged from its window: below the work area";
  auto menu = std::make_shared<Menu>();
  menu->addItem("Quit Glimmerpod", [](MenuItem&) {});
  item->setMenu(menu);
  item->button()->performClick();
  MenuWindow* shown = app.openMenuWindow();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->frame().minY(), 28) << "standing on the panel, not dropped from the top";
  EXPECT_EQ(shown->frame().maxX(), 1440 - mp::kScreenMargin) << "a margin from the right edge, not flush";

  // What the tray reported wins over the window's place.
  app.dismissMenu();
  item->setPanelEdge(PanelEdge::Right);
  EXPECT_EQ(item->panelEdge(), PanelEdge::Right);
  // An empty edge takes the report back, and the edge is judged from the window again.
  item->setPanelEdge(std::nullopt);
  EXPECT_EQ(item->panelEdge(), PanelEdge::Bottom);
}

}  // namespace
}  // namespace gp::wintest
