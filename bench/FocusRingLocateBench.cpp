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
#include <stdlib.h>

#include <string>

#include "app/focusring/PaneLocator.h"
#include "app/focusring/RecordingRingDisplay.h"
#include "app/focusring/TerminalFocusRing.h"
#include "app/settings/AppSettings.h"
#include "platform/desktop/DesktopServices.h"
#include "platform/desktop/SimulatedDesktop.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/ManualScheduler.h"
#include "platform/foundation/MemoryDefaults.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RecordingSystemLog.h"
#include "platform/system/FakeProcessTable.h"
#include "platform/ui/EventMonitors.h"

namespace {

using namespace gp;

constexpr pid_t kEditor = 501;
constexpr int kTerminals = 4;
constexpr int kRowsPerPane = 246;  // with the rest, 2,000 elements in the tree

sim::Element group(std::string cls, ScreenRect frame) {
  sim::Element e;
  e.classes = {std::move(cls)};
  e.frame = frame;
  return e;
}

sim::Element pane(int n) {
  const double x = 8 + n * 356;
  sim::Element wrapper = group("terminal-wrapper", {x, 610, 350, 280});
  sim::Element xterm = group("xterm", {x, 610, 350, 280});
  sim::Element rows = group("xterm-rows", {x, 610, 350, 280});
  for (int r = 0; r < kRowsPerPane; ++r) rows.children.push_back(group("xterm-row", {x, 610.0 + r, 350, 1}));
  sim::Element helpers;
  helpers.classes = {"xterm-helpers"};
  sim::Element textarea = group("xterm-helper-textarea", {x + 2, 612, 1, 18});
  textarea.role = "AXTextArea";
  textarea.description = "Terminal " + std::to_string(n + 1) + ", term" + std::to_string(n) + " run command: claude";
  textarea.focused = n == 2;
  helpers.children.push_back(std::move(textarea));
  xterm.children.push_back(std::move(rows));
  xterm.children.push_back(std::move(helpers));
  wrapper.children.push_back(std::move(xterm));
  return wrapper;
}

int countElements(const sim::Element& e) {
  int n = 1;
  for (const auto& c : e.children) n += countElements(c);
  return n;
}

struct Editor {
  ManualScheduler sched;
  std::shared_ptr<SimulatedDesktop> desktop = std::make_shared<SimulatedDesktop>();
  DesktopServices services;
  std::string dataDir;
  std::optional<PaneLocator> locator;
  int elements = 0;

  Editor() {
    sim::Element workbench = group("monaco-workbench", {0, 25, 1440, 875});
    sim::Element sidebar = group("sidebar", {0, 60, 300, 540});
    for (int i = 0; i < 50; ++i) {
      sim::Element item = group("monaco-list-row", {0, 60.0 + i * 10, 300, 10});
      for (int k = 0; k < 4; ++k) item.children.push_back(group("label", {10, 60.0 + i * 10, 100, 10}));
      sidebar.children.push_back(std::move(item));
    }
    sim::Element editorArea = group("editor-group-container", {300, 60, 1140, 540});
    for (int i = 0; i < 740; ++i) editorArea.children.push_back(group("view-line", {300, 60.0 + i, 1140, 1}));
    sim::Element panel = group("terminal-groups-container", {0, 600, 1440, 300});
    for (int n = 0; n < kTerminals; ++n) panel.children.push_back(pane(n));
    sim::Element part = group("panel", {0, 600, 1440, 300});
    part.children.push_back(std::move(panel));
    workbench.children.push_back(std::move(sidebar));
    workbench.children.push_back(std::move(editorArea));
    workbench.children.push_back(std::move(part));
    elements = 1 + countElements(workbench);  // with the window

    sim::Application app;
    app.pid = kEditor;
    app.bundleIdentifier = "com.microsoft.VSCode";
    app.lazyTree = true;
    sim::Window window;
    window.number = 31;
    window.bounds = {0, 25, 1440, 875};
    window.children.push_back(std::move(workbench));
    app.windows.push_back(std::move(window));
    (void)desktop->addApplication(std::move(app));
    services = makeSimulatedServices(desktop, sched);

    std::string pattern = "/tmp/gp-bench-ring-XXXXXX";
    dataDir = ::mkdtemp(pattern.data()) ? pattern : "/tmp/gp-bench-ring";
    std::string manifest = "[";
    for (int n = 0; n < kTerminals; ++n) {
      manifest += (n ? "," : "") + std::string(R"({"pid": )") + std::to_string(100 + n) +
                  R"(, "name": "✳ term)" + std::to_string(n) + "\"}";
    }
    (void)files::writeAtomic(files::joinPath(dataDir, "terminals-1.json"), manifest + "]");
    (void)files::writeAtomic(files::joinPath(dataDir, "active-terminal"), "102:1:x");
    locator.emplace(PaneLocator::Services{*services.accessibility, *services.windowList,
                                          *services.screens, *services.workspace},
                    dataDir);
  }
  ~Editor() { (void)files::removeTree(dataDir); }
};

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
    benchmark::DoNotOptimize(e.locator->cocoaRect(pane->frame));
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
  pane.project = "bench";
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
