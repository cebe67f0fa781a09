#include "platform/x11/FrameClock.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/graphics/Layer.h"

namespace gp {

FrameClock::FrameClock(MainLoop& loop, const MediaClock& clock, Draw draw)
    : loop_(loop), clock_(clock), draw_(std::move(draw)) {}

FrameClock::~FrameClock() {
  wakeUp_.invalidate();
  weak_.invalidateWeakPtrs();
}

namespace {
std::pair<uint32_t, double>* find(std::vector<std::pair<uint32_t, double>>& list, uint32_t id) {
  for (auto& entry : list)
    if (entry.first == id) return &entry;
  return nullptr;
}
}  // namespace

void FrameClock::request(uint32_t id) {
  // A change made while the window draws (its layout pass marking views)
  // is in the picture being drawn.
  if (drawing_ == id) return;
  due(id, clock_.now());
}

void FrameClock::due(uint32_t id, double at) {
  if (auto* entry = find(pending_, id)) {
    if (at >= entry->second) return;
    entry->second = at;
  } else {
    pending_.emplace_back(id, at);
  }
  // A sooner picture than the one waited for: the wait is set anew.
  schedule();
}

std::optional<double> FrameClock::dueAt(uint32_t id) const {
  for (const auto& [window, at] : pending_)
    if (window == id) return at;
  return std::nullopt;
}

void FrameClock::forget(uint32_t id) {
  std::erase_if(pending_, [id](const auto& entry) { return entry.first == id; });
}

void FrameClock::schedule() {
  if (pending_.empty()) {
    if (wakeUp_.isValid()) loop_.setNextFire(wakeUp_, std::nullopt);
    return;
  }
  if (!wakeUp_.isValid()) {
    // Repeating, so that it stays registered between frames; every frame
    // sets its next fire itself. In every mode, as posted work runs: a
    // window animates while a menu tracks or a modal panel runs.
    wakeUp_ = loop_.addTimer(kMinInterval, true, weak_.bind([](FrameClock& clock) { clock.frame(); }),
                             LoopMode::Common);
  }
  double soonest = pending_.front().second;
  for (const auto& [id, at] : pending_) soonest = std::min(soonest, at);
  // Frames keep to a grid of the shortest interval from the last one, so
  // windows animating at different rates share their ticks.
  double at = soonest;
  if (lastFrame_) {
    const double steps = std::max(1.0, std::ceil((soonest - *lastFrame_) / kMinInterval - 0.5));
    at = *lastFrame_ + steps * kMinInterval;
  }
  loop_.setNextFire(wakeUp_, std::max(0.0, at - clock_.now()));
}

void FrameClock::frame() {
  if (pending_.empty()) {
    schedule();
    return;
  }
  const double t = clock_.now();
  // Windows due within half a frame draw with this one: they share ticks.
  drawNow_.clear();
  for (const auto& [id, at] : pending_)
    if (at <= t + kMinInterval / 2) drawNow_.push_back(id);
  if (drawNow_.empty()) {
    schedule();
    return;
  }
  lastFrame_ = t;
  ++frames_;
  std::erase_if(pending_, [t](const auto& entry) { return entry.second <= t + kMinInterval / 2; });
  next_.clear();
  for (uint32_t id : drawNow_) {
    drawing_ = id;
    if (std::optional<double> next = draw_(id, t)) next_.emplace_back(id, *next);
    drawing_.reset();
  }
  if (drawn_) drawn_();
  // A change made meanwhile is due now; an animation's next picture when it asked.
  for (const auto& [id, at] : next_) {
    if (auto* entry = find(pending_, id))
      entry->second = std::min(entry->second, at);
    else
      pending_.emplace_back(id, at);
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
    // Frames came meanwhile: the quiet starts after the last of them. A
    // frame due and not yet drawn means the loop was held up past the quiet
    // by other work (a slow call): drawing goes on, and what it keeps stays.
    const bool due = std::any_of(clock.pending_.begin(), clock.pending_.end(),
                                 [now](const auto& entry) { return entry.second <= now; });
    if (due || now < *clock.lastFrame_ + kQuietSeconds - 1e-9) {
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
