// The app on an X display (a virtual one, Xvfb, started here):
// - the running program, its windows closed (the main window it opens at
//   launch closed as a window manager would), sessions idle: CPU as a share
//   of one core (goal under 0.3 %), and the same with the main window open;
// - the same with a working session, so the capsule pulses ten times a second;
// - an animating ring panel (endless animation), with and without its glow,
//   drawn at up to 60 frames a second in this process (goal under 3 %);
// - the first frame of the shell's popover on screen after the tray's
//   Activate call (goal under 30 ms), through the session bus, a watcher and
//   our item;
// - the main window open on the Sessions tab with N rows at work (their dots
//   wave, their long titles slide): CPU as a share of one core and frames
//   drawn a second, with the share of the window each frame put on screen.
// - resident memory with openbox and a session bus, ten sessions and a long
//   events log (32 MB; GP_BENCH_LOG_MB): the main window closed at launch
//   (goal at most 45 MB), and in a second run the main window on the
//   Sessions tab, then on the Stats tab (goal: at most 30 MB more per 100 MB
//   of log), then on the Settings tab scrolled down through every section
//   and back, then closed again; at scales 1 and 2 (goal at scale 2: at most
//   45 MB open, Settings included). Each stage is split into heap, anonymous
//   mappings, libraries and fonts, and the rest (shared-memory segments), and
//   as the kernel counts it (RssAnon, RssFile, RssShmem).
// The windows are GP_BENCH_WINDOW seconds (default 10).
#include <benchmark/benchmark.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "bench/AppBenchSupport.h"
#include "bench/BenchDesktop.h"
#include "bench/RingPanelLayer.h"
#include "app/shell/MainWindowController.h"
#include "app/widgets/BottomTabBar.h"
#include "bench/ShellBenchSupport.h"
#include "bench/ShownMainWindow.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Process.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SystemClock.h"
#include "platform/graphics/BasicAnimation.h"
#include "platform/graphics/ShapeLayer.h"
#include "platform/ui/Application.h"
#include "platform/ui/Popover.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/StatusItem.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/x11/X11Desktop.h"
#include "platform/x11/X11Tray.h"
#include "platform/x11/X11WindowServer.h"
#include "tests/x11/DisplayProbe.h"
#include "tests/x11/TestServers.h"
#include "tests/x11/TrayWatcher.h"
#include "tests/support/SessionBusAt.h"

