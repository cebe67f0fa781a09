// What the built program's drawing costs as its user runs it, against a
// floor. The program runs on an X display of its own (Xvfb with openbox)
// beside real xterms, with sessions fed through its hook files: three at work
// with full-length titles in its open main window (their dots wave; the
// pointer rests on the first, which shows it hovered), one that waits and is answered, so that the program jumps to
// another's xterm and rings it, and waits again, so that a toast shows beside
// the ring. The program's and the X server's CPU are measured while ring and
// toast show (2.5 s of each of GP_BENCH_RINGS rings, default 5).
//
// What the program draws in each of its windows (the pixels and the frames a
// second) is read from the server (DAMAGE) in the first two rings (the
// first of two), the lesson, whose CPU is not counted: the second, like every
// ring after it, has the toast before it fading away. The rings measured are
// not watched. A watcher costs the watched server alone: it tracks every
// rectangle drawn and sends an event for each box of it the window's shape
// leaves (a hundred a frame for a ring), about a tenth of the server's share
// here, which a desktop without a compositing manager does not otherwise pay
// and the floor's server never did.
//
// The floor: bench_cairo_shm_floor, a plain Cairo + MIT-SHM client, one per
// window of the program, each as large, drawing as many pixels a frame at the
// same frames a second, on a display of its own with its own openbox. Measured
// both ways, each ring:
// - "concurrent": drawing what the lesson's last ring drew, at the same time
//   as the program is measured, so that the rest of a shared machine weighs
//   on both alike;
// - "alone": right after, as long, with the program stopped (SIGSTOP), its
//   server measured from a second after the floor's windows came up.
// Goal: the program and its server within twice the floor and its server by
// both, at scale 1 and 2; the program's resident memory with ring and toast
// showing at scale 2 at most 40 MB. A table of the figures follows the run.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench/AppBenchSupport.h"
#include "bench/DamageWatch.h"
#include "bench/FloorClient.h"
#include "bench/ProgramRingScene.h"

