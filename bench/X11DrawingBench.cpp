// What drawing costs on an X display: the main window on a fresh Xvfb with
// openbox, holding ten sessions as the user's does, of which range(0) are at
// work (their dots wave, their long titles slide), on the tab range(1)
// (0 Sessions, 1 Stats, 2 Recent), at the scale range(2). The CPU of this process (the
// app) and of the X server are counted apart, with the frames a second and
// the share of the window each frame put on screen. At the same time a plain
// Cairo + MIT-SHM client (bench_cairo_shm_floor), on a display of its own
// with its own openbox, redraws a region of the same size in a window of the
// same size at the same rate: the floor, measured beside the app so that the
// rest of the machine weighs on both alike, in GP_BENCH_TURNS turns (default
// 5), each floor drawing what the app drew the turn before: a new floor
// client each turn, so no one process's luck with its core decides.
// Goals: a still window (no row at work) at most 0.2 % of a core and no
// frames; one row at work at most 2 %, five at most 4 % (app and server), and
// within twice the floor.
// BM_X11DrawingSettings: the Settings tab of that window scrolled to the
// section range(0) (0 hot keys … 5 permissions). The list preview at the top
// of Display and the ring preview of Highlights move by design, at their own
// rates and only while in sight; every other section requests no frames.
// BM_X11DrawingRing: a focus ring's panel breathing, the same counts (goal
// 3 % at scale 1, twice that at scale 2).
// Each also counts what a frame takes from the heap through operator new
// (every thread's, mostly the main thread's): a frame that only carries
// animations on should reuse what the last one had.
// The windows are GP_BENCH_WINDOW seconds (default 10).
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <thread>

#include "app/settingswindow/SettingsDeepLink.h"
#include "app/settingswindow/SettingsPane.h"
#include "app/shell/MainWindowController.h"
#include "app/widgets/AnimationHelpers.h"
#include "bench/AppBenchSupport.h"
#include "bench/BenchDesktop.h"
#include "bench/FloorClient.h"
#include "bench/RingPanelLayer.h"
#include "bench/ShellBenchSupport.h"
#include "bench/ShownMainWindow.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Process.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SystemClock.h"
#include "platform/graphics/BasicAnimation.h"
#include "platform/graphics/ShapeLayer.h"
#include "platform/simulated/SimulatedDesktop.h"
#include "platform/simulated/SimulatedServices.h"
#include "platform/ui/Application.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "platform/x11/X11Desktop.h"
#include "platform/x11/X11WindowServer.h"
#include "tests/x11/DisplayProbe.h"
#include "tests/x11/TestServers.h"

namespace {
std::atomic<uint64_t> heapAllocations{0};
}  // namespace

