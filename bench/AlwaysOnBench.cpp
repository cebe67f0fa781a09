// The always-on rings over an editor whose accessibility tree has 2,000
// elements (BigEditor.h), in virtual time on the simulated desktop.
//
//   PaneScan: one pane scan of the four terminals (walk, frames, names,
//     owners), as the ring queue runs it.
//   IdleRefreshCycle: the always-on work of one 2.5 s refresh cycle with four
//     rings up and nothing changing: the publish step and the scan it asks
//     for (the system watch reads no window list while nothing moves). Its
//     time over 2.5 s is the share of a core the rings cost while idle.
#include <benchmark/benchmark.h>

#include "BigEditor.h"
#include "app/core/model/SessionRow.h"
#include "app/focusring/RecordingRingDisplay.h"
#include "app/focusring/TerminalFocusRing.h"
#include "app/settings/AppSettings.h"
#include "platform/foundation/MemoryDefaults.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RecordingSystemLog.h"
#include "platform/system/FakeProcessTable.h"
#include "platform/ui/EventMonitors.h"

namespace {

using namespace gp;

struct Rings {
  bench::Editor editor;
  MemoryDefaults defaults;
  NotificationCenter center{editor.sched};
  AppSettings settings{defaults, center, "/nonexistent/data", [] { return std::vector<std::string>{"en"}; }};
  RecordingSystemLog log;
  EventMonitors monitors;
  FakeProcessTable processes;
  std::shared_ptr<RecordingRingDisplay> display = std::make_shared<RecordingRingDisplay>();
  std::shared_ptr<TerminalFocusRing> ring;
  std::vector<SessionRow> rows;

  Rings() {
    settings.setRingAlwaysOn(true);
    ring = TerminalFocusRing::create(
        TerminalFocusRing::Services{editor.sched, editor.sched, editor.sched.wallClock(), settings, log,
                                    *editor.services.accessibility, *editor.services.windowList,
                                    *editor.services.screens, *editor.services.workspace, processes, monitors,
                                    editor.dataDir, "com.glimmerpod.app"},
        display);
    for (std::int32_t shell = 100; shell < 100 + bench::kTerminals; ++shell) {
      SessionRow r;
      r.shellPid = shell;
      r.status = SessionStatus::needs;
      r.cwd = "/p/" + std::to_string(shell);
      rows.push_back(r);
    }
  }
};

Rings& rings() {
  static Rings r;
  return r;
}

void PaneScan(benchmark::State& state) {
  Rings& r = rings();
  const TerminalFocusRing::StatusMap statuses = TerminalFocusRing::statusMap(r.rows);
  for (auto _ : state) {
    // The scan is the ring queue's work: it runs there, as in the program.
    std::size_t owned = 0;
    r.ring->queue().async([&] { owned = r.ring->scanPanes(statuses).panes.size(); });
    r.editor.sched.runUntilIdle();
    if (owned != static_cast<std::size_t>(bench::kTerminals)) state.SkipWithError("not every pane was owned");
  }
  state.counters["elements"] = r.editor.elements;
}
BENCHMARK(PaneScan)->Unit(benchmark::kMicrosecond);

void IdleRefreshCycle(benchmark::State& state) {
  Rings& r = rings();
  r.ring->updateAlwaysOn(r.rows);
  r.editor.sched.advance(2.5);
  if (r.display->overlays().size() != static_cast<std::size_t>(bench::kTerminals)) {
    state.SkipWithError("the rings are not up");
  }
  for (auto _ : state) {
    r.ring->updateAlwaysOn(r.rows);
    r.editor.sched.advance(2.5);
  }
  state.counters["rings"] = static_cast<double>(r.display->overlays().size());
}
BENCHMARK(IdleRefreshCycle)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
