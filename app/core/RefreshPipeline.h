#pragma once
// The request, scan and publish halves of a refresh, and the generation
// counter that collapses bursts. refresh() is cheap and may be called freely:
// it bumps the generation, and at the end of the main loop's turn one scan is
// queued for the newest generation, however many requests the turn made. A
// queued scan first checks that no newer request came in meanwhile (the
// generation is readable from any thread, so the check costs no trip to the
// main thread); only then does it run the (slow) scan on the scan queue and
// post the result back. The publish runs on the main thread only for the
// newest generation, so of a burst of requests one scan runs and one result
// publishes. Stale work is dropped, never cancelled.
//
// Queued work holds the pipeline weakly: once it is gone, scans still queued
// do nothing and results still in flight are dropped.
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "app/core/desktop/ScannedWindow.h"
#include "app/core/model/SessionRow.h"

namespace gp {

class MainLoop;
class MediaClock;
class SerialQueue;
class SystemLog;

// What one scan found, passed by value from the scan queue to the main thread.
struct ScanResult {
  std::vector<SessionRow> rows;
  std::vector<ScannedWindow> seenWindows;  // editor windows read through accessibility
  std::set<std::uint32_t> liveWindows;     // every live editor window
};

class RefreshPipeline {
 public:
  using Scan = std::function<ScanResult()>;                 // scan queue: ScanWork::scan
  using Publish = std::function<void(ScanResult result)>;   // main thread: AppController::applyScan

  struct Options {
    // Called by refresh() just before the generation moves on.
    std::function<void()> onRequest;
    // When set, the timing lines ("GP refresh() fired", "GP refresh() done in N ms").
    SystemLog* debugLog = nullptr;
  };

  // What became of the requests so far; for tests and the debug log.
  struct Counts {
    std::int64_t requested = 0;
    std::int64_t skipped = 0;    // a newer request came before its scan started
    std::int64_t scanned = 0;
    std::int64_t dropped = 0;    // a newer request came while the scan ran
    std::int64_t published = 0;
  };

  // The loop, clock and queue must outlive every scan still queued.
  RefreshPipeline(MainLoop& loop, const MediaClock& clock, std::shared_ptr<SerialQueue> scanQueue,
                  Scan scan, Publish publish, Options options);
  ~RefreshPipeline();
  RefreshPipeline(const RefreshPipeline&) = delete;
  RefreshPipeline& operator=(const RefreshPipeline&) = delete;

  // Main thread; returns at once.
  void refresh() { refresh(0); }
  // The same, with the scan queued no sooner than `settleSeconds` from now
  // (unless another request wants it sooner): what a file change asks, so
  // that the rest of the writer's burst joins the same scan.
  void refresh(double settleSeconds);

  // The app is going away: no request is taken any more, no queued scan
  // starts and no result still to come publishes. Main thread.
  void stop();

  // The newest request's generation. Any thread.
  std::int64_t generation() const;
  Counts counts() const;

 private:
  struct State;
  void scheduleQueueing(double delay);
  static void queueScan(const std::weak_ptr<State>& weak, const std::weak_ptr<SerialQueue>& queue);
  static void runScan(const std::weak_ptr<State>& weak, std::int64_t generation, double requestedAt);
  static void applyScan(const std::weak_ptr<State>& weak, std::int64_t generation,
                        double requestedAt, ScanResult result);

  // The queue goes last: a scan still running then ends before it is gone.
  std::shared_ptr<SerialQueue> queue_;
  std::shared_ptr<State> state_;
};

}  // namespace gp