void* operator new(std::size_t size) {
  heapAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace gp;

double processCpu() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

constexpr int kScreenWidth = 3000, kScreenHeight = 800;  // room for every window at scale 2

// Our application on a fresh display with a window manager, at `scale`.
struct Desktop : bench::BenchDesktop {
  explicit Desktop(double scale)
      : BenchDesktop({.windowManager = true, .scale = scale, .screenWidth = kScreenWidth, .screenHeight = kScreenHeight}) {}

  // The floor's display, as ours (a screen of the same size, openbox),
  // started when first asked for.
  bool floorDisplay() {
    if (!floor) {
      floor = x11test::VirtualDisplay::start(kScreenWidth, kScreenHeight);
      if (floor) floorManager = x11test::WindowManager::start(floor->name);
    }
    return floor != nullptr;
  }
  std::unique_ptr<x11test::VirtualDisplay> floor;
  std::unique_ptr<x11test::WindowManager> floorManager;
};

struct Costs {
  double app = 0, server = 0, framesPerSecond = 0, pixelsPerFrame = 0, allocationsPerFrame = 0;
  double rectanglesPerFrame = 0;  // put requests
  // Ticks of the frame clock that drew and put nothing, over the frames that did.
  double idleTicksPerFrame = 0;
  bool reported = true;  // a floor's: every client reported its figures
};

// Runs the loop for `seconds` and counts what it cost.
Costs measureLoop(Desktop& d, double seconds) {
  X11WindowServer& server = d.desktop->server();
  const pid_t xpid = d.display->process->pid();
  const double cpu = processCpu();
  const bench::CpuSample x = bench::cpuSample(xpid);
  uint64_t frames = server.framesDrawn(), pixels = server.pixelsPut(), rectangles = server.rectanglesPut();
  const uint64_t ticks = server.framesRun();
  const uint64_t allocations = heapAllocations.load();
  auto start = std::chrono::steady_clock::now();
  d.loop.runFor(seconds);
  const uint64_t allocated = heapAllocations.load() - allocations;
  double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  Costs c;
  c.app = (processCpu() - cpu) / elapsed * 100;
  c.server = bench::cpuSecondsBetween(x, bench::cpuSample(xpid)) / elapsed * 100;
  frames = server.framesDrawn() - frames;
  c.framesPerSecond = double(frames) / elapsed;
  c.pixelsPerFrame = frames ? double(server.pixelsPut() - pixels) / double(frames) : 0;
  c.allocationsPerFrame = frames ? double(allocated) / double(frames) : 0;
  c.rectanglesPerFrame = frames ? double(server.rectanglesPut() - rectangles) / double(frames) : 0;
  c.idleTicksPerFrame = frames ? double(server.framesRun() - ticks - frames) / double(frames) : 0;
  return c;
}

void stopAnimations(Layer& l) {
  l.removeAllAnimations();
  if (l.mask()) stopAnimations(*l.mask());
  for (const auto& sub : l.sublayers()) stopAnimations(*sub);
}

// How many pixels of the window's picture, built frame by frame from the
// parts that changed, differ from a whole drawing of it once its animations
// are stopped where they are (the frames after that clean up after them).
double unlikeWholeDrawing(Desktop& d, Window& w) {
  X11WindowServer& server = d.desktop->server();
  stopAnimations(*w.rootView()->layer());
  d.loop.runFor(0.2);
  server.drawPendingNow();
  const Image* last = server.lastDrawn(w.windowNumber());
  if (!last) return -1;
  Image whole = w.render(d.clock.media().now(), last->scale());
  if (whole.width() != last->width() || whole.height() != last->height()) return -1;
  double differing = 0;
  Rect where;
  for (int y = 0; y < whole.height(); ++y)
    for (int x = 0; x < whole.width(); ++x) {
      Rgba8 p = whole.pixel(x, y), q = last->pixel(x, y);
      if (std::abs(p.r - q.r) > 2 || std::abs(p.g - q.g) > 2 || std::abs(p.b - q.b) > 2 || std::abs(p.a - q.a) > 2) {
        ++differing;
        where = where.united(Rect::make(x, y, 1, 1));
      }
    }
  if (const char* shot = std::getenv("GP_BENCH_SHOT"); shot && differing > 0) {
    (void)whole.writePng(std::string(shot) + "-whole.png");
    std::fprintf(stderr, "unlike a whole drawing within %g,%g %g×%g\n", where.minX(), where.minY(), where.width(),
                 where.height());
  }
  return differing;
}

void report(benchmark::State& state, const Costs& app, const Costs& floor, double windowPixels) {
  state.counters["app_cpu_percent"] = app.app;
  state.counters["xserver_cpu_percent"] = app.server;
  state.counters["frames_per_second"] = app.framesPerSecond;
  state.counters["heap_allocations_per_frame"] = app.allocationsPerFrame;
  state.counters["window_share_per_frame"] = windowPixels > 0 ? app.pixelsPerFrame / windowPixels : 0;
  state.counters["rectangles_put_per_frame"] = app.rectanglesPerFrame;
  state.counters["idle_ticks_per_frame"] = app.idleTicksPerFrame;
  state.counters["floor_cpu_percent"] = floor.app;
  state.counters["floor_xserver_cpu_percent"] = floor.server;
  // The goal reads on this one: the window's cost, its server's share
  // included, over the floor's.
  const double floorTotal = floor.app + floor.server;
  state.counters["ratio_to_floor"] = floorTotal > 0 ? (app.app + app.server) / floorTotal : 0;
}

// Where the app's window lies on its screen (root pixels): the floor's
// window takes the same place on its own.
std::pair<int, int> placeOf(Desktop& d, const Window& w) {
  const X11Geometry& g = d.desktop->server().geometry();
  const Rect f = w.frame();
  const ScreenPoint topLeft = g.screenToPixels({f.minX(), f.maxY()});
  return {std::max(0, int(std::floor(topLeft.x))), std::max(0, int(std::floor(topLeft.y)))};
}

// One turn: the app's loop for `seconds` and, at the same moment on a display
// of its own, the floor drawing as much as the app did in `like` (a band as
// wide as the window, as many pixels a frame, at its rate), so that whatever
// else the machine runs weighs on both alike. The floor's share is that of
// its drawing alone, as it reports it (starting a process, connecting and
// loading a font are no part of what a frame costs), and its server's over
// the same time; the app's loop runs while the floor sets up.
std::pair<Costs, Costs> measureTurn(Desktop& d, const Window& w, Size px, const Costs& like, double seconds) {
  Costs floor;
  std::optional<bench::FloorRun> run;
  if (like.framesPerSecond > 0 && like.pixelsPerFrame > 0 && px.width > 0 && d.floorDisplay()) {
    const int width = int(px.width), height = int(px.height);
    const int band = std::clamp(int(std::ceil(like.pixelsPerFrame / width)), 1, height);
    run.emplace(d.floor->name, std::vector<bench::FloorWindow>{{width, height, width, band, placeOf(d, w)}},
                like.framesPerSecond, seconds);
    const auto setUpBy = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!run->drawing() && std::chrono::steady_clock::now() < setUpBy) d.loop.runFor(0.005);
    floor.framesPerSecond = like.framesPerSecond;
    floor.pixelsPerFrame = double(width) * band;
  }
  const pid_t floorServer = d.floor ? d.floor->process->pid() : 0;
  const bench::CpuSample x = run ? bench::cpuSample(floorServer) : bench::CpuSample{};
  const auto start = std::chrono::steady_clock::now();
  const Costs app = measureLoop(d, seconds);
  if (run) {
    const std::optional<double> share = run->finish();
    floor.reported = share.has_value();
    floor.app = share.value_or(0);
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    floor.server = elapsed > 0 ? bench::cpuSecondsBetween(x, bench::cpuSample(floorServer)) / elapsed * 100 : 0;
  }
  return {app, floor};
}

