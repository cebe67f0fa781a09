// The token bar series of each range: bar counts, values, ticks and tips.
#include <gtest/gtest.h>

#include "app/usage/ActivitySeries.h"
#include "app/usage/StatsStore.h"
#include "tests/usage/UsageTestSupport.h"

namespace gp {
namespace {

using nlohmann::json;
using usagetest::eventLine;
using usagetest::StoreRig;

// Checks the token bars end to end, from log lines to the finished bars with their values, ticks
// and tips. The helpers add event lines to a shared rig, and bars() has a store over that rig load
// them and return the bars of one range. Each test sets the rig's clock before asking, because the
// clock decides which day, week or month a range covers. Lines pile up within a test, so a later
// call also sees the earlier events.
class ActivityTest : public ::testing::Test {
 protected:
  // The stamp and the date text both come from t, so the two agree on the day.
  void done(double t, std::int64_t tokens) {
    rig.add(eventLine(static_cast<std::int64_t>(t), rig.day(t), "done", "web", {{"tok_in", tokens}}));
  }
  // The run carries 5 tokens on purpose: a series that counted runs would show them in its sums.
  void runAt(double t) { rig.add(eventLine(static_cast<std::int64_t>(t), rig.day(t), "run", "web", {{"tok_in", 5}})); }
  std::vector<ActivityBar> bars(TimeRange range, TextPicker texts = englishTexts()) {
    // Reloading on every call picks up the lines added since the previous one.
    auto store = rig.store(std::move(texts));
    store->reload();
    return store->activity(range);
  }
  // Indexes of the bars that carry a tick.
  static std::vector<int> ticked(const std::vector<ActivityBar>& bars) {
    std::vector<int> out;
    for (std::size_t i = 0; i < bars.size(); ++i) {
      // This asks whether a tick is present, not what its text is.
      if (bars[i].tick) out.push_back(static_cast<int>(i));
    }
    return out;
  }

