// What the Stats tab costs in memory and in time on a realistic 100 MB events
// log, tuned as the program tunes its allocator (one arena, frame buffers in
// the heap): resident memory while the tab shows (the whole log's events and
// the figures of a range), and what is left once the tab closed and the free
// pages went back. The read runs on a queue thread, as the tab runs it; the
// main thread only adopts what was read and computes the figures.
// Goals: at most 30 MB more per 100 MB of log while shown, and the memory back
// after the close.
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <future>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "app/usage/EventsLog.h"
#include "app/usage/StatsStore.h"
#include "bench/UsageLogGenerator.h"
#include "platform/foundation/AllocatorTuning.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/ThreadQueueFactory.h"

namespace {

using namespace gp;

constexpr std::size_t kLogBytes = std::size_t{100} << 20;

class FixedClock : public WallClock {
 public:
  double t = 0;
  double now() const override { return t; }
};

double residentMB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1 << 20);
}

double seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

struct LogFile {
  LogFile() : file("/var/tmp", kLogBytes), path(file.path), lastTs(file.lastTs) {
    struct stat st {};
    bytes = ::stat(path.c_str(), &st) == 0 ? static_cast<double>(st.st_size) : 0;
  }
  usagebench::GeneratedLog file;
  std::string path;
  std::int64_t lastTs = 0;
  double bytes = 0;
};

void BM_StatsTabMemory(benchmark::State& state) {
  static LogFile file;
  FixedClock clock;
  clock.t = static_cast<double>(file.lastTs) + 3600;
  ThreadQueueFactory queues;
  const std::shared_ptr<SerialQueue> reads = queues.makeSerial("stats.read");
  double shownPer100 = 0, leftMB = 0, readS = 0, mainS = 0, pageS = 0, events = 0, eventMB = 0, textMB = 0, figuresMB = 0;
  for (auto _ : state) {
    EventsLog log;
    StatsStore store(log, file.path, clock, Calendar("CET-1CEST,M3.5.0,M10.5.0/3"), englishTexts());
    giveBackFreeHeap();
    const double before = residentMB();

    // The first open: the read on the queue, the figures on this thread.
    auto start = std::chrono::steady_clock::now();
    std::promise<std::optional<EventTimeline>> read;
    reads->async([&] { read.set_value(StatsStore::read(log, file.path, store.events())); });
    std::optional<EventTimeline> timeline = read.get_future().get();
    readS = seconds(start);
    start = std::chrono::steady_clock::now();
    store.adopt(std::move(timeline));
    const double adopted = residentMB();
    RangeFigures figures = store.rangeFigures(TimeRange::all, RangeList::task);
    const auto heatmap = store.heatmap(182);
    benchmark::DoNotOptimize(heatmap.data());
    mainS = seconds(start);
    // The first page of tasks, its titles read back from the log.
    start = std::chrono::steady_clock::now();
    {
      const std::vector<TaskRun> page = figures.tasks.page(0, 10);
      benchmark::DoNotOptimize(page.data());
    }
    pageS = seconds(start);
    mainS += pageS;
    const double shown = residentMB();
    figuresMB = shown - adopted;
    events = static_cast<double>(store.events().size());
    const EventsLog::State held = log.state();
    eventMB = static_cast<double>(held.eventBytes) / (1 << 20);
    textMB = static_cast<double>(held.textBytes) / (1 << 20);

    // The close: the events and the log's cache go, then the free pages.
    figures = RangeFigures();
    store.drop();
    giveBackFreeHeap();
    const double after = residentMB();

    const double per100 = 100.0 * (1 << 20) / file.bytes;
    shownPer100 = (shown - before) * per100;
    leftMB = after - before;
    state.SetIterationTime(readS + mainS);
  }
  state.counters["shownMBper100MB"] = shownPer100;
  state.counters["leftAfterCloseMB"] = leftMB;
  state.counters["readOffMainS"] = readS;
  state.counters["mainThreadS"] = mainS;
  state.counters["titlePageMs"] = pageS * 1000;  // ten tasks' titles read back
  state.counters["logMB"] = file.bytes / (1 << 20);
  state.counters["events"] = events;
  state.counters["eventMB"] = eventMB;  // the event records
  state.counters["textMB"] = textMB;    // their texts
  state.counters["figuresMB"] = figuresMB;  // the whole range's figures and task list
}
BENCHMARK(BM_StatsTabMemory)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // As the program does before any thread starts.
  shareOneAllocatorArena();
  keepFrameBuffersInHeap();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
