// The always-on rings against a real Chromium on the accessibility bus: a
// page shaped like an editor (1,000 plain rows beside a terminal panel of
// two panes, each hosting a watched session), the focus ring built as the
// program builds it (the bus's accessibility, the display's window list, its
// own ring queue) with both rings up and the refresh publishing every 2.5 s.
// Nothing moves. CPU as a share of one core, over GP_BENCH_WINDOW seconds
// (default 20) each:
// - floor: the same desktop, page and refreshes with the always-on setting
//   off, before and after the rings' window: what this process and the
//   browser spend without the rings;
// - rings: the setting on, both rings shown.
// Goals: the rings add at most 0.5 % of a core to this process and 0.3 % to
// the browser (all its processes), which answers the rings' reads.
// Starts its own Xvfb, session bus and accessibility bus; skips without
// Chromium or at-spi2-core.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/core/model/SessionRow.h"
#include "app/focusring/RecordingRingDisplay.h"
#include "app/focusring/TerminalFocusRing.h"
#include "app/settings/AppSettings.h"
#include "bench/AppBenchSupport.h"
#include "bench/EditorPage.h"
#include "platform/atspi/AccessibilityBusStatus.h"
#include "platform/atspi/AtspiAccessibility.h"
#include "platform/dbus/SessionBus.h"
#include "platform/foundation/MemoryDefaults.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RecordingSystemLog.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SystemClock.h"
#include "platform/foundation/ThreadQueueFactory.h"
#include "platform/simulated/SimulatedDesktop.h"
#include "platform/simulated/SimulatedScreens.h"
#include "platform/simulated/SimulatedWorkspace.h"
#include "platform/system/ProcTable.h"
#include "platform/ui/EventMonitors.h"
#include "platform/x11/X11SystemServices.h"
#include "tests/atspi/ChromiumDesktop.h"

namespace gp {
namespace {


// CPU seconds of every process in the browser's process group.
double groupCpuSeconds(pid_t group) {
  double total = 0;
  DIR* proc = ::opendir("/proc");
  if (!proc) return 0;
  while (dirent* e = ::readdir(proc)) {
    const pid_t pid = static_cast<pid_t>(std::atoi(e->d_name));
    if (pid <= 0) continue;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    const auto close = line.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(line.substr(close + 2));
    std::string state;
    long ppid = 0, pgrp = 0;
    rest >> state >> ppid >> pgrp;
    if (pgrp == group) total += std::max(0.0, bench::cpuSeconds(pid));
  }
  ::closedir(proc);
  return total;
}

// The display's window list, counting its reads (any thread).
class CountedWindowList final : public WindowList {
 public:
  explicit CountedWindowList(std::shared_ptr<WindowList> list) : list_(std::move(list)) {}
  std::vector<WindowInfo> windows(Option option) const override {
    ++reads;
    return list_->windows(option);
  }
  Subscription watchChanges(std::function<void()> fn) const override { return list_->watchChanges(std::move(fn)); }
  mutable std::atomic<long> reads{0};

 private:
  std::shared_ptr<WindowList> list_;
};

struct Rings {
  atspitest::ChromiumDesktop chromium;
  SystemClock clock;
  RunLoop loop{clock.media()};
  ThreadQueueFactory queues;
  ProcTable processes;
  std::unique_ptr<dbus::SessionBus> session;
  std::unique_ptr<X11SystemServices> x11;
  std::shared_ptr<CountedWindowList> windows;
  std::shared_ptr<AtspiAccessibility> ax;
  std::unique_ptr<atspi::AccessibilityBusStatus> status;
  std::shared_ptr<SimulatedDesktop> apps = std::make_shared<SimulatedDesktop>();
  SimulatedScreens screens{apps};
  std::unique_ptr<SimulatedWorkspace> workspace;
  MemoryDefaults defaults;
  NotificationCenter center{loop};
  AppSettings settings{defaults, center, "/nonexistent/data", [] { return std::vector<std::string>{"en"}; }};
  RecordingSystemLog log;
  EventMonitors monitors;
  std::shared_ptr<RecordingRingDisplay> display = std::make_shared<RecordingRingDisplay>();
  std::shared_ptr<TerminalFocusRing> ring;
  std::vector<SessionRow> rows;
  pid_t browser = -1;

