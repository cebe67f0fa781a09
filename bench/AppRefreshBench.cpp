// The refresh of the running app, with 10 live sessions (real processes on
// pseudo-terminals, read through /proc) among 1,000 extra processes (see
// BackgroundProcesses.h; GP_BENCH_EXTRA changes the number), a long events
// log (32 MB; GP_BENCH_LOG_MB) and the app's real machinery: the run loop,
// inotify on the data folder, the scan thread with its hop to the main
// thread, discovery, the publish step and the recent projects on disk.
//
// - HookWriteToPublishedRows: one run of the status hook for one session (its
//   state and title files replaced, a line appended to the events log), then
//   the main loop runs until that session's new status is published. Goals:
//   one scan per hook run, at most 5 ms.
// - TimerRefresh: what the 2.5 s timer asks when nothing changed: a refresh
//   from request to publish.
// - ScanWhenNothingChanged: the scan alone (discovery, desktop rows, editor
//   windows) on this thread, its CPU time. Goal: at most 2 ms.
// CPU times count every thread of this process.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>

#include "app/core/AppController.h"
#include "app/core/ScanWork.h"
#include "app/settings/AppSettings.h"
#include "app/shell/ProjectHistory.h"
#include "bench/AppBenchSupport.h"
#include "bench/BackgroundProcesses.h"
#include "platform/foundation/ManualScheduler.h"
#include "platform/foundation/MapEnvironment.h"
#include "platform/foundation/MemoryDefaults.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SystemClock.h"
#include "platform/foundation/SystemLog.h"
#include "platform/foundation/ThreadQueueFactory.h"
#include "platform/simulated/SimulatedServices.h"
#include "platform/system/InotifyDirectoryWatcher.h"
#include "platform/system/InotifyFileEvents.h"
#include "platform/system/ProcTable.h"
#include "tests/support/standins/StandInWiring.h"

namespace {

using namespace gp;

constexpr int kSessions = 10;

std::unique_ptr<FileEvents> fileEvents() {
  auto events = InotifyFileEvents::create();
  return events ? std::unique_ptr<FileEvents>(std::move(*events)) : nullptr;
}

class QuietLog final : public SystemLog {
 protected:
  void write(std::string) override {}
};

struct RunningApp {
  bench::TempHome home;
  std::vector<std::unique_ptr<bench::FakeSession>> sessions;
  SystemClock clock;
  RunLoop loop{clock.media()};
  ThreadQueueFactory queues;
  MemoryDefaults defaults;
  NotificationCenter center{loop};
  ProcTable processes;
  std::unique_ptr<InotifyFileEvents> stream;
  DesktopServices desktop;
  MapEnvironment env;
  QuietLog log;
  std::optional<AppSettings> settings;
  std::shared_ptr<AppController> app;
  double logMegabytes = 0;

  explicit RunningApp(int count) {
    sessions = bench::startSessions(home, count);
    logMegabytes = bench::writeLongEventsLog(home);
    if (auto s = InotifyFileEvents::create()) stream = std::move(*s);
    desktop = makeSimulatedServices(std::make_shared<SimulatedDesktop>(&clock.media()), loop);
    settings.emplace(defaults, center, home.dataDir(), [] { return std::vector<std::string>{"en-US"}; });
    AppServices services{loop, clock.wall(), clock.media(), queues, defaults, center, processes,
                         stream.get(), InotifyDirectoryWatcher::factory(), desktop, env, log,
                         home.path(), fileEvents};
    AppController::Wiring wiring;
    wiring.history = std::make_shared<ProjectHistory>(home.dataDir(), home.file(".claude.json"), clock.wall());
    wireStandIns(wiring, *settings, queues);
    app = AppController::create(services, *settings, std::move(wiring));
    app->applicationDidFinishLaunching();
    runUntil([&] { return showsEverySession(app->rows()); });
  }
  ~RunningApp() {
    app.reset();
    sessions.clear();
  }

