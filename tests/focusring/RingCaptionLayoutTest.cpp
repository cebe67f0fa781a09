// Where the caption's parts go, from measured widths: every style with and
// without a badge and a task, long texts cut to the room, narrow rings whose
// computed room goes below zero, and the title bar's close glyph.
#include <gtest/gtest.h>

#include "app/focusring/RingCaptionLayout.h"

namespace gp {
namespace {

using Style = AppSettings::CaptionStyle;

// Widths every case measures unless it says otherwise; line heights 15, 16, 17.
CaptionMeasures measures(double text = 100, double project = 60, double task = 80) {
  // The arguments are positional, so measures(1000) lengthens the text alone and measures(100, 0)
  // empties the project; the glyph stays 10 wide.
  return CaptionMeasures{.text = text, .project = project, .task = task, .glyph = 10};
}

// A 400 × 200 view with margin 24: the ring is 352 wide, avail 344, its top at 176.
const Rect kView = Rect::make(0, 0, 400, 200);

// The container is in view coordinates, centred on the ring and 1 point above its top: (400 − 160)
// / 2 = 120 and 176 + 1 = 177. A badge moves the text right by 22, its own 15 and a gap of 7, so
// 25 becomes 47 for the dot and 21 becomes 43 for the rule.
TEST(RingCaptionLayoutTest, PillsSitCentredAboveTheRingAndNeverOutgrowTheRoom) {
  struct Case {
    const char* what;
    Style style;
    bool icon, task;
    CaptionMeasures m;
    // The mark, the text and the badge are measured from the container's own corner, not from the
    // view's.
    Rect container, mark, text;
    std::optional<Rect> badge;
  };
  const Case cases[] = {
      {"outline dot with a badge", Style::outlineDot, true, true, measures(), Rect::make(120, 177, 160, 22),
       Rect::make(11, 7.5, 7, 7), Rect::make(47, 4, 100, 15), Rect::make(25, 4, 15, 15)},
      {"outline dot, a long text cut to avail", Style::outlineDot, false, true, measures(1000),
       Rect::make(28, 177, 344, 22), Rect::make(11, 7.5, 7, 7), Rect::make(25, 4, 307, 15), std::nullopt},
      {"accent rule without a badge", Style::accentRule, false, false, measures(), Rect::make(133, 177, 134, 22),
       Rect::make(9, 4.5, 3, 13), Rect::make(21, 4, 100, 15), std::nullopt},
      {"accent rule with a badge, cut", Style::accentRule, true, true, measures(1000),
       Rect::make(28, 177, 344, 22), Rect::make(9, 4.5, 3, 13), Rect::make(43, 4, 289, 15),
       Rect::make(21, 4, 15, 15)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto l = layoutCaption(c.style, kView, 24, c.icon, c.task, c.m);
    ASSERT_TRUE(l);
    EXPECT_EQ(l->container, c.container);
    EXPECT_EQ(l->mark, c.mark);
    EXPECT_EQ(l->text, c.text);
    // Both sides are optionals, so a std::nullopt case also fails if the layout gives a badge
    // nobody asked for.
    EXPECT_EQ(l->badge, c.badge);
    // The ring's 352 less 4 points at either end; a text of 1000 fills this width and is cut, not
    // the padding around it.
    EXPECT_LE(l->container.width(), 344);
  }
}

// Left is 33 + 60 + 11 = 104 with a badge and 11 + 60 + 11 = 82 without; right is 12 + 80 + 12 =
// 104. A long project is cut to half the room less 22, so 344 / 2 − 22 = 150, which makes the left
// part 194 and leaves the task 344 − 194 − 24 = 126.
TEST(RingCaptionLayoutTest, SegmentsSplitTheRoomAndNeverGoBelowZero) {
  struct Case {
    const char* what;
    Rect view;
    bool icon, task;
    CaptionMeasures m;
    Rect container, left, text;
    // Both are empty without a task, even though the measures still carry a task width. The task's
    // text is placed from the right segment's corner, hence x 12 and not 116.
    std::optional<Rect> right, taskText;
  };
  const Case cases[] = {
      {"badge, project and task", kView, true, true, measures(), Rect::make(96, 177, 208, 22),
       Rect::make(0, 0, 104, 22), Rect::make(33, 4, 60, 15), Rect::make(104, 0, 104, 22),
       Rect::make(12, 4, 80, 15)},
      {"a project alone", kView, false, false, measures(), Rect::make(159, 177, 82, 22), Rect::make(0, 0, 82, 22),
       Rect::make(11, 4, 60, 15), std::nullopt, std::nullopt},
      {"an empty project before a task", kView, false, true, measures(100, 0), Rect::make(137, 177, 126, 22),
       Rect::make(0, 0, 22, 22), Rect::make(11, 4, 0, 15), Rect::make(22, 0, 104, 22), Rect::make(12, 4, 80, 15)},
      {"a long project takes half the room", kView, true, true, measures(100, 900, 900),
       Rect::make(28, 177, 344, 22), Rect::make(0, 0, 194, 22), Rect::make(33, 4, 150, 15),
       Rect::make(194, 0, 150, 22), Rect::make(12, 4, 126, 15)},
      // A ring 96 wide: avail 88; the task's room, 88 − 66 − 24, is negative.
      {"a narrow ring", Rect::make(0, 0, 144, 100), true, true, measures(), Rect::make(27, 77, 90, 22),
       Rect::make(0, 0, 66, 22), Rect::make(33, 4, 22, 15), Rect::make(66, 0, 24, 22), Rect::make(12, 4, 0, 15)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto l = layoutCaption(Style::segmented, c.view, 24, c.icon, c.task, c.m);
    ASSERT_TRUE(l);
    EXPECT_EQ(l->container, c.container);
    EXPECT_EQ(l->left, c.left);
    EXPECT_EQ(l->text, c.text);
    EXPECT_EQ(l->right, c.right);
    EXPECT_EQ(l->taskText, c.taskText);
    // In the narrow ring the paddings alone take 66 − 22 + 24 points, so the container comes to
    // 90, wider than avail; the texts shrink to nothing at worst and the padding stays.
    EXPECT_GE(l->text.width(), 0);
    if (l->taskText) {
      EXPECT_GE(l->taskText->width(), 0);
    }
  }
}

// Badge and title are centred as one group: 19 + 7 + 100 = 126, so the badge starts at (352 − 126)
// / 2 = 113 and the title at 139. A long title gets 352 − 64 − 26 = 262, and the narrow ring, 92
// wide, leaves it 92 − 64 − 26 = 2.
TEST(RingCaptionLayoutTest, TheTitlebarCentresItsTitleAndKeepsRoomForTheCloseButton) {
  struct Case {
    const char* what;
    Rect view;
    bool icon;
    CaptionMeasures m;
    Rect text;
    std::optional<Rect> badge;
  };
  const Case cases[] = {
      {"badge and title centred together", kView, true, measures(), Rect::make(139, 8, 100, 17),
       Rect::make(113, 7, 19, 19)},
      {"no badge", kView, false, measures(), Rect::make(126, 8, 100, 17), std::nullopt},
      {"a long title leaves 64 points and the badge", kView, true, measures(1000), Rect::make(58, 8, 262, 17),
       Rect::make(32, 7, 19, 19)},
      {"a narrow ring", Rect::make(0, 0, 140, 100), true, measures(1000), Rect::make(58, 8, 2, 17),
       Rect::make(32, 7, 19, 19)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto l = layoutCaption(Style::titlebar, c.view, 24, c.icon, true, c.m);
    ASSERT_TRUE(l);
    const Rect r = c.view.insetBy(24, 24);
    // With y up, the bar's origin is 32 below the ring's top edge, so it lies inside the ring
    // where the pills lie above it.
    EXPECT_EQ(l->container, Rect::make(r.minX(), r.maxY() - 32, r.width(), 32)) << "the top 32 points of the ring";
    EXPECT_EQ(l->text, c.text);
    EXPECT_EQ(l->badge, c.badge);
  }
  for (double glyph : {8.0, 10.0, 13.0}) {
    auto l = layoutCaption(Style::titlebar, kView, 24, false, false, CaptionMeasures{.text = 50, .glyph = glyph});
    ASSERT_TRUE(l && l->glyph);
    // The half point of tolerance admits a glyph placed on whole points: one 13 wide centred at
    // 336 would start at 329.5.
    EXPECT_NEAR(l->glyph->midX(), 352 - 16, 0.5) << "centred 16 points in from the ring's right edge";
    EXPECT_EQ(l->glyph->minY(), 8);
  }
}

// The limit is on the ring, not the view: 138 − 48 = 90 gives no caption, 139 − 48 = 91 gives one.
// A view of 30 has a negative width once the margins are off.
TEST(RingCaptionLayoutTest, NoCaptionWhenHiddenOrTheRingIsNinetyOrLess) {
  EXPECT_FALSE(layoutCaption(Style::hidden, kView, 24, true, true, measures()));
  for (Style s : {Style::outlineDot, Style::accentRule, Style::segmented, Style::titlebar}) {
    EXPECT_FALSE(layoutCaption(s, Rect::make(0, 0, 138, 100), 24, true, true, measures())) << static_cast<int>(s);
    EXPECT_TRUE(layoutCaption(s, Rect::make(0, 0, 139, 100), 24, true, true, measures())) << static_cast<int>(s);
    EXPECT_FALSE(layoutCaption(s, Rect::make(0, 0, 30, 30), 24, true, true, measures())) << "smaller than its margins";
  }
}

TEST(RingCaptionLayoutTest, AlignVerticallyRoundsHalvesAwayFromZero) {
  EXPECT_EQ(alignVertically(Rect::make(10.5, 0, 40, 22), 15, 22), Rect::make(11, 4, 40, 15));
  EXPECT_EQ(alignVertically(Rect::make(-2.5, 0, 40, 32), 17, 32), Rect::make(-3, 8, 40, 17));
  EXPECT_EQ(alignVertically(Rect::make(3, 0, 40, 22), 16, 22), Rect::make(3, 3, 40, 16));
}

}  // namespace
}  // namespace gp