  bool start() {
    if (!atspitest::ChromiumDesktop::missing().empty() || !chromium.start() || !chromium.setAccessibility(true))
      return false;
    const std::string page = chromium.folder() + "/page.html";
    std::ofstream(page) << bench::editorPage(1000, 2);
    std::ofstream(chromium.folder() + "/terminals-1.json")
        << R"([{"pid": 100, "name": "project1"}, {"pid": 200, "name": "project2"}])";
    browser = chromium.showPage(page, true);
    auto bus = dbus::SessionBus::connect(loop, chromium.busAddress());
    X11SystemOptions options;
    options.display = chromium.display();
    auto services = X11SystemServices::connect(loop, processes, options);
    if (browser <= 0 || !bus || !services) return false;
    session = std::move(*bus);
    x11 = std::move(*services);
    windows = std::make_shared<CountedWindowList>(x11->windowList());
    ax = std::make_shared<AtspiAccessibility>(loop, AtspiAccessibility::Options{.scale = 1, .windows = x11->windowList()});
    bool attached = false;
    status = std::make_unique<atspi::AccessibilityBusStatus>(
        *session, atspi::AccessibilityBusStatus::Handlers{.address = [&](const std::string& a) {
          attached = ax->attach(a).ok();
        }});
    status->start();
    // The browser stands as the editor in the workspace, in front.
    if (!apps->addApplication(sim::Application{.pid = browser, .desktopId = "code", .name = "Code"}) ||
        !apps->setFrontmost(browser))
      return false;
    workspace = std::make_unique<SimulatedWorkspace>(apps, loop);
    ring = TerminalFocusRing::create(
        TerminalFocusRing::Services{loop, queues, clock.wall(), settings, log, *ax, *windows, screens,
                                    *workspace, processes, monitors, chromium.folder(), "com.glimmerpod.app"},
        display);
    for (std::int32_t shell : {100, 200}) {
      SessionRow r;
      r.shellPid = shell;
      r.status = SessionStatus::needs;
      r.cwd = "/p/" + std::to_string(shell);
      rows.push_back(r);
    }
    // Both rings up: the page has drawn and its focus is known.
    settings.setRingAlwaysOn(true);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (display->overlays().size() < 2) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      if (attached) ring->updateAlwaysOn(rows);
      loop.runFor(0.5);
    }
    return true;
  }

  // This process's and the browser's CPU shares over `seconds`, the
  // refresh publishing every 2.5 s meanwhile; `readsPerSecond`: the rings'
  // window-list reads.
  std::pair<double, double> measure(double seconds, double* readsPerSecond = nullptr) {
    const long readsBefore = windows->reads;
    // The browser's processes are counted outside the window, so this
    // process's reading of /proc stays out of its own figure.
    const double editor = groupCpuSeconds(browser);
    const bench::CpuSample app = bench::cpuSample(::getpid());
    const auto start = std::chrono::steady_clock::now();
    double elapsed = 0;
    while (elapsed < seconds) {
      ring->updateAlwaysOn(rows);
      loop.runFor(std::min(2.5, seconds - elapsed));
      elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const double appCpu = bench::cpuSecondsBetween(app, bench::cpuSample(::getpid()));
    const double editorCpu = groupCpuSeconds(browser) - editor;
    if (readsPerSecond) *readsPerSecond = static_cast<double>(windows->reads - readsBefore) / elapsed;
    return {appCpu / elapsed * 100, editorCpu / elapsed * 100};
  }

  ~Rings() {
    if (ring) ring->stopWork();
    ring.reset();
    loop.discardPendingWork();
  }
};

void BM_AlwaysOnRingsTwoPanesStill(benchmark::State& state) {
  Rings r;
  if (!r.start()) {
    state.SkipWithError("no Chromium on an accessibility bus here, or the rings did not come up");
    return;
  }
  const double window = bench::windowSeconds(20);
  std::pair<double, double> rings{}, floor{};
  double reads = 0;
  const auto ringsOn = [&](bool on) {
    r.settings.setRingAlwaysOn(on);
    r.ring->updateAlwaysOn(r.rows);
    r.loop.runFor(2);
  };
  for (auto _ : state) {
    // The floor on both sides of the rings' window, so the browser's
    // settling after its start weighs on neither alone.
    ringsOn(false);
    const auto before = r.measure(window);
    ringsOn(true);
    rings = r.measure(window, &reads);
    if (r.display->overlays().size() != 2) state.SkipWithError("a ring went while nothing moved");
    ringsOn(false);
    const auto after = r.measure(window);
    floor = {(before.first + after.first) / 2, (before.second + after.second) / 2};
  }
  state.counters["app_cpu_percent"] = rings.first;
  state.counters["app_floor_cpu_percent"] = floor.first;
  state.counters["app_added_cpu_percent"] = rings.first - floor.first;
  state.counters["editor_cpu_percent"] = rings.second;
  state.counters["editor_floor_cpu_percent"] = floor.second;
  state.counters["editor_added_cpu_percent"] = rings.second - floor.second;
  state.counters["window_list_reads_per_s"] = reads;
}
BENCHMARK(BM_AlwaysOnRingsTwoPanesStill)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

}  // namespace
}  // namespace gp

BENCHMARK_MAIN();
