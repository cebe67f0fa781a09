#pragma once
// State that belongs to one serial queue: made (and dropped) on any thread,
// touched only by the queue's own tasks. The one way work posted to a queue
// keeps what it learns between tasks: the owner on the main thread holds the
// state but never looks inside; it hands the queue's work its inputs by value
// and reads results back by posting them, so nothing here is locked. Where
// checks are on (GP_CHECKS), a look from anywhere else stops the program.
//
//   QueueBound<PanelCache> panel_{*queue_};
//   queue_->async([this] { panel_->walk(); });  // on the queue: fine
//   panel_->walk();                              // on the main thread: stops
#include <utility>

#include "platform/foundation/TaskQueue.h"
#include "platform/foundation/ThreadChecks.h"

namespace gp {

template <typename T>
class QueueBound {
 public:
  // The queue must outlive the state.
  template <typename... Args>
  explicit QueueBound(const SerialQueue& queue, Args&&... args)
      : queue_(queue), value_(std::forward<Args>(args)...) {}
  QueueBound(const QueueBound&) = delete;
  QueueBound& operator=(const QueueBound&) = delete;

  T& get() {
    GP_CHECK_QUEUE(queue_);
    return value_;
  }
  const T& get() const {
    GP_CHECK_QUEUE(queue_);
    return value_;
  }
  T* operator->() { return &get(); }
  const T* operator->() const { return &get(); }
  T& operator*() { return get(); }
  const T& operator*() const { return get(); }

  const SerialQueue& queue() const { return queue_; }

 private:
  const SerialQueue& queue_;
  T value_;
};

}  // namespace gp
