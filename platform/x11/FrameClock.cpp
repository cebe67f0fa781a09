#include "platform/x11/FrameClock.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/graphics/Layer.h"

namespace gp {

FrameClock::FrameClock(MainLoop& loop, const MediaClock& clock, Draw draw)
    : loop_(loop), clock_(clock), draw_(std::move(draw)) {}

FrameClock::~FrameClock() { weak_.invalidateWeakPtrs(); }

void FrameClock::request(uint32_t id) {
  // A change made while the window draws (its layout pass marking views)
  // is in the picture being drawn.
  if (drawing_ == id) return;
  due(id, clock_.now());
}

void FrameClock::due(uint32_t id, double at) {
  auto [it, fresh] = pending_.emplace(id, at);
  if (!fresh && at >= it->second) return;
  it->second = at;
  // A sooner picture than the one waited for: the wait is set anew.
  if (scheduled_) {
    ++generation_;
    scheduled_ = false;
  }
  schedule();
}

std::optional<double> FrameClock::dueAt(uint32_t id) const {
  auto it = pending_.find(id);
  if (it == pending_.end()) return std::nullopt;
  return it->second;
}

void FrameClock::forget(uint32_t id) { pending_.erase(id); }

void FrameClock::schedule() {
  if (scheduled_ || pending_.empty()) return;
  scheduled_ = true;
  const uint64_t generation = generation_;
  auto run = weak_.bind([generation](FrameClock& clock) {
    if (generation == clock.generation_) clock.frame();
  });
  double soonest = pending_.begin()->second;
  for (const auto& [id, at] : pending_) soonest = std::min(soonest, at);
  // Frames keep to a grid of the shortest interval from the last one, so
  // windows animating at different rates share their ticks.
  double at = soonest;
  if (lastFrame_) {
    const double steps = std::max(1.0, std::ceil((soonest - *lastFrame_) / kMinInterval - 0.5));
    at = *lastFrame_ + steps * kMinInterval;
  }
  const double wait = at - clock_.now();
  if (wait > 0)
    loop_.after(wait, std::move(run));
  else
    loop_.async(std::move(run));
}

void FrameClock::frame() {
  // A run still waiting (this one came early, from drawNow) is stale now.
  ++generation_;
  scheduled_ = false;
  if (pending_.empty()) return;
  const double t = clock_.now();
  // Windows due within half a frame draw with this one: they share ticks.
  std::vector<uint32_t> ids;
  for (const auto& [id, at] : pending_)
    if (at <= t + kMinInterval / 2) ids.push_back(id);
  if (ids.empty()) {
    schedule();
    return;
  }
  lastFrame_ = t;
  ++frames_;
  for (uint32_t id : ids) pending_.erase(id);
  std::map<uint32_t, double> again;
  for (uint32_t id : ids) {
    drawing_ = id;
    if (std::optional<double> next = draw_(id, t)) again.emplace(id, *next);
    drawing_.reset();
  }
  // A change made meanwhile is due now; an animation's next picture when it asked.
  for (const auto& [id, at] : again) {
    auto [it, fresh] = pending_.emplace(id, at);
    if (!fresh) it->second = std::min(it->second, at);
  }
  awaitQuiet();
  schedule();
}

void FrameClock::awaitQuiet() {
  if (!quiet_ || awaitingQuiet_ || !lastFrame_) return;
  awaitingQuiet_ = true;
  if (!runSince_) runSince_ = *lastFrame_;
  const double wait = std::max(0.0, *lastFrame_ + kQuietSeconds - clock_.now());
  loop_.after(wait, weak_.bind([](FrameClock& clock) {
    clock.awaitingQuiet_ = false;
    const double now = clock.clock_.now();
    // Frames came meanwhile: the quiet starts after the last of them.
    if (now < *clock.lastFrame_ + kQuietSeconds - 1e-9) {
      if (now >= *clock.runSince_ + kBusySeconds - 1e-9) {
        clock.runSince_ = now;
        clock.quiet_(false);
      }
      clock.awaitQuiet();
      return;
    }
    clock.runSince_.reset();
    clock.quiet_(true);
  }));
}

bool layerTreeAnimates(const Layer& root, double t) {
  bool runs = false;
  root.forEachAnimation([&](const Animation& a) {
    runs = runs || t < a.beginTime + a.activeDuration(Animation::kDefaultDuration);
  });
  if (runs) return true;
  if (root.mask() && layerTreeAnimates(*root.mask(), t)) return true;
  return std::any_of(root.sublayers().begin(), root.sublayers().end(),
                     [t](const auto& sub) { return layerTreeAnimates(*sub, t); });
}

}  // namespace gp
