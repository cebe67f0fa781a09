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

inline FloorCosts measureFloors(const std::string& display, pid_t xserver, const std::vector<FloorWindow>& windows,
                                double fps, double seconds) {
  FloorCosts costs;
  const std::string self = programPath();
  const std::string floorProgram = self.substr(0, self.rfind('/')) + "/bench_cairo_shm_floor";
  std::vector<std::string> env = {"DISPLAY=" + display};
  SpawnOptions quiet;
  quiet.input = quiet.output = StdStream::Null;
  std::vector<pid_t> pids;
  std::vector<std::string> reports;
  for (size_t i = 0; i < windows.size(); ++i) {
    const FloorWindow& w = windows[i];
    if (w.width <= 0 || w.height <= 0 || w.regionWidth <= 0 || w.regionHeight <= 0) continue;
    std::string report = "/tmp/gp-floor-" + std::to_string(::getpid()) + "-" + std::to_string(i) + ".txt";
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
    pids.push_back(*pid);
    reports.push_back(std::move(report));
  }
  const auto readReport = [](const std::string& path) {
    std::string text;
    if (FILE* f = std::fopen(path.c_str(), "r")) {
      char line[128] = {};
      if (std::fgets(line, sizeof line, f)) text = line;
      std::fclose(f);
    }
    return text;
  };
  // The server's share from the moment every client draws.
  const auto setUpBy = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  for (const std::string& report : reports)
    while (readReport(report).rfind("ready", 0) != 0 && std::chrono::steady_clock::now() < setUpBy)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
  const CpuSample x = cpuSample(xserver);
  const auto start = std::chrono::steady_clock::now();
  for (pid_t pid : pids) (void)waitFor(pid, seconds + 30);
  const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (elapsed > 0) costs.server = cpuSecondsBetween(x, cpuSample(xserver)) / elapsed * 100;
  for (const std::string& report : reports) {
    double cpu = 0, wall = 0;
    if (std::sscanf(readReport(report).c_str(), "%lf %lf", &cpu, &wall) == 2 && wall > 0) costs.client += cpu / wall * 100;
    std::remove(report.c_str());
  }
  return costs;
}

}  // namespace gp::bench