  StoreRig rig;
};

TEST_F(ActivityTest, TodayHours) {
  rig.clock.set(rig.at(2026, 3, 4, 18));
  // The clock stands at 18:00, yet hour 20 has its tick: the bars cover the whole day, not just
  // the hours gone by.
  EXPECT_EQ(ticked(bars(TimeRange::today)), (std::vector<int>{0, 4, 8, 12, 16, 20}));
  const auto empty = bars(TimeRange::today, chineseTexts());
  ASSERT_EQ(empty.size(), 24u);
  EXPECT_EQ(empty[0].tip, "0 时 · 无用量");
  EXPECT_EQ(empty[0].tick, "0");
  EXPECT_EQ(bars(TimeRange::today)[0].tip, "0:00 · no usage");

  done(rig.at(2026, 3, 4, 14, 20), 1500);
  runAt(rig.at(2026, 3, 4, 14, 21));
  // Same hour as today's event, so sorting by hour alone would make bar 14 read 1599.
  done(rig.at(2026, 3, 3, 14, 20), 99);  // yesterday
  done(rig.at(2026, 3, 5, 14, 20), 77);  // tomorrow: in no bar of today
  const auto en = bars(TimeRange::today);
  const auto zh = bars(TimeRange::today, chineseTexts());
  EXPECT_EQ(en[14].value, 1500);
  EXPECT_EQ(en[14].tip, "14:00 · 1.5k tokens");
  EXPECT_EQ(zh[14].tip, "14 时 · 1.5k tokens");
  EXPECT_FALSE(en[14].tick.has_value());
  // The sum catches tokens that strayed into a bar not checked by itself.
  std::int64_t sum = 0;
  for (const ActivityBar& b : en) sum += b.value;
  EXPECT_EQ(sum, 1500);
}

TEST_F(ActivityTest, WeekMondayFirst) {
  rig.clock.set(rig.at(2026, 3, 4, 12));  // a Wednesday
  done(rig.at(2026, 3, 2, 0, 0), 1);       // Monday's first second
  done(rig.at(2026, 3, 1, 23, 59), 1000);  // Sunday before: last week
  done(rig.at(2026, 3, 4, 9), 20);
  done(rig.at(2026, 3, 8, 23, 59), 300);  // Sunday, stamped ahead
  done(rig.at(2026, 3, 9, 0, 0), 4000);   // next Monday: left out
  const auto en = bars(TimeRange::week);
  ASSERT_EQ(en.size(), 7u);
  // The amounts differ so that a leak names its source: last Sunday's would turn bar 6 into 1300,
  // next Monday's would turn bar 0 into 4001.
  const std::vector<std::int64_t> values{1, 0, 20, 0, 0, 0, 300};
  const char* names[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(en[static_cast<std::size_t>(i)].value, values[static_cast<std::size_t>(i)]) << i;
    EXPECT_EQ(en[static_cast<std::size_t>(i)].tick, names[i]);
  }
  EXPECT_EQ(en[1].tip, "Tue · no usage");
  const auto zh = bars(TimeRange::week, chineseTexts());
  EXPECT_EQ(zh[0].tick, "周一");
  EXPECT_EQ(zh[6].tip, "周日 · 300 tokens");
}

TEST_F(ActivityTest, WeekAcrossTheSpringClockChange) {
  rig.clock.set(rig.at(2026, 3, 29, 12));  // the Sunday of the change
  done(rig.at(2026, 3, 29, 0, 30), 7);
  // Sunday has only 23 hours here. Stepping 24 hours back from Monday's midnight lands on Saturday
  // 23:00, which would move these 3 tokens into Sunday and make it 10.
  done(rig.at(2026, 3, 28, 23, 30), 3);
  const auto en = bars(TimeRange::week);
  EXPECT_EQ(en[6].value, 7);
  EXPECT_EQ(en[5].value, 3);
}

TEST_F(ActivityTest, MonthDays) {
  struct Case {
    int y, m;
    std::size_t bars;
    std::vector<int> ticks;
  };
  // Ticks fall on day 1 and then every fifth day. Index 29 is day 30, so the two February cases
  // lack it.
  const Case cases[] = {
      {2024, 2, 29, {0, 4, 9, 14, 19, 24}},
      {2026, 2, 28, {0, 4, 9, 14, 19, 24}},
      {2026, 3, 31, {0, 4, 9, 14, 19, 24, 29}},
      {2026, 4, 30, {0, 4, 9, 14, 19, 24, 29}},
  };
  for (const Case& c : cases) {
    rig.clock.set(rig.at(c.y, c.m, 10, 12));
    const auto en = bars(TimeRange::month);
    EXPECT_EQ(en.size(), c.bars) << c.y << "-" << c.m;
    EXPECT_EQ(ticked(en), c.ticks) << c.y << "-" << c.m;
  }
  rig.clock.set(rig.at(2026, 4, 10, 12));
  done(rig.at(2026, 4, 1, 0, 0), 2);
  done(rig.at(2026, 4, 30, 23, 59), 30);
  done(rig.at(2026, 5, 3, 12), 500);  // next month: not day 3 of this one
  const auto en = bars(TimeRange::month);
  EXPECT_EQ(en[0].value, 2);
  EXPECT_EQ(en[29].value, 30);
  EXPECT_EQ(en[2].value, 0);
  EXPECT_EQ(en[0].tip, "day 1 · 2 tokens");
  EXPECT_EQ(bars(TimeRange::month, chineseTexts())[29].tip, "30 日 · 30 tokens");
}

TEST_F(ActivityTest, AllMonthsFewAndMany) {
  rig.clock.set(rig.at(2026, 3, 15, 12));
  // Without events this range has no bars at all, whereas an empty day still has 24.
  EXPECT_TRUE(bars(TimeRange::all).empty());

  done(rig.at(2026, 1, 20), 1200);
  runAt(rig.at(2026, 2, 2));
  const auto en = bars(TimeRange::all);
  const auto zh = bars(TimeRange::all, chineseTexts());
  // The bars run from the first event's month to the clock's month, so March counts without an
  // event of its own.
  ASSERT_EQ(en.size(), 3u);
  EXPECT_EQ(ticked(en), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(en[0].tick, "1/26");
  EXPECT_EQ(en[2].tick, "3/26");
  EXPECT_EQ(zh[1].tick, "2月");
  EXPECT_EQ(en[0].value, 1200);
  EXPECT_EQ(en[0].tip, "2026-01 · 1.2k tokens");
  EXPECT_EQ(zh[0].tip, "2026年1月 · 1.2k tokens");
  EXPECT_EQ(en[1].tip, "2026-02 · no usage");

  // Added last but stamped earliest: the oldest stamp sets the start, not the order of lines. At
  // 14 bars only every second one has a tick.
  done(rig.at(2025, 2, 3), 1);  // 14 months of history
  const auto fourteen = bars(TimeRange::all);
  ASSERT_EQ(fourteen.size(), 14u);
  EXPECT_EQ(ticked(fourteen), (std::vector<int>{0, 2, 4, 6, 8, 10, 12}));
  EXPECT_EQ(fourteen[0].tick, "2/25");
}

TEST_F(ActivityTest, AllKeepsTheNewestMonthsWhenHistoryIsLong) {
  rig.clock.set(rig.at(2026, 3, 15, 12));
  done(rig.at(2001, 5, 1), 8);  // a stray old stamp, more than 240 months back
  done(rig.at(2006, 4, 2), 40);  // the oldest month still shown
  done(rig.at(2026, 3, 2), 9);
  const auto en = bars(TimeRange::all);
  ASSERT_EQ(en.size(), 240u);
  // April 2006 to March 2026 is exactly 240 months. The 8 tokens from 2001 are dropped, not folded
  // into the first bar, which would then read 48.
  EXPECT_EQ(en.front().tip, "2006-04 · 40 tokens");
  EXPECT_EQ(en.back().tip, "2026-03 · 9 tokens");
  EXPECT_EQ(en.front().tick, "4/6");  // the year modulo 100, bare
  EXPECT_EQ(ticked(en).size(), 6u);

  // Only events in the future: no month to show.
  StoreRig future;
  future.clock.set(future.at(2026, 3, 15, 12));
  future.add(eventLine(static_cast<std::int64_t>(future.at(2027, 1, 1)), "2027-01-01", "done", "web"));
  auto store = future.store();
  store->reload();
  EXPECT_TRUE(store->activity(TimeRange::all).empty());
}

TEST_F(ActivityTest, DoneWithoutTokensShowsNoUsage) {
  rig.clock.set(rig.at(2026, 3, 4, 18));
  // No token field is given, so the event counts as 0 and its tip matches that of an hour without
  // events.
  rig.add(eventLine(static_cast<std::int64_t>(rig.at(2026, 3, 4, 9)), "2026-03-04", "done", "web"));
  const auto en = bars(TimeRange::today);
  EXPECT_EQ(en[9].value, 0);
  EXPECT_EQ(en[9].tip, "9:00 · no usage");
}

}  // namespace
}  // namespace gp
