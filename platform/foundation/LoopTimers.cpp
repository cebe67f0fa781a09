/*
 * Keeps a list of shared timer records behind one mutex and fires them one at a time in order of
 * due time. A loop asks next or wakeBy when to act, then calls fireOne, which reschedules or
 * retires the record under the lock and runs its callback after releasing it. A record stays in
 * the list until prune or clear takes it out, so lookups pass over those whose valid flag is off.
 */
#include "platform/foundation/LoopTimers.h"

#include <algorithm>
#include <cmath>

namespace gp {

LoopTimers::~LoopTimers() { clear(); }

LoopHandle LoopTimers::add(double now, double interval, bool repeats, std::function<void()> fn,
                           LoopMode modes, std::function<void()> onInvalidate) {
  auto t = std::make_shared<Timer>();
  t->state = std::make_shared<LoopHandle::State>();
  t->state->onInvalidate = std::move(onInvalidate);
  if (!std::isfinite(interval) || interval < 0) interval = 0;
  // A one-shot may keep an interval of 0 and is then due at once; a repeating one is raised to
  // kMinRepeat, which also keeps the division in fireOne away from zero.
  t->interval = repeats ? std::max(interval, kMinRepeat) : interval;
  t->start = now;
  t->repeats = repeats;
  t->modes = modes;
  t->index = 1;
  t->at = now + t->interval;
  t->seq = ++seq_;
  t->fn = std::move(fn);
  LoopHandle handle(t->state);
  std::lock_guard lock(mutex_);
  timers_.push_back(std::move(t));
  return handle;
}

bool LoopTimers::setNext(const LoopHandle& handle, double now, std::optional<double> seconds) {
  std::lock_guard lock(mutex_);
  for (const auto& t : timers_) {
    if (t->state.get() != handle.registration()) continue;
    if (!t->state->valid) return false;
    if (!seconds || std::isnan(*seconds)) {
      t->at = kResting;
    } else {
      // As if it had been made one interval before: its phase runs from this fire.
      t->at = now + std::clamp(*seconds, 0.0, 1e9);
      // With interval 0.5, now 10 and seconds 2, at is 12 and start 11.5, so the fire after it
      // comes at 11.5 + 2 * 0.5 = 12.5.
      t->start = t->at - t->interval;
      t->index = 1;
    }
    t->seq = ++seq_;
    return true;
  }
  return false;
}

bool LoopTimers::setTolerance(const LoopHandle& handle, double seconds) {
  std::lock_guard lock(mutex_);
  for (const auto& t : timers_) {
    if (t->state.get() != handle.registration()) continue;
    if (!t->state->valid) return false;
    t->tolerance = std::isfinite(seconds) ? std::clamp(seconds, 0.0, 3600.0) : 0.0;
    return true;
  }
  return false;
}

// A timer due at 5 with tolerance 2 and one due at 6 with none give 6; fireOne looks at due times
// alone, so both can fire on that wake-up.
std::optional<double> LoopTimers::wakeBy(LoopMode mode) const {
  std::lock_guard lock(mutex_);
  std::optional<double> by;
  for (const auto& t : timers_) {
    if (!t->state->valid || !runsIn(t->modes, mode) || t->at == kResting) continue;
    by = std::min(by.value_or(t->at + t->tolerance), t->at + t->tolerance);
  }
  return by;
}

std::optional<LoopTimers::Due> LoopTimers::next(LoopMode mode) const {
  std::lock_guard lock(mutex_);
  std::optional<Due> best;
  for (const auto& t : timers_) {
    if (!t->state->valid || !runsIn(t->modes, mode) || t->at == kResting) continue;
    if (!best || t->at < best->at || (t->at == best->at && t->seq < best->seq)) best = Due{t->at, t->seq};
  }
  return best;
}

bool LoopTimers::fireOne(double now, LoopMode mode) {
  std::shared_ptr<Timer> chosen;
  {
    std::lock_guard lock(mutex_);
    for (const auto& t : timers_) {
      if (!t->state->valid || !runsIn(t->modes, mode) || t->at > now + kEpsilon) continue;
      if (!chosen || t->at < chosen->at || (t->at == chosen->at && t->seq < chosen->seq)) chosen = t;
    }
    if (!chosen) return false;
    // The next due time is stored before the callback runs, so a setNext made inside the callback
    // is not overwritten afterwards.
    if (chosen->repeats) {
      // Keep the phase: the next fire is the first multiple of the interval
      // after now, so a timer held up by a modal loop fires once, not in a burst.
      std::uint64_t n = chosen->index + 1;
      double at = chosen->start + static_cast<double>(n) * chosen->interval;
      if (at <= now + kEpsilon) {
        // With start 0, interval 1, index 1 and now 3.5, the fire at 2 is already past, so n
        // becomes floor(3.5) + 1 = 4 and the fires at 2 and 3 are skipped.
        n = static_cast<std::uint64_t>(std::floor((now + kEpsilon - chosen->start) / chosen->interval)) + 1;
        at = chosen->start + static_cast<double>(n) * chosen->interval;
      }
      chosen->index = n;
      chosen->at = at;
      chosen->seq = ++seq_;
    } else {
      chosen->state->valid = false;  // fired; the handle reports it as done
    }
  }
  // `chosen` keeps the callback alive even if it invalidates itself.
  chosen->fn();
  if (!chosen->state->valid) prune();  // one-shot done, or it stopped itself
  return true;
}

std::size_t LoopTimers::activeCount() const {
  std::lock_guard lock(mutex_);
  return static_cast<std::size_t>(
      std::count_if(timers_.begin(), timers_.end(), [](const auto& t) { return t->state->valid.load(); }));
}

void LoopTimers::prune() {
  std::vector<std::shared_ptr<Timer>> dead;
  {
    std::lock_guard lock(mutex_);
    auto keep = std::stable_partition(timers_.begin(), timers_.end(),
                                      [](const auto& t) { return t->state->valid.load(); });
    dead.assign(std::make_move_iterator(keep), std::make_move_iterator(timers_.end()));
    timers_.erase(keep, timers_.end());
  }
  // Callbacks die here, outside the lock: their captures may touch the loop.
}

void LoopTimers::clear() {
  std::vector<std::shared_ptr<Timer>> all;
  {
    std::lock_guard lock(mutex_);
    all.swap(timers_);
  }
  // The state is shared with the handles, which see the timer as no longer valid from here on.
  for (auto& t : all) t->state->valid = false;
}

}  // namespace gp
