// The sway backend on a headless sway with Xwayland (started here):
// - reading the window list with 30 windows, native and Xwayland (goal
//   under 2 ms);
// - a terminal jump into a native terminal (foot), from the call until sway
//   has focused it (goal under 50 ms);
// - what the backend costs while nothing happens: the main loop's CPU time
//   over a second with its event stream and the compositor's idle time
//   connected (nothing is polled), and one idle-time reading.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <memory>

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SystemClock.h"
#include "platform/system/CommandRunner.h"
#include "platform/system/ProcTable.h"
#include "platform/system/TerminalJump.h"
#include "platform/wayland/WaylandDisplay.h"
#include "platform/wayland/idle/CompositorIdleTime.h"
#include "platform/wayland/sway/SwayDesktopServices.h"
#include "tests/wayland/HeadlessSway.h"

namespace {

using namespace gp;

struct Desk {
  SystemClock clock;
  RunLoop loop{clock.media()};
  std::unique_ptr<swaytest::HeadlessSway> sway;
  std::unique_ptr<sway::SwayDesktopServices> services;
  std::shared_ptr<wayland::CompositorIdleTime> idle;
  std::vector<std::string> footTtys;
  std::vector<std::int64_t> footIds;
  std::string problem;

  bool start() {
    sway = swaytest::HeadlessSway::start(&problem);
    if (!sway) return false;
    for (int i = 0; i < 30; ++i) {
      const std::string title = "bench-" + std::to_string(i);
      const std::string shell = "tty | sed -e s,/dev/,, -e s,/,, > " + sway->dir() + "/" + title + "; exec sleep 600";
      // Half native, half Xwayland.
      (void)sway->exec(i % 2 ? "xterm -T " + title + " -e sh -c '" + shell + "'"
                             : "foot -T " + title + " sh -c '" + shell + "'");
    }
    for (int i = 0; i < 300 && sway->views().size() < 30; ++i) loop.runFor(0.05);
    for (int i : {0, 2}) {
      auto tty = sway->waitForFile("bench-" + std::to_string(i));
      auto view = sway->waitForView([&](const sway::SwayWindow& w) { return w.title == "bench-" + std::to_string(i); });
      if (!tty || !view) return false;
      footTtys.push_back(*tty);
      footIds.push_back(view->id);
    }
    auto connected = sway::SwayDesktopServices::connect(loop, {sway->ipcSocket(), {}, nullptr, ::getpid()});
    if (!connected) return false;
    services = std::move(*connected);
    auto display = wayland::WaylandDisplay::connect(loop, sway->waylandSocket());
    if (!display) return false;
    bool decided = false;
    idle = wayland::CompositorIdleTime::choose({loop, clock.media(), std::move(*display), nullptr},
                                               [&](const std::string&) { decided = true; });
    for (int i = 0; i < 100 && !decided; ++i) loop.runFor(0.02);
    return decided;
  }
};

// Ended at exit, which stops sway and every terminal started in it.
Desk& desk() {
  static Desk d;
  static const bool started = d.start();
  (void)started;
  return d;
}

// First, before the other benchmarks leave the terminals busy.
void BM_BackendIdleCost(benchmark::State& state) {
  Desk& d = desk();
  if (!d.services) return state.SkipWithError(("no sway: " + d.problem).c_str());
  auto cpu = [] {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  };
  double used = 0;
  for (auto _ : state) {
    const double before = cpu();
    d.loop.runFor(1.0);
    used += cpu() - before;
  }
  state.counters["cpu_ms_per_s"] = used * 1000 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BackendIdleCost)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_WindowList30(benchmark::State& state) {
  Desk& d = desk();
  if (!d.services) return state.SkipWithError(("no sway: " + d.problem).c_str());
  size_t count = 0;
  for (auto _ : state) {
    auto windows = d.services->windowList()->windows(WindowList::Option::All);
    count = windows.size();
    benchmark::DoNotOptimize(windows);
  }
  state.counters["windows"] = static_cast<double>(count);
}
BENCHMARK(BM_WindowList30)->Unit(benchmark::kMillisecond);

void BM_JumpIntoNativeTerminal(benchmark::State& state) {
  Desk& d = desk();
  if (!d.services) return state.SkipWithError(("no sway: " + d.problem).c_str());
  ProcTable processes;
  ProcessCommandRunner commands;
  TerminalJump jump({processes, *d.services->windowList(), *d.services->workspace(), *d.services->spaces(), commands});
  size_t turn = 0;
  for (auto _ : state) {
    const size_t i = turn++ % d.footTtys.size();
    auto jumped = jump.jump(d.footTtys[i]);
    // The focus command's reply comes once sway has focused it.
    if (!jumped || d.sway->focused().value_or(sway::SwayWindow{}).id != d.footIds[i])
      return state.SkipWithError("the jump did not focus the terminal");
  }
}
BENCHMARK(BM_JumpIntoNativeTerminal)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_IdleReading(benchmark::State& state) {
  Desk& d = desk();
  if (!d.idle) return state.SkipWithError(("no sway: " + d.problem).c_str());
  for (auto _ : state) benchmark::DoNotOptimize(d.idle->secondsSinceLastInput());
}
BENCHMARK(BM_IdleReading);

}  // namespace

BENCHMARK_MAIN();
