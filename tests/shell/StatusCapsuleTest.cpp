// The status capsule: segments from the rows, width, and a few pixels.
#include "app/shell/StatusCapsule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/settings/AppSettings.h"
#include "app/settings/Status.h"
#include "app/settings/Theme.h"
#include "platform/foundation/ManualScheduler.h"
#include "platform/foundation/MemoryDefaults.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/graphics/TextLayout.h"
#include "tests/support/StatusWords.h"

namespace gp {
namespace {

// Checks how session rows become the status capsule: menuSegments groups them into coloured
// counts, and those segments feed capsuleWidth, renderCapsule, capsuleSummary and, through
// capsuleLook, renderSquareCapsule. Expected colours come from Status::accent and number widths
// from a text layout, while the pulse, the bed's opacity and the summary words are literal values.
// The fixture's settings object is passed to the calls and also handed to a ScopedShared that
// lasts as long as the test.
class StatusCapsuleTest : public ::testing::Test {
 protected:
  // The language list is fixed to en-US because the summary test expects English words.
  StatusCapsuleTest()
      : settings(defaults, center, ::testing::TempDir() + "gp-capsule-data", [] { return std::vector<std::string>{"en-US"}; }),
        scoped(settings) {}

  // Expands each pair into that many rows, in the order given: {"idle", 3}, {"seen", 1} makes four
  // rows, and a count of 0 makes none.
  std::vector<SessionRow> rows(std::initializer_list<std::pair<const char*, int>> counts) {
    std::vector<SessionRow> out;
    for (auto [status, n] : counts)
      for (int i = 0; i < n; ++i) {
        SessionRow r;
        r.status = test::status(status);
        out.push_back(r);
      }
    return out;
  }
  // Each number is rounded up on its own before the widths are summed, so the font here must match
  // the one the capsule draws with.
  double textWidth(int64_t n) {
    TextStyle style;
    style.font = Theme::rounded(11, FontWeight::Bold);
    return std::ceil(TextLayout(std::to_string(n), style).size().width);
  }

