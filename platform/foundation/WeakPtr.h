#pragma once
// The one way a callback reaches an object that may be gone by the time it
// runs: the object keeps a factory, declared as its last member (so it goes
// first, before the members a late callback could touch), and hands out weak
// pointers or bound callbacks that do nothing once it is gone.
//
//   class Popover {
//     ...
//     void closeLater() {
//       loop_.post(weak_.bind([](Popover& p) { p.close(); }));
//     }
//     WeakPtrFactory<Popover> weak_{this};  // last
//   };
//
// Objects owned through a shared_ptr use the same factory: a callback never
// keeps its owner alive.
//
// One thread only: the factory belongs to the thread that hands out its
// first pointer (the one that owns the object, usually the main thread).
// A pointer may be copied and carried anywhere, but only that thread may look
// at it (get, bool, calling a bound callback) or invalidate the factory, so
// an answer never races the owner's destruction. Work on a queue carries the
// pointer back through the main loop before it looks. Where checks are on
// (GP_CHECKS, every build but Release) a look or an invalidation from another
// thread stops the program with a message saying so.
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>

#include "platform/foundation/ThreadChecks.h"

namespace gp {

namespace weak_detail {
// What a factory shares with its pointers: whether the object still lives,
// and the thread allowed to ask (the one that made the flag, which is the
// one that handed out the first pointer since the last invalidation).
struct Flag {
  bool valid = true;
  std::uintptr_t thread = GP_CHECKS ? checks::currentThread() : 0;
};

inline void checkFlagThread([[maybe_unused]] const Flag& flag) {
  GP_CHECK(flag.thread == checks::currentThread(),
           "a WeakPtr is looked at or invalidated only on the thread that handed it out "
           "(carry it back through the main loop first)");
}
}  // namespace weak_detail

template <typename T>
class WeakPtrFactory;

template <typename T>
class WeakPtr {
 public:
  WeakPtr() = default;

  // The object, or null once it is gone (or the factory let its pointers go).
  T* get() const {
    if (!flag_) return nullptr;
    weak_detail::checkFlagThread(*flag_);
    return flag_->valid ? ptr_ : nullptr;
  }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  void reset() {
    flag_.reset();
    ptr_ = nullptr;
  }

 private:
  friend class WeakPtrFactory<T>;
  WeakPtr(std::shared_ptr<const weak_detail::Flag> flag, T* ptr) : flag_(std::move(flag)), ptr_(ptr) {}

  std::shared_ptr<const weak_detail::Flag> flag_;
  T* ptr_ = nullptr;
};

// A callable that runs `fn` while the object lives and does nothing after.
// `fn` may take the object as its first argument (T&) or ignore it. Where
// `fn` returns a value, a call after the object is gone returns the value's
// default.
template <typename T, typename F>
class WeakBound {
 public:
  WeakBound(WeakPtr<T> owner, F fn) : owner_(std::move(owner)), fn_(std::move(fn)) {}

  template <typename... Args>
  decltype(auto) operator()(Args&&... args) const {
    if constexpr (std::is_invocable_v<F&, T&, Args...>) {
      using R = std::invoke_result_t<F&, T&, Args...>;
      T* owner = owner_.get();
      if (!owner) return defaultOf<R>();
      return static_cast<R>(fn_(*owner, std::forward<Args>(args)...));
    } else {
      using R = std::invoke_result_t<F&, Args...>;
      if (!owner_.get()) return defaultOf<R>();
      return static_cast<R>(fn_(std::forward<Args>(args)...));
    }
  }

  bool ownerAlive() const { return owner_.get() != nullptr; }

 private:
  template <typename R>
  static R defaultOf() {
    if constexpr (!std::is_void_v<R>) return R{};
  }

  WeakPtr<T> owner_;
  mutable F fn_;  // a mutable lambda may keep state between calls
};

template <typename T>
class WeakPtrFactory {
 public:
  explicit WeakPtrFactory(T* owner) : owner_(owner) {}
  ~WeakPtrFactory() { invalidateWeakPtrs(); }
  WeakPtrFactory(const WeakPtrFactory&) = delete;
  WeakPtrFactory& operator=(const WeakPtrFactory&) = delete;

  // The first call (since the last invalidation) binds the factory to the
  // calling thread.
  WeakPtr<T> weakPtr() const {
    if (!flag_) flag_ = std::make_shared<weak_detail::Flag>();
    weak_detail::checkFlagThread(*flag_);
    return WeakPtr<T>(flag_, owner_);
  }

  template <typename F>
  WeakBound<T, std::decay_t<F>> bind(F&& fn) const {
    return {weakPtr(), std::forward<F>(fn)};
  }

  // Every pointer and callback handed out so far goes dead now (an object
  // that starts to take itself apart before its members go); later ones live
  // and may belong to another thread. A factory that never handed out a
  // pointer may go on any thread.
  void invalidateWeakPtrs() {
    if (!flag_) return;
    weak_detail::checkFlagThread(*flag_);
    flag_->valid = false;
    flag_.reset();
  }

  bool hasWeakPtrs() const { return flag_ && flag_.use_count() > 1; }

 private:
  T* owner_;
  mutable std::shared_ptr<weak_detail::Flag> flag_;
};

}  // namespace gp
