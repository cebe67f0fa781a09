// The Stats tab over a log of one million events that session discovery has
// already read: opening the tab up to its first frame (the figures, the
// layout and the picture of a 460 x 560 window), a range switch up to the
// next frame, and a reload that finds nothing new. The events span about two
// years and end an hour before the clock.
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "app/statswindow/StatsPane.h"
#include "app/usage/EventsLog.h"
#include "bench/UsageLogGenerator.h"
#include "bench/WidgetDesk.h"
#include "platform/foundation/Files.h"
#include "platform/ui/Window.h"

namespace gp {
namespace {

constexpr std::size_t kEvents = 1'000'000;

struct Log {
  Log() : file("/tmp", SIZE_MAX, kEvents), path(file.path), now(static_cast<double>(file.lastTs) + 3600) {
    // What an earlier open has done by the time the tab opens (titles left in the log).
    reader.parse(path, EventsLog::Titles::leftInLog);
  }
  usagebench::GeneratedLog file;
  std::string path;
  double now = 0;
  EventsLog reader;
};

Log& sharedLog() {
  static Log log;
  return log;
}

struct Desk : bench::WidgetDesk {
  explicit Desk(double now) { loop.setWallTime(now); }
};

UsageSnapshot quota(double now) {
  UsageSnapshot s;
  s.weekPct = 40;
  s.weekResetsAt = now + 2.5 * 86'400;
  return s;
}

struct OpenTab {
  explicit OpenTab(Desk& desk, Log& log) : window(desk.app, Rect::make(0, 0, 460, 560), windowstyle::kBorderless) {
    pane = std::make_shared<StatsPane>(desk.ctx, log.reader, log.path, Calendar("CET-1CEST,M3.5.0,M10.5.0/3"));
    window.setContentView(pane);
    window.orderFront();
    pane->refresh(quota(log.now));
    pane->paneDidAppear();
    window.updateIfNeeded();
  }
  Window window;
  std::shared_ptr<StatsPane> pane;
};

void BM_OpenTabToFirstFrame(benchmark::State& state) {
  Log& log = sharedLog();
  Desk desk(log.now);
  for (auto _ : state) {
    OpenTab tab(desk, log);
    benchmark::DoNotOptimize(tab.window.render());
    state.PauseTiming();
    tab.window.close();
    state.ResumeTiming();
  }
  state.counters["events"] = static_cast<double>(log.reader.state().events);
}
BENCHMARK(BM_OpenTabToFirstFrame)->Unit(benchmark::kMillisecond);

void BM_RangeSwitchToNextFrame(benchmark::State& state) {
  Log& log = sharedLog();
  Desk desk(log.now);
  OpenTab tab(desk, log);
  const auto range = TimeRange::fromRaw(static_cast<int>(state.range(0))).value_or(TimeRange::today);
  const int mode = static_cast<int>(state.range(1));
  tab.pane->selectMode(static_cast<StatsPane::Mode>(mode));
  for (auto _ : state) {
    state.PauseTiming();
    tab.pane->selectRange(range == TimeRange::today ? TimeRange::week : TimeRange::today);
    tab.window.updateIfNeeded();
    state.ResumeTiming();
    tab.pane->selectRange(range);
    tab.window.updateIfNeeded();
    benchmark::DoNotOptimize(tab.window.render());
  }
}
// Ranges today, week, month, all; lists by day and by task.
BENCHMARK(BM_RangeSwitchToNextFrame)
    ->ArgsProduct({{0, 1, 2, 3}, {0, 3}})
    ->ArgNames({"range", "mode"})
    ->Unit(benchmark::kMillisecond);

// The store's share of a range switch: the queries whose answers depend on
// the range (totals, the previous period, the bars and the list by day), each
// on its own (onePass 0) or as the tab makes them, the previous period alone
// and the rest in one pass (onePass 1).
void BM_RangeQueriesAlone(benchmark::State& state) {
  Log& log = sharedLog();
  Desk desk(log.now);
  StatsStore store(log.reader, log.path, desk.loop.wallClock(), Calendar("CET-1CEST,M3.5.0,M10.5.0/3"), englishTexts());
  store.reload();
  const auto range = TimeRange::fromRaw(static_cast<int>(state.range(0))).value_or(TimeRange::today);
  const bool onePass = state.range(1) != 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(store.previousTotals(range));
    if (onePass) {
      benchmark::DoNotOptimize(store.rangeFigures(range, RangeList::day));
      continue;
    }
    benchmark::DoNotOptimize(store.totals(range));
    benchmark::DoNotOptimize(store.activity(range));
    benchmark::DoNotOptimize(store.byDay(range));
  }
}
BENCHMARK(BM_RangeQueriesAlone)
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1}})
    ->ArgNames({"range", "onePass"})
    ->Unit(benchmark::kMillisecond);

void BM_ReloadWithNothingNew(benchmark::State& state) {
  Log& log = sharedLog();
  Desk desk(log.now);
  OpenTab tab(desk, log);
  for (auto _ : state) {
    tab.pane->refresh(quota(log.now));
    tab.window.updateIfNeeded();
  }
}
BENCHMARK(BM_ReloadWithNothingNew)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace gp
BENCHMARK_MAIN();
