// One refresh from a hook write to the published rows, with 20 live sessions
// (real processes on pseudo-terminals, read through /proc) and the app's real
// machinery: the run loop, inotify on the data folder, the scan thread with
// its hop to the main thread, discovery, the publish step and the recent
// projects on disk. Each iteration rewrites one session's state file, as the
// status hook does, and runs the main loop until that session's new status
// is published. Goal: under 10 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

#include "app/core/AppController.h"
#include "app/settings/AppSettings.h"
#include "app/shell/ProjectHistory.h"
#include "bench/AppBenchSupport.h"
#include "platform/desktop/DesktopServices.h"
#include "platform/foundation/MapEnvironment.h"
#include "platform/foundation/MemoryDefaults.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SystemLog.h"
#include "platform/foundation/SystemClock.h"
#include "platform/foundation/ThreadQueueFactory.h"
#include "platform/system/InotifyDirectoryWatcher.h"
#include "platform/system/InotifyFileEvents.h"
#include "platform/system/ProcTable.h"

namespace {

using namespace gp;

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

  explicit RunningApp(int count) {
    sessions = bench::startSessions(home, count);
    if (auto s = InotifyFileEvents::create()) stream = std::move(*s);
    desktop = makeSimulatedServices(std::make_shared<SimulatedDesktop>(&clock.media()), loop);
    settings.emplace(defaults, center, home.dataDir(), [] { return std::vector<std::string>{"en-US"}; });
    AppServices services{loop, clock.wall(), clock.media(), queues, defaults, center, processes,
                         stream.get(), InotifyDirectoryWatcher::factory(), desktop, env, log,
                         home.path()};
    AppController::Wiring wiring;
    wiring.history = std::make_shared<ProjectHistory>(home.dataDir(), home.file(".claude.json"), clock.wall());
    app = AppController::create(services, *settings, std::move(wiring));
    app->applicationDidFinishLaunching();
    runUntil([&] { return app->rows().size() == sessions.size(); });
  }
  ~RunningApp() {
    app.reset();
    sessions.clear();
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

void BM_HookWriteToPublishedRows(benchmark::State& state) {
  RunningApp running(static_cast<int>(state.range(0)));
  if (running.sessions.size() != static_cast<std::size_t>(state.range(0)) ||
      running.app->rows().size() != running.sessions.size()) {
    state.SkipWithError("the sessions did not start");
    return;
  }
  std::size_t i = 0;
  for (auto _ : state) {
    const bench::FakeSession& s = *running.sessions[i++ % running.sessions.size()];
    std::string next = running.statusOf(s.tty()) == "working" ? "needs" : "working";
    s.writeState(running.home.dataDir(), next);
    running.runUntil([&] { return running.statusOf(s.tty()) == next; });
  }
  auto c = running.app->refreshCounts();
  state.counters["scans_per_write"] =
      static_cast<double>(c.scanned) / static_cast<double>(state.iterations() + 1);
  state.counters["sessions"] = static_cast<double>(running.app->rows().size());
}
BENCHMARK(BM_HookWriteToPublishedRows)->Arg(20)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
