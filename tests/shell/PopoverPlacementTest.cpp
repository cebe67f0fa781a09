// Where the popover opens, as pure geometry: the anchor screen and x, the
// menu-bar bands and the pin of the window's top edge.
#include "app/shell/PopoverPlacement.h"

#include <gtest/gtest.h>

#include "app/shell/MenuBands.h"

namespace gp {
namespace {

namespace pp = popoverplacement;

// Feeds hand-made screens, with y running up, to the placement functions and compares plain
// numbers; no window is opened. The functions form a chain: choose the screen, find the x or the
// line to hang from, turn that into a small anchor frame, then correct the window's frame where it
// landed. MenuBands supplies the depth of the band at a screen's top and, unlike the rest, keeps
// state: what one sample() records is used by later calls, so their order and times matter.
Screen screen(std::uint32_t id, Rect frame, double band, double safeTop = 0) {
  ScreenInfo info;
  info.displayId = id;
  info.frame = {frame.minX(), frame.minY(), frame.size.width, frame.size.height};
  info.visibleFrame = {frame.minX(), frame.minY(), frame.size.width, frame.size.height - band};
  return Screen(info, EdgeInsets{safeTop, 0, 0, 0});
}

const Screen kLeft = screen(1, Rect::make(0, 0, 1440, 900), 24);
const Screen kRight = screen(2, Rect::make(1440, 0, 1920, 1080), 30);

TEST(PopoverPlacement, TheAnchorScreenIsUnderThePointerElseTheButtonsElseTheMain) {
  const std::vector<Screen> both = {kLeft, kRight};
  EXPECT_EQ(pp::anchorScreen(both, {2000, 500}, kLeft, kLeft)->displayId(), 2u);
  EXPECT_EQ(pp::anchorScreen(both, {100, 100}, kRight, kRight)->displayId(), 1u);
  // Outside both screens the pointer decides nothing, and the button's screen goes before the main
  // one; the next line shows the main one as the last resort.
  EXPECT_EQ(pp::anchorScreen(both, {-50, 100}, kRight, kLeft)->displayId(), 2u) << "pointer off every screen";
  EXPECT_EQ(pp::anchorScreen(both, {-50, 100}, std::nullopt, kLeft)->displayId(), 1u);
  EXPECT_FALSE(pp::anchorScreen({}, {0, 0}, std::nullopt, std::nullopt));
}

TEST(PopoverPlacement, TheAnchorKeepsTheButtonsDistanceFromTheRightEdgeAndStaysInside) {
  struct Case {
    const char* what;
    Screen on;
    std::optional<pp::ButtonPlace> button;
    // At 1300 the button is 140 from its screen's right edge, so the right screen gives 3360 - 140
    // = 3220. With the button's screen unknown, 1300 is taken as it stands and raised to 1452. On
    // the screen that ends at 0, a distance of 1340 gives -1340, raised to -288.
    double x;
  } cases[] = {
      {"the button's own screen", kLeft, pp::ButtonPlace{1300, kLeft}, 1300},
      {"another screen: the same distance from its right edge", kRight, pp::ButtonPlace{1300, kLeft}, 3360 - 140},
      {"no button window", kRight, std::nullopt, 3360 - 12},
      {"a button screen unknown", kRight, pp::ButtonPlace{1300, std::nullopt}, 1440 + 12},
      {"within 12 of the right edge", kLeft, pp::ButtonPlace{1435, kLeft}, 1428},
      {"within 12 of the left edge", kLeft, pp::ButtonPlace{3, kLeft}, 12},
      {"translated past the left edge", screen(3, Rect::make(-300, 0, 300, 600), 20), pp::ButtonPlace{100, kLeft},
       -300 + 12},
  };
  for (const Case& c : cases) EXPECT_EQ(pp::anchorX(c.on, c.button), c.x) << c.what;
  EXPECT_EQ(pp::anchorFrame(1300, 876), Rect::make(1288, 875, 24, 1));
}

TEST(PopoverPlacement, TheWindowTopIsPinnedUnderTheBandWithinHalfAPoint) {
  const Rect s = Rect::make(0, 0, 1440, 900);
  // The line is 900 - 24 = 876. A top at 875 is a point off and moves; 876.4 is within the half
  // point and gives no frame, which means the window stays; 876.6 moves again.
  EXPECT_EQ(pp::clampedFrame(Rect::make(1000, 300, 384, 575), s, 24), Rect::make(1000, 301, 384, 575));
  EXPECT_FALSE(pp::clampedFrame(Rect::make(1000, 301.4, 384, 575), s, 24));
  EXPECT_EQ(pp::clampedFrame(Rect::make(1000, 301.6, 384, 575), s, 24), Rect::make(1000, 301, 384, 575));
}

TEST(PopoverPlacement, TheWindowStaysInsideTheWorkAreasSidesByAMargin) {
  const Rect s = Rect::make(0, 0, 1280, 800);
  const Rect area = Rect::make(0, 0, 1280, 769);  // a 31-point panel on top
  struct Case {
    const char* what;
    Rect window;
    // Empty when the window may stay. The sides keep 8 from the area, so even a right edge exactly
    // on 1280 moves to 1272. The top has no margin and goes to 769, hence y = 769 - 380 = 389.
    std::optional<Rect> moved;
  } cases[] = {
      {"past the right edge", Rect::make(1000, 389, 384, 380), Rect::make(1280 - 8 - 384, 389, 384, 380)},
      {"flush with the right edge", Rect::make(896, 389, 384, 380), Rect::make(888, 389, 384, 380)},
      {"past the left edge", Rect::make(-20, 389, 384, 380), Rect::make(8, 389, 384, 380)},
      {"inside, top under the panel", Rect::make(500, 389, 384, 380), std::nullopt},
      {"inside, top on the panel", Rect::make(500, 420, 384, 380), Rect::make(500, 389, 384, 380)},
  };
  for (const Case& c : cases) EXPECT_EQ(pp::clampedFrame(c.window, s, 31, area), c.moved) << c.what;
}

// A screen (y up) whose work area leaves out a panel along one edge.
Screen withPanel(std::uint32_t id, Rect frame, PanelEdge edge, double thickness, EdgeInsets safe = {}) {
  ScreenInfo info;
  info.displayId = id;
  info.frame = {frame.minX(), frame.minY(), frame.size.width, frame.size.height};
  Rect area = frame;
  // With y up, a panel on top or at the right just shortens the area, while one at the bottom or
  // left must move its origin as well.
  switch (edge) {
    case PanelEdge::Top: area.size.height -= thickness; break;
    case PanelEdge::Bottom: area = Rect::make(frame.minX(), frame.minY() + thickness, frame.size.width,
                                              frame.size.height - thickness); break;
    case PanelEdge::Left: area = Rect::make(frame.minX() + thickness, frame.minY(), frame.size.width - thickness,
                                            frame.size.height); break;
    case PanelEdge::Right: area.size.width -= thickness; break;
  }
  info.visibleFrame = {area.minX(), area.minY(), area.size.width, area.size.height};
  return Screen(info, safe);
}

TEST(PopoverPlacement, BesideABottomOrSidePanelItHangsFromTheWorkAreasEdgeAtTheButton) {
  const Rect laptop = Rect::make(0, 0, 1440, 900);
  const Screen bottom = withPanel(1, laptop, PanelEdge::Bottom, 28);
  const Screen left = withPanel(1, laptop, PanelEdge::Left, 48);
  const Screen right = withPanel(1, laptop, PanelEdge::Right, 48);
  const Screen second = withPanel(2, Rect::make(1440, 0, 1920, 1080), PanelEdge::Bottom, 32);
  const Screen tiny = withPanel(3, Rect::make(0, 0, 320, 240), PanelEdge::Bottom, 20);
  // The button's window with its inner edge at the click.
  auto button = [](const Screen& on, Rect frame) {
    return pp::ButtonPlace{frame.midX(), on, frame.midY(), frame};
  };
  struct Case {
    const char* what;
    Screen on;
    PanelEdge edge;
    std::optional<pp::ButtonPlace> button;
    // The edge, the line to hang from and the place along it: a y and an x for a bottom panel, an
    // x and a y for a side one. The line is the panel's or the button's inner edge, whichever
    // reaches further in: a button top of 14 against 28 gives 28, one of 40 gives 40. The place
    // keeps 12 from the ends, so 1440 becomes 1428.
    pp::Hang hang;
  } cases[] = {
      {"bottom: on the panel's inner edge at the button", bottom, PanelEdge::Bottom,
       button(bottom, Rect::make(680, -10, 40, 24)), {PanelEdge::Bottom, 28, 700}},
      {"bottom, a click above the panel: over the button", bottom, PanelEdge::Bottom,
       button(bottom, Rect::make(680, 16, 40, 24)), {PanelEdge::Bottom, 40, 700}},
      {"bottom, the tray in the right corner: 12 in", bottom, PanelEdge::Bottom,
       button(bottom, Rect::make(1420, -10, 40, 24)), {PanelEdge::Bottom, 28, 1428}},
      {"bottom, no button window: at the right end", bottom, PanelEdge::Bottom, std::nullopt,
       {PanelEdge::Bottom, 28, 1428}},
      {"left: beside the panel at the button's height", left, PanelEdge::Left,
       button(left, Rect::make(-16, 388, 40, 24)), {PanelEdge::Left, 48, 400}},
      {"left, the tray at the top corner: 12 in", left, PanelEdge::Left, button(left, Rect::make(-16, 888, 40, 24)),
       {PanelEdge::Left, 48, 888}},
      {"right: beside the panel", right, PanelEdge::Right, button(right, Rect::make(1416, 588, 40, 24)),
       {PanelEdge::Right, 1392, 600}},
      {"right, the button's inner edge inside the area", right, PanelEdge::Right,
       button(right, Rect::make(1380, 588, 40, 24)), {PanelEdge::Right, 1380, 600}},
      {"the second monitor: its own panel, the button as far from its right edge", second, PanelEdge::Bottom,
       button(bottom, Rect::make(1380, -10, 40, 24)), {PanelEdge::Bottom, 32, 3360 - 40}},
      {"a tiny screen", tiny, PanelEdge::Bottom, button(tiny, Rect::make(290, -4, 40, 24)),
       {PanelEdge::Bottom, 20, 308}},
      {"a bottom safe area deeper than the panel", withPanel(1, laptop, PanelEdge::Bottom, 10, {0, 0, 20, 0}),
       PanelEdge::Bottom, std::nullopt, {PanelEdge::Bottom, 20, 1428}},
  };
  // The second monitor takes the line from its own panel and just the distance from the button: a
  // centre at 1400 is 40 from 1440, hence 3320.
  for (const Case& c : cases) EXPECT_EQ(pp::hangBeside(c.on, c.edge, c.button), c.hang) << c.what;
}

TEST(PopoverPlacement, ThePopoverShowsOffThePanelAndItsNearSideIsPinnedToTheLine) {
  // With y up, MinY is the lower side: at a top panel the popover opens downward, and the others
  // likewise open away from their panel.
  EXPECT_EQ(pp::popoverSide(PanelEdge::Top), RectEdge::MinY);
  EXPECT_EQ(pp::popoverSide(PanelEdge::Bottom), RectEdge::MaxY);
  EXPECT_EQ(pp::popoverSide(PanelEdge::Left), RectEdge::MaxX);
  EXPECT_EQ(pp::popoverSide(PanelEdge::Right), RectEdge::MinX);
  // The anchor is one point thick and lies on the work area's side of the line: y 28 to 29 at the
  // bottom, x 1391 to 1392 at the right.
  EXPECT_EQ(pp::anchorFrame({PanelEdge::Bottom, 28, 700}), Rect::make(688, 28, 24, 1));
  EXPECT_EQ(pp::anchorFrame({PanelEdge::Left, 48, 400}), Rect::make(48, 388, 1, 24));
  EXPECT_EQ(pp::anchorFrame({PanelEdge::Right, 1392, 400}), Rect::make(1391, 388, 1, 24));

  const Rect bottomArea = Rect::make(0, 28, 1440, 872), rightArea = Rect::make(0, 0, 1392, 900);
  struct Case {
    const char* what;
    Rect window;
    pp::Hang hang;
    // Along the panel the window keeps 8 from the area's ends: 900 - 8 - 500 = 392 for the left
    // one. Across it, the window touches the line unless that pushes it out: 860 + 500 = 1360
    // passes the top at 900, so it drops to 400. A window taller than the area stays on a bottom
    // line, and one wider than it keeps the left margin, x = 8.
    Rect area;
    std::optional<Rect> moved;
  } cases[] = {
      {"bottom: its bottom on the line", Rect::make(500, 29, 384, 500), {PanelEdge::Bottom, 28, 700}, bottomArea,
       Rect::make(500, 28, 384, 500)},
      {"bottom, at the right edge: 8 in", Rect::make(1100, 28, 384, 500), {PanelEdge::Bottom, 28, 1428}, bottomArea,
       Rect::make(1440 - 8 - 384, 28, 384, 500)},
      {"bottom, in place", Rect::make(500, 28.3, 384, 500), {PanelEdge::Bottom, 28, 700}, bottomArea, std::nullopt},
      {"right: its right side on the line", Rect::make(1000, 300, 384, 500), {PanelEdge::Right, 1392, 550},
       rightArea, Rect::make(1008, 300, 384, 500)},
      {"right, low on the screen: 8 over the bottom", Rect::make(1008, -100, 384, 500), {PanelEdge::Right, 1392, 20},
       rightArea, Rect::make(1008, 8, 384, 500)},
      {"left: its left side on the line, 8 under the top", Rect::make(49, 500, 384, 500), {PanelEdge::Left, 48, 880},
       Rect::make(48, 0, 1392, 900), Rect::make(48, 392, 384, 500)},
      {"a tiny screen: the line held, the bottom-left inside", Rect::make(0, 30, 384, 300),
       {PanelEdge::Bottom, 20, 160}, Rect::make(0, 20, 320, 220), Rect::make(8, 20, 384, 300)},
      // A line in the screen's middle (a host's point read in the wrong
      // units) never sends the window off the work area.
      {"top, the line mid-screen: wholly inside, above the work area's bottom", Rect::make(300, 100, 384, 558),
       {PanelEdge::Top, 407, 510}, Rect::make(0, 0, 1280, 772), Rect::make(300, 0, 384, 558)},
      {"bottom, the line near the top: the top held inside", Rect::make(500, 860, 384, 500),
       {PanelEdge::Bottom, 860, 700}, bottomArea, Rect::make(500, 400, 384, 500)},
      {"left, the line past the far side: pulled back inside", Rect::make(1300, 300, 384, 500),
       {PanelEdge::Left, 1300, 550}, Rect::make(48, 0, 1392, 900), Rect::make(1056, 300, 384, 500)},
      {"bottom, taller than the work area: its bottom stays on the line", Rect::make(500, 28, 384, 950),
       {PanelEdge::Bottom, 28, 700}, bottomArea, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(pp::clampedFrame(c.window, c.hang, c.area), c.moved) << c.what;
}

TEST(MenuBandsTest, OnTheButtonsScreenTheBandNeverEndsAboveTheWorkArea) {
  // A tray's button stands at the click, inside a 31-point panel: the
  // popover goes under the panel, not under the click.
  const Screen withPanel = screen(1, Rect::make(0, 0, 1280, 800), 31);
  const Screen bare = screen(1, Rect::make(0, 0, 1280, 800), 0);
  struct Case {
    const char* what;
    Screen on;
    double buttonBottom;  // y up
    // The larger of the button's depth below the screen's top and the work area's own: 12 against
    // 31 gives 31, 40 against 31 gives 40, and 12 against 0 gives 12.
    double band;
  } cases[] = {
      {"click high in the panel", withPanel, 800 - 12, 31},
      {"button below the panel", withPanel, 800 - 40, 40},
      {"no panel: under the button", bare, 800 - 12, 12},
  };
  for (const Case& c : cases) {
    MenuBands bands;
    MenuBands::Button button{Rect::make(680, c.buttonBottom, 42, 24), 1u};
    EXPECT_EQ(bands.band(c.on, button, false), c.band) << c.what;
  }
}

TEST(MenuBandsTest, SamplingSkipsTheScreenUnderThePointersTopAndPausesAfterAClose) {
  MenuBands bands;
  const std::vector<Screen> both = {kLeft, kRight};
  // After the screens come the pointer, the time in seconds and whether the popover shows. With
  // the pointer far from either top, both bands are recorded.
  bands.sample(both, {700, 400}, 10, false);
  EXPECT_EQ(bands.resting(), (std::map<std::uint32_t, double>{{1, 24}, {2, 30}}));

  // The right screen's menu bar hid while the pointer is near its top: its
  // band stays as recorded, the other screen is sampled again.
  const std::vector<Screen> hidden = {screen(1, kLeft.frame(), 0), screen(2, kRight.frame(), 0)};
  // 39 under the right screen's top is near enough to skip that screen alone, so its 30 stays
  // while the left one drops to 0.
  bands.sample(hidden, {2000, 1080 - 39}, 11, false);
  EXPECT_EQ(bands.resting(), (std::map<std::uint32_t, double>{{1, 0}, {2, 30}}));
  bands.sample(hidden, {2000, 1080 - 41}, 12, true);
  EXPECT_EQ(bands.resting().at(2), 30) << "never while the popover shows";

  bands.holdAfterClose(20);
  // The hold runs from 20 to 23: at 22.9 the sample is dropped, at exactly 23 it counts. The
  // pointer at 500 is well away from the top, so it plays no part.
  bands.sample(hidden, {2000, 500}, 22.9, false);
  EXPECT_EQ(bands.resting().at(2), 30) << "held for 3 s after a close";
  bands.sample(hidden, {2000, 500}, 23, false);
  EXPECT_EQ(bands.resting().at(2), 0);
}

TEST(MenuBandsTest, TheBandComesFromTheButtonWindowTheRecordOrTheSafeArea) {
  MenuBands bands;
  bands.sample({kLeft, kRight}, {700, 400}, 0, false);
  // Its bottom at 870 makes a band of 900 - 870 = 30, unlike the 24 recorded for that screen, so
  // the result tells which source was used.
  const MenuBands::Button button{Rect::make(1300, 870, 40, 30), 1u};
  // Shares display id 2 with the right screen, so the 30 recorded there applies to it, and adds a
  // top safe area of 38.
  const Screen notched = screen(2, kRight.frame(), 30, 38);
  struct Case {
    const char* what;
    Screen on;
    std::optional<MenuBands::Button> button;
    bool fullscreen;
    // On a screen without the button, full screen leaves just the safe area, 0 or 38. Otherwise
    // the larger of the record and the safe area counts, 38 over 30. Id 9 has no record and falls
    // back on its visible frame, which ends 22 below the top.
    double band;
  } cases[] = {
      {"the button's own screen: measured from its window", kLeft, button, false, 30},
      {"... and never the full-screen rule", kLeft, button, true, 30},
      {"another screen: the recorded band", kRight, button, false, 30},
      {"a full-screen Space: the safe area only", kRight, button, true, 0},
      {"a full-screen Space with a notch", notched, button, true, 38},
      {"a notch taller than the band", notched, button, false, 38},
      {"never sampled: the screen's own band", screen(9, Rect::make(0, 900, 800, 600), 22), std::nullopt, false, 22},
  };
  for (const Case& c : cases) EXPECT_EQ(bands.band(c.on, c.button, c.fullscreen), c.band) << c.what;
}

}  // namespace
}  // namespace gp
