// The focus ring of the built program on an X display (Xvfb with openbox,
// started here), after a jump to a session's xterm: two sessions wait, the
// first is answered (it goes back to work), the program jumps to the other's
// xterm and rings it, with a 20 s caption. The program's windows are closed
// first, so what it draws is the ring (and the capsule, which pulses while a
// session works). CPU as a share of one core, of the program and of the X
// server, over three windows:
// - "animating": the ring's first 3.4 s, its animation drawn at up to 60
//   frames a second (goal under 15 %);
// - "steady": the next GP_BENCH_WINDOW seconds (default 10), the ring still,
//   its follow loop and system watch reading the window list (goal under
//   1 % above the baseline);
// - "baseline": as long again once the ring has gone.
// And the program's resident memory over twenty cycles of a toast and a ring
// (goal: the last reading within 2 MB of the first).
// BM_X11AppRingAndToast: the ring's animation with a toast showing beside it
// (2.5 s of each of four rings), at the scale range(0), against the floor
// (bench_cairo_shm_floor) redrawing both windows whole at the ring's frame
// rate for 2.5 s after each ring: the program and the server within twice
// the floor and its server. A generous floor: the program redraws only the ring's band
// and the toast's tile, which BM_X11DrawingRing measures exactly in-process.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <thread>

#include "app/widgets/AnimationHelpers.h"
#include "bench/AppBenchSupport.h"
#include "bench/FloorClient.h"
#include "bench/ProgramRingScene.h"

