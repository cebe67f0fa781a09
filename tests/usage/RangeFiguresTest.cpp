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

}  // namespace
}  // namespace gp
