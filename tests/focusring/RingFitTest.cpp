// The ring on its screen: a window that fills the screen gets its ring a few
// points inside the edges, and the caption pill goes where the work area has
// room for it (above, else below, else inside the ring's top edge).
#include "app/focusring/RingFit.h"

#include <gtest/gtest.h>

#include "app/focusring/RingCaptionLayout.h"

namespace gp {
namespace {

// 1280 × 800 points, a 31-point panel on top (y up).
const ScreenRect kScreen{0, 0, 1280, 800};
const ScreenRect kWorkArea{0, 0, 1280, 769};

TEST(RingFit, ARingThatReachesTheScreensEdgesIsDrawnInsideThem) {
  struct Case {
    const char* what;
    ScreenRect ring, drawn;
  } cases[] = {
      {"maximised under the panel", {0, 0, 1280, 769}, {4, 4, 1272, 765}},
      {"full screen", {0, 0, 1280, 800}, {4, 4, 1272, 792}},
      {"past the left edge", {-100, 200, 500, 300}, {4, 200, 396, 300}},
      {"inside, left alone", {100, 100, 600, 400}, {100, 100, 600, 400}},
      {"off the screen, left alone", {1400, 100, 300, 300}, {1400, 100, 300, 300}},
  };
  for (const Case& c : cases) {
    const ScreenRect d = ringfit::insideScreen(c.ring, kScreen);
    EXPECT_EQ(std::make_tuple(d.x, d.y, d.width, d.height),
              std::make_tuple(c.drawn.x, c.drawn.y, c.drawn.width, c.drawn.height))
        << c.what;
  }
}

TEST(RingFit, TheCaptionGoesAboveOnlyWhereTheWorkAreaHasRoom) {
  struct Case {
    const char* what;
    ScreenRect ring;
    CaptionPlace place;
  } cases[] = {
      {"room above", {100, 100, 600, 400}, CaptionPlace::above},
      {"exactly room above", {100, 100, 600, 769 - 23 - 100}, CaptionPlace::above},
      {"top under the panel", {100, 100, 600, 660}, CaptionPlace::below},
      {"maximised", {4, 4, 1272, 765}, CaptionPlace::inside},
  };
  for (const Case& c : cases) EXPECT_EQ(ringfit::captionPlace(c.ring, kWorkArea), c.place) << c.what;
}

TEST(RingFit, ThePillSitsInsideOrBelowTheRingWhenAskedTo) {
  // A 400 × 200 view with margin 24: the ring spans y 24 to 176.
  const Rect view = Rect::make(0, 0, 400, 200);
  const CaptionMeasures m{.text = 100, .project = 60, .task = 80, .glyph = 10};
  struct Case {
    CaptionPlace place;
    double y;
  } cases[] = {{CaptionPlace::above, 177}, {CaptionPlace::inside, 176 - 6 - 22}, {CaptionPlace::below, 24 - 1 - 22}};
  for (const Case& c : cases) {
    for (auto style : {AppSettings::CaptionStyle::outlineDot, AppSettings::CaptionStyle::segmented}) {
      auto l = layoutCaption(style, view, 24, true, true, m, c.place);
      ASSERT_TRUE(l);
      EXPECT_EQ(l->container.minY(), c.y) << static_cast<int>(c.place) << " " << static_cast<int>(style);
    }
  }
}

}  // namespace
}  // namespace gp
