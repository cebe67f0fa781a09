// The accessibility bus against a real Chromium: one locate of the focused
// terminal pane in a page of 2,000 elements, and the cost of the always-on
// rings' scan with four terminals ringed, as a share of a core at the scan
// spacing the rings keep while idle. Starts its own Xvfb, session bus and
// accessibility bus; skips without Chromium or at-spi2-core.
#include <benchmark/benchmark.h>
#include <time.h>

#include <atomic>
#include <fstream>
#include <thread>

#include "app/focusring/AlwaysOnRings.h"
#include "app/focusring/PaneLocator.h"
#include "bench/EditorPage.h"
#include "platform/atspi/AccessibilityBusStatus.h"
#include "platform/atspi/AtspiAccessibility.h"
#include "platform/dbus/SessionBus.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SystemClock.h"
#include "platform/simulated/SimulatedScreens.h"
#include "platform/system/AXNames.h"
#include "platform/system/ProcTable.h"
#include "platform/x11/X11SystemServices.h"
#include "tests/atspi/ChromiumDesktop.h"

namespace gp {
namespace {


double cpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// The desktop, the browser and the interface, with the main loop on a thread
// of its own so the benchmark's thread reads as the ring queue does.
struct Setup {
  atspitest::ChromiumDesktop desktop;
  SystemClock clock;
  std::unique_ptr<RunLoop> loop;
  std::thread loopThread;
  ProcTable processes;
  std::unique_ptr<dbus::SessionBus> session;
  std::unique_ptr<X11SystemServices> x11;
  std::shared_ptr<AtspiAccessibility> ax;
  std::unique_ptr<atspi::AccessibilityBusStatus> status;
  SimulatedScreens screens{std::make_shared<SimulatedDesktop>()};
  std::unique_ptr<PaneLocator> locator;
  pid_t browser = -1;
  std::atomic<bool> ready{false};
  std::string problem;

  bool start(int filler, int terminals) {
    if (!atspitest::ChromiumDesktop::missing().empty() || !desktop.start() || !desktop.setAccessibility(true))
      return false;
    const std::string page = desktop.folder() + "/page.html";
    std::ofstream(page) << bench::editorPage(filler, terminals);
    browser = desktop.showPage(page, true);
    loopThread = std::thread([this] {
      loop = std::make_unique<RunLoop>(clock.media());
      auto bus = dbus::SessionBus::connect(*loop, desktop.busAddress());
      X11SystemOptions options;
      options.display = desktop.display();
      auto services = X11SystemServices::connect(*loop, processes, options);
      if (!bus || !services) {
        ready = true;
        return;
      }
      session = std::move(*bus);
      x11 = std::move(*services);
      ax = std::make_shared<AtspiAccessibility>(*loop, AtspiAccessibility::Options{.scale = 1, .windows = x11->windowList()});
      status = std::make_unique<atspi::AccessibilityBusStatus>(
          *session, atspi::AccessibilityBusStatus::Handlers{.address = [this](const std::string& a) {
                                                               (void)ax->attach(a);
                                                               ready = true;
                                                             }});
      status->start();
      loop->run();
      status.reset();
      ax.reset();
      x11.reset();
      session.reset();
    });
    while (!ready) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!ax) return false;
    locator = std::make_unique<PaneLocator>(PaneLocator::Services{*ax, *x11->windowList(), screens, *x11->workspace()},
                                            desktop.folder());
    // The page is shown and its focused terminal known.
    for (int i = 0; i < 300; ++i) {
      if (locator->focusedTerminalPane(locator->openApplication(browser, 1.0))) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }

  ~Setup() {
    if (loop) loop->async([this] { loop->stop(); });
    if (loopThread.joinable()) loopThread.join();
  }
};

void BM_LocateFocusedPaneIn2000Elements(benchmark::State& state) {
  Setup setup;
  if (!setup.start(1000, 2)) {
    state.SkipWithError("no Chromium on an accessibility bus here");
    return;
  }
  for (auto _ : state) {
    auto pane = setup.locator->focusedTerminalPane(setup.locator->openApplication(setup.browser, 1.0));
    if (!pane) state.SkipWithError("the pane was lost");
    benchmark::DoNotOptimize(pane);
  }
}
BENCHMARK(BM_LocateFocusedPaneIn2000Elements)->Unit(benchmark::kMillisecond)->UseRealTime();

// One always-on scan of four ringed terminals: the panel, its text areas,
// each pane's frame and name. The counter is the scan's processor time
// spread over the spacing between the scans the rings ask for.
void BM_AlwaysOnScanFourRings(benchmark::State& state) {
  Setup setup;
  if (!setup.start(1000, 4)) {
    state.SkipWithError("no Chromium on an accessibility bus here");
    return;
  }
  double cpu = 0;
  for (auto _ : state) {
    const double before = cpuSeconds();
    const AXElement app = setup.locator->openApplication(setup.browser, PaneLocator::kScanTimeout);
    auto panel = setup.locator->focusedTerminalGroupsContainer(app);
    std::vector<AXElement> textareas;
    if (panel) setup.locator->collectXtermTextareas(panel->container, textareas);
    for (const AXElement& t : textareas) {
      benchmark::DoNotOptimize(setup.locator->paneFrame(t));
      benchmark::DoNotOptimize(setup.locator->paneIdentity(t));
    }
    benchmark::DoNotOptimize(setup.locator->focusedWindowID(app));
    if (textareas.size() != 4) {
      state.SkipWithError(("four terminals, not " + std::to_string(textareas.size()) + (panel ? "" : " (no panel)")).c_str());
      break;
    }
    cpu += cpuSeconds() - before;
  }
  const double perScan = cpu / static_cast<double>(state.iterations());
  state.counters["cpu_ms_per_scan"] = perScan * 1e3;
  state.counters["core_percent_idle"] = perScan / AlwaysOnRings::kScanSpacing * 100;
}
BENCHMARK(BM_AlwaysOnScanFourRings)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace gp

BENCHMARK_MAIN();
