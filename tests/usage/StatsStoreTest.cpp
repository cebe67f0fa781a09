// The statistics queries over a store's events.
#include <gtest/gtest.h>

#include <cstdio>

#include "app/usage/Pricing.h"
#include "app/usage/StatsStore.h"
#include "tests/usage/UsageTestSupport.h"

namespace gp {
namespace {

using nlohmann::json;
using usagetest::eventLine;
using usagetest::StoreRig;

// Wednesday 4 March 2026, noon, Berlin.
class StatsStoreTest : public ::testing::Test {
 protected:
  // Every range in these tests is worked out from this moment: today starts on 4 March, the week
  // on Monday 2 March, the month on 1 March.
  StatsStoreTest() { rig.clock.set(rig.at(2026, 3, 4, 12)); }

  // Unless a test names a terminal, runs and dones share "ttys001" and so pair with each other.
  // Tests that want separate tasks must pass their own "tty". The date text is derived from t, so
  // it agrees with the timestamp.
  void run(double t, const std::string& project = "web", json extra = json::object()) {
    if (!extra.contains("tty")) extra["tty"] = "ttys001";
    rig.add(eventLine(static_cast<std::int64_t>(t), rig.day(t), "run", project, extra));
  }
  // Uses the same default terminal as run(), which is what makes a plain run followed by a plain
  // done a pair.
  void done(double t, const std::string& project = "web", json extra = json::object()) {
    if (!extra.contains("tty")) extra["tty"] = "ttys001";
    rig.add(eventLine(static_cast<std::int64_t>(t), rig.day(t), "done", project, extra));
  }
  // Call it after the log lines have been added: the store sees what the file held at this reload,
  // and later lines need another one.
  std::unique_ptr<StatsStore> loaded(TextPicker texts = englishTexts()) {
    auto s = rig.store(std::move(texts));
    s->reload();
    return s;
  }

