// The daily report from cold: what a user waits for when the per-day figures
// are asked for the first time (the Stats tab opened in a fresh app): a new
// reader reads the whole events log, and the per-day tokens, cost, tasks and
// time of all time are worked out. Wall and CPU time of the whole, per run.
//
// The peer figure it is compared with is a command-line usage report's daily
// table over the same use, measured once on this machine: 300 ms wall,
// 519 ms CPU (not run here). Goal: 25x and 50x faster, so at most 12 ms
// wall and 10.4 ms CPU. The log holds state.range(0) events written as the
// status hook writes them (each line naming its session): 30,000 is about
// 7.5 MB, a heavy user's few months; 100,000 a heavy year. Run pinned to one
// core: taskset -c 3 build-app/bin/bench_DailyReportBench
#include <benchmark/benchmark.h>
#include <time.h>

#include <memory>
#include <string>

#include "app/usage/EventsLog.h"
#include "app/usage/StatsStore.h"
#include "bench/UsageLogGenerator.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Clock.h"

namespace gp {
namespace {

class FixedClock : public WallClock {
 public:
  double t = 0;
  double now() const override { return t; }
};

double cpuSeconds() {
  struct timespec t {};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

void BM_DailyReportFromCold(benchmark::State& state) {
  const auto events = static_cast<std::size_t>(state.range(0));
  const usagebench::GeneratedLog log("/tmp", SIZE_MAX, events);
  FixedClock clock;
  clock.t = static_cast<double>(log.lastTs) + 3600;
  const Calendar calendar("CET-1CEST,M3.5.0,M10.5.0/3");
  std::size_t days = 0;
  double cpu = 0;
  for (auto _ : state) {
    const double cpuStart = cpuSeconds();
    EventsLog reader;
    StatsStore store(reader, log.path, clock, calendar, englishTexts());
    store.reload();
    const std::vector<StatBucket> byDay = store.byDay(TimeRange::all);
    days = byDay.size();
    benchmark::DoNotOptimize(byDay.data());
    cpu += cpuSeconds() - cpuStart;
  }
  state.counters["days"] = static_cast<double>(days);
  state.counters["cpu_ms"] = cpu * 1e3 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_DailyReportFromCold)->ArgName("events")->Arg(30'000)->Arg(100'000)->Unit(benchmark::kMillisecond)
    ->UseRealTime()->Repetitions(5)->ReportAggregatesOnly();

}  // namespace
}  // namespace gp

BENCHMARK_MAIN();
