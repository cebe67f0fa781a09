// The statistics queries over one million events.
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
  Fixture() {
    std::string pattern = "/tmp/gp-usage-query-XXXXXX";
    char* made = ::mkdtemp(pattern.data());
    dir = made ? made : "/tmp";
    path = dir + "/events.jsonl";
    // Two tasks a half hour or so: a million events span about two years.
    usagebench::LogGenerator generator(1'700'000'000);
    generator.writeFile(path, SIZE_MAX, kEvents);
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

Fixture& fixture() {
  static Fixture f;
  return f;
}

template <typename Query>
void runQuery(benchmark::State& state, Query query) {
  StatsStore& store = *fixture().store;
  state.counters["events"] = static_cast<double>(store.events().size());
  for (auto _ : state) benchmark::DoNotOptimize(query(store));
}

void BM_Totals(benchmark::State& s) { runQuery(s, [](StatsStore& st) { return st.totals(TimeRange::all); }); }
void BM_PreviousTotalsMonth(benchmark::State& s) {
  runQuery(s, [](StatsStore& st) { return st.previousTotals(TimeRange::month); });
}
void BM_ByDay(benchmark::State& s) { runQuery(s, [](StatsStore& st) { return st.byDay(TimeRange::all); }); }
void BM_ByProject(benchmark::State& s) { runQuery(s, [](StatsStore& st) { return st.byProject(TimeRange::all); }); }
void BM_ByModel(benchmark::State& s) { runQuery(s, [](StatsStore& st) { return st.byModel(TimeRange::all); }); }
void BM_Sessions(benchmark::State& s) { runQuery(s, [](StatsStore& st) { return st.sessions(TimeRange::all); }); }
void BM_Heatmap182(benchmark::State& s) { runQuery(s, [](StatsStore& st) { return st.heatmap(182); }); }
void BM_WeekQuotaDays(benchmark::State& s) {
  runQuery(s, [](StatsStore& st) { return st.weekQuotaDays(fixture().clock.t + 86'400); });
}
void BM_ActivityAll(benchmark::State& s) { runQuery(s, [](StatsStore& st) { return st.activity(TimeRange::all); }); }
void BM_ActivityMonth(benchmark::State& s) { runQuery(s, [](StatsStore& st) { return st.activity(TimeRange::month); }); }
void BM_TotalsToday(benchmark::State& s) { runQuery(s, [](StatsStore& st) { return st.totals(TimeRange::today); }); }

BENCHMARK(BM_Totals)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreviousTotalsMonth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ByDay)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ByProject)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ByModel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sessions)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Heatmap182)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WeekQuotaDays)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ActivityAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ActivityMonth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TotalsToday)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
