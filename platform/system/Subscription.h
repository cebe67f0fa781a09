#pragma once
// Keeps a registration (an observer, a listener) alive: dropping it, or
// calling cancel(), ends the registration. After cancel() returns the callback
// is not called again, not even for a delivery already posted to the main
// loop. Safe to outlive the service that gave it out.
#include <functional>

namespace gp {

class Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
  Subscription(Subscription&& other) noexcept : cancel_(std::move(other.cancel_)) {
    other.cancel_ = nullptr;
  }
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      cancel();
      cancel_ = std::move(other.cancel_);
      other.cancel_ = nullptr;
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { cancel(); }

  void cancel() {
    auto fn = std::move(cancel_);
    cancel_ = nullptr;
    if (fn) fn();
  }
  bool isActive() const { return static_cast<bool>(cancel_); }

 private:
  std::function<void()> cancel_;
};

}  // namespace gp
