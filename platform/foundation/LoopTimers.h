#pragma once
// The timers of one main loop: registration, mode filtering, and firing in due
// order with repeating timers kept on their phase. Shared by RunLoop and
// ManualScheduler so real and virtual time fire timers by the same rules.
#include <atomic>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/foundation/LoopHandle.h"
#include "platform/foundation/LoopMode.h"

namespace gp {

class LoopTimers {
 public:
  // Times within this of each other count as equal (virtual time is summed
  // from doubles, so 0.1 + 0.1 + 0.1 must still reach a 0.3 s timer).
  static constexpr double kEpsilon = 1e-9;
  // Shortest repeat interval; a zero interval would fire without end.
  static constexpr double kMinRepeat = 1e-4;

  struct Due {
    double at;
    std::uint64_t seq;  // order among work due at the same time
  };

  // `seq` is the loop's counter, shared with its posted work for a total order.
  explicit LoopTimers(std::atomic<std::uint64_t>& seq) : seq_(seq) {}
  ~LoopTimers();
  LoopTimers(const LoopTimers&) = delete;
  LoopTimers& operator=(const LoopTimers&) = delete;

  // Any thread. `onInvalidate` runs when the handle is invalidated.
  LoopHandle add(double now, double interval, bool repeats, std::function<void()> fn,
                 LoopMode modes, std::function<void()> onInvalidate = {});

  // Sets when the timer of `handle` fires next (see MainLoop::setNextFire);
  // false when it is not one of these or no longer valid.
  bool setNext(const LoopHandle& handle, double now, std::optional<double> seconds);

  // See MainLoop::setTolerance; false as for setNext.
  bool setTolerance(const LoopHandle& handle, double seconds);
  // The latest time a loop waiting in `mode` must wake by for its timers:
  // the soonest due time, each moved on by its timer's tolerance.
  std::optional<double> wakeBy(LoopMode mode) const;

  // The earliest valid timer that may fire in `mode` (one at rest is not due).
  std::optional<Due> next(LoopMode mode) const;
  // Fires the earliest timer eligible in `mode` and due by `now`; false when
  // there is none. The callback runs without the lock held.
  bool fireOne(double now, LoopMode mode);

  std::size_t activeCount() const;
  // Drops invalidated timers (their callbacks are destroyed on this thread).
  void prune();
  void clear();

 private:
  // The due time of a timer at rest: never.
  static constexpr double kResting = std::numeric_limits<double>::infinity();

  struct Timer {
    std::shared_ptr<LoopHandle::State> state;
    double start;
    double interval;
    bool repeats;
    LoopMode modes;
    std::uint64_t index;  // fire number; the next fire is at start + index * interval
    double at;
    std::uint64_t seq;
    double tolerance = 0;
    std::function<void()> fn;
  };

  std::atomic<std::uint64_t>& seq_;
  mutable std::mutex mutex_;
  std::vector<std::shared_ptr<Timer>> timers_;
};

}  // namespace gp
