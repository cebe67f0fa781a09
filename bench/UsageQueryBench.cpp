// The Stats tab's queries over one million events, for every range, on a log
// in time order and on one whose lines are now and then out of order (as
// parallel writers leave it). Goal: every query within 60 ms.
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/usage/EventsLog.h"
#include "app/usage/StatsStore.h"
#include "bench/UsageLogGenerator.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Files.h"

namespace {

using namespace gp;

constexpr std::size_t kEvents = 1'000'000;

class FixedClock : public WallClock {
 public:
  double t = 0;
  double now() const override { return t; }
};

struct Fixture {
  explicit Fixture(unsigned outOfOrderEvery) {
    std::string pattern = "/tmp/gp-usage-query-XXXXXX";
    char* made = ::mkdtemp(pattern.data());
    dir = made ? made : "/tmp";
    path = dir + "/events.jsonl";
    // Two tasks a half hour or so: a million events span about two years.
    usagebench::LogGenerator generator(1'700'000'000);
    generator.writeFile(path, SIZE_MAX, kEvents, outOfOrderEvery);
    clock.t = static_cast<double>(generator.lastTs()) + 3600;
    store = std::make_unique<StatsStore>(log, path, clock, Calendar("CET-1CEST,M3.5.0,M10.5.0/3"),
                                         englishTexts());
    store->reload();
  }
  ~Fixture() { (void)files::removeTree(dir); }

  std::string dir, path;
  EventsLog log;
  FixedClock clock;
  std::unique_ptr<StatsStore> store;
};

// state.range(1): 0 for a log in time order, 1 for one with every 50th line
// out of place.
Fixture& fixture(const benchmark::State& state) {
  static Fixture ordered(0);
  static Fixture shuffled(50);
  return state.range(1) ? shuffled : ordered;
}

TimeRange rangeOf(const benchmark::State& state) {
  return *TimeRange::fromRaw(static_cast<int>(state.range(0)));
}

template <typename Query>
void runQuery(benchmark::State& state, Query query) {
  Fixture& f = fixture(state);
  const TimeRange range = rangeOf(state);
  state.counters["events"] = static_cast<double>(f.store->events().size());
  for (auto _ : state) benchmark::DoNotOptimize(query(*f.store, range));
}

void BM_Totals(benchmark::State& s) { runQuery(s, [](StatsStore& st, TimeRange r) { return st.totals(r); }); }
void BM_PreviousTotals(benchmark::State& s) {
  runQuery(s, [](StatsStore& st, TimeRange r) { return st.previousTotals(r); });
}
void BM_ByDay(benchmark::State& s) { runQuery(s, [](StatsStore& st, TimeRange r) { return st.byDay(r); }); }
void BM_ByProject(benchmark::State& s) { runQuery(s, [](StatsStore& st, TimeRange r) { return st.byProject(r); }); }
void BM_ByModel(benchmark::State& s) { runQuery(s, [](StatsStore& st, TimeRange r) { return st.byModel(r); }); }
void BM_Sessions(benchmark::State& s) { runQuery(s, [](StatsStore& st, TimeRange r) { return st.sessions(r); }); }
void BM_Activity(benchmark::State& s) { runQuery(s, [](StatsStore& st, TimeRange r) { return st.activity(r); }); }
void BM_Heatmap182(benchmark::State& s) { runQuery(s, [](StatsStore& st, TimeRange) { return st.heatmap(182); }); }
void BM_WeekQuotaDays(benchmark::State& s) {
  runQuery(s, [&](StatsStore& st, TimeRange) { return st.weekQuotaDays(fixture(s).clock.t + 86'400); });
}
// What the tab does on a refresh with nothing new in the log: reload, then a
// page of tasks.
void BM_ReloadAndFirstPage(benchmark::State& s) {
  runQuery(s, [](StatsStore& st, TimeRange r) {
    st.reload();
    const TaskRuns tasks = st.sessions(r);
    std::int64_t sum = 0;
    for (std::size_t i = 0; i < tasks.size() && i < 10; ++i) sum += tasks[i].tokIn;
    return sum;
  });
}

// Every range, on both logs.
void everyRange(benchmark::internal::Benchmark* b) {
  b->ArgNames({"range", "shuffled"})->ArgsProduct({{0, 1, 2, 3}, {0, 1}})->Unit(benchmark::kMillisecond);
}
void allTime(benchmark::internal::Benchmark* b) {
  b->ArgNames({"range", "shuffled"})->ArgsProduct({{3}, {0, 1}})->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_Totals)->Apply(everyRange);
BENCHMARK(BM_PreviousTotals)->Apply(everyRange);
BENCHMARK(BM_ByDay)->Apply(everyRange);
BENCHMARK(BM_ByProject)->Apply(everyRange);
BENCHMARK(BM_ByModel)->Apply(everyRange);
BENCHMARK(BM_Sessions)->Apply(everyRange);
BENCHMARK(BM_Activity)->Apply(everyRange);
BENCHMARK(BM_Heatmap182)->Apply(allTime);
BENCHMARK(BM_WeekQuotaDays)->Apply(allTime);
BENCHMARK(BM_ReloadAndFirstPage)->Apply(allTime);

}  // namespace

BENCHMARK_MAIN();
