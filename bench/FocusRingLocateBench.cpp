// The focus ring's locate steps over an editor whose accessibility tree has
// 2,000 elements: a sidebar and an editor area, and a terminal panel with four
// terminals, each pane holding its rows (half the tree). Simulated desktop;
// the extension's files on disk.
//
//   LocateFocusedPane: one try of a pane wait (the report, the focused pane,
//     its owners from the manifests, its window and screen rectangle).
//   CollectPanelTerminals: the walk of the whole terminal panel (every
//     terminal's pane frame and identity) that the always-on rings need.
//   WalkWholeWindow: the same walk from the window down, over all 2,000
//     elements: the most any locate could read.
//   FollowTick: 0.2 s of a shown ring's life on the manual scheduler: one
//     follow tick (the generation hop, the shell check, the locate, the move
//     and caption-focus hops) and, four times in five, a system-watch scan.
#include <benchmark/benchmark.h>

#include "BigEditor.h"
#include "app/focusring/RecordingRingDisplay.h"
#include "app/focusring/TerminalFocusRing.h"
#include "app/settings/AppSettings.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/ManualScheduler.h"
#include "platform/foundation/MemoryDefaults.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RecordingSystemLog.h"
#include "platform/system/FakeProcessTable.h"
#include "platform/ui/EventMonitors.h"

namespace {

using namespace gp;

using bench::Editor;
using bench::kEditor;
using bench::kTerminals;

Editor& editor() {
  static Editor e;
  return e;
}

void LocateFocusedPane(benchmark::State& state) {
  Editor& e = editor();
  const double armedAt = files::stat(files::joinPath(e.dataDir, "active-terminal"))->mtime;
  for (auto _ : state) {
    const AXElement app = e.locator->openApplication(kEditor, PaneLocator::kQuickTimeout);
    auto pane = e.locator->readyPane(app, 102, e.locator->freshFocusReport(armedAt));
    if (!pane) state.SkipWithError("the focused pane was not found");
    benchmark::DoNotOptimize(e.locator->screenRectFor(pane->frame));
    benchmark::DoNotOptimize(e.locator->editorWindowNumber(kEditor, pane->frame));
  }
  state.counters["elements"] = e.elements;
}
BENCHMARK(LocateFocusedPane)->Unit(benchmark::kMicrosecond);

void CollectPanelTerminals(benchmark::State& state) {
  Editor& e = editor();
  for (auto _ : state) {
    const AXElement app = e.locator->openApplication(kEditor, PaneLocator::kScanTimeout);
    auto panel = e.locator->focusedTerminalGroupsContainer(app);
    if (!panel) state.SkipWithError("the panel was not found");
    std::vector<AXElement> textareas;
    e.locator->collectXtermTextareas(panel->container, textareas);
    const TerminalManifest manifest = e.locator->loadManifestNameToPid();
    int owned = 0;
    for (const AXElement& t : textareas) {
      auto frame = e.locator->paneFrame(t);
      auto identity = e.locator->paneIdentity(t);
      if (frame && identity && manifest.count(identity->name)) ++owned;
    }
    if (owned != kTerminals) state.SkipWithError("not every terminal was found");
  }
  state.counters["elements"] = e.elements;
}
BENCHMARK(CollectPanelTerminals)->Unit(benchmark::kMicrosecond);

void WalkWholeWindow(benchmark::State& state) {
  Editor& e = editor();
  const AXElement window = e.desktop->windowElement(31);
  for (auto _ : state) {
    std::vector<AXElement> textareas;
    e.locator->collectXtermTextareas(window, textareas);
    if (textareas.size() != kTerminals) state.SkipWithError("not every terminal was found");
  }
  state.counters["elements"] = e.elements;
}
BENCHMARK(WalkWholeWindow)->Unit(benchmark::kMicrosecond);

void FollowTick(benchmark::State& state) {
  Editor& e = editor();
  MemoryDefaults defaults;
  NotificationCenter center(e.sched);
  AppSettings settings(defaults, center, e.dataDir, [] { return std::vector<std::string>{"en"}; });
  RecordingSystemLog log;
  EventMonitors monitors;
  FakeProcessTable processes;
  processes.put(102, 1, {"zsh"});
  auto display = std::make_shared<RecordingRingDisplay>();
  auto ring = TerminalFocusRing::create(
      TerminalFocusRing::Services{e.sched, e.sched, e.sched.wallClock(), settings, log, *e.services.accessibility,
                                  *e.services.windowList, *e.services.screens, *e.services.workspace, processes,
                                  monitors, e.dataDir, "com.glimmerpod.bench"},
      display);
  settings.setCaptionDuration(AppSettings::CaptionDuration::forever);
  (void)files::writeAtomic(files::joinPath(e.dataDir, "active-terminal"), "102:1:x");
  (void)files::setModificationTime(files::joinPath(e.dataDir, "active-terminal"), e.sched.wallNow());
  TerminalFocusRing::PaneRing pane;
  pane.editorPid = kEditor;
  pane.shellPid = 102;
  pane.caption.project = "bench";
  ring->highlight(pane, false);
  e.sched.runUntilIdle();
  if (!ring->isShown()) state.SkipWithError("the ring did not show");
  for (auto _ : state) e.sched.advance(TerminalFocusRing::kFollowPeriod);
  if (!ring->isShown()) state.SkipWithError("the ring went away");
  ring->dismiss();
  e.sched.runUntilIdle();
}
BENCHMARK(FollowTick)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
