// Reading the events log: a cold parse of a large log (kept whole, as the
// Stats tab reads it, and handed over without keeping, as the session rows
// read it), and the re-parse after one more line has been appended.
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "app/usage/EventsLog.h"
#include "bench/UsageLogGenerator.h"
#include "platform/foundation/Files.h"

namespace {

using gp::EventsLog;
using gp::UsageEvent;
using gp::usagebench::LogGenerator;

std::string benchDir() {
  static const std::string dir = [] {
    std::string pattern = "/tmp/gp-usage-bench-XXXXXX";
    char* made = ::mkdtemp(pattern.data());
    return std::string(made ? made : "/tmp");
  }();
  return dir;
}

const std::string& bigLog() {
  static const std::string path = [] {
    std::string p = benchDir() + "/events-100mb.jsonl";
    LogGenerator().writeFile(p, 100u << 20);
    return p;
  }();
  return path;
}

void BM_ColdParse100MB(benchmark::State& state) {
  const std::string& path = bigLog();
  const auto size = gp::files::stat(path)->size;
  std::size_t events = 0;
  for (auto _ : state) {
    EventsLog log;
    events = log.parse(path).size();
    benchmark::DoNotOptimize(events);
  }
  state.SetBytesProcessed(state.iterations() * size);
  state.counters["events"] = static_cast<double>(events);
  EventsLog log;
  log.parse(path);
  const auto s = log.state();
  state.counters["event_bytes_per_event"] = static_cast<double>(s.eventBytes) / s.events;
  state.counters["text_MB"] = static_cast<double>(s.textBytes) / 1e6;
}
BENCHMARK(BM_ColdParse100MB)->Unit(benchmark::kMillisecond)->MinTime(3);

// The session rows' way: every event handed over and none kept.
void BM_ColdReadNew100MB(benchmark::State& state) {
  const std::string& path = bigLog();
  const auto size = gp::files::stat(path)->size;
  std::size_t events = 0;
  for (auto _ : state) {
    EventsLog log;
    events = 0;
    log.readNew(path, [] {}, [&](const UsageEvent&) { ++events; });
    benchmark::DoNotOptimize(events);
  }
  state.SetBytesProcessed(state.iterations() * size);
  state.counters["events"] = static_cast<double>(events);
}
BENCHMARK(BM_ColdReadNew100MB)->Unit(benchmark::kMillisecond)->MinTime(3);

void BM_AppendOneLineAndReparse(benchmark::State& state) {
  // A log of state.range(0) MiB of its own, so the appended lines stay out of
  // the cold-parse input; the time should not depend on that size.
  const std::string path = benchDir() + "/events-append.jsonl";
  LogGenerator generator;
  generator.writeFile(path, static_cast<std::size_t>(state.range(0)) << 20);
  EventsLog log;
  log.parse(path);
  std::string task;
  std::size_t lineBytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    task.clear();
    generator.task(task);
    const std::string line = task.substr(0, task.find('\n') + 1);  // the run line
    {
      std::ofstream out(path, std::ios::binary | std::ios::app);
      out << line;
    }
    lineBytes = line.size();
    state.ResumeTiming();
    benchmark::DoNotOptimize(log.parse(path).size());
  }
  state.counters["line_bytes"] = static_cast<double>(lineBytes);
  state.counters["events"] = static_cast<double>(log.state().events);
  std::remove(path.c_str());
}
BENCHMARK(BM_AppendOneLineAndReparse)->Arg(1)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_ReparseNothingNew(benchmark::State& state) {
  const std::string& path = bigLog();
  EventsLog log;
  log.parse(path);
  for (auto _ : state) benchmark::DoNotOptimize(log.parse(path).size());
}
BENCHMARK(BM_ReparseNothingNew)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  (void)gp::files::removeTree(benchDir());
  return 0;
}
