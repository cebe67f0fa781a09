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
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SystemClock.h"
#include "tests/x11/DisplayProbe.h"
#include "tests/x11/TerminalClients.h"
#include "tests/x11/TestServers.h"

namespace {

using namespace gp;
using Frame = x11test::DisplayProbe::Frame;

std::string quoted(const std::string& s) { return "'" + s + "'"; }

// The manager's frame around a client.
Frame managedFrame(x11test::DisplayProbe& probe, uint32_t w) {
  Frame client = probe.frame(w).value_or(Frame{});
  auto e = probe.cardinals(w, "_NET_FRAME_EXTENTS");
  if (e.size() != 4) return client;
  return {client.x - static_cast<int>(e[0]), client.y - static_cast<int>(e[2]), client.width + e[0] + e[1],
          client.height + e[2] + e[3]};
}

// Polls every 10 ms for up to `seconds`.
bool waitUntil(const std::function<bool()>& done, double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// CPU shares of the program and the server over `seconds` from now.
std::pair<double, double> shares(pid_t app, pid_t server, double seconds) {
  const bench::CpuSample a = bench::cpuSample(app), s = bench::cpuSample(server);
  const auto start = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return {bench::cpuSecondsBetween(a, bench::cpuSample(app)) / elapsed * 100,
          bench::cpuSecondsBetween(s, bench::cpuSample(server)) / elapsed * 100};
}

// The program on its display with two waiting sessions, one in an xterm of
// its own, its windows closed: answering the first makes it jump to the
// second's xterm and ring it.
struct RingScene {
  std::string program = bench::programPath();
  std::unique_ptr<x11test::VirtualDisplay> display = x11test::VirtualDisplay::start();
  std::unique_ptr<x11test::WindowManager> manager = display ? x11test::WindowManager::start(display->name) : nullptr;
  std::optional<x11test::DisplayProbe> probe;
  SystemClock clock;
  RunLoop loop{clock.media()};
  std::optional<x11test::TerminalClients> clients;
  bench::TempHome home;
  std::optional<bench::FakeSession> answered;
  std::optional<x11test::Xterm> session, other;
  std::optional<pid_t> pid;  // the program, once it runs
  std::optional<xcb_window_t> ring;
  Frame ringFrame;

  // Empty when the scene is up, else what is missing. The program sees a
  // screen of `scale` (its resources' Xft.dpi).
  std::string start(const std::string& captionDuration, double scale = 1) {
    if (::access(program.c_str(), X_OK) != 0 || !display || !manager) return "glimmerpod, Xvfb or openbox is missing";
    probe.emplace(display->name);
    if (scale != 1) {
      probe->setRootText("RESOURCE_MANAGER", "Xft.dpi:\t" + std::to_string(int(96 * scale)) + "\n");
      probe->sync();
    }
    // The manager is up once it names its check window on the root.
    if (!waitUntil([&] { return !probe->cardinals(probe->root(), "_NET_SUPPORTING_WM_CHECK").empty(); }, 10))
      return "openbox did not come up";
    clients.emplace(display->name, *probe, [this] { loop.runFor(0.01); });
    (void)files::makeDirs(home.file(".config/glimmerpod"));
    (void)files::writeAtomic(home.file(".config/glimmerpod/com.glimmerpod.app.json"),
                             R"({"captionDuration":")" + captionDuration + R"(","idleAutoJump":false})");
    answered.emplace(home, "work/answered");
    const std::string project = home.file("work/ringed");
    (void)files::makeDirs(project);
    // The xterm is left to the first process, so its session's host is found.
    session = clients->xterm(
        "session", 40, 60,
        {"/bin/sh", "-c", "cd " + quoted(project) + " && exec " + quoted(home.claude()) + " -c 'sleep 600 & wait'"},
        true);
    other = clients->xterm("other", 640, 360, {"sleep", "600"});
    if (!answered->started()) return "the session did not start";
    if (!session) return "the session's xterm did not come up";
    if (!other) return "the other xterm did not come up";
    answered->writeHookFiles(home.dataDir(), "needs", "Answered first");
    (void)files::writeAtomic(files::joinPath(home.dataDir(), "state-" + session->tty), "needs\n");
    (void)files::writeAtomic(files::joinPath(home.dataDir(), "title-" + session->tty), "Ringed\n");

    std::vector<std::string> env = bench::appEnvironment(home);
    env.push_back("DISPLAY=" + display->name);
    auto started = bench::spawnQuietly(program, env);
    if (!started) return "glimmerpod did not start";
    pid = *started;
    std::this_thread::sleep_for(std::chrono::seconds(3));  // started, first refreshes done
    for (uint32_t w : probe->cardinals(probe->root(), "_NET_CLIENT_LIST")) {
      auto owner = probe->cardinals(w, "_NET_WM_PID");
      if (!owner.empty() && static_cast<pid_t>(owner[0]) == *pid) probe->sendDeleteRequest(w);
    }
    std::this_thread::sleep_for(std::chrono::seconds(1));
    // The ring's panel reaches 28 points beyond the frame each side.
    const Frame f = managedFrame(*probe, session->window);
    const int reach = int(std::lround(28 * scale));
    ringFrame = Frame{f.x - reach, f.y - reach, f.width + 2 * unsigned(reach), f.height + 2 * unsigned(reach)};
    return {};
  }

  // Answers the first session; true once the ring stands around the xterm.
  bool answerAndRing() {
    answered->writeState(home.dataDir(), "working");
    ring.reset();
    return waitUntil(
        [&] {
          for (xcb_window_t w : probe->viewableTopLevels())
            if (probe->frame(w) == ringFrame) ring = w;
          return ring.has_value();
        },
        10);
  }
  // The first session waits again: true once its toast shows, in `toast`.
  bool toastBeside(xcb_window_t& toast) {
    std::vector<xcb_window_t> before = probe->viewableTopLevels();
    answered->writeState(home.dataDir(), "needs");
    toast = 0;
    return waitUntil(
        [&] {
          for (xcb_window_t w : probe->viewableTopLevels())
            if (std::find(before.begin(), before.end(), w) == before.end() && probe->overrideRedirect(w)) toast = w;
          return toast != 0;
        },
        5);
  }
  bool ringGone(double seconds) {
    return waitUntil([&] { return !probe->viewable(*ring); }, seconds);
  }

  ~RingScene() {
    if (pid) {
      ::kill(*pid, SIGTERM);
      (void)waitFor(*pid, 10);
    }
  }
};

void BM_X11AppRingAfterJump(benchmark::State& state) {
  RingScene scene;
  if (std::string missing = scene.start("s20"); !missing.empty()) {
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
  if (std::string missing = scene.start("s5"); !missing.empty()) {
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
  if (std::string missing = scene.start("s5", scale); !missing.empty()) {
    state.SkipWithError(missing.c_str());
    return;
  }
  const pid_t server = scene.display->process->pid();
  // While both move: the ring's breath lasts 3.85 s from its start, the
  // toast comes a moment after it. A few rings, summed: one is too short
  // for the clock of a process's CPU time.
  const double window = 2.5;
  const int rings = 4;
  double app = 0, xserver = 0, seconds = 0;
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
      const bench::FloorCosts slice = bench::measureFloors(
          scene.display->name, server,
          {{int(scene.ringFrame.width), int(scene.ringFrame.height), int(scene.ringFrame.width),
            int(scene.ringFrame.height)},
           {int(toastFrame.width), int(toastFrame.height), int(toastFrame.width), int(toastFrame.height)}},
          fps, window);
      floor.client += slice.client / rings;
      floor.server += slice.server / rings;
    }
    state.SetIterationTime(seconds);
  }
  const double appShare = seconds > 0 ? app / seconds * 100 : 0, xShare = seconds > 0 ? xserver / seconds * 100 : 0;
  state.counters["app_cpu_percent"] = appShare;
  state.counters["xserver_cpu_percent"] = xShare;
  state.counters["floor_cpu_percent"] = floor.client;
  state.counters["floor_xserver_cpu_percent"] = floor.server;
  state.counters["floor_frames_per_second"] = fps;
  state.counters["ratio_to_floor"] =
      floor.client + floor.server > 0 ? (appShare + xShare) / (floor.client + floor.server) : 0;
}
BENCHMARK(BM_X11AppRingAndToast)->ArgName("scale")->Arg(1)->Arg(2)->Iterations(1)->UseManualTime()->Unit(
    benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
