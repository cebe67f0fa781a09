#pragma once
// Named notifications with an optional object, delivered on the main thread.
// A post on the main thread reaches the observers before post() returns (in
// the order they registered); a post from another thread is handed to the
// main loop and delivered there. Observers are removed through their token.
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/MainLoop.h"

namespace gp {

struct Notification {
  std::string name;
  std::any object;  // empty when posted without one

  // The object as a T, or nullptr when there is none or it is another type.
  template <typename T>
  const T* objectAs() const {
    return std::any_cast<T>(&object);
  }
};

namespace detail {
class ObserverRegistry;
}

// Keeps an observation alive; removes it when destroyed or on remove().
// Safe to outlive the centre, and to destroy during a delivery.
class ObserverToken {
 public:
  ObserverToken() = default;
  ObserverToken(ObserverToken&& other) noexcept;
  ObserverToken& operator=(ObserverToken&& other) noexcept;
  ObserverToken(const ObserverToken&) = delete;
  ObserverToken& operator=(const ObserverToken&) = delete;
  ~ObserverToken() { remove(); }

  // After this the observer is not called again, even by a delivery under way.
  void remove();
  bool isActive() const;

 private:
  friend class NotificationCenter;
  ObserverToken(std::weak_ptr<detail::ObserverRegistry> registry, std::uint64_t id)
      : registry_(std::move(registry)), id_(id) {}
  std::weak_ptr<detail::ObserverRegistry> registry_;
  std::uint64_t id_ = 0;
};

class NotificationCenter {
 public:
  using Observer = std::function<void(const Notification&)>;

  // The loop must outlive the centre.
  explicit NotificationCenter(MainLoop& main);
  ~NotificationCenter();
  NotificationCenter(const NotificationCenter&) = delete;
  NotificationCenter& operator=(const NotificationCenter&) = delete;

  // Observes `name` whatever the object; an empty name observes every
  // notification. Any thread; delivery is always on the main thread.
  [[nodiscard]] ObserverToken observe(std::string name, Observer fn);
  // Any thread.
  void post(std::string name, std::any object = {});
  void remove(ObserverToken& token) { token.remove(); }
  std::size_t observerCount() const;

 private:
  MainLoop& main_;
  std::shared_ptr<detail::ObserverRegistry> registry_;
};

}  // namespace gp
