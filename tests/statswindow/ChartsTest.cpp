// The token bars and the heatmap: what they draw for their data, where the
// weeks fall, and the tips of the bar or day under the pointer.
#include "tests/statswindow/StatsFixture.h"

#include "app/settings/Theme.h"
#include "app/statswindow/BarsView.h"
#include "app/statswindow/HeatmapGrid.h"
#include "app/statswindow/HeatmapView.h"
#include "app/statswindow/StatsColors.h"

namespace gp::test {
namespace {

// Checks the geometry, shading and hover tips of the two token charts by reading back the layers
// they draw. Two helpers configure a chart and put it alone in a window through inWindow, which
// also settles it, so its layers can be read as soon as the helper returns. Hover tests then move
// the pointer in the view's own coordinates. A helper call replaces the fixture's window, so a
// view from an earlier call must not be used after it. Dates derive from kToday, a Wednesday, with
// a UTC calendar.
class Charts : public StatsFixture {
 protected:
  BarsView& bars(std::vector<ActivityBar> data, Size size = {300, 68}) {
    auto v = std::make_shared<BarsView>(ctx);
    v->configure(std::move(data), DynamicColor::fixed(Color::rgb(0, 0, 1)));
    return inWindow(v, size);
  }
  HeatmapView& heatmap(std::vector<DayTokens> days, Size size = {420, 130}) {
    auto v = std::make_shared<HeatmapView>(ctx, Calendar("UTC0"));
    v->configure(std::move(days), DynamicColor::fixed(Color::rgb(0, 1, 0)));
    return inWindow(v, size);
  }
  // Keeps the sublayers' order but drops hidden ones, so an index counts visible layers, not data
  // entries. The pointers are borrowed and last no longer than the view's layers.
  std::vector<const Layer*> shown(const View& v, std::string_view container) {
    std::vector<const Layer*> out;
    for (const auto& l : layerNamed(v, container)->sublayers())
      if (!l->hidden) out.push_back(l.get());
    return out;
  }
};

// Steps by fixed 86,400-second days, which is exact in UTC, where no clock change makes a day
// longer or shorter.
std::vector<DayTokens> daysFrom(double first, int n, std::int64_t tok = 0) {
  std::vector<DayTokens> out;
  for (int i = 0; i < n; ++i) out.push_back({first + i * kDay, tok});
  return out;
}

TEST_F(Charts, BarsRiseToThePeakWithTheTallestAtFullStrength) {
  BarsView& v = bars({{400, "0", "a"}, {0, std::nullopt, "b"}, {100, std::nullopt, "c"}, {1, "3", "d"}});
  const auto drawn = shown(v, "bars");
  ASSERT_EQ(drawn.size(), 3u);  // the empty bar is not drawn
  // Three gaps of 3 points leave 291 for four bars, so each is 72.75 wide. The second drawn bar is
  // the third entry, hence its left edge two steps in, at 151.5.
  const double bw = (300 - 3 * 3) / 4.0;
  EXPECT_TRUE(near(drawn[0]->frame().height(), 68 - 14));
  EXPECT_TRUE(near(drawn[1]->frame().minX(), 2 * (bw + 3)));
  // The peak of 400 gets all 54 points, so 100 gets a quarter, 13.5. The entry of 1 would come to
  // 0.135 points and is raised to 2.
  EXPECT_TRUE(near(drawn[1]->frame().height(), 54 / 4.0));
  EXPECT_TRUE(near(drawn[2]->frame().height(), 2));  // a tiny value stays visible
  EXPECT_TRUE(near(drawn[0]->backgroundColor.a, 1));
  EXPECT_TRUE(near(drawn[1]->backgroundColor.a, 0.38));
  EXPECT_EQ(texts(*layerNamed(v, "ticks")), (std::vector<std::string>{"0", "3"}));
}

TEST_F(Charts, AllZeroBarsDrawNothingButTheirTicksAndOneBarFillsTheWidth) {
  BarsView& v = bars({{0, "0", "t"}, {0, "4", "t"}});
  EXPECT_TRUE(shown(v, "bars").empty());
  EXPECT_EQ(texts(*layerNamed(v, "ticks")).size(), 2u);
  BarsView& one = bars({{7, std::nullopt, "t"}});
  ASSERT_EQ(shown(one, "bars").size(), 1u);
  EXPECT_TRUE(near(shown(one, "bars")[0]->frame().width(), 300));
  EXPECT_TRUE(near(shown(one, "bars")[0]->backgroundColor.a, 1));
  BarsView& narrow = bars(std::vector<ActivityBar>(60, {5, std::nullopt, "t"}), {200, 68});
  EXPECT_TRUE(near(shown(narrow, "bars")[0]->cornerRadius, shown(narrow, "bars")[0]->frame().width() / 2));
}

TEST_F(Charts, TheTipShowsOverTheBarUnderThePointerGapIncluded) {
  BarsView& v = bars({{10, std::nullopt, "first"}, {20, std::nullopt, "second"}, {30, std::nullopt, "third"}});
  // Two gaps leave 98 points a bar and a step of 101: x = 100 falls in the gap from 98 to 101, and
  // x = 207 in the third bar.
  const double step = (300 - 6) / 3.0 + 3;
  pointAt(v, {step - 1, 30});  // the gap right of the first bar counts as it
  EXPECT_EQ(text("tipText", &v), "first");
  pointAt(v, {2 * step + 5, 30});
  EXPECT_EQ(text("tipText", &v), "third");
  auto tip = layerNamed(v, "tip");
  // In this chart y grows upwards, so the largest y is the top edge.
  EXPECT_TRUE(near(tip->frame().maxY(), 68));  // touching the top
  EXPECT_LE(tip->frame().maxX(), 300);         // kept inside
  EXPECT_TRUE(near(shown(v, "bars")[2]->backgroundColor.a, 1));
  pointAway();
  EXPECT_TRUE(layerNamed(v, "tip")->hidden);
}

TEST_F(Charts, WeeksStartOnMondayWithTheFirstDaysColumnPaddedAbove) {
  struct Case {
    double first;
    int blanks, weeks;
  };
  // 182 days starting on a Wednesday, a Monday and a Sunday.
  const Case cases[] = {{kToday - 182 * kDay, 2, 27}, {kToday - 2 * kDay, 0, 26}, {kToday - 3 * kDay, 6, 27}};
  // 182 days are 26 whole weeks, so the blanks decide whether a column is added: 2 + 182 = 184
  // needs 27 columns, 0 + 182 exactly 26, and 6 + 182 = 188 again 27.
  for (const Case& c : cases) {
    const HeatmapGrid g = HeatmapGrid::make(daysFrom(c.first, 182), {420, 130}, Calendar("UTC0"));
    EXPECT_EQ(g.leadingBlanks, c.blanks);
    EXPECT_EQ(g.weeks, c.weeks);
  }
  // With days to show, the cell size does not fall below 1; without any it is 0.
  EXPECT_EQ(HeatmapGrid::make(daysFrom(kToday, 182), {30, 130}, Calendar("UTC0")).cell, 1);  // very narrow
  EXPECT_EQ(HeatmapGrid::make({}, {420, 130}, Calendar("UTC0")).cell, 0);
}

TEST_F(Charts, TheHeatmapShadesDaysByTokensAndLabelsEveryFourthWeek) {
  auto days = daysFrom(kToday - 182 * kDay, 182);  // from a Wednesday
  days[0].tok = 10;
  days[1].tok = 40;
  HeatmapView& v = heatmap(days);
  const auto cells = layerNamed(v, "cells")->sublayers();
  // Leading blanks get no layer, so a cell's index is its day's index.
  ASSERT_EQ(cells.size(), 182u);
  EXPECT_TRUE(near(cells[1]->backgroundColor.a, 1));
  // A used day's opacity starts from 0.28 and reaches 1 at the peak: 10 of 40 is 0.25, which gives
  // 0.46.
  EXPECT_TRUE(near(cells[0]->backgroundColor.a, 0.25 * 0.72 + 0.28));
  EXPECT_EQ(cells[2]->backgroundColor, Theme::cardFill(settings).light);  // no usage
  const HeatmapGrid g = HeatmapGrid::make(days, {420, 130}, Calendar("UTC0"));
  EXPECT_TRUE(near(cells[0]->frame().minY(), 2 * g.step()));  // Wednesday's row
  EXPECT_EQ(texts(*layerNamed(v, "weekdays")), (std::vector<std::string>{"M", "W", "F", "S"}));
  const auto dates = texts(*layerNamed(v, "dates"));
  // The 27 columns carry labels at 0, 4, 8 and so on to 24, which makes seven. Column 4 starts
  // with day 4 * 7 - 2 = 26, and 26 days after 9/10 is 10/6.
  ASSERT_EQ(dates.size(), 7u);
  EXPECT_EQ(dates[0], "9/10");  // the first day itself, though not a Monday
  EXPECT_EQ(dates[1], "10/6");  // then the Mondays of every fourth week

  HeatmapView& empty = heatmap({});
  EXPECT_TRUE(texts(*empty.layer()).empty());
  EXPECT_TRUE(layerNamed(empty, "cells")->sublayers().empty());
}

TEST_F(Charts, HoveringADayOutlinesItAndTipsItsTokens) {
  auto days = daysFrom(kToday - 182 * kDay, 182);
  days[178].tok = 1'234'567;  // a Saturday
  HeatmapView& v = heatmap(days);
  const HeatmapGrid g = HeatmapGrid::make(days, v.bounds().size, Calendar("UTC0"));
  // With two leading blanks day 178 takes slot 180, which is column 25, row 5.
  const Rect saturday = g.cellRect(178);
  pointAt(v, saturday.center());
  EXPECT_FALSE(layerNamed(v, "outline")->hidden);
  EXPECT_EQ(text("tipText", &v), "3/7 · 1.2M tokens");
  // Here y grows downwards, so a tip above the cell ends at a smaller y.
  EXPECT_LT(layerNamed(v, "tip")->frame().maxY(), saturday.minY());  // above the cell

  // Day 5 takes slot 7, the top row of the second column, so the tip has to go below the cell.
  const Rect top = g.cellRect(5);  // a Monday: no room above
  pointAt(v, top.center());
  EXPECT_EQ(text("tipText", &v), "9/15 · No usage");
  EXPECT_GT(layerNamed(v, "tip")->frame().minY(), top.maxY());

  pointAt(v, {top.maxX() + 1.4, top.midY()});  // in the enlarged square
  EXPECT_FALSE(layerNamed(v, "tip")->hidden);
  pointAt(v, {10, top.midY()});  // the weekday gutter
  EXPECT_TRUE(layerNamed(v, "tip")->hidden);
  EXPECT_TRUE(layerNamed(v, "outline")->hidden);
  // The pointer comes back from the gutter, where the tip was hidden, so this move shows it afresh
  // in the new language.
  settings.setLanguage(prefs::Language::zh);
  pointAt(v, top.center());
  EXPECT_EQ(text("tipText", &v), "9/15 · 无用量");
}

}  // namespace
}  // namespace gp::test
