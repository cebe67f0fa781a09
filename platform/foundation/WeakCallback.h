#pragma once
// A callback that holds its owner weakly: it does nothing once the owner is
// gone, and keeps the owner alive while it runs. Timers, posted work and
// observers use it so that they never keep an object alive by themselves.
//
//   loop.addTimer(2.5, true, weakCallback(weak_from_this(), [](Controller& c) { c.refresh(); }));
//
// The closure may take the owner as its first argument (T&) or ignore it.
#include <memory>
#include <type_traits>
#include <utility>

namespace gp {

template <typename T, typename F>
class WeakCallback {
 public:
  WeakCallback(std::weak_ptr<T> owner, F fn) : owner_(std::move(owner)), fn_(std::move(fn)) {}

  template <typename... Args>
  void operator()(Args&&... args) const {
    std::shared_ptr<T> strong = owner_.lock();
    if (!strong) return;
    if constexpr (std::is_invocable_v<F&, T&, Args...>) {
      fn_(*strong, std::forward<Args>(args)...);
    } else {
      fn_(std::forward<Args>(args)...);
    }
  }

  bool ownerAlive() const { return !owner_.expired(); }

 private:
  std::weak_ptr<T> owner_;
  mutable F fn_;  // a mutable lambda may keep state between calls
};

template <typename T, typename F>
WeakCallback<T, std::decay_t<F>> weakCallback(std::weak_ptr<T> owner, F&& fn) {
  return {std::move(owner), std::forward<F>(fn)};
}

template <typename T, typename F>
WeakCallback<T, std::decay_t<F>> weakCallback(const std::shared_ptr<T>& owner, F&& fn) {
  return {std::weak_ptr<T>(owner), std::forward<F>(fn)};
}

}  // namespace gp
