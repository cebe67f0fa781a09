#include "app/core/RefreshPipeline.h"

#include <cstdio>

#include "platform/foundation/Clock.h"
#include "platform/foundation/MainLoop.h"
#include "platform/foundation/SyncOnMain.h"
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
  // Main thread only; the scan queue reads it through a hop to the main thread.
  std::int64_t generation = 0;
  Counts counts;
};

RefreshPipeline::RefreshPipeline(MainLoop& loop, const MediaClock& clock,
                                 std::shared_ptr<SerialQueue> scanQueue, Scan scan,
                                 Publish publish, Options options)
    : queue_(std::move(scanQueue)),
      state_(std::make_shared<State>(loop, clock, std::move(scan), std::move(publish),
                                     std::move(options))) {}

RefreshPipeline::~RefreshPipeline() = default;

void RefreshPipeline::refresh() {
  State& s = *state_;
  const double requestedAt = s.clock.now();
  if (s.options.debugLog) s.options.debugLog->log("GP refresh() fired");
  if (s.options.onRequest) s.options.onRequest();
  const std::int64_t generation = ++s.generation;
  ++s.counts.requested;
  std::weak_ptr<State> weak = state_;
  queue_->async([weak, generation, requestedAt] { runScan(weak, generation, requestedAt); });
}

std::int64_t RefreshPipeline::generation() const { return state_->generation; }

RefreshPipeline::Counts RefreshPipeline::counts() const { return state_->counts; }

void RefreshPipeline::runScan(const std::weak_ptr<State>& weak, std::int64_t generation,
                              double requestedAt) {
  std::shared_ptr<State> state = weak.lock();
  if (!state) return;
  // The generation lives on the main thread; a refused hop means the app is
  // going away, and then nothing is worth scanning.
  bool current = false;
  bool ran = syncOnMain(state->loop, [&] {
    current = generation == state->generation;
    if (current) {
      ++state->counts.scanned;
    } else {
      ++state->counts.skipped;
    }
  });
  if (!ran || !current) return;

  ScanResult result = state->scan();
  state->loop.async([weak, generation, requestedAt, result = std::move(result)]() mutable {
    applyScan(weak, generation, requestedAt, std::move(result));
  });
}

void RefreshPipeline::applyScan(const std::weak_ptr<State>& weak, std::int64_t generation,
                                double requestedAt, ScanResult result) {
  std::shared_ptr<State> state = weak.lock();
  if (!state) return;
  if (generation != state->generation) {
    ++state->counts.dropped;
    return;
  }
  ++state->counts.published;
  state->publish(std::move(result));
  if (state->options.debugLog) {
    char line[64];
    std::snprintf(line, sizeof line, "GP refresh() done in %.0f ms",
                  (state->clock.now() - requestedAt) * 1000.0);
    state->options.debugLog->log(line);
  }
}

}  // namespace gp
