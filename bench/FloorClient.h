#pragma once
// The floor the window benchmarks compare against, run from a benchmark that
// measures another process: bench_cairo_shm_floor (beside the benchmark)
// redrawing regions of windows at a rate, one client a window, all at once,
// with the CPU they report for their drawing alone and the X server's over
// the same time.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "bench/AppBenchSupport.h"
#include "platform/foundation/Process.h"

namespace gp::bench {

// A window of width × height pixels of which a centred region is redrawn,
// at x, y (root pixels) when given, else where the window manager puts it.
struct FloorWindow {
  int width = 0, height = 0, regionWidth = 0, regionHeight = 0;
  std::optional<std::pair<int, int>> place;
};

// Shares of one core, in per cent: the floor clients' together, the server's.
struct FloorCosts {
  double client = 0, server = 0;
};

// Floor clients started and drawing (or given up on): what measuring them
// needs once they are done.
class FloorRun {
 public:
  // Starts one client a window on `display`, each drawing for `seconds` at
  // `fps` once set up.
  FloorRun(const std::string& display, const std::vector<FloorWindow>& windows, double fps, double seconds) {
    const std::string self = programPath();
    const std::string floorProgram = self.substr(0, self.rfind('/')) + "/bench_cairo_shm_floor";
    std::vector<std::string> env = {"DISPLAY=" + display};
    SpawnOptions quiet;
    quiet.input = quiet.output = StdStream::Null;
    for (size_t i = 0; i < windows.size(); ++i) {
      const FloorWindow& w = windows[i];
      if (w.width <= 0 || w.height <= 0 || w.regionWidth <= 0 || w.regionHeight <= 0) continue;
      // Each client of the process its own report: runs may be under way at once.
      std::string report = "/tmp/gp-floor-" + std::to_string(::getpid()) + "-" + std::to_string(nextReport()) + ".txt";
      std::remove(report.c_str());
      std::vector<std::string> argv = {floorProgram,           std::to_string(w.width), std::to_string(w.height),
                                        std::to_string(w.regionWidth), std::to_string(w.regionHeight),
                                        std::to_string(fps),    std::to_string(seconds), report};
      if (w.place) {
        argv.push_back(std::to_string(w.place->first));
        argv.push_back(std::to_string(w.place->second));
      }
      auto pid = spawn(argv, &env, quiet);
      if (!pid) continue;
      pids_.push_back(*pid);
      reports_.push_back(std::move(report));
    }
    seconds_ = seconds;
  }
  FloorRun(const FloorRun&) = delete;
  FloorRun& operator=(const FloorRun&) = delete;
  ~FloorRun() {
    for (pid_t pid : pids_) (void)waitFor(pid, seconds_ + 30);
    for (const std::string& report : reports_) std::remove(report.c_str());
  }

  // Whether every client has set up and draws.
  bool drawing() const {
    for (const std::string& report : reports_)
      if (readReport(report).rfind("ready", 0) != 0) return false;
    return true;
  }

  // Waits for every client to end; their drawing's share of one core,
  // together, as they report it. None when a client reported no figures (it
  // failed, or never drew): the floor without it would be too low.
  std::optional<double> finish() {
    for (pid_t pid : pids_) (void)waitFor(pid, seconds_ + 30);
    pids_.clear();
    double share = 0;
    bool every = true;
    for (const std::string& report : reports_) {
      double cpu = 0, wall = 0;
      if (std::sscanf(readReport(report).c_str(), "%lf %lf", &cpu, &wall) == 2 && wall > 0)
        share += cpu / wall * 100;
      else
        every = false;
      std::remove(report.c_str());
    }
    reports_.clear();
    if (!every) return std::nullopt;
    return share;
  }

 private:
  static int nextReport() {
    static int made = 0;
    return made++;
  }
  static std::string readReport(const std::string& path) {
    std::string text;
    if (FILE* f = std::fopen(path.c_str(), "r")) {
      char line[128] = {};
      if (std::fgets(line, sizeof line, f)) text = line;
      std::fclose(f);
    }
    return text;
  }
  std::vector<pid_t> pids_;
  std::vector<std::string> reports_;
  double seconds_ = 0;
};

// The floor on its own: the clients' share and the server's from the moment
// every client draws until they end; none when a client reported nothing.
inline std::optional<FloorCosts> measureFloors(const std::string& display, pid_t xserver,
                                               const std::vector<FloorWindow>& windows, double fps, double seconds) {
  FloorRun run(display, windows, fps, seconds);
  const auto setUpBy = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!run.drawing() && std::chrono::steady_clock::now() < setUpBy)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  const CpuSample x = cpuSample(xserver);
  const auto start = std::chrono::steady_clock::now();
  FloorCosts costs;
  const std::optional<double> client = run.finish();
  if (!client) return std::nullopt;
  costs.client = *client;
  const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (elapsed > 0) costs.server = cpuSecondsBetween(x, cpuSample(xserver)) / elapsed * 100;
  return costs;
}

}  // namespace gp::bench
