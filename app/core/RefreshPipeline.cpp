#include "app/core/RefreshPipeline.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <utility>

#include "platform/foundation/Clock.h"
#include "platform/foundation/MainLoop.h"
#include "platform/foundation/SystemLog.h"
#include "platform/foundation/TaskQueue.h"

namespace gp {

struct RefreshPipeline::State {
  State(MainLoop& l, const MediaClock& c, Scan s, Publish p, Options o)
      : loop(l), clock(c), scan(std::move(s)), publish(std::move(p)), options(std::move(o)) {}

  MainLoop& loop;
  const MediaClock& clock;
  Scan scan;
  Publish publish;
  Options options;
  // Moved on the main thread only; read by the scan queue too.
  std::atomic<std::int64_t> generation{0};
  std::atomic<bool> stopped{false};
  // Main thread: a scan is to be queued at the end of this turn.
  bool scanPending = false;
  double pendingSince = 0;  // when the oldest request of the turn came
  double queueAt = 0;       // when the pending scan is to be queued
  std::int64_t unqueued = 0;  // requests this turn besides the one queued
  mutable std::mutex countsMutex;
  Counts counts;

  void count(std::int64_t Counts::*field, std::int64_t n = 1) {
    std::lock_guard lock(countsMutex);
    counts.*field += n;
  }
};

RefreshPipeline::RefreshPipeline(MainLoop& loop, const MediaClock& clock,
                                 std::shared_ptr<SerialQueue> scanQueue, Scan scan,
                                 Publish publish, Options options)
    : queue_(std::move(scanQueue)),
      state_(std::make_shared<State>(loop, clock, std::move(scan), std::move(publish),
                                     std::move(options))) {}

RefreshPipeline::~RefreshPipeline() = default;

void RefreshPipeline::refresh(double settleSeconds) {
  State& s = *state_;
  if (s.stopped.load()) return;
  const double requestedAt = s.clock.now();
  if (s.options.debugLog) s.options.debugLog->log("GP refresh() fired");
  if (s.options.onRequest) s.options.onRequest();
  s.generation.fetch_add(1);
  s.count(&Counts::requested);
  const double due = requestedAt + std::max(settleSeconds, 0.0);
  if (s.scanPending) {
    ++s.unqueued;
    // A request that wants its scan sooner than the pending one brings it forward.
    if (due < s.queueAt) {
      s.queueAt = due;
      scheduleQueueing(settleSeconds);
    }
    return;
  }
  s.scanPending = true;
  s.pendingSince = requestedAt;
  s.queueAt = due;
  // Whatever else comes before then joins the one scan queued then.
  scheduleQueueing(settleSeconds);
}

void RefreshPipeline::scheduleQueueing(double delay) {
  auto fn = [weak = std::weak_ptr<State>(state_), queue = std::weak_ptr<SerialQueue>(queue_)] {
    queueScan(weak, queue);
  };
  if (delay > 0) {
    state_->loop.after(delay, std::move(fn));
  } else {
    state_->loop.async(std::move(fn));
  }
}

void RefreshPipeline::stop() { state_->stopped.store(true); }

std::int64_t RefreshPipeline::generation() const { return state_->generation.load(); }

RefreshPipeline::Counts RefreshPipeline::counts() const {
  std::lock_guard lock(state_->countsMutex);
  return state_->counts;
}

void RefreshPipeline::queueScan(const std::weak_ptr<State>& weak, const std::weak_ptr<SerialQueue>& queue) {
  std::shared_ptr<State> state = weak.lock();
  std::shared_ptr<SerialQueue> q = queue.lock();
  // An earlier queueing may already have taken this turn's requests.
  if (!state || !q || !state->scanPending || state->stopped.load()) return;
  state->scanPending = false;
  // The requests that joined this one never get a scan of their own.
  state->count(&Counts::skipped, std::exchange(state->unqueued, 0));
  const std::int64_t generation = state->generation.load();
  const double requestedAt = state->pendingSince;
  q->async([weak, generation, requestedAt] { runScan(weak, generation, requestedAt); });
}

void RefreshPipeline::runScan(const std::weak_ptr<State>& weak, std::int64_t generation,
                              double requestedAt) {
  std::shared_ptr<State> state = weak.lock();
  if (!state || state->stopped.load()) return;
  if (generation != state->generation.load()) {
    state->count(&Counts::skipped);
    return;
  }
  state->count(&Counts::scanned);
  ScanResult result = state->scan();
  state->loop.async([weak, generation, requestedAt, result = std::move(result)]() mutable {
    applyScan(weak, generation, requestedAt, std::move(result));
  });
}

void RefreshPipeline::applyScan(const std::weak_ptr<State>& weak, std::int64_t generation,
                                double requestedAt, ScanResult result) {
  std::shared_ptr<State> state = weak.lock();
  if (!state || state->stopped.load()) return;
  if (generation != state->generation.load()) {
    state->count(&Counts::dropped);
    return;
  }
  state->count(&Counts::published);
  // The controller's AppController::applyScan, which hands the rows to
  // PublishPipeline::publish.
  state->publish(std::move(result));
  if (state->options.debugLog) {
    char line[64];
    std::snprintf(line, sizeof line, "GP refresh() done in %.0f ms",
                  (state->clock.now() - requestedAt) * 1000.0);
    state->options.debugLog->log(line);
  }
}

}  // namespace gp
