// The figures of a range made in one pass (totals, chart, and each kind of
// list) against the store's separate queries: every number, label and task
// must be the same, down to the last bit of each cost.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/usage/StatsStore.h"
#include "tests/usage/UsageTestSupport.h"

namespace gp {
namespace {

using usagetest::FixedClock;
using usagetest::kBerlinRule;

std::vector<TaskRun> runsOf(const TaskRuns& tasks) {
  std::vector<TaskRun> out;
  for (const TaskRun& t : tasks) out.push_back(t);
  return out;
}

void expectSameAsQueries(const StatsStore& store, TimeRange range) {
  const struct {
    RangeList list;
    const char* name;
  } lists[] = {{RangeList::none, "none"},
               {RangeList::day, "day"},
               {RangeList::project, "project"},
               {RangeList::model, "model"},
               {RangeList::task, "task"}};
  const StatBucket totals = store.totals(range);
  const std::vector<ActivityBar> activity = store.activity(range);
  for (const auto& [list, name] : lists) {
    SCOPED_TRACE(std::string("list ") + name);
    const RangeFigures f = store.rangeFigures(range, list);
    EXPECT_EQ(f.totals, totals);
    EXPECT_EQ(f.activity, activity);
    std::vector<StatBucket> buckets;
    if (list == RangeList::day) buckets = store.byDay(range);
    if (list == RangeList::project) buckets = store.byProject(range);
    if (list == RangeList::model) buckets = store.byModel(range);
    EXPECT_EQ(f.buckets, buckets);
    EXPECT_EQ(runsOf(f.tasks), list == RangeList::task ? runsOf(store.sessions(range)) : std::vector<TaskRun>{});
  }
}

TEST(RangeFigures, OnePassGivesEveryFigureOfTheSeparateQueries) {
  usagetest::TempDir dir;
  const std::string path = usagetest::copyMixedLog(dir);
  ASSERT_FALSE(path.empty());
  EventsLog log;
  const Calendar calendar(kBerlinRule);
  FixedClock clock;
  StatsStore store(log, path, clock, calendar, englishTexts());
  store.reload();

  for (const double now : usagetest::mixedLogMoments(calendar)) {
    SCOPED_TRACE("now " + datefmt::format(now, "yyyy-MM-dd HH:mm", calendar));
    clock.set(now);
    for (const TimeRange range : TimeRange::allCases()) {
      SCOPED_TRACE("range " + std::to_string(range.rawValue()));
      expectSameAsQueries(store, range);
    }
  }

  // The comparison means something only if the log exercises every part:
  // several models, projects and days, paired tasks, and several months.
  const RangeFigures all = store.rangeFigures(TimeRange::all, RangeList::model);
  EXPECT_GT(all.buckets.size(), 3u);
  EXPECT_GT(store.rangeFigures(TimeRange::all, RangeList::project).buckets.size(), 3u);
  EXPECT_GT(store.rangeFigures(TimeRange::all, RangeList::day).buckets.size(), 7u);
  EXPECT_GT(all.totals.pairedTasks, 10);
  EXPECT_GT(all.totals.costUSD, 0);
  EXPECT_GT(all.activity.size(), 1u);
}

TEST(RangeFigures, EmptyLogGivesZeroTotalsAndNoMonths) {
  usagetest::StoreRig rig(kBerlinRule, 1.78e9);
  usagetest::writeText(rig.path, "");
  const auto store = rig.store();
  store->reload();
  for (const TimeRange range : TimeRange::allCases()) {
    SCOPED_TRACE("range " + std::to_string(range.rawValue()));
    expectSameAsQueries(*store, range);
  }
  const RangeFigures f = store->rangeFigures(TimeRange::all, RangeList::day);
  EXPECT_EQ(f.totals.key, "*");
  EXPECT_TRUE(f.activity.empty());
}

// A background agent's "agent" line (written when it stops) counts its tokens
// and cost wherever a turn's do, under its own model, but it is no task: it
// adds to no task count and closes no run, in the one pass and in the
// separate queries alike. A reader that does not know the event passes over
// it, as every reader does with events it does not know.
TEST(RangeFigures, AnAgentsUsageCountsButIsNoTask) {
  usagetest::StoreRig rig(kBerlinRule, 1.78e9);
  const double t = 1.78e9 - 3600;
  const std::string day = rig.day(t);
  auto line = [&](double at, const std::string& rest) {
    return "{\"ts\":" + std::to_string(static_cast<std::int64_t>(at)) + ",\"date\":\"" + day +
           "\",\"project\":\"p\",\"tty\":\"pts1\"," + rest + "}\n";
  };
  rig.add(line(t, R"("event":"run","title":"count")"));
  rig.add(line(t + 10, R"("event":"done","title":"count","tok_in":100,"tok_out":10,"tok_cache_w":0,"tok_cache_r":0,"api_calls":1,"model":"claude-opus-4-1")"));
  rig.add(line(t + 20, R"("event":"run","title":"count","follow_up":"agent")"));
  rig.add(line(t + 21, R"("event":"agent","title":"count","tok_in":700,"tok_out":40,"tok_cache_w":50,"tok_cache_r":3000,"api_calls":1,"model":"claude-haiku-4-5","agent":"a7a1c23a42c222ff6")"));
  rig.add(line(t + 30, R"("event":"done","title":"count","tok_in":200,"tok_out":20,"tok_cache_w":0,"tok_cache_r":0,"api_calls":1,"model":"claude-opus-4-1")"));
  const auto store = rig.store();
  store->reload();
  for (const TimeRange range : TimeRange::allCases()) {
    SCOPED_TRACE("range " + std::to_string(range.rawValue()));
    expectSameAsQueries(*store, range);
  }
  const RangeFigures f = store->rangeFigures(TimeRange::today, RangeList::model);
  EXPECT_EQ(f.totals.tokIn, 1000);
  EXPECT_EQ(f.totals.tokOut, 70);
  EXPECT_EQ(f.totals.tokCacheR, 3000);
  // The follow-up turn continues the first task: one task from t to t + 30.
  EXPECT_EQ(f.totals.done, 1);
  EXPECT_EQ(f.totals.runs, 1);
  EXPECT_EQ(f.totals.pairedTasks, 1);
  EXPECT_EQ(f.totals.durSec, 30);  // the agent's line closed neither turn
  ASSERT_EQ(f.buckets.size(), 2u);
  const StatBucket& agentModel = f.buckets[0].tokIn == 700 ? f.buckets[0] : f.buckets[1];
  EXPECT_EQ(agentModel.tokIn, 700);
  EXPECT_EQ(agentModel.done, 0);
  EXPECT_GT(agentModel.costUSD, 0);
  EXPECT_NEAR(f.totals.costUSD, f.buckets[0].costUSD + f.buckets[1].costUSD, 1e-12);
  std::int64_t charted = 0;
  for (const ActivityBar& bar : f.activity) charted += bar.value;
  EXPECT_EQ(charted, 1000 + 70 + 50 + 3000);
  EXPECT_EQ(store->sessions(TimeRange::today).size(), 1u);
  EXPECT_EQ(store->heatmap(1).back().tok, charted);
}

}  // namespace
}  // namespace gp