  // Every session of ours has its row (the machine may run other sessions).
  bool showsEverySession(const std::vector<SessionRow>& rows) const {
    return std::all_of(sessions.begin(), sessions.end(), [&](const auto& s) {
      return std::any_of(rows.begin(), rows.end(), [&](const SessionRow& r) { return r.tty == s->tty(); });
    });
  }
  bool ready() const {
    return sessions.size() == static_cast<std::size_t>(kSessions) && showsEverySession(app->rows());
  }
  void runUntil(const std::function<bool()>& done) {
    if (!done()) loop.runNested(LoopMode::Default, done);
  }
  std::string statusOf(const std::string& tty) const {
    for (const SessionRow& r : app->rows()) {
      if (r.tty == tty) return std::string(statusWord(r.status));
    }
    return "";
  }
};

// One app for all three benchmarks (Google Benchmark runs each function
// several times), started once and left to run for a few seconds first: the
// sessions of a real desktop are not seconds old, and the app looks again at
// every update at a process that just started.
RunningApp& runningApp() {
  static std::unique_ptr<RunningApp> app = [] {
    auto a = std::make_unique<RunningApp>(kSessions);
    a->loop.runFor(3);
    return a;
  }();
  return *app;
}

void BM_HookWriteToPublishedRows(benchmark::State& state) {
  RunningApp& running = runningApp();
  if (!running.ready()) {
    state.SkipWithError("the sessions did not start");
    return;
  }
  const auto before = running.app->refreshCounts();
  std::vector<double> times;
  std::size_t i = 0;
  for (auto _ : state) {
    const bench::FakeSession& s = *running.sessions[i++ % running.sessions.size()];
    std::string next = running.statusOf(s.tty()) == "working" ? "needs" : "working";
    // Timed from the end of the hook's run: how long the writes themselves
    // take is the file system's business.
    s.hookRun(running.home.dataDir(), next);
    auto start = std::chrono::steady_clock::now();
    running.runUntil([&] { return running.statusOf(s.tty()) == next; });
    times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    state.SetIterationTime(times.back());
  }
  // Scans that a write's late events start after its rows were published
  // still count: let them finish.
  running.loop.runFor(0.05);
  if (state.iterations() == 0) return;
  const auto after = running.app->refreshCounts();
  state.counters["scans_per_write"] =
      static_cast<double>(after.scanned - before.scanned) / static_cast<double>(state.iterations());
  state.counters["rows"] = static_cast<double>(running.app->rows().size());
  state.counters["events_log_mb"] = running.logMegabytes;
  // On a busy machine a few runs wait long for a core; the middle one and
  // the one at nine tenths tell that apart from the app's own time.
  std::sort(times.begin(), times.end());
  state.counters["median_ms"] = times[times.size() / 2] * 1e3;
  state.counters["p90_ms"] = times[times.size() * 9 / 10] * 1e3;
}
BENCHMARK(BM_HookWriteToPublishedRows)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MeasureProcessCPUTime();

void BM_TimerRefresh(benchmark::State& state) {
  RunningApp& running = runningApp();
  if (!running.ready()) {
    state.SkipWithError("the sessions did not start");
    return;
  }
  for (auto _ : state) {
    const std::int64_t published = running.app->refreshCounts().published;
    running.app->refresh();
    running.runUntil([&] { return running.app->refreshCounts().published > published; });
  }
}
BENCHMARK(BM_TimerRefresh)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_ScanWhenNothingChanged(benchmark::State& state) {
  RunningApp& running = runningApp();
  if (!running.ready()) {
    state.SkipWithError("the sessions did not start");
    return;
  }
  // The scan belongs to its serial queue; this one runs its work on this thread.
  ManualScheduler here;
  std::shared_ptr<SerialQueue> queue = here.makeSerial("bench.scan");
  ScanWork work(ScanWork::Services{running.processes, running.clock.wall(), *running.settings,
                                   *running.desktop.workspace, *running.desktop.accessibility,
                                   *running.desktop.windowList, fileEvents},
                DiscoveryPaths::underHome(running.home.path()), running.clock.wall().now(), *queue);
  auto scan = [&] {
    ScanResult result;
    queue->async([&] { result = work.scan(); });
    here.runUntilIdle();
    return result;
  };
  // A session's shell may be caught between its fork and its exec at first.
  bool found = false;
  for (int i = 0; i < 100 && !found; ++i) found = running.showsEverySession(scan().rows);
  if (!found) {
    state.SkipWithError("the scan did not find the sessions");
    return;
  }
  const ProcessCache::Counts before = work.discovery().processCache().counts();
  for (auto _ : state) benchmark::DoNotOptimize(scan());
  const ProcessCache::Counts after = work.discovery().processCache().counts();
  const double scans = static_cast<double>(state.iterations());
  state.counters["processes"] = static_cast<double>(running.processes.allPids().size());
  state.counters["status_reads"] = static_cast<double>(after.statusReads - before.statusReads) / scans;
  state.counters["held_reads"] = static_cast<double>(after.heldReads - before.heldReads) / scans;
  state.counters["file_reads"] = static_cast<double>(work.discovery().watchedFiles().diskReads()) / scans;
  state.counters["argument_reads"] = static_cast<double>(after.argumentReads - before.argumentReads) / scans;
  // Listings of the whole table: none while the known sessions are followed
  // on their own, one per periodic listing.
  state.counters["listings"] = static_cast<double>(after.listings - before.listings) / scans;
}
BENCHMARK(BM_ScanWhenNothingChanged)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return gp::bench::runAmongExtraProcesses(argc, argv); }