namespace {

using namespace gp;
using Frame = bench::ProbeFrame;
using RingScene = bench::ProgramRingScene;

// CPU shares of the program and the server over `seconds` from now.
std::pair<double, double> shares(pid_t app, pid_t server, double seconds) {
  const bench::CpuSample a = bench::cpuSample(app), s = bench::cpuSample(server);
  const auto start = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return {bench::cpuSecondsBetween(a, bench::cpuSample(app)) / elapsed * 100,
          bench::cpuSecondsBetween(s, bench::cpuSample(server)) / elapsed * 100};
}

void BM_X11AppRingAfterJump(benchmark::State& state) {
  RingScene scene;
  if (std::string missing = scene.start({.captionDuration = "s20"}); !missing.empty()) {
    state.SkipWithError(missing.c_str());
    return;
  }
  const pid_t server = scene.display->process->pid();
  const double window = bench::windowSeconds(10);
  std::pair<double, double> animating, steady, baseline;
  for (auto _ : state) {
    if (!scene.answerAndRing()) {
      state.SkipWithError("no ring around the xterm");
      break;
    }
    animating = shares(*scene.pid, server, 3.4);
    steady = shares(*scene.pid, server, window);
    if (!scene.ringGone(30)) {
      state.SkipWithError("the ring did not go");
      break;
    }
    baseline = shares(*scene.pid, server, window);
    state.SetIterationTime(3.4 + 2 * window);
  }
  state.counters["animating_app_percent"] = animating.first;
  state.counters["animating_xvfb_percent"] = animating.second;
  state.counters["steady_app_percent"] = steady.first;
  state.counters["steady_xvfb_percent"] = steady.second;
  state.counters["baseline_app_percent"] = baseline.first;
  state.counters["baseline_xvfb_percent"] = baseline.second;
}
BENCHMARK(BM_X11AppRingAfterJump)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// Resident memory over GP_BENCH_CYCLES (default 20) cycles of a toast and a
// ring: the first session waits (a toast), is answered, and the program rings
// the other's xterm for 5 s. Memory is read once each ring has gone and the
// program has had a moment to give its free pages back; the goal is the last
// reading within 2 MB of the first.
void BM_X11AppRingAndToastCycles(benchmark::State& state) {
  RingScene scene;
  if (std::string missing = scene.start({.captionDuration = "s5"}); !missing.empty()) {
    state.SkipWithError(missing.c_str());
    return;
  }
  const char* cyclesText = std::getenv("GP_BENCH_CYCLES");
  const int cycles = cyclesText ? std::max(2, std::atoi(cyclesText)) : 20;
  const auto rss = [&] { return bench::statusMegabytes(*scene.pid, "VmRSS"); };
  double first = 0, last = 0, highest = 0;
  bench::ResidentSplit firstSplit, lastSplit;
  for (auto _ : state) {
    const auto started = std::chrono::steady_clock::now();
    for (int i = 0; i < cycles; ++i) {
      if (i > 0) {
        scene.answered->writeState(scene.home.dataDir(), "needs");  // a toast
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
      }
      if (!scene.answerAndRing() || !scene.ringGone(30)) {
        state.SkipWithError("no ring, or it did not go");
        return;
      }
      std::this_thread::sleep_for(std::chrono::seconds(2));
      last = rss();
      lastSplit = bench::residentSplit(*scene.pid, scene.program);
      if (i == 0) {
        first = last;
        firstSplit = lastSplit;
      }
      highest = std::max(highest, last);
    }
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
  }
  state.counters["cycles"] = cycles;
  state.counters["rss_after_first_mb"] = first;
  state.counters["rss_after_last_mb"] = last;
  state.counters["rss_highest_mb"] = highest;
  state.counters["growth_mb"] = last - first;
  // Where it grew: the heap, other anonymous memory, shared memory and files.
  state.counters["growth_heap_mb"] = lastSplit.heap - firstSplit.heap;
  state.counters["growth_anon_mb"] = lastSplit.anonymous - firstSplit.anonymous;
  state.counters["growth_fonts_mb"] = lastSplit.fonts - firstSplit.fonts;
  state.counters["growth_libs_mb"] = lastSplit.libraries - firstSplit.libraries;
  state.counters["growth_other_mb"] = lastSplit.other - firstSplit.other;
}
BENCHMARK(BM_X11AppRingAndToastCycles)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void BM_X11AppRingAndToast(benchmark::State& state) {
  const double scale = double(state.range(0));
  RingScene scene;
  if (std::string missing = scene.start({.captionDuration = "s5", .scale = scale}); !missing.empty()) {
    state.SkipWithError(missing.c_str());
    return;
  }
  const pid_t server = scene.display->process->pid();
  // While both move: the ring's breath lasts 3.85 s from its start, the
  // toast comes a moment after it. A few rings, summed: one is too short
  // for the clock of a process's CPU time.
  const double window = 2.5;
  const int rings = 4;
  double app = 0, xserver = 0, seconds = 0, rss = 0;
  Frame toastFrame;
  // The floor: both windows redrawn whole at the ring's rate, side by side,
  // for as long after each ring as the ring was measured: whatever else the
  // machine runs weighs on the program and its floor alike.
  const double fps = anim::kRingFadeFrames;
  bench::FloorCosts floor;
  for (auto _ : state) {
    for (int i = 0; i < rings; ++i) {
      xcb_window_t toast = 0;
      if (!scene.answerAndRing() || !scene.toastBeside(toast)) {
        state.SkipWithError("no ring around the xterm, or no toast beside it");
        return;
      }
      toastFrame = scene.probe->frame(toast).value_or(Frame{});
      const bench::CpuSample a = bench::cpuSample(*scene.pid), x = bench::cpuSample(server);
      const auto start = std::chrono::steady_clock::now();
      std::this_thread::sleep_for(std::chrono::duration<double>(window));
      seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      app += bench::cpuSecondsBetween(a, bench::cpuSample(*scene.pid));
      rss = std::max(rss, bench::statusMegabytes(*scene.pid, "VmRSS"));
      xserver += bench::cpuSecondsBetween(x, bench::cpuSample(server));
      // GP_BENCH_SHOT=prefix keeps the screen as the first ring left it.
      if (const char* shot = std::getenv("GP_BENCH_SHOT"); shot && i == 0)
        if (auto screen = scene.probe->capture(0, 0, 1280, 800))
          (void)screen->writePng(std::string(shot) + "-ring-" + std::to_string(int(scale)) + ".png");
      if (!scene.ringGone(30)) {
        state.SkipWithError("the ring did not go");
        return;
      }
      std::this_thread::sleep_for(std::chrono::seconds(1));
      const std::optional<bench::FloorCosts> slice = bench::measureFloors(
          scene.display->name, server,
          {{int(scene.ringFrame.width), int(scene.ringFrame.height), int(scene.ringFrame.width),
            int(scene.ringFrame.height)},
           {int(toastFrame.width), int(toastFrame.height), int(toastFrame.width), int(toastFrame.height)}},
          fps, window);
      if (!slice) {
        state.SkipWithError("a floor client reported nothing");
        return;
      }
      floor.client += slice->client / rings;
      floor.server += slice->server / rings;
    }
    state.SetIterationTime(seconds);
  }
  const double appShare = seconds > 0 ? app / seconds * 100 : 0, xShare = seconds > 0 ? xserver / seconds * 100 : 0;
  state.counters["app_cpu_percent"] = appShare;
  state.counters["xserver_cpu_percent"] = xShare;
  state.counters["floor_cpu_percent"] = floor.client;
  state.counters["floor_xserver_cpu_percent"] = floor.server;
  state.counters["floor_frames_per_second"] = fps;
  // Resident memory with ring and toast showing, the highest of the rings'.
  state.counters["rss_mb"] = rss;
  state.counters["ratio_to_floor"] =
      floor.client + floor.server > 0 ? (appShare + xShare) / (floor.client + floor.server) : 0;
}
BENCHMARK(BM_X11AppRingAndToast)->ArgName("scale")->Arg(1)->Arg(2)->Iterations(1)->UseManualTime()->Unit(
    benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
  if (!gp::bench::runBenchmarksInOwnProcessView(argc, argv)) return 1;
  return 0;
}
