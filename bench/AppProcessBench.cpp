// The running app's cost: the built `glimmerpod` program, headless, watching
// 10 live sessions (real processes on pseudo-terminals with their hook
// files) among 1,000 extra processes (BackgroundProcesses.h; GP_BENCH_EXTRA
// changes the number) with a long events log (32 MB; GP_BENCH_LOG_MB),
// measured from outside through /proc: CPU time over a
// window, as a share of one core (the scheduler's exact time of its threads
// when none started or ended during the window; cpu_ticks_percent gives the
// tick-quantised count beside it), how often its threads woke (wakeups_per_s),
// and resident memory at the end of it (in
// all, and split into the program, fonts, heap, anonymous memory, libraries).
// Goals: idle at most 0.1% of one core, busy at most 0.3%. (Resident memory on
// a display is measured by X11Bench's BM_X11AppMemory.)
//
// The window is 20 s unless GP_BENCH_WINDOW gives another number of seconds.
// "idle" leaves the sessions alone, at rest; "busy" has one of them run the
// status hook every two seconds, going from "needs" to "working" and back.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "bench/AppBenchSupport.h"
#include "bench/BackgroundProcesses.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Process.h"

namespace {

using namespace gp;

std::size_t recentProjectCount(const std::string& dataDir) {
  auto text = files::readFile(files::joinPath(dataDir, "projects.json"), 1 << 20);
  if (!text) return 0;
  auto parsed = json::parse(*text);
  return parsed && parsed->is_array() ? parsed->size() : 0;
}

void measure(benchmark::State& state, bool busy) {
  const std::string program = bench::programPath();
  if (::access(program.c_str(), X_OK) != 0) {
    state.SkipWithError("glimmerpod is not built next to this benchmark");
    return;
  }
  bench::TempHome home;
  auto sessions = bench::startSessions(home, 10);
  if (sessions.size() != 10) {
    state.SkipWithError("the sessions did not start");
    return;
  }
  const double logMegabytes = bench::writeLongEventsLog(home);
  std::vector<std::string> env = bench::appEnvironment(home);
  auto pid = bench::spawnQuietly(program, env);
  if (!pid) {
    state.SkipWithError("glimmerpod did not start");
    return;
  }
  // Settled once every project folder (10 sessions in 2 folders) is on disk.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (recentProjectCount(home.dataDir()) < 2 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }

  // At rest: five sessions wait for the user and five are done. (A working
  // session pulses the capsule, ten frames a second: that is the animation's
  // cost, not the app's idle one; GP_BENCH_WORKING=1 keeps them working.)
  if (!std::getenv("GP_BENCH_WORKING")) {
    for (std::size_t i = 0; i < sessions.size(); ++i) {
      sessions[i]->writeState(home.dataDir(), i % 2 ? "done" : "needs");
    }
    std::this_thread::sleep_for(std::chrono::seconds(1));
  }

  const double window = bench::windowSeconds(20);
  double cpu = 0, cpuTicks = 0, wakeupsPerSecond = -1;
  for (auto _ : state) {
    const bench::CpuSample before = bench::cpuSample(*pid);
    auto start = std::chrono::steady_clock::now();
    int step = 0;
    while (std::chrono::steady_clock::now() - start < std::chrono::duration<double>(window)) {
      std::this_thread::sleep_for(std::chrono::seconds(2));
      if (busy) {
        sessions[0]->hookRun(home.dataDir(), ++step % 2 ? "needs" : "working");
      }
    }
    double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const bench::CpuSample after = bench::cpuSample(*pid);
    cpu = bench::cpuSecondsBetween(before, after) / elapsed;
    cpuTicks = (after.ticks - before.ticks) / elapsed;
    const double wakeups = bench::wakeupsBetween(before, after);
    wakeupsPerSecond = wakeups < 0 ? -1 : wakeups / elapsed;
    state.SetIterationTime(elapsed);
  }
  state.counters["cpu_percent_of_core"] = cpu * 100.0;
  state.counters["cpu_ticks_percent"] = cpuTicks * 100.0;  // the tick count alone, for comparison
  // Every thread's wake-ups a second (-1 when a thread started or ended in the window).
  state.counters["wakeups_per_s"] = wakeupsPerSecond;
  state.counters["rss_mb"] = bench::statusMegabytes(*pid, "VmRSS");
  const bench::ResidentSplit split = bench::residentSplit(*pid, program);
  state.counters["rss_program_mb"] = split.program;
  state.counters["rss_fonts_mb"] = split.fonts;
  state.counters["rss_heap_mb"] = split.heap;
  state.counters["rss_anon_mb"] = split.anonymous;
  state.counters["rss_libs_mb"] = split.libraries;
  state.counters["rss_other_mb"] = split.other;
  state.counters["peak_rss_mb"] = bench::statusMegabytes(*pid, "VmHWM");
  state.counters["window_s"] = window;
  state.counters["events_log_mb"] = logMegabytes;
  ::kill(*pid, SIGTERM);
  (void)waitFor(*pid, 10);
}

void BM_RunningAppIdle(benchmark::State& state) { measure(state, false); }
void BM_RunningAppBusy(benchmark::State& state) { measure(state, true); }
BENCHMARK(BM_RunningAppIdle)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_RunningAppBusy)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) { return gp::bench::runAmongExtraProcesses(argc, argv); }
