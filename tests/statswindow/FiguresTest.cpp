// The Stats tab's texts: durations, dollars, reset countdowns, the overview
// cards' lines and the quota period, in both languages.
#include "tests/statswindow/StatsFixture.h"

#include "app/statswindow/OverviewFigures.h"
#include "app/statswindow/QuotaFigures.h"
#include "app/statswindow/StatsFormat.h"

namespace gp::test {
namespace {

// Compares the tab's texts with expected strings, without opening a window: seconds, dollars,
// buckets and usage snapshots go into plain functions that return the finished lines. Functions
// given the settings use the language set at the time of the call, so a test that switches
// language calls them again. Countdowns and quota figures take the time as an argument, kNow, so
// results do not depend on the machine's clock.
class Figures : public WidgetFixture {};

TEST_F(Figures, DurationsAndDollars) {
  const std::pair<std::int64_t, const char*> durations[] = {
      {0, "0s"}, {45, "45s"}, {59, "59s"}, {60, "1m"}, {125, "2m"}, {3599, "59m"}, {3600, "1.0h"}, {5400, "1.5h"}};
  // Below an hour the minutes are cut, not rounded, so 3599 seconds is 59m. From 3600 on the text
  // has hours with one decimal.
  for (const auto& [s, text] : durations) EXPECT_EQ(statsfmt::duration(s), text) << s;
  const std::pair<double, const char*> dollars[] = {
      {0, "$0"}, {-1, "$0"}, {0.004, "~<$0.01"}, {0.01, "~$0.01"}, {1.234, "~$1.23"}, {1234.5, "~$1234.50"}};
  // Zero and negative amounts read $0 without the estimate sign. Anything above zero but under a
  // cent has its own text, so it does not read as free.
  for (const auto& [x, text] : dollars) EXPECT_EQ(statsfmt::usd(x), text) << x;
}

TEST_F(Figures, ResetCountdownsInBothLanguages) {
  struct Case {
    double left;
    const char* en;
    const char* zh;
  };
  const Case cases[] = {{2.5 * kDay, "resets in 2d", "2 天后重置"},  {kDay, "resets in 1d", "1 天后重置"},
                        {5 * 3600 + 10, "resets in 5h", "5 小时后重置"}, {30, "resets in 1m", "1 分钟后重置"},
                        {125, "resets in 2m", "2 分钟后重置"},          {0, "resetting soon", "即将重置"},
                        {-600, "resetting soon", "即将重置"}};
  // Parts of a unit are dropped, so 2.5 days reads 2d, but the last 30 seconds are raised to 1m.
  for (const Case& c : cases) {
    settings.setLanguage(prefs::Language::en);
    EXPECT_EQ(statsfmt::resetCountdown(kNow + c.left, kNow, settings), c.en);
    settings.setLanguage(prefs::Language::zh);
    EXPECT_EQ(statsfmt::resetCountdown(kNow + c.left, kNow, settings), c.zh);
  }
}

TEST_F(Figures, OverviewLinesForTimingCostAndTokens) {
  StatBucket t;
  t.runs = 4;
  t.done = 3;
  t.durSec = 7200;
  t.pairedTasks = 3;
  t.costUSD = 0.004;
  // 7200 seconds over 3 paired tasks is 2400, or 40m; over the 4 runs it would be 30m. Without an
  // earlier bucket there is no change to show.
  OverviewFigures f = overviewFigures(t, std::nullopt, TimeRange::all, settings);
  EXPECT_EQ(f.time, "2.0h");
  EXPECT_EQ(f.timeSub, "40m avg/session");
  EXPECT_EQ(f.cost, "~<$0.01");
  EXPECT_EQ(f.costSub, "Estimate, not billed");  // runs and tasks, but no tokens
  EXPECT_FALSE(f.runsDelta.change);

  t.pairedTasks = 0;
  t.costUSD = 0;
  t.tokIn = 1500;
  t.tokCacheW = 500;
  t.tokOut = 12;
  t.tokCacheR = 3'400'000;
  // durSec is still 7200, but without paired tasks no time is shown. Input and cache writes add up
  // to 2.0k. Runs change by 4 - 6 = -2, and equal counts give a change of 0, not a missing one.
  f = overviewFigures(t, StatBucket{.runs = 6, .done = 3}, TimeRange::today, settings);
  EXPECT_EQ(f.time, "—");
  EXPECT_EQ(f.timeSub, "No timing");
  EXPECT_EQ(f.cost, "—");  // never "$0"
  EXPECT_EQ(f.costSub, "↓12 ↑2.0k ⟳3.4M");
  EXPECT_EQ(f.runsDelta, (DeltaLine{-2, "vs yesterday"}));
  EXPECT_EQ(f.doneDelta, (DeltaLine{0, "vs yesterday"}));

  settings.setLanguage(prefs::Language::zh);
  t.pairedTasks = 3;
  f = overviewFigures(t, std::nullopt, TimeRange::all, settings);
  EXPECT_EQ(f.timeSub, "平均 40m/会话");
  EXPECT_EQ(tokenBarsTitle(TimeRange::today, settings), "按小时 Token（今日）");
  settings.setLanguage(prefs::Language::en);
  EXPECT_EQ(tokenBarsTitle(TimeRange::today, settings), "Tokens by hour (Today)");
  EXPECT_EQ(tokenBarsTitle(TimeRange::week, settings), "Tokens by day (This Week)");
}

TEST_F(Figures, TheQuotaPeriodNeedsAPercentageAndAResetTime) {
  const Calendar utc("UTC0");
  UsageSnapshot s;
  s.weekPct = 40;
  s.weekResetsAt = kNow + 2.5 * kDay;  // 14 March, 03:30
  QuotaFigures q = quotaFigures(s, kNow, utc, settings);
  EXPECT_TRUE(q.available());
  // The period starts seven days before the reset, so 14 March gives 7 March.
  EXPECT_EQ(q.period, "3/7 – 3/14 · resets in 2d");

  s.weekResetsAt = kNow - 60;  // a reset in the past still shows its period
  EXPECT_EQ(quotaFigures(s, kNow, utc, settings).period, "3/4 – 3/11 · resetting soon");

  UsageSnapshot noPct = s, noReset = s, zeroReset = s;
  noPct.weekPct.reset();
  noReset.weekResetsAt.reset();
  zeroReset.weekResetsAt = 0;
  // The copies differ from the snapshot just accepted by one field each, so that field alone makes
  // the quota unavailable. A reset time of 0 counts as none, and the first entry is no snapshot at
  // all.
  for (const auto& u : {std::optional<UsageSnapshot>(), std::optional(noPct), std::optional(noReset),
                        std::optional(zeroReset)}) {
    q = quotaFigures(u, kNow, utc, settings);
    EXPECT_FALSE(q.available());
    EXPECT_EQ(q.period, "No subscription quota data");
  }
}

}  // namespace
}  // namespace gp::test