// What a window and the floor cost over the bench's window of seconds, in
// turns, and the window's last picture.
struct Measured {
  Costs app, floor;
  const Image* last = nullptr;
  Size px;
};

// How many turns the window is split into: GP_BENCH_TURNS, else 5. The floor
// of each turn draws as much as the app did in the turn before (the first
// after a short turn of the app's alone).
int turnCount() {
  const char* v = std::getenv("GP_BENCH_TURNS");
  const int n = v ? std::atoi(v) : 0;
  return n > 0 ? n : 5;
}

Measured measureWindow(benchmark::State& state, Desktop& d, const Window& w) {
  const int turns = turnCount();
  const double window = bench::windowSeconds(10), turn = window / turns;
  Measured m;
  auto add = [turns](Costs& sum, const Costs& c) {
    sum.app += c.app / turns, sum.server += c.server / turns, sum.framesPerSecond += c.framesPerSecond / turns;
    sum.pixelsPerFrame += c.pixelsPerFrame / turns, sum.allocationsPerFrame += c.allocationsPerFrame / turns;
    sum.rectanglesPerFrame += c.rectanglesPerFrame / turns, sum.idleTicksPerFrame += c.idleTicksPerFrame / turns;
  };
  auto lastPicture = [&] {
    m.last = d.desktop->server().lastDrawn(w.windowNumber());
    if (m.last) m.px = Size{double(m.last->width()), double(m.last->height())};
  };
  // The floor's display and its manager settle while the app's loop runs
  // alone (that turn, two seconds at most, tells the floor what to draw).
  (void)d.floorDisplay();
  Costs like = measureLoop(d, std::min(2.0, turn));
  lastPicture();
  for (auto _ : state) {
    for (int i = 0; i < turns; ++i) {
      const auto [app, floor] = measureTurn(d, w, m.px, like, turn);
      if (!floor.reported) {
        state.SkipWithError("a floor client reported nothing");
        return m;
      }
      add(m.app, app);
      add(m.floor, floor);
      lastPicture();
      like = app;
    }
    state.SetIterationTime(window);
  }
  return m;
}

void reportWithFloor(benchmark::State& state, const Measured& m) {
  report(state, m.app, m.floor, m.px.width * m.px.height);
}