  StoreRig rig;
};

// The arguments follow the field order of StatBucket, which is filled by position. Most are plain
// integers, so two swapped values would still compile.
StatBucket bucket(std::string key, std::int64_t runs, std::int64_t done, std::int64_t in,
                  std::int64_t out, std::int64_t w, std::int64_t r, double cost, std::int64_t dur,
                  std::int64_t paired) {
  return {std::move(key), runs, done, in, out, w, r, cost, dur, paired};
}

// Without events the totals are still a bucket with key "*", while the lists are empty. The range
// of all time is the one that has no previous period, which differs from a previous period of
// zeros.
TEST_F(StatsStoreTest, EmptyStore) {
  auto store = loaded();
  for (TimeRange range : TimeRange::allCases()) {
    EXPECT_EQ(store->totals(range), bucket("*", 0, 0, 0, 0, 0, 0, 0, 0, 0));
    EXPECT_TRUE(store->byDay(range).empty());
    EXPECT_TRUE(store->byProject(range).empty());
    EXPECT_TRUE(store->byModel(range).empty());
    EXPECT_TRUE(store->sessions(range).empty());
    if (range == TimeRange::all) {
      EXPECT_FALSE(store->previousTotals(range));
    } else {
      EXPECT_EQ(store->previousTotals(range), bucket("*", 0, 0, 0, 0, 0, 0, 0, 0, 0));
    }
  }
  const auto heat = store->heatmap(182);
  ASSERT_EQ(heat.size(), 182u);
  EXPECT_EQ(heat.back().date, rig.at(2026, 3, 4));
  // Today is one of the 182 days, so the first lies 181 days back: from 4 September 2025 to 4
  // March 2026.
  EXPECT_EQ(heat.front().date, rig.at(2025, 9, 4));
  for (const DayTokens& d : heat) EXPECT_EQ(d.tok, 0);
  EXPECT_TRUE(store->weekQuotaDays(rig.at(2026, 3, 8)).empty());
}

// The run starts at 23:50 and the done comes at 00:10, 1,200 seconds later. For today the run lies
// before midnight and is filtered out, so the done counts with its tokens and cost but without a
// duration.
TEST_F(StatsStoreTest, TotalsPairAcrossMidnightOnlyWhenBothAreInRange) {
  run(rig.at(2026, 3, 3, 23, 50));
  done(rig.at(2026, 3, 4, 0, 10), "web",
       {{"tok_in", 1000}, {"tok_out", 2000}, {"tok_cache_w", 3000}, {"tok_cache_r", 4000},
        {"model", "claude-opus-4-6"}});
  auto store = loaded();
  const double cost = Pricing::cost(1000, 2000, 3000, 4000, "claude-opus-4-6");
  EXPECT_EQ(store->totals(TimeRange::today), bucket("*", 0, 1, 1000, 2000, 3000, 4000, cost, 0, 0));
  EXPECT_EQ(store->totals(TimeRange::all), bucket("*", 1, 1, 1000, 2000, 3000, 4000, cost, 1200, 1));
  // Yesterday held the run alone.
  EXPECT_EQ(store->previousTotals(TimeRange::today), bucket("*", 1, 0, 0, 0, 0, 0, 0, 0, 0));
  EXPECT_EQ(store->totals(TimeRange::today).tokTotal(), 10'000);
}

// The previous month runs from 1 February up to, but not including, 1 March, so two of the three
// runs fall in it. The current ranges have no upper end: a done stamped 20 March counts in this
// month, and in this week as well.
TEST_F(StatsStoreTest, PreviousPeriodIsHalfOpenAndFutureEventsCountNow) {
  run(rig.at(2026, 2, 1));             // first instant of February: in
  run(rig.at(2026, 3, 1) - 1);          // last second of February: in
  run(rig.at(2026, 3, 1));              // this month
  done(rig.at(2026, 3, 20), "web", {{"tok_in", 5}});  // stamped in the future
  auto store = loaded();
  EXPECT_EQ(store->previousTotals(TimeRange::month)->runs, 2);
  EXPECT_EQ(store->totals(TimeRange::month).runs, 1);
  EXPECT_EQ(store->totals(TimeRange::month).tokIn, 5);
  EXPECT_EQ(store->totals(TimeRange::week).tokIn, 5);
}

// The run on 2 March and the done on 4 March share a terminal but lie 172,800 seconds apart,
// beyond the day limit, so no duration appears. The "paused" event adds nothing, yet its day and
// its project each get a bucket of zeros.
TEST_F(StatsStoreTest, ByDayNewestFirstAndEveryEventMakesItsBucket) {
  run(rig.at(2026, 3, 2, 9));
  done(rig.at(2026, 3, 4, 9), "web", {{"tok_in", 10}});
  rig.add(eventLine(static_cast<std::int64_t>(rig.at(2026, 3, 3, 9)), "2026-03-03", "paused", "api"));
  auto store = loaded();
  const auto days = store->byDay(TimeRange::all);
  ASSERT_EQ(days.size(), 3u);
  EXPECT_EQ(days[0], bucket("2026-03-04", 0, 1, 10, 0, 0, 0, Pricing::cost(10, 0, 0, 0, {}), 0, 0));
  EXPECT_EQ(days[1], bucket("2026-03-03", 0, 0, 0, 0, 0, 0, 0, 0, 0));
  EXPECT_EQ(days[2], bucket("2026-03-02", 1, 0, 0, 0, 0, 0, 0, 0, 0));
  const auto projects = store->byProject(TimeRange::all);
  ASSERT_EQ(projects.size(), 2u);
  EXPECT_EQ(projects[1], bucket("api", 0, 0, 0, 0, 0, 0, 0, 0, 0));
}

// Three projects tie at 100 tokens, each logged in an order other than the expected one, so only
// the comparison by key can sort them. It does not matter which kind of token makes up the total.
TEST_F(StatsStoreTest, ByProjectMostTokensFirstTiesByKey) {
  const double t = rig.at(2026, 3, 4, 9);
  done(t, "beta", {{"tok_in", 100}});
  done(t, "alpha", {{"tok_out", 100}});
  done(t, "gamma", {{"tok_cache_r", 500}});
  done(t, "Zeta", {{"tok_in", 100}});  // upper case sorts before lower case
  auto store = loaded();
  std::vector<std::string> keys;
  for (const StatBucket& b : store->byProject(TimeRange::today)) keys.push_back(b.key);
  EXPECT_EQ(keys, (std::vector<std::string>{"gamma", "Zeta", "alpha", "beta"}));
}

// Two model ids, one with the "[1m]" suffix, share the name "Opus 4.6" and make one bucket of 100
// + 200 = 300 tokens from two dones.
TEST_F(StatsStoreTest, ByModelGroupsByDisplayName) {
  const double t = rig.at(2026, 3, 4, 9);
  // This run would pair with the first done in the totals. The expected model bucket still has 0
  // runs and 0 duration, because runs take no part in grouping by model.
  run(t - 60);
  done(t, "web", {{"model", "claude-opus-4-6"}, {"tok_in", 100}});
  done(t, "web", {{"model", "claude-opus-4-6[1m]"}, {"tok_in", 200}, {"tty", "ttys002"}});
  done(t, "web", {{"tok_in", 1}});
  done(t, "web", {{"model", "claude-sonnet-4-5"}, {"tok_in", 1}});
  // The last two buckets tie at 1 token and are ordered by name. "Sonnet 4.5" comes before
  // "Unknown", and also before the Chinese word, whose bytes are greater than any ASCII letter.
  for (const auto& [texts, unknown] : {std::pair{englishTexts(), "Unknown"}, std::pair{chineseTexts(), "未知"}}) {
    auto store = loaded(texts);
    const auto models = store->byModel(TimeRange::today);
    ASSERT_EQ(models.size(), 3u);
    const double opusCost = Pricing::cost(300, 0, 0, 0, "claude-opus-4-6");
    EXPECT_EQ(models[0], bucket("Opus 4.6", 0, 2, 300, 0, 0, 0, opusCost, 0, 0));
    EXPECT_EQ(models[1].key, "Sonnet 4.5");
    EXPECT_EQ(models[2].key, unknown);
  }
}

// The run's title wins over the done's, the done's is used when the run has none, and the project
// name when neither has one.
TEST_F(StatsStoreTest, SessionsTitlesDurationsAndOrder) {
  const double t = rig.at(2026, 3, 4, 9);
  run(t, "web", {{"title", "Fix login"}});
  done(t + 90, "web", {{"title", "Something else"}, {"tok_out", 7}, {"model", "claude-haiku-4-5"}});
  done(t + 100, "web", {{"tty", "ttys009"}});  // no run, no title
  run(t + 100, "api", {{"tty", "ttys002"}});
  done(t + 100, "api", {{"tty", "ttys002"}, {"title", "Own title"}});  // run without a title
  run(rig.at(2026, 3, 1, 9), "old", {{"tty", "ttys003"}, {"title", "Old"}});
  // The run is two days old, so the duration is 0, but the done still closes it and takes its
  // title "Old".
  done(rig.at(2026, 3, 3, 9), "old", {{"tty", "ttys003"}});  // two days later
  auto store = loaded();
  const auto tasks = store->sessions(TimeRange::all);
  ASSERT_EQ(tasks.size(), 4u);
  // Newest first; the two dones of one second keep their file order.
  EXPECT_EQ(tasks[0].title, "web");
  EXPECT_EQ(tasks[0].durSec, 0);
  EXPECT_EQ(tasks[1].title, "Own title");
  EXPECT_EQ(tasks[1].durSec, 0);
  EXPECT_EQ(tasks[2].title, "Fix login");
  EXPECT_EQ(tasks[2].durSec, 90);
  EXPECT_EQ(tasks[2].tokOut, 7);
  EXPECT_EQ(tasks[2].model, "claude-haiku-4-5");
  EXPECT_DOUBLE_EQ(tasks[2].costUSD, Pricing::cost(0, 7, 0, 0, "claude-haiku-4-5"));
  EXPECT_EQ(tasks[3].title, "Old");
  EXPECT_EQ(tasks[3].durSec, 0);
  EXPECT_FALSE(tasks[0].model.has_value());
  // The task "Old" ended on 3 March and drops out; the other three ended today.
  EXPECT_EQ(store->sessions(TimeRange::today).size(), 3u);
}

// The title and the model id are longer than what common string types store inline, so text left
// in freed memory would be more likely to show up here than with a short one.
TEST_F(StatsStoreTest, TasksKeepTheirTextsAfterTheLogIsReplaced) {
  run(rig.at(2026, 3, 4, 9), "web", {{"title", "A long title that is not stored inline"}});
  done(rig.at(2026, 3, 4, 10), "web", {{"model", "claude-sonnet-4-5-20250929"}});
  auto store = loaded();
  TaskRuns tasks = store->sessions(TimeRange::all);
  // Copied before the log is replaced, to check at the end that a single task does not depend on
  // the list it was read from.
  const TaskRun first = tasks[0];
  // Another (empty) log moved into place: the list still reads the titles
  // of the file it came from. (A log cut short in place has lost them: see
  // LoggedTitlesTest.)
  usagetest::writeText(rig.path + ".new", "");
  // Renaming puts a new file under the old path and leaves the contents of the old file untouched,
  // unlike writing over it in place.
  ASSERT_EQ(std::rename((rig.path + ".new").c_str(), rig.path.c_str()), 0);
  store->reload();
  // Destroys the store as well, so the list cannot be reading its texts through it.
  store.reset();
  ASSERT_EQ(tasks.size(), 1u);
  EXPECT_EQ(tasks[0].title, "A long title that is not stored inline");
  EXPECT_EQ(tasks[0].model, "claude-sonnet-4-5-20250929");
  EXPECT_EQ(tasks[0].durSec, 3600);
  // A task read from the list keeps its texts without the list.
  tasks = TaskRuns();
  EXPECT_EQ(first.title, "A long title that is not stored inline");
}

// The done is written first but stamped 30 seconds after the run. Paired in file order it would
// find no open run, and the duration would be 0.
TEST_F(StatsStoreTest, EventsOutOfFileOrderAreSortedBeforePairing) {
  const double t = rig.at(2026, 3, 4, 9);
  done(t + 30, "web", {{"tok_in", 1}});
  run(t);
  auto store = loaded();
  EXPECT_EQ(store->totals(TimeRange::today).durSec, 30);
  EXPECT_EQ(store->totals(TimeRange::today).pairedTasks, 1);
}

// The done stamped 3 March carries the date text "2025-13-40". Days are matched by that text, so
// its 99 tokens appear nowhere and 3 March stays at 0. On 4 March the two dones add up to 10 + 5 =
// 15.
TEST_F(StatsStoreTest, HeatmapByDateText) {
  done(rig.at(2026, 3, 4, 9), "web", {{"tok_in", 10}});
  done(rig.at(2026, 3, 4, 10), "web", {{"tok_out", 5}});
  done(rig.at(2026, 3, 2, 10), "web", {{"tok_cache_r", 7}});
  run(rig.at(2026, 3, 2, 11), "web", {{"tok_in", 1000}});  // runs add nothing
  rig.add(eventLine(static_cast<std::int64_t>(rig.at(2026, 3, 3)), "2025-13-40", "done", "web",
                    {{"tok_in", 99}}));
  auto store = loaded();
  const auto heat = store->heatmap(3);
  ASSERT_EQ(heat.size(), 3u);
  EXPECT_EQ(heat[0], (DayTokens{rig.at(2026, 3, 2), 7}));
  EXPECT_EQ(heat[1], (DayTokens{rig.at(2026, 3, 3), 0}));
  EXPECT_EQ(heat[2], (DayTokens{rig.at(2026, 3, 4), 15}));
  EXPECT_EQ(store->heatmap(1).size(), 1u);
  EXPECT_TRUE(store->heatmap(0).empty());
  // A count of zero or less gives an empty list.
  EXPECT_TRUE(store->heatmap(-3).empty());
}

// The window runs from 27 February 15:00 to 6 March 15:00. One second before the start, and the
// reset moment itself, are both out.
TEST_F(StatsStoreTest, WeekQuotaDaysWindowIsHalfOpen) {
  const double r = rig.at(2026, 3, 6, 15);
  done(r - 604'800, "web", {{"tok_in", 1}});  // exactly at the start: in
  done(r - 604'800 - 1, "web", {{"tok_in", 100}});
  done(r, "web", {{"tok_in", 1000}});  // exactly at the reset: out
  done(rig.at(2026, 3, 4, 9), "web", {{"tok_in", 20}});
  done(rig.at(2026, 3, 4, 23), "web", {{"tok_out", 30}});
  done(rig.at(2026, 3, 5, 9), "web");  // no tokens: no day
  auto store = loaded();
  const auto days = store->weekQuotaDays(r);
  ASSERT_EQ(days.size(), 2u);
  // The entry is dated at the day's midnight, which lies before the window's start at 15:00; only
  // the tokens are limited to the window.
  EXPECT_EQ(days[0], (DayTokens{rig.at(2026, 2, 27), 1}));
  // Both dones of 4 March merge into one entry, 20 + 30 = 50.
  EXPECT_EQ(days[1], (DayTokens{rig.at(2026, 3, 4), 50}));
}

// A line added to the log after loading must not change the answers until the next reload, so
// queries made in between agree with each other.
TEST_F(StatsStoreTest, ReloadTakesANewSnapshot) {
  run(rig.at(2026, 3, 4, 9));
  auto store = loaded();
  run(rig.at(2026, 3, 4, 10));
  EXPECT_EQ(store->totals(TimeRange::today).runs, 1);
  store->reload();
  EXPECT_EQ(store->totals(TimeRange::today).runs, 2);
}

}  // namespace
}  // namespace gp
