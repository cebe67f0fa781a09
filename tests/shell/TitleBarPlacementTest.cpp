// A titled window's place: its title bar always inside the work area, and a
// frame whose title bar no work area holds is never kept.
#include "app/shell/TitleBarPlacement.h"

#include <gtest/gtest.h>

namespace gp {
namespace {

namespace tp = titlebarplacement;

// A 640 × 400 point screen (1280 × 800 pixels at scale 2) with a 16-point
// panel on top (y up).
const Rect kArea = Rect::make(0, 0, 640, 384);

TEST(TitleBarPlacement, AWindowIsMovedAndCutSoItsTitleBarIsInsideTheWorkArea) {
  struct Case {
    const char* what;
    Rect frame, kept;
  } cases[] = {
      {"centred and taller than the area: top at the area's top, cut to its height", Rect::make(90, -80, 460, 560),
       Rect::make(90, 0, 460, 384)},
      {"above the area", Rect::make(100, 300, 460, 200), Rect::make(100, 184, 460, 200)},
      {"below the area", Rect::make(100, -150, 460, 200), Rect::make(100, 0, 460, 200)},
      {"past the right edge", Rect::make(400, 100, 460, 200), Rect::make(180, 100, 460, 200)},
      {"inside", Rect::make(50, 100, 460, 200), Rect::make(50, 100, 460, 200)},
  };
  for (const Case& c : cases) EXPECT_EQ(tp::keptInside(c.frame, kArea, 360), c.kept) << c.what;
  // Never shorter than the least height it may have: the top still inside.
  EXPECT_EQ(tp::keptInside(Rect::make(0, 0, 460, 560), Rect::make(0, 0, 640, 300), 360),
            Rect::make(0, -60, 460, 360));
}

TEST(TitleBarPlacement, OnlyAFrameWithItsTitleBarInsideSomeWorkAreaCounts) {
  const std::vector<Rect> areas = {kArea, Rect::make(640, 0, 800, 600)};
  struct Case {
    const char* what;
    Rect frame;
    bool inside;
  } cases[] = {
      {"44 points above the top", Rect::make(90, -100, 460, 528), false},
      {"at the top", Rect::make(90, -100, 460, 484), true},
      {"on the second screen", Rect::make(700, 100, 460, 400), true},
      {"only its bottom on screen", Rect::make(90, 390, 460, 300), false},
      {"a sliver at the left edge", Rect::make(-440, 100, 460, 200), false},
  };
  for (const Case& c : cases) EXPECT_EQ(tp::titleBarInside(c.frame, areas, 28), c.inside) << c.what;
}

}  // namespace
}  // namespace gp