void BM_X11DrawingMainWindow(benchmark::State& state) {
  const double scale = double(state.range(2));
  Desktop d(scale);
  if (!d.app) {
    state.SkipWithError("no display");
    return;
  }
  const int working = int(state.range(0));
  bench::BenchShell shell(*d.app, d.loop, d.clock.wall(), 10);
  {
    bench::ShownMainWindow shown(shell, *d.app, d.loop, d.clock.wall(), working, static_cast<MainTab>(state.range(1)));
    MainWindowController& main = shown.main;
    const Measured m = measureWindow(state, d, *main.window());
    state.counters["pixels_unlike_whole_drawing"] = unlikeWholeDrawing(d, *main.window());
    reportWithFloor(state, m);
    if (const char* shot = std::getenv("GP_BENCH_SHOT"); shot && m.last)
      (void)m.last->writePng(std::string(shot) + "-" + std::to_string(working) + "-" +
                           std::to_string(state.range(1)) + "-" + std::to_string(int(scale)) + ".png");
  }
}
BENCHMARK(BM_X11DrawingMainWindow)
    ->ArgNames({"working", "tab", "scale"})
    ->Args({0, 0, 1})
    ->Args({0, 1, 1})
    ->Args({0, 1, 2})
    ->Args({0, 2, 1})
    ->Args({1, 0, 1})
    ->Args({1, 2, 1})
    ->Args({5, 0, 1})
    ->Args({1, 0, 2})
    ->Args({5, 0, 2})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

void BM_X11DrawingSettings(benchmark::State& state) {
  Desktop d(1);
  if (!d.app) {
    state.SkipWithError("no display");
    return;
  }
  bench::BenchShell shell(*d.app, d.loop, d.clock.wall(), 10);
  auto simulated = std::make_shared<SimulatedDesktop>();
  DesktopServices services = makeSimulatedServices(simulated, d.loop);
  SettingsDeepLink deepLink;
  std::shared_ptr<SettingsPane> pane;
  MainWindowPanes panes;
  panes.settings = [&](const PaneLinks&) {
    pane = std::make_shared<SettingsPane>(shell.ctx,
                                          SettingsPaneServices{*d.app, deepLink, services.sounds.get(),
                                                               services.accessibility.get(), services.workspace.get()});
    return pane;
  };
  {
    bench::ShownMainWindow shown(shell, *d.app, d.loop, d.clock.wall(), 0, MainTab::settings, std::move(panes));
    MainWindowController& main = shown.main;
    if (!pane) {
      state.SkipWithError("no Settings pane");
      return;
    }
    pane->scrollToSection(int(state.range(0)));  // as the section's pill does
    d.loop.runFor(2);                             // the jump, then the scroll knob's fade
    const Measured m = measureWindow(state, d, *main.window());
    if (const char* shot = std::getenv("GP_BENCH_SHOT"); shot && m.last)
      (void)m.last->writePng(std::string(shot) + "-settings-" + std::to_string(state.range(0)) + ".png");
    state.counters["pixels_unlike_whole_drawing"] = unlikeWholeDrawing(d, *main.window());
    reportWithFloor(state, m);
  }
}
BENCHMARK(BM_X11DrawingSettings)
    ->ArgName("section")
    ->DenseRange(0, SettingsPane::kSectionCount - 1)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

// A focus ring's panel around a 400 × 300 point rectangle: a stroked rounded
// rectangle with its glow whose opacity breathes forever.
void BM_X11DrawingRing(benchmark::State& state) {
  Desktop d(double(state.range(0)));
  if (!d.app) {
    state.SkipWithError("no display");
    return;
  }
  Window w(*d.app, Rect::make(300, 200, 448, 348), windowstyle::kBorderless | windowstyle::kNonactivatingPanel);
  w.setOpaque(false);
  w.setBackgroundColor(DynamicColor::fixed(Color::clear()));
  w.setIgnoresMouseEvents(true);
  auto ring = bench::ringPanelLayer(0.9);
  w.contentView()->layer()->addSublayer(ring);
  auto breathe = BasicAnimation::fromTo("opacity", 0.45, 1.0, 0.7);
  breathe.autoreverses = true;
  breathe.repeatCount = kRepeatForever;
  breathe.framesPerSecond = anim::kRingFadeFrames;  // as the ring's own pulses
  ring->addAnimation(breathe, "pulse", d.clock.media().now());
  w.orderFront();
  d.loop.runFor(1);
  reportWithFloor(state, measureWindow(state, d, w));
}
BENCHMARK(BM_X11DrawingRing)->ArgName("scale")->Arg(1)->Arg(2)->Iterations(1)->UseManualTime()->Unit(
    benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) { return gp::bench::runKeepingFrameBuffers(argc, argv); }
