// The weekly quota bar: its segments, plain fill, sweep and unavailable
// state; which point of it shows a day's tip (through the presenter, with
// the lift's spring run on the manual clock); and the used-share caption.
#include "tests/statswindow/StatsFixture.h"

#include "app/statswindow/QuotaCaption.h"
#include "app/statswindow/QuotaSegments.h"
#include "app/statswindow/SegmentBarView.h"

namespace gp::test {
namespace {

constexpr double kWidth = 400;
constexpr Color kFirst = Color::rgb(0.29, 0.62, 1.0);
constexpr Color kLast = Color::rgb(0.95, 0.42, 0.62);

bool sameColor(Color a, Color b) { return near(a.r, b.r, 1e-9) && near(a.g, b.g, 1e-9) && near(a.b, b.b, 1e-9); }

class QuotaBar : public StatsFixture {
 protected:
  SegmentBarView& bar(const std::vector<DayTokens>& days, std::int64_t weekPct) {
    auto v = std::make_shared<SegmentBarView>(ctx, Calendar("UTC0"));
    v->configure(days, weekPct);
    return inWindow(v, {kWidth, 52});
  }
  std::vector<Layer*> shownSegments() {
    std::vector<Layer*> out;
    for (const auto& l : layerNamed(*window->contentView(), "segments")->sublayers())
      if (!l->hidden) out.push_back(l.get());
    return out;
  }
  Rect sweepArea() { return layerNamed(*window->contentView(), "sweepHost")->frame(); }
};

TEST_F(QuotaBar, DaysBecomeSegmentsAsWideAsTheirShareOfTheUsedPercentage) {
  // Three days of 100, 300 and 0 tokens: the empty day is not in the list.
  bar({{kToday - kDay, 100}, {kToday, 300}}, 40);
  const auto segs = shownSegments();
  ASSERT_EQ(segs.size(), 2u);
  EXPECT_TRUE(near(segs[0]->frame().minX(), 0));
  EXPECT_TRUE(near(segs[0]->frame().width(), 40 - 1.5));
  EXPECT_TRUE(near(segs[1]->frame().minX(), 40));
  EXPECT_TRUE(near(segs[1]->frame().width(), 120 - 1.5));
  EXPECT_TRUE(sameColor(segs[0]->backgroundColor, kFirst));
  EXPECT_TRUE(sameColor(segs[1]->backgroundColor, kLast));
  // The sweep runs over the 60 % left.
  EXPECT_TRUE(near(sweepArea().minX(), 160));
  EXPECT_TRUE(near(sweepArea().width(), 240));
  EXPECT_FALSE(layerNamed(*window->contentView(), "sweepHost")->hidden);
  EXPECT_TRUE(layerNamed(*window->contentView(), "sweep")->animation("sweep"));
}

TEST_F(QuotaBar, EdgeCasesOfTheFill) {
  struct Case {
    const char* what;
    std::vector<DayTokens> days;
    std::int64_t pct;
    size_t segments;
    double plainWidth;  // 0: no plain fill
    double sweepX, sweepW;
  };
  const Case cases[] = {
      {"one day takes the first colour", {{kToday, 500}}, 25, 1, 0, 100, 300},
      {"past 100 % the segments run off the bar", {{kToday - kDay, 1}, {kToday, 1}}, 130, 2, 0, 400, 0},
      {"a percentage without tokens fills plainly", {{kToday, 0}}, 15, 0, 60, 60, 340},
      {"nothing used: the track and the sweep over all of it", {}, 0, 0, 0, 0, 400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bar(c.days, c.pct);
    const auto segs = shownSegments();
    EXPECT_EQ(segs.size(), c.segments);
    if (!segs.empty()) {
      EXPECT_TRUE(sameColor(segs[0]->backgroundColor, kFirst));
    }
    auto plain = layerNamed(*window->contentView(), "plainFill");
    EXPECT_EQ(!plain->hidden, c.plainWidth > 0);
    if (c.plainWidth > 0) {
      EXPECT_TRUE(near(plain->frame().width(), c.plainWidth));
    }
    EXPECT_TRUE(near(sweepArea().minX(), c.sweepX));
    EXPECT_TRUE(near(sweepArea().width(), c.sweepW));
    // Whatever runs past the end is cut by the rounded track.
    EXPECT_TRUE(layerNamed(*window->contentView(), "track")->masksToBounds);
  }
  EXPECT_TRUE(sameColor(quotabar::segments({{kToday - kDay, 1}, {kToday, 1}}, 130)[1].color, kLast));
}

TEST_F(QuotaBar, WithoutQuotaDataTheTrackSaysSoAndNothingSweeps) {
  SegmentBarView& b = bar({{kToday, 300}}, 40);
  b.setUnavailable();
  settle();
  EXPECT_TRUE(shownSegments().empty());
  EXPECT_TRUE(layerNamed(b, "sweepHost")->hidden);
  EXPECT_EQ(text("noData", &b), "No quota data");
  b.configure({{kToday, 300}}, 40);
  settle();
  EXPECT_FALSE(layerNamed(b, "sweepHost")->hidden);
  EXPECT_TRUE(layerNamed(b, "noData")->hidden);
}

TEST_F(QuotaBar, OnlyTheDrawnPartOfASegmentShowsItsTip) {
  // Segments at [0, 40) and [40, 160) of a 400-point bar; each one's last
  // 1.5 points are the gap before the next.
  SegmentBarView& b = bar({{kToday - kDay, 100}, {kToday, 300}}, 40);
  const double bandY = 52 - 6 - 12;
  struct Case {
    double x, y;
    const char* tip;  // nullptr: none
  };
  const Case cases[] = {
      {0, bandY, "Tue 3/10 · 10% · 100"},    {38.4, bandY, "Tue 3/10 · 10% · 100"},
      {38.5, bandY, nullptr},                // the gap after the first day
      {39.9, bandY, nullptr},                {40, bandY, "Wed 3/11 · 30% · 300"},
      {158.4, bandY, "Wed 3/11 · 30% · 300"}, {158.6, bandY, nullptr},
      {200, bandY, nullptr},                 // over the quota still left
      {20, 10, nullptr},                     // under the bar
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    pointAway();
    advance(2);
    pointAt(b, {c.x, c.y});
    advance(2);
    auto tip = layerNamed(b, "tip");
    if (c.tip) {
      EXPECT_FALSE(tip->hidden);
      EXPECT_TRUE(near(tip->opacity, 1));
      EXPECT_EQ(text("tipText", &b), c.tip);
      EXPECT_FALSE(layerNamed(b, "lifted")->hidden);
    } else {
      EXPECT_TRUE(tip->hidden);
      EXPECT_TRUE(layerNamed(b, "lifted")->hidden);
    }
  }
}

TEST_F(QuotaBar, TheLiftSpringsUpAndSettlesBackAfterThePointerLeaves) {
  SegmentBarView& b = bar({{kToday - kDay, 100}, {kToday, 300}}, 40);
  pointAt(b, {100, 52 - 6 - 12});
  auto lifted = layerNamed(b, "lifted");
  const double flat = lifted->frame().height();
  advance(0.1);
  EXPECT_GT(lifted->frame().height(), flat);
  EXPECT_GT(layerNamed(b, "tip")->opacity, 0);
  advance(2);
  EXPECT_TRUE(near(lifted->frame().height(), 24 + 4));
  EXPECT_TRUE(layerNamed(b, "segments")->sublayers()[1]->hidden);  // drawn lifted instead

  // Over the rest of the bar: the same day sinks back, then the lift is gone.
  pointAt(b, {300, 52 - 6 - 12});
  EXPECT_FALSE(lifted->hidden);
  advance(2);
  EXPECT_TRUE(lifted->hidden);
  EXPECT_TRUE(layerNamed(b, "tip")->hidden);
  EXPECT_FALSE(layerNamed(b, "segments")->sublayers()[1]->hidden);
}

TEST_F(QuotaBar, TheCaptionShowsTheUsedShareAndAPillWithWhatIsLeft) {
  auto caption = std::make_shared<QuotaCaption>(ctx);
  caption->configure(120);
  show(caption);
  EXPECT_EQ(text("used", caption.get()), "Used 120%");
  EXPECT_EQ(text("left", caption.get()), "0% left");
  EXPECT_GT(caption->intrinsicContentSize().width, 60);
  caption->configure(std::nullopt);
  settle();
  EXPECT_EQ(caption->intrinsicContentSize().width, 0);
  EXPECT_TRUE(texts(*caption->layer()).empty());
  settings.setLanguage(prefs::Language::zh);
  caption->configure(40);
  settle();
  EXPECT_EQ(texts(*caption->layer()), (std::vector<std::string>{"已用 40%", "剩 60%"}));
}

}  // namespace
}  // namespace gp::test
