#pragma once
// The focus ring's serial queue as its parts use it. Work posted here holds
// its owner weakly until it runs (work for a ring gone by then is dropped),
// holds it while it runs, and lets it go on the main thread, where the ring
// belongs. The main thread never waits on the queue.
//
// So the ring's parts are shared for real, across threads: what the queue
// runs, and what it posts back to the main thread, holds a part through its
// std::weak_ptr (`self_`). Callbacks made and run on the main thread alone
// (monitors, observers, timers) hold it through the part's WeakPtrFactory,
// which is checked on that thread only.
#include <functional>
#include <memory>
#include <utility>

#include "platform/foundation/MainLoop.h"
#include "platform/foundation/TaskQueue.h"

namespace gp {

class RingQueue {
 public:
  RingQueue(std::shared_ptr<SerialQueue> queue, MainLoop& loop) : queue_(std::move(queue)), loop_(loop) {}

  const SerialQueue& queue() const { return *queue_; }
  SerialQueue& queue() { return *queue_; }

  // Runs `work` on the queue after `delay` seconds (at once for 0), unless
  // its owner is gone by then.
  template <typename T>
  void post(const std::weak_ptr<T>& owner, double delay, std::function<void(T&)> work) {
    if (!queue_) return;  // closed for good
    auto task = [owner, work = std::move(work), &loop = loop_] {
      std::shared_ptr<T> held = owner.lock();
      if (!held) return;
      work(*held);
      // Should this task hold the ring's last owner, it is let go on the main thread.
      loop.async([held = std::move(held)] {});
    };
    if (delay <= 0) {
      queue_->async(std::move(task));
    } else {
      queue_->after(delay, std::move(task));
    }
  }

  // Drops the work not yet started; what is posted after is dropped too.
  void close() { queue_.reset(); }

 private:
  std::shared_ptr<SerialQueue> queue_;
  MainLoop& loop_;
};

}  // namespace gp