namespace {

using namespace gp;

double processCpu() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// Where the program's main window is while it is measured.
enum class MainWindow { Closed, Open };

// Closes the main window the program opens at launch, as the window
// manager's close button would; false when it never appeared or would not
// stay closed. A request that comes while the program is still launching
// may be undone by its launch, so it is sent again until the window stays
// off the screen for a second.
bool closeMainWindow(const std::string& display) {
  x11test::DisplayProbe probe(display);
  if (!probe.ok()) return false;
  xcb_window_t w = 0;
  int closedFor = 0;  // tenths of a second off the screen
  for (int tries = 0; tries < 150 && closedFor < 10; ++tries) {
    if (!w) w = probe.findClient("Glimmerpod", "_NET_WM_WINDOW_TYPE_NORMAL");
    if (w && probe.viewable(w)) {
      probe.sendDeleteRequest(w);
      closedFor = 0;
    } else if (w) {
      ++closedFor;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return closedFor >= 10;
}

// The program with `sessions` sessions in `status`, on the display or, for
// comparison, headless.
void measureProgram(benchmark::State& state, int sessions, const std::string& status, bool onDisplay = true,
                    MainWindow main = MainWindow::Closed) {
  const std::string program = bench::programPath();
  auto display = x11test::VirtualDisplay::start();
  if (::access(program.c_str(), X_OK) != 0 || !display) {
    state.SkipWithError("glimmerpod or Xvfb is missing");
    return;
  }
  bench::TempHome home;
  auto running = bench::startSessions(home, sessions);
  for (auto& s : running) s->writeState(home.dataDir(), status);
  std::vector<std::string> env = bench::appEnvironment(home);
  if (onDisplay) env.push_back("DISPLAY=" + display->name);
  auto pid = bench::spawnQuietly(program, env);
  if (!pid) {
    state.SkipWithError("glimmerpod did not start");
    return;
  }
  if (onDisplay && main == MainWindow::Closed && !closeMainWindow(display->name)) {
    ::kill(*pid, SIGTERM);
    (void)waitFor(*pid, 10);
    state.SkipWithError("the main window did not open or close");
    return;
  }
  std::this_thread::sleep_for(std::chrono::seconds(3));  // started, first refreshes done
  const double window = bench::windowSeconds(10);
  double app = 0, server = 0;
  for (auto _ : state) {
    const bench::CpuSample appBefore = bench::cpuSample(*pid), serverBefore = bench::cpuSample(display->process->pid());
    auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(window));
    double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    app = bench::cpuSecondsBetween(appBefore, bench::cpuSample(*pid)) / elapsed;
    server = bench::cpuSecondsBetween(serverBefore, bench::cpuSample(display->process->pid())) / elapsed;
    state.SetIterationTime(elapsed);
  }
  state.counters["app_cpu_percent_of_core"] = app * 100;
  state.counters["xvfb_cpu_percent_of_core"] = server * 100;
  ::kill(*pid, SIGTERM);
  (void)waitFor(*pid, 10);
}

// The middle of the tab `index` of four along the bottom (1 Stats, 3
// Settings), as BottomTabBar lays them out at `scale` pixels a point, in a
// main window of `frame` (pixels).
std::pair<int, int> tabAt(const x11test::DisplayProbe::Frame& frame, int index, double scale) {
  const double inset = BottomTabBar::kSideInset * scale, spacing = BottomTabBar::kSpacing * scale;
  const double tab = (frame.width - 2 * inset - 3 * spacing) / 4;
  const double x = inset + index * (tab + spacing) + tab / 2;
  return {frame.x + static_cast<int>(x), frame.y + static_cast<int>(frame.height - BottomTabBar::kHeight * scale / 2)};
}

void BM_X11AppMemory(benchmark::State& state) {
  const std::string program = bench::programPath();
  auto display = x11test::VirtualDisplay::start();
  if (::access(program.c_str(), X_OK) != 0 || !display) {
    state.SkipWithError("glimmerpod or Xvfb is missing");
    return;
  }
  auto manager = x11test::WindowManager::start(display->name);
  auto bus = x11test::PrivateBus::start();
  if (!manager || !bus) {
    state.SkipWithError("openbox or dbus-daemon is missing");
    return;
  }
  const double scale = double(state.range(0));
  if (scale != 1) {
    x11test::DisplayProbe probe(display->name);
    probe.setRootText("RESOURCE_MANAGER", "Xft.dpi:\t" + std::to_string(int(96 * scale)) + "\n");
    probe.sync();
  }
  bench::TempHome home;
  auto sessions = bench::startSessions(home, 10);
  for (std::size_t i = 0; i < sessions.size(); ++i) sessions[i]->writeState(home.dataDir(), i % 2 ? "done" : "needs");
  const double logMegabytes = bench::writeLongEventsLog(home);
  std::vector<std::string> env = bench::appEnvironment(home);
  env.push_back("DISPLAY=" + display->name);
  env.push_back("DBUS_SESSION_BUS_ADDRESS=" + bus->address);
  const double settleSeconds = bench::windowSeconds(5);
  const auto settle = [&] { std::this_thread::sleep_for(std::chrono::duration<double>(settleSeconds)); };
  const auto rss = [](pid_t pid) { return bench::statusMegabytes(pid, "VmRSS"); };
  // The resident total and where it sits, under counters named `stage`_….
  const char* shots = std::getenv("GP_X11_SHOTS");
  const auto record = [&](pid_t pid, const std::string& stage) {
    if (shots) {
      x11test::DisplayProbe probe(display->name);
      if (auto shot = probe.capture(0, 0, 1280, 800))
        (void)shot->writePng(std::string(shots) + "/memory-s" + std::to_string(int(scale)) + "-" + stage + ".png");
    }
    state.counters["rss_" + stage + "_mb"] = rss(pid);
    const bench::ResidentSplit split = bench::residentSplit(pid, program);
    state.counters["rss_" + stage + "_heap_mb"] = split.heap;
    state.counters["rss_" + stage + "_anon_mb"] = split.anonymous;
    state.counters["rss_" + stage + "_libs_mb"] = split.libraries + split.fonts + split.program;
    state.counters["rss_" + stage + "_other_mb"] = split.other;  // the shared-memory segments among them
    // The kernel's own split: private memory, mapped files, shared memory (the windows' segments).
    for (const char* kind : {"RssAnon", "RssFile", "RssShmem"})
      state.counters["rss_" + stage + "_" + kind + "_mb"] = bench::statusMegabytes(pid, kind);
  };
  for (auto _ : state) {
    // Closed at launch, as a user who never opens it has it.
    auto pid = bench::spawnQuietly(program, env);
    if (!pid || !closeMainWindow(display->name)) {
      state.SkipWithError("the main window did not open or close");
      return;
    }
    settle();
    record(*pid, "closed");
    ::kill(*pid, SIGTERM);
    (void)waitFor(*pid, 10);

    // Open on the Sessions tab, then on the Stats tab, then closed.
    pid = bench::spawnQuietly(program, env);
    x11test::DisplayProbe probe(display->name);
    xcb_window_t main = 0;
    for (int tries = 0; tries < 100 && !(main && probe.viewable(main)); ++tries) {
      main = probe.findClient("Glimmerpod", "_NET_WM_WINDOW_TYPE_NORMAL");
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    const auto frame = main ? probe.frame(main) : std::nullopt;
    if (!pid || !frame) {
      state.SkipWithError("the main window did not open");
      return;
    }
    settle();
    record(*pid, "sessions_tab");
    // The window grows once the sessions are found: find the tab where it is now.
    const auto grown = probe.frame(main);
    // As a hand clicks: the pointer rests on the tab before the button goes
    // down and up.
    const auto clickTab = [&probe](int x, int y) {
      probe.moveTo(x, y);
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      probe.press();
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      probe.release();
      probe.sync();
    };
    const auto [tabX, tabY] = tabAt(grown ? *grown : *frame, 1, scale);
    clickTab(tabX, tabY);
    settle();
    record(*pid, "stats_tab");
    const auto onStats = probe.frame(main);
    const auto [settingsX, settingsY] = tabAt(onStats ? *onStats : grown ? *grown : *frame, 3, scale);
    clickTab(settingsX, settingsY);
    // Down the whole page with the wheel, so every section and its previews
    // show once, then back to the top, where the tab opens.
    const auto onSettings = probe.frame(main);
    const auto [pageX, pageY] = onSettings ? std::pair{onSettings->x + int(onSettings->width / 2),
                                                       onSettings->y + int(onSettings->height / 2)}
                                           : std::pair{settingsX, settingsY - 100};
    for (int button : {5, 4}) {
      for (int step = 0; step < 80; ++step) {
        probe.click(pageX, pageY, button);
        probe.sync();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
    }
    settle();
    record(*pid, "settings_tab");
    if (!closeMainWindow(display->name)) state.SkipWithError("the main window did not close");
    settle();
    record(*pid, "after_settings_closed");
    ::kill(*pid, SIGTERM);
    (void)waitFor(*pid, 10);
    state.SetIterationTime(1);
  }
  state.counters["stats_tab_mb_per_100mb_log"] =
      (state.counters["rss_stats_tab_mb"] - state.counters["rss_sessions_tab_mb"]) * 100 / logMegabytes;
  state.counters["events_log_mb"] = logMegabytes;
}
BENCHMARK(BM_X11AppMemory)->ArgName("scale")->Arg(1)->Arg(2)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void BM_HeadlessAppIdle(benchmark::State& state) { measureProgram(state, 10, "idle", false); }
void BM_X11AppIdle(benchmark::State& state) { measureProgram(state, 10, "idle"); }
void BM_X11AppIdleMainWindowOpen(benchmark::State& state) { measureProgram(state, 10, "idle", true, MainWindow::Open); }
void BM_X11AppPulsingCapsule(benchmark::State& state) { measureProgram(state, 1, "working"); }
BENCHMARK(BM_HeadlessAppIdle)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_X11AppIdle)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_X11AppIdleMainWindowOpen)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_X11AppPulsingCapsule)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// Our application on a fresh display, in this process.
struct Desktop : bench::BenchDesktop {
  explicit Desktop(bool ok = true) : BenchDesktop({.connect = ok}) {}
};

// A ring panel around a 400 × 300 point rectangle, as the focus ring draws
// one: a stroked rounded-rectangle shape layer whose opacity breathes
// forever, with its glow (a blurred shadow in the accent) when range(0) is 1.
void BM_X11AnimatingRing(benchmark::State& state) {
  Desktop d;
  if (!d.app) {
    state.SkipWithError("no display");
    return;
  }
  const bool glow = state.range(0) != 0;
  Window w(*d.app, Rect::make(300, 200, 448, 348), windowstyle::kBorderless | windowstyle::kNonactivatingPanel);
  w.setOpaque(false);
  w.setBackgroundColor(DynamicColor::fixed(Color::clear()));
  w.setIgnoresMouseEvents(true);
  auto ring = bench::ringPanelLayer(glow ? 0.9 : 0);
  w.contentView()->layer()->addSublayer(ring);
  auto breathe = BasicAnimation::fromTo("opacity", 0.45, 1.0, 0.7);
  breathe.autoreverses = true;
  breathe.repeatCount = kRepeatForever;
  ring->addAnimation(breathe, "pulse", d.clock.media().now());
  w.orderFront();
  d.loop.runFor(1);
  const double window = bench::windowSeconds(10);
  double share = 0;
  uint64_t frames = 0;
  for (auto _ : state) {
    double before = processCpu();
    uint64_t framesBefore = d.desktop->server().framesDrawn();
    auto start = std::chrono::steady_clock::now();
    d.loop.runFor(window);
    double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    share = (processCpu() - before) / elapsed;
    frames = d.desktop->server().framesDrawn() - framesBefore;
    state.SetIterationTime(elapsed);
  }
  state.counters["cpu_percent_of_core"] = share * 100;
  state.counters["frames_per_second"] = static_cast<double>(frames) / window;
}
BENCHMARK(BM_X11AnimatingRing)->Arg(0)->Arg(1)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// The main window on a fresh display with range(0) sessions at work, each
// with a title too long for its row.
void BM_X11MainWindowAnimatingRows(benchmark::State& state) {
  Desktop d;
  if (!d.app) {
    state.SkipWithError("no display");
    return;
  }
  const int count = static_cast<int>(state.range(0));
  bench::BenchShell shell(*d.app, d.loop, d.clock.wall(), count);
  {
    bench::ShownMainWindow shown(shell, *d.app, d.loop, d.clock.wall(), count, MainTab::sessions);
    MainWindowController& main = shown.main;
    X11WindowServer& server = d.desktop->server();
    const double window = bench::windowSeconds(10);
    double share = 0;
    uint64_t frames = 0, pixels = 0;
    for (auto _ : state) {
      double before = processCpu();
      uint64_t framesBefore = server.framesDrawn(), pixelsBefore = server.pixelsPut();
      auto start = std::chrono::steady_clock::now();
      d.loop.runFor(window);
      double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      share = (processCpu() - before) / elapsed;
      frames = server.framesDrawn() - framesBefore;
      pixels = server.pixelsPut() - pixelsBefore;
      state.SetIterationTime(elapsed);
    }
    const Image* last = server.lastDrawn(main.window()->windowNumber());
    double windowPixels = last ? double(last->width()) * last->height() : 0;
    state.counters["cpu_percent_of_core"] = share * 100;
    state.counters["frames_per_second"] = static_cast<double>(frames) / window;
    state.counters["window_share_put_per_frame"] =
        frames && windowPixels > 0 ? static_cast<double>(pixels) / static_cast<double>(frames) / windowPixels : 0;
  }
}
BENCHMARK(BM_X11MainWindowAnimatingRows)->Arg(1)->Arg(5)->Arg(20)->Iterations(1)->UseManualTime()->Unit(
    benchmark::kSecond);

void BM_X11FirstPopoverFrameAfterActivate(benchmark::State& state) {
  Desktop d;
  auto bus = x11test::PrivateBus::start();
  if (!d.app || !bus) {
    state.SkipWithError("no display or bus");
    return;
  }
  x11test::TrayWatcher watcher(d.loop, bus->address);
  auto tray = X11Tray::start(*d.desktop, {test::sessionBusAt(d.loop, bus->address)});
  // The real shell with 20 published sessions: its capsule in the tray, its
  // popover opening below the click.
  bench::BenchShell shell(*d.app, d.loop, d.clock.wall(), 20);
  Popover& popover = shell.shell->popover().popover();
  auto pump = [&](const std::function<bool()>& done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done() && std::chrono::steady_clock::now() < deadline) d.loop.runFor(0.0005);
    return done();
  };
  if (!pump([&] { return tray->inTray() && !watcher.registered.empty(); })) {
    state.SkipWithError("the item did not reach the tray");
    return;
  }
  std::string service = watcher.registered.front();
  X11WindowServer& server = d.desktop->server();
  double worst = 0;
  for (auto _ : state) {
    uint64_t drawn = server.framesDrawn();
    auto start = std::chrono::steady_clock::now();
    watcher.call(service, "Activate", 900, 10);
    bool shown = pump([&] {
      return popover.isShown() && popover.window() && server.framesDrawn() > drawn &&
             server.lastDrawn(popover.window()->windowNumber());
    });
    double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!shown) {
      state.SkipWithError("the popover did not show");
      return;
    }
    worst = std::max(worst, elapsed);
    state.SetIterationTime(elapsed);
    shell.shell->popover().close();
    d.loop.runFor(0.02);  // the close reaches the display
  }
  state.counters["worst_ms"] = worst * 1000;
}
BENCHMARK(BM_X11FirstPopoverFrameAfterActivate)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return gp::bench::runKeepingFrameBuffers(argc, argv); }