  // Members are built in this order and destroyed in reverse: center needs loop, settings needs
  // defaults and center, and scoped needs settings. Reordering them would hand out references to
  // objects not yet built.
  ManualScheduler loop;
  MemoryDefaults defaults;
  NotificationCenter center{loop};
  AppSettings settings;
  AppSettings::ScopedShared scoped;
};

TEST_F(StatusCapsuleTest, SegmentsCountNeedsWorkingPausedDoneElseIdle) {
  struct Seg {
    const char* status;
    int64_t count;
    // In the cases below drawNum is false just for the empty list, and pulse is true just for
    // "working".
    bool drawNum, pulse;
  };
  struct Case {
    const char* what;
    std::vector<SessionRow> in;
    std::vector<Seg> out;
  } cases[] = {
      {"no rows: a bare idle dot", rows({}), {{"idle", 0, false, false}}},
      {"idle and seen count together", rows({{"idle", 3}, {"seen", 1}}), {{"idle", 4, true, false}}},
      {"idle is never shown beside others", rows({{"needs", 3}, {"working", 2}, {"idle", 5}}),
       {{"needs", 3, true, false}, {"working", 2, true, true}}},
      {"a lone done", rows({{"done", 1}, {"idle", 7}}), {{"done", 1, true, false}}},
      {"all four in order", rows({{"done", 1}, {"paused", 2}, {"working", 3}, {"needs", 4}}),
       {{"needs", 4, true, false}, {"working", 3, true, true}, {"paused", 2, true, false}, {"done", 1, true, false}}},
      {"checking is not a word the capsule counts apart", rows({{"checking", 1}}), {{"idle", 1, true, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto segs = menuSegments(c.in, settings);
    // Stops here on a wrong size, since the loop indexes both lists by the same i.
    ASSERT_EQ(segs.size(), c.out.size());
    for (size_t i = 0; i < segs.size(); ++i) {
      EXPECT_EQ(segs[i].count, c.out[i].count);
      EXPECT_EQ(segs[i].drawNum, c.out[i].drawNum);
      EXPECT_EQ(segs[i].pulse, c.out[i].pulse);
      // The colour shows which status a segment stands for, so two segments in the wrong order
      // fail even when their counts agree.
      EXPECT_EQ(segs[i].color, Status::accent(test::status(c.out[i].status), settings));
    }
  }
}

// A width is 14 fixed points, plus 6 + 4 and the number's width for each segment, plus 7 between
// neighbours. A bare dot has no number and drops the 4 as well: 14 + 6 = 20.
TEST_F(StatusCapsuleTest, WidthGrowsWithEachSegmentAndItsNumber) {
  struct Case {
    const char* what;
    std::vector<SessionRow> in;
    double width;
  } cases[] = {
      {"a bare dot", rows({}), 20},
      {"one segment", rows({{"idle", 4}}), std::ceil(14 + 6 + 4 + textWidth(4))},
      {"two segments", rows({{"needs", 3}, {"working", 2}}), std::ceil(14 + 2 * (6 + 4) + textWidth(3) + textWidth(2) + 7)},
      {"three segments", rows({{"needs", 1}, {"working", 22}, {"done", 333}}),
       std::ceil(14 + 3 * (6 + 4) + textWidth(1) + textWidth(22) + textWidth(333) + 2 * 7)},
      {"four segments", rows({{"needs", 1}, {"working", 2}, {"paused", 3}, {"done", 4}}),
       std::ceil(14 + 4 * (6 + 4) + textWidth(1) + textWidth(2) + textWidth(3) + textWidth(4) + 3 * 7)},
  };
  // An empty segment list leaves just the fixed 14; menuSegments yields an idle dot even for no
  // rows, so this case is passed in directly.
  EXPECT_EQ(capsuleWidth({}), 14);
  for (const Case& c : cases) {
    auto segs = menuSegments(c.in, settings);
    EXPECT_EQ(capsuleWidth(segs), c.width) << c.what;
    // The picture is exactly that wide and 18 points high.
    Image image = renderCapsule(segs, 0, Appearance::Light, 2);
    // Widths are whole points, so the cast loses nothing: 20 points at 2× give 40 pixels.
    EXPECT_EQ(image.width(), static_cast<int>(2 * c.width)) << c.what;
    EXPECT_EQ(image.height(), 36) << c.what;
  }
  EXPECT_GT(capsuleWidth(menuSegments(rows({{"needs", 120}}), settings)),
            capsuleWidth(menuSegments(rows({{"needs", 1}}), settings)));
}

// Step 2 is sin 30° = 0.5, so 0.5 × 0.5 + 0.5 = 0.75. The sine turns negative after step 12, and
// the absolute value is what makes the cycle repeat every 12 steps instead of 24.
TEST_F(StatusCapsuleTest, ThePulseRunsFromHalfToFullAndBackEveryTwelveSteps) {
  // |sin(step × π / 12)| × 0.5 + 0.5
  const double expected[] = {0.5,      0.629410, 0.75,     0.853553, 0.933013, 0.982963, 1.0,
                             0.982963, 0.933013, 0.853553, 0.75,     0.629410, 0.5};
  for (int step = 0; step <= 12; ++step) {
    EXPECT_NEAR(capsulePulse(step), expected[step], 1e-6) << step;
    EXPECT_NEAR(capsulePulse(step + 12), expected[step], 1e-6) << step;
  }
}

TEST_F(StatusCapsuleTest, TheWorkingDotPulsesBetweenHalfAndFull) {
  auto segs = menuSegments(rows({{"working", 1}}), settings);
  Color accent = segs[0].color.resolve(Appearance::Light);
  // The dot's centre at 10 × 9 points, drawn at 2×.
  Rgba8 dim = renderCapsule(segs, 0, Appearance::Light, 2).pixel(20, 18);
  // Step 6 is the peak, where the pulse is 1.0, so this pixel must match the accent; step 0 is the
  // low point at 0.5.
  Rgba8 full = renderCapsule(segs, 6, Appearance::Light, 2).pixel(20, 18);
  EXPECT_NEAR(full.r, accent.r * 255, 2);
  EXPECT_NEAR(full.g, accent.g * 255, 2);
  EXPECT_NEAR(full.b, accent.b * 255, 2);
  EXPECT_LT(dim.a, full.a);
  Image image = renderCapsule(segs, 0, Appearance::Light, 2);
  EXPECT_EQ(image.width(), static_cast<int>(2 * capsuleWidth(segs)));
  EXPECT_EQ(image.height(), 36);
}

TEST_F(StatusCapsuleTest, TheBedFollowsTheAppearance) {
  auto segs = menuSegments(rows({}), settings);
  // Inside the bed, left of the dot.
  Rgba8 light = renderCapsule(segs, 0, Appearance::Light, 2).pixel(6, 18);
  Rgba8 dark = renderCapsule(segs, 0, Appearance::Dark, 2).pixel(6, 18);
  EXPECT_LT(light.r, 64);   // black, faint
  // With an alpha near 36, a red above 192 is possible only because pixel() gives colour not
  // multiplied by alpha.
  EXPECT_GT(dark.r, 192);   // white, faint
  EXPECT_NEAR(light.a, 0.06 * 255, 2);
  EXPECT_NEAR(dark.a, 0.14 * 255, 2);
}

TEST_F(StatusCapsuleTest, TheSquarePictureShowsTheMostUrgentDotWithItsCountAtEverySize) {
  // "working" comes first in the rows, so the "needs" colour found below comes from urgency and
  // not from input order.
  const auto segs = menuSegments(rows({{"working", 2}, {"needs", 3}}), settings);
  const CapsuleLook look = capsuleLook(segs, 6, Appearance::Light, 1);
  const Color needs = Status::accent(SessionStatus::needs, settings).resolve(Appearance::Light);
  for (int side : {16, 22, 24, 32, 44, 48, 64, 96}) {
    SCOPED_TRACE(side);
    Image square = renderSquareCapsule(look, side);
    ASSERT_EQ(square.width(), side);
    ASSERT_EQ(square.height(), side);
    EXPECT_EQ(square.pixel(0, 0).a, 0) << "round, not a box";
    // The disc left of the figures is the "needs" colour, solid.
    Rgba8 disc = square.pixel(side / 6 + 1, side / 2);
    EXPECT_NEAR(disc.r, needs.r * 255, 3);
    EXPECT_NEAR(disc.g, needs.g * 255, 3);
    EXPECT_NEAR(disc.b, needs.b * 255, 3);
    EXPECT_EQ(disc.a, 255);
    // The figures stand out in the middle.
    int figure = 0;
    for (int y = side / 4; y < 3 * side / 4; ++y)
      for (int x = side / 4; x < 3 * side / 4; ++x)
        if (Rgba8 c = square.pixel(x, y); std::abs(c.r - disc.r) + std::abs(c.g - disc.g) + std::abs(c.b - disc.b) > 120)
          ++figure;
    // At side 16 the scan covers 64 pixels and more than 6 must differ; at 96 it covers 2304 and
    // more than 230 must.
    EXPECT_GT(figure, side * side / 40);
  }
  // Another count draws other figures; no sessions draw a ring, empty inside.
  const Image three = renderSquareCapsule(look, 16);
  const Image four = renderSquareCapsule(capsuleLook(menuSegments(rows({{"needs", 4}}), settings), 0, Appearance::Light, 1), 16);
  // Both pictures are 16 × 16, as the comparison reads that many pixels from each.
  EXPECT_FALSE(std::equal(three.premultiplied(), three.premultiplied() + 16 * 16, four.premultiplied()));
  const Image none = renderSquareCapsule(capsuleLook(menuSegments(rows({}), settings), 0, Appearance::Light, 1), 22);
  EXPECT_EQ(none.pixel(11, 11).a, 0);
  // Seven pixels above the centre lies on the ring's stroke, which must be more than half opaque.
  EXPECT_GT(none.pixel(11, 4).a, 128);
}

TEST_F(StatusCapsuleTest, TheSummarySaysTheCountsMostUrgentFirst) {
  struct Case {
    std::vector<SessionRow> in;
    std::string words;
  } cases[] = {
      {rows({}), "No sessions"},
      {rows({{"idle", 2}, {"seen", 1}}), "Idle 3"},
      {rows({{"done", 1}, {"working", 2}, {"needs", 1}, {"idle", 4}}), "Needs Attention 1 · Running 2 · Done 1"},
      {rows({{"paused", 5}}), "Paused 5"},
  };
  // Goes through menuSegments, so its grouping shows in the words: 2 idle and 1 seen read "Idle
  // 3", and 4 idle vanish beside other statuses.
  for (const Case& c : cases) EXPECT_EQ(capsuleSummary(menuSegments(c.in, settings), settings), c.words);
}

}  // namespace
}  // namespace gp
