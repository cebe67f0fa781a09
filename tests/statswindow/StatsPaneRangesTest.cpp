// The overview of each range over the fixture log: counts with their change
// against the previous period, active time, cost, the token bars and the
// list of days, read from the pane's layers after the display cycle ran.
#include "tests/statswindow/StatsFixture.h"

#include "app/settings/Status.h"
#include "app/statswindow/StatsFormat.h"
#include "app/usage/Pricing.h"

namespace gp::test {
namespace {

class StatsPaneRanges : public StatsFixture {};

struct RangeCase {
  TimeRange range;
  const char* runs;
  const char* runsSub;
  const char* done;
  const char* doneSub;
  const char* time;
  const char* timeSub;
  const char* costSub;
  const char* barsTitle;
  size_t bars;
  size_t days;
};

// The fixture log: today 3 runs and 2 tasks done (yesterday 1 and 2); this
// week 5 and 5 (last week 2 and 1); this month 8 and 7 (February 10 and 2);
// 19 and 10 in all. Timed tasks: 1200 + 3600 s today, + 960 + 600 this week,
// + 600 + 2700 this month, + 1800 + 300 + 60 before.
const RangeCase kRanges[] = {
    {TimeRange::today, "3", "+2 vs yesterday", "2", "±0 vs yesterday", "1.3h", "40m avg/session",
     "↓700 ↑1.3k ⟳2.0k", "Tokens by hour (Today)", 24, 1},
    {TimeRange::week, "5", "+3 vs last week", "5", "+4 vs last week", "1.8h", "26m avg/session",
     "↓1.2k ↑2.3k ⟳2.0k", "Tokens by day (This Week)", 7, 3},
    {TimeRange::month, "8", "-2 vs last month", "7", "+5 vs last month", "2.7h", "26m avg/session",
     "↓2.7k ↑9.3k ⟳2.0k", "Tokens by day (This Month)", 31, 5},
    {TimeRange::all, "19", "Total", "10", "Total", "3.3h", "21m avg/session", "↓3.7k ↑109.3k ⟳7.0k",
     "Tokens by month (All)", 3, 9},
};

TEST_F(StatsPaneRanges, EachRangeShowsItsTotalsAgainstThePreviousPeriod) {
  StatsPane& p = open(std::nullopt, {460, 1400});
  p.refresh(std::nullopt);
  p.paneDidAppear();
  settle();
  for (const RangeCase& c : kRanges) {
    SCOPED_TRACE(c.barsTitle);
    p.selectRange(c.range);
    settle();
    EXPECT_EQ(text("value", &view("runsCard")), c.runs);
    EXPECT_EQ(text("sub", &view("runsCard")), c.runsSub);
    EXPECT_EQ(text("value", &view("doneCard")), c.done);
    EXPECT_EQ(text("sub", &view("doneCard")), c.doneSub);
    EXPECT_EQ(text("value", &view("timeCard")), c.time);
    EXPECT_EQ(text("sub", &view("timeCard")), c.timeSub);
    EXPECT_EQ(text("sub", &view("costCard")), c.costSub);
    EXPECT_EQ(text("barsTitle"), c.barsTitle);
    EXPECT_EQ(layerNamed(*pane, "bars")->sublayers().size(), c.bars);
    EXPECT_EQ(layerNamed(*pane, "distribution")->sublayers().size() - 2, c.days);  // less the note and the pager
  }
}

TEST_F(StatsPaneRanges, TheCostCardEstimatesTheRangesTasksAtTheirModelsRates) {
  StatsPane& p = open();
  p.paneDidAppear();
  settle();
  const double today = Pricing::cost(1000, 500, 0, 2000, "claude-opus-4-6") +
                       Pricing::cost(300, 200, 0, 0, "claude-sonnet-4-5");
  EXPECT_EQ(text("value", &view("costCard")), statsfmt::usd(today));
  EXPECT_NE(text("value", &view("costCard")), "—");
}

TEST_F(StatsPaneRanges, ChangesReadInChineseWithTheNumberColouredByDirection) {
  settings.setLanguage(prefs::Language::zh);
  StatsPane& p = open();
  p.paneDidAppear();
  p.selectRange(TimeRange::month);
  settle();
  EXPECT_EQ(text("sub", &view("runsCard")), "-2 vs 上月");
  EXPECT_EQ(text("barsTitle"), "按天 Token（本月）");
  auto* sub = dynamic_cast<Label*>(viewNamed(view("runsCard"), "sub"));
  ASSERT_TRUE(sub && sub->attributedText());
  const auto& runs = sub->attributedText()->runs();
  ASSERT_GE(runs.size(), 2u);
  EXPECT_EQ(runs[0].style.color, Status::accent(SessionStatus::needs, settings).light);
  p.selectRange(TimeRange::all);
  settle();
  EXPECT_EQ(text("sub", &view("runsCard")), "累计");
}

TEST_F(StatsPaneRanges, AnEmptyLogShowsZerosDashesAndTheNote) {
  StatsPane& p = open("");
  p.paneDidAppear();
  settle();
  EXPECT_EQ(text("value", &view("runsCard")), "0");
  EXPECT_EQ(text("sub", &view("runsCard")), "±0 vs yesterday");
  EXPECT_EQ(text("value", &view("timeCard")), "—");
  EXPECT_EQ(text("sub", &view("timeCard")), "No timing");
  EXPECT_EQ(text("value", &view("costCard")), "—");
  EXPECT_EQ(text("sub", &view("costCard")), "Estimate, not billed");
  EXPECT_EQ(text("empty"), "No data yet. Run a few Claude sessions and check back.");
  EXPECT_FALSE(view("empty").isHidden());
}

}  // namespace
}  // namespace gp::test
