#pragma once
// Handle to a timer or fd source registered with a main loop. Copies share one
// registration; dropping every copy does not end it (the loop keeps it), only
// invalidate() does.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

namespace gp {

class LoopHandle {
 public:
  // Shared between the handle and the loop that owns the registration.
  struct State {
    std::atomic<bool> valid{true};
    std::mutex mutex;
    std::function<void()> onInvalidate;  // set by the loop; runs once
  };

  LoopHandle() = default;  // refers to nothing; isValid() is false
  explicit LoopHandle(std::shared_ptr<State> state) : state_(std::move(state)) {}

  // Stops the registration; its callback is not called again. Any thread;
  // repeated calls do nothing.
  void invalidate() const;
  bool isValid() const { return state_ && state_->valid.load(); }
  // Names the registration to the loop that made it.
  const State* registration() const { return state_.get(); }

 private:
  std::shared_ptr<State> state_;
};

}  // namespace gp