namespace {

using namespace gp;

// What one of the program's windows drew over a measured span.
struct WindowDrawing {
  bench::ProbeFrame frame;
  double pixelsPerFrame = 0, framesPerSecond = 0;
};

// Floor clients for `drawn`, one a window at its own rate, on `display`,
// drawing for `seconds` once set up.
std::vector<std::unique_ptr<bench::FloorRun>> startFloors(const std::string& display,
                                                          const std::vector<WindowDrawing>& drawn, double seconds) {
  std::vector<std::unique_ptr<bench::FloorRun>> runs;
  for (const WindowDrawing& d : drawn) {
    const int width = int(d.frame.width), height = int(d.frame.height);
    if (width <= 0 || height <= 0 || d.framesPerSecond <= 0 || d.pixelsPerFrame <= 0) continue;
    const int band = std::clamp(int(std::ceil(d.pixelsPerFrame / width)), 1, height);
    runs.push_back(std::make_unique<bench::FloorRun>(
        display, std::vector<bench::FloorWindow>{{width, height, width, band, std::pair{d.frame.x, d.frame.y}}},
        d.framesPerSecond, seconds));
  }
  const auto setUpBy = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  for (auto& run : runs)
    while (!run->drawing() && std::chrono::steady_clock::now() < setUpBy)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
  return runs;
}

// None when a client reported nothing: the floor would be too low without it.
std::optional<double> finishFloors(std::vector<std::unique_ptr<bench::FloorRun>>& runs) {
  double share = 0;
  bool every = true;
  for (auto& run : runs) {
    const std::optional<double> one = run->finish();
    every = every && one;
    share += one.value_or(0);
  }
  runs.clear();
  if (!every) return std::nullopt;
  return share;
}

struct Row {
  std::string figure;
  double here = 0, floor = 0;
  std::string goal;
  bool ratio = true;
};
std::vector<Row>& tableRows() {
  static std::vector<Row> rows;
  return rows;
}

void BM_X11AppDrawingAsUsed(benchmark::State& state) {
  const double scale = double(state.range(0));
  bench::ProgramRingScene scene;
  const int screenWidth = 1280 * int(scale), screenHeight = 800 * int(scale);
  if (std::string missing = scene.start({.captionDuration = "s5",
                                         .scale = scale,
                                         .working = 3,
                                         .screenWidth = screenWidth,
                                         .screenHeight = screenHeight});
      !missing.empty()) {
    state.SkipWithError(missing.c_str());
    return;
  }
  auto floorDisplay = x11test::VirtualDisplay::start(screenWidth, screenHeight);
  auto floorManager = floorDisplay ? x11test::WindowManager::start(floorDisplay->name) : nullptr;
  bench::DamageWatch damage(scene.display->name);
  if (!floorDisplay || !floorManager || !damage.ok()) {
    state.SkipWithError("no floor display, or no DAMAGE on the program's");
    return;
  }
  const pid_t server = scene.display->process->pid(), floorServer = floorDisplay->process->pid();
  const char* ringsText = std::getenv("GP_BENCH_RINGS");
  const int rings = ringsText ? std::max(1, std::atoi(ringsText)) : 5;
  // Watched, not counted; with a single ring, that one is both.
  const int lessons = std::clamp(rings - 1, 1, 2);
  const double window = 2.5;
  double app = 0, xserver = 0, seconds = 0, rss = 0;
  bench::ResidentSplit split;
  bench::FloorCosts concurrent, alone;
  int concurrentTurns = 0;
  std::vector<WindowDrawing> last;  // what the lesson's last ring drew, window by window
  double pixelsPerSecond = 0;
  for (auto _ : state) {
    for (int i = 0; i < rings; ++i) {
      const bool watched = i < lessons, counted = i >= lessons || rings == 1;
      // The lesson over, the server tracks drawing for no one.
      if (i == lessons) damage.unwatchAll();
      // The concurrent floor draws what the lesson's last ring drew (in the
      // lesson's second ring, what its first drew, uncounted: every ring
      // starts alike).
      std::vector<std::unique_ptr<bench::FloorRun>> runs;
      if (!last.empty()) runs = startFloors(floorDisplay->name, last, window + 8);
      xcb_window_t toast = 0;
      if (!scene.answerAndRing() || !scene.toastBeside(toast)) {
        state.SkipWithError("no ring around the xterm, or no toast beside it");
        return;
      }
      std::vector<xcb_window_t> windows = scene.ownClients();
      windows.push_back(*scene.ring);
      windows.push_back(toast);
      for (xcb_window_t w : scene.probe->viewableTopLevels())
        if (scene.probe->overrideRedirect(w) && std::find(windows.begin(), windows.end(), w) == windows.end())
          windows.push_back(w);
      // Each window's place as the span starts: a window may be gone by the
      // time the span's figures are read (the toast before this one fades
      // away, the ring goes while the concurrent floor finishes), and the
      // floor draws it all the same.
      std::map<xcb_window_t, bench::ProbeFrame> frames;
      if (watched) {
        for (xcb_window_t w : windows) {
          damage.watch(w);
          frames[w] = scene.probe->frame(w).value_or(bench::ProbeFrame{});
        }
        damage.reset();
      }
      const bench::CpuSample a = bench::cpuSample(*scene.pid), x = bench::cpuSample(server),
                             fx = bench::cpuSample(floorServer);
      const auto start = std::chrono::steady_clock::now();
      std::this_thread::sleep_for(std::chrono::duration<double>(window));
      const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      const double appSeconds = bench::cpuSecondsBetween(a, bench::cpuSample(*scene.pid));
      const double serverSeconds = bench::cpuSecondsBetween(x, bench::cpuSample(server));
      const double floorServerShare = bench::cpuSecondsBetween(fx, bench::cpuSample(floorServer)) / elapsed * 100;
      if (watched) damage.drain();
      if (scale == 2) {
        if (const double now = bench::statusMegabytes(*scene.pid, "VmRSS"); now > rss) {
          rss = now;
          split = bench::residentSplit(*scene.pid, scene.program);
          // GP_BENCH_SMAPS=path keeps the program's mappings at its largest.
          if (const char* smaps = std::getenv("GP_BENCH_SMAPS")) {
            std::ifstream in("/proc/" + std::to_string(*scene.pid) + "/smaps");
            std::ofstream(smaps) << in.rdbuf();
          }
        }
      }
      if (!runs.empty()) {
        const std::optional<double> reported = finishFloors(runs);
        if (!reported) {
          state.SkipWithError("a floor client reported nothing");
          return;
        }
        const double client = *reported;
        if (std::getenv("GP_BENCH_WINDOWS"))
          std::fprintf(stderr, "ring %d: app %.2f %%, server %.2f %%; floor concurrent %.2f %% + server %.2f %%\n", i,
                       appSeconds / elapsed * 100, serverSeconds / elapsed * 100, client, floorServerShare);
        if (counted) {
          concurrent.client += client;
          concurrent.server += floorServerShare;
          ++concurrentTurns;
        }
      }
      if (counted) {
        app += appSeconds;
        xserver += serverSeconds;
        seconds += elapsed;
      }
      if (watched) last.clear();
      double pixels = 0;
      for (xcb_window_t w : windows) {
        if (!watched) break;
        const bench::DamageWatch::Drawn& d = damage.drawn(w);
        if (d.times.empty()) continue;
        WindowDrawing drawn{frames[w], d.pixels / double(d.times.size()), double(d.times.size()) / elapsed};
        // A managed window's place is its client's; the floor asks for it.
        last.push_back(drawn);
        // GP_BENCH_WINDOWS=1 lists what each window drew, and each ring's figures.
        if (std::getenv("GP_BENCH_WINDOWS"))
          std::fprintf(stderr, "ring %d: window %ux%u at %.0f frames/s, %.0f pixels a frame in %.0f rectangles\n", i,
                       unsigned(drawn.frame.width), unsigned(drawn.frame.height), drawn.framesPerSecond,
                       drawn.pixelsPerFrame, d.events / double(d.times.size()));
        pixels += d.pixels;
      }
      if (watched) pixelsPerSecond += pixels / elapsed / lessons;
      // GP_BENCH_SHOT=prefix keeps the screen as the first ring left it.
      if (const char* shot = std::getenv("GP_BENCH_SHOT"); shot && i == 0)
        if (auto screen = scene.probe->capture(0, 0, screenWidth, screenHeight))
          (void)screen->writePng(std::string(shot) + "-as-used-" + std::to_string(int(scale)) + ".png");
      // The floor alone: the program stopped, its floor drawing as much.
      // The lesson's rings have it too, uncounted, so that every ring comes
      // as long after the one before, the toast before it as far on.
      ::kill(*scene.pid, SIGSTOP);
      const std::optional<bench::FloorCosts> slice = [&]() -> std::optional<bench::FloorCosts> {
        // The server is measured once the floor's windows have settled: the
        // manager frames and maps each after its client's first picture,
        // and the server's work for that (exposing, painting backgrounds
        // and frames) is no part of drawing, as it is none of the
        // program's measured span either.
        constexpr double kSettle = 1;
        std::vector<std::unique_ptr<bench::FloorRun>> own = startFloors(floorDisplay->name, last, window + kSettle);
        std::this_thread::sleep_for(std::chrono::duration<double>(kSettle));
        const bench::CpuSample s = bench::cpuSample(floorServer);
        const auto from = std::chrono::steady_clock::now();
        bench::FloorCosts c;
        const std::optional<double> reported = finishFloors(own);
        if (!reported) return std::nullopt;
        c.client = *reported;
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
        c.server = took > 0 ? bench::cpuSecondsBetween(s, bench::cpuSample(floorServer)) / took * 100 : 0;
        return c;
      }();
      ::kill(*scene.pid, SIGCONT);
      if (!slice) {
        state.SkipWithError("a floor client reported nothing");
        return;
      }
      if (std::getenv("GP_BENCH_WINDOWS"))
        std::fprintf(stderr, "ring %d: floor alone %.2f %% + server %.2f %%\n", i, slice->client, slice->server);
      if (counted) {
        alone.client += slice->client;
        alone.server += slice->server;
      }
      if (!scene.ringGone(30)) {
        state.SkipWithError("the ring did not go");
        return;
      }
      std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    state.SetIterationTime(seconds);
  }
  const int measured = rings > 1 ? rings - lessons : 1;
  alone.client /= measured, alone.server /= measured;
  if (concurrentTurns > 0) concurrent.client /= concurrentTurns, concurrent.server /= concurrentTurns;
  const double appShare = seconds > 0 ? app / seconds * 100 : 0, xShare = seconds > 0 ? xserver / seconds * 100 : 0;
  const double here = appShare + xShare;
  state.counters["app_cpu_percent"] = appShare;
  state.counters["xserver_cpu_percent"] = xShare;
  state.counters["pixels_per_second"] = pixelsPerSecond;
  state.counters["floor_alone_cpu_percent"] = alone.client;
  state.counters["floor_alone_xserver_cpu_percent"] = alone.server;
  state.counters["floor_concurrent_cpu_percent"] = concurrent.client;
  state.counters["floor_concurrent_xserver_cpu_percent"] = concurrent.server;
  const double aloneTotal = alone.client + alone.server, concurrentTotal = concurrent.client + concurrent.server;
  state.counters["ratio_to_floor_alone"] = aloneTotal > 0 ? here / aloneTotal : 0;
  state.counters["ratio_to_floor_concurrent"] = concurrentTotal > 0 ? here / concurrentTotal : 0;
  if (scale == 2) state.counters["rss_mb"] = rss;
  const std::string at = "scale " + std::to_string(int(scale));
  tableRows().push_back({"ring + toast + list, " + at + ", floor alone (app + X, % of a core)", here, aloneTotal,
                         "<= 2x"});
  tableRows().push_back({"ring + toast + list, " + at + ", floor concurrent (app + X, % of a core)", here,
                         concurrentTotal, "<= 2x"});
  if (scale == 2) {
    tableRows().push_back({"RSS, ring + toast showing, scale 2 (MB)", rss, 0, "<= 40 MB", false});
    for (const auto& [part, mb] : {std::pair{"heap", split.heap}, {"anonymous", split.anonymous},
                                   {"libraries", split.libraries}, {"fonts", split.fonts},
                                   {"program", split.program}, {"other", split.other}})
      tableRows().push_back({std::string("  of it ") + part + " (MB)", mb, 0, "", false});
  }
}
BENCHMARK(BM_X11AppDrawingAsUsed)->ArgName("scale")->Arg(1)->Arg(2)->Iterations(1)->UseManualTime()->Unit(
    benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
  if (!gp::bench::runBenchmarksInOwnProcessView(argc, argv)) return 1;
  std::printf("\n| figure | here | floor | ratio | goal |\n|---|---|---|---|---|\n");
  for (const Row& r : tableRows()) {
    if (r.ratio)
      std::printf("| %s | %.2f | %.2f | %.2fx | %s |\n", r.figure.c_str(), r.here, r.floor,
                  r.floor > 0 ? r.here / r.floor : 0.0, r.goal.c_str());
    else
      std::printf("| %s | %.1f | - | - | %s |\n", r.figure.c_str(), r.here, r.goal.c_str());
  }
  return 0;
}
