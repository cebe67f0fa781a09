#pragma once
// The observers of one kind of event, called on the thread that reports it.
// A callback whose Subscription was cancelled is skipped, also when that
// happens while the list is being called. Safe from any thread.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/system/Subscription.h"

namespace gp {

template <typename... Args>
class CallbackList {
 public:
  using Callback = std::function<void(Args...)>;

  CallbackList() : state_(std::make_shared<State>()) {}
  CallbackList(const CallbackList&) = delete;
  CallbackList& operator=(const CallbackList&) = delete;

  [[nodiscard]] Subscription add(Callback fn) {
    auto entry = std::make_shared<Entry>();
    entry->fn = std::move(fn);
    {
      std::lock_guard lock(state_->mutex);
      state_->entries.push_back(entry);
    }
    std::weak_ptr<State> weak = state_;
    return Subscription([weak, entry] {
      entry->alive = false;
      if (auto state = weak.lock()) {
        std::lock_guard lock(state->mutex);
        std::erase(state->entries, entry);
      }
    });
  }

  // Calls every live callback now, in the order they were added. Callbacks
  // may add or cancel subscriptions while this runs.
  void callNow(const Args&... args) const {
    for (const auto& entry : snapshot()) {
      if (entry->alive) entry->fn(args...);
    }
  }

  std::size_t size() const {
    std::lock_guard lock(state_->mutex);
    return state_->entries.size();
  }
  bool empty() const { return size() == 0; }

 private:
  struct Entry {
    Callback fn;
    std::atomic<bool> alive{true};
  };
  struct State {
    mutable std::mutex mutex;
    std::vector<std::shared_ptr<Entry>> entries;
  };
  std::vector<std::shared_ptr<Entry>> snapshot() const {
    std::lock_guard lock(state_->mutex);
    return state_->entries;
  }

  std::shared_ptr<State> state_;
};

}  // namespace gp
